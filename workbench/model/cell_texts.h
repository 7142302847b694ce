#pragma once
// What a cell of the four project tables may hold so that the project file
// gives it back as that same cell.
//
// The comma sections split a line at every "," and trim each field, a value
// wrapped in double quotes loses them, a surface number is the line's key (a
// "*" in it comments the line out, an "=" ends it), a line break ends the
// line, and a value passes through the project's code page. The stage plan
// splits its line at blanks, reads "-10000" as an empty cell and takes its
// bytes unconverted. Blanks around a cell are trimmed by every reader: that
// is the cell's normal form, never a fault.
//
// So a number typed with the decimal comma of Russian habit ("12,5") is read
// as the point it means where it is typed or pasted; a comma in a text cell
// is refused there with a sentence saying why; and the save refuses, naming
// the cell, any text its section cannot hold, whichever road filled the cell.

#include "workbench/model/grid_model.h"

#include <string>
#include <string_view>

namespace vz::model {

/// The check code of a cell whose text the project file cannot hold as that one cell.
inline constexpr int CHECK_UNFIT_TEXT = 18;
/// The save's result when it refused such a cell: nothing was written.
inline constexpr int SAVE_ERR_CELL = -7;

/// A cell that holds a number or a nominal: the integer and real columns, the
/// nominals, the operation.step, the location tolerance, the allowance and
/// the metric of the technology. Their decimal comma is a point.
bool isNumberCell(int table, int col);

/// The check code of a number cell whose text is no number a calculation can
/// take: a blank inside the number, a value that is not finite, or one beyond
/// what the kernel's field holds (Number_Cell_Fault says which).
inline constexpr int CHECK_NUMBER_TEXT = 20;

/// What a number cell (isNumberCell) may hold, besides what its column's kind
/// and range allow: the one rule the typed cell, the open of a project, the
/// preparation for the kernel and the board's dimension editor all take.
/// Empty when the text may stand; otherwise why not, in one sentence that
/// names the text:
/// - a blank between two digits, or between a digit and a decimal separator
///   ("30 5", "4 .5", "4. 5"): the kernel drops blanks and would read 305;
///   the blanks around the ".." of the limits form ("119.8 .. 120") are no
///   part of a number and stand;
/// - "nan", "inf", "infinity" (any case, any sign): no number to calculate with;
/// - a number a real of the kernel cannot hold (beyond 3.4E38), or, in the
///   columns the kernel reads from a field of fixed width (kernel_fields.h:
///   the nominals, deviations, allowance and metric), one that has no form
///   of that width reading back as the same 32-bit real ("0000000119.8"
///   stands: the preparation writes it "119.8").
/// A text with "*" (left to the calculation) and an empty text stand.
std::string Number_Cell_Fault(int table, int col, std::string_view text);

/// The warning after an open for the number cells the project's file holds
/// that Number_Cell_Fault refuses (marked CHECK_NUMBER_TEXT by the loaders'
/// cell checks): one line per cell, the cell named; empty when none.
std::string Number_Cell_Faults_Warning();

/// What a cell takes from a typed or pasted text.
struct TCellEntry {
  std::string Text;     ///< the text the cell takes (the old one when refused)
  std::string Refusal;  ///< why the typed text was refused; empty when taken
};

/// The entry of a text into a table cell: a decimal comma in a number cell
/// becomes the point; a text cell of a comma section refuses a comma, every
/// cell a line break inside its text, and a number cell what
/// Number_Cell_Fault refuses, keeping the old text.
TCellEntry Entry_Cell_Text(int table, int col, std::string_view oldText, std::string_view newText);

/// Why the project file cannot hold `text` as this one cell; empty when it
/// can. The rules that need the whole line (quotes around it) are the
/// savers' own.
std::string cellUnfitReason(int table, int col, std::string_view text);

/// Why a comma inside the value of this cell cannot stand in the project
/// file: the one sentence the typed cell, the board's editors and the file's
/// rows give for it.
std::string Comma_In_Cell_Reason(int table, int col);

/// The name of a table as the user reads it on its page ("Чертеж"); "?" for
/// no table. The one list every sentence naming a table takes.
std::string Table_Name(int table);

/// "Таблица «Чертеж», строка 2, столбец 7 («Тег»)": a cell as the user finds it.
std::string describeTableCell(int table, int col, int row, const GridModel* grid);

/// A cell the last save refused; Table is -1 when there was none.
struct TUnfitCell {
  int Table = -1;
  int Col = 0;
  int Row = 0;
  std::string Text;
  std::string Reason;
  std::string Message;  ///< the whole sentence, the cell named
};
TUnfitCell& lastUnfitCell();

/// Records a refused cell (marked with CHECK_UNFIT_TEXT), logs it and returns false.
bool refuseUnfitCell(const GridModel& grid, int table, int col, int row, std::string reason);
/// Checks one cell for a saver: false (recorded) when the file cannot hold it.
bool cellFitsFile(const GridModel& grid, int table, int col, int row);
/// The quotes rule of a comma line: the INI reader takes a value that begins
/// and ends with a double quote without them. `firstCol` is the cell whose
/// text begins the value. False (recorded) when the value would lose them.
bool commaValueFitsFile(const GridModel& grid, int table, int firstCol, int row, std::string_view value);

}  // namespace vz::model
