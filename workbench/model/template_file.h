#pragma once
// The template of a new project, a data file the program ships beside
// itself. A new project is a copy of it, and an open project of an older
// column style takes the layouts of its tables from it; a template cut,
// overwritten or missing must be told as the program's own fault before
// anything is made of it, not afterwards as the user's file that does not
// open.

#include <string>

namespace vz::model {

/// Why the template cannot make a project: missing, not a plain file, what
/// the open of a project refuses in its lines (NUL bytes, a CR inside a
/// line, a section head without "]"), no option line (a project without one
/// does not open), no column layouts [GRID_GTKR] or [GRID_GTTR] (the open of
/// an older project copies them from it). A byte-order mark is skipped, as
/// the open skips it. Empty when it can.
std::string Template_File_Fault(const std::string& templateFile);

/// The one sentence for a damaged file the program ships in its EXT folder
/// (the template, an example, a document template): named as the program's
/// own file, with why, and what mends it. Lower case at its start, for the
/// caller to put after what the file is ("Шаблон нового проекта: ").
std::string Shipped_File_Fault(const std::string& file, const std::string& why);

/// The sentence for a project not made: the template named as the program's
/// file, why, and that `projectFile` was not created.
std::string Template_Refusal(const std::string& templateFile, const std::string& fault, const std::string& projectFile);

}  // namespace vz::model
