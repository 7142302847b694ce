#include "workbench/dimchain/segment_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vz::dimchain {

namespace {

double cross(TPointF o, TPointF a, TPointF b) {
  return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
         (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

int orientation(TPointF o, TPointF a, TPointF b) {
  const double c = cross(o, a, b);
  return c > 0 ? 1 : (c < 0 ? -1 : 0);
}

// q lies within the bounding box of p-r (q known to be on the line p-r).
bool onSegment(TPointF p, TPointF q, TPointF r) {
  return q.x <= std::max(p.x, r.x) && q.x >= std::min(p.x, r.x) && q.y <= std::max(p.y, r.y) &&
         q.y >= std::min(p.y, r.y);
}

}  // namespace

float GetLineAngle(TPointF p1, TPointF p2) { return std::atan2(p2.y - p1.y, p2.x - p1.x); }

TPointF GetPolarPointF(bool degrees, TPointF base, float angle, float distance) {
  const double a = degrees ? angle * std::numbers::pi / 180.0 : angle;
  return {static_cast<float>(base.x + distance * std::cos(a)), static_cast<float>(base.y + distance * std::sin(a))};
}

bool LinesAreParallel_xy(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
  return std::fabs((static_cast<double>(x2) - x1) * (static_cast<double>(y4) - y3) -
                   (static_cast<double>(y2) - y1) * (static_cast<double>(x4) - x3)) <= 0.001;
}

bool SegmentsIntersect(TPointF p1, TPointF p2, TPointF p3, TPointF p4) {
  const int o1 = orientation(p1, p2, p3), o2 = orientation(p1, p2, p4);
  const int o3 = orientation(p3, p4, p1), o4 = orientation(p3, p4, p2);
  if (o1 != o2 && o3 != o4) return true;
  return (o1 == 0 && onSegment(p1, p3, p2)) || (o2 == 0 && onSegment(p1, p4, p2)) ||
         (o3 == 0 && onSegment(p3, p1, p4)) || (o4 == 0 && onSegment(p3, p2, p4));
}

}  // namespace vz::dimchain
