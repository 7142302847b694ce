#pragma once
// The cell checks of the four project tables and the table commands of the
// main window that change rows of the table in front.
//
// Every cell is validated against the format of its column (column_formats.h):
// the check rewrites the text in its normal form and records an error code in
// the check arrays, one plane per table (plane 4 belongs to no grid). The
// readers of the project and of the kernel's results record their own
// (positive) codes in the same arrays, so a kernel message can be shown at its
// cell. The grids paint a cell with a code yellow and commented rows and cells
// grey. The row commands keep the codes with their rows and make every change
// undoable through the grid's undo history (reached through GridUndoService,
// which the shell installs).

#include "workbench/model/column_formats.h"
#include "workbench/model/grid_model.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vz::model {

// ---- codes --------------------------------------------------------------------

inline constexpr int CHECK_OK = 0;            ///< the cell is valid
inline constexpr int CHECK_BAD_VALUE = -1;    ///< the text is not of the column's kind or too long
inline constexpr int CHECK_BAD_RANGE = -2;    ///< the value lies outside the column's range
inline constexpr int CHECK_BAD_TABLE = -100;  ///< no such table
inline constexpr int BAD_GRID_TAG = 127;      ///< GetGridIndViaTag of a grid that is no table
inline constexpr int CHECK_BAD_NOMINAL = 16;  ///< a dimension's nominal holds no number
inline constexpr int CHECK_NO_SURFACE = 17;   ///< a dimension names a surface the surfaces table lacks

/// A drawing row that starts at surface 0 (Is_Drawing_Row_From_Surface_Zero).
inline constexpr int CHECK_SURFACE_ZERO = 19;
/// A surface's type is none of the seven codes.
inline constexpr int CHECK_BAD_SURF_TYPE = 2;
/// The table argument that stands for the table of CURRENT_Grid.
inline constexpr int CURRENT_TABLE = -65535;

/// Planes of the check arrays: the four tables and plane 4.
inline constexpr int CHECK_TABLES = 5;
/// Record indexes 0..1601 of the row map.
inline constexpr int CHECK_ROWMAP_SIZE = GRID_MaxRows + 1;

/// The error codes of one table: columns 1..30 by rows 1..1601, one signed byte
/// each ([column - 1][row - 1]); copied whole by the undo history.
using TCheckCodeBlock = std::array<std::array<std::int8_t, GRID_MaxRows>, GRID_MaxCols>;

/// Texts of the last failed checks (at most 20 characters), meaningful only
/// where the code is not 0. Kept sparse: only failed cells have one.
class TCheckCellTexts {
 public:
  bool operator==(const TCheckCellTexts&) const = default;
  const std::string& get(int table, int col, int row) const;
  void set(int table, int col, int row, std::string text);

 private:
  std::array<std::unordered_map<int, std::string>, CHECK_TABLES> m_texts;
};

/// The recorded code of a cell; 0 outside the arrays.
int checkCode(int table, int col, int row);

// ---- table index ------------------------------------------------------------------

bool IsValidGridInd(int index);  ///< 0..3
/// The grid's Tag when it is a table index, else 127 (also for no grid).
int GetGridIndViaTag(const GridModel* grid);
/// TABLE_GRIDS[index] for 0..3, else null.
GridModel* GetGridViaInd(int index);

// ---- checks ------------------------------------------------------------------------

/// Validates `text` against the format of column `col` and rewrites it in its
/// normal form; returns the code (0, -1, -2). A column without a format is
/// left as it is (0).
int CheckAndFormat_CellValue_via_fmt(std::string& text, TfmtArr fmts, int col);
/// The check of one table cell: rewrites the text and records the code (and,
/// for a failure, the text) for the cell. A table outside 0..4 is reported and
/// gives -100 with nothing recorded.
int CheckGRIDsCell(std::string& text, int table, int col, int row);
/// The check of a surface's type the user typed (column 2 of the surfaces
/// table): code 2 recorded when the text is saved as a code no calculation
/// takes (an empty or commented type is saved as 0).
int CheckSurfTypeCell(const std::string& text, int row);
/// Records a code for one cell; a column or row below 1 does nothing.
void SetCheckGRIDsCellErrCode(std::int8_t code, int col, int row, int table = CURRENT_TABLE);
/// Zeroes the codes and the row map of a table (texts stay).
void ClearCheckGRIDsCellsArr(int table);
void ClearCheckGRIDsCellsArr_via_Grid(const GridModel* grid);
/// Zeroes the codes of one row of the table of CURRENT_Grid.
void ClearCheckGRIDsRowErrCodes(int row);
/// The same for a given table and column count.
void clearRowErrCodes(int table, int colCount, int row);
/// Keeps the codes of the table of CURRENT_Grid with their rows after a row
/// was inserted after `row` (direction >= 0) or deleted at `row` (< 0).
void ShiftCheckGRIDsRowsErrCodes(int row, int direction);
/// The same for a given table with the row count the grid has after the change.
void shiftRowsErrCodes(int table, int colCount, int row, int direction, int rowCountAfter);
void SetCheckRowsArr(int recordIndex, int gridRow, int table = CURRENT_TABLE);
/// The first grid row holding a code (null = CURRENT_Grid); 0 when none.
int GetFirstErrRow_From_CheckGRIDsCellsArr(GridModel* grid = nullptr);
/// The error text of the first code of a table; "*******" when there is none.
/// A hidden column (width below 3) that holds it is made visible (width 40).
std::string GetFirstMsgError_From_CheckGRIDsCellsArr(int table = CURRENT_TABLE);

namespace detail {
/// The text of an error code.
std::string GET_GRID_PREPROC_ERR(int code);
}  // namespace detail

// ---- rows and texts -----------------------------------------------------------------

/// Every comma-separated field from field n (1-based) on is empty or "*"
/// after trimming; a run of commas is one separator.
bool IsEmptyIniRowValues(std::string_view text, int firstField);
bool IsGridRowEmpty(const GridModel& grid, int row);
bool IsGridRowCommented(const GridModel& grid, int row);

// ---- the grids' event handlers ----------------------------------------------------------

/// The handlers that validate an edited cell and paint the marks. It has no
/// state of its own: it works on the check arrays.
class TGridCheck {
 public:
  bool operator==(const TGridCheck&) const = default;
  /// Checks the edited cell (the normal form is not put into the cell) and
  /// marks the project modified.
  void GridEditingDone(GridModel& grid);
  /// Checks the cell when its value is committed, before the undo history
  /// takes its snapshot, so that the snapshot holds the cell's fresh code.
  void GridValidateEntry(GridModel& grid, int col, int row, const std::string& oldValue, std::string& newValue);
  /// The fill colour of a cell: grey for comments, the tag colours of the
  /// drawing table, yellow for a recorded code.
  void GridDrawCell(GridModel& grid, int col, int row, CellPaint& paint);
  /// A double click in column 0 toggles the row's comment mark.
  void GridDblClick(GridModel& grid, int col, int row);
};

/// Binds GRID_CHECK's handlers to a grid (the four main grids).
void SetGridCheckEvents(GridModel& grid);

// ---- the table commands ------------------------------------------------------------------

inline constexpr int GRID_MinRowCount = 2;  ///< header row and one data row
inline constexpr int GRID_CommentCol = 0;   ///< column of a row's comment mark
inline constexpr int GRID_RowLimit = 1599;  ///< rows may be added only below this count

/// An action whose enabled state the undo history keeps (the main window's
/// undo and redo actions).
struct GridAction {
  bool Enabled = false;
  std::function<void(bool)> OnEnabledChanged;
  void setEnabled(bool on) {
    const bool changed = on != Enabled;
    Enabled = on;
    if (changed && OnEnabledChanged) OnEnabledChanged(on);
  }
};

/// The undo histories of the tables, one slot per table index (the shell's
/// TGridUndoRedo slots install themselves here).
class GridUndoService {
 public:
  virtual ~GridUndoService() = default;
  virtual void createSlot(int slot, GridModel& grid, GridAction* undo, GridAction* redo) = 0;
  virtual void freeSlot(int slot) = 0;
  virtual bool hasSlot(int slot) const = 0;
  virtual void undo(int slot) = 0;
  virtual void redo(int slot) = 0;
  virtual void suspend(GridModel& grid) = 0;  ///< recording off
  virtual void resume(GridModel& grid) = 0;   ///< recording on
  /// The grid as it is now becomes the newest step of its history.
  virtual void record(GridModel& grid) { (void)grid; }
};
/// Installs the service (null: none, the undo commands then do nothing).
void setGridUndoService(GridUndoService* service);
GridUndoService* gridUndoService();

void Grid_CopyInsertUp();
void Grid_InsertRow();
void Grid_DelRow();
void Grid_ClearRow();
void Grid_CommentRow();
void Grid_CommentCell();
void Grid_Undo();
void Grid_Redo();
void Grid_ColsVisible();

/// True while the grid has fewer than 1599 rows (and room for one more);
/// otherwise reports the refusal.
bool CanAddGridRow(GridModel& grid);
void ToggleGridCellCommentMark(GridModel& grid, int col, int row);
/// Reports a committed value change of the current cell (old "" and new "*"),
/// which makes the undo history record a snapshot.
void ReValidateCurrentGridCell(GridModel& grid);
void SetGridDefaultOptions(GridModel& grid);
void Free_Grid_UndoRedo(GridModel& grid);
void Create_Grid_UndoRedo(GridModel& grid);
void Reset_Grid_and_UndoRedo(GridModel& grid, bool keepHistory);
/// Runs a change of the whole table (a fill from a file) as one step of the
/// table's undo history: one undo brings back the table before it, never a
/// table half filled.
void Grid_Change_As_One_Step(GridModel& grid, const std::function<void()>& change);

/// Back to the start state: no codes, texts or row maps, no current grid.
/// For tests and for a fresh start.
void clearAllCellChecks();

}  // namespace vz::model
