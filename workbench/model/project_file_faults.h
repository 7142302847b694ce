#pragma once
// Faults of a project file that its readers would otherwise pass over or
// read as something else: a comma that separates nothing in a row of a
// comma section (a number typed with a decimal comma, "119,8", splits into
// two fields and moves every field after it; so does a text "a,b"), a comma
// in a stage-plan cell, NUL bytes, a section head without its "]", a file
// cut before its options. Each is found with the section, the row of its table and the line
// of the file, and worded in Russian, so that the open and the preparation
// refuse the file with a reason the user can act on. The last fault found is
// kept for whoever reports the refusal (the window's box, the batch's
// standard error, the CAD error file).

#include "workbench/model/grid_model.h"
#include "workbench/model/options_table.h"
#include "workbench/model/vorz_ini_file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vz::model {

/// The open's result for a damaged file (NUL bytes, a section head without
/// "]"); Last_Section_Fault says where.
inline constexpr int OPEN_ERR_DAMAGED = -5;

/// The fields the save writes in every row of each comma section.
inline constexpr int SURFS_SavedFields = 13;
inline constexpr int DIMS_SavedFields = 11;
inline constexpr int DIMS_T_SavedFields = 19;
/// The values of a stage-plan row: its surface, the surface, grade and
/// allowance of each of 13 stages, the finished part's grade and surface.
inline constexpr int PLN_RowValues = 42;

/// Where and why a project file is refused.
struct TSectionFault {
  std::string File;
  std::string Section;  ///< as the file names it ("dimsPARAM"); empty for the file as a whole
  int Table = -1;       ///< GRID_SURF .. GRID_PLN, -1 for none
  int Row = 0;          ///< the table row the line is loaded into (from 1), 0 for none
  int Col = 0;          ///< the table column at fault, 0 for none
  int Line = 0;         ///< the line of the file (from 1), 0 when unknown
  std::string Reason;   ///< why, in Russian, without where
  std::string Message;  ///< where and why, one sentence for the user
  bool empty() const { return Reason.empty(); }
};

/// The fields of a comma value as it was written, separators counted: the
/// empty last field of a line the file trims still counts, as does an
/// empty field between two commas.
int Comma_Field_Count(std::string_view value);

// Which commas of a comma-section row separate its values. The window's save
// and the old-project conversion join values with ", " (a comma and a
// blank), so a row that holds that form is one of theirs, or was written in
// their manner: there a comma followed by anything else - a digit ("119,8"),
// a letter ("a,b") - separates nothing. It is the decimal comma of a number
// or a comma inside a text, and the readers, which split at every comma,
// would read the row otherwise than it was written, whatever its field count.
// A row of bare commas ("1,5,120,0,-0.2") cannot tell its separators from
// decimal commas and is read as it always was. The open, the calculation's
// readers (the window's work copy and the batch line alike) and the
// conversion of an old project all decide by these three routines.

/// A row written with ", ": one of its commas, as the file holds the value,
/// has a blank after it.
bool Is_Comma_Blank_Row(std::string_view value);
/// In a row written with ", ", whether the comma at `pos` separates values:
/// a blank follows it or the end of the value (the file trims the blank
/// after the last separator). A run of commas counts as one comma here: the
/// run of ",, " separates (leaving an empty value), that of "12,,15" does not.
bool Is_Separator_Comma(std::string_view value, std::size_t pos);
/// The first comma of a row written with ", " that separates nothing; npos
/// for a row of bare commas and for a row without such a comma.
std::size_t Inner_Comma_At(std::string_view value);

/// The most fields a row of a section may hold; 0 for a section that is no
/// comma section.
int Saved_Field_Count(std::string_view section);

/// The first row of a table section ("surfsPARAM", "dimsPARAM",
/// "dimsPARAM.T", "TABLPLN") that its reader would split otherwise than it
/// was written: a stage-plan row of another count of values than
/// PLN_RowValues (not an empty one), a comma that separates nothing in a row written with ", "
/// (Inner_Comma_At), a comma in a surface number (the key, which no comma
/// ends), more fields than the table holds, the surplus blank or not (except
/// fields of "*" alone, which the dimension-chain examples write and the
/// readers drop unread), a NUL byte. Commented rows count (the
/// table shows them); comment lines do not. Empty when every row reads as
/// written.
TSectionFault Find_Section_Fault(const TVORz_IniFile& ini, std::string_view section);

/// The same test of inner commas for a section of an old project (".VORk"),
/// whose fields lie otherwise: `fieldOf(n)` gives the field of the present
/// layout that old field n becomes, 0 for a field the conversion drops. The
/// fault names the old file, its line and the table row and column the row
/// would have become. Empty when every row converts as written.
TSectionFault Find_Old_Section_Fault(const TVORz_IniFile& ini, std::string_view section, int (*fieldOf)(int));

/// Which faults of the plan's cells Find_Plan_Cell_Fault looks for.
enum class TPlanCellFaults {
  AndNumbers,  ///< also a number its kernel field would give as another one (Number_Cell_Fault)
  ColumnOnly,  ///< only a text that fails its column's check
};

/// The first stage-plan cell the plan cannot take: in a row the plan takes
/// (Is_PLN_Row_Taken), row by row and column by column, the first cell whose
/// text fails its column's check ("0,50", "xx", "0.0.0") or, with
/// AndNumbers, whose number the plan file would give the kernel as another
/// one (an allowance «0.125» in a field of 2 decimals). The one rule for
/// the plan's cells: the save refuses the project with a column's fault, and
/// the calculation that reads the plan refuses to start with either (the
/// file keeps such a number as typed, as it keeps the other tables'
/// numbers). `file` is the project file named; with `ini` (the file the grid
/// was read from) the fault also gets the file line of its row. Empty when
/// every cell reads.
TSectionFault Find_Plan_Cell_Fault(const GridModel& plan, const std::string& file, const TVORz_IniFile* ini = nullptr,
                                   TPlanCellFaults faults = TPlanCellFaults::AndNumbers);

/// Damage of the file as a whole, found in its bytes: a line holding NUL
/// bytes, a section head without its closing "]" (its rows would be read
/// into the section before it). Empty when none.
TSectionFault Find_File_Damage(const std::string& fileName);
/// The fault's sentence without its file: where in it (section, line,
/// table cell) and why, without the closing full stop.
std::string Fault_Without_File(const TSectionFault& fault);

/// A section of more lines than its table holds (limit rows): refused whole.
TSectionFault Too_Many_Rows_Fault(const TVORz_IniFile& ini, std::string_view section, std::size_t lines, int limit);

/// Why the surfaces reader found no surface in the file: damage, a missing
/// section, a section of empty rows only (the rows a work copy writes for the
/// empty rows of the table count as empty), a section of commented rows. A
/// fault found in the calculation's work copy of the project names the
/// project.
TSectionFault No_Surfaces_Fault(const TVORz_IniFile& ini);

/// Why no option line was read: neither option section is in the file, or
/// both are empty; where the file ends when it looks cut short.
TSectionFault No_Options_Fault(const TVORz_IniFile& ini);

/// A file given as an old project (".VORk") that is none: empty, or without
/// any of an old project's sections. Empty when it holds one of them.
TSectionFault Find_Old_Project_Fault(const TVORz_IniFile& ini);

/// A text that is not in the code page the file names ([COMMONDATA]
/// CODEPAGE, or the current one when it names none): valid UTF-8 in a file
/// of 1251 or 866, letters of 866 in a file of 1251, and so on. Its values
/// would be read as other letters (a surface type "ЛВ" as "Р›Р’"); lines of
/// UTF-8 beside lines of 1251 or 866, which no code page reads alike, are
/// refused whatever the file names. Only the lines that reach the new project
/// are judged (Old_Project_Letter_Lines): a comment reaches none. A letter
/// of UTF-8 cut at the end of the file counts as none: a file of UTF-8 that
/// ends in one is refused as cut (before its options, with No_Options_Fault's
/// sentence). Empty when the text fits, or holds no letter beyond ASCII.
TSectionFault Find_CodePage_Fault(const TVORz_IniFile& ini);

/// The rows of the surfaces section of an old project whose type literal
/// names no surface type (Get_SURF_Type_Via_Literal gives 0): converted with
/// type 0, each told with its row. Rows empty from field 2 on are none.
std::vector<TSectionFault> Find_Old_Surface_Type_Faults(const TVORz_IniFile& ini);

/// A project file at `newFile` that the conversion of `oldFile` would
/// replace: the sentence that names it. `isLink` for a path that is a
/// symbolic link, which no new project replaces.
TSectionFault Existing_Project_Fault(const std::string& oldFile, const std::string& newFile, bool isLink);

/// A file given as an old project that is already a project of the present
/// format, told by its content whatever its name: its [COMMONDATA] names the
/// present column style, or its surface types are stored as codes, or its
/// drawing rows hold the nominal third (the present field order) and no
/// surface type is an old literal (the old kind of a dimension may be a
/// number too). Converted, its types would become 0 and its nominals its
/// deviations. Empty otherwise.
TSectionFault Find_New_Project_Fault(const TVORz_IniFile& ini);

/// The old and the new file of a conversion that are one file (one name, or
/// two names of it): the new project would be written over the old one.
/// Empty when they are two files.
TSectionFault Same_File_Fault(const std::string& oldFile, const std::string& newFile);

/// The folder of a project file, which is written through a new file beside
/// it and a rename: writable when it has a write permission bit (root, who
/// passes every access test, needs one too) and this process may write there.
bool Project_Folder_Is_Writable(const std::string& FileName);
/// The sentence that names that folder when it cannot be written (the file
/// itself may well be writable); empty when it can. The one wording of the
/// save and of the conversion of an old project.
std::string Project_Folder_Not_Writable_Text(const std::string& FileName);
/// The sentence that names a project file there that may not be written by
/// the save's rule (isProjectFileWriteAble: no write permission bit, for
/// root too, no right to write it, or held by another program); empty when
/// it may, or when no file is there (a link is judged by its own rule).
std::string Project_File_Not_Writable_Text(const std::string& FileName);

/// What the side of the options' reader tells of a file, with nothing
/// loaded, logged or applied, and its count of option lines in `lines`
/// (below 1: the open refuses the file). Defined with the options' reader.
TOptionsLoadReport Options_Read_Report(const vz::os::IniFile& Ini, std::int32_t& lines);

/// What the open and the preparation read past: a line of a table section
/// that is neither a key with its value, a comment nor blank (its row is
/// not in the table), a section that comes twice (only the first is read),
/// an option section missing while the other one is there (its options are
/// the defaults). One sentence each, naming the file, its section and its
/// lines; both roads tell the same sentences. Of a file that ends in its one
/// option section the open tells the options' own report instead (it names
/// every option the file lacks, the other section's too); a caller that does
/// not tell that report gives `reportTold` false and hears the missing
/// section named as for any other file.
std::vector<std::string> Project_File_Warnings(const std::string& fileName, bool reportTold = true);

/// The fault the last refusal was made for; emptied by Clear_Section_Fault
/// at the start of every open and preparation.
const TSectionFault& Last_Section_Fault();
void Clear_Section_Fault();
/// Keeps the fault as the last one and writes its message to the log.
void Record_Section_Fault(const TSectionFault& fault);

}  // namespace vz::model
