#include "kernel/contour/dim_geometry.h"

#include "kernel/contour/part_sketch.h"
#include "kernel/contour/part_tables.h"
#include "kernel/frame/array_utils.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vz::kernel::contour {

namespace {

// Nearest integer, halves away from zero, held inside 32 bits.
std::int32_t nint32(double v) {
  if (!std::isfinite(v)) return 0;
  v = std::clamp(v, -2.0e9, 2.0e9);
  return static_cast<std::int32_t>(std::lround(v));
}

// True when position j of direction slot d is a line on the canvas cell.
bool surfaceLineInCell(int d, std::int32_t cell) {
  if (d < 1 || d > kDirSlotCount) return false;
  const int count = std::clamp<int>(surfListIKXY(d), 0, kDirSurfCapacity);
  for (int j = 1; j <= count; ++j) {
    if (surfOutsideXY(d)(j) != 0) continue;  // outside the contours: no line on the sketch
    if (CanvasCell(surfCoordXY(d)(j)) == cell) return true;
  }
  return false;
}

}  // namespace

float GetDimFrame(float rDIST, float step, int dimLineDir, int offsetVector, float dimLimit, std::int32_t& flag) {
  flag = 0;
  // A step that is no positive number cannot move the line: the value stays
  // where it was asked for and counts as beyond the limit.
  if (!(step > 0.0f) || !std::isfinite(step)) {
    flag = 1;
    return rDIST;
  }
  std::int32_t n = nint32(static_cast<double>(rDIST / step + 0.2f));
  if (n == 0) n = rDIST < 0.0f ? -1 : 1;
  float offset = static_cast<float>(n) * step;
  if (frame::Opt.DIM_OVR == 1) return offset;
  for (;;) {
    if (offsetVector > 0 && dimLimit < offset) break;
    if (offsetVector < 0 && offset < dimLimit) break;
    if (!surfaceLineInCell(dimLineDir, CanvasCell(offset))) {
      if (frame::DebugSwitch)
        frame::writeDebugLine(frame::FreeLine().text("GetDimFrame:").real(rDIST).real(step).real(offset).line());
      return offset;
    }
    offset += step * static_cast<float>(offsetVector);
  }
  flag = 1;
  return offset;
}

std::int32_t CanvasCell(float x) {
  // The hot path of the search: a float scaled in float, rounded half away
  // from zero; adding one half in double is exact for every float in range.
  const double v = static_cast<double>(x * coeffXY);
  if (v > -2.0e9 && v < 2.0e9) return static_cast<std::int32_t>(v < 0.0 ? v - 0.5 : v + 0.5);
  return nint32(v);
}

namespace {

struct CellSeg {
  std::int32_t x1, y1, x2, y2;
};

bool within(std::int32_t v, std::int32_t e1, std::int32_t e2) { return std::min(e1, e2) <= v && v <= std::max(e1, e2); }

// One end of b's range within a's range, both in one column or one row.
bool endOfBOnA(const CellSeg& a, const CellSeg& b) {
  if (a.x1 == a.x2 && b.x1 == b.x2 && a.x1 == b.x1 && (within(b.y1, a.y1, a.y2) || within(b.y2, a.y1, a.y2)))
    return true;
  return a.y1 == a.y2 && b.y1 == b.y2 && a.y1 == b.y1 && (within(b.x1, a.x1, a.x2) || within(b.x2, a.x1, a.x2));
}

}  // namespace

std::int16_t IsOverlayOnCanvas(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2, float by2,
                               bool inner) {
  const CellSeg a{CanvasCell(ax1), CanvasCell(ay1), CanvasCell(ax2), CanvasCell(ay2)};
  const CellSeg b{CanvasCell(bx1), CanvasCell(by1), CanvasCell(bx2), CanvasCell(by2)};
  // The outer call also asks the exchanged question, so that any overlap or
  // touch of the two ranges counts, containment either way included.
  if (!inner && endOfBOnA(b, a)) return 1;
  return endOfBOnA(a, b) ? 1 : 0;
}

float CalcDimMETRIX(float a, float b, float c, float d, float dmC) {
  const float result = dmC - std::min(std::min(a, b), std::min(c, d));
  if (frame::DebugSwitch)
    frame::writeDebugLine(
        frame::FreeLine().text("CalcDimMETRIX:").real(a).real(b).real(c).real(d).real(dmC).real(result).line());
  return result;
}

bool Join2Lines(float& p1, float& p2, float q1, float q2) {
  if (frame::EQreal(p1, q1)) {
    p1 = q2;
  } else if (frame::EQreal(p1, q2)) {
    p1 = q1;
  } else if (frame::EQreal(p2, q1)) {
    p2 = q2;
  } else if (frame::EQreal(p2, q2)) {
    p2 = q1;
  } else {
    return false;
  }
  return true;
}

float PointDistance(float x1, float y1, float x2, float y2) {
  return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

void SortI2WithIndex(frame::Span<std::int32_t> keys, frame::Span<std::int32_t> values, int n) {
  n = std::min<int>(n, static_cast<int>(std::min(keys.size(), values.size())));
  for (int i = n - 1; i >= 1; --i)
    for (int j = 0; j < i; ++j)
      if (keys[j + 1] < keys[j]) {
        std::swap(keys[j + 1], keys[j]);
        std::swap(values[j + 1], values[j]);
      }
}

void SortI4(frame::Span<std::int32_t> keys, int n) {
  n = std::min<int>(n, static_cast<int>(keys.size()));
  // The lists are short but may be sorted once per dimension: an insertion
  // pass gives the same stable order as the exchange sort in fewer steps.
  for (int i = 1; i < n; ++i) {
    const std::int32_t v = keys[i];
    int j = i - 1;
    while (j >= 0 && keys[j] > v) {
      keys[j + 1] = keys[j];
      --j;
    }
    keys[j + 1] = v;
  }
}

bool NotInNOTctrList(int s) { return frame::IsInSet(s, surfListNOTctr.fromOne(), surfListNOTctrSize) == 0; }

bool AnyNotInNOTctrList(int NR, int KR) { return NotInNOTctrList(NR) || NotInNOTctrList(KR); }

}  // namespace vz::kernel::contour
