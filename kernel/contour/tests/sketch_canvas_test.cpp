#include "kernel/contour/sketch_canvas.h"

#include "kernel/contour/dim_geometry.h"
#include "kernel/contour/dim_placement.h"
#include "kernel/contour/part_sketch.h"
#include "kernel/contour/surface_attributes.h"
#include "kernel/contour/tests/contour_fixture.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/text_lib.h"

#include <string>
#include <vector>

namespace vz::kernel::contour::testing {
namespace {

// The drawing as the tests write it: UTF-8 box characters.
std::string cp866(const std::string& utf8) { return frame::utf8To866(utf8); }
char ch(const char* utf8) { return cp866(utf8).at(0); }

class SketchCanvas : public ContourTest {
 protected:
  void SetUp() override {
    ContourTest::SetUp();
    frame::setPrintSinks({[this](std::string_view l) { report.emplace_back(l); }, nullptr});
  }
  void TearDown() override {
    frame::setPrintSinks({});
    ContourTest::TearDown();
  }
  // Cells (row, col) with compressed rows: the primitives take rows before
  // compression, and rows 0..1 compress to row 0.
  std::string row(std::int32_t r, std::int32_t c0, std::int32_t c1) const { return canvasRowText(r, c0, c1); }
  std::vector<std::string> report;
};

// Each of the 16 combinations of double-line neighbours: the junction table
// gives nine glyphs, the other combinations leave the cell as it was.
TEST_F(SketchCanvas, JunctionFollowsItsNeighbours) {
  struct Case {
    bool l, r, u, d;
    const char* cell;
  };
  const Case cases[] = {
      {true, true, true, true, "╬"},     {true, true, false, true, "╦"},   {true, true, true, false, "╩"},
      {true, false, true, true, "╣"},    {false, true, true, true, "╠"},   {false, true, false, true, "╔"},
      {true, false, false, true, "╗"},   {true, false, true, false, "╝"},  {false, true, true, false, "╚"},
      {false, false, false, false, "x"}, {true, true, false, false, "x"},  {false, false, true, true, "x"},
      {true, false, false, false, "x"},  {false, true, false, false, "x"}, {false, false, true, false, "x"},
      {false, false, false, true, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.l ? "L" : "-") + (c.r ? "R" : "-") + (c.u ? "U" : "-") + (c.d ? "D" : "-"));
    clearCanvasRect(-2, 2, -2, 2);
    setCanvasCell(0, 0, 'x');
    // A neighbour that does not count is a character of another set.
    setCanvasCell(0, -1, c.l ? ch("═") : ch("║"));
    setCanvasCell(0, 1, c.r ? ch("═") : ch("║"));
    setCanvasCell(-1, 0, c.u ? ch("║") : ch("═"));
    setCanvasCell(1, 0, c.d ? ch("║") : ch("═"));
    MarkJunction(0, 0);
    EXPECT_EQ(canvasCellAt(0, 0), c.cell[0] == 'x' ? 'x' : ch(c.cell));
  }
  // The four neighbour sets in full.
  const std::vector<std::string> sets = {"═╬╣╔╚", "╝╗╣╬═", "║╦╔╗╦", "║╩╚╝╩"};
  for (int s = 1; s <= 4; ++s) {
    for (char c : cp866(sets[static_cast<std::size_t>(s - 1)])) EXPECT_TRUE(IsCharInSet(c, s)) << s;
    EXPECT_FALSE(IsCharInSet(' ', s));
    EXPECT_FALSE(IsCharInSet(ch("█"), s));
  }
  EXPECT_FALSE(IsCharInSet(ch("║"), 1));
  EXPECT_FALSE(IsCharInSet(ch("═"), 3));
}

TEST_F(SketchCanvas, AxisIsDashedOneCellBeyondEachEnd) {
  clearCanvasRect(-5, 20, -5, 30);
  DrawLineOnCanvas(4, 0, 10, 0, attr_BOLD, 1);  // machined or not, an axis stays dashed
  EXPECT_EQ(row(0, 2, 12), cp866(" ─ ─ ─ ─ ─ "));
  DrawLineOnCanvas(20, 18, 20, 7, 0, 1);  // rows 7..18 compress to 4..10
  std::string column;
  for (int r = 2; r <= 12; ++r) column += canvasCellAt(r, 20);
  EXPECT_EQ(column, cp866(" │ │ │ │ │ "));
  // A contour line covers its ends exactly; its row is the compressed one,
  // and a slanted request is drawn flat at the start row.
  DrawLineOnCanvas(0, 5, 3, 9, 0, 0);  // row 5 / 1.7 -> 2
  EXPECT_EQ(row(2, -1, 4), cp866(" ════ "));
}

TEST_F(SketchCanvas, DimensionLinesKeepTheContourButArrowheadsOverwrite) {
  clearCanvasRect(-5, 20, -5, 30);
  DrawLineOnCanvas(3, 0, 3, 0, 0, 0);  // one contour cell
  DrawLineOnCanvas(0, 0, 8, 0, attr_DIMARROW, 0);
  EXPECT_EQ(row(0, 0, 8), cp866("─<─║───>─"));
  DrawLineOnCanvas(1, 0, 7, 0, attr_DIMARROW, 0);  // arrowheads over the line
  EXPECT_EQ(row(0, 0, 8), cp866("─<<║──>>─"));
  DrawLineOnCanvas(10, 0, 10, 12, attr_DIMLINE, 0);  // rows 0..7, no arrowheads
  std::string column;
  for (int r = 0; r <= 7; ++r) column += canvasCellAt(r, 10);
  EXPECT_EQ(column, cp866("││││││││"));
  DrawLineOnCanvas(12, 0, 12, 12, attr_DIMARROW, 0);
  column.clear();
  for (int r = 0; r <= 7; ++r) column += canvasCellAt(r, 12);
  EXPECT_EQ(column, cp866("│^││││v│"));
}

TEST_F(SketchCanvas, ConeSidesAndBoldEnds) {
  clearCanvasRect(-5, 20, -5, 30);
  // From (0, row 0) to (6, row 18 -> 10): steeper than wide, one cell per row.
  DrawConeSideOnCanvas(0, 0, 6, 18);
  for (int r = 0; r <= 10; ++r) {
    const int c = static_cast<int>(r * 6 / 10.0f);  // the line through both ends, truncated
    EXPECT_EQ(canvasCellAt(r, c), ch("█")) << r;
  }
  // Both ends in one cell: that one cell, no division by zero.
  clearCanvasRect(-5, 20, -5, 30);
  DrawConeSideOnCanvas(5, 2, 5, 3);  // rows 2 and 3 both compress to 1
  EXPECT_EQ(row(1, 4, 6), cp866(" █ "));
  EXPECT_EQ(row(0, 4, 6), "   ");
  EXPECT_EQ(row(2, 4, 6), "   ");

  // A full block beside a double line: half block towards the line.
  clearCanvasRect(-5, 20, -5, 30);
  setCanvasCell(5, 5, ch("█"));
  setCanvasCell(5, 6, ch("═"));
  setCanvasCell(6, 5, ch("║"));
  MarkBoldEnd(5, 5);  // blank above
  EXPECT_EQ(canvasCellAt(5, 5), ch("▄"));
  setCanvasCell(8, 5, ch("█"));
  setCanvasCell(8, 4, ch("═"));
  MarkBoldEnd(5, 8);  // blank above and below: the test below wins
  EXPECT_EQ(canvasCellAt(8, 5), ch("▀"));
  setCanvasCell(10, 5, ch("█"));
  MarkBoldEnd(5, 10);  // no double line beside it
  EXPECT_EQ(canvasCellAt(10, 5), ch("█"));
}

TEST_F(SketchCanvas, OffTheGridIsBlankAndSkipped) {
  setCanvasCell(kCanvasRowMax + 1, 0, 'x');
  EXPECT_EQ(canvasCellAt(kCanvasRowMax + 1, 0), ' ');
  EXPECT_EQ(canvasCellAt(0, kCanvasColMin - 1), ' ');
  // A surface outside the contours reaches the drawing at -11111 on one axis.
  coeffXY = 5.6f;
  clearCanvasRect(-5, 5, -5, 5);
  DrawLineOnCanvas(CanvasCell(-11111.0f), 0, CanvasCell(-11111.0f), 100000, 0, 0);
  DrawConeSideOnCanvas(-70000, -70000, -60000, 70000);
  EXPECT_EQ(row(0, -5, 5), "           ");
}

// A square contour of an operation sketch, one model unit per cell, drawn
// by hand from the rules: double lines with corner junctions, the axis
// dashed past its ends, the frame, and blank rows above and below because
// the printed rows are not compressed.
class SketchDrawing : public SketchCanvas {
 protected:
  void SetUp() override {
    SketchCanvas::SetUp();
    coeffXY = 1.0f;
    MAXpointXY(1) = 10.0f;
    MAXpointXY(2) = 10.0f;
    MINpointXY = {0.0f, 0.0f};
    drawFrame[0] = {-2, -2, -2, 12};
    drawFrame[1] = {-2, 12, 12, 12};
    drawFrame[2] = {12, 12, 12, -2};
    drawFrame[3] = {12, -2, -2, -2};
  }
  static surfItem seg(int id, int type, float x1, float y1, float x2, float y2, int attr = attr_REAL) {
    surfItem r;
    r.sID = static_cast<std::int16_t>(id);
    r.sType = static_cast<std::int16_t>(type);
    r.CoordDir = static_cast<std::int16_t>(x1 == x2 ? 1 : 2);
    r.x1 = x1, r.y1 = y1, r.x2 = x2, r.y2 = y2;
    r.sContour_ID = 1;
    r.sAttr = static_cast<std::int16_t>(attr);
    return r;
  }
  std::vector<surfItem> square(int topAttr = attr_REAL) const {
    return {seg(2, kLeftFace, 0, 0, 0, 10), seg(3, kShaft, 0, 10, 10, 10, topAttr), seg(4, kRightFace, 10, 10, 10, 0),
            seg(1, kAxis, 10, 0, 0, 0)};
  }
#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies inside std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
  std::vector<std::string> picture(std::vector<std::string> rows) const {
    for (auto& r : rows) r = " " + cp866(r);
    return rows;
  }
#pragma GCC diagnostic pop
};

TEST_F(SketchDrawing, SquareOfAnOperation) {
  const auto s = square();
  DrawDETAILonCanvas(s, 4, 0, 0);
  const std::string blank(17, ' ');
  EXPECT_EQ(report, picture({blank, blank, " --------------: ", " : ╔═════════╗ : ", " : ║         ║ : ",
                             " : ║         ║ : ", " : ║         ║ : ", " : ║         ║ : ", " :─║─ ─ ─ ─ ─║─: ",
                             " :             : ", " --------------- ", blank, blank, blank, blank, blank, blank}));
}

TEST_F(SketchDrawing, MachinedSurfaceIsBoldAndDimensionsOnRequest) {
  const auto s = square(attr_REAL + attr_TECH + attr_BOLD);
  // A dimension along the left face, placed left of the part; one without a
  // placed line and a layer thickness are not drawn.
  dimItem d;
  d.dType = 1;
  d.line1x1 = 0, d.line1y1 = 0, d.line1x2 = -1, d.line1y2 = 0;
  d.line2x1 = 0, d.line2y1 = 10, d.line2x2 = -1, d.line2y2 = 10;
  d.mx1 = -1, d.my1 = 0, d.mx2 = -1, d.my2 = 10;
  dimItem unplaced = d;
  unplaced.mx1 = kNotSetReal;
  unplaced.line1x2 = -2;
  dimItem layer = d;
  layer.dType = 200;
  layer.line1x2 = -2;
  dimSeqWork(1) = d;
  dimSeqWork(2) = unplaced;
  dimSeqWork(3) = layer;
  dimSeqWorkSize = 3;
  DrawDETAILonCanvas(s, 4, 1, 0);
  ASSERT_EQ(report.size(), 17u);
  // The second extension line reaches the blank cell left of the corner.
  EXPECT_EQ(report[3], " " + cp866(" :─███████████ : "));
  EXPECT_EQ(report[4], " " + cp866(" :^║         ║ : "));
  EXPECT_EQ(report[7], " " + cp866(" :v║         ║ : "));
  EXPECT_EQ(report[8], " " + cp866(" :─║─ ─ ─ ─ ─║─: "));
  // Without the dimension flag the same sketch has no dimension line.
  report.clear();
  DrawDETAILonCanvas(s, 4, 0, 0);
  EXPECT_EQ(report[4], " " + cp866(" : ║         ║ : "));
  // The part drawing passes attr_BOLD for the contour: every line a block,
  // the axis still dashed.
  report.clear();
  const auto p = square();
  DrawDETAILonCanvas(p, 4, 0, attr_BOLD);
  EXPECT_EQ(report[3], " " + cp866(" : ███████████ : "));
  EXPECT_EQ(report[5], " " + cp866(" : █         █ : "));
  EXPECT_EQ(report[8], " " + cp866(" :─█─ ─ ─ ─ ─█─: "));
}

TEST_F(SketchDrawing, ConeSidePairIsOneSlantedLine) {
  // Faces 2 and 4 as the two surfaces of a cone: one slanted line from the
  // start of 2 to the end of 4, the faces themselves in "#".
  ConeSideSurf(1) = 2;
  ConeSideSurf(2) = 4;
  ConeSideSurfSize = 2;
  auto s = square();
  s[0].sAttr = attr_REAL + attr_CONESIDE;
  s[2].sAttr = attr_REAL + attr_CONESIDE;
  DrawDETAILonCanvas(s, 4, 0, 0);
  ASSERT_EQ(report.size(), 17u);
  // From (0, row 5) to (10, row 5): a flat line of blocks along the axis
  // row, the axis drawn after it in every second cell.
  EXPECT_EQ(report[8], " " + cp866(" :─█─█─█─█─█─█─: "));
  EXPECT_EQ(report[3], " " + cp866(" : ══════════# : "));  // each line over the one before
  EXPECT_EQ(report[4], " " + cp866(" : #         # : "));
}

}  // namespace
}  // namespace vz::kernel::contour::testing
