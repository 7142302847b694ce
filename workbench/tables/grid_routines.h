#pragma once
// The routines the tables and editors of the workbench share, in their
// GUI-free half: the layout rules of the tables' cell painter, block copy and
// paste as tab-separated text with room made for a pasted block, numeric key
// filters, the column widths kept in the project file, and the column
// show/hide choice. The Qt views draw and ask through these.
//
// The row operations on a grid (Grid_DeleteRow, Grid_InsertRowAfter, ...)
// live with the grid model, since the model's table commands are built on them.

#include "workbench/model/grid_model.h"
#include "workbench/os/ini_file.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vz::tables {

// ---- cell painter ---------------------------------------------------------------

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int width() const { return Right - Left; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

/// Left and right margin of a cell's text, in pixels.
inline constexpr int CELL_TextMargin = 5;

/// Measures the height of a text drawn into a given width (wrapped at word
/// boundaries when asked), as the view's font does.
using TextHeightMeasure = std::function<int(std::string_view text, int width, bool wordWrap)>;

/// Where and how the view draws a cell's text.
struct CellTextLayout {
  TRect TextRect;  ///< the cell rectangle less the margins
  model::CellAlignment Alignment = model::CellAlignment::Right;
  bool WordWrap = false;
  int DrawnHeight = 0;
};

/// The draw-cell body of the tables: header row and column 0 are centred and
/// wrapped, other cells right-aligned, all at the top, 5 pixels in from the
/// sides. A header text taller than row 0 raises row 0 to its height + 5
/// (it never lowers it). Sets `paint`'s alignment and wrap to match.
CellTextLayout StringGrid_DrawCell_WrapHeader(model::GridModel& grid, int col, int row, const TRect& rect,
                                              model::CellPaint& paint, const TextHeightMeasure& measure);

// ---- the surfaces grid's editors ------------------------------------------------------

/// The surfaces grid's editor selection: the type column (2) picks from the
/// type literals, every other column is typed.
std::vector<std::string> SurfGrid_SelectEditor(int col);

// ---- block copy and paste -----------------------------------------------------------

/// On Ctrl+C: remembers the selection's height and left column.
void Grid_CopyKey_RememberBlock(const model::GridModel& grid);
/// On Ctrl+V, before the paste: when the copied block would reach below the
/// last row, asks whether to add rows and, on Yes, inserts them after the
/// current row (never beyond the table's row limit) and moves to the first.
void Grid_PasteKey_MakeRoom(model::GridModel& grid);

/// The selected block as text: cells separated by a tab, each row ended by a
/// line feed. A tab or line break inside a cell becomes a blank.
std::string Grid_SelectionToText(const model::GridModel& grid);

struct PasteResult {
  int RowsGiven = 0;   ///< rows in the pasted text
  int ColsGiven = 0;   ///< cells in its widest row
  int RowsPasted = 0;  ///< rows that fitted into the table
  int ColsPasted = 0;  ///< columns that fitted
  bool Cut() const { return RowsPasted < RowsGiven || ColsPasted < ColsGiven; }
};

/// Pastes tab-separated text with its top left at the selection's top left
/// (never into the fixed cells). What does not fit into the table's rows and
/// columns is left out and the user is told. In a table grid every pasted
/// cell is checked, the change becomes one undo step and the project is
/// marked modified.
PasteResult Grid_PasteText(model::GridModel& grid, std::string_view text);

// ---- key filters -----------------------------------------------------------------------

/// "," becomes "."; any key but backspace, "+", "-", "." and the digits becomes "\0".
void Filter_Float_KeyPress(char& key);
/// The same for a UTF-8 key: ",", "б" and "ю" (the comma and full-stop keys of
/// a Russian layout) become "."; a dropped key becomes the one character "\0".
void Filter_Float_UTF8KeyPress(std::string& key);

// ---- column widths in the project file -------------------------------------------------

/// The INI file the widths are read from and written to (the project file
/// opened last).
void Set_GridColWidth_IniFileName(const std::filesystem::path& file);
const std::filesystem::path& Get_GridColWidth_IniFileName();

/// The section of a grid: "GRID_" + its name; the key of a column: "cw" + index.
std::string gridColWidthSection(const model::GridModel& grid);
std::string gridColWidthKey(int col);

/// Reads every column's width; a missing key leaves the column as it is and
/// shows "RestoreStringGridColWidthFromIni: " + file + " " + grid + " " + column.
void RestoreStringGridColWidthFromIni(model::GridModel& grid);
void RestoreStringGridColWidthFromIni(model::GridModel& grid, const os::IniFile& ini);
/// Writes every column's width; false when the file could not be written.
bool SaveStringGridColWidthToIni(const model::GridModel& grid);
bool SaveStringGridColWidthToIni(const model::GridModel& grid, os::IniFile& ini);

// ---- column show/hide choice --------------------------------------------------------------

/// The logic of the column dialog: one check box per column 1.. (ticked while
/// the column is visible, i.e. wider than 0); OK applies, Esc cancels.
class TGridColumnsChoice {
 public:
  /// Measures a text's width in pixels on the grid's font.
  using TextWidthMeasure = std::function<int(std::string_view text)>;
  /// Shows the dialog modally; returns its modal result.
  using ShowModal = std::function<int(TGridColumnsChoice&)>;

  struct Item {
    std::string Caption;
    bool Checked = false;
  };

  /// Opens the choice for a grid and applies it when the dialog ends with OK.
  int Execute_For_Grid(model::GridModel& grid, const TextWidthMeasure& measure, const ShowModal& show);
  /// Fills the check boxes and remembered widths (the first step of Execute_For_Grid).
  void open(model::GridModel& grid, const TextWidthMeasure& measure);

  std::vector<Item>& items() { return m_items; }
  const std::vector<int>& oldColWidths() const { return m_oldColWidths; }
  const std::vector<int>& headerTextWidths() const { return m_headerTextWidths; }
  bool cancelled() const { return m_cancelled; }
  bool closed() const { return m_closed; }

  /// Unless cancelled: an unticked column gets width 0; a ticked one its
  /// width from when the dialog opened, or, when that was 0, its header width.
  void MakeChangesAndFormClose();
  /// Esc cancels: nothing is applied.
  void FormKeyPress(char key);
  void bbOKClick();
  /// Applies, then makes the header row an ordinary row whose height can be dragged.
  void sbHeaderClick();

  /// The header text measured for a column: trimmed, the part after its
  /// first blank if it has one, followed by "W".
  static std::string headerWidthText(std::string_view header);

 private:
  model::GridModel* m_grid = nullptr;
  std::vector<Item> m_items;
  std::vector<int> m_oldColWidths;
  std::vector<int> m_headerTextWidths;
  bool m_cancelled = false;
  bool m_closed = false;
};

}  // namespace vz::tables
