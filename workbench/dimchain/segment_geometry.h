#pragma once
// The few plane-geometry helpers of the technology board that the topology
// check needs to find crossing contour segments (angles in radians unless a
// flag says degrees).

#include "workbench/model/part_records.h"
#include "workbench/model/segment_crossing.h"

namespace vz::dimchain {

using model::TPointF;

/// The direction angle atan2(y2 - y1, x2 - x1).
float GetLineAngle(TPointF p1, TPointF p2);
/// The base point plus (distance cos angle, distance sin angle).
TPointF GetPolarPointF(bool degrees, TPointF base, float angle, float distance);
/// |(x2 - x1)(y4 - y3) - (y2 - y1)(x4 - x3)| is at most 0.001.
bool LinesAreParallel_xy(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
/// The segments p1-p2 and p3-p4 cross or touch: the board's own test.
using model::SegmentsIntersect;

}  // namespace vz::dimchain
