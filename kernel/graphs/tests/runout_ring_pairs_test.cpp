/*
 * Checks how runout entries are paired into rings, how the tolerances of a dimension chain are
 * summed, and how a control chain is looked up. The table tests fill the global input and IKR
 * tables by hand, counting from 1, before calling the routine that reads them. The chain tests
 * pass their lists directly: a member m takes tolerance number |m|, whatever its sign.
 */
#include "kernel/graphs/runout_ring_pairs.h"

#include "graphs_fixture.h"
#include "kernel/graphs/chain_tables.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/runout_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vz::kernel::graphs {
namespace {

using RingPairs = GraphsTest;

TEST_F(RingPairs, PairsOfSurfacesOfRevolutionMeasuredFromOneAnother) {
  // LK, LH, VL, direction
  const std::vector<std::vector<int>> e = {{100, 0, 0, 1},    {101, 100, -1, 1}, {102, 101, -1, 1},
                                           {103, 102, -1, 2}, {1, 101, 1, 1},    {104, 101, -1, 1}};
  input::IL = static_cast<int>(e.size());
  for (int j = 1; j <= input::IL; ++j) {
    const auto& x = e[static_cast<std::size_t>(j - 1)];
    input::LK(j) = x[0], input::BIEN_TABLES.LH(j) = x[1], input::VL(j) = x[2], input::BIEN_TABLES.LDIR(j) = x[3];
  }
  // Of the six entries, 102 from 101, 103 from 102 and 104 from 101 remain, and the pairs keep the
  // order of the entries.
  MakeIKR();
  ASSERT_EQ(IKR.DET_RING, 3);  // 101 is measured from the axis and the face is no surface of revolution
  EXPECT_EQ((std::vector<int>{IKR.KKH(1), IKR.KKK(1), IKR.KKH(2), IKR.KKK(2), IKR.KKH(3), IKR.KKK(3)}),
            (std::vector<int>{101, 102, 102, 103, 101, 104}));
  EXPECT_EQ(IKR.NRingDir(1), 2);
  EXPECT_EQ(IKR.NRingDir(2), 1);
}

TEST_F(RingPairs, SpreadAndProbabilisticToleranceOfAChain) {
  struct Case {
    std::vector<int> MSU;  // entry 1 the closing link
    std::vector<float> T;
    // A negative value means that this sum is not checked for the case.
    float rss, prob;
  };
  // 0.03 and 0.04 give sqrt(0.0009 + 0.0016) = 0.05; two parts of 0.1 give 0.15291, between the
  // root sum 0.1414 and the arithmetic sum 0.2.
  const std::vector<Case> cases = {
      {{0, 1, -2}, {0.03f, 0.04f}, 0.05f, -1.0f},     {{0, 1}, {0.1f}, 0.1f, 0.1f},
      {{0, 1, -2}, {0.1f, 0.1f}, -1.0f, 0.15291f},    {{0, 1, 2, -3}, {0.1f, 0.2f, 0.05f}, -1.0f, 0.24869f},
      {{0, 3, 0}, {0.1f, 0.2f, 0.05f}, 0.05f, -1.0f},  // an empty member counts for nothing
  };
  for (const Case& k : cases) {
    const int count = static_cast<int>(k.MSU.size());
    if (k.rss >= 0.0f) {
      EXPECT_NEAR(CalcRSSDopCepK(count, k.MSU, k.T), k.rss, 1e-6f);
    }
    if (k.prob >= 0.0f) {
      EXPECT_NEAR(CalcProbDopCepK(count, k.MSU, k.T), k.prob, 1e-5f);
    }
  }
  // A count of 1 leaves only the closing link, so the tolerance 0.1 is not added.
  EXPECT_FLOAT_EQ(CalcRSSDopCepK(1, std::vector<int>{0}, std::vector<float>{0.1f}), 0.0f);
}

TEST_F(RingPairs, PrintedProbabilisticSums) {
  const std::vector<int> MSU{0, 1, -2};
  const std::vector<float> T{0.1f, 0.1f};
  EXPECT_FLOAT_EQ(CalcProbDopCepK_Print(3, MSU, T), CalcProbDopCepK(3, MSU, T));
  // S1 = 2 (0.38 x 0.1)^2, two members, the highest number 2, q = 0.351449.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "  STMRI:   0.0029 IS:  2 IL:  2   0.3514") << log[0];
}

TEST_F(RingPairs, NegativeToleranceParts) {
  const std::vector<int> MSU{0, 1, 2};
  const std::vector<float> T{0.1f, -0.05f};
  EXPECT_NE(CalcProbDopCepK(3, MSU, T), CalcProbDopCepK_Abs(3, MSU, T));
  const std::vector<float> P{0.1f, 0.05f};
  EXPECT_FLOAT_EQ(CalcProbDopCepK(3, MSU, P), CalcProbDopCepK_Abs(3, MSU, P));
}

TEST_F(RingPairs, ChainWithoutArithmeticSumGivesANumber) {
  const std::vector<int> none{0};
  EXPECT_FLOAT_EQ(CalcProbDopCepK(1, none, std::vector<float>{}), 0.0f);
  const std::vector<int> MSU{0, 1, 2};
  // The parts cancel to an arithmetic sum of 0 while their squares do not, so a quotient by that
  // sum would not be finite.
  const float v = CalcProbDopCepK(3, MSU, std::vector<float>{0.1f, -0.1f});
  EXPECT_TRUE(std::isfinite(v));
  EXPECT_GT(v, 0.0f);
}

TEST_F(RingPairs, FirstControlChainOfTheOperationAndSurfaces) {
  const int rows[][3] = {{10, 101, 102}, {20, 101, 102}, {10, 101, 102}};
  for (int r = 1; r <= 3; ++r) IKR.NOPKO(r) = rows[r - 1][0], IKR.KOH(r) = rows[r - 1][1], IKR.KOK(r) = rows[r - 1][2];
  // Row 3 repeats row 1, and the first match wins.
  EXPECT_EQ(FindCepK(10, 101, 102, 3), 1);
  EXPECT_EQ(FindCepK(20, 101, 102, 3), 2);
  // With a count of 1 the search ends before row 2, where operation 20 stands.
  EXPECT_EQ(FindCepK(20, 101, 102, 1), -1);
  EXPECT_EQ(FindCepK(10, 102, 101, 3), -1);
}

}  // namespace
}  // namespace vz::kernel::graphs
