#pragma once
// The small routines under dimension placement: snapping a dimension-line
// coordinate to the grid of dimension steps off the surface lines of the
// canvas, the canvas cell of a coordinate, the canvas overlay of two
// axis-parallel segments, the placement formula, the joining of two
// collinear ranges, a point distance, the two stable sorts and the tests
// against the surfaces outside all contours.

#include "kernel/frame/int_indexed.h"

#include <cstdint>
#include <span>

namespace vz::kernel::contour {

/// rDIST rounded to a whole, never zero number of steps (up from three
/// tenths of a step), then moved step by step in offsetVector's sense while
/// it falls on a surface line of direction dimLineDir on the canvas. flag 1
/// (and the value reached) when it passed dimLimit. With DIM_OVR = 1 the
/// rounded value is returned as it is.
float GetDimFrame(float rDIST, float step, int dimLineDir, int offsetVector, float dimLimit, std::int32_t& flag);

/// NINT(x × coeffXY), halves away from zero.
std::int32_t CanvasCell(float x);

/// 1 when the two segments lie in one canvas column (both vertical) or one
/// canvas row (both horizontal) and their ranges overlap or touch.
std::int16_t IsOverlayOnCanvas(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2, float by2,
                               bool inner = false);

/// dmC − min(a, b, c, d).
float CalcDimMETRIX(float a, float b, float c, float d, float dmC);

/// The shared end of range p1..p2 and range q1..q2 replaced by the far end of
/// q; false (nothing changed) when the ranges share no end.
bool Join2Lines(float& p1, float& p2, float q1, float q2);

float PointDistance(float x1, float y1, float x2, float y2);

/// Exchange sort ascending by key carrying the companions; equal keys keep
/// their order. Keys are 32 bits so that a large nominal's key cannot wrap.
void SortI2WithIndex(frame::Span<std::int32_t> keys, frame::Span<std::int32_t> values, int n);
void SortI4(frame::Span<std::int32_t> keys, int n);

/// True when s is not in surfListNOTctr.
bool NotInNOTctrList(int s);
/// True when NR or KR is not in surfListNOTctr.
bool AnyNotInNOTctrList(int NR, int KR);

}  // namespace vz::kernel::contour
