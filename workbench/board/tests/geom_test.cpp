// The plane geometry of the board: tolerant comparisons, banker's rounding,
// angles, intersections, traces, dimension lines and point transforms.

#include "workbench/board/geom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace vz::board {
namespace {

// Calls the board's plane-geometry functions directly and compares their results with values
// worked out by hand or, for crossing lines, solved again in double. Each test builds its own
// points, so no state passes between tests, but within a test one result object is often filled by
// several calls in a row, and the checks then depend on the order of those calls. The number
// -11111 is the common mark for a result that could not be computed, both as a single coordinate
// and as a point.
constexpr float kPi = std::numbers::pi_v<float>;

struct BoolCase {
  const char* name;
  std::function<bool()> run;
  bool expected;
};

// With a tolerance of 0 the comparison is relative: 0.9 at 10000 is a ratio of 0.00009 and passes,
// while 1.5 is 0.00015 and fails. A nonzero tolerance is an absolute distance, so 1 and 1.2 differ
// under 0.1.
TEST(BoardGeometry, EdgeCasesOfComparisonsIntersectionsAndDirections) {
  const BoolCase cases[] = {
      {"relative tolerance near 1", [] { return SameFloatValue(1, 1.00005f, 0); }, true},
      {"relative tolerance at 10000", [] { return SameFloatValue(10000, 10000.9f, 0); }, true},
      {"beyond relative tolerance", [] { return SameFloatValue(10000, 10001.5f, 0); }, false},
      {"absolute tolerance", [] { return SameFloatValue(1, 1.2f, 0.1f); }, false},
      {"unset", [] { return IsUnsetF(-11111); }, true},
      {"almost unset", [] { return IsUnsetF(-11110.99f); }, false},
      {"unset point needs both", [] { return IsUnsetXY(-11111, 0); }, false},
      {"integer points, eps 0 is relative",
       [] {
         return SamePoint({10000, 0}, {10001, 0}, 0);
       },
       true},
      {"integer points differ",
       [] {
         // The same step of 1 that passes at 10000 is a tenth of the value here, so these points
         // differ.
         return SamePoint({10, 0}, {11, 0}, 0);
       },
       false},
      {"parallel lines",
       [] {
         return LinesAreParallel({0, 0}, {1, 0}, {0, 1}, {1, 1.00005f});
       },
       true},
      {"crossing lines",
       [] {
         return LinesAreParallel({0, 0}, {1, 0}, {0, 1}, {1, 2});
       },
       false},
      {"parallel by xy", [] { return LinesAreParallel_xy(0, 0, 1, 0, 0, 1, 1, 1.0005); }, true},
      {"not parallel by xy", [] { return LinesAreParallel_xy(0, 0, 1, 0, 0, 1, 1, 1.002); }, false},
      {"same direction", [] { return SameLinesDirection(0, 0, 1, 0, 5, 5, 6, 5); }, true},
      {"opposite direction", [] { return SameLinesDirection(0, 0, 1, 0, 1, 0, 0, 0); }, false},
      {"both sides of 0 rad",
       [] {
         return SameLinesDirection(0, 0, std::cos(-0.001f), std::sin(-0.001f), 0, 0, std::cos(0.001f),
                                   std::sin(0.001f));
       },
       false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.run(), c.expected) << c.name;
}

TEST(BoardGeometry, RoundingSnappingAndOrthogonalCoordinates) {
  // The second argument is the power of ten of the last digit kept: 0 rounds to whole numbers, -2
  // to hundredths. The 1.25 used below is exact in binary, so it is a true tie and goes to the
  // even 1.2.
  const TPointF r = RoundPointF({2.5f, 3.5f}, 0);
  EXPECT_EQ(r.x, 2.0f) << "halves go to the even integer";
  EXPECT_EQ(r.y, 4.0f);
  EXPECT_FLOAT_EQ(RoundPointF({1.2345f, -0.055f}, -2).x, 1.23f);
  EXPECT_FLOAT_EQ(RoundPointF({1.25f, 0}, -1).x, 1.2f);
  const TPointF bad = RoundPointF({1.5f, 2.5f}, 40);
  EXPECT_EQ(bad.x, 1.5f) << "digits outside -37..37 leave the point as it is";

  // Each axis snaps separately: x differs by 0.05, within 0.1, and takes the first point's 1,
  // while y differs by 4 and keeps the second point's 9.
  const TPointF s = SnapPointF_XY({1, 5}, {1.05f, 9}, 0.1f);
  EXPECT_EQ(s.x, 1.0f);
  EXPECT_EQ(s.y, 9.0f);

  // A nearly upright line yields its mean x, (10 + 10.5) / 2 = 10.25, and a nearly level one its
  // mean y. A slanted line has no such coordinate and gives -11111.
  EXPECT_FLOAT_EQ(GetOrthoLineCoord({10, 0, 10.5f, 40}), 10.25f);
  EXPECT_FLOAT_EQ(GetOrthoLineCoord({0, 3, 40, 3.8f}), 3.4f);
  EXPECT_EQ(GetOrthoLineCoord({0, 0, 5, 5}), -11111.0f);
  EXPECT_FLOAT_EQ(GetOrthoLineCoord({0, 0, 0.5f, 0.5f}), 0.25f) << "short both ways: the x test comes first";
  EXPECT_EQ(RoundHalfEven(std::nan("")), 0) << "a zero scale never gives an undefined pixel";
  EXPECT_EQ(RoundHalfEven(1e20), INT32_MAX);
}

TEST(BoardGeometry, IntersectionsAgreeWithDoublePrecisionAndDegenerateOnesAreUnset) {
  // An independent solve in double for a few crossing pairs.
  const TPointF pairs[][4] = {{{0, 0}, {4, 4}, {0, 4}, {4, 0}},
                              {{-3, 1}, {7, 2}, {2, -5}, {2.5f, 9}},
                              {{10, 10}, {20, 10}, {15, -3}, {15, 40}}};
  for (const auto& q : pairs) {
    const double ax = q[1].x - q[0].x, ay = q[1].y - q[0].y, bx = q[3].x - q[2].x, by = q[3].y - q[2].y;
    // Cramer's rule gives the place of the crossing along the first line. For the first pair it is
    // (0 * -4 - 4 * 4) / (4 * -4 - 4 * 4) = 0.5, hence the point (2, 2). The divisor is zero for
    // parallel lines, so the table must hold crossing pairs.
    const double t = ((q[2].x - q[0].x) * by - (q[2].y - q[0].y) * bx) / (ax * by - ay * bx);
    const double ex = q[0].x + t * ax, ey = q[0].y + t * ay;
    const TPointF g = GetLinesIntersectionPointF(q[0], q[1], q[2], q[3]);
    EXPECT_NEAR(g.x, ex, 1e-3);
    EXPECT_NEAR(g.y, ey, 1e-3);
    TPointF at;
    ASSERT_TRUE(LinesIntersectAt(q[0], q[1], q[2], q[3], at));
    EXPECT_NEAR(at.x, ex, 1e-3);
    EXPECT_NEAR(at.y, ey, 1e-3);
  }
  EXPECT_TRUE(IsUnsetPoint(GetLinesIntersectionPointF({0, 0}, {1, 1}, {0, 1}, {1, 2}))) << "parallel";
  EXPECT_TRUE(IsUnsetPoint(GetLinesIntersectionPointF({0, 0}, {1, 1}, {2, 2}, {3, 3}))) << "coincident";
  EXPECT_TRUE(IsUnsetPoint(GetLinesIntersectionPointF({1, 1}, {1, 1}, {0, 1}, {5, 2}))) << "zero-length";
  // Sevens stand in the output beforehand to show that a failed call leaves it as it was.
  TPointF untouched{7, 7};
  EXPECT_FALSE(LinesIntersectAt({0, 0}, {1, 0}, {0, 1}, {1, 1}, untouched));
  EXPECT_EQ(untouched.x, 7.0f);
}

TEST(BoardGeometry, CommonEndsTracesAndShifts) {
  TPointF c, fa, fb;
  // The ends (0, 0) and (0.05, 0) are close enough to count as one, and the common point takes its
  // coordinates from the first segment.
  ASSERT_TRUE(GetCommonEndPointF({0, 0}, {5, 0}, {1, 1}, {0.05f, 0}, c, fa, fb));
  EXPECT_EQ(c.x, 0.0f);
  EXPECT_EQ(fa.x, 5.0f);
  EXPECT_EQ(fb.x, 1.0f) << "a1 equal to b2: the free end of b is b1";
  EXPECT_FALSE(GetCommonEndPointF({0, 0}, {5, 0}, {1, 1}, {2, 2}, c, fa, fb));

  TPointFarr pts;
  GetTracePointsF(pts, {0, 0}, {10, 0}, 0, _tr_Simmetrix);
  ASSERT_EQ(pts.size(), 4u);
  const TPointF zeroBand[] = {{0, 0}, {10, 0}, {10, 0}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(pts[i].x, zeroBand[i].x, 1e-4);
    EXPECT_NEAR(pts[i].y, zeroBand[i].y, 1e-4);
  }
  // The corners run along the segment and then back across the width, so index 2 is the far corner
  // at the segment's end. The size is still 4 after a second call, which shows that the array is
  // refilled and not appended to.
  GetTracePointsF(pts, {0, 0}, {10, 0}, 2, _tr_Left_offset);
  ASSERT_EQ(pts.size(), 4u);
  EXPECT_NEAR(pts[2].y, 2, 1e-4) << "the left band lies above a segment running right";
  EXPECT_NEAR(pts[3].x, 0, 1e-4);
  GetTracePointsF(pts, {0, 0}, {10, 0}, 2, _tr_Right_offset);
  EXPECT_NEAR(pts[2].y, -2, 1e-4);
  GetTracePointsF(pts, {0, 0}, {10, 0}, 2, _tr_Simmetrix);
  EXPECT_NEAR(pts[0].y, 1, 1e-4);
  EXPECT_NEAR(pts[2].y, -1, 1e-4);

  const TPointF polar = GetPolarPointF(true, {1, 1}, 90, 2);
  EXPECT_NEAR(polar.x, 1, 1e-6);
  EXPECT_NEAR(polar.y, 3, 1e-6);
  // The result lies at the given distance 3 from the centre, not at the 5 the point had before.
  const TPointF turned = GetRotatedPolarPointF({5, 0}, {0, 0}, 90, 3);
  EXPECT_NEAR(turned.x, 0, 1e-6);
  EXPECT_NEAR(turned.y, 3, 1e-6) << "turned towards increasing angle";
  EXPECT_EQ(SnapPoint_XY({4, 4}, {4, 9}, 0).X, 4);

  TPointF p{10, 0}, q{10, 40};
  EXPECT_FALSE(ShiftSegmentAcross({0, 0}, {0, 5}, p, q, 0)) << "a move along the segment";
  EXPECT_EQ(p.x, 10.0f);
  // Only the part of the move across the upright segment counts: x grows by 3, and the 1 along it
  // is dropped, so q.y stays 40.
  EXPECT_TRUE(ShiftSegmentAcross({0, 0}, {3, 1}, p, q, 0));
  EXPECT_FLOAT_EQ(p.x, 13.0f);
  EXPECT_FLOAT_EQ(q.x, 13.0f);
  EXPECT_FLOAT_EQ(q.y, 40.0f);
}

TEST(BoardGeometry, DimensionLinesBetweenSegmentsAndAlongOne) {
  TDimGeom g;
  // Two vertical faces, the first running downwards: its direction is brought to pi/2.
  MakeDimGeom_2Lines(g, 5, {0, 10}, {0, 0}, {20, 0}, {20, 10}, 1, 2);
  EXPECT_EQ(g.BasePoint.y, 0.0f) << "the point nearest the low corner";
  EXPECT_NEAR(g.DimLine[0].x, 0, 1e-4);
  EXPECT_NEAR(g.DimLine[0].y, 5, 1e-4) << "offset 5 along pi/2 from the base point";
  EXPECT_NEAR(g.DimLine[1].x, 20, 1e-3);
  EXPECT_NEAR(g.DimLine[1].y, 5, 1e-3);
  EXPECT_NEAR(g.TextPoint.x, 10, 1e-3);
  EXPECT_NEAR(g.TextPos.y, 7, 1e-3);
  EXPECT_FLOAT_EQ(ProjectMoveOnDimBase(g, {0, 0}, {0, 3}), 3.0f) << "a move along the base segment";

  // The base point in the second pair reverses the dimension line only.
  MakeDimGeom_2Lines(g, 5, {20, 0}, {20, 10}, {0, 10}, {0, 0}, 0, 0);
  // The dimension line keeps the order of the arguments, index 0 on the pair at x = 20, although
  // the base point lies on the other pair.
  EXPECT_NEAR(g.DimLine[0].x, 20, 1e-3);
  EXPECT_NEAR(g.DimLine[1].x, 0, 1e-3);
  EXPECT_NEAR(g.ExtLine1[0].x, 0, 1e-3) << "the first extension line starts at the end near the base point";
  EXPECT_NEAR(g.ExtLine1[1].y, 10, 1e-3) << "both base-pair ends as near: the second";

  // A horizontal segment whose direction is exactly pi counts as 0.
  MakeDimGeom_2Lines(g, 3, {10, 0}, {0, 0}, {0, 8}, {10, 8}, 0, 0);
  // The offset runs from (0, 0) towards growing x and ends at 3; along the raw direction pi it
  // would end at -3.
  EXPECT_NEAR(g.DimLine[0].x, 3, 1e-3);

  MakeDimGeom_AlongLine(g, {0, 0}, {10, 0}, {1, 1}, {2, 2}, 0);
  EXPECT_NEAR(g.DimLine[0].y, 0, 1e-4) << "offset 0 lies on the segment";
  MakeDimGeom_AlongLine(g, {0, 0}, {10, 0}, {1, 1}, {2, 2}, -4);
  EXPECT_NEAR(g.DimLine[1].y, -4, 1e-4);
  // The sign of the offset picks the side of the segment, and the stored value is its size.
  EXPECT_FLOAT_EQ(g.Offset, 4.0f);
  EXPECT_NEAR(g.TextPos.x, 10.0f / 3, 1e-3);
  EXPECT_NEAR(g.TextPos.y, -5.2, 1e-3);
  // This point belongs to no end of the dimension, so the lookup from the base point must fail.
  g.BasePoint = {99, 99};
  EXPECT_EQ(ProjectMoveOnDimBase(g, {0, 0}, {1, 1}), -11111.0f) << "no partner point";
}

TEST(BoardGeometry, PointTransforms) {
  TPointF f[] = {{10, 5}, {-2, 1}, {7, 7}};
  // The second argument is the highest index to change, not a count. With -65535 the x value just
  // changes its sign; with an ordinary mirror value it becomes that value minus x, as in 100 -
  // (-10) = 110 below.
  MirrorX_PointsF(f, 1, -65535);
  EXPECT_EQ(f[0].x, -10.0f);
  EXPECT_EQ(f[2].x, 7.0f) << "only elements up to the highest index";
  MirrorX_PointsF(f, 0, 100);
  EXPECT_EQ(f[0].x, 110.0f);
  MirrorY_PointsF(f, 0, 4);
  EXPECT_EQ(f[0].y, -1.0f);
  Scale_PointsF(f, 2, 2);
  EXPECT_EQ(f[2].y, 14.0f);
  TPointF r[] = {{1, 0}};
  // This angle is in radians, whereas the polar functions take degrees.
  Rotate_PointsF(r, 0, kPi / 2);
  EXPECT_NEAR(r[0].x, 0, 1e-6);
  EXPECT_NEAR(r[0].y, 1, 1e-6);

  TPoint ip[] = {{3, 0}, {1, 1}};
  MirrorX_Points(ip, 1, 0.5f);
  EXPECT_EQ(ip[0].X, -2) << "-2.5 rounds to the even -2";
  EXPECT_EQ(ip[1].X, 0) << "-0.5 rounds to 0";
  // The mirrored edges change places, 100 - 30 = 70 and 100 - 10 = 90, so Left stays below Right.
  const TRect m = MirrorX_Rect({10, 5, 30, 20}, 100);
  EXPECT_EQ(m, (TRect{70, 5, 90, 20}));
}

}  // namespace
}  // namespace vz::board
