/*
 * Checks segment crossing, equality and running sense, then the lookups of a surface's direction,
 * coordinate and kind. The segment tests pass plain coordinates and need no tables. The lookup
 * tests use the shared fixture: definePart fills the surface tables, the lookups read them, and
 * some refusals are logged as messages besides giving a fallback value. The log grows during a
 * test, so it is emptied before a second refusal is checked.
 */
#include "kernel/contour/contour_geometry.h"

#include "kernel/contour/tests/contour_fixture.h"

#include <limits>

namespace vz::kernel::contour::testing {
namespace {

TEST(ContourGeometry, StrictCrossingOnly) {
  struct Case {
    const char* name;
    Point8 p1, p2, p3, p4;
    int result;
    Point8 q;
  };
  const double big = std::numeric_limits<double>::max();
  const Case cases[] = {
      {"X", {0, 0}, {4, 4}, {0, 4}, {4, 0}, 1, {2, 2}},
      {"T stem ends on the bar", {0, 0}, {4, 0}, {2, 3}, {2, 0}, 0, {big, big}},
      {"collinear overlap", {0, 0}, {4, 0}, {2, 0}, {6, 0}, 0, {big, big}},
      {"parallel", {0, 0}, {4, 0}, {0, 1}, {4, 1}, 0, {big, big}},
      {"apart", {0, 0}, {1, 1}, {3, 0}, {3, 5}, 0, {big, big}},
      {"axis-parallel", {30, 12}, {30, 0}, {40, 8}, {20, 8}, 1, {30, 8}},
  };
  for (const auto& c : cases) {
    // A miss must set both coordinates to the largest double, so the point is compared for the
    // failing cases too.
    Point8 q;
    EXPECT_EQ(SegmCrossPoint8(c.p1, c.p2, c.p3, c.p4, q), c.result) << c.name;
    EXPECT_DOUBLE_EQ(q.x, c.q.x) << c.name;
    EXPECT_DOUBLE_EQ(q.y, c.q.y) << c.name;
  }
}

TEST(ContourGeometry, IsSegmCrossOutputs) {
  EXPECT_EQ(IsSegmCross(0, 0, 4, 4, 0, 4, 4, 0), 1);
  // Starting from 5 tells a written -1.0e9 from an output left alone.
  float xo = 5, yo = 5;
  EXPECT_EQ(IsSegmCross(0, 0, 4, 0, 0, 1, 4, 1, &xo, &yo), 0);
  EXPECT_EQ(xo, -1.0e9f);
  EXPECT_EQ(yo, -1.0e9f);
  EXPECT_EQ(IsSegmCross(0, 0, 4, 4, 0, 4, 4, 0, &xo, &yo), 1);
  EXPECT_EQ(xo, 2.0f);
  EXPECT_EQ(yo, 2.0f);
  float only = 5;
  EXPECT_EQ(IsSegmCross(0, 0, 4, 4, 0, 4, 4, 0, &only, nullptr), 1);
  EXPECT_EQ(only, 5.0f);  // one output alone is never touched
}

TEST(ContourGeometry, SegmentEqualityIsByBoundingBox) {
  EXPECT_TRUE(IsSegmEqual(0, 0, 2, 1, 2, 1, 0, 0));
  // The other diagonal of the same box, x 0 to 2 and y 0 to 1, counts as equal.
  EXPECT_TRUE(IsSegmEqual(0, 0, 2, 1, 0, 1, 2, 0));
  EXPECT_FALSE(IsSegmEqual(0, 0, 2, 1, 0, 0, 2, 2));
}

TEST(ContourGeometry, RunningSenseAndBits) {
  const auto seg = [](float x1, float y1, float x2, float y2) {
    surfItem r;
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    return r;
  };
  // Falling y on a vertical line or falling x on a horizontal one gives 1, rising gives -1. A
  // segment without length also gives -1, a slanted one 0.
  EXPECT_EQ(To_Or_From_AXE(seg(5, 10, 5, 2)), 1);
  EXPECT_EQ(To_Or_From_AXE(seg(5, 2, 5, 10)), -1);
  EXPECT_EQ(To_Or_From_AXE(seg(8, 3, 1, 3)), 1);
  EXPECT_EQ(To_Or_From_AXE(seg(1, 3, 8, 3)), -1);
  EXPECT_EQ(To_Or_From_AXE(seg(5, 5, 5, 5)), -1);
  EXPECT_EQ(To_Or_From_AXE(seg(0, 0, 3, 4)), 0);
  EXPECT_EQ(OrBits(1, 4), 5);
  // A bit already set stays set; adding would give 9.
  EXPECT_EQ(OrBits(5, 4), 5);
}

class CoordinateLookup : public ContourTest {};

TEST_F(CoordinateLookup, SurfaceCoordinateByDirection) {
  definePart({{1, 2, 0.0f, kAxis}, {2, 1, 12.5f, kLeftFace}});
  surfListXY[0](2) = 9;  // a surface outside the contours keeps its number, marked beside it
  surfOutsideXY[0](2) = 1;
  surfCoordXY[0](2) = 40.0f;
  // The count of direction 1 is still 1, so finding surface 9 at place 2 shows that the lookup
  // reads past that count.
  EXPECT_EQ(Get_X_or_Y(2, 1), 12.5f);
  EXPECT_EQ(Get_X_or_Y(9, 1), 40.0f);
  EXPECT_EQ(Get_X_or_Y(2, 2), kNotSetReal);
  EXPECT_EQ(Get_X_or_Y(77, 1), kNotSetReal);
  EXPECT_EQ(Get_X_or_Y(2, 12), kNotSetReal);
  EXPECT_EQ(find_sysCoord(-2), 1);
  // The failed coordinate lookups above are silent, unlike find_sysCoord on an unknown surface.
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(find_sysCoord(77), kNoDirection);
  EXPECT_EQ(messages, (std::vector<Msg>{{"GR03", {77}}}));
}

TEST_F(CoordinateLookup, SurfaceKinds) {
  definePart({{1, 2, 0.0f, kAxis}, {2, 1, 0.0f, kLeftFace}, {3, 2, 5.0f, 40}});
  EXPECT_TRUE(IsItAXE(1));
  EXPECT_FALSE(IsItAXE(2));
  EXPECT_EQ(GetSurfType(55), 0);
  EXPECT_EQ(messages, (std::vector<Msg>{{"ER03", {55}}}));
  messages.clear();
  EXPECT_EQ(GetSurfType(3), 0);  // a kind code beyond the kind table is refused
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].code, "ESYS");
  for (int k : {4, 11, 5}) EXPECT_TRUE(IsAxeType(k));
  for (int k : {2, 10, 3}) EXPECT_TRUE(IsHoleType(k));
  EXPECT_FALSE(IsAxeType(7));
  EXPECT_FALSE(IsHoleType(7));
}

}  // namespace
}  // namespace vz::kernel::contour::testing
