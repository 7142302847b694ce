/*
 * Checks and normalises what is typed into the tables, keeps one signed code per cell with the
 * text that failed, and turns codes into the sentences shown to the user. Grid events feed edited
 * cells into the check, painting reads the codes back, and the row commands shift the codes
 * together with the rows so that marks stay on their cells. Nominals are judged by the kernel's
 * own decoders. Codes, texts, row map, current grid and undo service all live in the shared model
 * state; column 0 and row 0 hold marks and headers and carry no code.
 */
#include "workbench/model/cell_checks.h"

#include "kernel/frame/grade_names.h"
#include "kernel/input/decoders.h"
#include "workbench/model/cell_checks_nominal.h"
#include "workbench/model/cell_texts.h"
#include "workbench/model/int_index.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/part_records.h"
#include "workbench/os/codepage.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace vz::model {

namespace {

// Larger than the highest row, so column * span + row is different for each cell. Were the highest
// row 100, the span would be 101 and column 2, row 3 would have key 205, which no other column can
// reach.
constexpr int kTextKeyRowSpan = GRID_MaxRows + 1;
constexpr std::size_t kFailedTextChars = 20;

bool isValidTable(int table) { return table >= 0 && table < CHECK_TABLES; }
bool isInArrays(int col, int row) { return col >= 1 && col <= GRID_MaxCols && row >= 1 && row <= GRID_MaxRows; }

// Takes its indices as they come; callers test isValidTable and isInArrays first, or loop strictly
// within the arrays.
std::int8_t& codeRef(int table, int col, int row) {
  return nth(nth(at(modelState().CheckGRIDsCellsArr, table), col), row);
}

/// The table a -65535 argument stands for: that of CURRENT_Grid (127 when none).
int resolveTable(int table) { return table == CURRENT_TABLE ? GetGridIndViaTag(modelState().CURRENT_Grid) : table; }

// Counts characters by skipping UTF-8 continuation bytes: "Ось" is 6 bytes and 3 characters.
// Column widths are in characters, so a byte count would refuse Cyrillic texts of half the width.
std::size_t utf8Length(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string trimmed(std::string_view s) { return trimBlanks(s); }

void reportBadGridPtr(const GridModel& grid) { os::ShowErrCodeMsg_and_LOG("{ERR} BAD GRID PTR " + grid.name(), true); }

/// The number a numeric cell stands for: 0 for an empty text and for a
/// commented text that is no number; nothing for any other non-number.
std::optional<double> numericCellValue(const std::string& text, bool integer) {
  if (text.empty()) return 0.0;
  if (integer) {
    if (auto v = parseInt32(text)) return static_cast<double>(*v);
  } else {
    if (auto v = parseReal(text)) return *v;
  }
  if (text.find('*') != std::string::npos) return 0.0;
  return std::nullopt;
}

bool outsideRange(const Tfmt& f, double v) {
  // Equal limits mean that the column has no range, not that a single value is allowed.
  if (f.MinValue == f.MaxValue) return false;
  return v < static_cast<double>(f.MinValue) || v > static_cast<double>(f.MaxValue);
}

int checkText(std::string& text, const Tfmt& f) {
  // The text is trimmed even when it is then refused. An accepted one is filled with blanks to the
  // column's width: "Ось" in a column of 5 gets two.
  text = trimmed(text);
  const std::size_t width = static_cast<std::size_t>(std::max(0, f.Width));
  const std::size_t len = utf8Length(text);
  if (len > width) return CHECK_BAD_VALUE;
  text.append(width - len, ' ');
  return CHECK_OK;
}

// Writes the number back in the column's form. Zero becomes an empty cell, and so does a real
// below 0.001 in size, such as 0.0004; with 2 decimals, 12.5 becomes 12.50 before it is brought to
// width. A refused value leaves the text trimmed but otherwise as typed.
int checkNumber(std::string& text, const Tfmt& f, bool integer) {
  text = trimmed(text);
  auto value = numericCellValue(text, integer);
  if (!value) return CHECK_BAD_VALUE;
  if (outsideRange(f, *value)) return CHECK_BAD_RANGE;
  std::string normal;
  if (integer) {
    if (*value != 0.0) normal = std::to_string(static_cast<std::int64_t>(*value));
  } else if (std::fabs(*value) >= 0.001) {
    normal = formatFixed(*value, std::max(0, f.Decimals));
  }
  text = normal.empty() ? normal : LeftPad(normal, f.Width);
  return CHECK_OK;
}

}  // namespace

// ---- check texts -------------------------------------------------------------------

const std::string& TCheckCellTexts::get(int table, int col, int row) const {
  // One shared empty text answers for cells without an entry, so a reference can be returned and a
  // lookup adds nothing to the map.
  static const std::string kNone;
  if (!isValidTable(table)) return kNone;
  const auto& m = at(m_texts, table);
  auto it = m.find(col * kTextKeyRowSpan + row);
  return it == m.end() ? kNone : it->second;
}

void TCheckCellTexts::set(int table, int col, int row, std::string text) {
  // Cells outside the arrays are dropped, which also keeps the keys unique.
  if (!isValidTable(table) || !isInArrays(col, row)) return;
  at(m_texts, table)[col * kTextKeyRowSpan + row] = std::move(text);
}

// Answers 0 outside the arrays, so painting and row searches may ask about any cell of a grid
// larger than they are.
int checkCode(int table, int col, int row) {
  if (!isValidTable(table) || !isInArrays(col, row)) return 0;
  return codeRef(table, col, row);
}

// ---- table index ------------------------------------------------------------------

bool IsValidGridInd(int index) { return index >= 0 && index < GRID_COUNT; }

int GetGridIndViaTag(const GridModel* grid) {
  if (grid == nullptr || !IsValidGridInd(grid->tag())) return BAD_GRID_TAG;
  return grid->tag();
}

GridModel* GetGridViaInd(int index) { return IsValidGridInd(index) ? at(modelState().TABLE_GRIDS, index) : nullptr; }

// ---- checks ------------------------------------------------------------------------

int CheckAndFormat_CellValue_via_fmt(std::string& text, TfmtArr fmts, int col) {
  // A column without a format entry is accepted unchanged.
  if (!inRange(fmts, col)) return CHECK_OK;
  const Tfmt& f = at(fmts, col);
  if (f.Kind < 'A') return CHECK_OK;  // the row-marker column
  switch (f.Kind) {
    case 'A':
      return checkText(text, f);
    case 'F':
      return checkNumber(text, f, false);
    case 'I':
      return checkNumber(text, f, true);
    default:
      return CHECK_OK;
  }
}

int CheckGRIDsCell(std::string& text, int table, int col, int row) {
  if (!isValidTable(table)) {
    os::ShowErrCodeMsg_and_LOG("{ERR} BAD GRID IND " + std::to_string(table), true);
    return CHECK_BAD_TABLE;
  }
  // A number cell is held to the one rule of what it may hold, whatever its
  // column's kind lets through (a nominal is a text column).
  const std::string numberFault = Number_Cell_Fault(table, col, text);
  // Taken before the formatting below, which may rewrite the text: the user must get back the
  // number as typed, and the later explanation is worked out from it.
  const std::string typed = numberFault.empty() ? std::string() : trimmed(text);
  int code = CheckAndFormat_CellValue_via_fmt(text, gridFormats(table), col);
  if (!numberFault.empty()) {
    code = CHECK_NUMBER_TEXT;
    text = typed;
  }
  if (col < 1 || row < 1) return code;  // the marker column and the header hold no code
  if (!isInArrays(col, row)) {
    // Beyond the arrays: the cell is still normalised, but nothing can be kept for it.
    os::logError("CheckGRIDsCell: ячейка вне таблицы проверок: таблица " + std::to_string(table) + ", колонка " +
                 std::to_string(col) + ", строка " + std::to_string(row));
    return code;
  }
  // Written for a passing cell too, which is how a corrected cell loses its earlier mark. The
  // codes are stored as signed bytes, so a new one must lie within -128 to 127.
  codeRef(table, col, row) = static_cast<std::int8_t>(code);
  if (code == CHECK_NUMBER_TEXT) {
    // Kept whole: the sentence of the refusal names the number as it stands.
    modelState().CheckGRIDsCellsText.set(table, col, row, typed);
    modelState().LAST_CheckGRIDs_ErrTable = table;
  } else if (code != CHECK_OK) {
    modelState().CheckGRIDsCellsText.set(table, col, row, cutToChars(trimmed(text), kFailedTextChars));
    modelState().LAST_CheckGRIDs_ErrTable = table;
  }
  return code;
}

// Records only failures. The callers run it right after CheckGRIDsCell has passed the same cell
// and stored 0, so a good type needs no write; the other way round, that 0 would wipe out the type
// fault.
int CheckSurfTypeCell(const std::string& text, int row) {
  constexpr int typeCol = 2;
  const std::string t = trimmed(text);
  if (isKnownSurfType(Surf_Type_Of_Code(surfTypeOfCellText(t)))) return CHECK_OK;
  // Row outside the arrays: the fault is returned but cannot be kept.
  if (!isInArrays(typeCol, row)) return CHECK_BAD_SURF_TYPE;
  codeRef(GRID_SURF, typeCol, row) = static_cast<std::int8_t>(CHECK_BAD_SURF_TYPE);
  modelState().CheckGRIDsCellsText.set(GRID_SURF, typeCol, row, cutToChars(t, kFailedTextChars));
  modelState().LAST_CheckGRIDs_ErrTable = GRID_SURF;
  return CHECK_BAD_SURF_TYPE;
}

void SetCheckGRIDsCellErrCode(std::int8_t code, int col, int row, int table) {
  table = resolveTable(table);
  if (!isValidTable(table) || !isInArrays(col, row)) return;
  codeRef(table, col, row) = code;
  // The table is noted whatever the code is, including 0.
  modelState().LAST_CheckGRIDs_ErrTable = table;
}

void ClearCheckGRIDsCellsArr(int table) {
  if (!isValidTable(table)) return;
  // The kept texts stay. CheckGRIDsCellReason does not look at them while the code is 0, and a new
  // failure found by the cell check overwrites its own.
  for (auto& c : at(modelState().CheckGRIDsCellsArr, table)) c.fill(0);
  at(modelState().CheckRowsArr, table).fill(0);
  modelState().LAST_CheckGRIDs_ErrTable = CURRENT_TABLE;
}

void ClearCheckGRIDsCellsArr_via_Grid(const GridModel* grid) { ClearCheckGRIDsCellsArr(GetGridIndViaTag(grid)); }

void clearRowErrCodes(int table, int colCount, int row) {
  if (!isValidTable(table) || row < 1 || row > GRID_MaxRows) return;
  // The code arrays have a fixed number of columns, which a wider grid may exceed.
  const int cols = std::min(colCount, GRID_MaxCols);
  for (int c = 1; c <= cols; ++c) codeRef(table, c, row) = 0;
}

void ClearCheckGRIDsRowErrCodes(int row) {
  const int table = GetGridIndViaTag(modelState().CURRENT_Grid);
  if (!isValidTable(table)) return;
  clearRowErrCodes(table, modelState().CURRENT_Grid->colCount(), row);
}

// Moves codes along with a row being deleted (negative direction) or inserted; `n` is the row
// count the grid has afterwards, header included. Deleting row 3 of 6 passes n = 5: rows 3 and 4
// take the codes of 4 and 5, and row 5 is cleared. Inserting after row 2 of 5 passes n = 6: rows 6
// down to 3 each take the row above, so row 3 starts as a copy of row 2.
void shiftRowsErrCodes(int table, int colCount, int row, int direction, int n) {
  if (!isValidTable(table)) return;
  // The grid counts its marker column 0, so its last data column is one less than the count.
  const int lastCol = std::min(colCount - 1, GRID_MaxCols);
  auto codeAt = [&](int c, int r) -> std::int8_t { return isInArrays(c, r) ? codeRef(table, c, r) : 0; };
  auto setAt = [&](int c, int r, std::int8_t v) {
    if (isInArrays(c, r)) codeRef(table, c, r) = v;
  };
  if (direction < 0) {
    for (int r = std::max(row, 1); r <= n - 1 && r <= GRID_MaxRows; ++r)
      for (int c = 1; c <= lastCol; ++c) setAt(c, r, codeAt(c, r + 1));
    // The row that moved up leaves no copy behind: a stale code beyond the
    // last row would later be named as the table's first error.
    for (int c = 1; c <= lastCol; ++c) setAt(c, std::max(n, row), 0);
  } else {
    // Goes from the bottom up, because each row must be read before the row above is copied over
    // it; downwards, row `row` would be spread over the rest.
    for (int r = std::min(n, GRID_MaxRows); r >= row + 1; --r)
      for (int c = 1; c <= lastCol; ++c) setAt(c, r, codeAt(c, r - 1));
  }
}

void ShiftCheckGRIDsRowsErrCodes(int row, int direction) {
  const int table = GetGridIndViaTag(modelState().CURRENT_Grid);
  if (!isValidTable(table)) return;
  shiftRowsErrCodes(table, modelState().CURRENT_Grid->colCount(), row, direction,
                    modelState().CURRENT_Grid->rowCount());
}

void SetCheckRowsArr(int recordIndex, int gridRow, int table) {
  table = resolveTable(table);
  // A record beyond the map is dropped silently, so a reader cannot assume that every record has
  // its grid row.
  if (!isValidTable(table) || recordIndex < 0 || recordIndex >= CHECK_ROWMAP_SIZE) return;
  at(at(modelState().CheckRowsArr, table), recordIndex) = gridRow;
}

int GetFirstErrRow_From_CheckGRIDsCellsArr(GridModel* grid) {
  // No grid given means the current one. The result 0 means no marked cell, as row 0 is the header
  // and is not searched.
  if (grid == nullptr) grid = modelState().CURRENT_Grid;
  const int table = GetGridIndViaTag(grid);
  if (!isValidTable(table)) return 0;
  for (int r = 1; r <= grid->rowCount() - 1; ++r)
    for (int c = 1; c <= grid->colCount() - 1; ++c)
      if (checkCode(table, c, r) != 0) return r;
  return 0;
}

std::string GetFirstMsgError_From_CheckGRIDsCellsArr(int table) {
  table = resolveTable(table);
  if (!isValidTable(table)) return "*******";
  // Searches the whole arrays and not just the grid's present rows, so codes left below the last
  // row would be reported; the shifting and clearing functions have to leave none there. The order
  // is row by row, then by column.
  for (int r = 1; r <= GRID_MaxRows; ++r)
    for (int c = 1; c <= GRID_MaxCols; ++c) {
      const int code = codeRef(table, c, r);  // NOLINT(bugprone-signed-char-misuse): the codes are signed bytes
      if (code == 0) continue;
      // A column narrowed to almost nothing would hide the faulty cell from the user, so it is
      // widened before the message is given.
      if (GridModel* g = GetGridViaInd(table); g != nullptr && g->colWidth(c) < 3 && c < g->colCount())
        g->setColWidth(c, 40);
      return CheckGRIDsCellReason(table, c, r);
    }
  return "*******";
}

// For nominals and number cells the reason is worked out anew from the kept text, so that it can
// name the actual fault. When the number rule finds nothing wrong with that text, for instance
// because none was kept, the general sentence for the code is used.
std::string CheckGRIDsCellReason(int table, int col, int row) {
  const int code = checkCode(table, col, row);
  if (code == 0) return {};
  if (code == CHECK_BAD_NOMINAL)
    return nominalRefusalReason(modelState().CheckGRIDsCellsText.get(table, col, row),
                                table == GRID_TKR ? NominalTable::Drawing : NominalTable::Technology);
  if (code == CHECK_NUMBER_TEXT) {
    std::string why = Number_Cell_Fault(table, col, modelState().CheckGRIDsCellsText.get(table, col, row));
    if (!why.empty()) return why;
  }
  return detail::GET_GRID_PREPROC_ERR(code);
}

// ---- nominals as the kernel reads them -------------------------------------------------
//
// The preparation refuses a nominal the kernel would refuse, and only such a
// one: the kernel's own decoders judge it, called as the kernel's drawing and
// technology readers call them, on the code-page-866 bytes the kernel gets
// (one byte a letter; the Cyrillic fit letters "А" 0x80 and "В" 0x82, the
// class letter "а" 0xA0, the runout mark "Б" 0x81).

namespace {

namespace ki = vz::kernel::input;

constexpr char k866CapA = '\x80';
constexpr char k866CapBe = '\x81';
constexpr char k866CapVe = '\x82';

std::string_view rightTrimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}
std::string_view leftTrimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

// Latin a-z to A-Z; code-page-866 letters stay as they are.
std::string upperLatinBytes(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool decodesNominal(std::string_view text) {
  float factor = 0.0f, nominal = 0.0f;
  // Only the result 1 counts as read. The decoded values are dropped, since the question here is
  // just whether the kernel would take the text.
  return ki::DecodNom(text, factor, nominal) == 1;
}

bool decodesNominalFit(int system, std::string_view text) {
  float factor = 0.0f, nominal = 0.0f;
  int letter = 0, grade = 0;
  return ki::DecodNomFit(system, text, factor, nominal, letter, grade) == 1;
}

bool decodesRange(std::string_view text) {
  float factor = 0.0f, nominal = 0.0f, upper = 0.0f, lower = 0.0f;
  return ki::DecodRange(text, factor, nominal, upper, lower) == 1;
}

// The fit letters of each system as the kernel's decoder looks for them.
struct FitLetterForm {
  std::string_view text;
  int system;
};
constexpr FitLetterForm kFitLetterForms[] = {{"h", kIsoGradeSystem},      {"H", kIsoGradeSystem},
                                             {"js", kIsoGradeSystem},     {"JS", kIsoGradeSystem},
                                             {"\x80", kClassGradeSystem}, {"\x82", kClassGradeSystem}};
// Ties the two escaped bytes in the table to the named constants, so reordering the entries or
// changing one side alone stops the build.
static_assert(kFitLetterForms[4].text[0] == k866CapA && kFitLetterForms[5].text[0] == k866CapVe);

}  // namespace

std::optional<std::string> runoutRowValue(std::string_view text866) {
  // Looks at the first 12 bytes only and gives back exactly 12. "b0.05" becomes "B0.05", the mark
  // turns into a blank and the result is " 0.05" filled with blanks on the right. Replacing the
  // mark, not removing it, keeps the other characters in their columns.
  std::string up = upperLatinBytes(text866.substr(0, std::min<std::size_t>(text866.size(), 12)));
  up.resize(12, ' ');
  std::size_t at = up.find('B');
  // The Cyrillic mark is searched only when there is no Latin one, wherever the two stand. No mark
  // at all means that this is not a runout row.
  if (at == std::string::npos) at = up.find(k866CapBe);
  if (at == std::string::npos) return std::nullopt;
  up[at] = ' ';
  return up;
}

std::size_t Fit_Letter_Position(std::string_view text866, int gradeSystem) {
  // Any system other than ISO is treated as the class system.
  const int own = gradeSystem == kIsoGradeSystem ? kIsoGradeSystem : kClassGradeSystem;
  std::size_t at = std::string_view::npos;
  for (const FitLetterForm& form : kFitLetterForms)
    if (form.system == own) at = std::min(at, text866.find(form.text));
  return at;
}

int KernelGradeSystem(std::string_view isoOct) {
  std::string digits;
  // Blanks are dropped wherever they stand, as the field may be padded. An empty or unreadable
  // text ends up as the ISO system.
  for (char c : isoOct)
    if (c != ' ') digits += c;
  const auto v = parseInt32(digits);
  return v && *v == kClassGradeSystem ? kClassGradeSystem : kIsoGradeSystem;
}

bool IsNominalReadByKernel(std::string_view text, NominalTable table, int gradeSystem) {
  // The kernel's files are written in code page 866, with what has no
  // letter there as "?".
  std::string t = os::utf8ToCp866(text);
  if (table == NominalTable::Technology) {
    // Technology nominals are trimmed on both sides. For the drawing table only trailing blanks
    // go, so leading ones still reach the decoders and count towards the 12 bytes of the runout
    // test.
    const std::string_view s = leftTrimmed(rightTrimmed(t));
    return decodesNominal(s) || decodesNominalFit(gradeSystem, s);
  }
  t = std::string(rightTrimmed(t));
  // A runout row belongs to the runout reader, which reads its value alone.
  // It is judged even for a run that reads no runouts: the kernel would then
  // pass a text such as "abc" (its "b" a runout mark) over without a word.
  if (const auto value = runoutRowValue(t)) return decodesNominal(*value);
  // Done after the runout test, which has to see the text as it was converted.
  vz::kernel::frame::LatinAToCyrillic(t);
  return decodesRange(t) || decodesNominalFit(gradeSystem, t);
}

std::string detail::GET_GRID_PREPROC_ERR(int code) {
  // Literal codes and CHECK_ constants share one switch, so a constant given a number already
  // listed here fails to compile. Codes without a case are shown with their number.
  switch (code) {
    case 0:
      return "Нет ошибок";
    case 2:
      return "Неверный тип поверхности";
    case 3:
      return "Неверное направление поверхности";
    case 4:
      return "Неверная группа поверхности";
    case 5:
      return "Неверная координата поверхности";
    case 11:
      return "Размер задан поверхностями с разными направлениями";
    case 12:
      return "Для размерного каркаса задан неверный корень";
    case 13:
      return "Неверный параметр размера";
    case 14:
      return "Дерево размеров содержит циклы";
    case 15:
      return "Дерево размеров не связано";
    case CHECK_BAD_NOMINAL:
      return "Номинал размера не является числом";
    case CHECK_NO_SURFACE:
      return "Поверхность не задана в таблице поверхностей";
    case CHECK_SURFACE_ZERO:
      return "Поверхность 0 не задана в таблице поверхностей";
    case CHECK_UNFIT_TEXT:
      return "Текст ячейки нельзя записать в файл проекта";
    case CHECK_NUMBER_TEXT:
      return "Число в ячейке записано так, что расчет его не примет";
    case 21:
      return "Неверный номер операции";
    case 127:
      return "Номер Таблицы не найден";
    case -127:
      return "Комментарий";
    case -1:
    case -100:
      return "Неверное значение в ячейке";
    case -2:
      return "Неверный диапазон значения в ячейке";
    case -3:
      return "Неверное вещественное";
    case -4:
      return "Невернон целое";
    default:
      return "Неизвестная ошибка: " + std::to_string(code);
  }
}

// ---- rows and texts -----------------------------------------------------------------

bool IsEmptyIniRowValues(std::string_view text, int firstField) {
  // Fields are counted from 1, and empty ones between commas are not counted. With firstField 2,
  // "3,,*, " is empty: 3 is field 1, the star field 2, the blank field 3. In "3,,*,5" the 5 is
  // field 3 and makes the row non-empty.
  int field = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t next = std::min(text.find(',', pos), text.size());
    if (next > pos) {  // a run of commas counts as one separator
      ++field;
      if (field >= firstField) {
        const std::string v = trimmed(text.substr(pos, next - pos));
        if (!v.empty() && v != "*") return false;
      }
    }
    pos = next + 1;
  }
  return true;
}

bool IsGridRowEmpty(const GridModel& grid, int row) {
  // Column 0 is left out: its row number or comment star is no content.
  for (int c = 1; c <= grid.colCount() - 1; ++c)
    if (!trimmed(grid.cell(c, row)).empty()) return false;
  return true;
}

bool IsGridRowCommented(const GridModel& grid, int row) {
  return trimmed(grid.cell(0, row)).find('*') != std::string::npos;
}

// ---- event handlers ------------------------------------------------------------------------

void TGridCheck::GridEditingDone(GridModel& grid) {
  const int table = GetGridIndViaTag(&grid);
  if (table == BAD_GRID_TAG) {
    reportBadGridPtr(grid);
    return;
  }
  if (grid.col() > 0 && grid.row() > 0) {
    // The check works on a copy and its reformatting is thrown away; only the code is kept. The
    // cell's text is rewritten in GridValidateEntry.
    std::string copy = grid.cell(grid.col(), grid.row());
    // The type check follows only when the general one passed, so a cell keeps the first fault
    // found.
    if (CheckGRIDsCell(copy, table, grid.col(), grid.row()) == CHECK_OK && table == GRID_SURF && grid.col() == 2)
      CheckSurfTypeCell(copy, grid.row());
    SetProjectModified();
  }
}

void TGridCheck::GridValidateEntry(GridModel& grid, int col, int row, const std::string& oldValue,
                                   std::string& newValue) {
  const int table = GetGridIndViaTag(&grid);
  if (table == BAD_GRID_TAG || col < 1 || row < 1) return;
  // A forced snapshot passes made-up values; a commit passes the cell's text.
  if (newValue == grid.cell(col, row)) {
    // The entry rule may refuse or rewrite the text. The result goes both to newValue and into the
    // cell, so the grid and the check below work with the same text.
    const TCellEntry entry = Entry_Cell_Text(table, col, oldValue, newValue);
    if (!entry.Refusal.empty()) os::ShowWarningMsg(describeTableCell(table, col, row, &grid) + ": " + entry.Refusal);
    newValue = entry.Text;
    grid.setCell(col, row, newValue);
  }
  // The cell's own text: a forced snapshot passes made-up values.
  std::string copy = grid.cell(col, row);
  if (CheckGRIDsCell(copy, table, col, row) == CHECK_OK && table == GRID_SURF && col == 2) CheckSurfTypeCell(copy, row);
}

void TGridCheck::GridDrawCell(GridModel& grid, int col, int row, CellPaint& paint) {
  // The order of these tests is the order of precedence, since a later brush replaces an earlier
  // one: grey for comments, then the blues for marks in the nominal, and last yellow, so that a
  // faulty cell shows even in a commented row.
  if (grid.cell(0, row) == "*") paint.Brush = clSilver;
  if (col != 0 && row != 0 && grid.cell(col, row).find('*') != std::string::npos) paint.Brush = clSilver;
  if (grid.name() == "GTKR" && col == 7) {
    const std::string& nominal = grid.cell(3, row);
    if (nominal.find('@') != std::string::npos) paint.Brush = clSkyBlue;
    else if (nominal.find('#') != std::string::npos) paint.Brush = clAqua;
  }
  if (col != 0 && row != 0) {
    const int table = GetGridIndViaTag(&grid);
    if (table == BAD_GRID_TAG) reportBadGridPtr(grid);
    else if (checkCode(table, col, row) != 0) paint.Brush = clYellow;
  }
  if (grid.fixedRows() == 0 && row == 0) {
    // The header row became an ordinary row: mark its lower border, where it is dragged.
    const int h = grid.rowHeight(0);
    paint.HasMarkLine = true;
    paint.MarkX1 = 2;
    paint.MarkY1 = h;
    paint.MarkX2 = grid.colWidth(0) - 6;
    paint.MarkY2 = h;
  }
}

void TGridCheck::GridDblClick(GridModel& grid, int col, int row) {
  // Only the marker column of an existing data row reacts; the header and clicks outside the rows
  // are ignored.
  if (col != 0 || row == 0 || row < 0 || row >= grid.rowCount()) return;
  ToggleGridCellCommentMark(grid, 0, row);
  // The toggle changes the table like the comment-row command: a quit must warn.
  SetProjectModified();
}

void SetGridCheckEvents(GridModel& grid) {
  // The handlers capture nothing and ask modelState() at each event, so they use the checker of
  // the state in force at that moment and not the one present when they were attached.
  grid.OnEditingDone = [](GridModel& g) { modelState().GRID_CHECK.GridEditingDone(g); };
  grid.OnValidateEntry = [](GridModel& g, int c, int r, const std::string& o, std::string& n) {
    modelState().GRID_CHECK.GridValidateEntry(g, c, r, o, n);
  };
  grid.OnDrawCell = [](GridModel& g, int c, int r, CellPaint& p) { modelState().GRID_CHECK.GridDrawCell(g, c, r, p); };
  grid.OnDblClick = [](GridModel& g, int c, int r) { modelState().GRID_CHECK.GridDblClick(g, c, r); };
}

// ---- table commands ------------------------------------------------------------------------

void setGridUndoService(GridUndoService* service) { modelState().GRID_UndoService = service; }
GridUndoService* gridUndoService() { return modelState().GRID_UndoService; }

bool CanAddGridRow(GridModel& grid) {
  // The program's own limit and the grid's must both leave room for one more row.
  if (grid.rowCount() < GRID_RowLimit && grid.rowCount() < grid.maxRowCount()) return true;
  os::ShowErrCodeMsg_and_LOG("{ERR} BAD GRID ADD ROW SIZE " + grid.name(), true);
  return false;
}

void ReValidateCurrentGridCell(GridModel& grid) {
  if (!grid.OnValidateEntry) return;
  // A made-up value that normally differs from the cell's text, so GridValidateEntry skips its
  // entry rule, with its warning and rewriting, and only checks the cell again.
  std::string newValue = "*";
  grid.OnValidateEntry(grid, grid.col(), grid.row(), std::string(), newValue);
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
void ToggleGridCellCommentMark(GridModel& grid, int col, int row) {
  std::string text = grid.cell(col, row);
  const auto star = text.find('*');
  // In a data cell the star is added in front or the first one removed: "12" becomes "*12" and
  // back. The marker column holds nothing else but the row number, so there the star replaces it,
  // and the number is rebuilt from the row.
  if (col != 0) {
    if (star != std::string::npos) text.erase(star, 1);
    else text.insert(0, "*");
  } else {
    text = star != std::string::npos ? std::to_string(row) : "*";
  }
  grid.setCell(col, row, text);
  ReValidateCurrentGridCell(grid);
  grid.invalidate();
}
#pragma GCC diagnostic pop

void Grid_CopyInsertUp() {
  GridModel* g = modelState().CURRENT_Grid;
  if (g == nullptr || !CanAddGridRow(*g)) return;
  const int r = g->row();
  if (r <= 0) return;
  // The marks are moved before the row comes, so that the snapshot the
  // insertion records already holds them where they belong.
  shiftRowsErrCodes(GetGridIndViaTag(g), g->colCount(), r, +1, g->rowCount() + 1);
  if (!Grid_InsertRowAfter_CopyCells(*g, r, GRID_CommentCol + 1)) {
    // The row did not come, so the marks are moved back: removing row r + 1 from the codes
    // restores the state before the first shift.
    shiftRowsErrCodes(GetGridIndViaTag(g), g->colCount(), r + 1, -1, g->rowCount());
    return;
  }
  // The new row is made current first, because the revalidation works on the grid's current cell.
  g->setCurrent(g->col(), r + 1);
  ReValidateCurrentGridCell(*g);
  SetProjectModified();
}

void Grid_InsertRow() {
  GridModel* g = modelState().CURRENT_Grid;
  if (g == nullptr || !CanAddGridRow(*g)) return;
  const int r = g->row();
  const int table = GetGridIndViaTag(g);
  shiftRowsErrCodes(table, g->colCount(), r, +1, g->rowCount() + 1);
  // The shift left row r's codes on the new row too. An empty row has no faults, unlike the copied
  // one in Grid_CopyInsertUp, where the codes fit the copied cells.
  ClearCheckGRIDsRowErrCodes(r + 1);
  if (!Grid_InsertRowAfter(*g, r)) {
    shiftRowsErrCodes(table, g->colCount(), r + 1, -1, g->rowCount());
    return;
  }
  g->setCurrent(g->col(), r + 1);
  SetProjectModified();
}

void Grid_DelRow() {
  GridModel* g = modelState().CURRENT_Grid;
  if (g == nullptr || g->rowCount() <= GRID_MinRowCount) return;
  const int r = g->row();
  if (r <= 0 || r >= g->rowCount()) return;
  // The row count is still the old one here, so one less is the count after the deletion, as
  // shiftRowsErrCodes expects.
  shiftRowsErrCodes(GetGridIndViaTag(g), g->colCount(), r, -1, g->rowCount() - 1);
  Grid_DeleteRow(*g, r);
  SetProjectModified();
}

void Grid_ClearRow() {
  GridModel* g = modelState().CURRENT_Grid;
  if (g == nullptr || g->rowCount() < GRID_MinRowCount) return;
  const int r = g->row();
  if (r <= 0) return;  // the header row is not data
  Grid_ClearRow_KeepCol(*g, r, GRID_CommentCol);
  // The codes are wiped first, then the current cell is checked again in its emptied state.
  ClearCheckGRIDsRowErrCodes(r);
  ReValidateCurrentGridCell(*g);
  SetProjectModified();
}

void Grid_CommentRow() {
  GridModel* g = modelState().CURRENT_Grid;
  if (g == nullptr || g->rowCount() < GRID_MinRowCount || g->row() <= 0) return;
  ToggleGridCellCommentMark(*g, GRID_CommentCol, g->row());
  SetProjectModified();
}

void Grid_CommentCell() {
  GridModel* g = modelState().CURRENT_Grid;
  if (g == nullptr || g->col() <= 0 || g->row() <= 0) return;
  ToggleGridCellCommentMark(*g, g->col(), g->row());
  SetProjectModified();
}

void Grid_Undo() {
  GridModel* g = modelState().CURRENT_Grid;
  if (g == nullptr || modelState().GRID_UndoService == nullptr) return;
  const int slot = GetGridIndViaTag(g);
  // The service is asked whether the slot exists, which also covers a current grid without a valid
  // table index.
  if (modelState().GRID_UndoService->hasSlot(slot)) modelState().GRID_UndoService->undo(slot);
}

void Grid_Redo() {
  GridModel* g = modelState().CURRENT_Grid;
  if (g == nullptr || modelState().GRID_UndoService == nullptr) return;
  const int slot = GetGridIndViaTag(g);
  if (modelState().GRID_UndoService->hasSlot(slot)) modelState().GRID_UndoService->redo(slot);
}

void Grid_ColsVisible() {
  if (modelState().CURRENT_Grid != nullptr && modelState().GRID_ColsVisibleDialog)
    modelState().GRID_ColsVisibleDialog(*modelState().CURRENT_Grid);
}

void SetGridDefaultOptions(GridModel& grid) {
  using O = GridOption;
  // Built up from zero, so an option missing from the list is off in the resulting set.
  GridOptions o = 0;
  for (O x : {O::goFixedVertLine,
              O::goFixedHorzLine,
              O::goVertLine,
              O::goHorzLine,
              O::goRangeSelect,
              O::goRowSizing,
              O::goColSizing,
              O::goRowMoving,
              O::goEditing,
              O::goAutoAddRows,
              O::goTabs,
              O::goThumbTracking,
              O::goColSpanning,
              O::goDblClickAutoSize,
              O::goSmoothScroll,
              O::goFixedRowNumbering,
              O::goScrollKeepVisible,
              O::goHeaderHotTracking,
              O::goHeaderPushedLook,
              O::goSelectionActive,
              O::goFixedColSizing,
              O::goCellHints})
    o |= gridOptionBit(x);
  grid.setOptions(o);
}

void Free_Grid_UndoRedo(GridModel& grid) {
  const int slot = GetGridIndViaTag(&grid);
  if (!IsValidGridInd(slot) || modelState().GRID_UndoService == nullptr) return;
  modelState().GRID_UndoService->freeSlot(slot);
}

void Create_Grid_UndoRedo(GridModel& grid) {
  const int slot = GetGridIndViaTag(&grid);
  if (!IsValidGridInd(slot) || modelState().GRID_UndoService == nullptr) return;
  // The slot number is the table index, the same one undo, redo and freeing look up, so a grid's
  // tag must not change while it has a history.
  modelState().GRID_UndoService->createSlot(slot, grid, modelState().GRID_UndoAction, modelState().GRID_RedoAction);
}

void Reset_Grid_and_UndoRedo(GridModel& grid, bool keepHistory) {
  if (!IsValidGridInd(GetGridIndViaTag(&grid))) {
    reportBadGridPtr(grid);
    return;
  }
  // An existing history can be kept only if there is one; otherwise it is freed and made anew.
  // Either way it is suspended or gone before the cells are emptied, so the clearing is not
  // recorded cell by cell.
  const bool canKeep =
      keepHistory && modelState().GRID_UndoService != nullptr && modelState().GRID_UndoService->hasSlot(grid.tag());
  if (canKeep) modelState().GRID_UndoService->suspend(grid);
  else Free_Grid_UndoRedo(grid);
  // Only the cells outside the fixed rows and columns are emptied, so headers survive. This runs
  // before the row count changes, to clear the rows that remain.
  for (int r = grid.fixedRows(); r < grid.rowCount(); ++r)
    for (int c = grid.fixedCols(); c < grid.colCount(); ++c) grid.setCell(c, r, {});
  grid.setRowCount(5);
  if (canKeep) modelState().GRID_UndoService->resume(grid);
  else Create_Grid_UndoRedo(grid);
}

void Grid_Change_As_One_Step(GridModel& grid, const std::function<void()>& change) {
  GridUndoService* history = modelState().GRID_UndoService;
  if (history == nullptr || !history->hasSlot(GetGridIndViaTag(&grid))) {
    change();
    return;
  }
  // Each row the fill inserts would be a step of its own.
  history->suspend(grid);
  change();
  history->resume(grid);
  // Recorded only after resuming, as one snapshot of the finished change: a fill of 50 rows is
  // taken back by a single undo.
  history->record(grid);
}

void clearAllCellChecks() {
  for (auto& t : modelState().CheckGRIDsCellsArr)
    for (auto& c : t) c.fill(0);
  for (auto& t : modelState().CheckRowsArr) t.fill(0);
  // Unlike ClearCheckGRIDsCellsArr, this drops the kept texts as well, for all tables together.
  modelState().CheckGRIDsCellsText = TCheckCellTexts{};
  modelState().LAST_CheckGRIDs_ErrTable = CURRENT_TABLE;
}

}  // namespace vz::model
