#pragma once
// The one-way conversion of a project of the older format (".VORk") into the
// present one (".VORz"). The old format names surface types by their literal,
// carries two more fields in a drawing dimension and one more in a
// technological dimension, and keeps the dimension-frame root in [SURFS].
// Keys and values are carried over in the old file's code page, which the
// new file records as its own: the one the old file names, or for one that
// names none the one its text is plainly in (Open_VORk_File_For_Read), so
// that the window converts it as the batch line does whatever project is
// open. The code page of the project open is back in place afterwards.

#include "workbench/model/project_file_faults.h"
#include "workbench/model/vorz_ini_file.h"

#include <string>
#include <vector>

namespace vz::model {

/// False when the old file is missing, the new one cannot be written (the
/// reason is shown), a row of it would be split otherwise than it was
/// written (a decimal comma in a row of ", "; Last_Section_Fault says where)
/// or a section could not be converted; the new file is then left as it was.
/// The old file's own faults come first, whatever lies at NewFileName
/// (VORk_Convert_File_Refusal). A file at NewFileName is replaced only with
/// `mayReplace` (the user said so), and a symbolic link there never; then
/// the place itself must take the new file (VORk_Convert_Target_Refusal).
/// Each refusal is kept in Last_Section_Fault. The new project is the
/// conversion alone, written through a new file and a rename: a project
/// replaced keeps nothing of its own but its mode, owner and group (as a
/// save keeps them), and a failure leaves it whole. What the open would tell
/// of the old file (a section twice, an option section missing, options cut
/// short) is told with the conversion's warnings.
bool Convert_VORk_To_VORz_File(const std::string& OldFileName, const std::string& NewFileName, bool mayReplace = false);

/// The refusal the conversion makes for the old file itself, whatever lies at
/// NewFileName: a project of the present format (Find_New_Project_Fault), the
/// new file itself (Same_File_Fault), no old project (Find_Old_Project_Fault),
/// a damaged file (Find_File_Damage), a text not in the code page it names
/// (Find_CodePage_Fault), a row split otherwise than written, no options as
/// the open reads them (No_Options_Fault). Asked before a question about the
/// file there and before the batch's refusal of it; empty when none.
TSectionFault VORk_Convert_File_Refusal(const std::string& OldFileName, const std::string& NewFileName);

/// The refusal the conversion makes for the place of the new project: its
/// folder may not be written (Project_Folder_Not_Writable_Text), or a project
/// file there may not be (Project_File_Not_Writable_Text, the save's rule),
/// which is first named in a box of its own ("RewriteIni - ReadOnly: " and
/// the name). Known before the question whether to replace that file, and
/// asked before it; empty when none.
TSectionFault VORk_Convert_Target_Refusal(const std::string& OldFileName, const std::string& NewFileName);

/// What the last conversion told without refusing (a surface whose type
/// literal names no type, with its row), one sentence each; each is also in
/// the log as a "{WARN}" line.
const std::vector<std::string>& Last_VORk_Convert_Warnings();

/// A path that is there, as a file, a link (even a broken one or a loop) or anything else.
bool Path_Is_There(const std::string& name);
/// A path that is a symbolic link.
bool Path_Is_Link(const std::string& name);

// The steps, each on open files; false when a write failed.
bool Convert_VORk_Surfs(const TVORz_IniFile& oldIni, TVORz_IniFile& newIni);
bool Convert_VORk_Dims(const TVORz_IniFile& oldIni, TVORz_IniFile& newIni);
bool Convert_VORk_Dims_T(const TVORz_IniFile& oldIni, TVORz_IniFile& newIni);
bool Convert_VORk_Options_and_Frame(const TVORz_IniFile& oldIni, TVORz_IniFile& newIni);

}  // namespace vz::model
