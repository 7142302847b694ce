/*
 * Answers questions about files, folders and libraries mostly by trying: a probe file is written,
 * a lock is taken, names are tested in turn. The check with a question to the user joins these
 * steps: busy test, message box, second busy test, then a free temporary name, by default in the
 * process's private folder. Failures come back as false or an empty string. An answer describes
 * the moment of the call, since no lock or name stays reserved afterwards.
 */
#include "workbench/os/os_helpers.h"

#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vz::os {

namespace {

std::string withSlash(std::string s) {
  if (!s.empty() && s.back() != '/') s.push_back('/');
  return s;
}

/// A directory entry of that name, a dangling link included.
bool entryExists(const std::string& name) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(name, ec));
}

// Pads on the left, so 42 gives "00042"; the size test keeps the unsigned subtraction from
// wrapping for longer numbers.
std::string fiveDigits(int n) {
  std::string s = std::to_string(n);
  return std::string(s.size() < 5 ? 5 - s.size() : 0, '0') + s;
}

std::string lowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Whether a fresh file can be created and written in an existing folder.
bool canCreateFileIn(const fs::path& folder, int* reason) {
  // The process id and the counter keep probes of other processes and threads apart, and O_EXCL
  // refuses a name already there.
  static std::atomic<int> counter{0};
  const fs::path probe = folder / (".vz_write_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  int fd = ::open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (reason) *reason = errno;
    return false;
  }
  // One byte is written because a full disk may still let an empty file be created. The errno is
  // taken before close and unlink can change it.
  bool ok = ::write(fd, "x", 1) == 1;
  if (!ok && reason) *reason = errno;
  ::close(fd);
  ::unlink(probe.c_str());
  return ok;
}

}  // namespace

std::string GetEnvVarValue(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  return v ? std::string(v) : std::string();
}

std::string GetTempOrTmpDir() {
  std::string dir = GetEnvVarValue("TEMP");
  if (dir.empty()) dir = GetEnvVarValue("TMP");
  if (dir.empty()) return "";
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return withSlash(dir);
  // The result of create_directories is not used, as it is false also for a folder that already
  // exists; the second look at the folder decides.
  fs::create_directories(dir, ec);
  return fs::is_directory(dir, ec) ? withSlash(dir) : std::string();
}

std::string GetEnvProgramFilesDir() { return GetEnvVarValue("HOME"); }

std::string GetTargetOSname_and_bits() { return "Linux " + std::to_string(64) + "-bit"; }

std::string systemTempDir() {
  std::error_code ec;
  fs::path p = fs::temp_directory_path(ec);
  return withSlash(ec ? std::string("/tmp") : p.string());
}

std::string privateTempDir() {
  // Scratch names counted up from 00000 in the shared folder could be
  // foreseen and planted by another user; a private folder cannot.
  static const std::string dir = [] {
    // mkdtemp replaces the X letters in place, so afterwards the pattern holds the real folder
    // name. The static runs this once, and the fallback, if taken, also stays for the life of the
    // process.
    std::string pattern = systemTempDir() + "vortena-" + std::to_string(::getpid()) + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return systemTempDir();
    ::chmod(pattern.c_str(), 0700);
    return withSlash(pattern);
  }();
  return dir;
}

std::string GetPrefixAndExtTempFileNameUTF8(std::string_view directory, std::string_view prefix,
                                            std::string_view extension) {
  const std::string base = (directory.empty() ? privateTempDir() : withSlash(std::string(directory))) +
                           (prefix.empty() ? std::string("TMP") : std::string(prefix));
  // Counting restarts at 0 on each call: with TMP00000 and TMP00001 present the result is
  // TMP00002, and again TMP00002 until the caller creates it.
  for (int n = 0; n <= 99999; ++n) {
    std::string name = base + fiveDigits(n) + std::string(extension);
    if (!entryExists(name)) return name;
  }
  return "";
}

bool IsFileBusy(const std::string& fileName) {
  if (!entryExists(fileName)) return false;
  int fd = ::open(fileName.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return true;
  // flock is advisory, so only holders that use flock too are noticed, including this process
  // through another descriptor. LOCK_NB returns at once instead of waiting.
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (locked) ::flock(fd, LOCK_UN);
  ::close(fd);
  return !locked;
}

bool IsFileWriteAble(const std::string& fileName, int* reason) {
  // Only the probe in an existing folder sets a reason; a refused existing file, a directory or an
  // empty name gives false with 0.
  if (reason) *reason = 0;
  if (fileName.empty()) return false;
  std::error_code ec;
  if (entryExists(fileName)) {
    if (fs::is_directory(fileName, ec)) return false;
    return ::access(fileName.c_str(), W_OK) == 0 && !IsFileBusy(fileName);
  }
  fs::path folder = fs::path(fileName).parent_path();
  // A bare name such as "a.txt" has no parent path and means the current folder.
  if (folder.empty()) folder = ".";
  if (fs::is_directory(folder, ec)) return canCreateFileIn(folder, reason);
  fs::create_directories(folder, ec);
  return !ec && fs::is_directory(folder, ec);
}

std::string CheckFileIsWriteAble_and_ifNot_GiveNewTmpFileName(const std::string& fileName, std::string_view warning) {
  if (!IsFileBusy(fileName)) return fileName;
  const std::string text = std::string(warning.empty() ? std::string_view("Файл занят другим процессом") : warning) +
                           "\n" + fileName + "\n" + "Да-переименовать, Нет-прервать";
  constexpr int kYesNoQuestion = 0x04 | 0x20;  // Yes and No buttons, question icon
  const int answer = App_MessageBox("Ошибка записи файла.", text, kYesNoQuestion);
  // The box itself logs nothing; a batch run must still tell why a name changed.
  logLine("Ошибка записи файла.: " + text + " mrRes= " + std::to_string(answer));
  if (answer != mrYes) return "";
  // The file may have been released while the box was open, and then the original name is kept.
  if (!IsFileBusy(fileName)) return fileName;
  return GetPrefixAndExtTempFileNameUTF8("", "TMP", fs::path(fileName).extension().string());
}

std::string GetLibraryName_with_SO_number(std::string_view directory, std::string_view libraryName) {
  if (libraryName.empty()) return "";
  std::vector<std::string> found;
  std::error_code ec;
  const std::string dir = withSlash(std::string(directory));
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e2;
    if (it->is_directory(e2)) continue;
    const std::string name = it->path().filename().string();
    if (name.rfind(libraryName, 0) == 0) found.push_back(dir + name);
  }
  if (found.empty()) return "";
  // The order is by text and not by version number, so "libx.so.10" comes before "libx.so.9".
  // Names equal but for case are ordered by bytes, which makes the result independent of the
  // directory's own order.
  std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
    const std::string la = lowerAscii(a), lb = lowerAscii(b);
    return la != lb ? la < lb : a < b;
  });
  return found.front();
}

std::string GetLinuxLibraryName_with_SO_number(std::string_view libraryName,
                                               const std::vector<std::string>& searchDirs) {
  for (const auto& d : searchDirs) {
    std::string r = GetLibraryName_with_SO_number(d, libraryName);
    if (!r.empty()) return r;
  }
  return "";
}

std::string GetLinuxLibraryName_with_SO_number(std::string_view libraryName) {
  return GetLinuxLibraryName_with_SO_number(
      libraryName, std::vector<std::string>(LIBRARY_SearchDirs.begin(), LIBRARY_SearchDirs.end()));
}

// fs::exists follows links, so a dangling link counts as absent here, unlike in entryExists.
bool pathExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::exists(path, ec);
}

bool regularFileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

}  // namespace vz::os
