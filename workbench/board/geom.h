#pragma once
// Plane geometry of the technology board on points with 32-bit real
// coordinates (model millimetres or screen pixels, as the caller works) and
// on integer points. Reals are compared with a tolerance: |a - b| <= eps, and
// for eps 0 the relative tolerance max(min(|a|, |b|) * 0.0001, 0.0001).
// Angles are radians from atan2(dy, dx) unless an operation says degrees.
// Nothing here fails: parallel or degenerate input gives the unset point,
// -11111 or false.

#include "workbench/board/board_markers.h"
#include "workbench/model/part_records.h"
#include "workbench/model/segment_crossing.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vz::board {

using TPointF = vz::model::TPointF;
struct TPoint {
  std::int32_t X = 0, Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};
struct TRect {
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

using T2Points = std::array<TPoint, 2>;
using T4Points = std::array<TPoint, 4>;
using TArray2Points = std::vector<T2Points>;
using T2FloatPoints = std::array<TPointF, 2>;
using TArr4FloatPoints = std::array<TPointF, 4>;
using TArray2FloatPoints = std::vector<T2FloatPoints>;
using Tx1y1x2y2 = std::array<float, 4>;
using TFloatTraceArr = std::array<TPointF, 4>;
using TIntTraceArr = std::array<TPoint, 4>;
using TPointsArr = std::vector<TPoint>;
using TPointFarr = std::vector<TPointF>;
using TxyDIR_0_1 = int;  ///< 0 the x direction, 1 the y direction

enum TTrace_Kind { _tr_Right_offset = 0, _tr_Left_offset = 1, _tr_Simmetrix = 2 };

/// The geometry of one dimension as drawn.
struct TDimGeom {
  TPointF BasePoint;
  float Offset = 0;  ///< distance of the dimension line from the base point
  T2FloatPoints DimLine;
  TPointF TextPoint;  ///< middle of the dimension line (two-segment builder only)
  TPointF TextPos;
  float TextDX = 0, TextDY = 0;
  T2FloatPoints ExtLine1, ExtLine2;
  TPointF P1, P2, P3, P4;  ///< the input points as given
};

inline constexpr TPointF UNSET_POINT{UNSET_F, UNSET_F};
/// The corner from which the base point of a dimension is chosen.
inline constexpr TPointF GEOM_RefCorner{REF_CORNER, REF_CORNER};

// ---- equality and unset tests ----------------------------------------------

bool SameFloatValue(float a, float b, float eps);
bool IsUnsetF(float x);
bool IsUnsetXY(float x, float y);
bool IsUnsetPoint(TPointF p);
bool SamePointF(TPointF p1, TPointF p2, float eps);
bool SamePoint(TPoint p1, TPoint p2, std::int32_t eps);
bool SameX_PointF(TPointF p1, TPointF p2, float eps);
bool SameY_PointF(TPointF p1, TPointF p2, float eps);
bool SameX_Point(TPoint p1, TPoint p2, std::int32_t eps);
bool SameY_Point(TPoint p1, TPoint p2, std::int32_t eps);
bool SameLinesDirection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);

// ---- construction, rounding, swapping ----------------------------------------

TPointF MakePointF(double x, double y);
TPointF PointToPointF(TPoint p);
TPointF PointToPointF_Div(TPoint p, float sx, float sy);
Tx1y1x2y2 Make_x1y1x2y2(float x1, float y1, float x2, float y2);
/// Rounds to the multiple of 10^digits, halves to even; digits outside
/// -37..37 are a caller's fault (logged) and leave p as it is.
TPointF RoundPointF(TPointF p, int digits);
/// The same rounding of one value.
float RoundToDigits(float v, int digits);
/// Round to the nearest integer, halves to even.
std::int32_t RoundHalfEven(double v);
TPointF SnapPointF_XY(TPointF p1, TPointF p2, float eps);
TPoint SnapPoint_XY(TPoint p1, TPoint p2, std::int32_t eps);
void Swap_x1y1_x2y2(float& x1, float& y1, float& x2, float& y2);
void Swap_2Points(T2Points& pts);

// ---- angles, directions, distances, polar points --------------------------------

float GetLineAngle(TPointF p1, TPointF p2);
float GetLineAngle_xy(float x1, float y1, float x2, float y2);
float GetLineAngle_Int(TPoint p1, TPoint p2);
float GetLineAngle_IntXY(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
float GetDistanceF(TPointF p1, TPointF p2);
TPointF GetPolarPointF(bool inDegrees, TPointF p, float angle, float d);
TPointF GetRotatedPolarPointF(TPointF a, TPointF b, float turnDegrees, float d);
/// The x of a near-vertical segment, else the y of a near-horizontal one
/// (both within 0.9, rounded to 0.01), else -11111.
float GetOrthoLineCoord(const Tx1y1x2y2& seg);
float GetOrthoLineCoord_PointF(TPointF p1, TPointF p2);

// ---- intersections, parallels, segments ----------------------------------------

TPointF GetLinesIntersectionPointF(TPointF p1, TPointF p2, TPointF p3, TPointF p4);
bool LinesIntersectAt(TPointF p1, TPointF p2, TPointF p3, TPointF p4, TPointF& q);
bool LinesAreParallel(TPointF p1, TPointF p2, TPointF p3, TPointF p4);
bool LinesAreParallel_xy(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);
// The one judge of crossing segments, shared with the topology check.
using model::SegmentsIntersect;
bool GetCommonEndPointF(TPointF a1, TPointF a2, TPointF b1, TPointF b2, TPointF& c, TPointF& fa, TPointF& fb);

// ---- offsets and traces ------------------------------------------------------------

void GetTracePointsF(TPointFarr& pts, TPointF p1, TPointF p2, float width, TTrace_Kind kind);
bool ShiftSegmentAcross(TPointF m1, TPointF m2, TPointF& p, TPointF& q, TxyDIR_0_1 dir);

// ---- dimension-line geometry -----------------------------------------------------

/// Index 1..4 of the input point nearest the reference corner.
int DimBasePointIndex(TPointF p1, TPointF p2, TPointF p3, TPointF p4);
void MakeDimGeom_2Lines(TDimGeom& g, float offset, TPointF p1, TPointF p2, TPointF p3, TPointF p4, float dx, float dy);
void MakeDimGeom_AlongLine(TDimGeom& g, TPointF p1, TPointF p2, TPointF p3, TPointF p4, float offset);
TPointF GetDimBasePartnerPoint(const TDimGeom& g);
float ProjectMoveOnDimBase(const TDimGeom& g, TPointF a, TPointF b);

// ---- point-array transforms (elements 0..high, in place) ------------------------------

void MirrorX_PointsF(std::span<TPointF> pts, int high, float shift);
void MirrorY_PointsF(std::span<TPointF> pts, int high, float shift);
void Rotate_PointsF(std::span<TPointF> pts, int high, double angle);
void Scale_PointsF(std::span<TPointF> pts, int high, float k);
void MirrorX_Points(std::span<TPoint> pts, int high, float shift);
void MirrorY_Points(std::span<TPoint> pts, int high, float shift);
void Rotate_Points(std::span<TPoint> pts, int high, double angle);
TRect MirrorX_Rect(TRect r, float shift);

}  // namespace vz::board
