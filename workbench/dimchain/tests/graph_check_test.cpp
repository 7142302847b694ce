/*
 * Checks the dimension graph code against hand-worked cases and, for random sets, against a small
 * union-find. A dimension set is two parallel arrays, nr and kr, whose entries at one index are
 * the two surfaces that the dimension joins; a sound set forms a tree. The lower-level tests call
 * the vertex, search and edge helpers directly, and the last test covers the reordering of a tree
 * from its main point. Some helpers keep their graph or result between calls, so the order of
 * calls within a test matters.
 */
#include "workbench/dimchain/graph_check.h"

#include "workbench/dimchain/dim_graph.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

using namespace vz::dimchain;

namespace {
// The numbering in faults depends on kind. Connectivity faults are dimension numbers from 1:
// "loose pair" expects 2 for the second dimension. Cycle faults are array indexes from 0:
// "triangle" expects 0, 1, 2. Three dimensions over one pair of surfaces are reported pair by
// pair, hence 0,1, 0,2, 1,2 in "tripled".
struct CheckCase {
  const char* name;
  TIntArr nr, kr;
  TGraphErrKind kind;
  TIntArr faults;
};
}  // namespace

TEST(GraphCheck, Cases) {
  const CheckCase cases[] = {
      {"one dimension", {1}, {2}, _gerr_NO_, {}},
      {"tree", {1, 2, 2}, {2, 3, 4}, _gerr_NO_, {}},
      {"loose pair", {1, 3}, {2, 4}, _gerr_DFS_CONNECTIVITY_, {2}},
      {"loose chain", {5, 7, 8}, {6, 8, 9}, _gerr_DFS_CONNECTIVITY_, {2, 3}},
      {"triangle", {1, 2, 3}, {2, 3, 1}, _gerr_CYCLE_, {0, 1, 2}},
      {"doubled", {1, 2}, {2, 1}, _gerr_CYCLE_, {0, 1}},
      {"self-joining", {1, 2, 3}, {2, 3, 3}, _gerr_CYCLE_, {2}},
      {"tripled", {1, 1, 2}, {2, 2, 1}, _gerr_CYCLE_, {0, 1, 0, 2, 1, 2}},
      {"square with tail", {10, 20, 30, 40, 50}, {20, 30, 40, 10, 10}, _gerr_CYCLE_, {0, 1, 2, 3}},
      // A surface 0 has no vertex: the dimension is refused before any index is made.
      {"surface zero", {1, 0, 2}, {2, 3, 0}, _gerr_DFS_CONNECTIVITY_, {2, 3}},
      {"empty set", {}, {}, _gerr_NO_, {}},
  };
  for (const auto& c : cases) {
    // Both outputs start with values that no case expects, so a check that left either one
    // untouched would fail, even for the cases with an empty fault list.
    TIntArr faults{99};
    TGraphErrKind kind = _gerr_NO_CONNECT_;
    TKR_Graph_Check(faults, c.nr, c.kr, kind);
    EXPECT_EQ(kind, c.kind) << c.name;
    EXPECT_EQ(faults, c.faults) << c.name;
  }
}

TEST(GraphCheck, LongChainsOverThreeHundredSurfaces) {
  // A direction of 300 surfaces: a path is a tree, and closing it gives one
  // chain of all 300 dimensions, in chain order.
  TIntArr nr, kr;
  for (int s = 1; s < 300; ++s) {
    nr.push_back(s);
    kr.push_back(s + 1);
  }
  TIntArr faults;
  TGraphErrKind kind = _gerr_NO_;
  TKR_Graph_Check(faults, nr, kr, kind);
  EXPECT_EQ(kind, _gerr_NO_);
  // The loop made 299 dimensions with indexes 0 to 298; this one, 300 back to 1, gets index 299
  // and closes the ring.
  nr.push_back(300);
  kr.push_back(1);
  TKR_Graph_Check(faults, nr, kr, kind);
  EXPECT_EQ(kind, _gerr_CYCLE_);
  TIntArr all(300);
  std::iota(all.begin(), all.end(), 0);
  EXPECT_EQ(faults, all);
  // Vertex indexes beyond 1000 keep their edge keys apart.
  EXPECT_NE(Get_Edge_Code(1, 1002), Get_Edge_Code(2, 2));
  // A key built as 1000 * a + b would give 2002 for both pairs above. The key also ignores
  // direction, so 1500-7 is found as 7-1500.
  EXPECT_EQ(Find_Edge_Index(Get_Edge_Code(1500, 7), {Get_Edge_Code(7, 1500)}), 0);
}

TEST(GraphCheck, AgreesWithUnionFindOnRandomSets) {
  std::mt19937 rng(34);
  for (int round = 0; round < 400; ++round) {
    const int surfaces = 2 + static_cast<int>(rng() % 7);
    const int dims = 1 + static_cast<int>(rng() % 8);
    TIntArr nr, kr;
    for (int k = 0; k < dims; ++k) {
      // The two ends are drawn independently from 1 to surfaces, so self-joining and repeated
      // dimensions turn up as well.
      nr.push_back(1 + static_cast<int>(rng() % surfaces));
      kr.push_back(1 + static_cast<int>(rng() % surfaces));
    }
    // Reference: a tree has one component and no edge joining two surfaces already joined.
    std::vector<int> parent(surfaces + 1);
    std::iota(parent.begin(), parent.end(), 0);
    auto find = [&](int x) {
      while (parent[x] != x) x = parent[x] = parent[parent[x]];
      return x;
    };
    bool cycle = false;
    // Surfaces that no dimension touches stay unmarked; otherwise each would count as a component
    // of its own.
    std::vector<bool> used(surfaces + 1, false);
    for (int k = 0; k < dims; ++k) {
      used[nr[k]] = used[kr[k]] = true;
      const int a = find(nr[k]), b = find(kr[k]);
      // Equal roots cover a longer ring, a repeated pair and a dimension from a surface to itself.
      if (a == b) cycle = true;
      else parent[a] = b;
    }
    int components = 0;
    for (int s = 1; s <= surfaces; ++s)
      if (used[s] && find(s) == s) ++components;
    TIntArr faults;
    TGraphErrKind kind = _gerr_NO_;
    TKR_Graph_Check(faults, nr, kr, kind);
    // A loose part outranks a cycle: a set with both faults is expected to report connectivity
    // only.
    const TGraphErrKind expected = components > 1 ? _gerr_DFS_CONNECTIVITY_ : (cycle ? _gerr_CYCLE_ : _gerr_NO_);
    EXPECT_EQ(kind, expected) << "round " << round;
    // A loose part made only of self-joining dimensions lists no dimension.
    if (expected != _gerr_DFS_CONNECTIVITY_) {
      EXPECT_EQ(faults.empty(), expected == _gerr_NO_) << "round " << round;
    }
  }
}

TEST(DimGraph, VertexIndexesSearchesAndEdgeLookUp) {
  TIntArr V, A, B;
  Make_Vertex_Index_Arrays(V, {10, 20, 0}, {20, 30, 10}, A, B, false);
  EXPECT_EQ(V, (TIntArr{10, 20, 30}));
  // Surface 0 gets no vertex. Its entry is the not-found value -65535, shifted by one here because
  // these indexes count from 1; the zero-based call below gives -65535 itself.
  EXPECT_EQ(A, (TIntArr{1, 2, -65534}));
  EXPECT_EQ(B, (TIntArr{2, 3, 1}));
  Make_Vertex_Index_Arrays(V, {10, 20, 0}, {20, 30, 10}, A, B, true);
  EXPECT_EQ(A, (TIntArr{0, 1, -65535}));

  const std::vector<TEdgeCode> codes{Get_Edge_Code(1, 2), Get_Edge_Code(3, 2)};
  EXPECT_EQ(Find_Edge_Index(Get_Edge_Code(2, 3), codes), 1);
  EXPECT_EQ(Find_Edge_Index(Get_Edge_Code(4, 5), codes), -65535);

  // 1-2, 3-4: the searches from vertex 0 leave 3 and 4 (1-based).
  Build_Graph({1, 3}, {2, 4}, 4);
  // The searches take only a start vertex and work on the graph left by Build_Graph, so that call
  // has to come first.
  Graph_DFS(0);
  Graph_BFS(0);
  TIntArr L;
  Get_NotVisited_DFS(L);
  EXPECT_EQ(L, (TIntArr{3, 4}));
  Get_NotVisited_BFS(L);
  EXPECT_EQ(L, (TIntArr{3, 4}));
  // This result counts from 0, unlike the lists above: 2 is the vertex they call 3.
  EXPECT_EQ(First_NotVisited_DFS(), 2);
  // The marks of the first search are kept, so starting at 2 adds vertices 2 and 3 and leaves none
  // unvisited.
  Graph_DFS(2);
  EXPECT_EQ(First_NotVisited_DFS(), -65535);
  Clear_Graph();

  TIntArr r;
  Find_Parallel_Edges(r, {1, 2, 1}, {1, 3, 2});
  EXPECT_EQ(r, (TIntArr{0}));  // the self-joining dimension stops the scan
}

namespace {
// The fields from, to and main are the input and the expected main point; from2, to2 and sign2 are
// the arrays after sorting, where -1 marks a dimension whose ends were swapped. In the second case
// 30-20 becomes 20-30 with sign -1. The field fixed is the order in which the points are reached.
struct SortCase {
  TIntArr from, to;
  std::int32_t main;
  TIntArr from2, to2, sign2, fixed;
};
}  // namespace

TEST(TreeOrientation, Cases) {
  const SortCase cases[] = {
      {{10}, {20}, 10, {10}, {20}, {1}, {10, 20}},
      {{10, 30}, {20, 20}, 10, {10, 20}, {20, 30}, {1, -1}, {10, 20, 30}},
      {{20, 30, 40}, {10, 10, 10}, 20, {20, 10, 10}, {10, 30, 40}, {1, -1, -1}, {20, 10, 40, 30}},
      {{1, 1, 2}, {2, 3, 4}, 1, {1, 1, 2}, {2, 3, 4}, {1, 1, 1}, {1, 3, 2, 4}},
  };
  for (const auto& c : cases) {
    // The sort rewrites its arguments in place, so it works on copies of the constant case.
    TIntArr from = c.from, to = c.to, sign(from.size(), 1);
    EXPECT_EQ(Sort_PointsTree_From_MainPoint(from, to, sign), c.main);
    EXPECT_EQ(from, c.from2);
    EXPECT_EQ(to, c.to2);
    EXPECT_EQ(sign, c.sign2);
    // This takes no argument and reports on the sort just made, so it must follow that call.
    EXPECT_EQ(Sort_PointsTree_Fixed_Order(), c.fixed);
  }
}
