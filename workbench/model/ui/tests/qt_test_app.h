#pragma once
// The one QApplication of the window tests (off screen unless a platform is set).

#include <QApplication>

#include <cstdlib>

namespace vz::model::ui::testing {

inline QApplication& app() {
  static int argc = 1;
  static char name[] = "vz_model_ui_tests";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication* a = new QApplication(argc, argv);
  return *a;
}

}  // namespace vz::model::ui::testing
