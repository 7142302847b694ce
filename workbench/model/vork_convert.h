#pragma once
// The one-way conversion of a project of the older format (".VORk") into the
// present one (".VORz"). The old format names surface types by their literal,
// carries two more fields in a drawing dimension and one more in a
// technological dimension, and keeps the dimension-frame root in [SURFS].
// Keys and values are carried over in the old file's code page, which the
// new file records as its own.

#include "workbench/model/vorz_ini_file.h"

#include <string>

namespace vz::model {

/// False when the old file is missing, the new one cannot be written (the
/// reason is shown), a row of it would be split otherwise than it was
/// written (a decimal comma in a row of ", "; Last_Section_Fault says where)
/// or a section could not be converted; the new file is then left as it was.
bool Convert_VORk_To_VORz_File(const std::string& OldFileName, const std::string& NewFileName);

// The steps, each on open files; false when a write failed.
bool Convert_VORk_Surfs(const TVORz_IniFile& oldIni, TVORz_IniFile& newIni);
bool Convert_VORk_Dims(const TVORz_IniFile& oldIni, TVORz_IniFile& newIni);
bool Convert_VORk_Dims_T(const TVORz_IniFile& oldIni, TVORz_IniFile& newIni);
bool Convert_VORk_Options_and_Frame(const TVORz_IniFile& oldIni, TVORz_IniFile& newIni);

}  // namespace vz::model
