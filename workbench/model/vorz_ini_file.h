#pragma once
// The project file: an INI file that records its own code page
// ([COMMONDATA] CODEPAGE, written first) and column style ([COMMONDATA]
// COLUMNSSTYLE, written last). The class converts nothing itself: the table
// readers and writers pass their values through CP_read_From_Ini and
// CP_write_to_Ini, which follow the code page of the open project.

#include "workbench/os/ini_file.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vz::model {

/// Code page of a project file. (The UTF-8 value drops the leading "_" of
/// its usual spelling, which C++ reserves.)
enum class TProjectCodePage : std::uint8_t { _866_ = 0, _1251_ = 1, UTF8_ = 2 };

/// "866", "1251" or "UTF8".
std::string Get_Project_Ini_CodePage(TProjectCodePage CP);
/// "866" and "1251" (any letter case) give those code pages; everything
/// else, the empty text included, gives UTF-8.
TProjectCodePage Get_Project_CodePage_From_Text(std::string_view Text);
/// Makes the code page of Text current, with its pair of conversions.
TProjectCodePage Set_Project_CodePage(std::string_view Text);

/// A workbench text (UTF-8) as it is stored in the project file.
std::string CP_write_to_Ini(std::string_view sini);
/// A value of the project file as a workbench text (UTF-8).
std::string CP_read_From_Ini(std::string_view sini);
/// A message text of the kernel (code page 866) as a workbench text.
std::string CP_read_From_Kernod_ERROUT(std::string_view sini);
/// The "conversion" of a UTF-8 project: the text unchanged.
std::string NO_EnCoding(std::string_view s, bool b = false);

inline constexpr std::string_view COMMONDATA_Section = "COMMONDATA";
inline constexpr std::string_view CODEPAGE_Key = "CODEPAGE";
inline constexpr std::string_view COLUMNSSTYLE_Key = "COLUMNSSTYLE";
/// The present column style; an older project is brought up to it on opening.
inline constexpr std::string_view CURRENT_ColumnsStyle = "VORTENA-Z-u";
/// Message shown when a project file cannot be written.
inline constexpr std::string_view RewriteIniReadOnlyMsg = "RewriteIni - ReadOnly: ";
/// Message shown instead when the file's disk has no room left.
inline constexpr std::string_view DiskFullMsg = "Нет места на диске, файл не записан: ";
/// The message for a file that cannot be written: the disk-full one when its
/// folder cannot take a byte more, else the read-only one.
std::string Not_Writable_Message(const std::string& FileName);

class TVORz_IniFile : public vz::os::IniFile {
 public:
  /// What every reader passes: comment lines are dropped, and a change made
  /// to the object (the column-style update) stays in memory: opening a
  /// project never writes it.
  static constexpr vz::os::IniOptions ReadOptions{.stripComments = true, .cacheUpdates = true};

  /// None (with the message "RewriteIni - ReadOnly: " + name shown) when the
  /// file cannot be written; otherwise an object that holds [COMMONDATA]
  /// CODEPAGE of the current code page. Its changes are kept in memory and
  /// saved once, at Close_VORz_IniFile.
  static std::unique_ptr<TVORz_IniFile> CreateForWrite(const std::string& FileName, vz::os::IniOptions Options = {});
  /// Reads the file and makes its [COMMONDATA] CODEPAGE current (a file
  /// without it keeps the current code page).
  static std::unique_ptr<TVORz_IniFile> CreateForRead(const std::string& FileName,
                                                      vz::os::IniOptions Options = ReadOptions);

  std::uint8_t WriteMode = 0;  ///< 1 when created for writing

 private:
  TVORz_IniFile(const std::string& FileName, vz::os::IniOptions Options) : vz::os::IniFile(FileName, Options) {}
};

/// None (no message) when the file does not exist. A writable file of an
/// older column style is brought up to date from the template.
std::unique_ptr<TVORz_IniFile> Open_VORz_IniFile_For_Read(const std::string& FileName);
/// How every project file (and the kernel's options file) is opened for writing.
std::unique_ptr<TVORz_IniFile> Open_VORz_IniFile_For_Write(const std::string& FileName);
/// Writes [COMMONDATA] COLUMNSSTYLE when opened for writing and saves the
/// file (once, atomically), frees the object and empties Ini. False when Ini
/// was already empty. `saved`, when given, tells whether the save succeeded
/// (true for an object opened for reading, which saves nothing).
/// `error`, when given, receives the reason of a failed save (empty otherwise).
bool Close_VORz_IniFile(std::unique_ptr<TVORz_IniFile>& Ini, bool* saved = nullptr, std::string* error = nullptr);
/// Replaces the column-layout sections "GRID_GTKR" and "GRID_GTTR" of a
/// project of an older style by the template's, in the object only: the
/// project file reaches the present style with its next save.
void Update_Project_ColumnsStyle_From_Template(TVORz_IniFile& Ini);

/// True when the file can be written by this program: an existing file with
/// a write permission bit that the process may write and nobody holds, or a
/// new file in a folder where a file can be created (a missing folder is made).
bool isProjectFileWriteAble(const std::string& FileName);

/// Forgets the template object read for the column styles (tests).
void Reset_VORz_IniFile_State();

}  // namespace vz::model
