/*
 * Checks the shared state of the runs' windows: resetting it, comparing it with a default object,
 * and replacing it with a caller's own. A default object has no window pointers and no picture
 * writer, but does have a document opener.
 */
#include "workbench/runs/ui/runs_ui_state.h"

#include "workbench/runs/runs_state.h"
#include "workbench/runs/ui/calc_mode_window.h"
#include "workbench/runs/ui/result_docx_command.h"
#include "workbench/runs/ui/tests/window_test_support.h"

#include <gtest/gtest.h>

using namespace vz::runs::ui;
using vz::runs::testing::app;

TEST(RunsUiState, ResetGivesAFreshObject) {
  auto& st = runsUiState();
  // Only the pointers are compared; nothing is shown or freed here.
  st.frm_Results_view = reinterpret_cast<Tfrm_Results_view*>(&st);
  st.frm_RezultsDiff = reinterpret_cast<Tfrm_RezultsDiff*>(&st);
  boardPicturesWriter() = [](const std::string&) { return std::make_unique<std::vector<std::string>>(); };
  docxDocumentOpener() = nullptr;
  EXPECT_FALSE(runsUiState() == RunsUiState{});
  // The made-up window pointers must be gone before anything could use them as windows.
  resetRunsUiState();
  EXPECT_TRUE(runsUiState() == RunsUiState{});
  EXPECT_FALSE(boardPicturesWriter()) << "no board writes pictures";
  EXPECT_TRUE(docxDocumentOpener()) << "the desktop opens the document again";
}

// Comparison sees only whether a routine is set. The writer is empty by default, so setting it
// shows; the opener is set by default, so only clearing it shows.
TEST(RunsUiState, EachRoutineAloneIsSeenByTheComparison) {
  resetRunsUiState();
  boardPicturesWriter() = [](const std::string&) { return std::make_unique<std::vector<std::string>>(); };
  EXPECT_FALSE(runsUiState() == RunsUiState{});
  resetRunsUiState();
  docxDocumentOpener() = [](const std::string&) { return false; };
  EXPECT_TRUE(runsUiState() == RunsUiState{}) << "both set: a replaced opener compares like the desktop's";
  docxDocumentOpener() = nullptr;
  EXPECT_FALSE(runsUiState() == RunsUiState{});
  resetRunsUiState();
}

TEST(RunsUiState, TheWindowIsKeptInTheInstalledObject) {
  app();
  resetRunsUiState();
  RunsUiState mine;
  // Installed before the window is made, so that the window's pointer lands in this object.
  installRunsUiState(&mine);
  installCalcModeSelectWindow(nullptr);
  EXPECT_NE(mine.frm_calcmodeselect_window, nullptr);
  EXPECT_TRUE(vz::runs::runsState().CalcModeOperValues.Grade) << "the window gives the operations' values";
  uninstallCalcModeSelectWindow();
  EXPECT_EQ(mine.frm_calcmodeselect_window, nullptr);
  // The local object is about to go out of scope, so the library's own is put back, after the
  // window was removed from the local one.
  installRunsUiState(nullptr);
  EXPECT_TRUE(runsUiState() == RunsUiState{}) << "the library's own object was not touched";
}
