/*
 * Computes a line's direction, a point at a polar offset and a parallelism test, all without
 * shared state.
 */
#include "workbench/dimchain/segment_geometry.h"

#include <cmath>
#include <numbers>

namespace vz::dimchain {

float GetLineAngle(TPointF p1, TPointF p2) { return std::atan2(p2.y - p1.y, p2.x - p1.x); }

TPointF GetPolarPointF(bool degrees, TPointF base, float angle, float distance) {
  // The angle is widened to double before the sine and cosine; only the result is rounded to
  // float.
  const double a = degrees ? angle * std::numbers::pi / 180.0 : angle;
  return {static_cast<float>(base.x + distance * std::cos(a)), static_cast<float>(base.y + distance * std::sin(a))};
}

bool LinesAreParallel_xy(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
  // A zero-length segment gives 0 and so counts as parallel.
  return std::fabs((static_cast<double>(x2) - x1) * (static_cast<double>(y4) - y3) -
                   (static_cast<double>(y2) - y1) * (static_cast<double>(x4) - x3)) <= 0.001;
}

}  // namespace vz::dimchain
