#include "kernel/contour/part_sketch.h"

#include "kernel/contour/contour_file_lines.h"
#include "kernel/contour/dim_geometry.h"
#include "kernel/contour/tests/contour_fixture.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/item_file.h"
#include "kernel/frame/text_lib.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vz::kernel::contour::testing {
namespace {

std::vector<std::string> fileLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> r;
  for (std::string l; std::getline(in, l);) r.push_back(l);
  return r;
}

std::vector<double> numbers(const std::string& line) {
  std::vector<double> v;
  EXPECT_TRUE(frame::parseItemNumbers(line, v)) << line;
  return v;
}

class PartSketch : public ContourTest {
 protected:
  void SetUp() override {
    ContourTest::SetUp();
    defineSteppedShaft();
    frame::Opt.DIM_TXT = kDefaultDimTxt;
    frame::Opt.DIM_DIST = kDefaultDimDist;
  }
  void contours(std::vector<std::string> seqs) {
    frame::Opt.CONTOUR_MAKE = static_cast<int>(seqs.size());
    for (std::size_t i = 0; i < seqs.size(); ++i) frame::ContourSeqList[i] = seqs[i];
  }
  void run() {
    int draw = frame::Opt.CONTOUR_DRAW, dimDraw = frame::Opt.DIM_DRAW;
    MakeAllContoursOnDetail(draw, dimDraw);
  }
  std::string ctrPath() const { return frame::WorkDir + kPartContourFileName; }
  std::vector<std::int16_t> planSeq() const {
    std::vector<std::int16_t> r;
    for (int i = 1; i <= surfSeqForPLANsize; ++i) r.push_back(surfSeqForPLAN(i));
    return r;
  }
};

TEST_F(PartSketch, SteppedShaftGivesThePartBlock) {
  contours({"-1,2,3,6,5,4"});
  run();
  EXPECT_TRUE(messages.empty()) << messages.front();
  const auto lines = fileLines(ctrPath());
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], "   50.0000000       20.0000000      -1000     11");
  EXPECT_EQ(numbers(lines[0]), (std::vector<double>{50.0, 20.0, -1000, 11}));
  const std::vector<std::vector<double>> want = {
      {1, 1, 1, kAxis, 1, 0, 0, 50, 0, 0, 0},          {2, 0, 1, kLeftFace, 1, 0, 0, 0, 0, 0, 10},
      {3, 1, 1, kShaft, 1, 0, 0, 0, 10, 30, 10},       {6, 0, 1, kRightFace, 1, 0, 0, 30, 10, 30, 6},
      {5, 1, 1, kShaft, 1, 0, 0, 30, 6, 50, 6},        {4, 0, 1, kRightFace, 1, 0, 0, 50, 6, 50, 0},
      {2, 0, 1, kLeftFace, 5, 0, 1, 0, 0, 0, -10},     {3, 1, 1, kShaft, 5, 0, 1, 0, -10, 30, -10},
      {6, 0, 1, kRightFace, 5, 0, 1, 30, -10, 30, -6}, {5, 1, 1, kShaft, 5, 0, 1, 30, -6, 50, -6},
      {4, 0, 1, kRightFace, 5, 0, 1, 50, -6, 50, 0}};
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(numbers(lines[i + 1]), want[i]) << "line " << i + 2;
  EXPECT_EQ(mainContourEndForPLAN, 6);
  EXPECT_EQ(planSeq(), (std::vector<std::int16_t>{-1, 2, 3, 6, 5, 4, 0}));
  EXPECT_EQ(surfDirForPLAN(1), 2);
  EXPECT_EQ(surfDirForPLAN(2), 1);
  EXPECT_EQ(mainContourSize, 11);
  EXPECT_EQ(mainAXE_or_FLATBOTTOM, 1);
  EXPECT_EQ(contour_SEQ_Attr(1), -1);
  EXPECT_EQ(iNONctrPartBegin, 0);
  EXPECT_EQ(surfListNOTctrSize, 0);
  // The sketch geometry: 50 by 20 on a 280 by 200 sheet.
  EXPECT_FLOAT_EQ(coeffXY, 5.6f);
  EXPECT_FLOAT_EQ(extDIM, kDefaultDimDist / 5.6f);
  EXPECT_FLOAT_EQ(drawFrame[2].x1, 50.0f + kDefaultDimDist / 5.6f);
  EXPECT_FLOAT_EQ(HPaper, 20.0f + 2 * kDefaultDimDist / 5.6f);
  // Read back, the block is the chain.
  std::vector<surfItem> back(kContourReadBackCapacity);
  int count = 0;
  ReadItemPartContourFile(ctrPath(), kPartDrawingOper, back, count);
  closeContourFileReader();
  ASSERT_EQ(count, 11);
  for (int i = 1; i <= 11; ++i) {
    const surfItem& a = surfSeqDETAIL(i);
    const surfItem& b = back[static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(b.sID, a.sID);
    EXPECT_EQ(b.CoordDir, a.CoordDir);
    EXPECT_EQ(b.sAttr, a.sAttr);
    EXPECT_EQ(b.sExtAxe, a.sExtAxe);
    EXPECT_EQ(b.x1, a.x1);
    EXPECT_EQ(b.y2, a.y2);
  }
}

TEST_F(PartSketch, SurfaceInNoContourGetsItsOwnLine) {
  // Surface 8: a shaft at y = 8 that no contour names.
  DETAILsurfIT(DETAILsurfITsize) = DetailSurfRecord{8, 0, kShaft, 8.0f};
  ++DETAILsurfITsize;
  surfListXY[1](4) = 8;
  surfCoordXY[1](4) = 8.0f;
  surfListIKXY(2) = 4;
  contours({"-1,2,3,6,5,4"});
  run();
  EXPECT_EQ(messagesWith({"WGR2"}), (std::vector<Msg>{{"WGR2", {}}}));
  EXPECT_EQ(frame::AddListForERROUT[0].substr(0, 5), "   8 ");
  EXPECT_EQ(frame::AddListForERROUT[1].substr(0, 3), "@@@");
  const auto lines = fileLines(ctrPath());
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(numbers(lines[0])[3], 12);
  EXPECT_EQ(numbers(lines[12]), (std::vector<double>{8, 1, -11111, kShaft, 1, 0, 0, -11111, 8, -11111, 8}));
  EXPECT_EQ(planSeq(), (std::vector<std::int16_t>{-1, 2, 3, 6, 5, 4, 0, 8}));
  EXPECT_EQ(iNONctrPartBegin, 8);
  EXPECT_EQ(iNONctrPartSize, 1);
  EXPECT_EQ(surfListNOTctr(1), 8);
  EXPECT_EQ(surfDirNOTctr(1), 2);
  EXPECT_EQ(surfListXY[1](4), 8);     // the entry keeps its surface
  EXPECT_EQ(surfOutsideXY[1](4), 1);  // and is marked beside it
  // A second sketch of the run finds it again.
  messages.clear();
  run();
  EXPECT_EQ(messagesWith({"WGR2"}).size(), 1u);
  EXPECT_EQ(iNONctrPartSize, 1);
  EXPECT_EQ(surfListNOTctr(1), 8);
  EXPECT_EQ(surfListXY[1](4), 8);
  EXPECT_EQ(surfOutsideXY[1](4), 1);
}

// The numbers of surfaces outside the contours fill a message line of 132
// columns, 27 of them (the 27th starts at column 131); the list ends with
// "@@@" on the line after the last number.
TEST_F(PartSketch, SurfacesOutsideTheContoursWrapAfterTwentySeven) {
  struct Case {
    int outside;
    std::size_t endLine;  ///< the add-list line of "@@@"
  };
  for (const Case c : {Case{26, 1}, Case{27, 1}, Case{28, 2}}) {
    SCOPED_TRACE(c.outside);
    SetUp();
    frame::Opt.CONTOUR_MAKE = 0;
    // The part's six surfaces and further shafts of direction 2, all outside.
    for (int i = 7; i <= c.outside; ++i) {
      DETAILsurfIT(DETAILsurfITsize) = DetailSurfRecord{static_cast<std::int16_t>(100 + i), 0, kShaft, 1.0f};
      ++DETAILsurfITsize;
      const int p = surfListIKXY(2) + 1;
      surfListXY[1](p) = static_cast<std::int16_t>(100 + i);
      surfCoordXY[1](p) = 1.0f;
      surfListIKXY(2) = static_cast<std::int16_t>(p);
    }
    messages.clear();
    run();
    ASSERT_EQ(messagesWith({"WGR2"}).size(), 1u);
    const auto& list = frame::AddListForERROUT;
    EXPECT_EQ(list[c.endLine].substr(0, 3), "@@@");
    const int onFirst = std::min(c.outside, 27);
    EXPECT_NE(list[0].substr(static_cast<std::size_t>(5 * (onFirst - 1)), 4), "    ");
    EXPECT_EQ(frame::trimRight(list[0]).size(), static_cast<std::size_t>(5 * (onFirst - 1) + 4));
    if (c.outside > 27) {
      EXPECT_EQ(list[1].substr(0, 5), " 128 ");  // the 28th: the last shaft
    }
    TearDown();
  }
  SetUp();
}

TEST_F(PartSketch, WithoutContoursEverySurfaceIsOutside) {
  frame::Opt.CONTOUR_MAKE = 0;
  run();
  EXPECT_EQ(messagesWith({"WGR2"}).size(), 1u);
  EXPECT_EQ(surfSeqDETAILSize, 0);
  EXPECT_EQ(iNONctrPartSize, 6);
  const auto lines = fileLines(ctrPath());
  ASSERT_EQ(lines.size(), 7u);
  // No extent: the header holds a sketch of 0 by 0 and the scale stays positive.
  EXPECT_EQ(numbers(lines[0]), (std::vector<double>{0, 0, -1000, 6}));
  for (const auto& l : lines) EXPECT_EQ(l.find("nan"), std::string::npos) << l;
  EXPECT_TRUE(std::isfinite(coeffXY));
  EXPECT_GT(coeffXY, 0.0f);
}

// A contour too short to chain keeps its records without segments: their
// coordinates are written as not set, not as a point of the sketch.
TEST_F(PartSketch, CoordinatesNeverSetAreWrittenNotSet) {
  contours({"-1"});
  run();
  EXPECT_EQ(messagesWith({"GR08"}).size(), 1u);
  const auto lines = fileLines(ctrPath());
  ASSERT_GE(lines.size(), 2u);
  const auto v = numbers(lines[1]);
  ASSERT_EQ(v.size(), 11u);
  EXPECT_EQ(v[0], -1);  // as listed: the chain builder stopped before the sign
  EXPECT_EQ(std::vector<double>(v.begin() + 7, v.end()), (std::vector<double>(4, -11111.0)));
}

TEST_F(PartSketch, ConeSidesCommentsAndUnreadableTexts) {
  contours({"-1,2,+3,+6,5,4@ a comment, 7"});
  run();
  ASSERT_EQ(ConeSideSurfSize, 2);
  EXPECT_EQ(ConeSideSurf(1), 3);
  EXPECT_EQ(ConeSideSurf(2), 6);
  EXPECT_TRUE(messagesWith({"WGR7", "GR00"}).empty());
  EXPECT_EQ(planSeq(), (std::vector<std::int16_t>{-1, 2, 3, 6, 5, 4, 0}));
  // Cone sides are marked in the records of their own contour (and written so).
  EXPECT_EQ(surfSeqDETAIL(3).sAttr, 1 + 256);
  EXPECT_EQ(surfSeqDETAIL(8).sAttr, 5 + 256);

  messages.clear();
  clearContourTables();
  SetUp();
  contours({"-1,2,3,+6,5,4"});
  run();
  EXPECT_EQ(messagesWith({"WGR7"}).size(), 1u);
  messages.clear();
  std::string shown;
  auto sink = contourMessageSink;
  contourMessageSink = [&](std::string_view code, const std::vector<frame::ErrParam>& p) {
    if (code == "GR00") shown = frame::AddListForERROUT[0];
    return sink(code, p);
  };
  contours({"-1, 2,x,6,5,4"});
  run();
  contourMessageSink = sink;
  EXPECT_EQ(messagesWith({"GR00"}).size(), 1u);
  EXPECT_EQ(shown.size(), frame::kAddListWidth);
  EXPECT_EQ(shown.substr(0, 13), "-1,2,x,6,5,4 ");  // blanks removed
  // A 0 ends the list.
  messages.clear();
  contours({"-1,2,3,6,0,5,4"});
  run();
  EXPECT_EQ(mainContourEndForPLAN, 6);  // kept from the first call of the run
  EXPECT_EQ(surfSeqForPLAN(4), 6);
  EXPECT_EQ(surfSeqForPLAN(5), 0);
}

TEST_F(PartSketch, ZeroStepsWarnAndTheSketchIsDrawn) {
  contours({"-1,2,3,6,5,4"});
  frame::Opt.DIM_MAKE = 1;
  frame::Opt.PSEUDOGRAPHICS = 1;
  frame::Opt.CONTOUR_DRAW = 1;
  frame::Opt.DIM_TXT = 0.0f;  // DIM_TXT = 0 as read
  frame::Opt.DIM_DIST = 0.0f;
  std::vector<std::string> report;
  frame::setPrintSinks({[&](std::string_view l) { report.emplace_back(l); }, nullptr});
  run();
  frame::setPrintSinks({});
  EXPECT_EQ(messages, (std::vector<Msg>{{"WGRJ", {}}}));
  // An empty line, the title, the start mark, the rows, the end mark.
  ASSERT_GE(report.size(), 5u);
  EXPECT_EQ(report[0], " ");
  EXPECT_EQ(report[1], frame::utf8To866(" Эскиз ДЕТАЛИ"));
  EXPECT_EQ(frame::trimRight(report[2]), " @-1");
  EXPECT_EQ(report.back(), " @0");
  const std::size_t rows = report.size() - 4;
  const auto yMin = CanvasCell(drawFrame[0].y1 - 1.0f), yMax = CanvasCell(drawFrame[2].y1 + 1.0f);
  const auto xMin = CanvasCell(drawFrame[0].x1 - 1.0f), xMax = CanvasCell(drawFrame[2].x1 + 1.0f);
  EXPECT_EQ(rows, static_cast<std::size_t>(yMax - yMin + 1));
  for (std::size_t i = 3; i + 1 < report.size(); ++i)
    EXPECT_EQ(report[i].size(), static_cast<std::size_t>(xMax - xMin + 2));
  // Dimension placement runs: without drawing dimensions the record file is empty.
  EXPECT_TRUE(fileLines(frame::WorkDir + "VORTENA.DIM").empty());
  EXPECT_TRUE(std::ifstream(frame::WorkDir + "VORTENA.DIM").good());
  EXPECT_FLOAT_EQ(frame::Opt.DIM_DIST, kDefaultDimDist);
  EXPECT_FLOAT_EQ(dimFrameStep, std::trunc(kDefaultDimDist * 7) / coeffXY);
  EXPECT_EQ(fileLines(ctrPath()).size(), 12u);
}

}  // namespace
}  // namespace vz::kernel::contour::testing
