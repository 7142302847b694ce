#pragma once
// The main window the refusal tests open a project in: shown at one size, so
// that the boxes grabbed beside it look alike from test to test.

#include "workbench/shell/ui/main_window.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace vz::testing {

/// A new main window in `window` with `project` open, shown and settled.
inline void openShownWindow(std::unique_ptr<vz::shell::ui::Tfrm_vorMain>& window,
                            const std::filesystem::path& project) {
  window = std::make_unique<vz::shell::ui::Tfrm_vorMain>();
  ASSERT_GE(window->Open_VORz_Project(project.string()), 0);
  window->resize(1200, 700);
  window->show();
  QCoreApplication::processEvents();
}

}  // namespace vz::testing
