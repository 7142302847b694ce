#include "kernel/tolerance/result_printout.h"

#include "kernel/input/drawing_tables.h"
#include "kernel/tolerance/nominal_normalisation.h"
#include "kernel/tolerance/techdim_tolerances.h"
#include "kernel/tolerance/tests/tolerance_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vz::kernel::tolerance {
namespace {

using Results = testing::ToleranceTest;

TEST(SetOtkl, KeepsTheGivenLimitOnItsSide) {
  struct Case {
    float R, U, L, C, hi, lo;
  } cases[] = {{0.3f, 0.1f, -0.1f, 1.0f, 0.15f, -0.15f},
               {0.3f, 0.2f, 0.1f, 2.0f, 0.35f, 0.05f},
               {0.1f, -0.1f, -0.3f, 1.0f, -0.1f, -0.2f},
               {0.2f, 0.0f, -0.3f, 1.0f, 0.0f, -0.2f},
               {0.2f, 0.3f, 0.0f, 1.0f, 0.2f, 0.0f}};
  for (Case c : cases) {
    float hi = 9.0f, lo = 9.0f;
    SetOtkl(c.R, c.U, c.L, hi, lo, c.C);
    EXPECT_NEAR(hi, c.hi, 1e-6f) << c.U << " " << c.L;
    EXPECT_NEAR(lo, c.lo, 1e-6f) << c.U << " " << c.L;
  }
}

TEST(CosmeticRound, TakesTheShortestValueBetweenTheBounds) {
  EXPECT_NEAR(CosmeticRound(12.31f, 12.37f), 12.35f, 1e-5f);
  EXPECT_NEAR(CosmeticRound(12.31f, 12.3456f), 12.34f, 1e-5f);
  EXPECT_EQ(CosmeticRound(5.0f, 4.0f), 4.0f);
  // No cut of 20.15 to one to four decimals (20.15, 20.149, 20.14, 20.1)
  // reaches down to 20: the cut to one decimal, never the whole number.
  EXPECT_NEAR(CosmeticRound(20.0f, 20.15f), 20.1f, 1e-5f);
}

TEST(GuaranteeShare, IsTheShareOfTheAchievedRangeWithinTheLimits) {
  EXPECT_NEAR(GuaranteeShare(10.0f, 0.02f, 0.0f, 9.99f, 10.03f), 0.5f, 1e-4f);
  EXPECT_EQ(GuaranteeShare(10.0f, 0.02f, 0.0f, 10.005f, 10.015f), 1.0f);
  EXPECT_EQ(GuaranteeShare(10.0f, 0.02f, 0.0f, 10.05f, 10.06f), 0.0f);
  EXPECT_NEAR(GuaranteeShare(10.0f, 0.02f, 0.0f, 10.01f, 10.03f), 0.5f, 1e-4f);
  EXPECT_NEAR(GuaranteeShare(10.0f, 0.02f, 0.0f, 9.99f, 10.01f), 0.5f, 1e-4f);
}

TEST(Simq, SolvesAChainSystemAndFlagsASingularOne) {
  // x1 = 30, -x1 + x2 = 5, x2 - x3 = 20: column by column.
  std::vector<std::int16_t> A = {1, -1, 0, 0, 1, 1, 0, 0, -1};
  std::vector<float> B = {30.0f, 5.0f, 20.0f};
  int KS = -1;
  Simq(A, B, 3, KS);
  EXPECT_EQ(KS, 0);
  EXPECT_NEAR(B[0], 30.0f, 1e-5f);
  EXPECT_NEAR(B[1], 35.0f, 1e-5f);
  EXPECT_NEAR(B[2], 15.0f, 1e-5f);
  std::vector<std::int16_t> S = {1, 1, 1, 1};
  std::vector<float> b = {1.0f, 2.0f};
  Simq(S, b, 2, KS);
  EXPECT_EQ(KS, 1);
}

// Systems whose first rows hold no pivot for their columns: the solver must
// take the rows in another order. Solved by hand: x2 = 10, -x1 = -30,
// -x2 + x3 = 5 gives (30, 10, 15); x3 = 4, x1 + x2 = 9, x2 = 2 gives
// (7, 2, 4).
TEST(Simq, SolvesSystemsThatNeedTheRowsSwapped) {
  struct Case {
    std::vector<std::int16_t> A;  // column by column
    std::vector<float> B, x;
  } cases[] = {{{0, -1, 0, 1, 0, -1, 0, 0, 1}, {10.0f, -30.0f, 5.0f}, {30.0f, 10.0f, 15.0f}},
               {{0, 1, 0, 0, 1, 1, 1, 0, 0}, {4.0f, 9.0f, 2.0f}, {7.0f, 2.0f, 4.0f}}};
  for (Case& c : cases) {
    int KS = -1;
    Simq(c.A, c.B, 3, KS);
    EXPECT_EQ(KS, 0);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(c.B[i], c.x[i], 1e-5f) << c.x[0] << " x" << i + 1;
  }
}

TEST_F(Results, SingularSystemStopsWithE001) {
  input::TTR_DIMS.NTTR = 2;
  TMR(1, 1) = 1;
  TMR(1, 2) = 1;
  TMR(2, 1) = 1;
  TMR(2, 2) = 1;
  std::vector<float> X(2), B = {1.0f, 2.0f};
  EXPECT_THROW(DataSimq(2, X, B), frame::KernelStop);
  EXPECT_EQ(codes().back(), "E001");
}

// The dimensions that end on a surface of the cone list are named in one
// warning, each with its operation and end surface: dimensions 2 and 3 end
// on 3 and 4 (the list), dimension 1 on 2 (not). Without such a dimension,
// no warning.
TEST_F(Results, TheDimensionsEndingOnConesAreNamedInOneWarning) {
  techDims({{0, 1}, {0, 2}, {0, 3}});
  input::CONE_SPEC(1) = 3;
  input::CONE_SPEC(2) = 4;
  input::ConeSpecCount = 2;
  ListConeSpecDims();
  // L2 and L3: the fixture's dimensions are lengths named by their number.
  EXPECT_NE(report().find(" W650 Размеры конусов: L2(оп.20 3), L3(оп.30 4)\n"), std::string::npos) << report();
  log.clear();
  input::CONE_SPEC(1) = 7;
  input::CONE_SPEC(2) = 8;
  ListConeSpecDims();
  EXPECT_EQ(report().find("W650"), std::string::npos) << report();
}

TEST(NomFromMid, PutsTheMiddleOfTheFieldAtTheGivenValue) {
  const float N = NomFromMid(20.0f, 0.0f, -0.1f);
  EXPECT_NEAR(N, 20.05f, 1e-5f);
  EXPECT_GT(N, 20.05f - 1e-6f);
}

}  // namespace
}  // namespace vz::kernel::tolerance
