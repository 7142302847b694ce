#include "kernel/tolerance/closing_sums.h"

#include "kernel/tolerance/chain_equation_tables.h"
#include "kernel/tolerance/closing_link_tables.h"
#include "kernel/tolerance/closing_surfaces.h"
#include "kernel/tolerance/position_tables.h"
#include "kernel/tolerance/tests/tolerance_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace vz::kernel::tolerance {
namespace {

class ClosingSums : public testing::ToleranceTest {
 protected:
  // Equation J with the given member tolerances on dimensions 1..n.
  static void equation(int J, const std::vector<float>& tols, int firstDim = 1) {
    for (std::size_t k = 0; k < tols.size(); ++k) {
      const int I = firstDim + static_cast<int>(k);
      TMR(J, I) = (k % 2 == 0) ? 1 : -1;
      TexDop(I) = tols[k];
    }
  }
  static void dispersion(int n) {
    for (int I = 1; I <= n; ++I) LAMI(I) = kMemberDispersion;
  }
};

TEST_F(ClosingSums, DispersionCoefficients) {
  dispersion(10);
  equation(1, {0.1f}, 1);
  equation(2, {0.2f, 0.2f, 0.2f, 0.2f}, 2);
  equation(3, {0.0f, 0.0f, 0.0f}, 6);
  equation(4, {0.0f}, 9);
  for (int J = 1; J <= 4; ++J) CalcLAMS(LAMI, LAMS, 10, J);
  EXPECT_FLOAT_EQ(LAMS(1), 0.38f);
  EXPECT_NEAR(LAMS(2), 0.346143f, 1e-6f);
  EXPECT_NEAR(LAMS(3), 366.33f, 0.01f);
  EXPECT_FLOAT_EQ(LAMS(4), 0.38f);

  const std::vector<float> upper(10, 0.1f), lower(10, -0.1f), zero(10, 0.0f);
  // One member: its own tolerance; four equal members t: 0.76 t / 0.346143.
  TMR.clear();
  TMR(1, 3) = -1;
  EXPECT_FLOAT_EQ(ProbClosingTol(10, 1, upper, lower), 0.2f);
  for (int I = 1; I <= 4; ++I) TMR(2, I) = 1;
  EXPECT_NEAR(ProbClosingTol(10, 2, upper, lower), 2.1956f * 0.2f, 1e-4f);
  // No member, or members without tolerance: no spread, and no NaN.
  EXPECT_EQ(ProbClosingTol(10, 5, upper, lower), 0.0f);
  EXPECT_EQ(ProbClosingTol(10, 2, zero, zero), 0.0f);
}

// One link that takes nearly the whole chain: the closing coefficient then
// stays near 0.359 instead of reaching the link's own 0.38, and the root of
// the squares divided by it would exceed the plain sum of the links. The
// probabilistic range is held to the worst case; chains of like links keep
// the formula's value. The expectation is the formula in double.
TEST_F(ClosingSums, DominatingLinkKeepsTheRangeWithinTheWorstCase) {
  struct Case {
    std::vector<float> tols;
    bool bounded;  // the formula alone would exceed the sum
  } cases[] = {
      {{0.25f, 0.008f}, true},       // 0.2654 by the formula, 0.258 in the worst case
      {{0.4f, 0.01f, 0.01f}, true},  // three links, one of them dominating
      {{1.0f, 0.001f}, true},        // the limit: the formula gives 1.058 of the sum
      {{0.1f, 0.1f}, false},         // two like links: 0.7645 of the sum
      {{0.2f, 0.1f, 0.05f, 0.02f}, false},
  };
  for (const Case& c : cases) {
    TMR.clear();
    const int n = static_cast<int>(c.tols.size());
    dispersion(n);
    std::vector<float> upper(static_cast<std::size_t>(n)), lower(static_cast<std::size_t>(n));
    double sum = 0, s2 = 0;
    for (int I = 1; I <= n; ++I) {
      const float t = c.tols[static_cast<std::size_t>(I - 1)];
      TMR(1, I) = I % 2 == 0 ? -1 : 1;
      upper[static_cast<std::size_t>(I - 1)] = t / 2;
      lower[static_cast<std::size_t>(I - 1)] = -t / 2;
      sum += t;
      s2 += double(t) * t;
    }
    // sqrt(S1) = 0.38 sqrt(S2): lambda = 1/3 + 0.183 / S0 x (3 x 0.38 - 1) sqrt(S2).
    const double lambda = 1.0 / 3.0 + 0.183 / sum * 0.14 * std::sqrt(s2);
    const double formula = 0.38 * std::sqrt(s2) / lambda;
    ASSERT_EQ(formula > sum, c.bounded) << c.tols.size() << " links: " << formula << " vs " << sum;
    const float got = ProbClosingTol(n, 1, upper, lower);
    EXPECT_NEAR(got, std::min(formula, sum), 1e-5 * sum) << c.tols.size() << " links, sum " << sum;
    EXPECT_LE(got, static_cast<float>(sum) * (1 + 1e-6f));
    EXPECT_GE(got, std::sqrt(s2) * (1 - 1e-6)) << "never below the normal law";
  }
}

TEST_F(ClosingSums, EquationWithoutMembersStops) {
  dispersion(3);
  EXPECT_THROW(CalcLAMS(LAMI, LAMS, 3, 1), frame::KernelStop);
  EXPECT_NE(report().find("Не найден ни один компонент для уравнения"), std::string::npos);
}

TEST_F(ClosingSums, RandomChainsAgreeWithTheSumAndTheFormulaInDouble) {
  std::mt19937 rng(20261215);
  std::uniform_int_distribution<int> size(3, 8);
  std::uniform_real_distribution<float> tol(0.005f, 0.4f);
  dispersion(kEquationCapacity);
  const int chains = 10;
  std::vector<std::vector<float>> tols(chains);
  int dim = 1;
  for (int J = 1; J <= chains; ++J) {
    for (int k = size(rng); k > 0; --k) tols[J - 1].push_back(tol(rng));
    equation(J, tols[J - 1], dim);
    dim += static_cast<int>(tols[J - 1].size());
  }
  // Every equation closed by an allowance, so that its closing tolerance is summed.
  const int IT = dim - 1;
  for (int J = 1; J <= IT; ++J) {
    IZLIST(J) = {J, 1000 + J};
    LAMS(J) = kMaxMinMethod;
  }
  IZLISTCount = IT;
  graphs::IZ = IT;
  input::TTR_DIMS.NTTR = IT;
  TDNN05(LAMI, LAMS, IT);
  std::vector<float> upper(kEquationCapacity, 0.0f), lower(kEquationCapacity, 0.0f);
  for (int I = 1; I < dim; ++I) upper[static_cast<std::size_t>(I - 1)] = TexDop(I);
  for (int J = 1; J <= chains; ++J) {
    double sum = 0, s1 = 0, s2 = 0;
    for (float t : tols[J - 1]) {
      sum += t;
      s1 += (0.38 * t) * (0.38 * t);
      s2 += double(t) * t;
    }
    EXPECT_NEAR(ZamDop(J), sum, 1e-5 * sum) << "worst case, chain " << J;
    const double lambda = 1.0 / 3.0 + (0.183 / sum) * (3.0 * std::sqrt(s1) - std::sqrt(s2));
    const double prob = std::min(std::sqrt(s1) / lambda, sum);
    EXPECT_NEAR(ProbClosingTol(dim - 1, J, upper, lower), prob, 1e-5 * prob) << "probabilistic, chain " << J;
  }
}

TEST_F(ClosingSums, AllowanceClosingTolerancesAndMemberTexts) {
  dispersion(12);
  input::TTR_DIMS.NTTR = 12;
  for (int J = 1; J <= 12; ++J) IZLIST(J) = {J, 20 + J};
  IZLISTCount = 12;
  graphs::IZ = 12;
  for (int J = 4; J <= 12; ++J) LAMS(J) = kMaxMinMethod;
  for (int I : {1, 3, 12}) {
    TMR(1, I) = 1;
    TexDop(I) = 0.1f;
  }
  // Equation 3: a probabilistic sum above the plain sum takes its largest member linearly.
  for (int I : {4, 5}) TMR(3, I) = 1;
  TexDop(4) = 0.3f;
  TexDop(5) = 0.01f;
  LAMS(1) = kMaxMinMethod;
  LAMS(2) = kMaxMinMethod;
  LAMS(3) = 0.1f;
  ZamDop(2) = -0.4f;
  TDNN05(LAMI, LAMS, 12);
  EXPECT_EQ(CEPZTEXT(1), frame::fitWidth(":<b1+b3+b12>", 40));
  EXPECT_EQ(CEPZTEXT(2), frame::fitWidth(":<>", 40));
  EXPECT_FLOAT_EQ(ZamDop(1), 0.3f);
  EXPECT_FLOAT_EQ(ZamDop(2), 0.0f) << "no members: nothing summed";
  EXPECT_GT(ZamDop(3), 0.3f);
  EXPECT_LE(ZamDop(3), 0.31f);
}

class SurfaceLists : public testing::ToleranceTest {
 protected:
  void SetUp() override {
    ToleranceTest::SetUp();
    designDims({{10, 20}, {20, 30}});
    auto& t = input::TTR_DIMS;
    t.NTTR = 4;
    const int nop[] = {5, 5, 5, 10};
    const int tk[] = {10, 20, 30, 20};
    for (int i = 1; i <= 4; ++i) {
      t.NOP(i) = nop[i - 1];
      t.TK(i) = tk[i - 1];
      t.TH(i) = 1;
    }
  }
};

TEST_F(SurfaceLists, UnlinkedSurfacesAndFirstUse) {
  EXPECT_EQ(ListUnlinkedSurfs(std::vector<int>{}), " 10 30");
  EXPECT_EQ(ListUnlinkedSurfs(std::vector<int>{30}), " 10");
  input::TKR_DIMS.Tcoff(2) = 2.0f;  // 20-30 is a diameter: 30 counts as reached
  EXPECT_EQ(ListUnlinkedSurfs(), " 10");
  auto& t = input::TTR_DIMS;
  t.TK(4) = 10;
  t.NTTR = 6;
  t.NOP(5) = t.NOP(6) = 10;
  t.TK(5) = 20;
  t.TK(6) = 30;
  EXPECT_TRUE(ListUnlinkedSurfs(std::vector<int>{}).empty());

  const int tk[] = {3, 12, 7, 12};
  const int th[] = {12, 1, 1, 1};
  for (int i = 1; i <= 4; ++i) {
    t.TK(i) = tk[i - 1];
    t.TH(i) = th[i - 1];
  }
  EXPECT_EQ(SurfFirstUse(5, 12), 2);
  EXPECT_EQ(SurfFirstUse(5, 99), 0);
  EXPECT_EQ(SurfFirstUse(1, 3), 0);
  EXPECT_EQ(frame::trimRight(FirstOperSurfText(5, 12, 3, 1)), "12");
  EXPECT_TRUE(frame::isBlank(FirstOperSurfText(10, 12, 3, 4)));
}

}  // namespace
}  // namespace vz::kernel::tolerance
