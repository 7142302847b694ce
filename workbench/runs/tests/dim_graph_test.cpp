/*
 * Runs graph checks on small graphs held as parallel arrays, entry i of both being one edge.
 * Tables of cases cover loose parts, cycles and turning a tree's edges away from its main point;
 * one test covers vertex indexes and edge codes.
 */
#include "workbench/runs/dim_graph.h"

#include <gtest/gtest.h>

using namespace vz::runs;

namespace {
struct CheckCase {
  const char* name;
  TIntArr nr, kr;
  TGraphErrKind kind;
  // Cycle faults count edges from 0: in "self-joining" 2 is the edge 3-3. Connectivity faults fit
  // positions from 1: in "loose chain" 2 and 3 are 7-8 and 8-9.
  TIntArr faults;
};
}  // namespace

TEST(DimGraphCheck, Cases) {
  const CheckCase cases[] = {
      {"one dimension", {1}, {2}, _gerr_NO_, {}},
      {"tree", {1, 2, 2}, {2, 3, 4}, _gerr_NO_, {}},
      {"loose pair", {1, 3}, {2, 4}, _gerr_DFS_CONNECTIVITY_, {2}},
      {"loose chain", {5, 7, 8}, {6, 8, 9}, _gerr_DFS_CONNECTIVITY_, {2, 3}},
      {"triangle", {1, 2, 3}, {2, 3, 1}, _gerr_CYCLE_, {0, 1, 2}},
      {"doubled", {1, 2}, {2, 1}, _gerr_CYCLE_, {0, 1}},
      {"self-joining", {1, 2, 3}, {2, 3, 3}, _gerr_CYCLE_, {2}},
  };
  for (const auto& c : cases) {
    TIntArr faults{99};
    TGraphErrKind kind = _gerr_NO_CONNECT_;
    TKR_Graph_Check(faults, c.nr, c.kr, kind);
    EXPECT_EQ(kind, c.kind) << c.name;
    EXPECT_EQ(faults, c.faults) << c.name;
  }
}

TEST(DimGraphCheck, VertexIndexesAndEdgeLookup) {
  TIntArr V, A, B;
  Make_Vertex_Index_Arrays(V, {10, 20, 0}, {20, 30, 10}, A, B, false);
  EXPECT_EQ(V, (TIntArr{10, 20, 30}));
  // Places in V count from 1; vertex 0 is left out of V and gets -65534.
  EXPECT_EQ(A, (TIntArr{1, 2, -65534}));
  EXPECT_EQ(B, (TIntArr{2, 3, 1}));
  const TIntArr codes{Get_Edge_Code(1, 2), Get_Edge_Code(3, 2)};
  // The code stored from (3, 2) is found by (2, 3): codes ignore the edge's direction.
  EXPECT_EQ(Find_Edge_Index(Get_Edge_Code(2, 3), codes), 1);
  EXPECT_EQ(Find_Edge_Index(Get_Edge_Code(4, 5), codes), -65535);
}

namespace {
struct SortCase {
  TIntArr from, to;
  std::int32_t main;
  // -1 marks an edge turned round: from main point 10, 30-20 becomes 20-30.
  TIntArr from2, to2, sign2;
};
}  // namespace

TEST(DimTreeOrientation, Cases) {
  const SortCase cases[] = {
      {{10}, {20}, 10, {10}, {20}, {1}},
      {{10, 30}, {20, 20}, 10, {10, 20}, {20, 30}, {1, -1}},
      {{20, 30, 40}, {10, 10, 10}, 20, {20, 10, 10}, {10, 30, 40}, {1, -1, -1}},
      {{1, 1, 2}, {2, 3, 4}, 1, {1, 1, 2}, {2, 3, 4}, {1, 1, 1}},
  };
  for (const auto& c : cases) {
    TIntArr from = c.from, to = c.to, sign(from.size(), 1);
    EXPECT_EQ(Sort_PointsTree_From_MainPoint(from, to, sign), c.main);
    EXPECT_EQ(from, c.from2);
    EXPECT_EQ(to, c.to2);
    EXPECT_EQ(sign, c.sign2);
  }
}
