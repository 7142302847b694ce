/*
 * Edits the technology grid by operation number through an index kept in the model state.
 * Build_GTTR_Oper_Index_and_Check_NOP scans column 1 and fills GTTR_Index with one cleared
 * operation text per row; deleting, renaming, inserting and marking then find their rows there,
 * not in the grid. No edit rebuilds the index, so the scan has to run before them and again once
 * rows have moved. Imported rows travel as lists of column and text pairs, which the loading and
 * replacing functions write into the cells.
 */
#include "workbench/model/ttr_operations.h"

#include "workbench/model/int_index.h"
#include "workbench/model/model_readers.h"
#include "workbench/model/model_state.h"
#include "workbench/model/part_records.h"
#include "workbench/os/dialog_service.h"

#include <algorithm>
#include <cstdlib>

namespace vz::model {

namespace {

constexpr std::string_view kScanCaption = "«VORTENA-Новарил ТМ»";
constexpr std::string_view kBadOperation =
    "При проведении анализа таблицы <Технология> по номерам операций\n"
    "выявлен неверный номер технологической операции:";
// Latin and Cyrillic letters that look alike. They are strings and not characters because a
// Cyrillic letter takes two bytes in UTF-8.
constexpr std::string_view kControlLetters[] = {"K", "k", "К", "к"};

bool hasControlLetter(std::string_view s) {
  for (auto l : kControlLetters)
    if (s.find(l) != std::string_view::npos) return true;
  return false;
}

// Every occurrence goes, each erased by the letter's own byte length so that no half of a two-byte
// letter is left behind.
std::string withoutControlLetters(std::string_view s) {
  std::string out(s);
  for (auto l : kControlLetters)
    for (auto p = out.find(l); p != std::string::npos; p = out.find(l)) out.erase(p, l.size());
  return out;
}

// A grid set by Set_TKR_TTR_Grids goes before the general table. The result can still be null
// after the assertion, so callers test it.
GridModel* technologyGrid() {
  GridModel* g = modelState().TTR_Grid_TTR ? modelState().TTR_Grid_TTR : modelState().TABLE_GRIDS[GRID_TTR];
  os::softAssert(g != nullptr, "технологические операции: нет таблицы технологии");
  return g;
}

// A row outside the index reads as an empty text, which Get_Signed_NOP_From_OperStr turns into
// operation 0. The reference points into the index and does not outlive a change of it.
const std::string& rowOperText(int j) {
  static const std::string kNone;
  const auto& t = modelState().GTTR_Index.RowOperText;
  return j >= 1 && j < static_cast<int>(t.size()) ? at(t, j) : kNone;
}

// Entry 0 is a placeholder and not counted. Before the first scan the list is empty and this gives
// -1, so loops from row 1 do not run.
int indexedRows() { return static_cast<int>(modelState().GTTR_Index.RowOperText.size()) - 1; }

// The count limits writing to the leading pairs, which lets a caller keep service values at the
// end of a row out of the grid.
void writePairs(GridModel& g, int row, const TRowValues& pairs, std::size_t count) {
  for (std::size_t k = 0; k < count && k < pairs.size(); ++k)
    if (pairs[k].ColIndex >= 0) g.setCell(pairs[k].ColIndex, row, pairs[k].CellText);
}

// The rows go before the first row whose operation number is not smaller, signs ignored. With rows
// 5, 10, 20 and nop 15 the loop stops at k = 3 and the new rows start at grid row 3, pushing 20
// down. An operation already present gets the new rows above its old ones.
void insertOperRows(std::int32_t nop, const TGridValues& rows) {
  GridModel* g = technologyGrid();
  if (!g) return;
  // A place is always found at the entry after the last data row.
  auto& x = modelState().GTTR_Index;
  // A scan that stopped early can leave fewer texts than the row count says, so the smaller of the
  // two holds.
  x.DataRowCount = std::min(x.DataRowCount, indexedRows());
  x.RowOperText.resize(static_cast<std::size_t>(x.DataRowCount) + 1);
  // The closing entry is larger than ordinary operation numbers, so the loop also ends for an
  // operation that belongs last. It stays counted in DataRowCount until the next scan.
  x.RowOperText.push_back("99999");
  ++x.DataRowCount;
  for (int k = 1; k <= x.DataRowCount; ++k) {
    const std::int32_t v = Get_Signed_NOP_From_OperStr(rowOperText(k));
    if (v == NOT_SET_INT) os::ShowMessage_and_LOG("ERROR OPER in GRID TTR" + rowOperText(k));
    // Widened to 64 bits because the absolute value of the smallest 32-bit number does not fit
    // into 32 bits.
    if (std::abs(static_cast<std::int64_t>(v)) < std::abs(static_cast<std::int64_t>(nop))) continue;
    // This empty row takes the first new row. Each step below adds another empty one before
    // filling its own, so one is left over at the end as the separator.
    Grid_InsertRowAfter(*g, k - 1);
    for (std::size_t p = 0; p < rows.size(); ++p) {
      const int i = k + static_cast<int>(p);
      Grid_InsertRowAfter(*g, i);
      writePairs(*g, i, rows[p], rows[p].size());
    }
    return;
  }
}

// A cone group: two parts "(+a,+b)", three parts closed by the plain surface
// x that follows them "(+a,+b,c,x)".
std::string coneText(const TIntArr& group, std::int32_t x) {
  if (group.size() == 2) return "(+" + std::to_string(group[0]) + ",+" + std::to_string(group[1]) + ")";
  if (group.size() == 3)
    return "(+" + std::to_string(group[0]) + ",+" + std::to_string(group[1]) + "," + std::to_string(group[2]) + "," +
           std::to_string(x) + ")";
  os::ShowMessage_and_LOG("ERROR CONE to Contour");
  return "";
}

}  // namespace

// Cone parts are collected in a group until a plain surface or the first part of another cone
// closes it. For 1, 1002, 2002, 5 the group holds 1002 and 2002 when 5 arrives, is written as
// "(+1002,+2002)", and 5 follows on its own.
std::string GetContourListFromIntArr(const TIntArr& numbers) {
  TIntArr group;
  std::string result;
  for (std::int32_t x : numbers) {
    const std::int32_t h = GetSurfID_Thousands(x);
    if (h != 0) {
      group.push_back(x);
      // A part in the 1000s begins a new cone. It is taken out again so that the finished group is
      // written without it, then starts the next group: 1002, 2002, 1003, 2003 gives
      // "(+1002,+2002),(+1003,+2003)".
      if (group.size() >= 2 && h == 1000) {
        group.pop_back();
        result += coneText(group, x) + ",";
        group.assign(1, x);
      }
      continue;
    }
    // A three-part cone already contains x as its closing surface, so x must not be listed a
    // second time: 1002, 2002, 3002, 5 gives "(+1002,+2002,3002,5)".
    const bool closesThree = group.size() == 3;
    if (!group.empty()) result += coneText(group, x) + ",";
    if (!closesThree) result += std::to_string(x) + ",";
    group.clear();
  }
  if (!group.empty()) {
    result += coneText(group, numbers.empty() ? 0 : numbers.back());
  } else if (!result.empty()) {
    // Only the comma after the last item goes. With a group still open that comma separates it
    // from the items before and has to stay.
    result.pop_back();
  }
  return result;
}

void Set_TKR_TTR_Grids(GridModel* tkr, GridModel* ttr) {
  modelState().TTR_Grid_TKR = tkr;
  modelState().TTR_Grid_TTR = ttr;
}

// Forgets the grids without deleting them.
void clearTtrOperations() {
  modelState().GTTR_Index = TGTTR_OperIndex{};
  modelState().TTR_Grid_TKR = modelState().TTR_Grid_TTR = nullptr;
}

std::string GetClearFromCtrl_K_NOP(std::string_view text) {
  const std::string t = upperLatin(trimBlanks(text));
  const std::string rest = withoutControlLetters(t);
  // The untouched input comes back, not the trimmed copy. The scan relies on this: it compares the
  // result with its own text to tell a plain operation from a control one.
  if (rest == t) return std::string(text);
  return std::string("-").append(trimBlanks(rest));
}

// Both forms of a control operation agree: "12К" is negated for its letter, the cleared "-12"
// carries its own minus. A fraction is cut off, and a letter with no number gives 0.
std::int32_t Get_Signed_NOP_From_OperStr(std::string_view text) {
  const std::string rest = trimBlanks(withoutControlLetters(text));
  if (rest.empty()) return 0;
  const double v = GetFloatFromStr(rest, NOT_SET_REAL);
  const auto n = static_cast<std::int32_t>(v);
  return hasControlLetter(text) ? -n : n;
}

// With control operations wanted, the cells "005.1", "", "10К", "" give the row texts 005, 005,
// -10, -10, the signed numbers 5 and -10 and the operation list 005, -10. Row 0 is the heading and
// is not scanned.
void Build_GTTR_Oper_Index_and_Check_NOP(bool withControl, bool allRows) {
  GridModel* g = technologyGrid();
  auto& x = modelState().GTTR_Index;
  x.RowOperText.assign(1, std::string());
  x.NopList.clear();
  x.OperList.clear();
  if (!g) return;
  std::string p = "0";     // the operation listed last
  std::string prev = "0";  // the operation of the row above
  for (int i = 1; i < g->rowCount(); ++i) {
    // The cell holds the operation and, after a ".", its step (005.1: step 1
    // of operation 005), which the table's writer and the kernel read apart:
    // the index is one of operations, so the step plays no part in it.
    std::string s = trimBlanks(Get_OPER_only(trimBlanks(g->cell(1, i))));
    // An empty cell continues the row above, even when that row's operation
    // was not listed (a control operation, a commented first row).
    if (s.empty()) s = prev;
    // Kept as read, before the control letter is cleared, so that an empty cell below compares
    // equal to the operation listed last.
    prev = s;
    // The empty row that ends the table is no row of an operation.
    const bool trailingEmpty = i == g->rowCount() - 1 && Grid_RowIsEmpty(*g, i);
    // The test for an empty list lets the first rows be listed even when their operation is "0",
    // the starting value of p.
    if ((s != p || x.OperList.empty()) && !trailingEmpty) {
      const std::string t = GetClearFromCtrl_K_NOP(s);
      if (t == s) {
        // A commented row leaves p alone, so the next row of the same operation that is not
        // commented still gets it listed.
        if (trimBlanks(g->cell(0, i)) != "*" || allRows) {
          x.OperList.push_back(s);
          p = s;
        }
      } else if (withControl) {
        x.OperList.push_back(t);
        p = s;
        s = t;
      }
    }
    // The placeholder counts in the size, so this holds once 1600 rows are stored.
    if (static_cast<int>(x.RowOperText.size()) > GTTR_IndexCapacity) {
      os::ShowMessage_and_LOG("{ERR} В таблице технологии больше " + std::to_string(GTTR_IndexCapacity) +
                              " строк: остальные строки не учтены");
      break;
    }
    x.RowOperText.push_back(cutToChars(GetClearFromCtrl_K_NOP(s), 10));
    const std::string n = std::to_string(Get_Signed_NOP_From_OperStr(x.RowOperText.back()));
    // Only neighbours are compared: an operation whose rows lie in two places appears twice.
    if (x.NopList.empty() || x.NopList.back() != n) x.NopList.push_back(n);
    // The scan ends at the first text that is no number, with DataRowCount and RowMarks still
    // those of the scan before. With allRows such texts are let through.
    if (!parseInt32(x.RowOperText.back()) && !allRows) {
      os::MessageBox_Caption_and_LOG(kScanCaption, std::string(kBadOperation) + x.RowOperText.back());
      return;
    }
  }
  x.DataRowCount = std::min(g->rowCount() - 1, GTTR_IndexCapacity);
  if (x.DataRowCount > 0 && Grid_RowIsEmpty(*g, g->rowCount() - 1)) --x.DataRowCount;
  x.RowMarks.assign(static_cast<std::size_t>(GTTR_IndexCapacity) + 1, 0);
}

// Compared as signed numbers, so "005" finds 5, while "10К" finds only the control operation -10.
bool Is_Oper_In_GTTR_OperList(std::string_view operText) {
  const std::string n = std::to_string(Get_Signed_NOP_From_OperStr(operText));
  const auto& l = modelState().GTTR_Index.NopList;
  return std::find(l.begin(), l.end(), n) != l.end();
}

void Delete_Oper_Rows_in_GTTR(std::int32_t nop) {
  GridModel* g = technologyGrid();
  if (!g) return;
  if (nop == ALL_OPERATIONS) {
    // Two rows are the heading and one empty row.
    Grid_ClearRows_SetRowCount(*g, 2);
    return;
  }
  // The rows to go are marked in a list of their own: the first column holds
  // names and comment marks that must not decide a deletion.
  std::vector<int> marked;
  const int n = std::min(modelState().GTTR_Index.DataRowCount, indexedRows());
  for (int j = 1; j <= n; ++j) {
    const std::int32_t v = Get_Signed_NOP_From_OperStr(rowOperText(j));
    if (v == NOT_SET_INT) os::ShowMessage_and_LOG("ERROR GRID NOP:" + rowOperText(j));
    if (v == nop) marked.push_back(j);
  }
  // From the bottom up, since each deletion shifts the rows below it: with 2 and 3 marked,
  // removing 2 first would turn 3 into another row.
  for (auto it = marked.rbegin(); it != marked.rend(); ++it)
    if (*it < g->rowCount()) Grid_DeleteRow(*g, *it);
}

namespace {

// The cell's operation number given another: its digits replaced, zero
// padded to as many digits as it had ("005.1" -> "007.1", " 15К" -> " 20К"),
// every other character (the step, blanks, a control letter) kept.
std::string renumbered(const std::string& cell, std::int32_t number) {
  const std::size_t b = cell.find_first_of("0123456789");
  if (b == std::string::npos) return cell;
  std::size_t e = cell.find_first_not_of("0123456789", b);
  if (e == std::string::npos) e = cell.size();
  std::string digits = std::to_string(number);
  // A longer number widens the cell and is not cut: 1000 put into "005" gives "1000".
  if (digits.size() < e - b) digits.insert(0, e - b - digits.size(), '0');
  return cell.substr(0, b) + digits + cell.substr(e);
}

}  // namespace

int Rename_Oper_in_GTTR(std::int32_t oldNop, const std::string& newText) {
  GridModel* g = technologyGrid();
  if (!g) return 0;
  const std::int32_t newNop = Get_Signed_NOP_From_OperStr(newText);
  // Both signs are tested because a control letter negates the value that stands for an unreadable
  // number.
  if (newNop == NOT_SET_INT || newNop == -NOT_SET_INT) return 0;
  // Only the magnitude is written. The control letter in the cell decides whether the operation is
  // a control one, and it stays.
  const std::int32_t number = newNop < 0 ? -newNop : newNop;
  // By the number, not the text: the table writes "005" where the number is
  // 5, and every run of the operation's rows is its own (rows moved apart).
  // A cell that continues the operation above stays empty.
  const int n = std::min(modelState().GTTR_Index.DataRowCount, indexedRows());
  int renamed = 0;
  for (int j = 1; j <= n && j < g->rowCount(); ++j) {
    if (Get_Signed_NOP_From_OperStr(rowOperText(j)) != oldNop) continue;
    const std::string cell = g->cell(1, j);
    if (trimBlanks(cell).empty()) continue;
    g->setCell(1, j, renumbered(cell, number));
    ++renamed;
  }
  return renamed;
}

void Insert_Oper_Rows_in_GTTR(std::int32_t nop, const TGridValues& rows) { insertOperRows(nop, rows); }
void Insert_Oper_Rows_in_GTTR_2(std::int32_t nop, const TGridValues& rows) { insertOperRows(nop, rows); }

// Overwrites cells in place without adding rows, so target row numbers stay valid throughout. A
// row ending in (-1, "7") and an operation "10" has its other pairs written to grid row 7,
// provided 10 is both in nops and in the index.
void Replace_Oper_Rows_in_GTTR_via_IDTTRRAW(const std::vector<std::int32_t>& nops, const TGridValues& rows) {
  GridModel* g = technologyGrid();
  if (!g) return;
  for (const auto& entry : modelState().GTTR_Index.NopList) {
    const std::int32_t v = Get_Signed_NOP_From_OperStr(entry);
    if (v == NOT_SET_INT) os::ShowMessage_and_LOG("ERROR OPER in GRID TTR" + entry);
    if (std::find(nops.begin(), nops.end(), v) == nops.end()) continue;
    for (const auto& r : rows) {
      if (r.size() < 2 || Get_Signed_NOP_From_OperStr(r.back().CellText) != v) continue;
      const TColValue& id = r[r.size() - 2];
      if (id.ColIndex != -1) {
        os::ShowMessage_and_LOG("ERROR col index for IDTTRRAW!!!");
        continue;
      }
      const auto target = parseInt32(id.CellText);
      if (!target || *target < 1 || *target > g->rowCount() - 1) {
        os::ShowMessage_and_LOG("{ERR} Replace_Oper_Rows_in_GTTR_via_IDTTRRAW: строки " + id.CellText +
                                " нет в таблице технологии");
        continue;
      }
      writePairs(*g, *target, r, r.size() - 2);
    }
  }
}

// The grid starts with its heading and one empty row; each step adds a row below the one it fills,
// so an empty last row remains.
void Load_GridValues_To_Grid(GridModel& grid, const TGridValues& rows, std::int32_t commentPos) {
  Grid_ClearRows_SetRowCount(grid, 2);
  for (std::size_t e = 0; e < rows.size(); ++e) {
    const int i = static_cast<int>(e) + 1;
    Grid_InsertRowAfter(grid, i);
    for (const auto& p : rows[e]) {
      if (p.ColIndex < 0) continue;
      // Zero and the not-set value show as empty cells: "0.000" is blanked, while a text that is
      // no number is kept.
      const bool empty = p.CellText == "-11111" || GetFloatFromStr(p.CellText, NOT_SET_REAL) == 0.0;
      grid.setCell(p.ColIndex, i, empty ? std::string() : p.CellText);
    }
    // commentPos counts pairs within the row from 1 and is not a grid column. The mark is written
    // after the pairs and so replaces anything they put into column 0.
    if (commentPos > 0 && static_cast<std::int32_t>(rows[e].size()) >= commentPos &&
        nth(rows[e], commentPos).CellText.find('*') != std::string::npos)
      grid.setCell(0, i, "*");
  }
}

void Clear_GridValues(TGridValues& rows) {
  for (auto& r : rows) r.clear();
  rows.clear();
}

void Set_GTTR_Rows_Mark_via_CheckGroup(const TCheckGroupItems& group, std::int32_t markValue) {
  auto& x = modelState().GTTR_Index;
  x.RowMarks.assign(static_cast<std::size_t>(GTTR_IndexCapacity) + 1, 0);
  // A mark value of 0 clears the marks and the operation list too, whatever is ticked.
  if (markValue == 0) {
    x.OperList.clear();
    return;
  }
  // An item has to equal the row's cleared text exactly. If a text occurs twice among the items,
  // the later one decides.
  const int n = std::min({x.DataRowCount, indexedRows(), GTTR_IndexCapacity});
  for (int j = 1; j <= n; ++j)
    for (std::size_t k = 0; k < group.Items.size(); ++k)
      if (group.Items[k] == rowOperText(j))
        at(x.RowMarks, j) = (k < group.Checked.size() && group.Checked[k]) ? markValue : 0;
}

void Fill_CheckGroup_With_GTTR_Opers(TCheckGroupItems& group) {
  const auto& list = modelState().GTTR_Index.OperList;
  std::vector<bool> remembered(list.size(), false);
  // A tick survives only if the list kept its length and the same operation stands at the same
  // place; otherwise it is dropped.
  if (group.Items.size() == list.size())
    for (std::size_t k = 0; k < list.size(); ++k)
      remembered[k] = group.Items[k] == list[k] && k < group.Checked.size() && group.Checked[k];
  group.Items = list;
  group.Checked = remembered;
}

// 0 means that the map has no such dimension.
std::int32_t Get_GTTR_Row_via_TTR_Dim_Index(std::int32_t i) {
  if (modelState().TTR_DimRowMap.empty()) return i;
  if (i < 1 || i > static_cast<std::int32_t>(modelState().TTR_DimRowMap.size())) return 0;
  return nth(modelState().TTR_DimRowMap, i);
}

std::string ClearDIRinDimNameFormDIMfile(std::string_view name) {
  // Characters, not bytes: the names are UTF-8 here.
  auto next = [&](std::size_t i) {
    if (i < name.size()) ++i;
    while (i < name.size() && (static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) ++i;
    return i;
  };
  const std::size_t first = next(0);
  const std::size_t fourth = next(next(first));
  return std::string(name.substr(0, first)) + std::string(name.substr(fourth));
}

// Column 0 of an imported row carries the dimension's index, not a grid row; the row map
// translates it. The pairs may come in either order.
void Load_DIMnames_Rows_In0columnGTTR(GridModel& grid, const TGridValues& rows) {
  for (const auto& r : rows) {
    std::string name, id;
    for (const auto& p : r) {
      if (p.ColIndex == 12) name = p.CellText;
      if (p.ColIndex == 0) id = p.CellText;
    }
    const auto index = parseInt32(id);
    if (!index) {
      os::ShowMessage_and_LOG("LoadDIMnamesIn0columnGTTR ERROR: IDTTRRAW = " + id);
      continue;
    }
    const std::int32_t row = Get_GTTR_Row_via_TTR_Dim_Index(*index);
    if (row == 0) continue;  // no such dimension in the table
    if (row < 1 || row > grid.rowCount() - 1) {
      os::ShowMessage_and_LOG("LoadDIMnamesIn0columnGTTR ERROR:" + std::to_string(row));
      continue;
    }
    grid.setCell(0, row, ClearDIRinDimNameFormDIMfile(name));
  }
}

void ShowMessage_Title_and_StringList(const std::vector<std::string>* list, std::string_view title) {
  // An empty list still shows the title; only a null one shows nothing.
  if (list == nullptr) return;
  std::string text(title);
  for (const auto& l : *list) text += "\n" + l;
  os::ShowMessage_and_LOG(text);
}

}  // namespace vz::model
