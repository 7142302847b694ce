/*
 * Checks that the chain module keeps its working data in one replaceable object, and that a reset
 * makes this object equal to a newly built one. The tests change the state directly or through the
 * module's routines, compare it with DimchainState{}, reset it and compare again. The last test
 * installs an object of its own and shows that the routines write there instead.
 */
#include "workbench/dimchain/dimchain_state.h"

#include "workbench/dimchain/graph_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace vz::dimchain {
namespace {

TEST(DimchainState, ResetGivesAFreshObject) {
  auto& st = dimchainState();
  st.DimsChain_Model.surfIDs = {3, 5};
  st.DimsChain_Model.zamFound = true;
  st.DimsChain_Err.SetLastError(errFileNameIsEmpty, {});
  Build_Graph({1, 2}, {2, 3}, 3);
  SetLaplasRisk_and_LambdaType(5, 2);
  st.Topology_Error = {"пересечение", 1};
  st.Topology_Sign_Fault.row = 4;
  st.DimsChain_Ask_CalcKind = nullptr;
  st.DimsChain_External_Output = "вывод";
  // One difference is enough to pass here; the table in the next test tries its members one at a
  // time.
  EXPECT_FALSE(dimchainState() == DimchainState{});
  resetDimchainState();
  EXPECT_TRUE(dimchainState() == DimchainState{});
  EXPECT_TRUE(TErr::getLAST_ERR_MSG(false).empty());
  EXPECT_TRUE(Graph_Edge_Codes().empty());
  EXPECT_EQ(DimChain_LaplasRisk(), DEFAULT_LAPLAS_RISK);
  // The handler was set to null above, so a reset must put the default one back and not just clear
  // it.
  EXPECT_TRUE(dimchainState().DimsChain_Ask_CalcKind) << "the question without a window is back";
}

// The assembly merge, the sketch counters and the fixed tree order, each on
// its own: changed, the state differs from a fresh one; reset, it equals one.
TEST(DimchainState, MovedMembersAreReset) {
  const std::vector<std::pair<const char*, std::function<void(DimchainState&)>>> changes = {
      {"assembly header", [](DimchainState& s) { s.assembly.header.operationID = 7; }},
      {"assembly surfaces", [](DimchainState& s) { s.assembly.surfs = {3}; }},
      {"assembly group", [](DimchainState& s) { s.assembly.group = 2; }},
      {"assembly joints",
       [](DimchainState& s) {
         s.assembly.joints = {1, 4};
       }},
      {"sketch step", [](DimchainState& s) { s.sketch.step = 12; }},
      {"sketch level", [](DimchainState& s) { s.sketch.dec = -140; }},
      {"fixed tree order",
       [](DimchainState& s) {
         s.Sort_PointsTree_Fixed = {2, 1};
       }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    // Starting from a fresh state makes the one change the sole difference. The first comparison
    // then fails if equality overlooks that member, the second if the reset does.
    resetDimchainState();
    change(dimchainState());
    EXPECT_FALSE(dimchainState() == DimchainState{});
    resetDimchainState();
    EXPECT_TRUE(dimchainState() == DimchainState{});
  }
  EXPECT_EQ(DimsChain_Sketch_Step(), DimsChain_StartSketchStep);
}

// The routines write the members: a tree orientation leaves its order in the state.
TEST(DimchainState, TreeOrientationLeavesItsOrderInTheState) {
  resetDimchainState();
  TIntArr from{2, 3}, to{1, 2}, sign{1, 1};
  Sort_PointsTree_From_MainPoint(from, to, sign);
  EXPECT_FALSE(dimchainState().Sort_PointsTree_Fixed.empty());
  // Equal addresses show that the accessor hands out the member itself and not a copy.
  EXPECT_EQ(&Sort_PointsTree_Fixed_Order(), &dimchainState().Sort_PointsTree_Fixed);
  resetDimchainState();
  EXPECT_TRUE(Sort_PointsTree_Fixed_Order().empty());
}

TEST(DimchainState, TheRoutinesReachTheInstalledObject) {
  resetDimchainState();
  DimchainState mine;
  installDimchainState(&mine);
  SetLaplasRisk_and_LambdaType(3, 1);
  Build_Graph({1}, {2}, 2);
  // Null brings back the library's own object. This must happen before mine goes out of scope, or
  // the module would keep a dangling pointer.
  installDimchainState(nullptr);
  EXPECT_EQ(mine.methods.risk, 3);
  EXPECT_EQ(mine.methods.law, 1);
  EXPECT_EQ(mine.graph.n, 2);
  EXPECT_EQ(DimChain_LaplasRisk(), DEFAULT_LAPLAS_RISK) << "the library's own object was not touched";
  EXPECT_EQ(dimchainState().graph.n, 0);
}

}  // namespace
}  // namespace vz::dimchain
