#pragma once
// Helpers of the window tests of the calculation runs: one application
// object for the test executable, and the folder the windows' pictures go to.

#include <QApplication>
#include <QString>

#include <cstdlib>
#include <filesystem>

namespace vz::runs::testing {

inline QApplication& app() {
  static int argc = 1;
  static char name[] = "vz_runs_ui_tests";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication* a = new QApplication(argc, argv);
  return *a;
}

/// Where a picture of a window called `name` is saved for a look after the run.
inline QString artefact(const char* name) {
  const auto dir = std::filesystem::path(VZ_BIN_DIR).parent_path() / "artefacts";
  std::filesystem::create_directories(dir);
  return QString::fromStdString((dir / name).string());
}

}  // namespace vz::runs::testing
