// The one test of crossing segments that the board and the topology check
// share: hand-picked pairs, then every pair of small segments on a grid
// against the textbook orientation test worked in double.

#include "workbench/model/segment_crossing.h"

#include <gtest/gtest.h>

#include <algorithm>

using vz::model::SegmentsIntersect;
using vz::model::TPointF;

TEST(SegmentCrossing, CrossingTouchingAndApart) {
  struct Case {
    const char* name;
    TPointF p1, p2, p3, p4;
    bool expected;
  };
  const Case cases[] = {
      {"segments cross", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true},
      {"collinear apart", {0, 0}, {1, 0}, {2, 0}, {3, 0}, false},
      {"collinear overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, true},
      {"touch at ends", {0, 0}, {1, 1}, {1, 1}, {2, 0}, true},
      {"T touch", {0, 0}, {2, 0}, {1, 0}, {1, 1}, true},
      {"apart", {0, 0}, {1, 0}, {0, 1}, {1, 2}, false},
      // The line y = 0 of the first separates the ends of the second
      // (y -5 and 5), but the line x = 20 of the second leaves both ends of
      // the first (x 0 and 10) on one side: no crossing, either way round.
      {"one line separates, the other does not", {0, 0}, {10, 0}, {20, -5}, {20, 5}, false},
      {"the same, the other way round", {20, -5}, {20, 5}, {0, 0}, {10, 0}, false},
      // A step of an outline: the face x = 0 from y 0.9 to 14.1 and the
      // shoulder y = 10 from x 40.1 to 119.9.
      {"a step of an outline", {40.1f, 10}, {119.9f, 10}, {0, 0.9f}, {0, 14.1f}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(SegmentsIntersect(c.p1, c.p2, c.p3, c.p4), c.expected) << c.name;
}

TEST(SegmentCrossing, AgreesWithAnOrientationTestOnAGrid) {
  // Brute force over small integer segments against the textbook test in double.
  auto orient = [](TPointF o, TPointF a, TPointF b) {
    const double c = (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
    return c > 0 ? 1 : (c < 0 ? -1 : 0);
  };
  auto within = [](TPointF p, TPointF q, TPointF r) {
    return q.x <= std::max(p.x, r.x) && q.x >= std::min(p.x, r.x) && q.y <= std::max(p.y, r.y) &&
           q.y >= std::min(p.y, r.y);
  };
  auto reference = [&](TPointF p1, TPointF p2, TPointF p3, TPointF p4) {
    const int o1 = orient(p1, p2, p3), o2 = orient(p1, p2, p4), o3 = orient(p3, p4, p1), o4 = orient(p3, p4, p2);
    if (o1 != o2 && o3 != o4) return true;
    return (o1 == 0 && within(p1, p3, p2)) || (o2 == 0 && within(p1, p4, p2)) || (o3 == 0 && within(p3, p1, p4)) ||
           (o4 == 0 && within(p3, p2, p4));
  };
  int checked = 0;
  for (int a = 0; a < 9; ++a)
    for (int b = 0; b < 9; ++b)
      for (int c = 0; c < 9; ++c)
        for (int d = 0; d < 9; ++d) {
          const TPointF p1{float(a % 3), float(a / 3)}, p2{float(b % 3), float(b / 3)};
          const TPointF p3{float(c % 3), float(c / 3)}, p4{float(d % 3), float(d / 3)};
          if (a == b || c == d) continue;
          ++checked;
          EXPECT_EQ(SegmentsIntersect(p1, p2, p3, p4), reference(p1, p2, p3, p4))
              << a << " " << b << " " << c << " " << d;
        }
  EXPECT_GT(checked, 4000);
}
