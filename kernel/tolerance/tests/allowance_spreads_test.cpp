// The resulting tolerances of allowance closing links, by chain length
// around the threshold LGAUSS that switches a chain from the sum of its
// members to the probabilistic sum: chains of LGAUSS - 1, LGAUSS and
// LGAUSS + 1 members (and the rest of 1..7) for several LGAUSS, and a chain
// whose probabilistic sum exceeds the plain sum, so that its largest member
// enters linearly. The expected value is computed in double from the
// formulas of the method:
//   members d_i;  S0 = sum d_i,  S1 = sum (0.38 d_i)^2,  S2 = sum d_i^2;
//   m < LGAUSS:   T = S0;
//   otherwise     lambda = 1/3 + 0.183 / S0 x (3 sqrt(S1) - sqrt(S2))
//                 (0.38 for one member), T = sqrt(S1) / lambda, and when
//                 T > S0: T = sqrt(S1 - (0.38 dmax)^2) / lambda + dmax,
//                 at most S0.

#include "kernel/input/dbf_table.h"
#include "kernel/tolerance/closing_link_tables.h"
#include "kernel/tolerance/closing_links.h"
#include "kernel/tolerance/position_tables.h"
#include "kernel/tolerance/result_tables.h"
#include "kernel/tolerance/techdim_tolerances.h"
#include "kernel/tolerance/tests/tolerance_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vz::kernel::tolerance {
namespace {

double expectedSpread(const std::vector<double>& d, int lgauss) {
  double S0 = 0, S1 = 0, S2 = 0, dmax = 0;
  for (double x : d) {
    S0 += x;
    S1 += (0.38 * x) * (0.38 * x);
    S2 += x * x;
    dmax = std::max(dmax, x);
  }
  if (static_cast<int>(d.size()) < lgauss) return S0;
  const double lambda = d.size() == 1 ? 0.38 : 1.0 / 3.0 + 0.183 / S0 * (3.0 * std::sqrt(S1) - std::sqrt(S2));
  double T = std::sqrt(S1) / lambda;
  if (T > S0) T = std::min(std::sqrt(std::max(S1 - (0.38 * dmax) * (0.38 * dmax), 0.0)) / lambda + dmax, S0);
  return T;
}

// The tolerances of the eight technological dimensions; the chains of
// length m are the dimensions 1..m, with alternating signs.
const std::vector<double> kTols = {0.05, 0.12, 0.03, 0.08, 0.2, 0.04, 0.1, 0.06};

class AllowanceSpreads : public testing::ToleranceTest {
 protected:
  /// IT = 10 dimensions; equations 1..7 the allowances of chains 1..m,
  /// equation 8 the allowance of the chain 9, 10 (0.3, 0.004: a dominating
  /// member), equations 9 and 10 design links without members or tolerance.
  void direction() {
    auto& t = input::TTR_DIMS;
    t.NTTR = 10;
    for (int I = 1; I <= 10; ++I) {
      t.NOP(I) = 10 * I;
      t.TH(I) = I;
      t.TK(I) = I + 1;
      t.TTR(I) = I;
      t.KPR(I) = 1.0f;
      t.KT(I) = 11;
      TexDop(I) = I <= 8 ? static_cast<float>(kTols[static_cast<std::size_t>(I - 1)]) : (I == 9 ? 0.3f : 0.004f);
      TexNom(I) = 20.0f;
    }
    for (int J = 1; J <= 7; ++J)
      for (int I = 1; I <= J; ++I) TMR(J, I) = I % 2 == 0 ? -1 : 1;
    TMR(8, 9) = 1;
    TMR(8, 10) = -1;
    TMR(8, 1) = 0;
    designDims({{1, 11}, {2, 11}});  // the closing links of equations 9 and 10
    IKLIST(1) = {9, 11};
    IKLIST(2) = {10, 12};
    IKLISTCount = 2;
    graphs::IZ = 8;
    for (int J = 1; J <= 8; ++J) IZLIST(J) = {J, 12 + J};
    IZLISTCount = 8;
    for (int J = 1; J <= 10; ++J) ZamDop(J) = 0.0f;  // no prescribed tolerance: nothing is widened
  }
};

TEST_F(AllowanceSpreads, ChainLengthsAroundTheSwitchOfTheSummationMethod) {
  // Equation 8 holds the members 0.3 and 0.004: two members.
  const std::vector<double> dominating = {0.3, 0.004};
  for (int lgauss : {1, 2, 3, 4, 5, 6, 7, 8}) {
    clearAll();
    SetUp();
    direction();
    frame::Opt.LGAUSS = lgauss;
    frame::Opt.POGR = 0.5f;
    frame::Opt.ZKPR = 1.0f;
    TMNNN();
    for (int J = 1; J <= 7; ++J) {
      const std::vector<double> d(kTols.begin(), kTols.begin() + J);
      const double want = expectedSpread(d, lgauss);
      EXPECT_NEAR(ZamDop(J), want, 2e-6 * want) << "LGAUSS " << lgauss << ", chain of " << J;
    }
    const double want = expectedSpread(dominating, lgauss);
    EXPECT_NEAR(ZamDop(8), want, 2e-6 * want) << "LGAUSS " << lgauss << ", dominating member";
    for (int I = 1; I <= 10; ++I) EXPECT_FLOAT_EQ(TexDop(I), I <= 8 ? kTols[static_cast<std::size_t>(I - 1)] : (I == 9 ? 0.3f : 0.004f));
  }
}

// A chain of one large and several small members whose probabilistic sum
// lies above the plain sum ends between its largest member and the plain
// sum: 0.3 + 0.004 + 0.004 (worked: S0 = 0.308, sqrt S1 = 0.114020,
// sqrt S2 = 0.300053, lambda = 0.358292, sqrt S1 / lambda = 0.318232 > S0;
// sqrt(S1 - (0.38 x 0.3)^2) = 0.0021496, / lambda = 0.0059996, + 0.3 =
// 0.3060).
TEST_F(AllowanceSpreads, DominatingMemberEntersLinearly) {
  direction();
  TMR(8, 1) = 0;
  TexDop(1) = 0.004f;
  for (int J = 1; J <= 7; ++J)
    for (int I = 1; I <= 10; ++I) TMR(J, I) = 0;
  for (int J = 1; J <= 7; ++J) TMR(J, J + 1) = 1;  // keep the other allowances to one member each
  TMR(8, 1) = 1;
  frame::Opt.LGAUSS = 3;
  frame::Opt.POGR = 0.5f;
  TMNNN();
  EXPECT_NEAR(ZamDop(8), 0.3060, 5e-5);
  EXPECT_NEAR(ZamDop(8), expectedSpread({0.3, 0.004, 0.004}, 3), 2e-6);
  frame::Opt.LGAUSS = 4;  // one member short of the switch: the plain sum
  for (int J = 1; J <= 10; ++J) ZamDop(J) = 0.0f;
  TMNNN();
  EXPECT_NEAR(ZamDop(8), 0.308, 1e-6);
}


// In a direction after the runout pass, the runout share of an allowance's
// row comes out of its prescribed tolerance and half of it onto its minimal
// value, for the machined surfaces of the runout kinds only (2, 3, 7, 8);
// the runout chain of a design link takes 3 sqrt(sum T^2 / 9) = sqrt(sum T^2)
// out of its tolerance. Three held dimensions 1 -> 2 -> 3 -> 4; design link 1
// (surfaces 1 - 2, +-0.5) the chain of dimension 1, with the runout chain
// b1 + b2 of 0.03 and 0.04: sqrt(0.0009 + 0.0016) = 0.05; allowance 1 the
// chain 1, 2 ending on surface 3 (prescribed 0.2, share of its row 0.03,
// minimum 0.5), allowance 2 the chain 2, 3 ending on surface 4 (0.3, share
// 0.02, minimum 0.4).
class RunoutSharesOfAllowances : public testing::ToleranceTest {
 protected:
  void direction(int kind, int prinbien, int shares) {
    input::SetDBFdir(std::string(VZ_BIN_DIR) + "/EXT");  // the grade tables of the closing check
    techDims({{1, 2}, {2, 3}, {3, 4}});
    vertices(4);
    auto& t = input::TTR_DIMS;
    for (int i = 1; i <= 3; ++i) {
      graphs::X(i) = 10.0f * static_cast<float>(i - 1);
      t.BOZ(i) = 0.01f;  // held, well within every closing link
      t.HOZ(i) = -0.01f;
      t.KT(i) = 12;
      LAMI(i) = kMemberDispersion;
    }
    graphs::X(4) = 30.0f;
    t.ZMAX(2) = 0.2f;
    t.ZMAX(3) = 0.3f;
    designDims({{1, 2}});
    auto& k = input::TKR_DIMS;
    k.TKRROW(1) = 1;
    k.Tcoff(1) = 1.0f;
    k.P(1) = 10.0f;
    k.BO(1) = 0.5f;
    k.HO(1) = -0.5f;
    k.MZLS(1) = 1;
    k.MZLS(2) = kind;  // the kind of every surface that closes no design link
    IKLIST(1) = {1, 4};
    IKLISTCount = 1;
    IZLIST(1) = {2, 5};
    IZLIST(2) = {3, 6};
    IZLISTCount = 2;
    graphs::IZ = 2;
    graphs::ZMINA(1) = 0.5f;
    graphs::ZMINA(2) = 0.4f;
    TMR(1, 1) = 1;
    TMR(2, 1) = 1;
    TMR(2, 2) = 1;
    TMR(3, 2) = 1;
    TMR(3, 3) = 1;
    wZBienCount = shares;
    wZBien(1) = 0.03f;
    wZBienRow(1) = t.TTR(2);
    wZBien(2) = 0.02f;
    wZBienRow(2) = t.TTR(3);
    auto& ikr = graphs::IKR;
    ikr.DET_RING = 1;
    ikr.KKH(1) = 1;
    ikr.KKK(1) = 2;
    ikr.DopUr(1) = 1;
    ikr.DopUr(2) = 2;
    ikr.DopUr(3) = graphs::kChainEndMark;
    ikr.DopUrEnd = 3;
    BienTexDop(1) = 0.03f;
    BienTexDop(2) = 0.04f;
    frame::Opt.PRINBIEN = prinbien;
    frame::Opt.LGAUSS = 5;
  }
};

TEST_F(RunoutSharesOfAllowances, ByKindOfTheMachinedSurfaceAndByPass) {
  struct Case {
    int kind, prinbien, shares;
    double given2, share2, min2, given3, share3, min3;  // allowance 1 (equation 2), allowance 2 (equation 3)
    double design, designShare;                         // design link 1
  };
  const Case cases[] = {
      {2, 2, 2, 0.17, 0.03, 0.515, 0.28, 0.02, 0.41, 0.95, 0.05},
      {3, 2, 2, 0.17, 0.03, 0.515, 0.28, 0.02, 0.41, 0.95, 0.05},
      {7, 2, 2, 0.17, 0.03, 0.515, 0.28, 0.02, 0.41, 0.95, 0.05},
      {8, 2, 2, 0.17, 0.03, 0.515, 0.28, 0.02, 0.41, 0.95, 0.05},
      {1, 2, 2, 0.2, 0.0, 0.5, 0.3, 0.0, 0.4, 0.95, 0.05},
      {4, 2, 2, 0.2, 0.0, 0.5, 0.3, 0.0, 0.4, 0.95, 0.05},
      {6, 2, 2, 0.2, 0.0, 0.5, 0.3, 0.0, 0.4, 0.95, 0.05},
      {9, 2, 2, 0.2, 0.0, 0.5, 0.3, 0.0, 0.4, 0.95, 0.05},
      // Only the row of allowance 1 has a share.
      {2, 2, 1, 0.17, 0.03, 0.515, 0.3, 0.0, 0.4, 0.95, 0.05},
      // No runout pass before: no allowance share; the design link's runout
      // chain is taken out outside the runout pass whenever the part has
      // runout pairs.
      {2, 0, 2, 0.2, 0.0, 0.5, 0.3, 0.0, 0.4, 0.95, 0.05},
  };
  for (const Case& c : cases) {
    clearAll();
    SetUp();
    direction(c.kind, c.prinbien, c.shares);
    PRDOP();
    const std::string name =
        "kind " + std::to_string(c.kind) + " PRINBIEN " + std::to_string(c.prinbien) + " shares " + std::to_string(c.shares);
    EXPECT_NEAR(ZamDopGiven(2), c.given2, 1e-6) << name;
    EXPECT_NEAR(ZamBien(2), c.share2, 1e-6) << name;
    EXPECT_NEAR(graphs::ZMINA(1), c.min2, 1e-6) << name;
    EXPECT_NEAR(A5(3 + 1 + 1), c.min2, 1e-6) << name << ": the allowance's nominal";
    EXPECT_NEAR(ZamDopGiven(3), c.given3, 1e-6) << name;
    EXPECT_NEAR(ZamBien(3), c.share3, 1e-6) << name;
    EXPECT_NEAR(graphs::ZMINA(2), c.min3, 1e-6) << name;
    EXPECT_NEAR(ZamDopGiven(1), c.design, 1e-6) << name;
    EXPECT_NEAR(ZamBien(1), c.designShare, 1e-6) << name;
  }
}

}  // namespace
}  // namespace vz::kernel::tolerance
