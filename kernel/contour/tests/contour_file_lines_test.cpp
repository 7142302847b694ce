#include "kernel/contour/contour_file_lines.h"

#include "kernel/contour/operation_lists.h"
#include "kernel/contour/part_sketch.h"
#include "kernel/contour/saved_dims.h"
#include "kernel/contour/surface_attributes.h"
#include "kernel/contour/tests/contour_fixture.h"
#include "kernel/frame/item_file.h"

#include <fstream>
#include <string>
#include <vector>

namespace vz::kernel::contour::testing {
namespace {

TEST(LinesCross, AxisParallelGeneralVerticalAndParallel) {
  PointF P;
  EXPECT_EQ(LinesCrossPoint({0, 0}, {0, 10}, {50, 0}, {0, 0}, P), 1);
  EXPECT_EQ(P.x, 0.0f);
  EXPECT_EQ(P.y, 0.0f);
  EXPECT_EQ(LinesCrossPoint({5, 3}, {9, 3}, {2, 0}, {2, 1}, P), 1);
  EXPECT_EQ(P.x, 2.0f);
  EXPECT_EQ(P.y, 3.0f);
  EXPECT_EQ(LinesCrossPoint({0, 0}, {10, 10}, {0, 10}, {10, 0}, P), 1);  // a chamfer and its mirror
  EXPECT_FLOAT_EQ(P.x, 5.0f);
  EXPECT_FLOAT_EQ(P.y, 5.0f);
  EXPECT_EQ(LinesCrossPoint({4, 0}, {4, 7}, {0, 0}, {2, 2}, P), 1);  // vertical with a slanted line
  EXPECT_FLOAT_EQ(P.x, 4.0f);
  EXPECT_FLOAT_EQ(P.y, 4.0f);
  EXPECT_EQ(LinesCrossPoint({0, 0}, {1, 1}, {0, 1}, {1, 2}, P), 0);
  EXPECT_EQ(P.x, -1.0e9f);
  EXPECT_EQ(LinesCrossPoint({1, 0}, {1, 1}, {2, 0}, {2, 5}, P), 0);  // two vertical lines
}

// Corners where a sloped line (a cone, a chamfer) meets another, worked on
// paper. The cone of the cone example runs from the end of its D80 shaft,
// (20, 40), to the end of its D50 shaft, (60, 25): y = 47.5 - 0.375 x. A
// 2 x 45° chamfer at the end of the D50 shaft runs from (58, 25) to (60, 23):
// y = 83 - x. Each pair is given both ways round.
TEST(LinesCross, SlopedLinesMeetWhereTheGeometryPutsThem) {
  const PointF coneA{20, 40}, coneB{60, 25}, chamferA{58, 25}, chamferB{60, 23};
  struct Case {
    const char* name;
    PointF A, B, C, D;
    float x, y;
  } cases[] = {
      {"cone and the D80 shaft y = 40", coneA, coneB, {0, 40}, {20, 40}, 20.0f, 40.0f},
      {"cone and the right face x = 60", coneA, coneB, {60, 25}, {60, 0}, 60.0f, 25.0f},
      {"cone and the left face x = 0", coneA, coneB, {0, 0}, {0, 40}, 0.0f, 47.5f},
      {"cone and the axis y = 0: 47.5 / 0.375", coneA, coneB, {0, 0}, {60, 0}, 126.666667f, 0.0f},
      {"chamfer and the face x = 60", chamferA, chamferB, {60, 25}, {60, 0}, 60.0f, 23.0f},
      {"chamfer and the D50 shaft y = 25", chamferA, chamferB, {20, 25}, {60, 25}, 58.0f, 25.0f},
      {"chamfer and the axis y = 0", chamferA, chamferB, {0, 0}, {60, 0}, 83.0f, 0.0f},
      // 47.5 - 0.375 x = 83 - x: x = 35.5 / 0.625 = 56.8, y = 83 - 56.8
      {"chamfer and cone", chamferA, chamferB, coneA, coneB, 56.8f, 26.2f},
  };
  for (const Case& c : cases) {
    for (bool swapped : {false, true}) {
      PointF P;
      const int r = swapped ? LinesCrossPoint(c.C, c.D, c.A, c.B, P) : LinesCrossPoint(c.A, c.B, c.C, c.D, P);
      EXPECT_EQ(r, 1) << c.name << (swapped ? ", swapped" : "");
      EXPECT_NEAR(P.x, c.x, 1e-4f) << c.name << (swapped ? ", swapped" : "");
      EXPECT_NEAR(P.y, c.y, 1e-4f) << c.name << (swapped ? ", swapped" : "");
    }
  }
}

class ContourFileLines : public ContourTest {
 protected:
  std::string path(const char* name) const { return frame::WorkDir + name; }
  std::vector<std::string> lines(const char* name) const {
    std::ifstream in(path(name));
    std::vector<std::string> r;
    for (std::string l; std::getline(in, l);) r.push_back(l);
    return r;
  }
  static surfItem seg(int id, int dir, int contour, int attr, float x1, float y1, float x2, float y2) {
    surfItem r;
    r.sID = static_cast<std::int16_t>(id);
    r.CoordDir = static_cast<std::int16_t>(dir);
    r.sContour_ID = static_cast<std::int16_t>(contour);
    r.sType = kShaft;
    r.sAttr = static_cast<std::int16_t>(attr);
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    return r;
  }
  void writeBlock(const char* name, std::vector<surfItem> seq, std::int16_t oper, bool append = false) {
    frame::KernelFile f;
    ASSERT_EQ(frame::openKernelFile(f, path(name), append ? "a" : "w"), 0);
    WriteItemPartContourToFile(seq, static_cast<int>(seq.size()), 0, f, oper);
  }
};

TEST_F(ContourFileLines, BlocksWrittenAndReadBack) {
  const float odd = 123.456789f;
  writeBlock("T.TMP", {seg(3, 2, 1, 1, 0, odd, 1.0e-3f, 2.5e9f), seg(4, 1, 1, 9, 7, 8, 7, 0)}, 10);
  writeBlock("T.TMP", {}, 20, true);
  writeBlock("T.TMP", {seg(5, 1, 2, 1, 1, 2, 3, 4)}, -30, true);
  const auto l = lines("T.TMP");
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[1],
            "      3           1      1      7      1      0      0   0.00000000       123.456787       "
            "1.00000005E-03   2.50000000E+09");
  std::vector<surfItem> out(kContourReadBackCapacity);
  int count = -1;
  ReadItemPartContourFile(path("T.TMP"), 10, out, count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(out[0].CoordDir, 2);
  EXPECT_EQ(out[0].y1, odd);
  EXPECT_EQ(out[0].x2, 1.0e-3f);
  EXPECT_EQ(out[0].y2, 2.5e9f);
  EXPECT_EQ(out[1].sAttr, 9);
  ReadItemPartContourFile(path("T.TMP"), 20, out, count);  // goes on after the block of 10
  EXPECT_EQ(count, 0);
  ReadItemPartContourFile(path("T.TMP"), -30, out, count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(out[0].sContour_ID, 2);
  ReadItemPartContourFile(path("T.TMP"), 10, out, count);  // behind the position: found from the start
  EXPECT_EQ(count, 2);
  ReadItemPartContourFile(path("T.TMP"), 99, out, count);
  EXPECT_EQ(count, 0);
  ReadItemPartContourFile(path("MISSING.TMP"), 10, out, count);
  EXPECT_EQ(count, 0);
  std::vector<surfItem> tiny(1);
  ReadItemPartContourFile(path("T.TMP"), 10, tiny, count);  // more lines than the buffer holds
  EXPECT_EQ(count, 0);
  EXPECT_EQ(messagesWith({"ESYS"}).size(), 1u);
  closeContourFileReader();
  EXPECT_EQ(temporaryContourFileName(3), "VORTENA-3.TMP");
}

TEST_F(ContourFileLines, TruncatedOrForeignLinesGiveNoBlock) {
  {
    std::ofstream o(path("BAD.TMP"));
    o << " 0 0 10 2\n 3 1 1 7 1 0 0 0 0 1 1\n";
  }
  std::vector<surfItem> out(10);
  int count = -1;
  ReadItemPartContourFile(path("BAD.TMP"), 10, out, count);
  EXPECT_EQ(count, 0);
  {
    std::ofstream o(path("BAD.TMP"));
    o << " 0 0 10 1\n 3 1 one 7 1 0 0 0 0 1 1\n";
  }
  ReadItemPartContourFile(path("BAD.TMP"), 10, out, count);
  EXPECT_EQ(count, 0);
  closeContourFileReader();
}

TEST_F(ContourFileLines, MainContourSurfacesOfOtherContoursAreWrittenWithAttributeZero) {
  surfSeqDETAIL(1) = seg(3, 2, 1, 1, 0, 10, 30, 10);
  surfSeqDETAILSize = 1;
  mainContourSize = 1;
  writeBlock("A.TMP", {seg(3, 2, 2, 1, 0, 10, 30, 10), seg(7, 2, 2, 1, 0, 4, 5, 4)}, 10);
  const auto l = lines("A.TMP");
  ASSERT_EQ(l.size(), 3u);
  std::vector<double> v;
  ASSERT_TRUE(frame::parseItemNumbers(l[1], v));
  EXPECT_EQ(v[4], 0);
  v.clear();
  ASSERT_TRUE(frame::parseItemNumbers(l[2], v));
  EXPECT_EQ(v[4], 1);
}

TEST_F(ContourFileLines, SurfacesOutsideTheContoursAtAnOperation) {
  definePart({{1, 2, 0.0f, kAxis}, {2, 1, 0.0f, kLeftFace}, {9, 2, 12.5f, kShaft}});
  SaveTechnologicalDATA_i(false, 0, "L", 1, "A", 2, 9, 1.0f, "", "", "", "", "", "", "", 0, 0);
  SaveTechnologicalDATA_i(false, 20, "L", 1, "A", 2, 1, 1.0f, "", "", "", "", "", "", "", 0, 0);
  nopMachinigListSize = 2;
  nopMachinigList(1) = 20;
  SurfMachinigList(1) = 9;
  nopMachinigList(2) = 20;
  SurfMachinigList(2) = 1;
  const std::int16_t list[] = {9, 1, 77};
  const std::int16_t dirs[] = {2, 2, 1};
  EXPECT_EQ(CountTechoNOTContourSurfs(list, dirs, 3, 20), 2);
  {
    frame::KernelFile f;
    ASSERT_EQ(frame::openKernelFile(f, path("N.TMP"), "w"), 0);
    AppendTechoItemPartNOTContourSurfsToFile(list, dirs, 3, f, 20);
    AppendItemPartNOTContourSurfsToFile(list, dirs, 1, f, kPartDrawingOper);
  }
  const auto l = lines("N.TMP");
  ASSERT_EQ(l.size(), 3u);
  std::vector<double> v;
  ASSERT_TRUE(frame::parseItemNumbers(l[0], v));
  EXPECT_EQ(v, (std::vector<double>{9, 1, -11111, kShaft, 25, 0, 0, -11111, 12.5, -11111, 12.5}));
  v.clear();
  ASSERT_TRUE(frame::parseItemNumbers(l[1], v));
  EXPECT_EQ(v[4], 9);  // a machined axis: R and T only
  v.clear();
  ASSERT_TRUE(frame::parseItemNumbers(l[2], v));
  EXPECT_EQ(v[4], 1);
  EXPECT_TRUE(messages.empty());
}

// A part turned between centres: both ends are cones that stop short of
// the axis. The axis is stretched to where the lines of the cones cross it,
// worked on paper: the left cone (10, 8)-(30, 40) is y = 1.6 x - 8 and
// meets y = 0 at x = 5; the right cone (50, 40)-(70, 8) is y = 120 - 1.6 x
// and meets it at x = 75. The axis runs from the last surface of the
// contour to the one after it: (75, 0) to (5, 0).
TEST_F(ContourFileLines, AxisIsStretchedToTheLinesOfSlopedNeighbours) {
  mainAXE_or_FLATBOTTOM = 7;
  writeBlock("G.TMP",
             {seg(7, 2, 1, 1, 0, 0, 60, 0), seg(1, 1, 1, 1, 10, 8, 30, 40), seg(2, 2, 1, 1, 30, 40, 50, 40),
              seg(5, 1, 1, 1, 50, 40, 70, 8)},
             10);
  const auto l = lines("G.TMP");
  ASSERT_EQ(l.size(), 5u);
  const std::vector<std::vector<double>> segments = {{75, 0, 5, 0}, {10, 8, 30, 40}, {30, 40, 50, 40}, {50, 40, 70, 8}};
  for (std::size_t k = 0; k < segments.size(); ++k) {
    std::vector<double> v;
    ASSERT_TRUE(frame::parseItemNumbers(l[k + 1], v));
    ASSERT_EQ(v.size(), 11u);
    for (std::size_t q = 0; q < 4; ++q)
      EXPECT_NEAR(v[7 + q], segments[k][q], 1e-4) << "line " << k + 1 << ": " << l[k + 1];
  }
  EXPECT_TRUE(messages.empty());
}

// An operation's sketch draws a surface outside the contour as machined
// (attribute 25: real, technological, bold) exactly when that operation
// machines it. Surfaces 9 and 8 are on the blank, 7 is first made in
// operation 10; operation 10 machines 7, 20 machines 9 and the contour
// surface 3, 30 machines 8. Operation 5 comes before 7 exists.
TEST_F(ContourFileLines, OutsideSurfacesAreBoldOnlyInTheOperationThatMachinesThem) {
  definePart({{1, 2, 0.0f, kAxis},
              {9, 2, 12.5f, kShaft},
              {8, 1, 40.0f, kRightFace},
              {7, 2, 5.0f, kShaft},
              {3, 2, 20.0f, kShaft}});
  SaveTechnologicalDATA_i(false, 0, "L", 1, "A", 1, 9, 1.0f, "", "", "", "", "", "", "", 0, 0);
  SaveTechnologicalDATA_i(false, 0, "L", 1, "A", 1, 8, 1.0f, "", "", "", "", "", "", "", 0, 0);
  SaveTechnologicalDATA_i(false, 10, "L", 1, "A", 1, 7, 1.0f, "", "", "", "", "", "", "", 0, 0);
  const std::pair<int, int> machined[] = {{10, 7}, {20, 9}, {20, 3}, {30, 8}};
  nopMachinigListSize = 0;
  for (const auto& [op, s] : machined) {
    ++nopMachinigListSize;
    nopMachinigList(nopMachinigListSize) = static_cast<std::int16_t>(op);
    SurfMachinigList(nopMachinigListSize) = static_cast<std::int16_t>(s);
  }
  const std::int16_t list[] = {9, 8, 7};
  const std::int16_t dirs[] = {2, 1, 2};
  // The lines of 9, 8 and 7 as each sketch gets them.
  const std::vector<double> n9 = {9, 1, -11111, kShaft, 1, 0, 0, -11111, 12.5, -11111, 12.5};
  const std::vector<double> b9 = {9, 1, -11111, kShaft, 25, 0, 0, -11111, 12.5, -11111, 12.5};
  const std::vector<double> n8 = {8, 0, -11111, kRightFace, 1, 0, 0, 40, -11111, 40, -11111};
  const std::vector<double> b8 = {8, 0, -11111, kRightFace, 25, 0, 0, 40, -11111, 40, -11111};
  const std::vector<double> n7 = {7, 1, -11111, kShaft, 1, 0, 0, -11111, 5, -11111, 5};
  const std::vector<double> b7 = {7, 1, -11111, kShaft, 25, 0, 0, -11111, 5, -11111, 5};
  struct Case {
    std::int16_t oper;
    std::vector<std::vector<double>> expected;
  } cases[] = {
      {5, {n9, n8}},
      {10, {n9, n8, b7}},
      {20, {b9, n8, n7}},  // 20 machines 3 as well: 8 and 7 stay plain
      {30, {n9, b8, n7}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CountTechoNOTContourSurfs(list, dirs, 3, c.oper), static_cast<int>(c.expected.size())) << c.oper;
    {
      frame::KernelFile f;
      ASSERT_EQ(frame::openKernelFile(f, path("N.TMP"), "w"), 0);
      AppendTechoItemPartNOTContourSurfsToFile(list, dirs, 3, f, c.oper);
    }
    const auto l = lines("N.TMP");
    ASSERT_EQ(l.size(), c.expected.size()) << c.oper;
    for (std::size_t k = 0; k < l.size(); ++k) {
      std::vector<double> v;
      ASSERT_TRUE(frame::parseItemNumbers(l[k], v));
      EXPECT_EQ(v, c.expected[k]) << "operation " << c.oper << ", line " << k + 1 << ": " << l[k];
    }
  }
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace vz::kernel::contour::testing
