#include "kernel/tolerance/chain_texts.h"

#include "kernel/graphs/chain_tables.h"
#include "kernel/tolerance/chain_equation_tables.h"
#include "kernel/tolerance/position_tables.h"
#include "kernel/tolerance/tests/tolerance_fixture.h"

#include <gtest/gtest.h>

#include <random>

namespace vz::kernel::tolerance {
namespace {

std::string u(std::string_view s) { return frame::utf8To866(s); }

class ChainTexts : public testing::ToleranceTest {
 protected:
  // Three technological dimensions; design dimension 1 (surfaces 5-9) closes
  // equation 1, allowance 1 (first surface 7) closes equation 2.
  void SetUp() override {
    ToleranceTest::SetUp();
    techDims({{1, 2}, {2, 3}, {3, 4}});
    input::TTR_DIMS.KPR(2) = 2.0f;  // a diameter
    designDims({{5, 9}});
    graphs::IZ = 1;
    graphs::ZH(1) = 7;
    IKLIST(1) = {1, 4};
    IKLISTCount = 1;
    IZLIST(1) = {2, 5};
    IZLISTCount = 1;
  }
  // One ring pair, 4 - 8, of the chains up to `last`; the runs of their
  // members, each ended by -1.
  static void ringChains(int last, std::initializer_list<int> runs) {
    auto& r = graphs::IKR;
    r.DET_RING = 1;
    r.DET_K_wZ = last;
    r.KKH(1) = 4;
    r.KKK(1) = 8;
    for (int v : runs) r.DopUr(++r.DopUrEnd) = v;
  }
};

TEST_F(ChainTexts, DesignationsAndSymbolicEquations) {
  TMR(1, 1) = 1;
  TMR(1, 3) = -1;
  EXPECT_EQ(GetCepMemberName(1), " K(   5-   9)");
  EXPECT_EQ(GetCepEquationText(1), " K(   5-   9)=+L1  -L3");
  // An allowance equation without members: "оп. " as its operation, "= 0" at the end.
  EXPECT_EQ(GetCepMemberName(2), u(" Z(   7/оп. )"));
  EXPECT_EQ(GetCepEquationText(2), u(" Z(   7/оп. )= 0"));
  EXPECT_EQ(LastTMRMember(2), 0);
  TMR(2, 2) = -1;
  EXPECT_EQ(GetCepMemberName(2), " Z(   7/  20)");
  EXPECT_EQ(MakeZText(20, 7), " Z(   7/  20)");
  int op = 0, surf = 0, member = 0;
  GetTechDimOfTMR(2, op, surf, member);
  EXPECT_EQ(op, 20);
  EXPECT_EQ(surf, 7);
  EXPECT_EQ(member, 2);
  EXPECT_EQ(GetTMRLocalIndex(1), 1);
  EXPECT_EQ(GetTMRLocalIndex(2), 1);

  // The runout pass: every sign "+", " B(" and "wZ(", members named "b".
  frame::Opt.PRINBIEN = 1;
  EXPECT_EQ(GetCepEquationText(1), " B(   5-   9)=+b1  +b3");
  EXPECT_EQ(GetCepEquationText(2), "wZ(   7/  20)=+b2");
}

TEST_F(ChainTexts, ClosingLinkIndexFindsWhatTheSearchFinds) {
  // Lists with repeated numbers, numbers in both lists, numbers beyond the
  // equations and below 1, and pairs beyond the counts in use.
  std::mt19937 rng(14);
  for (int round = 0; round < 20; ++round) {
    const int ik = 1 + static_cast<int>(rng() % 30), iz = static_cast<int>(rng() % 30);
    const auto number = [&] { return static_cast<int>(rng() % 40) - 3 + (rng() % 9 == 0 ? 600 : 0); };
    for (int i = 1; i <= ik + 5; ++i) IKLIST(i) = {number(), static_cast<int>(rng() % 800)};
    for (int i = 1; i <= iz + 5; ++i) IZLIST(i) = {number(), static_cast<int>(rng() % 800)};
    IKLISTCount = ik + static_cast<int>(rng() % 5);
    input::TKR_DIMS.Ik = ik;
    IZLISTCount = iz;
    graphs::IZ = iz + static_cast<int>(rng() % 5);
    const ClosingLinkIndex index;
    int found = 0;
    for (int J = -5; J <= 700; ++J) {
      bool listed = false;
      for (int i = 1; i <= ik; ++i) listed = listed || IKLIST(i).number == J;
      for (int i = 1; i <= iz; ++i) listed = listed || IZLIST(i).number == J;
      if (!listed) continue;
      ++found;
      bool a = false, b = true;
      EXPECT_EQ(index.get(J, a), GetTMR(J, b)) << "round " << round << ", number " << J;
      EXPECT_EQ(a, b) << "round " << round << ", number " << J;
    }
    EXPECT_GT(found, 0);
  }
}

TEST_F(ChainTexts, NumericEquationShowsDiametersHalved) {
  TMR(1, 1) = 1;
  TMR(1, 2) = -1;
  TexDop(1) = 0.1f;
  TexDop(2) = 0.05f;
  ZamDop(1) = 0.2f;
  ZamBien(1) = 0.05f;
  EXPECT_EQ(MakeCepEquationNumText(1), " 0.250 = 0.100 +0.100/2");
}

TEST_F(ChainTexts, TypeOfTheDesignDimensionEndingAtASurface) {
  auto& k = input::TKR_DIMS;
  k.MZLS(1) = 4;
  k.MZLS(2) = 8;  // the entry after the last dimension: a surface without one
  EXPECT_EQ(GetKType(9), 4);
  EXPECT_EQ(GetKType(5), 8);
}

TEST_F(ChainTexts, SplitByAllowanceSide) {
  struct Case {
    int flag;
    float upper, lower;
  } cases[] = {{0, 0.05f, -0.05f}, {1, 0.1f, 0.0f}, {2, 0.0f, -0.1f}, {-1, 0.0f, -0.1f}};
  for (const Case& c : cases) {
    float up = 9, lo = 9;
    SplitTolByFlagNL(c.flag, 0.1f, up, lo);
    EXPECT_FLOAT_EQ(up, c.upper) << c.flag;
    EXPECT_FLOAT_EQ(lo, c.lower) << c.flag;
  }
}

TEST_F(ChainTexts, RunoutChainTexts) {
  auto& r = graphs::IKR;
  ringChains(3, {5, 12, -1, 7, -1, -1});
  r.KKH(2) = 102;
  r.KKH(3) = 103;
  EXPECT_EQ(frame::trimRight(GetBienCepText(4, 8)), "+b5  +b12");
  EXPECT_EQ(frame::trimRight(GetBienCepText(102, 0)), "+b7");
  EXPECT_EQ(GetBienCepText(103, 0)[0], '\0') << "an empty chain";
  EXPECT_TRUE(frame::isBlank(GetBienCepText(4, 9)));
  EXPECT_EQ(GetBienCepText(4, 8).size(), kEquationTextWidth);
}

// A member is named by its number in three columns, left-aligned; numbers
// run up to 998, and from 999 on only the "b" and three blanks are left.
TEST_F(ChainTexts, RunoutMemberNamesFillThreeColumnsUpTo998) {
  ringChains(1, {9, 10, 998, 999, 1000, -1});
  EXPECT_EQ(frame::trimRight(GetBienCepText(4, 8)), "+b9  +b10 +b998+b   +b");
}

}  // namespace
}  // namespace vz::kernel::tolerance
