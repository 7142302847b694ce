#include "kernel/contour/sketch_canvas.h"

#include "kernel/contour/part_sketch.h"
#include "kernel/contour/surface_attributes.h"
#include "kernel/frame/int_indexed.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

namespace vz::kernel::contour {

namespace {

constexpr std::int64_t kCanvasRows = kCanvasRowMax - kCanvasRowMin + 1;
constexpr std::int64_t kCanvasCols = kCanvasColMax - kCanvasColMin + 1;

// The grid takes some 128 million cells: it is taken zero-filled from the
// system on the first drawing, so that only the pages a drawing touches are
// ever backed by memory. A zero cell reads as a blank.
struct FreeDeleter {
  void operator()(char* p) const { std::free(p); }
};
std::unique_ptr<char, FreeDeleter> g_canvas;

char* canvasStore() {
  if (!g_canvas) {
    g_canvas.reset(static_cast<char*>(std::calloc(static_cast<std::size_t>(kCanvasRows * kCanvasCols), 1)));
    if (!g_canvas) throw std::bad_alloc();
  }
  return g_canvas.get();
}

bool insideGrid(std::int32_t row, std::int32_t col) {
  return row >= kCanvasRowMin && row <= kCanvasRowMax && col >= kCanvasColMin && col <= kCanvasColMax;
}

std::size_t cellIndex(std::int32_t row, std::int32_t col) {
  return static_cast<std::size_t>((static_cast<std::int64_t>(row) - kCanvasRowMin) * kCanvasCols +
                                  (static_cast<std::int64_t>(col) - kCanvasColMin));
}

bool isBlankCell(std::int32_t row, std::int32_t col) { return canvasCellAt(row, col) == glyph::kBlank; }

// The first value of first, first + step, ... that is not below lo: the
// runs of a drawing skip the part outside the grid without visiting it.
std::int64_t firstInside(std::int64_t first, std::int64_t lo, int step) {
  if (first >= lo) return first;
  return first + (lo - first + step - 1) / step * step;
}

// A computed cell truncated toward zero; a value beyond any grid stays off it.
std::int32_t truncatedCell(float v) {
  if (!(v > -2.0e9f && v < 2.0e9f)) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(std::trunc(v));
}

// Neighbour sets of a junction, as the kernel has always had them.
constexpr const char* kNeighbourSets[4] = {
    "\xCD\xCE\xB9\xC9\xC8",  // 1 left:  ═ ╬ ╣ ╔ ╚
    "\xBC\xBB\xB9\xCE\xCD",  // 2 right: ╝ ╗ ╣ ╬ ═
    "\xBA\xCB\xC9\xBB\xCB",  // 3 above: ║ ╦ ╔ ╗ ╦
    "\xBA\xCA\xC8\xBC\xCA",  // 4 below: ║ ╩ ╚ ╝ ╩
};

struct JunctionRule {
  bool left, right, up, down;
  char cell;
};
constexpr JunctionRule kJunctionRules[] = {
    {true, true, true, true, glyph::kCross},       //
    {true, true, false, true, glyph::kTeeDown},    //
    {true, true, true, false, glyph::kTeeUp},      //
    {true, false, true, true, glyph::kTeeLeft},    //
    {false, true, true, true, glyph::kTeeRight},   //
    {false, true, false, true, glyph::kCornerTL},  //
    {true, false, false, true, glyph::kCornerTR},  //
    {true, false, true, false, glyph::kCornerBR},  //
    {false, true, true, false, glyph::kCornerBL},  //
};

struct LineGlyphs {
  char h, v;
};

// Each rule overrides the ones before it: an axis stays a thin line even
// when it is marked bold.
LineGlyphs lineGlyphs(int attr, int axisKind) {
  LineGlyphs g =
      axisKind == 0 ? LineGlyphs{glyph::kContourH, glyph::kContourV} : LineGlyphs{glyph::kThinH, glyph::kThinV};
  if (HasBits(attr, attr_BOLD)) g = {glyph::kBold, glyph::kBold};
  if (HasBits(attr, attr_FRAME)) g = {glyph::kFrameH, glyph::kFrameV};
  if (HasBits(attr, attr_CONESIDE)) g = {glyph::kConeSide, glyph::kConeSide};
  if (HasBits(attr, attr_DIMARROW) || HasBits(attr, attr_DIMLINE)) g = {glyph::kThinH, glyph::kThinV};
  if (axisKind != 0) g = {glyph::kThinH, glyph::kThinV};
  return g;
}

}  // namespace

char canvasCellAt(std::int32_t row, std::int32_t col) {
  if (!insideGrid(row, col)) return glyph::kBlank;
  const char c = canvasStore()[cellIndex(row, col)];
  return c == '\0' ? glyph::kBlank : c;
}

void setCanvasCell(std::int32_t row, std::int32_t col, char c) {
  if (insideGrid(row, col)) canvasStore()[cellIndex(row, col)] = c;
}

void clearCanvasRect(std::int32_t rowMin, std::int32_t rowMax, std::int32_t colMin, std::int32_t colMax) {
  const std::int32_t r0 = std::max(rowMin, kCanvasRowMin), r1 = std::min(rowMax, kCanvasRowMax);
  const std::int32_t c0 = std::max(colMin, kCanvasColMin), c1 = std::min(colMax, kCanvasColMax);
  if (r0 > r1 || c0 > c1) return;
  char* store = canvasStore();
  for (std::int32_t r = r0; r <= r1; ++r) std::fill_n(store + cellIndex(r, c0), c1 - c0 + 1, glyph::kBlank);
}

std::string canvasRowText(std::int32_t row, std::int32_t colMin, std::int32_t colMax) {
  std::string text;
  if (colMax >= colMin) text.reserve(frame::toSize(colMax - colMin + 1));
  for (std::int32_t c = colMin; c <= colMax; ++c) text += canvasCellAt(row, c);
  return text;
}

void clearSketchCanvas() { g_canvas.reset(); }

std::int32_t CanvasCellY(float y) {
  // The same rounding as the columns: half away from zero.
  const double v = static_cast<double>((MINpointXY[1] + MAXpointXY(2) - y) * coeffXY);
  if (!(v > -2.0e9 && v < 2.0e9)) return v < 0.0 ? -2000000000 : 2000000000;
  return static_cast<std::int32_t>(v < 0.0 ? v - 0.5 : v + 0.5);
}

std::int32_t compressCanvasRow(std::int32_t row) {
  return static_cast<std::int32_t>(std::trunc(static_cast<float>(row) / kCanvasRowCompression));
}

bool IsCharInSet(char c, int set) {
  if (set < 1 || set > 4) return false;
  const char* chars = kNeighbourSets[set - 1];
  return std::find(chars, chars + 5, c) != chars + 5;
}

void DrawLineOnCanvas(std::int32_t c1, std::int32_t r1, std::int32_t c2, std::int32_t r2, int attr, int axisKind) {
  r1 = compressCanvasRow(r1);
  r2 = compressCanvasRow(r2);
  const LineGlyphs g = lineGlyphs(attr, axisKind);
  const int ext = axisKind != 0 ? 1 : 0;
  const int step = ext + 1;
  const bool dimension = HasBits(attr, attr_DIMARROW) || HasBits(attr, attr_DIMLINE);
  const bool arrows = HasBits(attr, attr_DIMARROW);
  auto put = [&](std::int32_t row, std::int32_t col, char c) {
    if (!dimension || isBlankCell(row, col)) setCanvasCell(row, col, c);
  };
  if (c1 != c2) {
    // Drawn flat at the start row, even when the end row differs.
    const std::int32_t first = std::min(c1, c2) - ext, last = std::max(c1, c2) + ext;
    for (std::int64_t c = firstInside(first, kCanvasColMin, step); c <= std::min<std::int64_t>(last, kCanvasColMax);
         c += step)
      put(r1, static_cast<std::int32_t>(c), g.h);
    if (arrows) {
      setCanvasCell(r1, first + 1, glyph::kArrowLeft);
      setCanvasCell(r1, last - 1, glyph::kArrowRight);
    }
    return;
  }
  const std::int32_t first = std::min(r1, r2) - ext, last = std::max(r1, r2) + ext;
  for (std::int64_t r = firstInside(first, kCanvasRowMin, step); r <= std::min<std::int64_t>(last, kCanvasRowMax);
       r += step)
    put(static_cast<std::int32_t>(r), c1, g.v);
  if (arrows) {
    setCanvasCell(first + 1, c1, glyph::kArrowUp);
    setCanvasCell(last - 1, c1, glyph::kArrowDown);
  }
}

void DrawConeSideOnCanvas(std::int32_t c1, std::int32_t r1, std::int32_t c2, std::int32_t r2) {
  r1 = compressCanvasRow(r1);
  r2 = compressCanvasRow(r2);
  // Both ends in one cell: the line through them is undefined, the side is
  // that one cell.
  if (c1 == c2 && r1 == r2) {
    setCanvasCell(r1, c1, glyph::kBold);
    return;
  }
  // Products in 64 bits: an end far off the grid must not wrap around.
  const std::int64_t C = std::int64_t{c1} * r2 - std::int64_t{c2} * r1;
  const std::int64_t dc = std::int64_t{c2} - c1, dr = std::int64_t{r1} - r2;
  if (std::llabs(dc) < std::llabs(dr)) {
    const std::int64_t last = std::min<std::int64_t>(std::max(r1, r2), kCanvasRowMax);
    for (std::int64_t r = std::max<std::int64_t>(std::min(r1, r2), kCanvasRowMin); r <= last; ++r) {
      const float col = -static_cast<float>(r * dc + C) / static_cast<float>(dr);
      setCanvasCell(static_cast<std::int32_t>(r), truncatedCell(col), glyph::kBold);
    }
    return;
  }
  const std::int64_t last = std::min<std::int64_t>(std::max(c1, c2), kCanvasColMax);
  for (std::int64_t c = std::max<std::int64_t>(std::min(c1, c2), kCanvasColMin); c <= last; ++c) {
    const float row = -static_cast<float>(c * dr + C) / static_cast<float>(dc);
    setCanvasCell(truncatedCell(row), static_cast<std::int32_t>(c), glyph::kBold);
  }
}

void MarkJunction(std::int32_t c, std::int32_t r) {
  const bool l = IsCharInSet(canvasCellAt(r, c - 1), 1);
  const bool rt = IsCharInSet(canvasCellAt(r, c + 1), 2);
  const bool u = IsCharInSet(canvasCellAt(r - 1, c), 3);
  const bool d = IsCharInSet(canvasCellAt(r + 1, c), 4);
  for (const JunctionRule& rule : kJunctionRules)
    if (rule.left == l && rule.right == rt && rule.up == u && rule.down == d) {
      setCanvasCell(r, c, rule.cell);
      return;
    }
}

void MarkBoldEnd(std::int32_t c, std::int32_t r) {
  if (canvasCellAt(r, c) != glyph::kBold) return;
  const bool besideDouble = canvasCellAt(r, c + 1) == glyph::kContourH || canvasCellAt(r, c - 1) == glyph::kContourH;
  if (isBlankCell(r - 1, c) && besideDouble) setCanvasCell(r, c, glyph::kBoldLow);
  if (isBlankCell(r + 1, c) && besideDouble) setCanvasCell(r, c, glyph::kBoldHigh);
}

}  // namespace vz::kernel::contour
