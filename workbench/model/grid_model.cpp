/*
 * Implements a GUI-free string grid and the row commands built on it. Cells are stored row by row,
 * and column widths, row heights, the current cell and the selection are kept in step with that
 * storage whenever the size changes. A change to cells or layout ends in `invalidate`, which
 * repaints at once or, inside an update bracket, leaves one repaint for `endUpdate`. An edit runs
 * through `startEditing`, `setEditorText` and `endEditing`, which writes the cell before the
 * handlers see it. The free functions at the end use only the public interface, so they obey the
 * same clamping and capacity limits.
 */
#include "workbench/model/grid_model.h"

#include "workbench/model/int_index.h"

#include <algorithm>

namespace vz::model {

namespace {

// `cell` returns a reference, so an outside position needs a string that outlives the call.
const std::string kEmpty;

// The parameter is unsigned because a UTF-8 byte such as 0xD0 would be -48 as a signed char and
// pass for a blank.
bool isBlankOrControl(unsigned char c) { return c <= ' '; }

bool blankAfterTrim(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return isBlankOrControl(static_cast<unsigned char>(c)); });
}

}  // namespace

GridModel::GridModel(std::string name, int colCount, int rowCount, int fixedCols, int fixedRows)
    : m_name(std::move(name)) {
  // Columns come before rows because new rows are built `m_colCount` cells wide, and the fixed
  // counts come last because they are clamped to the sizes.
  setColCount(colCount);
  setRowCount(rowCount);
  setFixedCols(fixedCols);
  setFixedRows(fixedRows);
  setCurrent(m_fixedCols, m_fixedRows);
}

// ---- size --------------------------------------------------------------------

void GridModel::setColCount(int count) {
  count = std::clamp(count, 0, m_maxCols);
  m_colCount = count;
  // Every row is resized so that all keep the same length, which the bounds check in `inside`
  // relies on. Texts in columns cut off here are lost, and widening again gives empty cells.
  for (auto& r : m_cells) r.resize(static_cast<std::size_t>(count));
  m_colWidths.resize(static_cast<std::size_t>(count), kDefaultColWidth);
  m_fixedCols = std::min(m_fixedCols, count);
  clampCurrent();
  invalidate();
}

void GridModel::setRowCount(int count) {
  count = std::clamp(count, 0, m_maxRows);
  m_cells.resize(static_cast<std::size_t>(count), std::vector<std::string>(static_cast<std::size_t>(m_colCount)));
  m_rowHeights.resize(static_cast<std::size_t>(count), kDefaultRowHeight);
  m_fixedRows = std::min(m_fixedRows, count);
  clampCurrent();
  invalidate();
}

void GridModel::setFixedCols(int count) {
  m_fixedCols = std::clamp(count, 0, m_colCount);
  invalidate();
}

void GridModel::setFixedRows(int count) {
  m_fixedRows = std::clamp(count, 0, rowCount());
  invalidate();
}

void GridModel::setCapacity(int maxCols, int maxRows) {
  m_maxCols = std::max(0, maxCols);
  m_maxRows = std::max(0, maxRows);
  // Only a grid already over the new limit is touched: its surplus columns and rows are dropped
  // with their texts. Raising the limit adds nothing.
  if (m_colCount > m_maxCols) setColCount(m_maxCols);
  if (rowCount() > m_maxRows) setRowCount(m_maxRows);
}

// ---- cells ---------------------------------------------------------------------

bool GridModel::inside(int col, int row) const { return col >= 0 && row >= 0 && col < m_colCount && row < rowCount(); }

const std::string& GridModel::cell(int col, int row) const {
  if (!inside(col, row)) return kEmpty;
  return at(at(m_cells, row), col);
}

bool GridModel::setCell(int col, int row, std::string text) {
  if (!inside(col, row)) return false;
  at(at(m_cells, row), col) = std::move(text);
  invalidate();
  return true;
}

std::vector<std::string> GridModel::rowCells(int row) const {
  if (row < 0 || row >= rowCount()) return {};
  return at(m_cells, row);
}

void GridModel::clearAllCells() {
  for (auto& r : m_cells)
    for (auto& c : r) c.clear();
  invalidate();
}

// ---- rows ----------------------------------------------------------------------

bool GridModel::insertRow(int index) {
  // An index equal to the row count is allowed and appends. The current cell and the selection
  // keep their numbers, so after an insertion above them they refer to the row that moved into
  // that place.
  if (index < 0 || index > rowCount() || rowCount() >= m_maxRows) return false;
  m_cells.insert(m_cells.begin() + index, std::vector<std::string>(static_cast<std::size_t>(m_colCount)));
  m_rowHeights.insert(m_rowHeights.begin() + index, kDefaultRowHeight);
  invalidate();
  if (OnColRowInserted) OnColRowInserted(*this, false, index, index);
  return true;
}

bool GridModel::deleteRow(int index) {
  if (index < 0 || index >= rowCount()) return false;
  m_cells.erase(m_cells.begin() + index);
  m_rowHeights.erase(m_rowHeights.begin() + index);
  m_fixedRows = std::min(m_fixedRows, rowCount());
  // Deleting the last row may leave the current cell behind the end: with 5 rows and row 4
  // current, deleting one row makes row 3 current.
  clampCurrent();
  invalidate();
  if (OnColRowDeleted) OnColRowDeleted(*this, false, index, index);
  return true;
}

// ---- current cell, selection, editor -------------------------------------------

void GridModel::clampCurrent() {
  // The inner `max` keeps the upper bound from becoming -1 in an empty grid, for which
  // `std::clamp` is undefined. Position 0 then names no cell and reads as empty text.
  m_col = std::clamp(m_col, 0, std::max(0, m_colCount - 1));
  m_row = std::clamp(m_row, 0, std::max(0, rowCount() - 1));
  m_selection.Left = std::clamp(m_selection.Left, 0, std::max(0, m_colCount - 1));
  m_selection.Right = std::clamp(m_selection.Right, 0, std::max(0, m_colCount - 1));
  m_selection.Top = std::clamp(m_selection.Top, 0, std::max(0, rowCount() - 1));
  m_selection.Bottom = std::clamp(m_selection.Bottom, 0, std::max(0, rowCount() - 1));
}

void GridModel::setCurrent(int col, int row) {
  m_col = col;
  m_row = row;
  m_selection = {col, row, col, row};
  clampCurrent();
  m_selection = {m_col, m_row, m_col, m_row};
}

void GridModel::setSelection(TGridRect rect) {
  // Corners are ordered before clamping, which preserves the order. In a 5 by 5 grid, columns 7 to
  // 2 become 2 to 7 and then 2 to 4.
  if (rect.Left > rect.Right) std::swap(rect.Left, rect.Right);
  if (rect.Top > rect.Bottom) std::swap(rect.Top, rect.Bottom);
  m_selection = rect;
  clampCurrent();
}

void GridModel::startEditing() {
  m_editing = true;
  m_editorOldText = cell(m_col, m_row);
  m_editorText = m_editorOldText;
}

void GridModel::setEditorText(std::string text) {
  // Opening the editor first records the cell's present text as the old value that `endEditing`
  // reports.
  if (!m_editing) startEditing();
  m_editorText = std::move(text);
}

void GridModel::endEditing() {
  if (!m_editing) return;
  // Cleared before any handler runs, so that a handler calling `endEditing` returns at once
  // instead of committing twice.
  m_editing = false;
  // The position is copied because a handler may move the current cell, while a corrected text
  // must still go to the edited one.
  const int c = m_col;
  const int r = m_row;
  std::string oldText = std::move(m_editorOldText);
  std::string newText = std::move(m_editorText);
  m_editorOldText.clear();
  m_editorText.clear();
  setCell(c, r, newText);
  if (OnValidateEntry) {
    std::string checked = newText;
    OnValidateEntry(*this, c, r, oldText, checked);
    // A second write happens only if the handler altered the text, for example "5" into "5.0".
    if (checked != newText) setCell(c, r, checked);
  }
  if (OnEditingDone) OnEditingDone(*this);
}

std::vector<std::string> GridModel::pickListOf(int col, int row) {
  if (!OnSelectEditor || !inside(col, row)) return {};
  return OnSelectEditor(*this, col, row);
}

void GridModel::editCell(int col, int row, std::string text) {
  // An edit still open is committed first, while its own cell is current; after `setCurrent` its
  // text would land in the new cell.
  endEditing();
  setCurrent(col, row);
  startEditing();
  setEditorText(std::move(text));
  endEditing();
}

// ---- columns and rows on screen --------------------------------------------------

int GridModel::colWidth(int col) const {
  if (col < 0 || col >= m_colCount) return 0;
  return at(m_colWidths, col);
}

void GridModel::setColWidth(int col, int width) {
  if (col < 0 || col >= m_colCount) return;
  at(m_colWidths, col) = std::max(0, width);
  invalidate();
}

int GridModel::rowHeight(int row) const {
  if (row < 0 || row >= rowCount()) return 0;
  return at(m_rowHeights, row);
}

void GridModel::setRowHeight(int row, int height) {
  if (row < 0 || row >= rowCount()) return;
  at(m_rowHeights, row) = std::max(0, height);
  invalidate();
}

void GridModel::endUpdate(bool refresh) {
  if (m_updateDepth > 0) --m_updateDepth;
  // Only the outermost end can repaint, and its own `refresh` decides: with false, it repaints
  // only if something was invalidated meanwhile. Three changes inside two nested brackets thus
  // cost one repaint.
  if (m_updateDepth == 0 && (refresh || m_pendingRepaint)) {
    m_pendingRepaint = false;
    ++m_repaints;
    if (OnRepaint) OnRepaint(*this);
  }
}

void GridModel::invalidate() {
  if (m_updateDepth > 0) {
    m_pendingRepaint = true;
    return;
  }
  ++m_repaints;
  if (OnRepaint) OnRepaint(*this);
}

// ---- paint query and events --------------------------------------------------------

CellPaint GridModel::paintCell(int col, int row) {
  CellPaint p;
  p.Text = cell(col, row);
  p.Fixed = col < m_fixedCols || row < m_fixedRows;
  p.Brush = p.Fixed ? clBtnFace : clWindow;
  p.Selected =
      col >= m_selection.Left && col <= m_selection.Right && row >= m_selection.Top && row <= m_selection.Bottom;
  // The handler comes last, so it can override the default text, colours and flags.
  if (OnDrawCell) OnDrawCell(*this, col, row, p);
  return p;
}

void GridModel::dblClick(int col, int row) {
  if (OnDblClick) OnDblClick(*this, col, row);
}

// ---- the four table grids ----------------------------------------------------------

std::string_view tableGridName(int gridInd) {
  static constexpr std::array<std::string_view, GRID_COUNT> kNames{"GSURF", "GTKR", "GTTR", "GPLN"};
  if (gridInd < 0 || gridInd >= GRID_COUNT) return {};
  return at(kNames, gridInd);
}

int tableGridColCount(int gridInd) {
  static constexpr std::array<int, GRID_COUNT> kCols{15, 12, 19, 30};
  if (gridInd < 0 || gridInd >= GRID_COUNT) return 0;
  return at(kCols, gridInd);
}

bool setupTableGrid(GridModel& grid, int gridInd) {
  if (gridInd < 0 || gridInd >= GRID_COUNT) return false;
  // Row 0 is the header, rows 1..1600 the data: the check arrays hold 1601 rows.
  grid.setCapacity(GRID_MaxCols, GRID_MaxRows);
  grid.setName(std::string(tableGridName(gridInd)));
  grid.setTag(gridInd);
  grid.setColCount(tableGridColCount(gridInd));
  grid.setRowCount(5);
  grid.setFixedCols(1);
  grid.setFixedRows(1);
  grid.setHasColumnCollection(gridInd == GRID_PLN);
  grid.setCurrent(1, 1);
  return true;
}

// ---- row operations ------------------------------------------------------------------

void Grid_DeleteRow(GridModel& grid, int row) {
  if (row <= 0) return;
  grid.deleteRow(row);
}

bool Grid_InsertRowAfter(GridModel& grid, int row) {
  const int before = grid.rowCount();
  // The clamp turns a row past the end into an append and a negative one into an insertion at the
  // top. A full grid refuses the insertion, which the unchanged row count shows.
  grid.insertRow(std::clamp(row + 1, 0, before));
  return grid.rowCount() > before;
}

bool Grid_InsertRowAfter_CopyCells(GridModel& grid, int row, int fromCol) {
  if (!Grid_InsertRowAfter(grid, row)) return false;
  if (fromCol < 0) fromCol = 0;
  // The source row keeps its index since the new one goes in below it. `row` must exist for the
  // new row to be at `row + 1`.
  for (int c = fromCol; c < grid.colCount(); ++c) grid.setCell(c, row + 1, grid.cell(c, row));
  return true;
}

void Grid_ClearRow_KeepCol(GridModel& grid, int row, int keepCol) {
  for (int c = 0; c < grid.colCount(); ++c)
    if (c != keepCol) grid.setCell(c, row, {});
}

void Grid_ClearRows_SetRowCount(GridModel& grid, int count) {
  // Shrinking to the header first discards the old data rows; resizing straight to `count` would
  // keep their texts and heights. A count of 5 leaves the header and rows 1 to 4.
  grid.setRowCount(1);
  grid.setRowCount(count);
}

void Grid_Reset_One_EmptyRow(GridModel& grid) {
  // Row 1 survives the resize below, so its cells must be emptied here.
  for (int r = grid.fixedRows(); r < grid.rowCount(); ++r)
    for (int c = grid.fixedCols(); c < grid.colCount(); ++c) grid.setCell(c, r, {});
  grid.setRowCount(2);
}

bool Grid_RowIsEmpty(const GridModel& grid, int row) {
  // A row outside the grid counts as empty too, because its cells read as empty text.
  for (int c = 1; c < grid.colCount(); ++c)
    if (!blankAfterTrim(grid.cell(c, row))) return false;
  return true;
}

void Grid_ClearAllRowTexts(GridModel& grid) { grid.clearAllCells(); }

}  // namespace vz::model
