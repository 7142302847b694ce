/*
 * Checks the chain that build leaves in surfSeq for a list of surface numbers: corner coordinates,
 * the mirrored half, the closed loop and the messages raised on unusual lists. The tests share one
 * stepped shaft, set up anew in global tables before each, and read records 1..surfSeqSize back
 * afterwards. With a message sink in place the messages collect in `messages` and the run goes on;
 * tests that clear the sink expect a stop or a warning instead. The parameterised cases vary mode,
 * operation and list and compare only the codes they name.
 */
#include "kernel/contour/contour_chain.h"

#include "kernel/contour/tests/contour_fixture.h"
#include "kernel/frame/halt.h"

#include <cmath>
#include <string>
#include <vector>

namespace vz::kernel::contour::testing {
namespace {

struct Seg {
  int sID;
  float x1, y1, x2, y2;
  int attr;
};

// Compares exactly, without tolerance. A wrong record count leaves this helper at once, so the
// loop never reads records past the filled ones; the calling test itself goes on.
void expectChain(const std::vector<Seg>& want) {
  ASSERT_EQ(surfSeqSize, static_cast<int>(want.size()));
  for (std::size_t k = 0; k < want.size(); ++k) {
    const surfItem& r = surfSeq(static_cast<long>(k + 1));
    const Seg& w = want[k];
    EXPECT_EQ(r.sID, w.sID) << "record " << k + 1;
    EXPECT_EQ(r.x1, w.x1) << "record " << k + 1;
    EXPECT_EQ(r.y1, w.y1) << "record " << k + 1;
    EXPECT_EQ(r.x2, w.x2) << "record " << k + 1;
    EXPECT_EQ(r.y2, w.y2) << "record " << k + 1;
    EXPECT_EQ(r.sAttr, w.attr) << "record " << k + 1;
  }
}

// Axis 1; faces 2, 6, 4 at x = 0, 30, 50; cylinders 3, 5 at y = 10, 6.
class SteppedShaft : public ContourTest {
 protected:
  // The base set-up runs first, then the part is defined, then surface 1 is named as the main
  // axis.
  void SetUp() override {
    ContourTest::SetUp();
    defineSteppedShaft();
    mainAXE_or_FLATBOTTOM = 1;
  }
};

TEST_F(SteppedShaft, MirroredChainOfElevenRecords) {
  build({-1, 2, 3, 6, 5, 4}, kPartDrawingOper, 1);
  EXPECT_TRUE(messages.empty()) << messages.front();
  // The negative first entry asks for the mirror. Six surfaces give 6 + 5 = 11 records, since the
  // axis is not repeated; records 7..11 have their ordinates negated and attribute 5. The axis
  // runs from x = 50 back to x = 0, from the end of the last face to the start of the first, which
  // closes the loop.
  expectChain({{1, 50, 0, 0, 0, 1},
               {2, 0, 0, 0, 10, 1},
               {3, 0, 10, 30, 10, 1},
               {6, 30, 10, 30, 6, 1},
               {5, 30, 6, 50, 6, 1},
               {4, 50, 6, 50, 0, 1},
               {2, 0, 0, 0, -10, 5},
               {3, 0, -10, 30, -10, 5},
               {6, 30, -10, 30, -6, 5},
               {5, 30, -6, 50, -6, 5},
               {4, 50, -6, 50, 0, 5}});
  for (int i = 1; i <= 11; ++i) {
    EXPECT_EQ(surfSeq(i).sContour_ID, 1);
    EXPECT_EQ(surfSeq(i).sExtAxe, i >= 7 ? 1 : 0) << i;
    EXPECT_EQ(surfSeq(i).CoordDir, surfSeq(i).sID % 2 == 0 ? 1 : 2) << i;  // faces even, the rest odd
  }
  EXPECT_EQ(surfSeq(1).sType, kAxis);
  EXPECT_EQ(surfSeq(3).sType, kShaft);
}

TEST_F(SteppedShaft, WithoutMirrorTheHalfContourIsClosed) {
  build({1, 2, 3, 6, 5, 4});
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(surfSeqSize, 6);
  for (int i = 1; i <= 6; ++i) {
    const surfItem& r = surfSeq(i);
    // The index wraps round: record 1 is followed by 2, and record 6 by 1, so the last corner is
    // checked too.
    const surfItem& next = surfSeq(i % 6 + 1);
    EXPECT_EQ(r.x2, next.x1) << i;
    EXPECT_EQ(r.y2, next.y1) << i;
  }
}

TEST_F(SteppedShaft, PlanSynthesisKeepsKindsAndDirectionsOnly) {
  frame::CommandCode = 3;
  build({-1, 2, 3, 2, 5, 4});  // a repeat: never GR07 under plan synthesis
  EXPECT_TRUE(messages.empty());
  // Still six records despite the negative first entry: no mirrored half is added in this mode.
  ASSERT_EQ(surfSeqSize, 6);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(surfSeq(i).x1, kNotSetReal);  // coordinates never set
    EXPECT_EQ(surfSeq(i).y2, kNotSetReal);
    EXPECT_NE(surfSeq(i).CoordDir, 0);
    EXPECT_NE(surfSeq(i).sType, -1);
  }
  EXPECT_EQ(surfSeq(1).sID, 1);  // the sign is removed
}

TEST_F(SteppedShaft, RectangleOfFourAndItsMirror) {
  build({1, 2, 3, 6});
  EXPECT_TRUE(messages.empty());
  // Face 6 ends on the axis and face 2 starts there: their extension lines are points.
  expectChain({{1, 30, 0, 0, 0, 1}, {2, 0, 0, 0, 10, 1}, {3, 0, 10, 30, 10, 1}, {6, 30, 10, 30, 0, 1}});
  build({-1, 2, 3, 6});
  // 4 records and 3 mirrored ones, the axis left out. Record i mirrors record i - 3: 5 mirrors 2,
  // and 7 mirrors 4.
  ASSERT_EQ(surfSeqSize, 7);
  for (int i = 5; i <= 7; ++i) {
    EXPECT_EQ(surfSeq(i).sID, surfSeq(i - 3).sID);
    EXPECT_EQ(surfSeq(i).y1, -surfSeq(i - 3).y1);
    EXPECT_EQ(surfSeq(i).sAttr, 5);
    EXPECT_EQ(surfSeq(i).sExtAxe, 1);
  }
}

TEST_F(SteppedShaft, TwoSurfacesTakeTheirSegmentsFromThePartSketch) {
  surfSeqDETAILSize = 2;
  // The two sketch segments meet at (30, 10). Two surfaces are too few for a contour, hence GR08,
  // yet their coordinates are still filled from these records.
  surfSeqDETAIL(1) = surfItem{3, 2, 0, 10, 30, 10, 1, kShaft, 1, 0, 0};
  surfSeqDETAIL(2) = surfItem{6, 1, 30, 10, 30, 6, 1, kRightFace, 1, 0, 0};
  build({3, 6});
  EXPECT_EQ(messagesWith({"GR08"}), (std::vector<Msg>{{"GR08", {}}}));
  ASSERT_EQ(surfSeqSize, 2);
  EXPECT_EQ(surfSeq(1).x2, 30.0f);
  EXPECT_EQ(surfSeq(2).y2, 6.0f);
}

TEST_F(SteppedShaft, AStoppingMessageStopsTheRunWithoutASink) {
  // Without a sink the message goes to the real message routine, where GR08 ends the run by an
  // exception.
  contourMessageSink = nullptr;
  EXPECT_THROW(build({1, 2, 3}), frame::KernelStop);  // GR08
}

TEST_F(SteppedShaft, StagesModeTurnsStopsIntoWarnings) {
  // As the plan check runs it: the real message routine, errors written as warnings.
  contourMessageSink = nullptr;
  frame::SetERROUTFile(VZ_SOURCE_DIR "/EXT/", "ERRORS13.CNT");
  frame::Opt.ERROUT_TEST = 1;
  EXPECT_NO_THROW(build({1, 2, 97, 6}));  // GR02, GR03, ER03 and corner messages
  EXPECT_EQ(surfSeqSize, 4);
  // The flag is global, so it is put back. The checks above are EXPECT ones and do not leave the
  // test early, so this line is reached even when one fails.
  frame::Opt.ERROUT_TEST = 0;
}

TEST_F(SteppedShaft, BadListsNeitherCrashNorHang) {
  // An empty list, a lone axis, unknown surfaces, a mirrored list that is too short, and repeated
  // faces that give neighbours of the same direction. Only the size limit and finite coordinates
  // are asked for, not a particular chain.
  const std::vector<std::vector<std::int16_t>> lists = {
      {}, {1}, {99, 98, 97, 96}, {-1, 2, 3}, {1, 2, 3, 2, 3, 2, 3}, {1, 6, 6, 6, 6}, {1, 2, 2, 2},
  };
  for (const auto& l : lists) {
    messages.clear();
    build(l);
    EXPECT_LE(surfSeqSize, kChainCapacity);
    for (int i = 1; i <= surfSeqSize; ++i) {
      const surfItem& r = surfSeq(i);
      EXPECT_TRUE(std::isfinite(r.x1) && std::isfinite(r.y1) && std::isfinite(r.x2) && std::isfinite(r.y2));
    }
  }
}

TEST_F(SteppedShaft, ZeroLengthSegmentsStayFinite) {
  // Face 7 at the same x as face 2: cylinder 3 between them has no length.
  clearContourTables();
  definePart({{1, 2, 0.0f, kAxis},
              {2, 1, 0.0f, kLeftFace},
              {3, 2, 10.0f, kShaft},
              {7, 1, 0.0f, kRightFace},
              {5, 2, 10.0f, kShaft},
              {4, 1, 50.0f, kRightFace}});
  build({-1, 2, 3, 7, 5, 4});
  // Six surfaces mirrored: 6 + 5 = 11 records. Record 3 is the cylinder whose two neighbouring
  // faces both stand at x = 0.
  ASSERT_EQ(surfSeqSize, 11);
  EXPECT_EQ(surfSeq(3).x1, surfSeq(3).x2);
  for (int i = 1; i <= surfSeqSize; ++i) EXPECT_TRUE(std::isfinite(surfSeq(i).y1) && std::isfinite(surfSeq(i).y2));
}

TEST_F(SteppedShaft, ListsBeyondTheChainCapacityAreStopped) {
  // No end within 4200 entries.
  std::vector<std::int16_t> endless(kChainCapacity, 2);
  MakeCoord_Mirror_extAXE(1, endless, kPartDrawingOper);
  EXPECT_EQ(messagesWith({"ESYS"}).size(), 1u);
  // An unterminated list leaves no records at all, unlike the mirror overflow below, which keeps
  // the half contour.
  EXPECT_EQ(surfSeqSize, 0);

  // 2200 listed surfaces mirror into 4399 records: stopped, the half contour kept.
  messages.clear();
  std::vector<std::int16_t> longList{-1};
  // 1 axis + 2 × 1099 + the closing face 6 = 2200 entries. Faces and cylinders take turns
  // throughout, so the length is what is tested, not a broken alternation.
  for (int k = 0; k < 1099; ++k) {
    longList.push_back(2);
    longList.push_back(3);
  }
  longList.push_back(6);
  build(longList);
  EXPECT_EQ(messagesWith({"ESYS"}).size(), 1u);
  EXPECT_EQ(surfSeqSize, 2200);

  // Without a sink the same is a stop, never an overrun.
  contourMessageSink = nullptr;
  EXPECT_THROW(build(longList), frame::KernelStop);
}

// ---- the message cases
struct MessageCase {
  const char* name;
  // Goes into Opt.DETAIL_3D_TYPE. The list {-2, 3, 6, 5} gives GR27 with 1 and GR04 with 0.
  int detail3D;
  int command;
  // Selects between paired codes: the part drawing gives GR05, GR01 and GR06, operation 20 gives
  // GR25, GR21 and GR26 with the operation number as first argument.
  std::int16_t oper;
  std::vector<std::int16_t> list;
  std::vector<std::string> codes;  // the codes looked at
  std::vector<Msg> expected;       // exactly these messages of those codes, in order
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the object's bytes.
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class ChainMessages : public SteppedShaft, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(ChainMessages, RaisesTheChainCodesOfTheSteppedShaft) {
  const MessageCase& c = GetParam();
  frame::Opt.DETAIL_3D_TYPE = c.detail3D;
  frame::CommandCode = c.command;
  // Surface 7: a second axis; surface 8: outside the contours, a line of constant x.
  surfListXY[1](4) = 7;
  surfCoordXY[1](4) = 0.0f;
  DETAILsurfIT(7) = {7, 0, kAxis, 0.0f};
  // Index [0] is direction 1, the lines of constant x; [1] above is direction 2.
  surfListXY[0](4) = 8;
  surfCoordXY[0](4) = 40.0f;
  DETAILsurfIT(8) = {8, 0, kRightFace, 40.0f};
  // GetSurfType scans only up to this size, so it must reach at least 8 for the kinds of surfaces
  // 7 and 8 to be found.
  DETAILsurfITsize = 9;
  // Being listed here exempts surface 8 from the alternation check: in {1, 2, 8, 3, ...} it
  // follows face 2 with the same direction and no GR01 is raised.
  surfListNOTctr(1) = 8;
  surfListNOTctrSize = 1;
  // GetDirBySurf answers through this function, which supplies the second argument of GR02: 5 for
  // surface 99, -7 for surface 97.
  dirBySurfSource = [](int s) { return s == 99 ? 5 : -7; };
  build(c.list, c.oper);
  EXPECT_EQ(messagesWith(c.codes), c.expected);
}

const std::vector<std::string> kAll = {"WG02", "GR02", "GR08", "GR27", "GR04", "GR05",
                                       "GR25", "GR01", "GR21", "GR06", "GR26", "GR07"};

// In {1, 2, 6, 3, 5, 4} faces 2 and 6 are neighbours, and so are cylinders 3 and 5. Under command
// 3 the message names the second of each pair, 6 and 5; with coordinates computed it names the
// first, 2 and 3. GR07 is raised once per list: in {1, 2, 3, 2, 3, 4} surface 3 repeats as well,
// but only 2 is reported. Case names become test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChainMessages,
    ::testing::Values(
        MessageCase{"Clean", 1, 0, kPartDrawingOper, {-1, 2, 3, 6, 5, 4}, kAll, {}},
        MessageCase{"WG02_GR02_plan",
                    1,
                    3,
                    kPartDrawingOper,
                    {1, 2, 99, 6},
                    {"WG02", "GR02"},
                    {{"WG02", {99}}, {"GR02", {99, 5}}}},
        MessageCase{"GR02_only", 1, 0, kPartDrawingOper, {1, 2, 97, 6}, {"WG02", "GR02"}, {{"GR02", {97, -7}}}},
        MessageCase{"AbsoluteValueFound", 1, 0, kPartDrawingOper, {1, 2, -3, 6}, {"GR02"}, {}},
        MessageCase{"GR08", 1, 0, kPartDrawingOper, {1, 2, 3}, {"GR08"}, {{"GR08", {}}}},
        MessageCase{"GR27", 1, 0, kPartDrawingOper, {-2, 3, 6, 5}, {"GR27"}, {{"GR27", {2}}}},
        MessageCase{"GR04", 0, 0, kPartDrawingOper, {-2, 3, 6, 5}, {"GR04", "GR27"}, {{"GR04", {2}}}},
        MessageCase{"FlatAxisMirrored", 0, 0, kPartDrawingOper, {-1, 2, 3, 6}, {"GR04", "GR05"}, {}},
        MessageCase{"GR05", 0, 0, kPartDrawingOper, {2, 3, 6, 5, 4}, {"GR05", "GR25"}, {{"GR05", {}}}},
        MessageCase{"GR25", 0, 0, 20, {2, 3, 6, 5, 4}, {"GR05", "GR25"}, {{"GR25", {20}}}},
        MessageCase{
            "GR01_plan", 1, 3, kPartDrawingOper, {1, 2, 6, 3, 5, 4}, {"GR01", "GR21"}, {{"GR01", {6}}, {"GR01", {5}}}},
        MessageCase{"GR01_corner",
                    1,
                    0,
                    kPartDrawingOper,
                    {1, 2, 6, 3, 5, 4},
                    {"GR01", "GR21"},
                    {{"GR01", {2}}, {"GR01", {3}}}},
        MessageCase{
            "GR21_plan", 1, 3, 20, {1, 2, 6, 3, 5, 4}, {"GR01", "GR21"}, {{"GR21", {20, 6}}, {"GR21", {20, 5}}}},
        MessageCase{
            "GR21_corner", 1, 0, 20, {1, 2, 6, 3, 5, 4}, {"GR01", "GR21"}, {{"GR21", {20, 2}}, {"GR21", {20, 3}}}},
        // The plan check's chain of the blank's surfaces (operation 0): two
        // contours one after the other, the first ending and the second
        // starting with a face, break the alternation once, at the second's face.
        MessageCase{"TwoContoursInOneSurfaceSet", 1, 3, 0, {1, 2, 3, 6, 4, 5}, {"GR01", "GR21"}, {{"GR21", {0, 4}}}},
        MessageCase{
            "NotContourSurfaceMayRepeatDirection", 1, 3, kPartDrawingOper, {1, 2, 8, 3, 6, 5, 4}, {"GR01", "GR21"}, {}},
        MessageCase{"GR06", 1, 3, kPartDrawingOper, {1, 2, 7, 4}, {"GR06", "GR26"}, {{"GR06", {7}}}},
        MessageCase{"GR26", 1, 3, 20, {1, 2, 7, 4}, {"GR06", "GR26"}, {{"GR26", {20, 7}}}},
        MessageCase{"MainAxisInTheMiddle", 1, 3, kPartDrawingOper, {7, 2, 1, 4}, {"GR06", "GR26"}, {}},
        MessageCase{"GR06_onlyUnderPlan", 1, 0, kPartDrawingOper, {1, 2, 7, 4}, {"GR06", "GR26"}, {}},
        MessageCase{"GR07", 1, 0, kPartDrawingOper, {1, 2, 3, 2, 5, 4}, {"GR07"}, {{"GR07", {2}}}},
        MessageCase{"GR07_firstOnly", 1, 0, kPartDrawingOper, {1, 2, 3, 2, 3, 4}, {"GR07"}, {{"GR07", {2}}}}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vz::kernel::contour::testing
