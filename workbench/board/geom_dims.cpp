// Trace bands, dimension lines and the point-array transforms of the board
// geometry (the rest of geom.h is in geom.cpp).

#include "workbench/board/board_state.h"
#include "workbench/board/geom.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace vz::board {

namespace {

constexpr float kPiF = std::numbers::pi_v<float>;

// The matrix lives in the shared board state and keeps its last contents, so each transform starts
// from the identity; otherwise it would add to the one before.
void resetMatrix() { boardState().GEOM_Matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1}; }

void applyMatrix(std::span<TPointF> pts, int high) {
  const auto& m = boardState().GEOM_Matrix;
  // high is the last index, not a count, and is cut to the span; an empty span gives -1 and the
  // loop does not run.
  const int last = std::min(high, static_cast<int>(pts.size()) - 1);
  for (int i = 0; i <= last; ++i) {
    TPointF& p = pts[static_cast<std::size_t>(i)];
    // Both results are computed before p is overwritten, since y needs the old x. The matrix is
    // stored by rows, with the shifts in elements 2 and 5.
    const float x = p.x * m[0] + p.y * m[1] + m[2];
    const float y = p.x * m[3] + p.y * m[4] + m[5];
    p = {x, y};
  }
}

// The integer variants work on a float copy and round back, halves to even.
template <typename Transform>
void onIntegerPoints(std::span<TPoint> pts, int high, Transform transform) {
  std::vector<TPointF> scratch;
  scratch.reserve(pts.size());
  for (const TPoint& p : pts) scratch.push_back(PointToPointF(p));
  transform(std::span<TPointF>(scratch), high);
  // Elements beyond high are copied to the scratch array but not written back, so they keep their
  // values.
  const int last = std::min(high, static_cast<int>(pts.size()) - 1);
  for (int i = 0; i <= last; ++i) {
    const auto k = static_cast<std::size_t>(i);
    pts[k] = {RoundHalfEven(scratch[k].x), RoundHalfEven(scratch[k].y)};
  }
}

// The direction of the first segment brought into [0, pi); within 0.001 of pi counts as 0.
float dimDirection(TPointF p1, TPointF p2) {
  // The two opposite angles differ by pi, so the larger is the one that is not negative. The order
  // of the two points therefore has no effect on the direction.
  float a = std::max(GetLineAngle(p1, p2), GetLineAngle(p2, p1));
  if (a + 0.001f > kPiF) a = 0;
  return a;
}

TPointF nearerOf(TPointF ref, TPointF a, TPointF b) { return GetDistanceF(ref, a) < GetDistanceF(ref, b) ? a : b; }

// Every field first gets a value no caller takes for a real one.
TDimGeom unsetDimGeom() {
  TDimGeom g;
  g.BasePoint = g.TextPoint = g.TextPos = g.P1 = g.P2 = g.P3 = g.P4 = UNSET_POINT;
  g.DimLine = g.ExtLine1 = g.ExtLine2 = {UNSET_POINT, UNSET_POINT};
  g.Offset = g.TextDX = g.TextDY = UNSET_F;
  return g;
}

}  // namespace

// ---- offsets and traces ------------------------------------------------------------

void GetTracePointsF(TPointFarr& pts, TPointF p1, TPointF p2, float width, TTrace_Kind kind) {
  pts.assign(4, TPointF{});
  // Finds the band's corners beside p1 and p2. The rays start from opposite ends, so they need
  // opposite turns to land on the same side.
  auto band = [&](float s, float w, TPointF& a, TPointF& b) {
    a = GetRotatedPolarPointF(p2, p1, s * 90, w);
    b = GetRotatedPolarPointF(p1, p2, -s * 90, w);
  };
  TPointF a, b;
  switch (kind) {
    case _tr_Right_offset:
    case _tr_Left_offset:
      band(kind == _tr_Right_offset ? -1.0f : 1.0f, width, a, b);
      // Corners run around the outline so that its edges do not cross. For (0, 0)-(10, 0), width 2
      // and the right offset: (0, 0), (10, 0), (10, -2), (0, -2).
      pts = {p1, p2, b, a};
      break;
    case _tr_Simmetrix: {
      TPointF la, lb, ra, rb;
      band(1.0f, width / 2, la, lb);
      band(-1.0f, width / 2, ra, rb);
      pts = {la, lb, rb, ra};
      break;
    }
  }
}

bool ShiftSegmentAcross(TPointF m1, TPointF m2, TPointF& p, TPointF& q, TxyDIR_0_1 dir) {
  const float am = GetLineAngle(m1, m2), apq = GetLineAngle(p, q), aqp = GetLineAngle(q, p);
  // A move within 0.1 radian of the segment's own direction, either way round, is refused and
  // leaves p and q as they were.
  if (SameFloatValue(apq, am, 0.1f) || SameFloatValue(aqp, am, 0.1f)) return false;
  // The smaller angle makes the normal independent of the order of p and q: it points to +x for a
  // vertical segment and to +y for a horizontal one.
  const float phi = std::min(apq, aqp);
  const float L = GetDistanceF(m1, m2);
  // d is the signed x or y part of the move. Moving (0, 0) to (3, 1) with dir 0 takes the segment
  // (5, 0)-(5, 10) to x 8.
  const float d = dir == 0 ? L * std::cos(am) : L * std::sin(am);
  p = RoundPointF(GetPolarPointF(false, p, phi + kPiF / 2, d), -2);
  q = RoundPointF(GetPolarPointF(false, q, phi + kPiF / 2, d), -2);
  return true;
}

// ---- dimension-line geometry -----------------------------------------------------

int DimBasePointIndex(TPointF p1, TPointF p2, TPointF p3, TPointF p4) {
  const TPointF ref = GEOM_RefCorner;
  // The comparisons are strict, so on a tie the later point wins, here and in the two below.
  const int first = GetDistanceF(ref, p1) < GetDistanceF(ref, p2) ? 1 : 2;
  const int second = GetDistanceF(ref, p3) < GetDistanceF(ref, p4) ? 3 : 4;
  const TPointF a = first == 1 ? p1 : p2, b = second == 3 ? p3 : p4;
  return GetDistanceF(ref, a) < GetDistanceF(ref, b) ? first : second;
}

void MakeDimGeom_2Lines(TDimGeom& g, float offset, TPointF p1, TPointF p2, TPointF p3, TPointF p4, float dx, float dy) {
  // The points come in by value, so a caller may rebuild g from its own P1 to P4 although g is
  // cleared first.
  g = unsetDimGeom();
  const int k = DimBasePointIndex(p1, p2, p3, p4);
  // The direction comes from p1-p2 even when the base point lies on p3-p4; the two lines are
  // expected to run the same way.
  const float alpha = dimDirection(p1, p2);
  TPointF q[4];
  switch (k) {
    case 1:
      q[0] = p1, q[1] = p2, q[2] = p3, q[3] = p4;
      break;
    case 2:
      q[0] = p2, q[1] = p1, q[2] = p3, q[3] = p4;
      break;
    case 3:
      q[0] = p3, q[1] = p4, q[2] = p1, q[3] = p2;
      break;
    default:
      q[0] = p4, q[1] = p3, q[2] = p1, q[3] = p2;
      break;
  }
  const TPointF B = q[0];
  const TPointF A = GetPolarPointF(false, B, alpha, offset);
  // Only a second point to fix the perpendicular through A; the distance 65535 does not show in
  // the result.
  const TPointF A2 = GetPolarPointF(false, A, alpha + kPiF / 2, 65535);
  // For lines x = 0 and x = 50, both from y 0 to 100, base (0, 0) and offset 20: A is (0, 20), G
  // is (50, 20) and TextPoint is (25, 20). A second line parallel to the perpendicular gives the
  // unset point.
  const TPointF G = GetLinesIntersectionPointF(A, A2, q[2], q[3]);
  const TPointF e1 = nearerOf(A, q[0], q[1]);
  const TPointF e2 = nearerOf(G, q[2], q[3]);
  g.DimLine = {A, G};
  g.ExtLine1 = {A, e1};
  g.ExtLine2 = {G, e2};
  g.TextPoint = GetPolarPointF(false, A, GetLineAngle(A, G), GetDistanceF(A, G) * 0.5f);
  // With the base on p3-p4, A belongs to the second line; swapping keeps DimLine[0] on the p1-p2
  // line. ExtLine1 stays with the base point's line.
  if (k == 3 || k == 4) g.DimLine = {G, A};
  g.TextDX = dx;
  g.TextDY = dy;
  g.TextPos = {g.TextPoint.x + dx, g.TextPoint.y + dy};
  g.Offset = offset;
  g.BasePoint = B;
  g.P1 = p1, g.P2 = p2, g.P3 = p3, g.P4 = p4;
}

void MakeDimGeom_AlongLine(TDimGeom& g, TPointF p1, TPointF p2, TPointF p3, TPointF p4, float offset) {
  g = unsetDimGeom();
  const float s = offset > 0 ? 1.0f : (offset < 0 ? -1.0f : 0.0f);
  // The sign of the offset picks the side of the line, and only its size is stored in g.Offset. p3
  // and p4 are just recorded.
  const float beta = dimDirection(p1, p2) + s * kPiF / 2;
  const float dist = std::fabs(offset);
  const TPointF A = GetPolarPointF(false, p1, beta, dist);
  const TPointF G = GetPolarPointF(false, p2, beta, dist);
  g.DimLine = {A, G};
  g.ExtLine1 = {A, A};
  g.ExtLine2 = {G, G};
  // The text sits 1.3 offsets out and a third of the way along: p1 (0, 0), p2 (90, 0) and offset
  // 10 put it at (30, 13).
  g.TextPos =
      GetPolarPointF(false, GetPolarPointF(false, p1, beta, dist * 1.3f), GetLineAngle(A, G), GetDistanceF(A, G) / 3);
  g.Offset = dist;
  g.BasePoint = p1;
  g.P1 = p1, g.P2 = p2, g.P3 = p3, g.P4 = p4;
  g.TextDX = 0;
  g.TextDY = 0;
}

TPointF GetDimBasePartnerPoint(const TDimGeom& g) {
  if (SamePointF(g.BasePoint, g.P1, 0)) return g.P2;
  if (SamePointF(g.BasePoint, g.P2, 0)) return g.P1;
  if (SamePointF(g.BasePoint, g.P3, 0)) return g.P4;
  if (SamePointF(g.BasePoint, g.P4, 0)) return g.P3;
  return UNSET_POINT;
}

float ProjectMoveOnDimBase(const TDimGeom& g, TPointF a, TPointF b) {
  const TPointF c = GetDimBasePartnerPoint(g);
  // The marker has the same type as a real projection, so callers must test for it before using
  // the result.
  if (SamePointF(c, UNSET_POINT, 0)) return UNSET_F;
  const float phiB = GetLineAngle(g.BasePoint, c);
  const float phiM = GetLineAngle(a, b);
  // Signed length of the move along the base line: with the base line along +y, a move of (3, 4)
  // gives 4, and the reverse move -4.
  return std::cos(phiM - phiB) * GetDistanceF(a, b);
}

// ---- point-array transforms -------------------------------------------------------

void MirrorX_PointsF(std::span<TPointF> pts, int high, float shift) {
  resetMatrix();
  boardState().GEOM_Matrix[0] = -1;
  // The result is x' = shift - x, so the axis lies at shift / 2: with shift 100, x 30 becomes 70.
  // MIRROR_ABOUT_ZERO leaves plain negation.
  if (shift != MIRROR_ABOUT_ZERO) boardState().GEOM_Matrix[2] = shift;
  applyMatrix(pts, high);
}

void MirrorY_PointsF(std::span<TPointF> pts, int high, float shift) {
  resetMatrix();
  boardState().GEOM_Matrix[4] = -1;
  if (shift != MIRROR_ABOUT_ZERO) boardState().GEOM_Matrix[5] = shift;
  applyMatrix(pts, high);
}

void Rotate_PointsF(std::span<TPointF> pts, int high, double angle) {
  auto& st = boardState();
  resetMatrix();
  const float c = static_cast<float>(std::cos(angle)), s = static_cast<float>(std::sin(angle));
  // Rotates about the origin by radians, from +x towards +y: (10, 0) turned by pi / 2 becomes (0,
  // 10).
  st.GEOM_Matrix[0] = c, st.GEOM_Matrix[1] = -s, st.GEOM_Matrix[3] = s, st.GEOM_Matrix[4] = c;
  applyMatrix(pts, high);
}

void Scale_PointsF(std::span<TPointF> pts, int high, float k) {
  resetMatrix();
  boardState().GEOM_Matrix[0] = k, boardState().GEOM_Matrix[4] = k;
  applyMatrix(pts, high);
}

void MirrorX_Points(std::span<TPoint> pts, int high, float shift) {
  onIntegerPoints(pts, high, [&](std::span<TPointF> f, int h) { MirrorX_PointsF(f, h, shift); });
}
void MirrorY_Points(std::span<TPoint> pts, int high, float shift) {
  onIntegerPoints(pts, high, [&](std::span<TPointF> f, int h) { MirrorY_PointsF(f, h, shift); });
}
void Rotate_Points(std::span<TPoint> pts, int high, double angle) {
  onIntegerPoints(pts, high, [&](std::span<TPointF> f, int h) { Rotate_PointsF(f, h, angle); });
}

TRect MirrorX_Rect(TRect r, float shift) {
  TPoint c[2] = {{r.Left, r.Top}, {r.Right, r.Bottom}};
  MirrorX_Points(c, 1, shift);
  // Mirroring swaps left and right, so the corners are sorted again: Left 10, Right 30 with shift
  // 100 become 90 and 70, returned as 70 and 90.
  return {std::min(c[0].X, c[1].X), std::min(c[0].Y, c[1].Y), std::max(c[0].X, c[1].X), std::max(c[0].Y, c[1].Y)};
}

}  // namespace vz::board
