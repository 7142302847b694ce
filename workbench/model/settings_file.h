#pragma once
// The program-wide settings of the user, "VORTENA-Z-util.cfg" in the
// configuration folder: the first-start mark, the emulated registry section
// (links to outside programs, system configuration) and the recently opened
// projects. The file is opened once at start and stays open for the run;
// everything else reaches it through the routines below.

#include "workbench/os/ini_file.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vz::model {

inline constexpr std::string_view SettingsFileName = "VORTENA-Z-util.cfg";
/// The one section that stands in for the product's registry key.
inline constexpr std::string_view VORTENA_RegistrySection = "Мирсел (MIRSEL)\\VORTENA-Z-u";
inline constexpr std::string_view OPENRECENT_Section = "OPENRECENT";
inline constexpr int RecentFilesMax = 8;

inline constexpr std::string_view FirstStartCaption = "«VORTENA-Новарил ТМ»";
/// The note names the configuration menu's items as the main window shows them.
inline constexpr std::string_view FirstStartQuestion =
    "Система VORTENA использует открытые сторонние приложения openSCAD и офисный пакет.\n"
    "Настройку вызова openSCAD можно выполнить в \"Конфигурация->Настройка вызова CAD-системы\"\n"
    "Настройку вызова офисного пакета можно выполнить в \"Конфигурация->Конфигурация системы\"\n"
    "Провести сейчас проверку их установки?";
inline constexpr std::string_view FirstStartMark = "START-СТАРТ";

/// The reading rules of the settings file.
inline constexpr vz::os::IniOptions SettingsIniOptions{
    .stripComments = true, .stripInvalid = true, .stripQuotes = true, .escapeLineFeeds = true};

/// When the first-start question is asked.
enum class FirstStart {
  AskNow,  ///< at the open (tests and tools that have their presenter already)
  Later    ///< by Ask_First_Start_Question, once the windows' dialogs exist
};

/// Opens the settings file in CURRENT_VORz_Files.ConfigDir and handles an
/// empty [COMMONDATA] CODEPAGE (set to UTF8) and, with AskNow, the first
/// start. A file that cannot be read as a settings file is moved aside as a
/// backup and a fresh one is started.
void Open_Settings_IniFile(FirstStart firstStart = FirstStart::AskNow);
/// The first start ([TEST] VARNAME empty): asks the question about the
/// outside programs and then stores [TEST] VARNAME=START-СТАРТ, whatever the
/// answer. The start-up calls it in the dialog mode only: a run without
/// windows asks no one, so it leaves the mark unset for the first window.
/// True when the question was asked.
bool Ask_First_Start_Question();
/// Frees the settings object (program end, tests).
void Close_Settings_IniFile();
/// The name the damaged settings file was kept under at the last open (empty when none).
const std::string& Settings_BackupFile();

/// Key of the emulated registry; a ";" and what follows it are cut off.
std::string GetVORTENARegistryValueUTF8(std::string_view Key);
/// Writes Key=Value into the emulated registry and returns the value read back.
std::string SetVORTENARegistryValueUTF8(std::string_view Key, std::string_view Value);
/// The section's lines as "key=value" items in file order.
std::vector<std::string> ReadSettingsSectionValues(std::string_view Section);
void WriteSettingsValue(std::string_view Section, std::string_view Key, std::string_view Value);
void EraseSettingsSection(std::string_view Section);

// ---- the recently opened projects ----------------------------------------------

/// The file names of "OPENRECENT" in list order (first = newest); empty
/// values and repeats are left out, at most RecentFilesMax.
std::vector<std::string> readRecentProjects();
/// The list after a save of `file`: a name already in the list changes
/// nothing; another goes to the top.
std::vector<std::string> addRecentProject(std::vector<std::string> list, std::string_view file);
/// Rewrites "OPENRECENT" with keys "0" up to at most "7"; an empty list
/// removes the section.
void writeRecentProjects(const std::vector<std::string>& list);

}  // namespace vz::model
