/*
 * Checks the weight arithmetic of chains and edges on small hand-computed cases, and the text of
 * the option switches. storeOf builds chain stores in memory for the two rules, which write one
 * weight per edge into W; the switch test goes through a real options file in the temporary
 * directory.
 */
#include "kernel/graphs/chain_weights.h"

#include "kernel/frame/options.h"
#include "kernel/graphs/dimension_graphs.h"
#include "kernel/graphs/edge_weights.h"
#include "kernel/graphs/tests/graphs_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace vz::kernel::graphs {
namespace {

using ChainWeights = GraphsTest;

// A store of chains given as (weight, members).
CepTable storeOf(const std::vector<std::pair<int, std::vector<int>>>& chains) {
  CepTable s;
  for (const auto& [w, members] : chains) {
    ++s.IKCEP;
    s.VCEP(s.IKCEP) = w;
    s.KCEP(s.IKCEP) = static_cast<int>(members.size());
    // Members of all chains lie end to end, and KCEP tells where each chain stops: {1, 2} and {2,
    // 3} are stored as 1, 2, 2, 3 with lengths 2 and 2.
    for (int m : members) s.CEP(++s.NCEPM) = m;
  }
  return s;
}

TEST_F(ChainWeights, ChainWeightIsTheLinkOverItsMembersAndSaturates) {
  struct Case {
    std::vector<int> members;
    int link;
    int expected;
  };
  const Case cases[] = {
      {{100}, 100, 100},        // one edge closing a link of the same weight
      {{1, 1, 2}, 400, 10000},  // 0.5 + 40000 / 4 = 10000.5
      {{1}, 32000, 32000},      // 3200000 is beyond the largest weight: saturated, the run goes on
      {{3}, 1, 33},             // 100 / 3 = 33.3
  };
  for (const Case& c : cases) {
    float sum = 0.0f;
    for (int m : c.members) sum = quasiSumStep(sum, m);
    std::int32_t scale = 0;
    EXPECT_EQ(chainWeight(sum, c.link, scale, 1), c.expected) << c.link;
    EXPECT_EQ(scale, 100);
  }
}

TEST_F(ChainWeights, MaximumRuleGivesTheHeaviestChainWhateverTheOrder) {
  for (bool heavyFirst : {false, true}) {
    CepTable s = heavyFirst ? storeOf({{500, {1}}, {300, {1, 2}}}) : storeOf({{300, {1, 2}}, {500, {1}}});
    std::vector<int> W(4, 0);
    maximumRule(s, W);
    // Edge e stands at W[e - 1]. Edge 1 lies in both chains and takes 500, edge 2 only in the
    // lighter one, and edges 3 and 4 in none.
    EXPECT_EQ(W, (std::vector<int>{500, 300, 0, 0}));
  }
}

TEST_F(ChainWeights, SpreadRuleLiftsLinkedChainsToTheirHeaviest) {
  CepTable s = storeOf({{700, {1, 2}}, {200, {2, 3}}, {300, {4}}});
  std::vector<int> W(5, 0);
  spreadRule(s, W);
  // Edge 3 gets 700 although its own chain weighs 200, because that chain shares edge 2 with the
  // heaviest. Edge 4 has no such link and keeps 300.
  EXPECT_EQ(W, (std::vector<int>{700, 700, 700, 300, 0}));
  EXPECT_EQ(s.IKCEP, 1) << "every chain fixed is taken out of the store, the last one ends the rule";
}

TEST_F(ChainWeights, CombinationGivesDesignPrecedence) {
  int w2 = 0;
  EXPECT_EQ(combineEdgeWeight(600, w2, 0), 1);
  EXPECT_EQ(combineEdgeWeight(600, w2, 250), 250);
  // 31500 + 600 would be 32100, so the result is capped at 32000.
  w2 = 31500;
  EXPECT_EQ(combineEdgeWeight(600, w2, 250), 32000);
  EXPECT_EQ(w2, 32000) << "the raised design weight stays in GVes2";
  // Set anew because the call before changed it. 40 + 600 gives 640, and the larger 900 is
  // ignored.
  w2 = 40;
  EXPECT_EQ(combineEdgeWeight(600, w2, 900), 640);
  EXPECT_EQ(precedenceOffset(100, 250, false), 350);
  EXPECT_EQ(precedenceOffset(100, 250, true), 0);
}

TEST_F(ChainWeights, EdgeWeightFromToleranceOrGrade) {
  EXPECT_EQ(edgeWeight(0.1f - -0.05f, 12, false), 150);
  EXPECT_EQ(edgeWeight(0.15f, 12, true), 1200);
  // A width of 40 would give 40000 at the scale of the first case and is capped.
  EXPECT_EQ(edgeWeight(40.0f, 12, false), 32000);
  EXPECT_EQ(edgeWeight(0.0f, 0, false), 0);
}

TEST_F(ChainWeights, SwitchLineWithoutTheOptionAndWithIt) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "vz_graphs_optfl";
  fs::create_directories(dir);
  const auto switchesFor = [&](const std::string& options) {
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // read.
    std::ofstream(dir / "VORTENA.OPT") << "[OPTIONS]\n" << options;
    frame::readProjectOptionsFrom(dir.string() + "/");
    return switchCells();
  };
  EXPECT_EQ(switchesFor("PRINDAN=0\n"), "1+  2+  3-  4-  5-  6-  7-  ");
  // Naming switches replaces the default pair 1 and 2, and 9 has no cell.
  EXPECT_EQ(switchesFor("OPTFL=3,4,9\n"), "1-  2-  3+  4+  5-  6-  7-  ");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vz::kernel::graphs
