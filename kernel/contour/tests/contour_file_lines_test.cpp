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

}  // namespace
}  // namespace vz::kernel::contour::testing
