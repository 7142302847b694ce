#include "kernel/contour/dim_placement.h"

#include "kernel/contour/part_sketch.h"
#include "kernel/contour/tests/contour_fixture.h"
#include "kernel/frame/array_utils.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/input_tables.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vz::kernel::contour::testing {
namespace {

struct DimSpec {
  int NR, KR;
  float nominal;
  int type = 3;
  float metrix = kNotSetReal;
};

// The stepped shaft of the sketch tests (axis 1, faces 2, 6, 4 at x = 0, 30,
// 50, shafts 3 and 5 at y = 10 and 6), mirrored about its axis, with drawing
// dimensions placed on it by the part-sketch builder.
class DimPlacement : public ContourTest {
 protected:
  void SetUp() override {
    ContourTest::SetUp();
    input::clearInputTables();
    defineSteppedShaft();
    input::DIRlist(1) = 0;
    input::DIRlist(2) = 1;
    frame::Opt.DIM_TXT = kDefaultDimTxt;
    frame::Opt.DIM_DIST = kDefaultDimDist;
    frame::Opt.DIM_MAKE = 1;
    frame::Opt.CONTOUR_MAKE = 1;
    frame::ContourSeqList[0] = "-1,2,3,6,5,4";
  }
  void TearDown() override {
    input::clearInputTables();
    ContourTest::TearDown();
  }
#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
  void dims(const std::vector<DimSpec>& specs) {
    DETdimsSize = 0;
    for (const DimSpec& s : specs) {
      dimItem d;
      d.dKTOper = kPartDrawingOper;
      d.dType = static_cast<std::int16_t>(s.type);
      d.NR = static_cast<std::int16_t>(s.NR);
      d.KR = static_cast<std::int16_t>(s.KR);
      d.rdNOM = s.nominal;
      d.METRIX = s.metrix;
      d.dName = "A" + std::to_string(DETdimsSize + 1);
      d.IDTTRRAW = static_cast<std::int16_t>(DETdimsSize + 1);
      DETdims(++DETdimsSize) = d;
    }
  }
#pragma GCC diagnostic pop
  void run() {
    int draw = frame::Opt.CONTOUR_DRAW, dimDraw = frame::Opt.DIM_DRAW;
    MakeAllContoursOnDetail(draw, dimDraw);
  }
  std::vector<dimItem> result() const {
    std::vector<dimItem> r;
    for (int i = 1; i <= DETdimsSize; ++i) r.push_back(DETdims(i));
    return r;
  }
};

long cell(float v) { return std::lround(static_cast<double>(v) * static_cast<double>(coeffXY)); }

// Two axis-parallel lines share a canvas column (row) and their ranges meet.
bool sameGridLine(const dimItem& a, const dimItem& b) {
  const bool av = cell(a.mx1) == cell(a.mx2), bv = cell(b.mx1) == cell(b.mx2);
  if (av != bv) return false;
  const long a0 = av ? cell(a.mx1) : cell(a.my1), b0 = bv ? cell(b.mx1) : cell(b.my1);
  if (a0 != b0) return false;
  auto lo = [&](const dimItem& d) {
    return av ? std::min(cell(d.my1), cell(d.my2)) : std::min(cell(d.mx1), cell(d.mx2));
  };
  auto hi = [&](const dimItem& d) {
    return av ? std::max(cell(d.my1), cell(d.my2)) : std::max(cell(d.mx1), cell(d.mx2));
  };
  return lo(a) <= hi(b) && lo(b) <= hi(a);
}

// A strict crossing of two axis-parallel segments, one of each direction.
bool crossesStrictly(float hx1, float hx2, float hy, float vx, float vy1, float vy2) {
  return std::min(hx1, hx2) < vx && vx < std::max(hx1, hx2) && std::min(vy1, vy2) < hy && hy < std::max(vy1, vy2);
}

TEST_F(DimPlacement, EveryDrawingDimensionIsPlacedClearOfTheOthersAndOfThePart) {
  dims({{2, 6, 30.0f}, {2, 4, 50.0f}, {6, 4, 20.0f}, {1, 3, 20.0f, 4}, {1, 5, 12.0f, 4}, {2, 6, 30.1f}});
  run();
  const auto r = result();
  for (const dimItem& d : r) {
    SCOPED_TRACE(d.dName);
    EXPECT_NE(d.METRIX, kNotSetReal);
    EXPECT_EQ(d.DIMPREFIXED, 0);
    // Linear dimensions between faces (constant x): direction slot 1, code 0.
    EXPECT_EQ(d.coordDir, d.dType == 4 ? 2 : 1);
    EXPECT_TRUE(frame::EQreal(d.mx1, d.mx2) || frame::EQreal(d.my1, d.my2));
    EXPECT_EQ(d.ABSMETRIX, frame::EQreal(d.my1, d.my2) ? d.my1 : d.mx1);
    // The dimension line lies on no surface line and crosses none.
    for (int i = 1; i <= surfSeqDETAILSize; ++i) {
      const surfItem& s = surfSeqDETAIL(i);
      if (frame::EQreal(d.my1, d.my2) && frame::EQreal(s.x1, s.x2)) {
        EXPECT_FALSE(crossesStrictly(d.mx1, d.mx2, d.my1, s.x1, s.y1, s.y2)) << "surface " << s.sID;
      }
      if (frame::EQreal(d.mx1, d.mx2) && frame::EQreal(s.y1, s.y2)) {
        EXPECT_FALSE(crossesStrictly(s.x1, s.x2, s.y1, d.mx1, d.my1, d.my2)) << "surface " << s.sID;
      }
    }
  }
  for (std::size_t i = 0; i < r.size(); ++i)
    for (std::size_t j = i + 1; j < r.size(); ++j)
      EXPECT_FALSE(sameGridLine(r[i], r[j])) << r[i].dName << " and " << r[j].dName;
  // METRIX of a searched dimension: its line's place less the smallest real
  // coordinate of its surfaces (the faces of 2-6 start at y = 0).
  EXPECT_FLOAT_EQ(r[0].METRIX, r[0].my1 - 0.0f);
  // A diameter from the axis of the mirrored contour runs between the
  // surface and its mirror image.
  EXPECT_EQ(r[3].NR, 3);
  EXPECT_FLOAT_EQ(std::fabs(r[3].my1 - r[3].my2), 20.0f);
  EXPECT_EQ(dimLinesAddedSize, 18);
}

// Small nominals go first, equal keys (NINT of three times the nominal) keep
// their order: the first of them is placed nearest to the part.
TEST_F(DimPlacement, SmallNominalsFirstStableForEqualKeys) {
  dims({{2, 4, 10.1f}, {2, 4, 10.0f}, {2, 4, 9.0f}});
  run();
  ASSERT_EQ(dimSeqWorkSize, 3);
  EXPECT_EQ(dimSeqWorkIndex(1), 3);
  EXPECT_EQ(dimSeqWorkIndex(2), 1);  // 10.1 and 10.0 both give 30
  EXPECT_EQ(dimSeqWorkIndex(3), 2);
  auto distance = [](const dimItem& d) { return std::fabs(d.METRIX); };
  EXPECT_LT(distance(DETdims(3)), distance(DETdims(1)));
  EXPECT_LT(distance(DETdims(1)), distance(DETdims(2)));
}

TEST_F(DimPlacement, LayerForeignAndGivenDimensions) {
  dims({{2, 202, 0.5f, 200}, {77, 4, 5.0f}, {2, 6, 30.0f, 3, 40.0f}, {2, 406, 30.0f}});
  DETdims(2).coordDir = 9;
  run();
  // A layer thickness gets no place and no obstacle; its direction moves on.
  EXPECT_EQ(DETdims(1).mx1, kNotSetReal);
  EXPECT_EQ(DETdims(1).coordDir, 1);
  EXPECT_EQ(DETdims(1).ABSMETRIX, kNotSetReal);
  // A dimension of a surface outside the part's table is left as it came.
  EXPECT_EQ(DETdims(2).coordDir, 9);
  EXPECT_EQ(DETdims(2).METRIX, kNotSetReal);
  // A given placement: METRIX from the smallest real coordinate (0).
  EXPECT_EQ(DETdims(3).DIMPREFIXED, 1);
  EXPECT_FLOAT_EQ(DETdims(3).METRIX, 40.0f);
  EXPECT_FLOAT_EQ(DETdims(3).my1, 40.0f);
  // A coating surface absent from the sketch is dimensioned on its base.
  EXPECT_NE(DETdims(4).METRIX, kNotSetReal);
  EXPECT_EQ(DETdims(4).coordDir, 1);
  EXPECT_EQ(dimLinesAddedSize, 6);
}

// Many dimensions between the same faces: every one placed is clear of the
// others, those without room keep their lines unset, and the obstacle list
// grows past the lines that fitted before.
TEST_F(DimPlacement, ACrowdedSketchStaysClearAndBounded) {
  std::vector<DimSpec> specs;
  specs.reserve(120);
  for (int i = 0; i < 120; ++i) specs.push_back({2, i % 2 ? 4 : 6, 10.0f + static_cast<float>(i)});
  dims(specs);
  run();
  const auto r = result();
  int placed = 0;
  for (std::size_t i = 0; i < r.size(); ++i) {
    if (r[i].METRIX == kNotSetReal) {
      EXPECT_EQ(r[i].mx1, kNotSetReal);
      continue;
    }
    ++placed;
    for (std::size_t j = i + 1; j < r.size(); ++j)
      if (r[j].METRIX != kNotSetReal) {
        EXPECT_FALSE(sameGridLine(r[i], r[j])) << i << " and " << j;
      }
  }
  EXPECT_GT(placed, 4);
  EXPECT_EQ(dimLinesAddedSize, 3 * placed);
  EXPECT_LE(surfSeqSetSize, kDimSketchCapacity);
}

// On an operation sketch a dimension without placement takes the drawing's,
// once per surface pair.
TEST_F(DimPlacement, OperationSketchInheritsTheDrawingPlacementOnce) {
  dims({{2, 6, 30.0f}});
  run();
  const float drawing = DETdims(1).METRIX;
  ASSERT_NE(drawing, kNotSetReal);
  std::vector<dimItem> ops(2, DETdims(1));
  for (auto& d : ops) {
    d.dKTOper = 20;
    d.METRIX = kNotSetReal;
    d.DIMPREFIXED = 0;
  }
  ops[1].NR = 6;
  ops[1].KR = 2;
  MakeDimsOnContour(surfSeqDETAIL.head(surfSeqDETAILSize), surfSeqDETAILSize, ops, 2, 20);
  EXPECT_EQ(ops[0].DIMPREFIXED, 1);
  EXPECT_FLOAT_EQ(ops[0].METRIX, drawing);
  EXPECT_EQ(ops[1].DIMPREFIXED, 0);
  EXPECT_EQ(EQdimsSize, 1);
}

TEST_F(DimPlacement, CanvasSidesOfNoLengthFallBackWithAWarning) {
  frame::Opt.LONGCANVASSIDE = 0;
  frame::Opt.SHORTCANVASSIDE = -5;
  dims({{2, 6, 30.0f}});
  run();
  EXPECT_EQ(messagesWith({"WGRK"}), (std::vector<Msg>{{"WGRK", {0, -5}}}));
  EXPECT_EQ(frame::Opt.LONGCANVASSIDE, kDefaultLongCanvasSide);
  EXPECT_GT(coeffXY, 0.0f);
  EXPECT_NE(DETdims(1).METRIX, kNotSetReal);
}

}  // namespace
}  // namespace vz::kernel::contour::testing
