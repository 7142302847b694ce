#pragma once
// The template of a new project, a data file the program ships beside
// itself. A new project is a copy of it, and an open project of an older
// column style takes the layouts of its tables from it; a template cut,
// overwritten or missing must be told as the program's own fault before
// anything is made of it, not afterwards as the user's file that does not
// open.

#include <string>

namespace vz::model {

/// Why the template cannot make a project: missing, not a plain file, too
/// large, NUL bytes, text not in its code page (UTF-8 when it says so), a
/// section of a project missing. Empty when it can.
std::string Template_File_Fault(const std::string& templateFile);

/// The sentence for a project not made: the template named as the program's
/// file, why, and that `projectFile` was not created.
std::string Template_Refusal(const std::string& templateFile, const std::string& fault, const std::string& projectFile);

}  // namespace vz::model
