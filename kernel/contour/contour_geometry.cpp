/*
 * Decides whether two segments cross, whether they fill the same box and which way one runs, and
 * looks up a surface's coordinate in a direction. IsSegmCross widens its floats and hands them to
 * SegmCrossPoint8, which does the arithmetic in double. The routines keep no state of their own;
 * Get_X_or_Y alone reads the part tables.
 */
#include "kernel/contour/contour_geometry.h"

#include "kernel/contour/surface_lookup.h"
#include "kernel/frame/array_utils.h"

#include <algorithm>
#include <limits>

namespace vz::kernel::contour {

using frame::EQreal;
using frame::EQreal8;

namespace {

constexpr double kNoPoint = std::numeric_limits<double>::max();

// The line through p along d, as a function that is 0 on the line and of
// opposite signs on its two sides; formed in the kernel's term order.
struct LineFn {
  double a, b, c;  // f(P) = P.y*a + P.x*b + c
  LineFn(const Point8& p, const Point8& d) : a(d.x), b(-d.y), c(-(p.y * d.x + p.x * -d.y)) {}
  double operator()(const Point8& q) const { return q.y * a + q.x * b + c; }
};

}  // namespace

std::int16_t OrBits(std::int16_t a, std::int16_t b) { return static_cast<std::int16_t>(a | b); }

std::int32_t SegmCrossPoint8(const Point8& P1, const Point8& P2, const Point8& P3, const Point8& P4, Point8& Q) {
  const Point8 d1{P2.x - P1.x, P2.y - P1.y};
  const Point8 d2{P4.x - P3.x, P4.y - P3.y};
  const LineFn f1(P1, d1);
  const LineFn f2(P3, d2);
  const double f2p1 = f2(P1);
  const double f2p2 = f2(P2);
  // Both products strictly negative: then f2p1 - f2p2 cannot be 0.
  if (f1(P3) * f1(P4) < 0.0 && f2p1 * f2p2 < 0.0) {
    // Example: P1 (0, 0), P2 (4, 0), P3 (1, -1), P4 (1, 1) give f2p1 = 2 and f2p2 = -6, so t = 2 /
    // 8 = 0.25 and Q = (1, 0).
    const double t = f2p1 / (f2p1 - f2p2);
    Q = {P1.x + t * d1.x, P1.y + t * d1.y};
    return 1;
  }
  Q = {kNoPoint, kNoPoint};
  return 0;
}

std::int32_t IsSegmCross(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float* xo,
                         float* yo) {
  const bool outputs = xo != nullptr && yo != nullptr;
  if (outputs) *xo = *yo = -1.0e9f;
  Point8 q;
  const std::int32_t r = SegmCrossPoint8({x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}, q);
  if (outputs && !EQreal8(q.x, kNoPoint)) {
    *xo = static_cast<float>(q.x);
    *yo = static_cast<float>(q.y);
  }
  return r;
}

bool IsSegmEqual(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
  // Sorting the ends makes the running sense irrelevant. The box identifies an axis-parallel
  // segment fully, but the two diagonals of one square also compare equal.
  const auto lo = [](float a, float b) { return static_cast<double>(std::min(a, b)); };
  const auto hi = [](float a, float b) { return static_cast<double>(std::max(a, b)); };
  return EQreal8(lo(x1, x2), lo(x3, x4)) && EQreal8(hi(x1, x2), hi(x3, x4)) && EQreal8(lo(y1, y2), lo(y3, y4)) &&
         EQreal8(hi(y1, y2), hi(y3, y4));
}

float Get_X_or_Y(int surf, int dir) {
  const int p = FindSurfInDirList(surf, dir);
  if (p == 0) return kNotSetReal;
  return surfCoordXY[dirSlot(dir)](p);
}

std::int16_t To_Or_From_AXE(const surfItem& rec) {
  // The vertical case is tested first, so a point ends here with -1; (10, 30)-(10, 5) gives 1.
  if (EQreal(rec.x1, rec.x2)) return rec.y2 < rec.y1 ? 1 : -1;
  if (EQreal(rec.y1, rec.y2)) return rec.x2 < rec.x1 ? 1 : -1;
  return 0;
}

}  // namespace vz::kernel::contour
