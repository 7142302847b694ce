#include "workbench/model/settings_file.h"

#include "workbench/model/model_state.h"
#include "workbench/model/project_files.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/os/system_error_text.h"
#include "workbench/os/utf8_check.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace vz::model {

namespace {

bool settingsOpen(std::string_view routine) {
  if (modelState().SETTINGS_Ini) return true;
  vz::os::logError(std::string(routine) + ": файл настроек не открыт");
  return false;
}

void reportWrite(bool ok) {
  if (!ok) vz::os::logError(modelState().SETTINGS_Ini->lastError());
}

/// Why the settings file cannot be used as it is (empty: it can, or it is absent).
std::string damageOf(const fs::path& file) {
  std::error_code ec;
  const auto st = fs::symlink_status(file, ec);
  if (ec || !fs::exists(st)) return {};
  if (!fs::is_regular_file(fs::status(file, ec))) return "это не обычный файл";
  std::ifstream in(file, std::ios::binary);
  if (!in) return "файл не читается";
  const std::string content{std::istreambuf_iterator<char>(in), {}};
  if (in.bad()) return "ошибка чтения файла";
  if (content.find('\0') != std::string::npos) return "в файле есть двоичные данные";
  if (os::firstInvalidUtf8(content)) return "текст файла не в кодировке UTF-8";
  return {};
}

/// Moves a damaged file aside under the first free name "<name>.bak", "<name>.bak1", ...
std::string keepAsBackup(const fs::path& file) {
  std::error_code ec;
  for (int i = 0; i < 1000; ++i) {
    fs::path backup = file.string() + ".bak" + (i ? std::to_string(i) : std::string());
    if (fs::exists(fs::symlink_status(backup, ec))) continue;
    fs::rename(file, backup, ec);
    if (!ec) return backup.string();
    // Renaming may be refused where copying is not; the old content is kept
    // either way before the file is started afresh.
    if (fs::is_regular_file(file, ec) && fs::copy_file(file, backup, ec) && !ec) {
      fs::remove(file, ec);
      return backup.string();
    }
    return {};
  }
  return {};
}

/// The settings folder as the program folders choose it (its configuration
/// folder below XDG_CONFIG_HOME or ~/.config); empty when no variable names
/// one. The program falls back to the temporary folder for its log when this
/// folder cannot be made, but the settings are never kept there: a file in
/// a temporary folder would keep the first-start mark while the settings
/// themselves are lost, and the question would not come again.
std::string settingsFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return Incl(Incl(xdg) + std::string(ProgramConfigFolderName));
  const char* home = std::getenv("HOME");
  if (home && *home) return Incl(Incl(Incl(home) + ".config") + std::string(ProgramConfigFolderName));
  return {};
}

/// Makes the settings folder when it is missing (space may have been freed
/// since the start); empty when it is there, else why it is not.
std::string settingsFolderFailure(const fs::path& file) {
  const fs::path dir = file.parent_path();
  std::error_code ec;
  if (dir.empty() || fs::is_directory(dir, ec)) return {};
  fs::create_directories(dir, ec);
  if (!ec && fs::is_directory(dir, ec)) return {};
  return "папка настроек " + dir.string() + " не создана: " + vz::os::systemErrorText(ec ? ec.value() : EIO);
}

std::string trimControls(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace

void Open_Settings_IniFile(FirstStart firstStart) {
  const TVORz_Files& f = modelState().CURRENT_VORz_Files;
  // The configuration folder fell back to the temporary one: the settings
  // stay with their own folder, which the first write tries to make again.
  const std::string own = f.ConfigDir == f.TempDir ? settingsFolder() : std::string();
  const fs::path file = (own.empty() ? f.ConfigDir : own) + std::string(SettingsFileName);
  modelState().SETTINGS_BackupFile.clear();
  if (const std::string damage = damageOf(file); !damage.empty()) {
    modelState().SETTINGS_BackupFile = keepAsBackup(file);
    std::string text = "Файл настроек " + file.string() + " повреждён (" + damage + ") и будет создан заново.";
    if (!modelState().SETTINGS_BackupFile.empty())
      text += "\nПрежний файл сохранён как " + modelState().SETTINGS_BackupFile;
    vz::os::ShowMessage_and_LOG(text);
  }
  modelState().SETTINGS_Ini = std::make_unique<vz::os::IniFile>(file, SettingsIniOptions);
  if (!modelState().SETTINGS_Ini->loadError().empty()) vz::os::logError(modelState().SETTINGS_Ini->loadError());

  if (firstStart == FirstStart::AskNow) Ask_First_Start_Question();
  if (modelState().SETTINGS_Ini->readString("COMMONDATA", "CODEPAGE").empty())
    reportWrite(modelState().SETTINGS_Ini->writeString("COMMONDATA", "CODEPAGE", "UTF8"));
}

bool Ask_First_Start_Question() {
  if (!settingsOpen("Ask_First_Start_Question")) return false;
  if (!modelState().SETTINGS_Ini->readString("TEST", "VARNAME").empty()) return false;
  vz::os::AskQuestionDlg_and_LOG(FirstStartCaption, FirstStartQuestion);
  // Without the mark the question comes again at every start: the user is
  // told why (a full disk above all) instead of wondering.
  const std::string noFolder = settingsFolderFailure(modelState().SETTINGS_Ini->fileName());
  if (!modelState().SETTINGS_Ini->writeString("TEST", "VARNAME", FirstStartMark))
    vz::os::AppMessageBox_and_LOG(
        "Настройки программы не сохранены: " + (noFolder.empty() ? modelState().SETTINGS_Ini->lastError() : noFolder) +
        ".\nВопрос о сторонних программах будет задан снова при следующем запуске.");
  return true;
}

void Close_Settings_IniFile() { modelState().SETTINGS_Ini.reset(); }

const std::string& Settings_BackupFile() { return modelState().SETTINGS_BackupFile; }

std::string GetVORTENARegistryValueUTF8(std::string_view Key) {
  if (!settingsOpen("GetVORTENARegistryValueUTF8")) return {};
  std::string value = modelState().SETTINGS_Ini->readString(VORTENA_RegistrySection, Key);
  const size_t semi = value.find(';');
  if (semi == std::string::npos) return value;
  return trimControls(std::string_view(value).substr(0, semi));
}

std::string SetVORTENARegistryValueUTF8(std::string_view Key, std::string_view Value) {
  if (!settingsOpen("SetVORTENARegistryValueUTF8")) return {};
  reportWrite(modelState().SETTINGS_Ini->writeString(VORTENA_RegistrySection, Key, Value));
  return GetVORTENARegistryValueUTF8(Key);
}

std::vector<std::string> ReadSettingsSectionValues(std::string_view Section) {
  if (!settingsOpen("ReadSettingsSectionValues")) return {};
  return modelState().SETTINGS_Ini->readSectionValues(Section);
}

void WriteSettingsValue(std::string_view Section, std::string_view Key, std::string_view Value) {
  if (!settingsOpen("WriteSettingsValue")) return;
  reportWrite(modelState().SETTINGS_Ini->writeString(Section, Key, Value));
}

void EraseSettingsSection(std::string_view Section) {
  if (!settingsOpen("EraseSettingsSection")) return;
  reportWrite(modelState().SETTINGS_Ini->eraseSection(Section));
}

std::vector<std::string> readRecentProjects() {
  std::vector<std::string> list;
  for (const std::string& line : ReadSettingsSectionValues(OPENRECENT_Section)) {
    const size_t eq = line.find('=');
    std::string name = eq == std::string::npos ? std::string() : line.substr(eq + 1);
    if (name.empty() || std::find(list.begin(), list.end(), name) != list.end()) continue;
    list.push_back(std::move(name));
    if (static_cast<int>(list.size()) == RecentFilesMax) break;
  }
  return list;
}

std::vector<std::string> addRecentProject(std::vector<std::string> list, std::string_view file) {
  if (file.empty() || std::find(list.begin(), list.end(), file) != list.end()) return list;
  list.insert(list.begin(), std::string(file));
  return list;
}

void writeRecentProjects(const std::vector<std::string>& list) {
  EraseSettingsSection(OPENRECENT_Section);
  const size_t n = std::min(list.size(), static_cast<size_t>(RecentFilesMax));
  for (size_t i = 0; i < n; ++i) WriteSettingsValue(OPENRECENT_Section, std::to_string(i), list[i]);
}

}  // namespace vz::model
