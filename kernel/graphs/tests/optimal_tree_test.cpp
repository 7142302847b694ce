#include "kernel/graphs/optimal_tree.h"

#include "kernel/graphs/tests/graphs_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace vz::kernel::graphs {
namespace {

using OptimalTree = GraphsTest;

std::vector<BranchEdge> graphOf(const std::vector<std::vector<int>>& rows) {
  std::vector<BranchEdge> g;
  g.reserve(rows.size());
  for (const auto& r : rows) g.push_back({r[0], r[1], r[2]});
  return g;
}

TEST_F(OptimalTree, WithoutCyclesEveryStateTakesItsHeaviestLine) {
  // State 2 is offered from the root and from state 1; state 3 from 1 and 2.
  const auto g = graphOf({{0, 1, 5}, {0, 2, 3}, {1, 2, 9}, {1, 3, 4}, {2, 3, 6}});
  EXPECT_EQ(maximumBranching(g, 3), (std::vector<int>{0, 2, 4}));
}

TEST_F(OptimalTree, EqualWeightsPickTheEarlierLine) {
  const auto g = graphOf({{0, 1, 5}, {0, 2, 7}, {1, 2, 7}});
  EXPECT_EQ(maximumBranching(g, 2), (std::vector<int>{0, 1}));
}

TEST_F(OptimalTree, MutualBasesAreContractedAndExpanded) {
  // States 1 and 2 are each offered as the other's base, both also from the
  // root; the mutual lines are the heaviest into their states. The cycle is
  // contracted, the better re-weighted root line (into 2) is chosen and the
  // cycle line into 2 is dropped on expansion.
  const auto g = graphOf({{0, 1, 10}, {2, 1, 50}, {0, 2, 20}, {1, 2, 40}});
  EXPECT_EQ(maximumBranching(g, 2), (std::vector<int>{2, 1}));
}

TEST_F(OptimalTree, ChosenLinesReplaceTheDimensionsInLineOrder) {
  // The same two states through EDMOND: surfaces 5 and 7, root surface 1.
  input::TtrDims& t = input::TTR_DIMS;
  edges({{0, 1}, {2, 1}, {0, 2}, {1, 2}}, {10, 50, 20, 40});
  t.TK(0) = 1;
  t.TK(1) = 5;
  t.TK(2) = 7;
  for (int e = 1; e <= 4; ++e) {
    T_GRAPH.GTTR(e) = 10 + e;
    T_GRAPH.GTBO(e) = 0.01f * e;
    T_GRAPH.GTHO(e) = -0.01f * e;
    T_GRAPH.GTKT(e) = 7 + e;
    T_GRAPH.GTNL(e) = e % 2 ? 1 : -1;
    T_GRAPH.GTKPR(e) = 1.0f;
  }
  EDMOND();
  ASSERT_EQ(EdmG_O.NE, 2);
  EXPECT_EQ(EdmG_O.edge(1), 3);
  EXPECT_EQ(EdmG_O.edge(2), 2);
  // Written in T-edge order: dimension 1 is line 2 (base: state 2, surface 7),
  // dimension 2 is line 3 (base: the root, surface 1).
  EXPECT_EQ(t.TH(1), 7);
  EXPECT_EQ(t.TTR(1), 12);
  EXPECT_FLOAT_EQ(t.BOZ(1), 0.02f);
  EXPECT_EQ(t.KT(1), 9);
  EXPECT_EQ(t.NL(1), -1);
  EXPECT_EQ(t.TH(2), 1);
  EXPECT_EQ(t.TTR(2), 13);
  EXPECT_FLOAT_EQ(t.HOZ(2), -0.03f);
}

// All spanning branchings rooted at 0 by brute force: one incoming edge per
// vertex, every vertex reaching the root; the best total weight (-1: none).
long long bruteForceBest(const std::vector<BranchEdge>& g, int n) {
  std::vector<std::vector<int>> into(static_cast<std::size_t>(n) + 1);
  for (std::size_t i = 0; i < g.size(); ++i) into[static_cast<std::size_t>(g[i].to)].push_back(static_cast<int>(i));
  std::vector<int> pick(static_cast<std::size_t>(n) + 1, -1);
  long long best = -1;
  std::function<void(int)> choose = [&](int v) {
    if (v > n) {
      long long total = 0;
      for (int u = 1; u <= n; ++u) {
        int x = u, steps = 0;
        while (x != 0 && steps <= n) {
          x = g[static_cast<std::size_t>(pick[static_cast<std::size_t>(x)])].from;
          ++steps;
        }
        if (x != 0) return;  // a cycle
        total += g[static_cast<std::size_t>(pick[static_cast<std::size_t>(u)])].weight;
      }
      best = std::max(best, total);
      return;
    }
    for (int e : into[static_cast<std::size_t>(v)]) {
      pick[static_cast<std::size_t>(v)] = e;
      choose(v + 1);
    }
  };
  choose(1);
  return best;
}

TEST_F(OptimalTree, AgreesWithBruteForceOnSmallRandomGraphs) {
  std::mt19937 rng(20261215);
  int compared = 0;
  for (int round = 0; round < 3000; ++round) {
    const int n = 2 + static_cast<int>(rng() % 5);  // 3..7 vertices with the root
    std::vector<BranchEdge> g;
    for (int v = 1; v <= n; ++v) {
      const int lines = 1 + static_cast<int>(rng() % 3);
      for (int l = 0; l < lines; ++l) {
        int from = static_cast<int>(rng() % static_cast<unsigned>(n + 1));
        if (from == v) from = 0;
        g.push_back({from, v, 1 + static_cast<std::int64_t>(rng() % 12)});
      }
    }
    const long long best = bruteForceBest(g, n);
    if (best < 0) continue;  // no tree over all states: not a case the kernel accepts
    const std::vector<int> chosen = maximumBranching(g, n);
    ASSERT_EQ(static_cast<int>(chosen.size()), n) << "round " << round;
    std::vector<int> parent(static_cast<std::size_t>(n) + 1, -1);
    long long total = 0;
    for (int e : chosen) {
      const BranchEdge& b = g[static_cast<std::size_t>(e)];
      ASSERT_EQ(parent[static_cast<std::size_t>(b.to)], -1) << "round " << round << ": two lines into " << b.to;
      parent[static_cast<std::size_t>(b.to)] = b.from;
      total += b.weight;
    }
    for (int u = 1; u <= n; ++u) {
      int x = u, steps = 0;
      while (x != 0 && steps++ <= n) x = parent[static_cast<std::size_t>(x)];
      ASSERT_EQ(x, 0) << "round " << round << ": state " << u << " does not hang from the root";
    }
    EXPECT_EQ(total, best) << "round " << round;
    ++compared;
  }
  EXPECT_GT(compared, 1000);
}

}  // namespace
}  // namespace vz::kernel::graphs
