// The chains of the control card: the limits a chain gives an item, the
// comparison with the card's values and the completion of what it leaves
// open, the runout items of the runout pass and the widening by the
// control-card runout chains.
#include "kernel/tolerance/control_chains.h"

#include "kernel/input/control_card.h"
#include "kernel/tolerance/result_tables.h"
#include "kernel/tolerance/tests/tolerance_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vz::kernel::tolerance {
namespace {

// The root surface 1 at 0; dimension 1 makes surface 2 at 10 (tolerance
// 0.1), dimension 2 surface 3 at 30 (tolerance 0.2), both from the root, in
// operations 10 and 20. The control dimension 2 - 3 is 20 +-0.15.
class ControlChains : public testing::ToleranceTest {
 protected:
  void SetUp() override {
    ToleranceTest::SetUp();
    techDims({{1, 2}, {1, 3}});
    auto& t = input::TTR_DIMS;
    t.TK(0) = 1;
    t.TH(1) = 1;
    t.TK(1) = 2;
    t.TH(2) = 1;
    t.TK(2) = 3;
    graphs::NV = 3;
    const float x[] = {0.0f, 10.0f, 30.0f};
    for (int v = 1; v <= 3; ++v) {
      graphs::NPOV(v) = v;
      graphs::ET(v) = 0;
      graphs::X(v) = x[v - 1];
    }
    for (int k = 1; k <= 2; ++k) {
      graphs::TTREE_ADJ(1, k + 1) = static_cast<std::int16_t>(k);
      graphs::TTREE_ADJ(k + 1, 1) = static_cast<std::int16_t>(k);
    }
    TexNom(1) = TexNomMid(1) = 10.0f;
    TexNom(2) = TexNomMid(2) = 30.0f;
    A11(1) = 0.1f;
    A12(1) = 0.0f;
    A11(2) = 0.0f;
    A12(2) = -0.2f;
    input::TableDirection = 1;
    frame::Opt.LGAUSS = 5;
    frame::Opt.PRINBIEN = 0;
  }
  // An item of surfaces 2 - 3 at operation 30 (the row of dimension 2).
  static int item(int direction, float PK, float BOK, float HOK, float Tcoff = 1.0f) {
    auto& kk = input::KK_TABLES;
    const int i = ++kk.IKK;
    kk.DrK(i) = direction;
    kk.NopK(i) = 30;
    kk.THK(i) = 2;
    kk.TKK(i) = 3;
    kk.TTRk(i) = 102;
    kk.PK(i) = PK;
    kk.BOK(i) = BOK;
    kk.HOK(i) = HOK;
    kk.TcoffK(i) = Tcoff;
    input::KK_ITEM_RECORDS(i).RKT = 1;  // the card's allowance side, 0, is to be used
    input::KK_ITEM_RECORDS(i).NLitem = 0;
    return i;
  }
  // The one control-card runout chain of the items' surfaces 2 - 3 at
  // operation 30: runouts 3 and 4.
  static void oneControlRunoutChain() {
    auto& ikr = graphs::IKR;
    ikr.IKRK = 1;
    ikr.NOPKO(1) = 30;
    ikr.KOH(1) = 2;
    ikr.KOK(1) = 3;
    ikr.KCepText(1) = "b3 +b4";
  }
  static std::vector<float> values(int i) {
    const auto& kk = input::KK_TABLES;
    return {kk.PK(i), kk.BOK(i), kk.HOK(i)};
  }
  int count(const char* code) const {
    const auto c = codes();
    return static_cast<int>(std::count(c.begin(), c.end(), code));
  }
};

bool near3(const std::vector<float>& a, const std::vector<float>& b) {
  for (std::size_t k = 0; k < 3; ++k)
    if (!(std::fabs(a[k] - b[k]) <= 1e-5f)) return false;  // NaN is never near
  return true;
}

TEST_F(ControlChains, DimensionItemsAgainstTheirChain) {
  struct Case {
    const char* name;
    float PK, BOK, HOK, Tcoff;
    std::vector<float> expected;
    const char* code;
    int side = 0;  // the card's allowance side
  };
  const Case cases[] = {
      // Nothing given, allowance side 0: the middle of the limits.
      {"open", 0.0f, 0.0f, 0.0f, 1.0f, {20.0f, 0.15f, -0.15f}, nullptr},
      // The limits are 30.1 - 9.95 = 20.15 and 29.9 - 10.05 = 19.85. Side
      // plus: the lower limit and the whole tolerance above it; side minus:
      // the upper limit and the tolerance below it.
      {"open, plus side", 0.0f, 0.0f, 0.0f, 1.0f, {19.85f, 0.3f, 0.0f}, nullptr, 1},
      {"open, minus side", 0.0f, 0.0f, 0.0f, 1.0f, {20.15f, 0.0f, -0.3f}, nullptr, -1},
      // A diameter's nominal inside the limits once brought to the chain's
      // scale: it stays, in that scale, and the deviations reach the limits.
      {"diameter inside", 40.1f, 0.0f, 0.0f, 2.0f, {20.05f, 0.1f, -0.2f}, nullptr},
      {"outside", 21.0f, 0.0f, 0.0f, 1.0f, {20.0f, 0.15f, -0.15f}, "W604"},
      // Deviations that match the chain's tolerance are kept.
      {"matching", 20.0f, 0.15f, -0.15f, 1.0f, {20.0f, 0.15f, -0.15f}, nullptr},
      // Deviations that do not: brought to the chain's tolerance.
      {"adapted", 0.0f, 0.1f, 0.0f, 1.0f, {19.85f, 0.3f, 0.0f}, "W601"},
      {"nominal off", 20.1f, 0.15f, -0.15f, 1.0f, {20.0f, 0.15f, -0.15f}, "W602"},
  };
  for (const Case& c : cases) {
    input::KK_TABLES.IKK = 0;
    log.clear();
    const int i = item(1, c.PK, c.BOK, c.HOK, c.Tcoff);
    input::KK_ITEM_RECORDS(i).NLitem = c.side;
    CntrlCalc_DIM_and_BIEN_KK();
    EXPECT_TRUE(near3(values(i), c.expected)) << c.name << ": " << ::testing::PrintToString(values(i));
    for (const char* code : {"W601", "W602", "W604", "W605"})
      EXPECT_EQ(count(code), c.code && std::string(c.code) == code ? 1 : 0) << c.name << " " << code;
    EXPECT_EQ(count("W600"), 1) << "two members: the chain is shown";
  }
  EXPECT_NE(report().find("Контрольный размер 2 - 3 (оп. 30) по цепи: K(  2 -  3)= +L2  -L1"), std::string::npos)
      << report();
}

TEST_F(ControlChains, OtherDirectionsAndTheRunoutItemsOfTheRunoutPass) {
  const int other = item(2, 0.0f, 0.0f, 0.0f);
  const int runout = item(99, 0.0f, 0.0f, 0.0f);
  const int small = item(99, 0.1f, 0.0f, 0.0f);
  CntrlCalc_DIM_and_BIEN_KK();
  EXPECT_EQ(values(other), (std::vector<float>{0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(values(runout), (std::vector<float>{0.0f, 0.0f, 0.0f})) << "no runout items outside the runout pass";

  frame::Opt.PRINBIEN = 1;
  input::TableDirection = 99;
  TexNomMid(1) = TexNomMid(2) = 0.0f;
  CntrlCalc_DIM_and_BIEN_KK();
  // Without a value the runout item takes the chain's tolerance; a smaller
  // one is kept and warned of.
  EXPECT_NEAR(input::KK_TABLES.PK(runout), 0.3f, 1e-6f);
  EXPECT_FLOAT_EQ(input::KK_TABLES.PK(small), 0.1f);
  EXPECT_EQ(count("W603"), 1);
  EXPECT_NE(report().find("заданное 0.1000 меньше расчетного 0.3000"), std::string::npos) << report();
  EXPECT_EQ(values(other), (std::vector<float>{0.0f, 0.0f, 0.0f}));
  EXPECT_NE(report().find(" B(  2 -  3)= +b2  +b1"), std::string::npos) << report();
}

// The control-card runout chains are made in the runout pass, but their
// texts join the chain shown only in the directions after it.
TEST_F(ControlChains, TheRunoutPassShowsTheChainWithoutTheControlRunoutChains) {
  oneControlRunoutChain();
  item(99, 0.0f, 0.0f, 0.0f);
  frame::Opt.PRINBIEN = 1;
  input::TableDirection = 99;
  TexNomMid(1) = TexNomMid(2) = 0.0f;
  CntrlCalc_DIM_and_BIEN_KK();
  ASSERT_EQ(count("W600"), 1);
  EXPECT_NE(report().find(" B(  2 -  3)= +b2  +b1"), std::string::npos) << report();
  EXPECT_EQ(report().find("{b3 +b4}"), std::string::npos) << report();

  log.clear();
  input::KK_TABLES.DrK(1) = 1;
  input::KK_TABLES.PK(1) = input::KK_TABLES.BOK(1) = input::KK_TABLES.HOK(1) = 0.0f;
  frame::Opt.PRINBIEN = 2;
  input::TableDirection = 1;
  CntrlCalc_DIM_and_BIEN_KK();
  EXPECT_NE(report().find("+L2  -L1 + {b3 +b4}"), std::string::npos) << report();
}

TEST_F(ControlChains, ProbabilisticNarrowingAndRunoutWidening) {
  frame::Opt.LGAUSS = 2;
  frame::Opt.PRINBIEN = 2;
  auto& ikr = graphs::IKR;
  oneControlRunoutChain();
  ikr.KCepRSS(1) = 0.04f;
  const int i = item(1, 0.0f, 0.0f, 0.0f);
  CntrlCalc_DIM_and_BIEN_KK();
  // Two members 0.1 and 0.2: P = sqrt(S1) / q with S1 = 0.38^2 (0.01 + 0.04).
  const double s1 = 0.38 * 0.38 * 0.05, s0 = 0.3, s2 = 0.05;
  const double q = 0.183 / s0 * (3.0 * std::sqrt(s1) - std::sqrt(s2)) + 1.0 / 3.0;
  const double P = std::sqrt(s1) / q;
  EXPECT_TRUE(near3(values(i), {20.0f, static_cast<float>(0.5 * P + 0.02), static_cast<float>(-0.5 * P - 0.02)}))
      << ::testing::PrintToString(values(i));
  EXPECT_NE(report().find("+L2  -L1 + {b3 +b4}"), std::string::npos) << report();
}

// Members without tolerance give the chain none: the probabilistic step has
// nothing to scale by and leaves the deviations as the sums gave them.
TEST_F(ControlChains, ChainWithoutToleranceStaysFinite) {
  frame::Opt.LGAUSS = 2;
  A11(1) = A12(1) = 0.0f;
  A11(2) = A12(2) = 0.0f;
  const int i = item(1, 0.0f, 0.0f, 0.0f);
  CntrlCalc_DIM_and_BIEN_KK();
  EXPECT_TRUE(near3(values(i), {20.0f, 0.0f, 0.0f})) << ::testing::PrintToString(values(i));
}

// The member lists of the control-card runout chains, searched at the rows
// their operations name.
TEST_F(ControlChains, MemberListsOfTheControlRunoutChains) {
  auto& ikr = graphs::IKR;
  ikr.IKRK = 2;
  for (int r = 1; r <= 2; ++r) {
    ikr.NOPKO(r) = 102;
    ikr.KOH(r) = 2;
    ikr.KOK(r) = 3;
  }
  MakeDopUrK();
  const auto& d = input::KK_TABLES.DopUrK;
  EXPECT_EQ((std::vector<float>{d(1), d(2), d(3), d(4), d(5), d(6)}),
            (std::vector<float>{-2.0f, 1.0f, -1.0f, -2.0f, 1.0f, -1.0f}));
}

TEST_F(ControlChains, EqualCoordinatesAndAMissingChain) {
  graphs::X(3) = 10.0f;  // surface 3 where surface 2 is
  const int i = item(1, 0.0f, 0.0f, 0.0f);
  CntrlCalc_DIM_and_BIEN_KK();
  EXPECT_EQ(count("W605"), 1);
  // The walk from surface 3 to 2 gives the signs: -L2 +L1 now.
  EXPECT_NE(report().find("= -L2  +L1"), std::string::npos) << report();
  EXPECT_NEAR(input::KK_TABLES.PK(i), -20.0f, 1e-5f);

  // Surfaces the tree does not join: T331, and the item goes on with an
  // empty chain (errors switched off) instead of stopping.
  graphs::TTREE_ADJ(1, 3) = graphs::TTREE_ADJ(3, 1) = 0;
  input::KK_TABLES.IKK = 0;
  log.clear();
  const int j = item(1, 20.0f, 0.1f, -0.1f);
  CntrlCalc_DIM_and_BIEN_KK();
  EXPECT_EQ(count("T331"), 1) << ::testing::PrintToString(codes());
  EXPECT_EQ(count("W600"), 0);
  for (float v : values(j)) EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
}  // namespace vz::kernel::tolerance
