#include "kernel/input/dbf_table.h"
#include "kernel/tolerance/nominal_normalisation.h"
#include "kernel/tolerance/result_tables.h"
#include "kernel/tolerance/tests/tolerance_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace vz::kernel::tolerance {
namespace {

// Two lengths (kind factor 1: whole millimetres are normal values from 12 mm
// on), each the only member of a design closing link with the limits ±1:
// dimension 1 (1-2) closes K(1-2), dimension 2 (1-3) closes K(1-3). The
// first solved nominal lies exactly half-way between 20 and 21, the second
// at 30.2, nearer to 30.
class NominalRounding : public testing::ToleranceTest {
 protected:
  void SetUp() override {
    ToleranceTest::SetUp();
    input::SetDBFdir(std::string(VZ_BIN_DIR) + "/EXT");
    techDims({{0, 1}, {0, 2}});
    auto& t = input::TTR_DIMS;
    t.TH(2) = 1;
    t.TK(2) = 3;
    designDims({{1, 2}, {1, 3}});
    IKLIST(1) = {1, 3};
    IKLIST(2) = {2, 4};
    IKLISTCount = 2;
    TMR(1, 1) = 1;
    TMR(2, 2) = 1;
    // The middle just below 20.5, so that the nominal made from it (moved
    // to the next value up) is 20.5 itself.
    A5(3) = std::nextafter(20.5f, 0.0f);
    A5(4) = 30.2f;
    for (int p : {3, 4}) {
      A6(p) = 1.0f;
      A7(p) = -1.0f;
    }
    frame::Opt.POGR = 0.0f;
  }
};

TEST_F(NominalRounding, EqualDistancesTakeTheUpperNormalValue) {
  frame::Opt.APROXNOM = 1;
  NORMEND();
  EXPECT_EQ(SimqNom(1), std::nextafter(20.5f, 0.0f));
  EXPECT_EQ(TexNom(1), 21.0f);  // |21 - 20.5| = |20 - 20.5|
  EXPECT_EQ(TexNomMid(1), 21.0f);
  EXPECT_EQ(TexNom(2), 30.0f);  // the nearer one
  EXPECT_EQ(NomFixed(1), 1);
  EXPECT_EQ(NomFixed(2), 1);
  EXPECT_EQ(EqFreeCount(1), 0);
  EXPECT_EQ(EqFreeCount(2), 0);
  EXPECT_NEAR(TotalPogr(1), 21.0f - SimqNom(1), 1e-6f);
}

TEST_F(NominalRounding, WithoutTheNormalSeriesTheSolvedMiddlesStay) {
  frame::Opt.APROXNOM = 0;
  NORMEND();
  EXPECT_EQ(TexNomMid(1), SimqNom(1));
  EXPECT_EQ(TexNomMid(2), SimqNom(2));
  EXPECT_EQ(TexNom(1), 20.5f);
  EXPECT_NEAR(TexNom(2), 30.2f, 1e-5f);
  EXPECT_EQ(TotalPogr(1), 0.0f);
  EXPECT_EQ(TotalPogr(2), 0.0f);
}

TEST_F(NominalRounding, ARoomTooSmallForEitherNormalValueRoundsCosmetically) {
  // Limits ±0.1 leave neither 20 nor 21 (nor 30 and 31): a value with few
  // decimals in the room 20.4..20.6; no cut of 20.6 reaches down to 20.4,
  // so the cut to one decimal, 20.6 itself, is taken (30.3 likewise).
  for (int p : {3, 4}) {
    A6(p) = 0.1f;
    A7(p) = -0.1f;
  }
  frame::Opt.APROXNOM = 1;
  NORMEND();
  EXPECT_GE(TexNom(1), 20.4f - 1e-5f);
  EXPECT_LE(TexNom(1), 20.6f + 1e-5f);
  EXPECT_NEAR(TexNom(1), 20.6f, 1e-5f);
  EXPECT_NEAR(TexNom(2), 30.3f, 1e-5f);
}

// The room of a design closing link for the rounding: below, the distance of
// its lower limit from the lower deviation the chain gives it (or from the
// limit itself, when the chain goes past it), widened by the base-error
// share POGR % of the span between the two; above, the same. The share only
// ever widens the room. The numbers are worked by hand.
TEST_F(NominalRounding, TheBaseErrorShareWidensTheRoomOnBothSides) {
  struct Case {
    const char* what;
    float up, low;  // the chain's deviations of K(1-2)
    float limitUp, limitLow;
    float pogr;
    double dn, upRoom;
  };
  const Case cases[] = {
      // span 0.5 - -0.3 = 0.8, share 0.2: below -(0.7) - 0.2, above 0.5 + 0.2
      {"inside the limits", 0.5f, -0.3f, 1.0f, -1.0f, 25.0f, -0.9, 0.7},
      // the chain past the lower limit: the span is cut at -1 (1.5, share 0.375)
      {"past the lower limit", 0.5f, -1.2f, 1.0f, -1.0f, 25.0f, -0.375, 0.875},
      // past the upper limit: span 1 - -0.2 = 1.2, share 0.12
      {"past the upper limit", 1.4f, -0.2f, 1.0f, -1.0f, 10.0f, -0.92, 0.12},
      {"no share", 0.5f, -0.3f, 1.0f, -1.0f, 0.0f, -0.7, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    A11(3) = c.up;
    A12(3) = c.low;
    A6(3) = c.limitUp;
    A7(3) = c.limitLow;
    frame::Opt.POGR = c.pogr;
    frame::Opt.APROXNOM = 1;
    NORMEND();
    EXPECT_NEAR(DnMargin(1), c.dn, 1e-5);
    EXPECT_NEAR(UpMargin(1), c.upRoom, 1e-5);
    // K(1-3): its chain gives no deviations, its limits are ±1.
    EXPECT_NEAR(DnMargin(2), -1.0 - 0.0, 1e-6);
    EXPECT_NEAR(UpMargin(2), 1.0, 1e-6);
  }
}

// What the wider room below gives the user: the solved 20.18 within ±0.1 of
// limits ±0.2 has room down to 20.08 only, and neither 20 nor 21 is in it;
// with a share of 50 % (0.1 of the span 0.2) the room reaches 19.98, and
// the normal value 20 is taken.
TEST_F(NominalRounding, TheShareBelowLetsTheLowerNormalValueIn) {
  A5(3) = 20.18f;
  A11(3) = 0.1f;
  A12(3) = -0.1f;
  A6(3) = 0.2f;
  A7(3) = -0.2f;
  frame::Opt.APROXNOM = 1;
  frame::Opt.POGR = 50.0f;
  NORMEND();
  EXPECT_EQ(TexNom(1), 20.0f);
  frame::Opt.POGR = 0.0f;
  NORMEND();
  EXPECT_NE(TexNom(1), 20.0f);
  EXPECT_GE(TexNom(1), 20.08f - 1e-5f);
  EXPECT_LE(TexNom(1), 20.28f + 1e-5f);
}

// A dimension that enters its closing link with a minus sign, after another
// member of that link has been rounded: K(1-4) = dimension 1 - dimension 2,
// middle 4.55, limits ±1. Dimension 1 (room ±1 in both its links) goes from
// 20.3 to the nearer normal value 20. K(1-4) then keeps its middle with
// dimension 2 at 20 - 4.55 = 15.45 and its room with 14.45 .. 16.45: both 15
// and 16 lie there, and 15 is the nearer (0.45 against 0.55). Worked by hand
// from the link, not from the rounding's margins.
TEST_F(NominalRounding, ANegativeMemberKeepsTheRoomLeftByTheMembersRoundedBeforeIt) {
  TMR(2, 1) = 1;
  TMR(2, 2) = -1;
  A5(3) = 20.3f;
  A5(4) = 4.55f;
  A6(4) = 1.0f;
  A7(4) = -1.0f;
  frame::Opt.APROXNOM = 1;
  NORMEND();
  EXPECT_NEAR(SimqNom(2), 15.75f, 1e-5f);  // 20.3 - 4.55
  EXPECT_EQ(TexNom(1), 20.0f);
  EXPECT_EQ(TexNom(2), 15.0f);
  const float link = TexNomMid(1) - TexNomMid(2);
  EXPECT_GE(link, 3.55f - 1e-5f);
  EXPECT_LE(link, 5.55f + 1e-5f);
}

// A prescribed nominal is kept for every technological dimension the
// equations can hold, the last one included: 400 dimensions, each the only
// member of its own design link (middle 30.2, limits +-1), the first and the
// last given 30.4 in the technology table; the others keep their middles.
using GivenNominals = testing::ToleranceTest;

TEST_F(GivenNominals, AreImposedUpToTheLastDimensionTheEquationsHold) {
  constexpr int n = 400;
  std::vector<std::pair<int, int>> ends, links;
  for (int p = 1; p <= n; ++p) ends.push_back({0, p}), links.push_back({1, p + 1});
  techDims(ends);
  designDims(links);
  for (int J = 1; J <= n; ++J) {
    IKLIST(J) = {J, n + J};
    TMR(J, J) = 1;
    A5(n + J) = 30.2f;
    A6(n + J) = 1.0f;
    A7(n + J) = -1.0f;
  }
  IKLISTCount = n;
  frame::Opt.POGR = 0.0f;
  frame::Opt.APROXNOM = 0;
  input::TTR_DIMS.NOMT(1) = 30.4f;
  input::TTR_DIMS.NOMT(n) = 30.4f;
  NORMEND();
  for (int c : {1, n}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(NomFixed(c), -1);
    EXPECT_EQ(TexNom(c), 30.4f);
  }
  EXPECT_NEAR(TexNom(2), 30.2f, 1e-5f);
  EXPECT_NEAR(TexNom(n - 1), 30.2f, 1e-5f);
}

}  // namespace
}  // namespace vz::kernel::tolerance
