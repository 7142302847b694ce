#include "kernel/input/drawing_tolerances.h"

#include "kernel/frame/options.h"
#include "kernel/input/tests/drawing_fixture.h"

#include <gtest/gtest.h>

namespace vz::kernel::input {
namespace {

using testing::DrawingTest;

using DrawingTolerances = DrawingTest;

TEST_F(DrawingTolerances, FlagByKindClasses) {
  struct Case {
    int c1, c2;
    float nominal;
    int flag;
  };
  // clang-format off
  const Case cases[] = {{6, 4, 10, 0},   {6, 4, -10, 0}, {2, 7, 10, -1}, {2, 7, -10, 1}, {7, 2, 10, 1},
                        {7, 2, -10, -1}, {4, 2, 0, 1},   {5, 7, 0, -1},  {8, 8, 0, 0},   {1, 5, 3, 0},
                        // the kind bounds 5 | 6 of the sign rules, and a nominal of 0 that none of them takes
                        {3, 6, 10, -1}, {5, 7, 10, -1}, {2, 5, 10, 0}, {6, 6, 10, 0}, {7, 5, -10, -1}, {7, 6, -10, 0},
                        {5, 7, -10, 1}, {7, 5, 10, 1}, {2, 7, 0, 0},
                        // an axis first: below 4 gives 1, 4..8 gives -1, 9 and above 0
                        {4, 3, 0, 1}, {4, 4, 0, -1}, {5, 8, 0, -1}, {4, 9, 0, 0}, {3, 2, 0, 0},
                        // an axis first is no kind of 6 and above for the sign rules, whatever the nominal's sign
                        {5, 2, -10, 1}, {5, 2, 10, 1}, {4, 3, -10, 1}, {5, 4, 10, -1}};
  // clang-format on
  for (const Case& c : cases) {
    int flag = 99;
    FlagNL_ByKindClasses(c.c1, c.c2, c.nominal, flag);
    EXPECT_EQ(flag, c.flag) << c.c1 << " " << c.c2 << " " << c.nominal;
  }
}

TEST_F(DrawingTolerances, FlagFromTheDrawingDimensionBetweenTheSurfaces) {
  struct Case {
    float bo, ho;
    int flag;
  };
  // kinds: 1 a left face (side 1), 7 a shaft
  LK(1) = 1, VL(1) = 1, LK(2) = 2, VL(2) = -1;
  LKCount = 2;
  SurfList15(1) = 1;
  IL = 1;
  const Case cases[] = {{0.0f, -0.1f, -1}, {0.1f, 0.0f, 1}, {0.05f, -0.05f, 0}, {0.1f, 0.05f, -1}};
  for (const Case& c : cases) {
    TKR_DIMS.Ik = 1;
    TKR_DIMS.KH(1) = 1;
    TKR_DIMS.KK(1) = 2;
    TKR_DIMS.BO(1) = c.bo;
    TKR_DIMS.HO(1) = c.ho;
    int flag = 0;
    // with +0.1/+0.05 the dimension leaves the flag unset and the positions decide (KR a face: ZR <= ZK)
    FindFlagNL(2, 1, 20.0f, 10.0f, flag);
    EXPECT_EQ(flag, c.flag) << c.bo << " " << c.ho;
  }
}

TEST_F(DrawingTolerances, FlagFromKindsAndPositions) {
  TKR_DIMS.Ik = 0;
  LK(1) = 1, VL(1) = 1;   // kind 1
  LK(2) = 7, VL(2) = -1;  // kind 7
  LK(3) = 2, VL(3) = -1;  // kind 2
  LK(4) = 3, VL(4) = -1;  // kind 3
  LKCount = 4;
  SurfList68(1) = 7;
  NSurf68 = 1;
  SurfList15(1) = 2;
  SurfList15(2) = 3;
  IL = 2;
  int flag = 0;
  FindFlagNL(1, 7, 10.0f, 20.0f, flag);
  EXPECT_EQ(flag, -1);
  FindFlagNL(1, 7, 20.0f, 10.0f, flag);
  EXPECT_EQ(flag, 1);
  FindFlagNL(1, 2, 10.0f, 20.0f, flag);
  EXPECT_EQ(flag, 1);
  FindFlagNL(1, 2, 20.0f, 10.0f, flag);
  EXPECT_EQ(flag, -1);
  FindFlagNL(3, 7, 10.0f, 20.0f, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_TRUE(messages.empty());
  FindFlagNL(1, 99, 10.0f, 20.0f, flag);
  EXPECT_EQ(codes(), std::vector<std::string>{"E999"});

  GetFlagNL(1, 7, 10.0f, 20.0f, 1, 1, flag);
  EXPECT_EQ(flag, 1);
  GetFlagNL(1, 7, 10.0f, 20.0f, 1, frame::EMPTY_CELL, flag);
  EXPECT_EQ(flag, -1);
}

TEST_F(DrawingTolerances, SplitOfATolerance) {
  float up = 0, lo = 0;
  SplitTolByFlagNL(1, 0.2f, up, lo);
  EXPECT_FLOAT_EQ(up, 0.2f);
  EXPECT_FLOAT_EQ(lo, 0.0f);
  SplitTolByFlagNL(0, 0.2f, up, lo);
  EXPECT_FLOAT_EQ(up, 0.1f);
  EXPECT_FLOAT_EQ(lo, -0.1f);
  SplitTolByFlagNL(-1, 0.2f, up, lo);
  EXPECT_FLOAT_EQ(up, 0.0f);
  EXPECT_FLOAT_EQ(lo, -0.2f);
}

// The free grade 14: IT14 is 0.52 mm for 18..30 mm and 0.62 mm for 30..50 mm.
TEST_F(DrawingTolerances, FreeDimensionsTakeTheToleranceOfTheFreeGrade) {
  frame::FreeGradeIndex = 14;
  TkrDims& t = TKR_DIMS;
  t.Ik = 3;
  // root 1 (a left face), 1 -> 2 a face 25 from it, 4 -> 5 a shaft of diameter 40 (stored 20) from an axis
  // that is the end of 1 -> 4
  t.KH(1) = 1, t.KK(1) = 2, t.MZLS(1) = 6, t.P(1) = 25.0f;
  t.KH(2) = 1, t.KK(2) = 4, t.MZLS(2) = 4, t.P(2) = 0.0f, t.BO(2) = 0.1f, t.HO(2) = -0.1f;
  t.KH(3) = 4, t.KK(3) = 5, t.MZLS(3) = 7, t.P(3) = 20.0f;
  t.MZLS(4) = 1;  // the root's kind
  t.TKRROW(1) = 3, t.TKRROW(3) = 5;
  const std::vector<float> factors{1.0f, 1.0f, 2.0f};
  KNODOP(factors);
  EXPECT_TRUE(messages.empty());
  // kinds 1 and 6, nominal above 0: flag -1, the whole tolerance below
  EXPECT_NEAR(t.BO(1), 0.0f, 1e-6f);
  EXPECT_NEAR(t.HO(1), -0.52f, 1e-6f);
  // given deviations stand
  EXPECT_FLOAT_EQ(t.BO(2), 0.1f);
  // axis (start, the end kind of 1 -> 4) to shaft: -1, the whole tolerance of 40 below, halved again
  EXPECT_NEAR(t.BO(3), 0.0f, 1e-6f);
  EXPECT_NEAR(t.HO(3), -0.31f, 1e-6f);
}

TEST_F(DrawingTolerances, FailedLookUpLeavesTheDimensionFree) {
  frame::FreeGradeIndex = 14;
  frame::Opt.FREEDOP = "14";
  TkrDims& t = TKR_DIMS;
  t.Ik = 1;
  t.KH(1) = 1, t.KK(1) = 2, t.MZLS(1) = 6, t.P(1) = 20000.0f, t.TKRROW(1) = 7;
  t.MZLS(2) = 1;
  KNODOP(std::vector<float>{1.0f});
  ASSERT_EQ(messagesWith("K010").size(), 1u);
  const auto m = messagesWith("K010")[0];
  EXPECT_EQ(m.texts[0], "14  ");
  EXPECT_EQ(m.reals, std::vector<float>{20000.0f});
  EXPECT_EQ(m.ints, std::vector<int>{2});
  // grade [A], nominal [F10.3], surface [I6]: one group each, in the text's order
  EXPECT_EQ(m.groups, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(m.row, 7);
  EXPECT_FLOAT_EQ(t.BO(1), 0.0f);
  EXPECT_FLOAT_EQ(t.HO(1), 0.0f);
}

TEST_F(DrawingTolerances, FitLettersFromDeviations) {
  std::string l;
  FitLettersByDeviations(l, 0.1f, -0.1f);
  EXPECT_EQ(l, "js");
  FitLettersByDeviations(l, 0.0f, 0.0f);
  EXPECT_EQ(l, "js");
  FitLettersByDeviations(l, 0.0f, -0.1f);
  EXPECT_EQ(l, "h ");
  FitLettersByDeviations(l, 0.1f, 0.0f);
  EXPECT_EQ(l, "H ");
  FitLettersByDeviations(l, 0.2f, 0.1f);
  EXPECT_EQ(l, "  ");
}

}  // namespace
}  // namespace vz::kernel::input
