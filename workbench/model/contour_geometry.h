#pragma once
// The plane geometry the contour passes share with the technology board:
// points, segments, directions and the intersection of two straight lines.
// Coordinates are 32-bit reals as they stand in the contour files.

#include "workbench/model/part_records.h"

namespace vz::model {

/// The point of a line that has no coordinates.
inline constexpr TPointF NONE_POINT{NOT_SET_REAL, NOT_SET_REAL};
/// Cross products below this give parallel lines.
inline constexpr float PARALLEL_EPS = 0.00001f;
/// Lines whose direction determinant is at most this have no single crossing
/// (the contour sequences take the sign of their first surface from it).
inline constexpr double PARALLEL_SIGN_EPS = 1e-4;

bool SameFloatValue(float a, float b, float eps);
bool SamePointF(TPointF p1, TPointF p2, float eps);
TPointF MakePointF(double x, double y);
/// Both coordinates equal -11111 within 0.001.
bool IsUnsetXY(float x, float y);
void Swap_x1y1_x2y2(float& x1, float& y1, float& x2, float& y2);
float GetDistanceF(TPointF p, TPointF q);
/// Direction angle in radians, atan2(y2 - y1, x2 - x1).
float GetLineAngle_xy(float x1, float y1, float x2, float y2);
/// Both direction angles brought into 0..2pi agree within 0.01.
bool SameLinesDirection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
/// The crossing of the line through p1, p2 with the line through p3, p4;
/// NONE_POINT for parallel lines.
TPointF GetLinesIntersectionPointF(TPointF p1, TPointF p2, TPointF p3, TPointF p4);
/// The two lines have no single crossing point.
bool LinesAreParallel(TPointF p1, TPointF p2, TPointF p3, TPointF p4);

}  // namespace vz::model
