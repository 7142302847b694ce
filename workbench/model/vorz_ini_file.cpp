/*
 * Opens, creates and closes project INI files, and converts their text between UTF-8 and the
 * project's code page. The current code page is shared through modelState(): opening for read sets
 * it from the file, opening for write records it in the file, and the conversions follow it, so a
 * file must be open before its text is converted. WriteMode, set by the open, decides whether the
 * close saves.
 */
#include "workbench/model/vorz_ini_file.h"

#include "workbench/model/model_state.h"
#include "workbench/model/project_files.h"
#include "workbench/os/codepage.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/os/os_helpers.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vz::model {

namespace {

// Folds a to z alone, whatever the locale; bytes of other letters pass unchanged.
std::string upperAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

/// A folder without any write permission bit: read-only for root too.
bool hasNoWriteBits(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

/// True when the folder of FileName cannot take a byte more: a probe file
/// there cannot be made, or cannot be written, for lack of space.
bool folderIsFull(const std::string& FileName) {
  fs::path dir = fs::path(FileName).parent_path();
  if (dir.empty()) dir = ".";
  const fs::path probe = dir / (".vz_space_probe_" + std::to_string(::getpid()));
  // O_EXCL keeps the probe from touching a file already there; such a name clash fails with
  // EEXIST, which does not count as full.
  const int fd = ::open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return errno == ENOSPC || errno == EDQUOT;
  bool full = false;
  // An empty file can often still be made on a full disk, so one byte is really written.
  if (::write(fd, "x", 1) != 1) full = errno == ENOSPC || errno == EDQUOT;
  // Some file systems report lack of space only at the close; an earlier finding is kept.
  if (::close(fd) != 0 && !full) full = errno == ENOSPC || errno == EDQUOT;
  ::unlink(probe.c_str());
  return full;
}

}  // namespace

// Lack of space is tested first; whatever else prevents writing gets the read-only text.
std::string Not_Writable_Message(const std::string& FileName) {
  if (folderIsFull(FileName)) return std::string(DiskFullMsg) + FileName;
  return std::string(RewriteIniReadOnlyMsg) + FileName;
}

// ---- code pages ---------------------------------------------------------------

std::string Get_Project_Ini_CodePage(TProjectCodePage CP) {
  switch (CP) {
    case TProjectCodePage::_866_:
      return "866";
    case TProjectCodePage::_1251_:
      return "1251";
    case TProjectCodePage::UTF8_:
      break;
  }
  return "UTF8";
}

// The match is exact but for case: "866" and "1251" are known, while "cp1251" or an empty text
// gives UTF8.
TProjectCodePage Get_Project_CodePage_From_Text(std::string_view Text) {
  const std::string t = upperAscii(Text);
  if (t == "866") return TProjectCodePage::_866_;
  if (t == "1251") return TProjectCodePage::_1251_;
  return TProjectCodePage::UTF8_;
}

TProjectCodePage Set_Project_CodePage(std::string_view Text) {
  modelState().CURRENT_Project_CodePage = Get_Project_CodePage_From_Text(Text);
  return modelState().CURRENT_Project_CodePage;
}

std::string NO_EnCoding(std::string_view s, bool) { return std::string(s); }

std::string CP_write_to_Ini(std::string_view sini) {
  switch (modelState().CURRENT_Project_CodePage) {
    case TProjectCodePage::_866_:
      return vz::os::utf8ToCp866(sini);
    case TProjectCodePage::_1251_:
      return vz::os::utf8ToCp1251(sini);
    case TProjectCodePage::UTF8_:
      break;
  }
  return NO_EnCoding(sini);
}

// The same byte reads differently by page: 0x8A is "К" in 866 but "Љ" in 1251.
std::string CP_read_From_Ini(std::string_view sini) {
  switch (modelState().CURRENT_Project_CodePage) {
    case TProjectCodePage::_866_:
      return vz::os::cp866ToUtf8(sini);
    case TProjectCodePage::_1251_:
      return vz::os::cp1251ToUtf8(sini);
    case TProjectCodePage::UTF8_:
      break;
  }
  return NO_EnCoding(sini);
}

// Fixed to 866, whatever code page the project has.
std::string CP_read_From_Kernod_ERROUT(std::string_view sini) { return vz::os::cp866ToUtf8(sini); }

// ---- writability ----------------------------------------------------------------

bool isProjectFileWriteAble(const std::string& FileName) {
  if (FileName.empty()) return false;
  struct stat st {};
  if (::stat(FileName.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return false;
    // The mode bits decide even for root, who would otherwise pass access().
    return vz::os::isExistingFileWritable(FileName) && vz::os::IsFileWriteAble(FileName);
  }
  // A file not there yet is judged by its folder; a bare name has an empty parent path and means
  // the current one.
  fs::path dir = fs::path(FileName).parent_path();
  if (dir.empty()) dir = fs::path(".");
  return !hasNoWriteBits(dir) && vz::os::IsFileWriteAble(FileName);
}

// ---- the project INI class -------------------------------------------------------

std::unique_ptr<TVORz_IniFile> TVORz_IniFile::CreateForWrite(const std::string& FileName, vz::os::IniOptions Options) {
  // The user has been told by the time null is returned, so a caller need only check for it.
  if (!isProjectFileWriteAble(FileName)) {
    vz::os::ShowMessage_and_LOG(Not_Writable_Message(FileName));
    return nullptr;
  }
  // One save at the close instead of one per key: a project of a few
  // thousand lines is then written in milliseconds, and never half-way.
  Options.cacheUpdates = true;
  std::unique_ptr<TVORz_IniFile> ini(new TVORz_IniFile(FileName, Options));
  ini->writeString(COMMONDATA_Section, CODEPAGE_Key, Get_Project_Ini_CodePage(modelState().CURRENT_Project_CodePage));
  ini->WriteMode = 1;
  return ini;
}

std::unique_ptr<TVORz_IniFile> TVORz_IniFile::CreateForRead(const std::string& FileName, vz::os::IniOptions Options) {
  std::unique_ptr<TVORz_IniFile> ini(new TVORz_IniFile(FileName, Options));
  if (!ini->loadError().empty()) vz::os::logError(ini->loadError());
  // The current page is the default, so a file without the key leaves it as it was: 1251 becomes
  // "1251" and then 1251 again. A load error is only logged, and the object is still returned.
  Set_Project_CodePage(ini->readString(COMMONDATA_Section, CODEPAGE_Key,
                                       Get_Project_Ini_CodePage(modelState().CURRENT_Project_CodePage)));
  ini->WriteMode = 0;
  return ini;
}

std::unique_ptr<TVORz_IniFile> Open_VORz_IniFile_For_Read(const std::string& FileName) {
  std::error_code ec;
  if (FileName.empty() || !fs::exists(FileName, ec)) return nullptr;
  auto ini = TVORz_IniFile::CreateForRead(FileName);
  // The refresh writes through an object opened for reading, hence the check first.
  if (isProjectFileWriteAble(FileName)) Update_Project_ColumnsStyle_From_Template(*ini);
  ini->WriteMode = 0;
  return ini;
}

std::unique_ptr<TVORz_IniFile> Open_VORz_IniFile_For_Write(const std::string& FileName) {
  auto ini = TVORz_IniFile::CreateForWrite(FileName);
  if (ini) ini->WriteMode = 1;
  return ini;
}

// False means only that no file was open. A failed save still returns true and is told through
// saved and error; the object is gone either way, along with its unsaved changes.
bool Close_VORz_IniFile(std::unique_ptr<TVORz_IniFile>& Ini, bool* saved, std::string* error) {
  if (saved) *saved = true;
  if (error) error->clear();
  if (!Ini) return false;
  if (Ini->WriteMode == 1) {
    // Marks the columns as current, so that later reads skip the template refresh.
    Ini->writeString(COMMONDATA_Section, COLUMNSSTYLE_Key, CURRENT_ColumnsStyle);
    if (Ini->hasPendingChanges() && !Ini->updateFile()) {
      vz::os::logError(Ini->lastError());
      if (saved) *saved = false;
      if (error) *error = Ini->lastError();
    }
  }
  Ini.reset();
  return true;
}

void Update_Project_ColumnsStyle_From_Template(TVORz_IniFile& Ini) {
  if (Ini.readString(COMMONDATA_Section, COLUMNSSTYLE_Key) == CURRENT_ColumnsStyle) return;
  // Loaded once and then shared; another TemplateFile takes effect only after
  // Reset_VORz_IniFile_State.
  if (!modelState().COLUMNS_Template)
    modelState().COLUMNS_Template = std::make_unique<vz::os::IniFile>(modelState().CURRENT_VORz_Files.TemplateFile,
                                                                      vz::os::IniOptions{.stripComments = true});
  for (std::string_view section : {std::string_view("GRID_GTKR"), std::string_view("GRID_GTTR")}) {
    // Erased first, so that keys the template lacks do not survive.
    bool ok = Ini.eraseSection(section);
    // The write stands before "&& ok", so one failure does not stop the remaining keys.
    for (const auto& [key, value] : modelState().COLUMNS_Template->readSectionPairs(section))
      ok = Ini.writeString(section, key, value) && ok;
    if (!ok) vz::os::logError(Ini.lastError());
  }
}

void Reset_VORz_IniFile_State() { modelState().COLUMNS_Template.reset(); }

}  // namespace vz::model
