#pragma once
// What the workbench needs of the operating system: environment variables,
// the temporary directory and free temporary names, writability and busy
// checks, and the search of a shared library by its version-numbered name.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vz::os {

std::string GetEnvVarValue(std::string_view name);  ///< empty when unset
/// "TEMP", else "TMP", with a trailing "/" when it exists or can be created;
/// empty otherwise.
std::string GetTempOrTmpDir();
std::string GetEnvProgramFilesDir();     ///< the value of "HOME"
std::string GetTargetOSname_and_bits();  ///< "Linux 64-bit"
/// The system temporary directory with a trailing "/".
std::string systemTempDir();
/// This process's own folder for scratch files inside the system temporary
/// directory (made on first use, mode 0700, a name nobody can foresee), with a
/// trailing "/"; the system temporary directory when it cannot be made.
std::string privateTempDir();

/// The first free name directory/prefix + 5-digit counter + extension
/// (TMP00000.txt, TMP00001.txt ...); empty when all 100000 are taken. An
/// empty directory stands for privateTempDir().
std::string GetPrefixAndExtTempFileNameUTF8(std::string_view directory, std::string_view prefix,
                                            std::string_view extension);

/// Whether something (a file, a folder ...) is at the path; false for an
/// empty or unreadable path, never an exception.
bool pathExists(const std::string& path);
/// Whether a regular file is at the path; false for an empty or unreadable path.
bool regularFileExists(const std::string& path);

/// False for a missing file; true when the file cannot be opened for reading
/// and writing with an exclusive lock (another process holds it, or no rights).
bool IsFileBusy(const std::string& fileName);
/// Existing file: writable and not busy. New file: a test file can be written
/// in its folder; a missing folder is created with its parents. When the
/// test file could not be made or written, `reason` gets the errno (a full
/// disk is ENOSPC), otherwise 0.
bool IsFileWriteAble(const std::string& fileName, int* reason = nullptr);
/// The file name when the file is free; otherwise asks (Yes: rename, No:
/// give up = empty result) and gives a new temporary name when it is still busy.
std::string CheckFileIsWriteAble_and_ifNot_GiveNewTmpFileName(const std::string& fileName,
                                                              std::string_view warning = "");

/// Clears a pending input/output error; our streams keep none, so nothing to do.
inline void Reset_IOResult() {}

inline const std::array<std::string_view, 2> LIBRARY_SearchDirs = {"/usr/lib/", "/usr/lib64/"};

/// The first (case-insensitive order) full path of the directory's own files
/// whose names begin with `libraryName`; empty when none.
std::string GetLibraryName_with_SO_number(std::string_view directory, std::string_view libraryName);
/// Tries each directory in order (default: LIBRARY_SearchDirs).
std::string GetLinuxLibraryName_with_SO_number(std::string_view libraryName);
std::string GetLinuxLibraryName_with_SO_number(std::string_view libraryName,
                                               const std::vector<std::string>& searchDirs);

}  // namespace vz::os
