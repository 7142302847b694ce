/*
 * Checks that resetting the runs state also brings back the page layout and the calculation
 * services, which live outside the state object, and that a caller can install a state object of
 * its own for the library to write to.
 */
#include "workbench/runs/runs_state.h"

#include "workbench/runs/calculation_run.h"
#include "workbench/runs/rezults_page_layout.h"

#include <gtest/gtest.h>

using namespace vz::runs;

TEST(RunsState, ResetGivesAFreshObject) {
  auto& st = runsState();
  st.GTTR_RowMarks[3] = ROWMARK_IT;
  st.CalcModeOperValues.Grade = [](const std::string&) { return std::string("14"); };
  st.CALCMODE_Flags = 5;
  st.LAST_Kernod_Calc_Number = 2;
  // Called for its side effect: it stores the message it builds in the state, which dirties one
  // more field.
  GET_EXEC_ERRMSG(-13, "");
  st.RezultsDiff_FirstActivation = false;
  st.SURFS_Model.emplace_back();
  st.TKR_DimRoots = {1, 7};
  SetPageAndPicturesLayOutStr("A3A22");
  calculationServices().replaceTTRFromDIM = [](const std::string&) { return 0; };
  calculationServices().prepareModel = nullptr;
  EXPECT_FALSE(runsState() == RunsState{});
  resetRunsState();
  EXPECT_TRUE(runsState() == RunsState{});
  EXPECT_EQ(GetPicturesColumnsCount(), 1) << "the layout of program start";
  EXPECT_TRUE(calculationServices().prepareModel) << "the library's own preparation again";
  EXPECT_FALSE(calculationServices().replaceTTRFromDIM) << "no import is installed";
  // A std::function can be compared only with null, so the callbacks are checked one by one
  // besides the comparison of the whole state.
  EXPECT_FALSE(runsState().CalcModeOperValues.Grade) << "the window's callbacks are gone";
  EXPECT_EQ(runsState().LAST_Kernod_Calc_Number, vz::model::NOT_FOUND);
  EXPECT_TRUE(runsState().RezultsDiff_FirstActivation);
}

TEST(RunsState, TheMessageReachesTheInstalledObject) {
  resetRunsState();
  RunsState mine;
  // The state is now reached through a pointer to a local object, so it must be uninstalled before
  // that object goes out of scope. Passing null brings the library's own object back.
  installRunsState(&mine);
  EXPECT_EQ(GET_EXEC_ERRMSG(1, ""), "err_CRITICAL_EXEC_KERNOD: 1");
  installRunsState(nullptr);
  EXPECT_EQ(mine.LAST_Kernod_ExecMsg, "err_CRITICAL_EXEC_KERNOD: 1");
  EXPECT_TRUE(runsState().LAST_Kernod_ExecMsg.empty()) << "the library's own object was not touched";
}
