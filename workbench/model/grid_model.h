#pragma once
// The GUI-free string grid that holds each table of the workbench. It keeps
// the cells by column and row, the fixed rows and columns, the current cell,
// the selection and the cell editor's state, and reports what a user does to
// it through the events the table code listens to. The Qt grid is only a view
// over it: it asks `paintCell` what to draw and forwards clicks and edits.
//
// Also here: the four table grids of a project by their table index
// (`TABLE_GRIDS`, `CURRENT_Grid`) and the row operations on a grid that the
// table commands are built from.

#include "workbench/model/markers.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vz::model {

/// A colour as the platform stores it: $00BBGGRR.
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clWindow = 0xFFFFFF;   ///< background of an ordinary cell
inline constexpr TColor clBtnFace = 0xF0F0F0;  ///< background of a fixed cell

/// A block of cells, corners included (columns Left..Right, rows Top..Bottom).
struct TGridRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

/// The options of a string grid (bit numbers of `GridOptions`).
enum class GridOption : int {
  goFixedVertLine,
  goFixedHorzLine,
  goVertLine,
  goHorzLine,
  goRangeSelect,
  goDrawFocusSelected,
  goRowSizing,
  goColSizing,
  goRowMoving,
  goColMoving,
  goEditing,
  goAutoAddRows,
  goTabs,
  goRowSelect,
  goAlwaysShowEditor,
  goThumbTracking,
  goColSpanning,
  goRelaxedRowSelect,
  goDblClickAutoSize,
  goSmoothScroll,
  goFixedRowNumbering,
  goScrollKeepVisible,
  goHeaderHotTracking,
  goHeaderPushedLook,
  goSelectionActive,
  goFixedColSizing,
  goDontScrollPartCell,
  goCellHints,
  goTruncCellHints,
  goCellEllipsis,
  goAutoAddRowsSkipContentCheck,
  goRowHighlight,
};
using GridOptions = std::uint64_t;
constexpr GridOptions gridOptionBit(GridOption o) { return GridOptions{1} << static_cast<int>(o); }

enum class CellAlignment { Left, Center, Right };

/// What the view draws for one cell: filled by `paintCell`, changed by the
/// grid's draw handler and by the table painter.
struct CellPaint {
  TColor Brush = clWindow;  ///< fill colour of the cell
  std::string Text;         ///< the text drawn
  bool Fixed = false;       ///< a fixed (header) cell
  bool Selected = false;    ///< inside the selection
  CellAlignment Alignment = CellAlignment::Left;
  bool WordWrap = false;
  /// A red round-ended line, 6 pixels wide, the view draws over the cell
  /// (the border of a header row that can be dragged).
  bool HasMarkLine = false;
  int MarkX1 = 0, MarkY1 = 0, MarkX2 = 0, MarkY2 = 0;
};

class GridModel {
 public:
  /// Rows and columns a grid may hold at most unless told otherwise.
  static constexpr int kDefaultMaxRows = 100000;
  static constexpr int kDefaultMaxCols = 1000;
  static constexpr int kDefaultColWidth = 64;
  static constexpr int kDefaultRowHeight = 24;

  explicit GridModel(std::string name = {}, int colCount = 5, int rowCount = 5, int fixedCols = 1, int fixedRows = 1);
  GridModel(const GridModel&) = delete;
  GridModel& operator=(const GridModel&) = delete;

  const std::string& name() const { return m_name; }
  void setName(std::string name) { m_name = std::move(name); }
  int tag() const { return m_tag; }
  void setTag(int tag) { m_tag = tag; }

  // ---- size ----------------------------------------------------------------
  int colCount() const { return m_colCount; }
  int rowCount() const { return static_cast<int>(m_cells.size()); }
  /// Counts are clamped to 0..the grid's capacity; new cells are empty.
  void setColCount(int count);
  void setRowCount(int count);
  int fixedCols() const { return m_fixedCols; }
  int fixedRows() const { return m_fixedRows; }
  void setFixedCols(int count);
  void setFixedRows(int count);
  /// The capacity: row and column counts beyond it are refused.
  int maxRowCount() const { return m_maxRows; }
  int maxColCount() const { return m_maxCols; }
  void setCapacity(int maxCols, int maxRows);
  /// A grid whose columns are described by a column collection keeps its
  /// column count when a stored state is written back into it.
  bool hasColumnCollection() const { return m_hasColumns; }
  void setHasColumnCollection(bool on) { m_hasColumns = on; }

  // ---- cells -----------------------------------------------------------------
  /// The text of a cell; empty outside the grid.
  const std::string& cell(int col, int row) const;
  /// Sets a cell; a cell outside the grid is left alone (false).
  bool setCell(int col, int row, std::string text);
  /// The cells of one row (empty outside the grid).
  std::vector<std::string> rowCells(int row) const;
  /// Empties every cell of every row, fixed ones included.
  void clearAllCells();

  // ---- rows ------------------------------------------------------------------
  /// Inserts an empty row at `index` (0..rowCount); reports OnColRowInserted.
  /// False when the grid is full or the index is outside.
  bool insertRow(int index);
  /// Deletes the row at `index`; reports OnColRowDeleted. False when outside.
  bool deleteRow(int index);

  // ---- current cell, selection, editor --------------------------------------
  int col() const { return m_col; }
  int row() const { return m_row; }
  /// Makes a cell current (clamped into the grid); the selection becomes that cell.
  void setCurrent(int col, int row);
  void setCol(int col) { setCurrent(col, m_row); }
  void setRow(int row) { setCurrent(m_col, row); }
  const TGridRect& selection() const { return m_selection; }
  /// Sets the selection (clamped into the grid, corners put in order).
  void setSelection(TGridRect rect);

  bool editorMode() const { return m_editing; }
  /// Opens the cell editor on the current cell with its text.
  void startEditing();
  const std::string& editorText() const { return m_editorText; }
  void setEditorText(std::string text);
  /// Closes the editor and commits its text: the cell takes the text, then
  /// OnValidateEntry is reported with the old and the new text (a handler may
  /// change the new text, which the cell then takes), then OnEditingDone.
  /// Nothing happens while the editor is closed.
  void endEditing();
  /// What a user typing a text into a cell does: current cell, editor, commit.
  void editCell(int col, int row, std::string text);

  // ---- columns and rows on screen -------------------------------------------
  int colWidth(int col) const;
  void setColWidth(int col, int width);
  int rowHeight(int row) const;
  void setRowHeight(int row, int height);
  GridOptions options() const { return m_options; }
  void setOptions(GridOptions options) { m_options = options; }
  bool hasOption(GridOption o) const { return (m_options & gridOptionBit(o)) != 0; }

  /// Repaint bookkeeping for the view: `invalidate` asks for a repaint, which
  /// an update bracket holds back until its end.
  void beginUpdate() { ++m_updateDepth; }
  void endUpdate(bool refresh = true);
  bool updating() const { return m_updateDepth > 0; }
  void invalidate();
  int repaintCount() const { return m_repaints; }
  /// Called on every repaint the grid asks for (the view hooks it).
  std::function<void(GridModel&)> OnRepaint;

  // ---- the paint query and the user's events --------------------------------
  /// What to draw for a cell: the default colours and the cell text, then
  /// whatever the OnDrawCell handler makes of them.
  CellPaint paintCell(int col, int row);
  /// A double click on a cell (the view converts the pointer position).
  void dblClick(int col, int row);

  std::function<void(GridModel&)> OnEditingDone;
  std::function<void(GridModel&, int col, int row, const std::string& oldValue, std::string& newValue)> OnValidateEntry;
  std::function<void(GridModel&, int col, int row, CellPaint&)> OnDrawCell;
  std::function<void(GridModel&, int col, int row)> OnDblClick;
  std::function<void(GridModel&, bool isColumn, int fromIndex, int toIndex)> OnColRowDeleted;
  std::function<void(GridModel&, bool isColumn, int fromIndex, int toIndex)> OnColRowInserted;
  /// The editor a cell opens with: the items of a pick list, or none for
  /// the plain text editor.
  std::function<std::vector<std::string>(GridModel&, int col, int row)> OnSelectEditor;
  /// What OnSelectEditor gives for the cell; none without a handler.
  std::vector<std::string> pickListOf(int col, int row);

 private:
  bool inside(int col, int row) const;
  void clampCurrent();

  std::string m_name;
  int m_tag = 0;
  int m_colCount = 0;
  int m_fixedCols = 0;
  int m_fixedRows = 0;
  int m_maxRows = kDefaultMaxRows;
  int m_maxCols = kDefaultMaxCols;
  bool m_hasColumns = false;
  std::vector<std::vector<std::string>> m_cells;  ///< [row][col]
  std::vector<int> m_colWidths;
  std::vector<int> m_rowHeights;
  int m_col = 0;
  int m_row = 0;
  TGridRect m_selection;
  bool m_editing = false;
  std::string m_editorText;
  std::string m_editorOldText;
  GridOptions m_options = 0;
  int m_updateDepth = 0;
  bool m_pendingRepaint = false;
  int m_repaints = 0;
};

// ---- the four table grids of a project ---------------------------------------

/// Capacities of a table grid: the cell-check arrays hold 30 columns and the
/// rows 1..1601 of each table.
inline constexpr int GRID_MaxCols = 30;
inline constexpr int GRID_MaxRows = 1601;

/// The component names of the four grids ("GSURF", "GTKR", "GTTR", "GPLN").
std::string_view tableGridName(int gridInd);
/// The column counts of the four grids (15, 12, 19, 30).
int tableGridColCount(int gridInd);
/// Makes `grid` one of the four table grids: name, Tag, column count, one
/// fixed row and column, 5 rows, table capacities. An index outside 0..3
/// leaves the grid alone (false).
bool setupTableGrid(GridModel& grid, int gridInd);

// ---- row operations on a grid --------------------------------------------------

/// Deletes the row; nothing for row <= 0.
void Grid_DeleteRow(GridModel& grid, int row);
/// Inserts one empty row at row + 1; true when the row count grew.
bool Grid_InsertRowAfter(GridModel& grid, int row);
/// Inserts an empty row at row + 1 and, when it was added, copies into it the
/// cells of `row` from `fromCol` (-1: from column 0) to the last column.
bool Grid_InsertRowAfter_CopyCells(GridModel& grid, int row, int fromCol);
/// Empties every cell of the row except the one in `keepCol` (-1: all).
void Grid_ClearRow_KeepCol(GridModel& grid, int row, int keepCol);
/// Drops all data rows and leaves count - 1 empty rows below the header.
void Grid_ClearRows_SetRowCount(GridModel& grid, int count);
/// Empties every non-fixed cell and leaves the header and one empty row
/// (the fixed first column keeps its texts).
void Grid_Reset_One_EmptyRow(GridModel& grid);
/// Every cell of columns 1 .. ColCount-1 is empty after trimming blanks and
/// control characters (column 0 is not looked at).
bool Grid_RowIsEmpty(const GridModel& grid, int row);
/// Empties every cell of every row.
void Grid_ClearAllRowTexts(GridModel& grid);

}  // namespace vz::model
