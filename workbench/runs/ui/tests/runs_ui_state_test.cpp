#include "workbench/runs/ui/runs_ui_state.h"

#include "workbench/runs/runs_state.h"
#include "workbench/runs/ui/calc_mode_window.h"
#include "workbench/runs/ui/tests/window_test_support.h"

#include <gtest/gtest.h>

using namespace vz::runs::ui;
using vz::runs::testing::app;

TEST(RunsUiState, ResetGivesAFreshObject) {
  auto& st = runsUiState();
  // Only the pointers are compared; nothing is shown or freed here.
  st.frm_Results_view = reinterpret_cast<Tfrm_Results_view*>(&st);
  st.frm_RezultsDiff = reinterpret_cast<Tfrm_RezultsDiff*>(&st);
  EXPECT_FALSE(runsUiState() == RunsUiState{});
  resetRunsUiState();
  EXPECT_TRUE(runsUiState() == RunsUiState{});
}

TEST(RunsUiState, TheWindowIsKeptInTheInstalledObject) {
  app();
  resetRunsUiState();
  RunsUiState mine;
  installRunsUiState(&mine);
  installCalcModeSelectWindow(nullptr);
  EXPECT_NE(mine.frm_calcmodeselect_window, nullptr);
  EXPECT_TRUE(vz::runs::runsState().CalcModeOperValues.Grade) << "the window gives the operations' values";
  uninstallCalcModeSelectWindow();
  EXPECT_EQ(mine.frm_calcmodeselect_window, nullptr);
  installRunsUiState(nullptr);
  EXPECT_TRUE(runsUiState() == RunsUiState{}) << "the library's own object was not touched";
}
