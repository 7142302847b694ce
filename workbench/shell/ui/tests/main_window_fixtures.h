#pragma once
// The main window on a fresh copy of the example project, shared by the
// window's unit tests and by the end-to-end tests that put the real kernel
// behind it.

#include "workbench/dialogs/message_dialogs.h"
#include "workbench/dialogs/qt_presenter.h"
#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/model/model_state.h"
#include "workbench/model/project_files.h"
#include "workbench/os/dialog_service.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/tests/program_folder.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vz::shell::testing {

/// Answers every question with a set result.
struct Answering : vz::os::BatchDialogPresenter {
  int answer = vz::os::mrYes;
  int askQuestion(std::string_view, std::string_view, vz::os::TMsgDlgButtons) override { return answer; }
};

/// The main window on a fresh copy of the example project.
class ExampleWindow : public ::testing::Test {
 protected:
  explicit ExampleWindow(const std::string& prefix) : m_program(prefix) {}
  void openExample() {
    m_project = m_program.copyExampleProject();
    // The flag is the process's: edits an earlier test left unsaved (its
    // window closed discarding them) would make this open ask to save them,
    // into no project, through a file chooser that waits for a user.
    vz::model::ClearProjectModified();
    m_window = std::make_unique<ui::Tfrm_vorMain>();
    ASSERT_GE(m_window->Open_VORz_Project(m_project.string()), 0);
  }
  ProgramFolder m_program;
  const std::filesystem::path m_dir = m_program.dir();
  std::filesystem::path m_project;
  std::unique_ptr<ui::Tfrm_vorMain> m_window;
};

/// The window shown on the example, with nothing modified yet; the Qt
/// dialog presenter a test may install goes with the window.
class ShownExampleWindow : public ExampleWindow {
 protected:
  explicit ShownExampleWindow(const std::string& prefix) : ExampleWindow(prefix) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(openExample());
    vz::model::ClearProjectModified();
    m_window->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    // An answer that found no dialog must not answer the next test's.
    vz::dialogs::testing::cancelDialogHooks();
    m_window.reset();
    vz::dialogs::uninstallQtDialogPresenter();
    vz::dialogs::Free_Dialogs_Container();
    vz::model::ClearProjectModified();
  }
};

/// The window on the example, not shown, the documents it would open
/// collected instead.
class ExampleResultsWindow : public ExampleWindow {
 protected:
  explicit ExampleResultsWindow(const std::string& prefix) : ExampleWindow(prefix) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(openExample());
    m_window->openDocument = [this](const std::string& f) { m_opened.push_back(f); };
  }
  void TearDown() override {
    vz::dialogs::testing::cancelDialogHooks();
    m_window.reset();
    vz::dialogs::Free_Dialogs_Container();
    vz::model::ClearProjectModified();
  }
  std::vector<std::string> m_opened;
};

}  // namespace vz::shell::testing
