#include "workbench/shell/startup.h"

#include "workbench/cad/contour_sequences.h"
#include "workbench/model/body_contours.h"
#include "workbench/model/config_folder.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/options_table.h"
#include "workbench/model/pln_file.h"
#include "workbench/model/project_files.h"
#include "workbench/model/settings_file.h"
#include "workbench/os/log.h"
#include "workbench/runs/calculation_run.h"
#include "workbench/runs/runs_state.h"
#include "workbench/shell/batch_mode.h"
#include "workbench/shell/shell_state.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <time.h>

namespace vz::shell {

std::string logDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // The program's short date ("dd.mm.yyyy") and long time ("hh:nn:ss").
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d  %02d:%02d:%02d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

std::string logFileName(const std::string& configDir) {
  return vz::model::Incl(configDir) + std::string(LOG_FILE_STEM) + std::string(LOG_FILE_EXT);
}

namespace {

const char* startupTimesValue() {
  const char* v = std::getenv(STARTUP_TIMES_VARIABLE);
  return v && *v ? v : nullptr;
}

}  // namespace

bool startupTimesWanted() { return startupTimesValue() != nullptr; }

bool startupExitAfterPaint() {
  const char* v = startupTimesValue();
  return v && std::string_view(v) == "exit";
}

void startupStamp(std::string_view phase) {
  if (!startupTimesWanted()) return;
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  char ms[32];
  std::snprintf(ms, sizeof ms, "%.3f", static_cast<double>(ts.tv_sec) * 1000.0 + ts.tv_nsec / 1.0e6);
  const std::string line = std::string(STARTUP_TIME_LINE) + ms + " " + std::string(phase);
  // Before the log is named, logLine itself writes to standard error.
  if (!vz::os::logFile().empty()) vz::os::logLine(line);
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

int runWorkbench(const std::vector<std::string>& params, const std::string& exeName, const std::string& programDir) {
  using vz::model::modelState;
  // Help is asked for before anything is set up: no log, no settings, no
  // project and no window; it works without a display.
  if (IsHelpRequest(params)) {
    TMain_Application(params, exeName).WriteHelp();
    return 0;
  }
  if (programDir.empty()) vz::model::Init_VORz_Program_Folders();
  else vz::model::Init_VORz_Program_Folders(programDir);
  vz::model::Init_Options_At_Program_Start();
  // The stage-plan section's writer fills the plan array that VORTENA.PLN is
  // written from; without it the kernel would get an empty plan.
  vz::model::Install_PLN_GridToArray_Hook();
  // The contour passes build the contour sequences through the CAD exchange,
  // and the contour model asks which calculation ran last.
  vz::cad::Install_Contour_Seq_Routines();
  vz::model::modelState().LastKernodCalcNumberQuery = [] { return vz::runs::runsState().LAST_Kernod_Calc_Number; };

  modelState().CURRENT_VORz_Files.LogFile = logFileName(modelState().CURRENT_VORz_Files.ConfigDir);
  vz::os::logOpen(modelState().CURRENT_VORz_Files.LogFile);
  vz::os::logLine(std::string(START_LINE) + logDateTime());
  // A settings folder that could not be written in (a full disk) is said
  // where the user looks: a batch has only its terminal, and the window
  // repeats it in a box before anything asks as on a first start.
  for (const std::string& line : vz::model::ConfigDir_Fallback_Texts()) {
    vz::os::logWarning(line);
    std::fprintf(stderr, "vortena-z: %s\n", line.c_str());
  }
  startupStamp("log opened");
  vz::model::Restore_Program_FormatSettings();
  // The first-start question waits for the windows' dialogs: asked here, the
  // batch presenter would answer it unseen, and a batch run must leave it
  // for the first window.
  vz::model::Open_Settings_IniFile(vz::model::FirstStart::Later);
  startupStamp("settings opened");

  int result = 0;
  int exitStatus = 0;
  std::vector<std::string> stderrLines;
  {
    TMain_Application app(params, exeName);
    result = app.Process_Command_Line_Options();
    exitStatus = std::abs(app.BatchExitCode);
    stderrLines = app.BatchStderrLines(modelState().CURRENT_VORz_Files.LogFile);
  }
  startupStamp("command line done");

  if (result < 0) {
    // A failed run says on the terminal what failed and why, and a step that
    // went through with a warning says that, not only in the log.
    for (const std::string& line : stderrLines)
      if (!line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
    if (exitStatus != 0) vz::os::logLine(std::string(ERROR_CODE_LINE) + std::to_string(exitStatus));
    vz::os::logLine(std::string(BATCH_FINISH_LINE) + logDateTime());
    startupStamp("batch finished");
    vz::model::Close_Settings_IniFile();
    vz::os::logClose();
    return exitStatus;
  }

  vz::os::logLine(std::string(DIALOG_PROJECT_LINE) + modelState().CURRENT_VORz_Files.ProjectFile);
  if (shellState().DialogMode_Runner) {
    exitStatus = shellState().DialogMode_Runner();
    vz::os::logLine(std::string(DIALOG_FINISH_LINE) + logDateTime());
    vz::model::Close_Settings_IniFile();
    vz::os::logClose();
    return exitStatus;
  }

  // Without windows: an honest stop instead of a window that is not there.
  // A program whose windows module did not load has its windows all the
  // same: the file is the cause, and the line says so.
  const std::string& module = shellState().WindowsModule_NotLoaded;
  const std::string unavailable =
      module.empty() ? std::string(DIALOG_MODE_UNAVAILABLE_TEXT)
                     : "Оконный режим VORTENA недоступен: не загружена оконная часть программы " + module +
                           " (причина в строке выше). Пакетные шаги без окон и рисунков, например "
                           "--load-prepare-tkr-ttr=ПРОЕКТ.VORz --exec-kernod-silence=1, выполняются.";
  vz::os::logError(unavailable);
  std::fprintf(stderr, "vortena-z: %s\n", unavailable.c_str());
  if (!modelState().CURRENT_VORz_Files.ProjectFile.empty())
    std::fprintf(stderr, "vortena-z: проект: %s\n", modelState().CURRENT_VORz_Files.ProjectFile.c_str());
  // A start project made from the template only for the window goes again.
  vz::model::Delete_Temp_VORz_File_If_Unchanged();
  vz::os::logLine(std::string(ERROR_CODE_LINE) + std::to_string(DIALOG_MODE_UNAVAILABLE));
  vz::os::logLine(std::string(DIALOG_FINISH_LINE) + logDateTime());
  vz::model::Close_Settings_IniFile();
  vz::os::logClose();
  return DIALOG_MODE_UNAVAILABLE;
}

}  // namespace vz::shell
