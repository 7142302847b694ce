#include "kernel/contour/operation_contours.h"

#include "kernel/contour/contour_file_lines.h"
#include "kernel/contour/operation_lists.h"
#include "kernel/contour/part_sketch.h"
#include "kernel/contour/saved_dims.h"
#include "kernel/contour/surface_attributes.h"
#include "kernel/contour/tests/contour_fixture.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/item_file.h"
#include "kernel/frame/text_lib.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace vz::kernel::contour::testing {
namespace {

// The attribute of a surface an operation machines: real, technological, drawn bold.
constexpr int kMachined = attr_REAL + attr_TECH + attr_BOLD;

struct Block {
  int oper = 0;
  std::vector<std::vector<double>> lines;
};

// The blocks of a contour file, parsed here from the numbers of its lines.
std::vector<Block> blocksOf(const std::string& path) {
  std::ifstream in(path);
  std::vector<Block> blocks;
  std::vector<double> v;
  for (std::string l; std::getline(in, l);) {
    v.clear();
    EXPECT_TRUE(frame::parseItemNumbers(l, v)) << l;
    if (v.size() == 4) {
      blocks.push_back({static_cast<int>(v[2]), {}});
      continue;
    }
    EXPECT_EQ(v.size(), 11u) << l;
    if (blocks.empty()) return blocks;
    blocks.back().lines.push_back(v);
  }
  return blocks;
}

std::vector<int> opersOf(const std::vector<Block>& blocks) {
  std::vector<int> r;
  r.reserve(blocks.size());
  for (const auto& b : blocks) r.push_back(b.oper);
  return r;
}

// Surface -> the attributes of its lines in the block that are not mirrored copies.
std::map<int, int> ownAttrs(const Block& b) {
  std::map<int, int> r;
  for (const auto& l : b.lines)
    if ((static_cast<int>(l[4]) & attr_MIRROR) == 0) r[static_cast<int>(l[0])] = static_cast<int>(l[4]);
  return r;
}

class OperationContours : public ContourTest {
 protected:
  void SetUp() override {
    ContourTest::SetUp();
    defineSteppedShaft();
    frame::Opt.DIM_TXT = kDefaultDimTxt;
    frame::Opt.DIM_DIST = kDefaultDimDist;
    frame::Opt.CONTOUR_MAKE = 1;
    frame::ContourSeqList[0] = "-1,2,3,6,5,4";
    frame::setPrintSinks({[this](std::string_view l) { report.emplace_back(l); }, nullptr});
  }
  void TearDown() override {
    frame::setPrintSinks({});
    ContourTest::TearDown();
  }
  // A technological item of the operation (a control-card one for a negative
  // operation) and its machining pair.
  void item(int oper, int nr, int kr) {
    SaveTechnologicalDATA_i(oper < 0, static_cast<std::int16_t>(std::abs(oper)), "L", 1, "A",
                            static_cast<std::int16_t>(nr), static_cast<std::int16_t>(kr), 1.0f, "", "", "", "", "", "",
                            "", 0, static_cast<std::int16_t>(++m_row));
    nop.push_back(static_cast<std::int16_t>(oper));
    th.push_back(static_cast<std::int16_t>(nr));
    tk.push_back(static_cast<std::int16_t>(kr));
  }
  void run() {
    AddOperationSeq(TechnologyDims{static_cast<int>(nop.size()), nop, th, tk});
    int draw = frame::Opt.CONTOUR_DRAW, dimDraw = frame::Opt.DIM_DRAW;
    MakeAllContoursOnDetail(draw, dimDraw);
    MakeAllTechnologicalContours(draw, dimDraw);
  }
  std::string path(const std::string& name) const { return frame::WorkDir + name; }
  std::vector<std::int16_t> topologyOf(int oper) const {
    for (const auto& r : mainContourTopology)
      if (r.oper == oper) return r.surfaces;
    return {-1};
  }

  std::vector<std::int16_t> nop, th, tk;
  std::vector<std::string> report;

 private:
  int m_row = 0;
};

// Control operation 10 turns the axis, the left face, the large shaft and
// the right end; operation 20 cuts the step (6, 5); operation 30 finishes
// the right end and the large shaft.
TEST_F(OperationContours, OneBlockPerOperationWithItsMachinedSurfaces) {
  frame::Opt.DIM_MAKE = 1;
  item(-10, 1, 2);
  item(-10, 2, 3);
  item(-10, 2, 4);
  item(20, 2, 6);
  item(20, 6, 5);
  item(30, 2, 4);
  item(30, 1, 3);
  run();
  EXPECT_TRUE(messagesWith({"GR30", "GR31", "GR32", "EFS2", "ESYS"}).empty()) << messages.front();

  const auto blocks = blocksOf(path(kPartContourFileName));
  ASSERT_EQ(opersOf(blocks), (std::vector<int>{-1000, -10, 20, 30}));
  // At 10 the step does not exist yet: axis, face, shaft and right end,
  // mirrored; the first operation of the technology machines nothing.
  EXPECT_EQ(blocks[1].lines.size(), 7u);
  EXPECT_EQ(ownAttrs(blocks[1]), (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
  EXPECT_EQ(ownAttrs(blocks[2]), (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, kMachined}, {6, kMachined}}));
  EXPECT_EQ(ownAttrs(blocks[3]), (std::map<int, int>{{1, 1}, {2, 1}, {3, kMachined}, {4, kMachined}, {5, 1}, {6, 1}}));
  EXPECT_EQ(blocks[2].lines.size(), 11u);
  for (const auto& l : blocks[2].lines) {
    if (l[0] == 5 && (static_cast<int>(l[4]) & attr_MIRROR) != 0) {
      EXPECT_EQ(l[4], kMachined + attr_MIRROR);
    }
  }

  // The contour's temporary file keeps the same blocks; the kernel's reader
  // reads each back.
  EXPECT_EQ(opersOf(blocksOf(path("VORTENA-1.TMP"))), (std::vector<int>{-10, 20, 30}));
  std::vector<surfItem> back(kContourReadBackCapacity);
  for (std::size_t b = 1; b < blocks.size(); ++b) {
    int count = 0;
    ReadItemPartContourFile(path(kPartContourFileName), static_cast<std::int16_t>(blocks[b].oper), back, count);
    EXPECT_EQ(count, static_cast<int>(blocks[b].lines.size())) << blocks[b].oper;
  }
  closeContourFileReader();

  // The main contour's surfaces per operation, completed by the named ones
  // (the axis stands first with the contour's mirror sign, so the named
  // axis is added once more).
  ASSERT_EQ(mainContourTopology.size(), 3u);
  EXPECT_EQ(topologyOf(-10), (std::vector<std::int16_t>{-1, 2, 3, 4, 1}));
  EXPECT_EQ(topologyOf(20), (std::vector<std::int16_t>{-1, 2, 3, 6, 5, 4, 1}));

  // The dimension records: the part's block (no drawing dimensions), then
  // the items of each operation.
  std::ifstream dim(path("VORTENA.DIM"));
  std::vector<std::string> nops;
  for (std::string l; std::getline(dim, l);) {
    const auto at = l.find("(\"NOP\" . ");
    ASSERT_NE(at, std::string::npos) << l;
    nops.push_back(std::string(frame::trimBoth(l.substr(at + 9, 7))));
  }
  EXPECT_EQ(nops, (std::vector<std::string>{"-10", "-10", "-10", "20", "20", "30", "30"}));
}

TEST_F(OperationContours, SketchesInTheReport) {
  frame::Opt.PSEUDOGRAPHICS = 1;
  frame::Opt.CONTOUR_DRAW = 1;
  item(-10, 1, 2);
  item(-10, 2, 3);
  item(-10, 2, 4);
  item(20, 2, 6);
  item(20, 6, 5);
  run();
  const std::vector<std::string> titles = {frame::utf8To866(" Эскиз ДЕТАЛИ"),
                                           frame::utf8To866(" Операционный эскиз:(оп.K  10)"),
                                           frame::utf8To866(" Операционный эскиз:(оп.20)")};
  std::vector<std::size_t> at;
  for (const auto& t : titles) {
    const auto it = std::find(report.begin(), report.end(), t);
    ASSERT_NE(it, report.end()) << frame::cp866ToUtf8(t);
    at.push_back(static_cast<std::size_t>(it - report.begin()));
  }
  EXPECT_LT(at[0], at[1]);
  EXPECT_LT(at[1], at[2]);
  EXPECT_EQ(report[at[0] - 1], " ");
  const char bold = frame::utf8To866("█").at(0);
  const auto drawing = [&](std::size_t title) {
    EXPECT_EQ(frame::trimRight(report[title + 1]), " @-1");
    std::size_t end = title + 2;
    while (end < report.size() && report[end] != " @0") ++end;
    EXPECT_LT(end, report.size());
    std::size_t width = report[title + 2].size(), blocks = 0;
    for (std::size_t i = title + 2; i < end; ++i) {
      EXPECT_EQ(report[i].size(), width);
      blocks += static_cast<std::size_t>(std::count(report[i].begin(), report[i].end(), bold));
    }
    return blocks;
  };
  EXPECT_GT(drawing(at[0]), 0u);  // the part: every contour line a block
  EXPECT_EQ(drawing(at[1]), 0u);  // the first operation machines nothing
  EXPECT_GT(drawing(at[2]), 0u);  // 20: the step in blocks
}

TEST_F(OperationContours, ShortContours) {
  // A second contour on the same axis beside the part: faces 7 and 9, shaft 8.
  definePart({{1, 2, 0.0f, kAxis},
              {2, 1, 0.0f, kLeftFace},
              {3, 2, 10.0f, kShaft},
              {6, 1, 30.0f, kRightFace},
              {5, 2, 6.0f, kShaft},
              {4, 1, 50.0f, kRightFace},
              {7, 1, 60.0f, kLeftFace},
              {8, 2, 4.0f, kShaft},
              {9, 1, 70.0f, kRightFace}});
  frame::Opt.CONTOUR_MAKE = 2;
  frame::ContourSeqList[1] = "-1,7,8,9";
  frame::Opt.PSEUDOGRAPHICS = 1;
  frame::Opt.CONTOUR_DRAW = 1;
  item(-5, 1, 2);  // the main contour: three surfaces at 5
  item(-5, 2, 3);
  item(-5, 7, 8);  // the second contour: three at 5, two not on the main one
  item(20, 2, 4);
  item(20, 2, 6);
  item(20, 6, 5);
  item(20, 7, 9);
  run();
  // Neither contour gives a block at 5; the main contour's own short list
  // needs no saved topology, the second contour's is reported.
  EXPECT_EQ(messagesWith({"GR30", "GR31"}), (std::vector<Msg>{{"GR30", {-5}}}));
  EXPECT_EQ(opersOf(blocksOf(path(kPartContourFileName))), (std::vector<int>{-1000, 20}));
  EXPECT_EQ(topologyOf(-5), (std::vector<std::int16_t>{1, 2, 3}));
  EXPECT_EQ(opersOf(blocksOf(path("VORTENA-2.TMP"))), (std::vector<int>{20}));
  // Without a block the operation has no sketch either.
  EXPECT_EQ(std::count(report.begin(), report.end(), frame::utf8To866(" Операционный эскиз:(оп.K   5)")), 0);
  EXPECT_EQ(std::count(report.begin(), report.end(), frame::utf8To866(" Операционный эскиз:(оп.20)")), 1);
  // Both contours merged in the operation's block.
  const auto blocks = blocksOf(path(kPartContourFileName));
  std::map<int, int> contours;
  for (const auto& l : blocks[1].lines) ++contours[static_cast<int>(l[2])];
  EXPECT_EQ(contours.size(), 2u);
  EXPECT_EQ(contours[2], 7);  // the axis and three surfaces, mirrored
}

TEST_F(OperationContours, WithoutThePartSketchFileNothingIsAppended) {
  item(-10, 1, 2);
  item(20, 2, 3);
  AddOperationSeq(TechnologyDims{static_cast<int>(nop.size()), nop, th, tk});
  int draw = 0, dimDraw = 0;
  MakeAllTechnologicalContours(draw, dimDraw);
  EXPECT_EQ(messagesWith({"EFS2"}).size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(path(kPartContourFileName)));
  EXPECT_FALSE(std::filesystem::exists(path("VORTENA-1.TMP")));
}

TEST(OperationLabel, ControlOperationsAndTheBlank) {
  EXPECT_EQ(operationLabel(-12), "K  12");
  EXPECT_EQ(operationLabel(0), "    0");
  EXPECT_EQ(operationLabel(20), "   20");
  EXPECT_EQ(operationLabel(-1234), "K1234");
  EXPECT_EQ(temporaryContourFileName(10), "VORTENA-*.TMP");
  EXPECT_EQ(temporaryContourFileName(9), "VORTENA-9.TMP");
}

TEST_F(OperationContours, SavedChainComesBackWhole) {
  surfSeqSize = 3;
  surfSeq(1).sID = 7;
  surfSeq(kChainCapacity).sID = 9;
  SaveSurfSeq();
  surfSeqSize = 0;
  surfSeq(1).sID = 0;
  surfSeq(kChainCapacity).sID = 0;
  RestoreSurfSeq();
  EXPECT_EQ(surfSeqSize, 3);
  EXPECT_EQ(surfSeq(1).sID, 7);
  EXPECT_EQ(surfSeq(kChainCapacity).sID, 9);
}

}  // namespace
}  // namespace vz::kernel::contour::testing
