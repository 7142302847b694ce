#include "kernel/graphs/tree_chains.h"

#include "kernel/frame/options.h"
#include "kernel/frame/run_tables.h"
#include "kernel/graphs/graphs_tables.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/input_tables.h"
#include "kernel/input/runout_table.h"
#include "kernel/input/technology_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace vz::kernel::graphs {
namespace {

class TreeChains : public ::testing::Test {
 protected:
  void SetUp() override { clearAll(); }
  void TearDown() override { clearAll(); }
  static void clearAll() {
    frame::clearFrameTables();
    input::clearInputTables();
    clearGraphsTables();
  }
  // Technological dimension p joins vertices a and b.
  static void edge(int p, int a, int b) { TTREE_ADJ(a, b) = TTREE_ADJ(b, a) = static_cast<std::int16_t>(p); }
  std::vector<int> members(int iss) const {
    std::vector<int> v;
    for (int s = 2; s <= iss; ++s) v.push_back(msu(s));
    return v;
  }
  ChainList msu{"MSU"};
};

TEST_F(TreeChains, PathFromBToAWithItsSignsAndClosingLink) {
  // Tree over 5 vertices: 1-2 (dim 1), 2-3 (dim 2), 2-4 (dim 3), 4-5 (dim 4).
  edge(1, 1, 2);
  edge(2, 2, 3);
  edge(3, 2, 4);
  edge(4, 4, 5);
  KZ_ADJ(3, 5) = 2;
  int iss = 0;
  FindTreeChain(1, 3, 5, msu, iss, 4);
  ASSERT_EQ(iss, 4);
  EXPECT_EQ(msu(1), 4 + 2);
  EXPECT_EQ(members(iss), (std::vector<int>{4, 3, 2}));  // 5 -> 4 -> 2 -> 3
  EXPECT_EQ(WTMR(4), -1);
  EXPECT_EQ(WTMR(3), -1);
  EXPECT_EQ(WTMR(2), 1);
  EXPECT_EQ(WTMR(1), 0);

  iss = kSignModeRequest;
  msu(1) = 77;  // sign mode leaves entry 1 as the caller set it
  FindTreeChain(-1, 3, 5, msu, iss, 4);
  EXPECT_EQ(msu(1), 77);
  EXPECT_EQ(members(iss), (std::vector<int>{-4, -3, 2}));
}

TEST_F(TreeChains, NoChainCases) {
  edge(1, 3, 5);
  struct Case {
    int a, b;
  } cases[] = {{3, 3}, {0, 5}, {3, 0}, {1, 2}};
  for (const Case& c : cases) {
    int iss = 0;
    FindTreeChain(1, c.a, c.b, msu, iss, 4);
    EXPECT_EQ(iss, 0) << c.a << "-" << c.b;
    EXPECT_EQ(msu(1), 0) << "no closing link between them";
  }
  // One member from 5 to 3: downwards in both modes.
  int iss = kSignModeRequest;
  MAKE_CEP_K(3, 5, msu, iss, 4);
  EXPECT_EQ(iss, 2);
  EXPECT_EQ(msu(2), -1);
  EXPECT_EQ(WTMR(1), -1);
}

TEST_F(TreeChains, RandomTreesGiveThePathThroughTheCommonAncestor) {
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    clearAll();
    const int IT = 2 + static_cast<int>(rng() % 30);  // vertices 1..IT+1
    // Vertex v > 1 hangs on a random earlier vertex through dimension v - 1,
    // numbered in a shuffled order.
    std::vector<int> parent(IT + 2, 0), dimOf(IT + 2, 0), numbers(IT);
    std::iota(numbers.begin(), numbers.end(), 1);
    std::shuffle(numbers.begin(), numbers.end(), rng);
    for (int v = 2; v <= IT + 1; ++v) {
      parent[v] = 1 + static_cast<int>(rng() % (v - 1));
      dimOf[v] = numbers[static_cast<std::size_t>(v - 2)];
      edge(dimOf[v], parent[v], v);
    }
    const int A = 1 + static_cast<int>(rng() % (IT + 1));
    int B = 1 + static_cast<int>(rng() % (IT + 1));
    if (B == A) B = A % (IT + 1) + 1;
    // The path from B to A through their lowest common ancestor.
    std::vector<int> upB{B}, upA{A};
    for (int v = B; v != 1; v = parent[v]) upB.push_back(parent[v]);
    for (int v = A; v != 1; v = parent[v]) upA.push_back(parent[v]);
    while (upB.size() > 1 && upA.size() > 1 && upB[upB.size() - 2] == upA[upA.size() - 2]) {
      upB.pop_back();
      upA.pop_back();
    }
    std::vector<int> path(upB.begin(), upB.end());
    for (auto it = upA.rbegin() + 1; it != upA.rend(); ++it) path.push_back(*it);
    std::vector<int> expected;
    for (std::size_t i = 1; i < path.size(); ++i) {
      const int a = path[i - 1], b = path[i];
      const int dim = parent[a] == b ? dimOf[a] : dimOf[b];
      expected.push_back(b < a ? -dim : dim);
    }
    int iss = kSignModeRequest;
    FindTreeChain(-1, A, B, msu, iss, IT);
    EXPECT_EQ(members(iss), expected) << "round " << round << ": " << B << " -> " << A;
    for (int m : expected) EXPECT_EQ(WTMR(std::abs(m)), m < 0 ? -1 : 1);
  }
}

// The search as the algorithm states it, on a plain matrix: from B, the
// candidates 1..IT+1 of the current vertex in ascending order, skipping a
// vertex that a step of the path left; back one step when a vertex is
// exhausted. Returns ISS; msu gets every entry the walk wrote.
int referenceWalk(const std::vector<std::vector<int>>& adj, int A, int B, int IT, std::vector<int>& msu) {
  std::vector<int> left{0, 0}, reached{0, B};
  int iss = 1, current = B, cand = 0;
  for (;;) {
    if (++cand > IT + 1) {
      cand = reached[iss];
      current = left[iss];
      left.pop_back();
      reached.pop_back();
      if (--iss < 1) return 0;
      continue;
    }
    if (adj[current][cand] == 0 || std::find(left.begin() + 1, left.end(), cand) != left.end()) continue;
    if (++iss > IT + 1) return 0;
    left.push_back(current);
    reached.push_back(cand);
    msu[iss] = adj[current][cand];
    current = cand;
    if (cand == A) return iss;
    cand = 0;
  }
}

TEST_F(TreeChains, SearchTakesTheStepsOfTheCellByCellWalk) {
  // Trees, and graphs with cycles (which a faulty scheme could give), so that
  // the walk also takes steps back; every entry of the chain list compared.
  std::mt19937 rng(11);
  for (int round = 0; round < 60; ++round) {
    clearAll();
    const int IT = 3 + static_cast<int>(rng() % 40);
    std::vector<std::vector<int>> adj(IT + 3, std::vector<int>(IT + 3, 0));
    const auto join = [&](int p, int a, int b) {
      edge(p, a, b);
      adj[a][b] = adj[b][a] = p;
    };
    int p = 0;
    for (int v = 2; v <= IT + 1; ++v)
      if (rng() % 8 != 0) join(++p, 1 + static_cast<int>(rng() % (v - 1)), v);  // some vertices stay apart
    for (int extra = round % 3 == 0 ? 0 : static_cast<int>(rng() % 6); extra > 0; --extra) {
      const int a = 1 + static_cast<int>(rng() % (IT + 1)), b = 1 + static_cast<int>(rng() % (IT + 1));
      if (a != b && adj[a][b] == 0) join(++p, a, b);
    }
    for (int k = 0; k < 8; ++k) {
      const int A = static_cast<int>(rng() % (IT + 2)), B = static_cast<int>(rng() % (IT + 2));
      std::vector<int> expected(kChainListSize + 1, 0);
      for (int s = 1; s <= kChainListSize; ++s) msu(s) = 0;
      const int want = referenceWalk(adj, A, B, IT, expected);
      int iss = 0;
      FindTreeChain(1, A, B, msu, iss, IT);
      ASSERT_EQ(iss, want) << "round " << round << ": " << B << " -> " << A;
      for (int s = 2; s <= kChainListSize; ++s) ASSERT_EQ(msu(s), expected[s]) << "entry " << s << ", round " << round;
    }
  }
}

class RunoutRemoval : public TreeChains {
 protected:
  // Dimensions 1..8: 1 and 2 the blank (op 5); 3..8 op 10 from base 1, except
  // 6 from base 2. Machined surfaces 13..18 of 3..8.
  void SetUp() override {
    TreeChains::SetUp();
    auto& t = input::TTR_DIMS;
    t.NTTR = 8;
    for (int i = 1; i <= 8; ++i) {
      t.NOP(i) = i <= 2 ? 5 : 10;
      t.TH(i) = i == 6 ? 2 : 1;
      t.TK(i) = 10 + i;
    }
    // Runout entries: surfaces 15, 17, 18 in direction 1, 14 in direction 2.
    const int surf[] = {15, 17, 14, 18};
    const int dir[] = {1, 1, 2, 1};
    input::IL = 4;
    for (int j = 1; j <= 4; ++j) {
      input::LK(j) = surf[j - 1];
      input::BIEN_TABLES.LDIR(j) = dir[j - 1];
    }
  }
  void chain(std::vector<int> m) {
    msu(1) = 99;
    for (std::size_t i = 0; i < m.size(); ++i) msu(static_cast<long>(i) + 2) = m[i];
  }
  frame::CheckedList<int, 1, kTechDimCapacity> row{"row"};
};

TEST_F(RunoutRemoval, EquationRowLosesThePairAndNotesIt) {
  chain({5, 7});
  for (int i : {5, 7}) row(i) = 1;
  int iss = 3;
  PRUDBIEN(4, 0, iss, msu, row);
  EXPECT_EQ(iss, 3);
  EXPECT_EQ(row(5), 0);
  EXPECT_EQ(row(7), 0);
  EXPECT_EQ(UdBienNote(4), "[b7,b5]");
}

TEST_F(RunoutRemoval, ChainListLosesThePairsOwnPositions) {
  // 5 and 7 are not adjacent: 4 (surface 14, direction 2) lies between them
  // and stays; so does 3, whose surface carries no runout.
  chain({5, 4, -7, 3});
  int iss = 5;
  PRUDBIEN(-1, 1, iss, msu, row);
  ASSERT_EQ(iss, 3);
  EXPECT_EQ(members(iss), (std::vector<int>{4, 3}));
}

TEST_F(RunoutRemoval, PairsThatAreNoRunoutPairsStay) {
  struct Case {
    const char* name;
    std::vector<int> chain;
  } cases[] = {
      {"other base", {5, 6}},
      {"other direction", {5, 4}},
      {"neither surface carries a runout", {3, 3}},
      {"blank member first", {1, 5, 7}},
  };
  for (const Case& c : cases) {
    chain(c.chain);
    int iss = static_cast<int>(c.chain.size()) + 1;
    PRUDBIEN(-2, 1, iss, msu, row);
    EXPECT_EQ(members(iss), c.chain) << c.name;
  }
  // Each pair searches afresh: 8 (direction 1) after 4 (direction 2) finds
  // its own direction, not the one left by the pair before.
  chain({4, 3, 8});
  int iss = 4;
  PRUDBIEN(-3, 1, iss, msu, row);
  EXPECT_EQ(members(iss), (std::vector<int>{4, 3, 8}));
}

}  // namespace
}  // namespace vz::kernel::graphs
