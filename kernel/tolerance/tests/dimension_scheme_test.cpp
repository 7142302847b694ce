#include "kernel/tolerance/dimension_scheme.h"

#include "kernel/frame/dispatch_state.h"
#include "kernel/input/control_card.h"
#include "kernel/tolerance/graph_file.h"
#include "kernel/tolerance/tests/tolerance_fixture.h"
#include "kernel/input/tests/example_shaft_drawing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vz::kernel::tolerance::testing {
namespace {

class DimensionScheme : public ToleranceTest {
 protected:
  void SetUp() override {
    ToleranceTest::SetUp();
    frame::CommandCode = 1;  // no contour save: the contour tables are not set up here
    input::TableDirection = 0;
  }
  struct Dim {
    int nop, th, tk;
    float z;
  };
  /// The shaft of the shipped example: surfaces 1 and 3 at the smaller end,
  /// 5 at the larger, drawing dimensions 1-5 (120) and 1-3 (40).
  static void drawing() { input::testing::putExampleShaftDrawing(); }
  static void technology(const std::vector<Dim>& dims) {
    input::TtrDims& t = input::TTR_DIMS;
    t.NTTR = static_cast<int>(dims.size());
    t.TK(0) = 1;
    for (int i = 1; i <= t.NTTR; ++i) {
      const Dim& x = dims[static_cast<std::size_t>(i - 1)];
      t.NOP(i) = x.nop;
      t.NOPsub(i) = i;
      t.TH(i) = x.th;
      t.TK(i) = x.tk;
      t.Z(i) = x.z;
      t.TTR(i) = 20 + i;
      t.KPR(i) = 1.0f;
      t.NL(i) = frame::EMPTY_CELL;
    }
  }
  static void exampleTechnology() {
    technology(
        {{0, 1, 5, 0.0f}, {5, 5, 1, 0.5f}, {5, 1, 5, 0.5f}, {10, 1, 3, 0.0f}, {15, 1, 3, 0.15f}, {15, 1, 5, 0.3f}});
  }
  static std::vector<std::pair<int, int>> stages() {
    std::vector<std::pair<int, int>> s;
    for (int i = 1; i <= input::TTR_DIMS.NTTR; ++i) s.push_back({ETH(i), ETK(i)});
    return s;
  }
  std::string graphFile(const std::string& name = "VORTENA.GV0") const { return frame::cp866ToUtf8(readFile(name)); }
};

TEST(GraphFileTexts, NodesAndLabels) {
  EXPECT_EQ(MakeGVNodeName(12, 3), "12.3       ");
  EXPECT_EQ(MakeGVNodeName(12, 0), "12         ");
  // A state without a stage is drawn as the surface itself: never "12.-1",
  // which Graphviz would read as two nodes.
  EXPECT_EQ(MakeGVNodeName(12, -1), "12         ");
  EXPECT_EQ(MakeGVNodeName(123456, 12345), "123456.1234");
  EXPECT_EQ(MakeGVAllowanceLabel(12, 5, 1, "Z"), "\"Z12:5.1\"      ");
  EXPECT_EQ(MakeGVAllowanceLabel(12, 5, 0, "Z"), "\"Z12:5\"        ");
  EXPECT_EQ(MakeGVAllowanceLabel(12, -1, -1, "wZ"), "\"wZ12:-1.-1\"   ");
  EXPECT_EQ(MakeGVPairLabel(3, 7), "\" 3-7\"      ");
  EXPECT_EQ(MakeGVPairLabel(3, 7, "k"), "\" k3-7\"     ");
  EXPECT_EQ(directionGraphPath(10), "");
  EXPECT_EQ(directionGraphPath(-1), "");
}

TEST_F(DimensionScheme, ExampleShaftStagesVerticesAndGraphFile) {
  drawing();
  exampleTechnology();
  PRCHEM();
  EXPECT_EQ(stages(), (std::vector<std::pair<int, int>>{{1, 2}, {2, 0}, {0, 1}, {0, 1}, {0, 0}, {0, 0}}));
  EXPECT_EQ(IZAG, 1);
  EXPECT_FLOAT_EQ(input::TTR_DIMS.Z(1), kBlankAllowanceMark);
  EXPECT_FLOAT_EQ(input::TTR_DIMS.Z(2), 0.5f);
  // Vertices along the axis: a higher number never has a smaller coordinate.
  for (int v = 1; v < graphs::NV; ++v) EXPECT_LE(graphs::X(v), graphs::X(v + 1)) << v;
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(graphs::NPOV(VTH(i)), input::TTR_DIMS.TH(i));
    EXPECT_EQ(graphs::ET(VTK(i)), ETK(i));
  }
  EXPECT_EQ(graphs::NPOV(VKK(1)), 5);
  EXPECT_EQ(graphs::ET(VKK(1)), 0);
  // Allowance sides filled from the drawing: 1-5 has upper deviation 0.
  EXPECT_NE(input::TTR_DIMS.NL(6), frame::EMPTY_CELL);
  const std::string gv = graphFile();
  EXPECT_NE(gv.find(" digraph VORTENA {\n"), std::string::npos);
  EXPECT_NE(gv.find("\n  1.1         -> 5.2        [label=L1  ];\n"), std::string::npos) << gv;
  EXPECT_NE(gv.find("\n  5           -> 5.1        [label=\"Z5:15.6\", arrowhead=tee, style=dotted];\n"),
            std::string::npos)
      << gv;
  EXPECT_NE(gv.find("\n  1          [style=filled];\n"), std::string::npos);
  EXPECT_NE(gv.find("label=\"Схема технологических размеров по направлению: 0\";\n labelloc=t;\n }\n"),
            std::string::npos)
      << gv;
  EXPECT_EQ(machiningTableCount(), 4) << "the blank's dimensions and those without allowance have no entry";
}

TEST_F(DimensionScheme, FirstOperationWithAnAllowanceIsNoBlank) {
  drawing();
  technology({{5, 1, 5, 0.5f}, {5, 5, 3, 0.0f}, {10, 1, 5, 0.3f}});
  PRCHEM();
  EXPECT_EQ(IZAG, 0);
  EXPECT_FLOAT_EQ(input::TTR_DIMS.Z(1), 0.5f);
  EXPECT_FLOAT_EQ(input::TTR_DIMS.Z(2), 0.0f);
  // Surface 5 is machined twice: its earliest state is stage 2.
  EXPECT_EQ(stages(), (std::vector<std::pair<int, int>>{{0, 2}, {2, 0}, {0, 1}}));
}

TEST_F(DimensionScheme, BlankAloneKeepsItsAllowances) {
  drawing();
  technology({{0, 1, 5, 0.0f}, {0, 1, 3, 0.0f}});
  PRCHEM();
  EXPECT_EQ(IZAG, 2);
  EXPECT_FLOAT_EQ(input::TTR_DIMS.Z(1), 0.0f);
  EXPECT_EQ(stages(), (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}}));
}

TEST_F(DimensionScheme, StageMessagesNameTheirCells) {
  drawing();
  // Surfaces 5 and 3 machined again without an allowance: no stage is left
  // for them. With errors off each message comes once and the next
  // dimension follows.
  technology({{0, 1, 5, 0.0f}, {0, 1, 3, 0.0f}, {5, 1, 5, 0.0f}, {10, 1, 3, 0.0f}});
  PRCHEM();
  const std::vector<std::string> c = codes();
  EXPECT_EQ(std::count(c.begin(), c.end(), "T604"), 2) << report();
  EXPECT_NE(report().find("T604 Поверхность 5 обрабатывается"), std::string::npos) << report();
  EXPECT_NE(errorFile().find("T604\n 11\n 24\n"), std::string::npos) << "the allowance column of the last one's row";
  EXPECT_EQ(stages()[2], (std::pair<int, int>{0, 0}));
}

TEST_F(DimensionScheme, BaseOutsideTheBlankEndsTheAssignment) {
  drawing();
  // The first operation after the blank is based on surface 3, which no
  // dimension before it names.
  technology({{0, 1, 5, 0.0f}, {5, 3, 5, 0.3f}, {10, 1, 3, 0.0f}});
  PRCHEM();
  const std::vector<std::string> c = codes();
  ASSERT_GE(c.size(), 2u) << report();
  const auto t605 = std::find(c.begin(), c.end(), "T605");
  ASSERT_NE(t605, c.end()) << report();
  EXPECT_EQ(*(t605 + 1), "T606");
  const std::string err = errorFile();
  // The error file keeps the last error's cell.
  EXPECT_NE(err.find("T606\n  5\n 22\n"), std::string::npos) << err;
  EXPECT_NE(report().find("T605 Операция 5:"), std::string::npos) << report();
  EXPECT_NE(report().find("T606 Поверхность 5 (оп. 5)"), std::string::npos) << report();
  EXPECT_FLOAT_EQ(input::TTR_DIMS.Z(1), 0.0f) << "an assignment that ended early marks nothing";
}

TEST_F(DimensionScheme, ControlCardSurfaceWithoutStateUsesItsFinishedNode) {
  drawing();
  exampleTechnology();
  input::KkTables& k = input::KK_TABLES;
  k.IKK = 2;
  k.NopK(1) = 3, k.THK(1) = 1, k.TKK(1) = 3, k.DrK(1) = 0;   // 3 has no state up to operation 3
  k.NopK(2) = 12, k.THK(2) = 1, k.TKK(2) = 5, k.DrK(2) = 4;  // another direction: no line
  PRCHEM();
  const std::string gv = graphFile();
  EXPECT_NE(gv.find("\n  1.1         -> 3          [label=\" k1-3\", penwidth=2.0, color=\"red\""), std::string::npos)
      << gv;
  EXPECT_EQ(gv.find("k1-5"), std::string::npos);
  EXPECT_EQ(gv.find(".-1"), std::string::npos);
}

TEST_F(DimensionScheme, GraphFileOnlyForDirectionsTheViewsKnow) {
  drawing();
  exampleTechnology();
  frame::Opt.MAKEDOTFILE = 0;
  PRCHEM();
  EXPECT_FALSE(std::filesystem::exists(frame::WorkDir + "VORTENA.GV0"));
  frame::Opt.MAKEDOTFILE = 1;
  input::TableDirection = 10;
  writeSchemeGraphFile();
  EXPECT_FALSE(std::filesystem::exists(frame::WorkDir + "VORTENA.GV:"));
  EXPECT_NE(report().find("направление 10 вне 0..9"), std::string::npos) << report();
  // A work directory that cannot take the file: a report line, nothing else.
  input::TableDirection = 0;
  const std::string dir = frame::WorkDir;
  frame::WorkDir = dir + "missing/";
  writeSchemeGraphFile();
  frame::WorkDir = dir;
  EXPECT_NE(report().find("не удалось создать файл графа"), std::string::npos) << report();
}

TEST_F(DimensionScheme, RunoutPassWritesItsOwnGraph) {
  drawing();
  exampleTechnology();
  frame::Opt.PRINBIEN = 1;
  PRCHEM();
  EXPECT_FALSE(std::filesystem::exists(frame::WorkDir + "VORTENA.GV0"));
  const std::string gv = graphFile("VORTENA.GV");
  EXPECT_NE(gv.find("[label=\"wZ5:15.6\", arrowhead=tee, style=dotted];"), std::string::npos) << gv;
  EXPECT_NE(gv.find("label=\"Схема технологических размеров\rпредварительного расчета биений\";"), std::string::npos)
      << gv;
  EXPECT_EQ(input::TTR_DIMS.NL(6), frame::EMPTY_CELL) << "no allowance sides in the runout pass";
}

}  // namespace
}  // namespace vz::kernel::tolerance::testing
