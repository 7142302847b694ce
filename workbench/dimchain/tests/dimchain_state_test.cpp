#include "workbench/dimchain/dimchain_state.h"

#include <gtest/gtest.h>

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
  EXPECT_FALSE(dimchainState() == DimchainState{});
  resetDimchainState();
  EXPECT_TRUE(dimchainState() == DimchainState{});
  EXPECT_TRUE(TErr::getLAST_ERR_MSG(false).empty());
  EXPECT_TRUE(Graph_Edge_Codes().empty());
  EXPECT_EQ(DimChain_LaplasRisk(), DEFAULT_LAPLAS_RISK);
  EXPECT_TRUE(dimchainState().DimsChain_Ask_CalcKind) << "the question without a window is back";
}

TEST(DimchainState, TheRoutinesReachTheInstalledObject) {
  resetDimchainState();
  DimchainState mine;
  installDimchainState(&mine);
  SetLaplasRisk_and_LambdaType(3, 1);
  Build_Graph({1}, {2}, 2);
  installDimchainState(nullptr);
  EXPECT_EQ(mine.methods.risk, 3);
  EXPECT_EQ(mine.methods.law, 1);
  EXPECT_EQ(mine.graph.n, 2);
  EXPECT_EQ(DimChain_LaplasRisk(), DEFAULT_LAPLAS_RISK) << "the library's own object was not touched";
  EXPECT_EQ(dimchainState().graph.n, 0);
}

}  // namespace
}  // namespace vz::dimchain
