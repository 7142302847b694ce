#include "kernel/graphs/chain_search.h"

#include "kernel/graphs/tests/graphs_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace vz::kernel::graphs {
namespace {

using ChainSearch = GraphsTest;

std::vector<std::vector<int>> chainsOf(const ChainSet& s) { return s.chains; }

// Vertex 3 is offered from state 1 (its own line, edge 3) and from state 2
// (an alternative, edge 4); states 1 and 2 come from the root.
void alternativesOfOneState() { GraphsTest::edges({{0, 1}, {0, 2}, {1, 3}, {2, 3}}); }

TEST_F(ChainSearch, EqualChainsThroughAlternativesAreAllKeptLowerEdgesFirst) {
  alternativesOfOneState();
  int status = -1;
  const ChainSet s = BUTRIM(4, 4, 0, 3, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(s.L, 2);
  EXPECT_EQ(chainsOf(s), (std::vector<std::vector<int>>{{3, 1}, {4, 2}}));
}

TEST_F(ChainSearch, TwoAlternativesOfOneStateNeverFollowEachOther) {
  // From state 1 to state 2 the way over vertex 3 would pass both lines
  // that make vertex 3: only the way over the root is a chain.
  alternativesOfOneState();
  int status = -1;
  const ChainSet s = BUTRIM(4, 4, 1, 2, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(chainsOf(s), (std::vector<std::vector<int>>{{2, 1}}));
}

TEST_F(ChainSearch, ChainEndingAtTheRootAndUnjoinedParts) {
  edges({{0, 1}, {1, 2}, {3, 4}});
  int status = -1;
  const ChainSet toRoot = BUTRIM(5, 3, 2, 0, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(chainsOf(toRoot), (std::vector<std::vector<int>>{{1, 2}}));
  const ChainSet none = BUTRIM(5, 3, 0, 4, status);
  EXPECT_EQ(status, kChainNotReached);
  EXPECT_EQ(none.NCH(), 0);
}

TEST_F(ChainSearch, AddCepStoresEveryChainWithItsWeight) {
  alternativesOfOneState();
  for (int e = 1; e <= 4; ++e) T_GRAPH.GVes(e) = e;  // chain {3, 1} weighs 4, chain {4, 2} weighs 6
  std::int32_t scale = 0;
  AddCep(120, 0, 3, scale);
  const CepTable& s = CEP_TABLE;
  ASSERT_EQ(s.IKCEP, 2);
  EXPECT_EQ(s.NCEPM, 4);
  EXPECT_EQ((std::vector<int>{s.CEP(1), s.CEP(2), s.CEP(3), s.CEP(4)}), (std::vector<int>{3, 1, 4, 2}));
  EXPECT_EQ(s.VCEP(1), 3000);  // 0.5 + 12000 / 4
  EXPECT_EQ(s.VCEP(2), 2000);  // 0.5 + 12000 / 6
  AddCep(120, 0, 7, scale);    // no such vertex: nothing stored
  EXPECT_EQ(s.IKCEP, 2);
  EXPECT_EQ(ChainSearchStatus, kChainNotReached);
}

}  // namespace
}  // namespace vz::kernel::graphs
