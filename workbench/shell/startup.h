#pragma once
// The main program of the workbench: program folders, the log, the number
// format, the settings file, the command line, and then either the batch
// run (which ends the process) or the dialog mode. It is the only place
// where the two modes part.
//
// The dialog mode itself lives with the windows: the program installs it as
// DialogMode_Runner. Without one (a build or a test with no windows) the
// dialog mode says so in the log and on standard error and ends with
// DIALOG_MODE_UNAVAILABLE as exit status.

#include <string>
#include <string_view>
#include <vector>

namespace vz::shell {

inline constexpr std::string_view LOG_FILE_STEM = "VORTENA-Z-util";
inline constexpr std::string_view LOG_FILE_EXT = ".LOG";
inline constexpr std::string_view START_LINE = "========================VORTENA Start: ";
inline constexpr std::string_view BATCH_FINISH_LINE = "VORTENA BatchMode Finish: ";
inline constexpr std::string_view DIALOG_PROJECT_LINE = "VORTENA dialogMode Project: ";
inline constexpr std::string_view DIALOG_FINISH_LINE = "========================VORTENA DialogMode Finish: ";
inline constexpr std::string_view ERROR_CODE_LINE = "ERROR CODE = ";

/// Exit status of a run that would need the main window but has none.
inline constexpr int DIALOG_MODE_UNAVAILABLE = 2;
inline constexpr std::string_view DIALOG_MODE_UNAVAILABLE_TEXT =
    "Оконный режим VORTENA в этой сборке недоступен: главного окна еще нет. "
    "Используйте пакетные параметры, например --load-prepare-tkr-ttr=ПРОЕКТ.VORz --exec-kernod-silence=1.";

/// The current date and time as the log lines show them: the short date,
/// two blanks and the long time of the program's format settings
/// ("15.12.2026  04:05:06").
std::string logDateTime();

/// The log file of the run: the configuration folder + "VORTENA-Z-util.LOG".
std::string logFileName(const std::string& configDir);

/// The environment variable that asks for start-up phase stamps (any
/// non-empty value). Value "exit": the dialog mode also ends once the main
/// window has been painted, so a speed measurement can run it unattended.
inline constexpr const char* STARTUP_TIMES_VARIABLE = "VORTENA_STARTUP_TIMES";
inline constexpr std::string_view STARTUP_TIME_LINE = "{TIME} ";
/// True when the phase stamps were asked for.
bool startupTimesWanted();
/// True when the dialog mode should end after its first paint.
bool startupExitAfterPaint();
/// With the stamps asked for: writes "{TIME} <ms> <phase>" to the log (and
/// to standard error, which a measurement can read while the window lives),
/// <ms> being the monotonic clock in milliseconds, so a measuring program
/// can subtract the moment it started us. Otherwise does nothing.
void startupStamp(std::string_view phase);

/// The whole start-up for the command-line parameters (without the program
/// name); returns the process exit status. `programDir` empty: the folder of
/// the running program.
int runWorkbench(const std::vector<std::string>& params, const std::string& exeName = "vortena-z",
                 const std::string& programDir = "");

}  // namespace vz::shell
