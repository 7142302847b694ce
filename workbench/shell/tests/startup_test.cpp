/*
 * Checks how the program names and stamps its log, when it writes timing lines, and what a batch
 * run that fails leaves on disk. The tests steer the code through environment variables and read
 * the outcome from captured log lines or from the log file. The environment belongs to the whole
 * process, so a variable set here is unset or put back before the test ends.
 */
#include "workbench/shell/startup.h"

#include "workbench/model/model_state.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/settings_file.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <time.h>
#include <vector>

namespace fs = std::filesystem;
using namespace vz::shell;

TEST(Startup, LogFileAndDateTimeForms) {
  // A folder given with or without its closing slash gives a path with exactly one slash before
  // the file name.
  EXPECT_EQ(logFileName("/home/u/.config/vortena-z/"), "/home/u/.config/vortena-z/VORTENA-Z-util.LOG");
  EXPECT_EQ(logFileName("/c"), "/c/VORTENA-Z-util.LOG");
  EXPECT_TRUE(std::regex_match(logDateTime(), std::regex(R"(\d{2}\.\d{2}\.\d{4}  \d{2}:\d{2}:\d{2})")))
      << logDateTime();
}

// The phase stamps a speed measurement reads: nothing at all unless asked
// for; asked for, one line per phase with the monotonic clock in ms, which
// the measuring program compares with its own clock.
TEST(Startup, PhaseStampsOnlyWhenAskedFor) {
  ::unsetenv(STARTUP_TIMES_VARIABLE);
  {
    // The inner block ends this capture before the second one below is made.
    vz::os::LogCapture capture;
    startupStamp("phase one");
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_FALSE(startupExitAfterPaint());
  }
  ::setenv(STARTUP_TIMES_VARIABLE, "exit", 1);
  EXPECT_TRUE(startupExitAfterPaint());
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Seconds and nanoseconds are joined into milliseconds: 12 s and 345678900 ns give 12345.6789.
  const double before = static_cast<double>(ts.tv_sec) * 1000.0 + ts.tv_nsec / 1.0e6;
  vz::os::LogCapture capture;
  vz::os::logOpen(fs::temp_directory_path() / ("vz_stamps_" + std::to_string(::getpid()) + ".LOG"));
  startupStamp("phase two");
  const fs::path file = vz::os::logFile();
  vz::os::logClose();
  fs::remove(file);
  ::unsetenv(STARTUP_TIMES_VARIABLE);
  EXPECT_FALSE(startupTimesWanted());
  ASSERT_EQ(capture.lines().size(), 1u);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(capture.lines()[0], m, std::regex(R"(\{TIME\} (\d+\.\d{3}) phase two)")))
      << capture.lines()[0];
  const double at = std::stod(m[1].str());
  // The stamp has three decimals, so one taken at 12345.6789 could read 12345.678, just under the
  // time noted before it; 0.001 ms allows for that.
  EXPECT_GE(at, before - 0.001);
  EXPECT_LT(at, before + 60000.0);
}

TEST(Startup, BatchRunLogsStartErrorCodeAndFinishInTheConfigurationFolder) {
  static const fs::path base = fs::temp_directory_path();
  const fs::path dir = base / ("vz_startup_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  // Copied at once, since a later setenv may invalidate the pointer that getenv returned.
  const std::string saved = oldConfig ? oldConfig : "";
  ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  vz::model::Reset_VORz_Files_State();
  // Cleared first, so that finding it filled after the run proves that the run filled it.
  vz::model::modelState().PLN_GridToArray_Hook = nullptr;
  EXPECT_EQ(runWorkbench({"--covert-vork="}), 30);
  // Saving the stage-plan section fills the plan array the kernel's plan file is written from.
  EXPECT_TRUE(static_cast<bool>(vz::model::modelState().PLN_GridToArray_Hook));
  std::ifstream log(dir / "vortena-z" / "VORTENA-Z-util.LOG");
  std::vector<std::string> lines;
  for (std::string l; std::getline(log, l);) lines.push_back(l);
  // Guards the indexing below: with three lines or more, the start, the error code and the finish
  // are three different lines.
  ASSERT_GE(lines.size(), 3u);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the rest of the line free.
  EXPECT_EQ(lines.front().rfind(std::string(START_LINE), 0), 0u);
  EXPECT_EQ(lines[lines.size() - 2], "ERROR CODE = 30");
  EXPECT_EQ(lines.back().rfind(std::string(BATCH_FINISH_LINE), 0), 0u);
  EXPECT_TRUE(fs::exists(dir / "vortena-z" / std::string(vz::model::SettingsFileName)));
  vz::model::Reset_VORz_Files_State();
  fs::remove_all(dir);
  // The old pointer now only tells whether the variable was set at all; the value comes from the
  // copy. One that was unset is removed, not set to an empty text.
  if (oldConfig) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else ::unsetenv("XDG_CONFIG_HOME");
}
