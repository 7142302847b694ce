#pragma once
// One application object for the window tests of this folder, made before
// the first test and torn down after the last, after the module's dialog.

#include "workbench/dimchain/ui/calc_mode_dialog.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace vz::dimchain::ui::testing {

class UiTestApp : public ::testing::Environment {
 public:
  void SetUp() override {
    // The window tests never need a display, whatever the runner's environment says.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "vz_dimchain_ui_tests";
    static char* argv[] = {name, nullptr};
    m_app = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override {
    freeDimChainAskDialog();
    m_app.reset();
  }

 private:
  std::unique_ptr<QApplication> m_app;
};

}  // namespace vz::dimchain::ui::testing
