#pragma once
// Small geometry routines shared by the chain builder, the extension of faces
// to the axis, dimension placement and the marking of machined surfaces.

#include "kernel/contour/part_tables.h"

#include <cstdint>

namespace vz::kernel::contour {

struct Point8 {
  double x = 0.0;
  double y = 0.0;
};

/// Bitwise a OR b (attribute bits).
std::int16_t OrBits(std::int16_t a, std::int16_t b);

/// 1 when segment P1-P2 and segment P3-P4 cross strictly (an end point on the
/// other segment or its line, parallel and collinear segments give 0); Q the
/// crossing point, or (largest double, largest double) without one.
std::int32_t SegmCrossPoint8(const Point8& P1, const Point8& P2, const Point8& P3, const Point8& P4, Point8& Q);

/// SegmCrossPoint8 on single-precision coordinates. When both outputs are
/// given they are set to -1.0e9 and, at a crossing, to the crossing point;
/// with only one of them given neither is touched.
std::int32_t IsSegmCross(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                         float* xo = nullptr, float* yo = nullptr);

/// True when the two segments have the same bounding box.
bool IsSegmEqual(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);

/// Coordinate of surface surf in coordinate direction dir; kNotSetReal when
/// the direction does not list the surface.
float Get_X_or_Y(int surf, int dir);

/// Running sense of an axis-parallel segment: +1 toward the smaller
/// coordinate, -1 toward the larger one or nowhere (a point), 0 oblique.
std::int16_t To_Or_From_AXE(const surfItem& rec);

}  // namespace vz::kernel::contour
