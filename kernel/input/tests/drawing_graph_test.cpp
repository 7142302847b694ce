#include "kernel/input/drawing_graph.h"

#include "kernel/frame/text_lib.h"
#include "kernel/input/tests/drawing_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vz::kernel::input {
namespace {

using frame::utf8To866;
using testing::DrawingTest;

using DrawingGraph = DrawingTest;

void setDims(const std::vector<std::pair<int, int>>& dims) {
  TKR_DIMS.Ik = static_cast<int>(dims.size());
  for (std::size_t i = 0; i < dims.size(); ++i) {
    const int k = static_cast<int>(i) + 1;
    TKR_DIMS.KH(k) = dims[i].first;
    TKR_DIMS.KK(k) = dims[i].second;
    TKR_DIMS.P(k) = 10.0f * static_cast<float>(k);
    TKR_DIMS.TKR(k) = k + 1;
    TKR_DIMS.TKRROW(k) = k + 2;
    TKR_DIMS.MZLS(k) = 6;
    TKR_DIMS.Tcoff(k) = 1.0f;
  }
}

std::vector<std::pair<int, int>> dims() {
  std::vector<std::pair<int, int>> r;
  for (int k = 1; k <= TKR_DIMS.Ik; ++k) r.emplace_back(TKR_DIMS.KH(k), TKR_DIMS.KK(k));
  return r;
}

TEST_F(DrawingGraph, EdgeLineAndDirectionCharacter) {
  EXPECT_EQ(
      gvEdgeBlueLine(10, 12),
      "   10          -> 12         [label=\" 10-12\", penwidth=2.0, color=\"blue\", arrowhead=empty,fontcolor=blue];");
  EXPECT_EQ(gvEdgeBlueLine(1234, 5678).substr(29, 19), "[label=\" 1234-5678\"");
  EXPECT_EQ(directionSuffix(1), "1");
  EXPECT_EQ(directionSuffix(0), "0");
  EXPECT_EQ(directionSuffix(9), "9");
  // Only the digits the graph views list: no "VORTENA.GV:" for direction 10.
  EXPECT_EQ(directionSuffix(10), "");
  EXPECT_EQ(directionSuffix(-1), "");
  EXPECT_EQ(drawingGraphPath(9), frame::WorkDir + "VORTENA.GV9");
  EXPECT_EQ(drawingGraphPath(10), "");
  WriteDrawingGraphGV("title", 10);
  EXPECT_FALSE(std::filesystem::exists(frame::WorkDir + "VORTENA.GV:"));
  EXPECT_FALSE(std::filesystem::exists(frame::WorkDir + "VORTENA.GV10"));
}

// A file name holds 255 characters: a longer graph path is cut there, one of
// 255 characters or fewer is kept whole.
#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies inside std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_F(DrawingGraph, GraphPathIsCutAt255Characters) {
  const std::string saved = frame::WorkDir;
  for (const std::size_t length : {254u, 255u, 256u, 257u}) {
    // "/" + n letters + "/" + "VORTENA.GV3" (11 characters)
    frame::WorkDir = "/" + std::string(length - 13, 'w') + "/";
    const std::string whole = frame::WorkDir + "VORTENA.GV3";
    ASSERT_EQ(whole.size(), length);
    EXPECT_EQ(drawingGraphPath(3), length <= 255 ? whole : whole.substr(0, 255)) << length;
  }
  frame::WorkDir = saved;
}
#pragma GCC diagnostic pop

TEST_F(DrawingGraph, TreeIsPutIntoWalkingOrderAndDrawn) {
  TableDirection = 1;
  setDims({{12, 13}, {10, 11}, {10, 12}});
  VERTKH();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(dims(), (std::vector<std::pair<int, int>>{{10, 11}, {10, 12}, {12, 13}}));
  EXPECT_FLOAT_EQ(TKR_DIMS.P(1), 20.0f);  // every column moves with its dimension
  EXPECT_EQ(TKR_DIMS.TKRROW(3), 3);
  EXPECT_EQ((std::vector<int>{KH1(1), KK1(1)}), (std::vector<int>{12, 13}));
  EXPECT_EQ((std::vector<int>{MyINDEX(1), MyINDEX(2), MyINDEX(3)}), (std::vector<int>{2, 3, 1}));
  const std::string expected =
      " digraph VORTENA {\n graph [fontsize=14]\n edge  [fontsize=12]\n node  [fontsize=14]\n" +
      gvEdgeBlueLine(10, 11) + "\n" + gvEdgeBlueLine(10, 12) + "\n" + gvEdgeBlueLine(12, 13) + "\n" + " label=\"" +
      utf8To866("Чертежный граф по направлению: ") + "1\";\n labelloc=t;\n }\n";
  EXPECT_EQ(readWorkFile("VORTENA.GV1"), expected);
}

TEST_F(DrawingGraph, TwoTreesAreAConnectivityFault) {
  TableDirection = 2;
  setDims({{1, 2}, {5, 6}, {2, 3}});
  VERTKH();
  ASSERT_EQ(codes(), std::vector<std::string>{"K138"});
  EXPECT_EQ(messages[0].ints, std::vector<int>{2});
  // the walk reached 1-2, 2-3; the dimension it did not reach follows them
  EXPECT_EQ(dims(), (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {5, 6}}));
  EXPECT_EQ((std::vector<int>{MyINDEX(1), MyINDEX(2), MyINDEX(3)}), (std::vector<int>{1, 3, 2}));
  EXPECT_NE(readWorkFile("VORTENA.GV2").find(utf8To866("Чертежный граф")), std::string::npos);
}

TEST_F(DrawingGraph, SurfaceReachedTwiceIsNotTakenForATree) {
  // 1-2, 1-3, 2-4, 3-4, 4-5 and a separate 7-8: the walk counts six edges for six,
  // but 4-5 twice and 7-8 never
  TableDirection = 1;
  setDims({{1, 2}, {1, 3}, {2, 4}, {3, 4}, {4, 5}, {7, 8}});
  VERTKH();
  EXPECT_EQ(messagesWith("K138").size(), 1u);
  EXPECT_EQ(messagesWith("K051").size(), 1u);
  std::vector<int> order;
  for (int m = 1; m <= 6; ++m) order.push_back(MyINDEX(m));
  std::sort(order.begin(), order.end());
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(DrawingGraph, SingleDimensionAndDirectionTen) {
  TableDirection = 10;
  setDims({{1, 2}});
  VERTKH();
  EXPECT_TRUE(messages.empty());
  // The graph views list the digits 0..9 only: direction 10 gets no graph
  // file, and never one named "VORTENA.GV:".
  EXPECT_FALSE(std::filesystem::exists(frame::WorkDir + "VORTENA.GV:"));
  EXPECT_EQ(MyINDEX(1), 1) << "the dimensions are still put in walking order";
}

}  // namespace
}  // namespace vz::kernel::input
