/*
 * Checks the DOT graphs of dimension links, the segment list, the steps given to dimensions
 * without a length, and the text form of contour lists. The graph functions return their lines and
 * also write them to a file, so both results are compared. The segment list and DIM_File_Set are
 * shared state without a fixture to reset them; each test that uses them clears them before and
 * after its work.
 */
#include "workbench/model/dim_link_graphs.h"

#include "workbench/model/dim_records.h"
#include "workbench/model/model_state.h"
#include "workbench/model/tests/contour_test_util.h"
#include "workbench/model/ttr_operations.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace vz::model;
using namespace vz::model::testing;

namespace {

// BIENBASE 0 leaves a record with a single edge, NR to KR. The blank graph test sets it to 9 and
// gets a second edge from that record.
TDimensionAndBienItemSet dim(std::int32_t nop, std::int32_t nr, std::int32_t kr, const std::string& nom) {
  TDimensionAndBienItemSet d;
  d.NOP = nop;
  d.NR = nr;
  d.KR = kr;
  d.NOM = nom;
  d.BIENBASE = 0;
  return d;
}

}  // namespace

TEST(DimLinkGraphs, PartGraphLinesAndStyles) {
  const auto dir = scratchDir("dot");
  const std::string f = (dir / "part.dot").string();
  // The four records cover the edge styles: a plain size is blue, a nominal with Б is dark green
  // and dotted, and an edge whose ends differ by 200 (5 and 205) is dark red. The last nominal
  // holds a quote and a backslash, which must be escaped or the DOT label would end early.
  const auto lines = Make_DETAIL_DOT_Graph(
      {dim(-1000, 3, 7, "45 h7"), dim(-1000, 2, 8, "Б0.05"), dim(-1000, 5, 205, "0.2"), dim(-1000, 1, 2, "M8\"x\\1")},
      f);
  // Five opening lines, one edge for each of the four records, and three closing lines.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], "//Размерная структура Детали");
  EXPECT_EQ(lines[3], "edge  [fontsize=12]");
  EXPECT_EQ(lines[5], "3->7[label=\" 45h7\", penwidth=2.0, color=\"blue\",      arrowhead=empty,fontcolor=blue];");
  EXPECT_EQ(lines[6],
            "2->8[label=\" Б0.05\", penwidth=2.0, color=\"darkgreen\", arrowhead=empty,fontcolor=darkgreen, "
            "style=dotted];");
  EXPECT_EQ(lines[7], "5->205[label=\" 0.2\", penwidth=2.0, color=\"darkred\",   arrowhead=empty,fontcolor=darkred];");
  EXPECT_EQ(lines[8].rfind("1->2[label=\" M8\\\"x\\\\1\", penwidth", 0), 0u) << lines[8];
  EXPECT_EQ(lines[9], "label=\"Граф размерных связей\\nДетали\";");
  EXPECT_EQ(lines[11], "}");
  std::string expected;
  for (const auto& l : lines) expected += l + "\n";
  EXPECT_EQ(readText(f), expected);
  // The whole file must lay out with Graphviz.
  const std::string cmd = "dot -Tsvg '" + f + "' -o '" + (dir / "part.svg").string() + "' 2>/dev/null";
  // This needs the dot program on the PATH; without it the shell returns a nonzero status and the
  // test stops here.
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_NE(readText(dir / "part.svg").find("45h7"), std::string::npos);
}

TEST(DimLinkGraphs, BlankGraphStopsAtSecondOperationRunoutFirst) {
  const auto dir = scratchDir("dotzag");
  auto a = dim(0, 1, 4, "20");
  a.BIENBASE = 9;
  a.BIENVALUE = "0 .1";
  // Reading ends at operation 10, so the last record is not drawn although its operation is 0
  // again. The first record gives two edges, runout 9->4 before size 1->4, which makes 5 + 3 + 3 =
  // 11 lines.
  const auto lines =
      Make_ZAG_DOT_Graph({a, dim(0, 1, 5, "30"), dim(10, 1, 6, "40"), dim(0, 1, 7, "50")}, (dir / "zag.dot").string());
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "//Размерная структура Заготовки");
  EXPECT_EQ(lines[5].rfind("9->4[label=\" 0.1\", penwidth=2.0, color=\"darkgreen\"", 0), 0u);
  EXPECT_EQ(lines[6].rfind("1->4[label=\" 20\"", 0), 0u);
  EXPECT_EQ(lines[7].rfind("1->5[label=\" 30\"", 0), 0u);
  EXPECT_EQ(lines[8], "label=\"Граф размерных связей\\nЗаготовки\";");
  EXPECT_EQ(Make_ZAG_DOT_Graph({}, (dir / "empty.dot").string()).size(), 8u);
}

TEST(DimLinkGraphs, SegmentListAndLengthRatio) {
  Clear_ID_Segment_List();
  // The same id is added twice, and the lookup returns the first segment: x2 is 3, not 1. An id
  // that was never added gives coordinates of -11111.
  EXPECT_EQ(Add_ID_Segment(4, TSegment{0, 0, 3, 4}), 1);
  EXPECT_EQ(Add_ID_Segment(4, TSegment{0, 0, 1, 1}), 2);
  EXPECT_FLOAT_EQ(Get_ID_Segment(4).x2, 3.0f);
  EXPECT_FLOAT_EQ(Get_ID_Segment(5).x1, -11111.0f);
  struct Case {
    TSegment a, b;
    float ratio;
  };
  const Case cases[] = {
      {{0, 0, 0, 10}, {0, 0, 3, 4}, 2.0f},     // 10 / 5
      {{0, 0, 0, 10}, {1, 1, 1, 1}, 1.0f},     // zero second segment
      {{0, 0, 0, 100}, {0, 0, 0, 5}, 1.0f},    // 20 is above 10
      {{0, 0, 0, 0.01f}, {0, 0, 0, 5}, 1.0f},  // 0.002 is below 0.01
      {{0, 0, 0, 50}, {0, 0, 0, 5}, 10.0f},    // the bound itself
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(Get_Vectors_Length_Ratio_or_1(c.a, c.b), c.ratio);
  Clear_ID_Segment_List();
  // A value only 0.2 away from the -11111 marker already counts as set, so the comparison has to
  // be tighter than that.
  EXPECT_TRUE(IsSetFloat_Not_11111(-11110.8f));
  EXPECT_FALSE(IsSetFloat_Not_11111(-11111.0f));
}

TEST(SteppedMetrix, StepFromNominalRangeAndDirections) {
  struct Case {
    float small, large, step;
  };
  for (const Case c : {Case{1, 500, -1.0f}, Case{1, 50, -2.0f}, Case{0, 15, -1.0f}}) {
    // Clearing the records puts METRIX back to -11111, so a step from the previous round cannot
    // pass for a new result.
    for (auto& r : modelState().DIM_File_Set.items) r = TDimensionAndBienItemSet{};
    modelState().DIM_File_Set.count = 3;
    for (int i = 1; i <= 3; ++i) {
      modelState().DIM_File_Set.at(i).DTYPE = 3;
      modelState().DIM_File_Set.at(i).DIR = 2;
    }
    modelState().DIM_File_Set.at(3).DIR = 12;  // outside the level table: skipped with a log line
    // The second number is the record's 1-based place in DIM_File_Set. The larger nominal is
    // listed first on purpose, since levels must follow size rather than list order.
    std::vector<TUnsetMetrix> list = {{c.large, 1}, {c.small, 2}, {7, 3}};
    vz::os::LogCapture log;
    Set_Stepped_METRIX_for_Unset_Dims(list);
    // Levels start at 2 with the smallest nominal. For the range 1 to 50 the step is -2, so record
    // 2 gets -4 and record 1 gets -6; record 3, with the nominal in between, is skipped and uses
    // up no level.
    EXPECT_FLOAT_EQ(modelState().DIM_File_Set.at(2).METRIX, 2 * c.step) << c.large;
    EXPECT_FLOAT_EQ(modelState().DIM_File_Set.at(1).METRIX, 3 * c.step) << c.large;
    EXPECT_FLOAT_EQ(modelState().DIM_File_Set.at(3).METRIX, -11111.0f);
    EXPECT_TRUE(log.contains("направление 12 вне 0..9"));
    // The call changes the caller's list: its first entry reads 0 afterwards, although 500, 1 and
    // 7 went in.
    EXPECT_FLOAT_EQ(list[0].AbsNom, 0.0f);
  }
  for (auto& r : modelState().DIM_File_Set.items) r = TDimensionAndBienItemSet{};
  modelState().DIM_File_Set.count = 0;
}

TEST(SteppedMetrix, UnsetLengthTakenFromSameSurfacePair) {
  for (auto& r : modelState().DIM_File_Set.items) r = TDimensionAndBienItemSet{};
  modelState().DIM_File_Set.count = 4;
  auto set = [](int i, std::int32_t nr, std::int32_t kr, float m, std::int32_t type = 3) {
    auto& r = modelState().DIM_File_Set.at(i);
    r.NR = nr, r.KR = kr, r.METRIX = m, r.DTYPE = type;
  };
  set(1, 3, 8, 12.5f);
  set(2, 8, 3, -11111.0f);
  set(3, 4, 9, -11111.0f);
  set(4, 3, 8, -11111.0f, 7);
  // Record 2 (8, 3) takes 12.5 from record 1 (3, 8), so the order of the two surfaces does not
  // matter. Record 3 has no partner, and record 4 has the right pair but type 7.
  Fill_Unset_METRIX_From_Same_Surface_Pair();
  EXPECT_FLOAT_EQ(modelState().DIM_File_Set.at(2).METRIX, 12.5f);
  EXPECT_FLOAT_EQ(modelState().DIM_File_Set.at(3).METRIX, -11111.0f);
  EXPECT_FLOAT_EQ(modelState().DIM_File_Set.at(4).METRIX, -11111.0f) << "a runout keeps its unset length";
  for (auto& r : modelState().DIM_File_Set.items) r = TDimensionAndBienItemSet{};
  modelState().DIM_File_Set.count = 0;
}

TEST(ContourText, ConeGroupsInParentheses) {
  struct Case {
    TIntArr numbers;
    const char* text;
  };
  // A pair such as 1002, 2002 opens a parenthesis and closes it again. If 3001 follows 2001, the
  // parenthesis stays open to the end of the list, so the plain 7 falls inside it too.
  const Case cases[] = {
      {{1, 1002, 2002, 5}, "1,(+1002,+2002),5"},
      {{3, 1001, 2001, 3001, 7}, "3,(+1001,+2001,3001,7)"},
      {{1, 2, 3}, "1,2,3"},
      {{1, 1002, 2002}, "1,(+1002,+2002)"},
      {{1, 1002, 2002, 1003, 2003, 4}, "1,(+1002,+2002),(+1003,+2003),4"},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GetContourListFromIntArr(c.numbers), c.text);
  vz::os::LogCapture log;
  // 1002 without its 2002 yields an empty place between the commas and a log entry, while the rest
  // of the list is still written.
  EXPECT_EQ(GetContourListFromIntArr({1, 1002, 6}), "1,,6");
  EXPECT_TRUE(log.contains("ERROR CONE to Contour"));
}
