/*
 * Checks the arithmetic behind placing dimension lines: choosing a free distance from the part,
 * detecting lines that coincide on the canvas, joining ranges and sorting. Most cases pass plain
 * numbers and compare the result. GetDimFrame also depends on shared state, since it reads the
 * surface lines set by definePart, their outside marks and the DIM_OVR option, so the order of the
 * changes within its test matters.
 */
#include "kernel/contour/dim_geometry.h"

#include "kernel/contour/part_sketch.h"
#include "kernel/contour/tests/contour_fixture.h"

#include <vector>

namespace vz::kernel::contour::testing {
namespace {

// With a scale of 1 a sketch unit is one canvas cell, so the coordinates in the cases can be read
// as cells.
class DimGeometry : public ContourTest {
 protected:
  void SetUp() override {
    ContourTest::SetUp();
    coeffXY = 1.0f;
  }
};

// Rounding to whole steps (up from three tenths of a step, never zero steps)
// on a canvas with no surface lines in the way.
TEST_F(DimGeometry, GetDimFrameRoundsToWholeSteps) {
  struct Case {
    float stepsAsked;
    float stepsGot;
  };
  // With a step of 10, 12.5 goes down to 10 and 14 up to 20. The negative side is no mirror image:
  // -14 gives -10, and -1 gives a whole step of -10 instead of zero.
  for (const Case c : std::vector<Case>{{0.25f, 1}, {0.35f, 1}, {1.25f, 1}, {1.4f, 2}, {-0.1f, -1}, {-1.4f, -1}}) {
    // The 7 shows that the flag is written even when the limit is not reached.
    std::int32_t flag = 7;
    EXPECT_FLOAT_EQ(GetDimFrame(c.stepsAsked * 10.0f, 10.0f, 1, c.stepsAsked < 0 ? -1 : 1,
                                c.stepsAsked < 0 ? -1000.0f : 1000.0f, flag),
                    c.stepsGot * 10.0f)
        << c.stepsAsked;
    EXPECT_EQ(flag, 0);
  }
}

TEST_F(DimGeometry, GetDimFrameStepsOffSurfaceLinesUpToTheLimit) {
  definePart({{1, 1, 10.0f, kLeftFace}, {2, 1, 20.0f, kRightFace}, {3, 1, 40.0f, kRightFace}});
  std::int32_t flag = 0;
  // 10 and 20 are surface lines of direction 1: the line moves on to 30.
  EXPECT_FLOAT_EQ(GetDimFrame(10.0f, 10.0f, 1, 1, 100.0f, flag), 30.0f);
  EXPECT_EQ(flag, 0);
  // Downwards from 20 past 10 to 0.
  EXPECT_FLOAT_EQ(GetDimFrame(20.0f, 10.0f, 1, -1, -100.0f, flag), 0.0f);
  // The value that passed the limit comes back with the flag.
  EXPECT_FLOAT_EQ(GetDimFrame(10.0f, 10.0f, 1, 1, 25.0f, flag), 30.0f);
  EXPECT_EQ(flag, 1);
  // A surface outside the contours draws no line on the sketch.
  surfOutsideXY[0](1) = 1;
  EXPECT_FLOAT_EQ(GetDimFrame(10.0f, 10.0f, 1, 1, 100.0f, flag), 10.0f);
  // With DIM_OVR = 1 the value never moves and the flag stays 0.
  frame::Opt.DIM_OVR = 1;
  // 20 is a surface line and already beyond the limit of 5, so without the option it would have to
  // move or raise the flag.
  EXPECT_FLOAT_EQ(GetDimFrame(20.0f, 10.0f, 1, 1, 5.0f, flag), 20.0f);
  EXPECT_EQ(flag, 0);
}

TEST_F(DimGeometry, GetDimFrameWithoutAStepDoesNotLoop) {
  std::int32_t flag = 0;
  // A zero step could not move the line on, so the value comes back unchanged with flag 1,
  // although 12 is well within the limit of 100.
  EXPECT_FLOAT_EQ(GetDimFrame(12.0f, 0.0f, 1, 1, 100.0f, flag), 12.0f);
  EXPECT_EQ(flag, 1);
}

TEST_F(DimGeometry, OverlayOnCanvas) {
  struct Case {
    const char* name;
    std::vector<float> a, b;
    int want;
  };
  // Lines overlay when they share a rounded column or row and their ranges meet, a common end
  // point included. At scale 1 both 5.2 and 4.8 round to column 5. Crossing lines share a cell but
  // no column or row, so they do not count.
  const std::vector<Case> cases = {
      {"short inside long, one column", {5, 0, 5, 10}, {5, 2, 5, 4}, 1},
      {"long over short, one column", {5, 2, 5, 4}, {5, 0, 5, 10}, 1},
      {"neighbouring columns", {5, 0, 5, 10}, {6, 0, 6, 10}, 0},
      {"end to end", {0, 3, 4, 3}, {4, 3, 9, 3}, 1},
      {"apart in one row", {0, 3, 4, 3}, {5, 3, 9, 3}, 0},
      {"within one cell's rounding", {5.2f, 0, 5.2f, 10}, {4.8f, 1, 4.8f, 2}, 1},
      {"point on a line", {2, 0, 2, 10}, {2, 7, 2, 7}, 1},
      {"crossing lines", {2, 0, 2, 10}, {0, 5, 4, 5}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsOverlayOnCanvas(c.a[0], c.a[1], c.a[2], c.a[3], c.b[0], c.b[1], c.b[2], c.b[3]), c.want) << c.name;
}

TEST_F(DimGeometry, FormulasAndJoins) {
  // The smallest of the first four values is taken from the last: 20 - 2 = 18.
  EXPECT_FLOAT_EQ(CalcDimMETRIX(3, 7, 2, 9, 20), 18.0f);
  EXPECT_FLOAT_EQ(PointDistance(0, 0, 3, 4), 5.0f);
  struct Join {
    float p1, p2, q1, q2;
    bool ok;
    float r1, r2;
  };
  // Touching ranges join, and the result keeps the sense of the first: 5 to 0 joined with 5 to 9
  // becomes 9 to 0. A gap, as between 5 and 6, leaves the first range unchanged.
  for (const Join j : std::vector<Join>{{0, 5, 5, 9, true, 0, 9},
                                        {0, 5, 6, 9, false, 0, 5},
                                        {5, 0, 5, 9, true, 9, 0},
                                        {5, 0, 9, 5, true, 9, 0},
                                        {0, 5, 9, 5, true, 0, 9}}) {
    float p1 = j.p1, p2 = j.p2;
    EXPECT_EQ(Join2Lines(p1, p2, j.q1, j.q2), j.ok);
    EXPECT_FLOAT_EQ(p1, j.r1);
    EXPECT_FLOAT_EQ(p2, j.r2);
  }
}

TEST_F(DimGeometry, SortsAreStableAndAscending) {
  // 90000 does not fit 16 bits, so a narrowed key would sort wrongly. The three keys of 30 must
  // keep their indices in the order 2, 3, 6.
  std::vector<std::int32_t> keys = {31, 30, 30, 90000, -4, 30};
  std::vector<std::int32_t> idx = {1, 2, 3, 4, 5, 6};
  SortI2WithIndex(keys, idx, 6);
  EXPECT_EQ(keys, (std::vector<std::int32_t>{-4, 30, 30, 30, 31, 90000}));
  EXPECT_EQ(idx, (std::vector<std::int32_t>{5, 2, 3, 6, 1, 4}));
  std::vector<std::int32_t> d = {5000, 12, 300, 12, -1};
  SortI4(d, 5);
  EXPECT_EQ(d, (std::vector<std::int32_t>{-1, 12, 12, 300, 5000}));
}

TEST_F(DimGeometry, NotContourListTests) {
  surfListNOTctr(1) = 7;
  surfListNOTctr(2) = 9;
  surfListNOTctrSize = 2;
  EXPECT_FALSE(NotInNOTctrList(7));
  EXPECT_TRUE(NotInNOTctrList(8));
  EXPECT_FALSE(AnyNotInNOTctrList(7, 9));
  // One number missing from the list is enough: 7 is listed, 8 is not.
  EXPECT_TRUE(AnyNotInNOTctrList(7, 8));
}

}  // namespace
}  // namespace vz::kernel::contour::testing
