/*
 * Carries the work behind the table views that needs no window: cell text layout, block copy and
 * paste, numeric key filters, column widths kept in an INI file, and the choice of visible
 * columns. The copied block's size and the INI file name live in tablesState(), so
 * Grid_CopyKey_RememberBlock has to run before Grid_PasteKey_MakeRoom, and the file name must be
 * set before the one-argument width routines are used. A grid whose tag gives a valid table index
 * also gets entry rules, error codes and the project's modified mark on a paste; another grid
 * takes the text as it is. TGridColumnsChoice remembers widths on opening and applies the ticks on
 * closing.
 */
#include "workbench/tables/grid_routines.h"

#include "workbench/model/cell_checks.h"
#include "workbench/model/cell_texts.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/part_records.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/tables/int_index.h"
#include "workbench/tables/tables_state.h"

#include <algorithm>

namespace vz::tables {

using model::GridModel;

namespace {

/// The platform's message-box flag for the Yes and No buttons.
constexpr int kMessageBoxYesNo = 4;
// Serves as the default when a width is read, so a missing key can be told from a stored 0, which
// is a hidden column.
constexpr int kMissingWidth = -777;

bool isTableGrid(const GridModel& grid) { return model::IsValidGridInd(model::GetGridIndViaTag(&grid)); }

// Splits pasted text into rows and cells. Rows may differ in length, so callers must check each
// row's size. A final line feed ends the last row without starting another: "a\tb\n" gives one row
// of two cells, while "\n" gives one row with a single empty cell.
std::vector<std::vector<std::string>> parseTabText(std::string_view text) {
  std::vector<std::vector<std::string>> rows;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // Text with CR LF line ends would otherwise leave a carriage return in the last cell of each
    // row.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string> cells;
    std::size_t p = 0;
    // The body runs at least once, so an empty line still yields one empty cell, and "a\t" yields
    // "a" and an empty cell.
    while (true) {
      const std::size_t tab = line.find('\t', p);
      cells.emplace_back(line.substr(p, tab == std::string_view::npos ? std::string_view::npos : tab - p));
      if (tab == std::string_view::npos) break;
      p = tab + 1;
    }
    rows.push_back(std::move(cells));
    pos = end + 1;
  }
  return rows;
}

/// Inserts an empty row after `row`, keeping the error marks of a table with their rows.
bool insertRowKeepingMarks(GridModel& grid, int row) {
  const int table = model::GetGridIndViaTag(&grid);
  if (!model::IsValidGridInd(table)) return model::Grid_InsertRowAfter(grid, row);
  // The codes move before the row is inserted, because a history hooked to the grid copies them in
  // its row-inserted event and must find them already in place. The last argument is therefore the
  // row count after the insertion. Clearing row + 1 then gives the new row no marks.
  model::shiftRowsErrCodes(table, grid.colCount(), row, +1, grid.rowCount() + 1);
  model::clearRowErrCodes(table, grid.colCount(), row + 1);
  if (model::Grid_InsertRowAfter(grid, row)) return true;
  // The insertion failed, so the shift is taken back, this time with the unchanged row count;
  // otherwise the marks below would sit one row too low.
  model::shiftRowsErrCodes(table, grid.colCount(), row + 1, -1, grid.rowCount());
  return false;
}

}  // namespace

// ---- cell painter ---------------------------------------------------------------------

CellTextLayout StringGrid_DrawCell_WrapHeader(GridModel& grid, int col, int row, const TRect& rect,
                                              model::CellPaint& paint, const TextHeightMeasure& measure) {
  CellTextLayout layout;
  const bool header = row == 0 || col == 0;
  layout.Alignment = header ? model::CellAlignment::Center : model::CellAlignment::Right;
  layout.WordWrap = header;
  layout.TextRect = rect;
  layout.TextRect.Left += CELL_TextMargin;
  layout.TextRect.Right -= CELL_TextMargin;
  // Without a measuring function the height is 0, and row 0 is then left as it is.
  layout.DrawnHeight = measure ? measure(paint.Text, layout.TextRect.width(), layout.WordWrap) : 0;
  // The extra 5 also makes repeated painting settle: a text 32 high in a row of 20 sets the row to
  // 37, and the next paint finds 32 within 37 and changes nothing.
  if (row == 0 && layout.DrawnHeight > grid.rowHeight(0)) grid.setRowHeight(0, layout.DrawnHeight + 5);
  paint.Alignment = layout.Alignment;
  paint.WordWrap = layout.WordWrap;
  return layout;
}

// ---- block copy and paste ------------------------------------------------------------------

std::vector<std::string> SurfGrid_SelectEditor(int col) {
  constexpr int typeCol = 2;
  if (col != typeCol) return {};
  std::vector<std::string> items;
  std::string_view list = model::SURF_TYPE_PICK_LIST;
  // The bound is <= so that an item after a trailing comma is kept, as an empty one. For "a,b"
  // (size 3), `from` goes 0, 2, 4: the second search finds no comma, std::min turns npos into 3,
  // and 4 ends the loop.
  for (std::size_t from = 0; from <= list.size();) {
    const std::size_t comma = std::min(list.find(',', from), list.size());
    items.emplace_back(list.substr(from, comma - from));
    from = comma + 1;
  }
  return items;
}

void Grid_CopyKey_RememberBlock(const GridModel& grid) {
  // This is the row count less one: rows 3 to 5 give 2, a single row gives 0.
  tablesState().CopyBlock_ExtraRows = grid.selection().Bottom - grid.selection().Top;
  tablesState().CopyBlock_LeftCol = grid.selection().Left;
}

void Grid_PasteKey_MakeRoom(GridModel& grid) {
  auto& st = tablesState();
  const int c = grid.col();
  const int r = grid.row();
  const int n = grid.rowCount();
  // A single copied row pasted into a column other than the one it was copied from never leads to
  // the question.
  if (c != st.CopyBlock_LeftCol && st.CopyBlock_ExtraRows == 0) return;
  // With 10 rows and a block of 3 (2 extra rows), current row 7 gives 10 <= 10 and the block fits
  // in rows 7 to 9; row 8 gives 11 and the user is asked.
  if (r + st.CopyBlock_ExtraRows + 1 <= n) return;
  const std::string caption = "Копировать/Вставить";
  const std::string text = "Скопированная область велика.\nДобавить строки таблицы для ее вставки?";
  const int answer = os::App_MessageBox(caption, text, kMessageBoxYesNo);
  os::logLine(caption + ": " + text + " mrRes= " + std::to_string(answer));
  if (answer != os::mrYes) return;
  bool added = false;
  // Room is made for the whole block, not just for the rows that are lacking. In the example of
  // row 8 of 10, three rows go in after row 8, so the block can take the new rows 9 to 11 and
  // leave row 8 untouched.
  for (int i = 0; i <= st.CopyBlock_ExtraRows; ++i) {
    // The table's row limit holds here too; the paste then cuts what does not fit.
    if (!model::CanAddGridRow(grid) || !insertRowKeepingMarks(grid, r)) break;
    added = true;
  }
  // When no row could be added and the current row is the last, r + 1 would lie outside the grid,
  // so the row is limited to the last one.
  grid.setCurrent(c, std::min(r + 1, grid.rowCount() - 1));
  if (added && isTableGrid(grid)) model::SetProjectModified();
}

std::string Grid_SelectionToText(const GridModel& grid) {
  const model::TGridRect& s = grid.selection();
  std::string out;
  for (int r = s.Top; r <= s.Bottom; ++r) {
    for (int c = s.Left; c <= s.Right; ++c) {
      if (c > s.Left) out.push_back('\t');
      std::string cell = grid.cell(c, r);
      // A separator left inside a cell would be read back by parseTabText as an additional cell or
      // row and shift the rest of the block.
      std::replace_if(
          cell.begin(), cell.end(), [](char ch) { return ch == '\t' || ch == '\n' || ch == '\r'; }, ' ');
      out += cell;
    }
    out.push_back('\n');
  }
  return out;
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
PasteResult Grid_PasteText(GridModel& grid, std::string_view text) {
  PasteResult res;
  const auto rows = parseTabText(text);
  res.RowsGiven = static_cast<int>(rows.size());
  for (const auto& r : rows) res.ColsGiven = std::max(res.ColsGiven, static_cast<int>(r.size()));
  if (rows.empty()) return res;

  // A selection that starts in the fixed cells is moved to the first ordinary column and row.
  const int left = std::max(grid.selection().Left, grid.fixedCols());
  const int top = std::max(grid.selection().Top, grid.fixedRows());
  // The part that fits is counted from the start cell: with 10 rows, top 8 and 5 rows given, 2 are
  // pasted. The lower bound 0 covers a start beyond the last row.
  res.RowsPasted = std::clamp(grid.rowCount() - top, 0, res.RowsGiven);
  res.ColsPasted = std::clamp(grid.colCount() - left, 0, res.ColsGiven);

  const int table = model::GetGridIndViaTag(&grid);
  std::string refused;
  for (int i = 0; i < res.RowsPasted; ++i) {
    const auto& cells = itemAt(rows, i);
    // A row shorter than the widest one leaves the grid's cells to its right unchanged instead of
    // emptying them.
    const int cols = std::min(res.ColsPasted, static_cast<int>(cells.size()));
    for (int j = 0; j < cols; ++j) {
      const int c = left + j;
      const int r = top + i;
      if (model::IsValidGridInd(table)) {
        // A pasted cell is entered as a typed one: a decimal comma becomes
        // the point, a text the cell cannot take leaves the cell as it was.
        const model::TCellEntry entry = model::Entry_Cell_Text(table, c, grid.cell(c, r), itemAt(cells, j));
        // Refusals are collected here and shown in one message after the loop, so one bad cell
        // does not interrupt the paste.
        if (!entry.Refusal.empty())
          refused += "\n" + model::describeTableCell(table, c, r, &grid) + ": " + entry.Refusal;
        grid.setCell(c, r, entry.Text);
      } else {
        grid.setCell(c, r, itemAt(cells, j));
      }
      if (model::IsValidGridInd(table)) {
        // The text is read back from the grid, so the check sees what the entry rules made of the
        // pasted text, not the raw input.
        std::string copy = grid.cell(c, r);
        model::CheckGRIDsCell(copy, table, c, r);
      }
    }
  }
  // The error codes of the pasted cells are set by now. That order matters, because a snapshot of
  // the undo history copies the codes together with the texts.
  if (res.RowsPasted > 0 && res.ColsPasted > 0) {
    grid.setSelection({left, top, left + res.ColsPasted - 1, top + res.RowsPasted - 1});
    model::ReValidateCurrentGridCell(grid);  // one undo step for the whole block
    if (model::IsValidGridInd(table)) model::SetProjectModified();
  }
  if (!refused.empty()) os::ShowWarningMsg("Не все ячейки вставлены:" + refused);
  if (res.Cut())
    os::ShowWarningMsg("Вставляемая область не помещается в таблицу " + grid.name() + ": вставлено строк " +
                       std::to_string(res.RowsPasted) + " из " + std::to_string(res.RowsGiven) + ", колонок " +
                       std::to_string(res.ColsPasted) + " из " + std::to_string(res.ColsGiven) +
                       ". Остальное не вставлено.");
  return res;
}
#pragma GCC diagnostic pop

// ---- key filters ----------------------------------------------------------------------------

void Filter_Float_KeyPress(char& key) {
  // The comma is turned into a point before the test, so it passes as an allowed key. Keys are
  // judged singly; whether the whole text forms a number is not examined here.
  if (key == ',') key = '.';
  const bool allowed = key == '\b' || key == '+' || key == '-' || key == '.' || (key >= '0' && key <= '9');
  if (!allowed) key = '\0';
}

void Filter_Float_UTF8KeyPress(std::string& key) {
  if (key == "," || key == "б" || key == "ю") key = ".";
  static constexpr std::string_view kAllowed = "-+.0123456789\b";
  // The Cyrillic letters take two bytes in UTF-8, hence the whole-string comparisons above;
  // whatever is still not exactly one byte long is dropped, an empty key included. The count
  // constructor is needed because std::string("\0") would be empty.
  if (key.size() != 1 || kAllowed.find(key[0]) == std::string_view::npos) key = std::string(1, '\0');
}

// ---- column widths ------------------------------------------------------------------------------

void Set_GridColWidth_IniFileName(const std::filesystem::path& file) { tablesState().GridColWidth_IniFileName = file; }
const std::filesystem::path& Get_GridColWidth_IniFileName() { return tablesState().GridColWidth_IniFileName; }

std::string gridColWidthSection(const GridModel& grid) { return "GRID_" + grid.name(); }
std::string gridColWidthKey(int col) { return "cw" + std::to_string(col); }

void RestoreStringGridColWidthFromIni(GridModel& grid, const os::IniFile& ini) {
  const std::string section = gridColWidthSection(grid);
  for (int c = 0; c < grid.colCount(); ++c) {
    const long long w = ini.readInteger(section, gridColWidthKey(c), kMissingWidth);
    if (w == kMissingWidth) {
      os::App_MessageBox(
          "",
          "RestoreStringGridColWidthFromIni: " + ini.fileName().string() + " " + grid.name() + " " + std::to_string(c),
          0);
      continue;
    }
    // The limits are applied to the 64-bit value before it is narrowed to int: -3 becomes 0, which
    // hides the column, and 200000 becomes 100000.
    grid.setColWidth(c, static_cast<int>(std::clamp<long long>(w, 0, 100000)));
  }
}

void RestoreStringGridColWidthFromIni(GridModel& grid) {
  // Without a file name the widths stay as they are and the error goes to the log only.
  if (tablesState().GridColWidth_IniFileName.empty()) {
    os::logError("RestoreStringGridColWidthFromIni: файл проекта для ширин колонок не задан");
    return;
  }
  const os::IniFile ini(tablesState().GridColWidth_IniFileName);
  RestoreStringGridColWidthFromIni(grid, ini);
}

bool SaveStringGridColWidthToIni(const GridModel& grid, os::IniFile& ini) {
  const std::string section = gridColWidthSection(grid);
  bool ok = true;
  // The write stands before `&& ok` on purpose of evaluation: the other way round, the first
  // failure would skip the writes of the remaining columns.
  for (int c = 0; c < grid.colCount(); ++c) ok = ini.writeInteger(section, gridColWidthKey(c), grid.colWidth(c)) && ok;
  if (!ok) os::logError("SaveStringGridColWidthToIni: " + ini.lastError());
  return ok;
}

bool SaveStringGridColWidthToIni(const GridModel& grid) {
  if (tablesState().GridColWidth_IniFileName.empty()) {
    os::logError("SaveStringGridColWidthToIni: файл проекта для ширин колонок не задан");
    return false;
  }
  os::IniFile ini(tablesState().GridColWidth_IniFileName);
  return SaveStringGridColWidthToIni(grid, ini);
}

// ---- column choice -----------------------------------------------------------------------------------

std::string TGridColumnsChoice::headerWidthText(std::string_view header) {
  // "Radius mm" is measured as "mmW" and "Glass" as "GlassW"; the added letter leaves some spare
  // width beside the text.
  std::string t = model::trimBlanks(header);
  const auto blank = t.find(' ');
  if (blank != std::string::npos) t = t.substr(blank + 1);
  return t + "W";
}

// Entry i of the three lists belongs to grid column i + 1; column 0 is not offered, so it cannot
// be hidden here. The grid is kept by pointer and must live until the choice has been applied.
void TGridColumnsChoice::open(GridModel& grid, const TextWidthMeasure& measure) {
  m_grid = &grid;
  m_cancelled = false;
  m_closed = false;
  m_items.clear();
  m_oldColWidths.clear();
  m_headerTextWidths.clear();
  for (int c = 1; c < grid.colCount(); ++c) {
    m_items.push_back({grid.cell(c, 0), grid.colWidth(c) > 0});
    m_oldColWidths.push_back(grid.colWidth(c));
    m_headerTextWidths.push_back(measure ? measure(headerWidthText(grid.cell(c, 0))) : 0);
  }
}

int TGridColumnsChoice::Execute_For_Grid(GridModel& grid, const TextWidthMeasure& measure, const ShowModal& show) {
  open(grid, measure);
  const int result = show ? show(*this) : os::mrCancel;
  // If `show` already called bbOKClick, this applies the choice a second time. That does no harm,
  // since the widths come from the remembered lists and not from the grid's current ones.
  if (result == os::mrOK) MakeChangesAndFormClose();
  return result;
}

void TGridColumnsChoice::MakeChangesAndFormClose() {
  if (!m_cancelled && m_grid != nullptr) {
    for (std::size_t i = 0; i < m_items.size(); ++i) {
      const int c = static_cast<int>(i) + 1;
      // The grid may have fewer columns now than when the choice was opened.
      if (c >= m_grid->colCount()) break;
      int width = 0;
      // A ticked column that was 90 wide gets 90 again; one that was hidden and whose header
      // measured 48 gets 48.
      if (m_items[i].Checked) width = m_oldColWidths[i] != 0 ? m_oldColWidths[i] : m_headerTextWidths[i];
      m_grid->setColWidth(c, width);
    }
  }
  m_closed = true;
}

void TGridColumnsChoice::FormKeyPress(char key) {
  // 27 is the Escape character. The cancelled flag stays set until the next open, so a later
  // MakeChangesAndFormClose closes without touching the widths.
  if (key == 27) {
    m_cancelled = true;
    m_closed = true;
  }
}

void TGridColumnsChoice::bbOKClick() { MakeChangesAndFormClose(); }

void TGridColumnsChoice::sbHeaderClick() {
  MakeChangesAndFormClose();
  if (m_grid != nullptr) m_grid->setFixedRows(0);
}

}  // namespace vz::tables
