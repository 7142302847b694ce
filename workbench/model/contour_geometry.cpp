/*
 * Compares points, measures segments and crosses straight lines given in float coordinates.
 * Directions, distances and crossings subtract the coordinates as doubles and narrow only the
 * result to float. Both parallel tests rest on one cross product but apply different limits.
 */
#include "workbench/model/contour_geometry.h"

#include <cmath>
#include <numbers>

namespace vz::model {

namespace {

// Cross product of the two direction vectors, computed in double so that the
// parallel test does not depend on the order of the float roundings.
double crossOfDirections(TPointF p1, TPointF p2, TPointF p3, TPointF p4) {
  const double ax = static_cast<double>(p2.x) - p1.x, ay = static_cast<double>(p2.y) - p1.y;
  const double bx = static_cast<double>(p4.x) - p3.x, by = static_cast<double>(p4.y) - p3.y;
  return ax * by - ay * bx;
}

// The callers pass atan2 results, -pi..pi, so at most one turn is added: -pi/2 becomes 3pi/2.
double angle0to2pi(double a) {
  constexpr double twoPi = 2.0 * std::numbers::pi;
  while (a < 0) a += twoPi;
  while (a >= twoPi) a -= twoPi;
  return a;
}

}  // namespace

bool SameFloatValue(float a, float b, float eps) { return std::fabs(a - b) <= eps; }

bool SamePointF(TPointF p1, TPointF p2, float eps) {
  return SameFloatValue(p1.x, p2.x, eps) && SameFloatValue(p1.y, p2.y, eps);
}

TPointF MakePointF(double x, double y) { return TPointF{static_cast<float>(x), static_cast<float>(y)}; }

bool IsUnsetXY(float x, float y) {
  return SameFloatValue(x, NOT_SET_REAL, 0.001f) && SameFloatValue(y, NOT_SET_REAL, 0.001f);
}

void Swap_x1y1_x2y2(float& x1, float& y1, float& x2, float& y2) {
  std::swap(x1, x2);
  std::swap(y1, y2);
}

float GetDistanceF(TPointF p, TPointF q) {
  return static_cast<float>(std::hypot(static_cast<double>(q.x) - p.x, static_cast<double>(q.y) - p.y));
}

float GetLineAngle_xy(float x1, float y1, float x2, float y2) {
  return static_cast<float>(std::atan2(static_cast<double>(y2) - y1, static_cast<double>(x2) - x1));
}

bool SameLinesDirection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
  const double a = angle0to2pi(GetLineAngle_xy(x1, y1, x2, y2));
  const double b = angle0to2pi(GetLineAngle_xy(x3, y3, x4, y4));
  return std::fabs(a - b) <= 0.01;
}

TPointF GetLinesIntersectionPointF(TPointF p1, TPointF p2, TPointF p3, TPointF p4) {
  const double d = crossOfDirections(p1, p2, p3, p4);
  // The cross product grows with both segment lengths, so this limit is not a pure angle; a
  // zero-length segment gives 0 and leaves here, before the division by d.
  if (std::fabs(d) < PARALLEL_EPS) return NONE_POINT;
  const double ax = static_cast<double>(p2.x) - p1.x, ay = static_cast<double>(p2.y) - p1.y;
  const double bx = static_cast<double>(p4.x) - p3.x, by = static_cast<double>(p4.y) - p3.y;
  // t is the position of the crossing along p1-p2 and is not held to 0..1, so the point may lie
  // beyond either segment: (0,0)-(2,0) and (3,-1)-(3,1) give d = 4, t = 6 / 4 = 1.5 and the point
  // (3,0).
  const double t = ((static_cast<double>(p3.x) - p1.x) * by - (static_cast<double>(p3.y) - p1.y) * bx) / d;
  return MakePointF(p1.x + t * ax, p1.y + t * ay);
}

bool LinesAreParallel(TPointF p1, TPointF p2, TPointF p3, TPointF p4) {
  return std::fabs(crossOfDirections(p1, p2, p3, p4)) <= PARALLEL_SIGN_EPS;
}

}  // namespace vz::model
