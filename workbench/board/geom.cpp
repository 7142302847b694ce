/*
 * Compares, builds, rounds and measures points and straight lines for the board. The point and
 * axis tests all come down to one tolerance comparison, SameFloatValue, so a change there reaches
 * the unset tests, the snapping and the common-end search alike. Trigonometry runs in long double
 * and is narrowed to float for the result. Nothing is kept between calls, and a line test without
 * an answer gives the unset value, or false with its outputs untouched.
 */
#include "workbench/board/geom.h"

#include "workbench/os/dialog_service.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace vz::board {

namespace {

using Ext = long double;  // the precision the trigonometry is evaluated in
constexpr Ext kPi = std::numbers::pi_v<long double>;
constexpr float kResolution = 0.0001f;

float toSingle(Ext v) { return static_cast<float>(v); }

}  // namespace

// ---- equality and unset tests ----------------------------------------------

bool SameFloatValue(float a, float b, float eps) {
  // With eps 0 the tolerance grows with the smaller magnitude but stays at least 0.0001: 200 and
  // 200.01 get 0.02 and match, while 0.5 and 0.51 get 0.0001 and differ.
  if (eps == 0.0f) eps = std::max(std::min(std::fabs(a), std::fabs(b)) * kResolution, kResolution);
  return a > b ? (a - b) <= eps : (b - a) <= eps;
}

// Neighbouring floats near -11111 lie just under 0.001 apart, so this tolerance accepts the marker
// and its direct neighbours only.
bool IsUnsetF(float x) { return SameFloatValue(x, UNSET_F, 0.001f); }
bool IsUnsetXY(float x, float y) { return IsUnsetF(x) && IsUnsetF(y); }
bool IsUnsetPoint(TPointF p) { return IsUnsetXY(p.x, p.y); }

bool SamePointF(TPointF p1, TPointF p2, float eps) {
  return SameFloatValue(p1.x, p2.x, eps) && SameFloatValue(p1.y, p2.y, eps);
}

bool SamePoint(TPoint p1, TPoint p2, std::int32_t eps) { return SamePointF(PointToPointF(p1), PointToPointF(p2), eps); }
bool SameX_PointF(TPointF p1, TPointF p2, float eps) { return SameFloatValue(p1.x, p2.x, eps); }
bool SameY_PointF(TPointF p1, TPointF p2, float eps) { return SameFloatValue(p1.y, p2.y, eps); }
// An eps of 0 does not mean exact equality here either: it selects the relative tolerance, so
// 30000 and 30002 match within 3.
bool SameX_Point(TPoint p1, TPoint p2, std::int32_t eps) {
  return SameFloatValue(static_cast<float>(p1.X), static_cast<float>(p2.X), static_cast<float>(eps));
}
bool SameY_Point(TPoint p1, TPoint p2, std::int32_t eps) {
  return SameFloatValue(static_cast<float>(p1.Y), static_cast<float>(p2.Y), static_cast<float>(eps));
}

bool SameLinesDirection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
  constexpr float twoPi = static_cast<float>(2 * kPi);
  float a1 = GetLineAngle_xy(x1, y1, x2, y2);
  float a2 = GetLineAngle_xy(x3, y3, x4, y4);
  // Brings both angles into one turn so that directions on either side of pi compare as close:
  // -3.14 becomes 3.143 and matches 3.14. Opposite directions still differ by pi.
  if (a1 < 0) a1 += twoPi;
  if (a2 < 0) a2 += twoPi;
  return SameFloatValue(std::fabs(a1), std::fabs(a2), 0.01f);
}

// ---- construction, rounding, swapping ----------------------------------------

TPointF MakePointF(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }
TPointF PointToPointF(TPoint p) { return {static_cast<float>(p.X), static_cast<float>(p.Y)}; }
// A zero scale is not tested here; the quotient turns infinite or NaN, which RoundHalfEven later
// maps to an integer limit or 0.
TPointF PointToPointF_Div(TPoint p, float sx, float sy) {
  return {static_cast<float>(p.X) / sx, static_cast<float>(p.Y) / sy};
}
Tx1y1x2y2 Make_x1y1x2y2(float x1, float y1, float x2, float y2) { return {x1, y1, x2, y2}; }

// Outside the 32-bit range (or NaN, from a zero scale) the result is clamped:
// a converted pixel is then far off the screen, never undefined.
std::int32_t RoundHalfEven(double v) {
  // NaN fails both range comparisons below and would reach the cast, whose result is then
  // undefined.
  if (std::isnan(v)) return 0;
  const double r = std::nearbyint(v);
  if (r >= 2147483647.0) return INT32_MAX;
  if (r <= -2147483648.0) return INT32_MIN;
  return static_cast<std::int32_t>(r);
}

float RoundToDigits(float v, int digits) {
  // The factor is the rounding step itself, so digits -2 means steps of 0.01: 12.346 becomes
  // 1234.6, then 1235, then 12.35. With digits 1, 47 becomes 50.
  const float factor = static_cast<float>(std::pow(10.0, digits));
  const float q = v / factor;
  return std::nearbyint(q) * factor;
}

TPointF RoundPointF(TPointF p, int digits) {
  // Within these limits 10^digits is a normal float, so the division and multiplication in
  // RoundToDigits never meet a zero or infinite factor.
  if (!os::softAssert(digits >= -37 && digits <= 37, "RoundPointF: digits " + std::to_string(digits))) return p;
  return {RoundToDigits(p.x, digits), RoundToDigits(p.y, digits)};
}

// Each axis snaps on its own: with p1 (10, 20), p2 (10.3, 25) and eps 0.5 the result is (10, 25).
TPointF SnapPointF_XY(TPointF p1, TPointF p2, float eps) {
  if (SameFloatValue(p1.x, p2.x, eps)) p2.x = p1.x;
  if (SameFloatValue(p1.y, p2.y, eps)) p2.y = p1.y;
  return p2;
}

TPoint SnapPoint_XY(TPoint p1, TPoint p2, std::int32_t eps) {
  if (SameX_Point(p1, p2, eps)) p2.X = p1.X;
  if (SameY_Point(p1, p2, eps)) p2.Y = p1.Y;
  return p2;
}

void Swap_x1y1_x2y2(float& x1, float& y1, float& x2, float& y2) {
  std::swap(x1, x2);
  std::swap(y1, y2);
}
void Swap_2Points(T2Points& pts) { std::swap(pts[0], pts[1]); }

// ---- angles, directions, distances, polar points --------------------------------

float GetLineAngle(TPointF p1, TPointF p2) {
  const float dy = p2.y - p1.y, dx = p2.x - p1.x;
  return toSingle(std::atan2(static_cast<Ext>(dy), static_cast<Ext>(dx)));
}
float GetLineAngle_xy(float x1, float y1, float x2, float y2) { return GetLineAngle({x1, y1}, {x2, y2}); }

float GetLineAngle_Int(TPoint p1, TPoint p2) {
  // Widened before subtracting, because the difference of two 32-bit coordinates can overflow 32
  // bits.
  const std::int64_t dy = static_cast<std::int64_t>(p2.Y) - p1.Y, dx = static_cast<std::int64_t>(p2.X) - p1.X;
  return toSingle(std::atan2(static_cast<Ext>(dy), static_cast<Ext>(dx)));
}
float GetLineAngle_IntXY(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  return GetLineAngle_Int({x1, y1}, {x2, y2});
}

float GetDistanceF(TPointF p1, TPointF p2) {
  const float dx = p2.x - p1.x, dy = p2.y - p1.y;
  const float s = dx * dx + dy * dy;
  return std::sqrt(s);
}

TPointF GetPolarPointF(bool inDegrees, TPointF p, float angle, float d) {
  Ext a = angle;
  if (inDegrees) {
    const float perHalfTurn = angle / 180.0f;
    a = toSingle(perHalfTurn * kPi);
  }
  return {toSingle(p.x + d * std::cos(a)), toSingle(p.y + d * std::sin(a))};
}

// Turns the ray from b to a about b and walks d along it: a (10, 0), b (0, 0), 90 degrees and d 5
// give (0, 5).
TPointF GetRotatedPolarPointF(TPointF a, TPointF b, float turnDegrees, float d) {
  const float dy = a.y - b.y, dx = a.x - b.x;
  const Ext theta = std::atan2(static_cast<Ext>(dy), static_cast<Ext>(dx));
  const Ext phi = toSingle(turnDegrees * kPi / 180 + theta);
  return {toSingle(b.x + d * std::cos(phi)), toSingle(b.y + d * std::sin(phi))};
}

float GetOrthoLineCoord(const Tx1y1x2y2& seg) {
  // The vertical test comes first, so a segment shorter than 0.9 both ways yields its x. The mean
  // of the two ends is used: x 10 and 10.5 give 10.25.
  if (SameFloatValue(seg[0], seg[2], 0.9f)) return RoundToDigits((seg[0] + seg[2]) * 0.5f, -2);
  if (SameFloatValue(seg[1], seg[3], 0.9f)) return RoundToDigits((seg[1] + seg[3]) * 0.5f, -2);
  return UNSET_F;
}

float GetOrthoLineCoord_PointF(TPointF p1, TPointF p2) { return GetOrthoLineCoord({p1.x, p1.y, p2.x, p2.y}); }

// ---- intersections, parallels, segments ----------------------------------------

TPointF GetLinesIntersectionPointF(TPointF p1, TPointF p2, TPointF p3, TPointF p4) {
  const TPointF d1{p1.x - p2.x, p1.y - p2.y}, d2{p3.x - p4.x, p3.y - p4.y};
  const float r = d1.x * d2.y - d1.y * d2.x;
  // r is the cross product of the two directions, so it shrinks with the segments' lengths as well
  // as their angle. The negated test also sends NaN to the unset point.
  if (!(std::fabs(r) >= 0.00001f)) return UNSET_POINT;
  const float u = p1.x * p2.y - p1.y * p2.x;
  const float v = p3.x * p4.y - p3.y * p4.x;
  const float k = 1.0f / r;
  return {(u * d2.x - d1.x * v) * k, (u * d2.y - d1.y * v) * k};
}

bool LinesIntersectAt(TPointF p1, TPointF p2, TPointF p3, TPointF p4, TPointF& q) {
  const float A = p2.y - p1.y, B = p4.y - p3.y, C = p1.x - p2.x, D = p3.x - p4.x;
  const float det = A * D - B * C;
  // The lines are taken as endless, so q may lie outside both segments; it is written only once
  // the determinant has passed.
  if (!(0.0001f < std::fabs(det))) return false;
  const float E = p2.x * p1.y - p1.x * p2.y, F = p4.x * p3.y - p3.x * p4.y;
  q.x = -(E * D - F * C) / det;
  q.y = -(A * F - B * E) / det;
  return true;
}

bool LinesAreParallel(TPointF p1, TPointF p2, TPointF p3, TPointF p4) {
  TPointF q;
  return !LinesIntersectAt(p1, p2, p3, p4, q);
}

bool LinesAreParallel_xy(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) {
  return std::fabs((x2 - x1) * (y4 - y3) - (y2 - y1) * (x4 - x3)) <= 0.001;
}

bool GetCommonEndPointF(TPointF a1, TPointF a2, TPointF b1, TPointF b2, TPointF& c, TPointF& fa, TPointF& fb) {
  constexpr float eps = 0.1f;
  struct Rule {
    const TPointF &common, &freeA, &freeB, &other;
  };
  // Tries a1-b1, a1-b2, a2-b1, a2-b2 in that order, and the first match wins. For (0, 0)-(10, 0)
  // and (10.05, 0)-(10, 20) the third rule gives c (10, 0), taken from the first segment, with
  // free ends (0, 0) and (10, 20).
  const Rule rules[] = {{a1, a2, b2, b1}, {a1, a2, b1, b2}, {a2, a1, b2, b1}, {a2, a1, b1, b2}};
  for (const Rule& r : rules) {
    if (!SamePointF(r.common, r.other, eps)) continue;
    c = r.common;
    fa = r.freeA;
    fb = r.freeB;
    return true;
  }
  return false;
}

}  // namespace vz::board
