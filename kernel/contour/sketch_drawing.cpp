// The drawing of one sketch on the grid of sketch_canvas.h: contour, junctions,
// machined surfaces, frame, dimensions, then the rows to the report.

#include "kernel/contour/dim_geometry.h"
#include "kernel/contour/dim_placement.h"
#include "kernel/contour/part_sketch.h"
#include "kernel/contour/sketch_canvas.h"
#include "kernel/contour/surface_attributes.h"
#include "kernel/contour/surface_lookup.h"
#include "kernel/frame/array_utils.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"

#include <algorithm>
#include <cmath>

namespace vz::kernel::contour {

using frame::FreeLine;

namespace {

constexpr int kLayerXtoType = 200;
constexpr int kLayerCoatingType = 400;

struct Cell {
  std::int32_t col, row;  ///< row not compressed
};
Cell startCell(const surfItem& r) { return {CanvasCell(r.x1), CanvasCellY(r.y1)}; }
Cell endCell(const surfItem& r) { return {CanvasCell(r.x2), CanvasCellY(r.y2)}; }

void drawSegment(float x1, float y1, float x2, float y2, int attr, int axisKind) {
  DrawLineOnCanvas(CanvasCell(x1), CanvasCellY(y1), CanvasCell(x2), CanvasCellY(y2), attr, axisKind);
}

int axisKindOf(const surfItem& r) { return IsAxeType(r.sType) ? 1 : 0; }

// The contour in the base attribute (cone sides in their own), each pair of
// cone-side surfaces joined by one slanted line from the first surface's
// start to the second surface's end.
void drawContour(frame::Span<const surfItem> seq, int n, int baseAttr) {
  const int cones = std::min(ConeSideSurfSize, kChainCapacity);
  float coneX = 0.0f, coneY = 0.0f;
  for (int i = 0; i < n; ++i) {
    const surfItem& r = seq[i];
    const bool cone = HasBits(r.sAttr, attr_CONESIDE);
    const int A = cone ? attr_CONESIDE : baseAttr;
    drawSegment(r.x1, r.y1, r.x2, r.y2, A, axisKindOf(r));
    if (!cone || cones == 0) continue;
    const int j = frame::IsInSet(r.sID, ConeSideSurf.span(), cones);
    if (j == 0) continue;
    if (j % 2 == 1) {
      coneX = r.x1;
      coneY = r.y1;
    } else {
      DrawConeSideOnCanvas(CanvasCell(coneX), CanvasCellY(coneY), CanvasCell(r.x2), CanvasCellY(r.y2));
    }
  }
}

template <typename Mark>
void markEnds(frame::Span<const surfItem> seq, int n, bool boldOnly, Mark mark) {
  for (int i = 0; i < n; ++i) {
    const surfItem& r = seq[i];
    if (boldOnly && !HasBits(r.sAttr, attr_BOLD)) continue;
    const Cell a = startCell(r), b = endCell(r);
    mark(a.col, compressCanvasRow(a.row));
    mark(b.col, compressCanvasRow(b.row));
  }
}

void drawBold(frame::Span<const surfItem> seq, int n) {
  for (int i = 0; i < n; ++i) {
    const surfItem& r = seq[i];
    if (HasBits(r.sAttr, attr_BOLD)) drawSegment(r.x1, r.y1, r.x2, r.y2, attr_BOLD, axisKindOf(r));
  }
}

void drawFrameSides() {
  for (const FrameSegment& f : drawFrame) drawSegment(f.x1, f.y1, f.x2, f.y2, attr_FRAME, 0);
}

// The dimensions placed last: extension lines, then the dimension line with
// its arrowheads. Layer thicknesses and dimensions without a placed line
// are not drawn.
void drawDimensions() {
  for (int k = 1; k <= dimSeqWorkSize; ++k) {
    const dimItem& d = dimSeqWork(k);
    if (d.dType == kLayerXtoType || d.dType == kLayerCoatingType) continue;
    if (frame::EQreal(d.mx1, kNotSetReal)) continue;
    drawSegment(d.line1x1, d.line1y1, d.line1x2, d.line1y2, attr_DIMLINE, 0);
    drawSegment(d.line2x1, d.line2y1, d.line2x2, d.line2y2, attr_DIMLINE, 0);
    drawSegment(d.mx1, d.my1, d.mx2, d.my2, attr_DIMARROW, 0);
  }
}

void traceDrawing(frame::Span<const surfItem> seq, int n, std::int32_t colMin, std::int32_t colMax, std::int32_t rowMin,
                  std::int32_t rowMax) {
  if (!frame::DebugSwitch) return;
  frame::writeDebugLine(
      FreeLine().text("DrawDETAILonCanvas x:").int4(colMin).int4(colMax).text(" y:").int4(rowMin).int4(rowMax).line());
  for (int i = 0; i < n; ++i) {
    const surfItem& r = seq[i];
    const Cell a = startCell(r), b = endCell(r);
    frame::writeDebugLine(FreeLine()
                              .text("Canvas:")
                              .int2(r.sID)
                              .text(" ")
                              .text(GetSurfAttrText(r.sAttr))
                              .int4(a.col)
                              .int4(a.row)
                              .int4(b.col)
                              .int4(b.row)
                              .line());
  }
  for (int j = 1; j + 1 <= ConeSideSurfSize && j + 1 <= kChainCapacity; j += 2)
    frame::writeDebugLine(FreeLine().text("Cone pair:").int2(ConeSideSurf(j)).int2(ConeSideSurf(j + 1)).line());
  for (const FrameSegment& f : drawFrame)
    frame::writeDebugLine(FreeLine().text("Frame:").real(f.x1).real(f.y1).real(f.x2).real(f.y2).line());
}

}  // namespace

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
void DrawDETAILonCanvas(frame::Span<const surfItem> surfSeq, int surfSeqSize, int dimFlag, int baseAttr) {
  const int n = std::clamp(surfSeqSize, 0, static_cast<int>(surfSeq.size()));
  // The printed rectangle: the frame and one model unit around it (rows not
  // compressed, so blank rows stand above and below the drawing).
  const std::int32_t xCanvasMin = CanvasCell(drawFrame[0].x1 - 1.0f);
  const std::int32_t xCanvasMax = CanvasCell(drawFrame[2].x1 + 1.0f);
  const std::int32_t yCanvasMin = CanvasCell(drawFrame[0].y1 - 1.0f);
  const std::int32_t yCanvasMax = CanvasCell(drawFrame[2].y1 + 1.0f);
  clearCanvasRect(yCanvasMin, yCanvasMax, xCanvasMin, xCanvasMax);
  traceDrawing(surfSeq, n, xCanvasMin, xCanvasMax, yCanvasMin, yCanvasMax);

  drawContour(surfSeq, n, baseAttr);
  markEnds(surfSeq, n, false, MarkJunction);
  drawBold(surfSeq, n);
  markEnds(surfSeq, n, true, MarkBoldEnd);
  drawFrameSides();
  if (dimFlag != 0) drawDimensions();

  // A rectangle that reaches past the grid (a sketch scaled far too large)
  // is printed no further than the grid.
  const std::int32_t rowFirst = std::max(yCanvasMin, kCanvasRowMin), rowLast = std::min(yCanvasMax, kCanvasRowMax);
  const std::int32_t colFirst = std::max(xCanvasMin, kCanvasColMin), colLast = std::min(xCanvasMax, kCanvasColMax);
  for (std::int32_t row = rowFirst; row <= rowLast; ++row)
    frame::writeLogLine(" " + canvasRowText(row, colFirst, colLast));
}
#pragma GCC diagnostic pop

}  // namespace vz::kernel::contour
