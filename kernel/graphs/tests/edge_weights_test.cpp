#include "kernel/graphs/edge_weights.h"

#include "kernel/graphs/dimension_graphs.h"
#include "kernel/graphs/surface_coords.h"
#include "kernel/graphs/tests/graphs_fixture.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/tests/example_shaft_drawing.h"
#include "kernel/input/tolerance_lookup.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vz::kernel::graphs {
namespace {

class EdgeWeights : public GraphsTest {
 protected:
  struct Line {
    int nop, base, surface;  ///< surface 0: an alternative line of the dimension before
    float z, bo, ho;
    int grade;
  };
  /// The shaft of the shipped example: 1-5 (120, 0/-0.2) and 1-3 (40, +-0.1).
  static void drawing() { input::testing::putExampleShaftDrawing(); }
  /// The lines as the technology reader keeps them in optimisation mode.
  static void technology(const std::vector<Line>& lines) {
    input::TtrDims& t = input::TTR_DIMS;
    input::TtrOptLines& o = input::TTR_OPT_LINES;
    int s = 0;
    for (const Line& l : lines) {
      ++s;
      if (l.surface != 0) {
        const int n = ++t.NTTR;
        t.NOP(n) = l.nop, t.TH(n) = l.base, t.TK(n) = l.surface, t.Z(n) = l.z;
        t.KT(n) = l.grade, t.BOZ(n) = l.bo, t.HOZ(n) = l.ho, t.KPR(n) = 1.0f, t.TTR(n) = s;
      }
      o.OPT_NOP(s) = l.nop, o.OPT_NR(s) = l.base, o.OPT_NTTR(s) = t.NTTR;
      o.OPT_RBO(s) = l.bo, o.OPT_RHO(s) = l.ho, o.OPT_IT(s) = l.grade, o.OPT_LINE(s) = s, o.OPT_KPR(s) = 1.0f;
      o.NLopt(s) = frame::EMPTY_CELL;
    }
    o.NTTROPT = s;
  }
};

TEST_F(EdgeWeights, GraphsOfTheExampleWithAlternatives) {
  drawing();
  technology({{0, 1, 5, 0.0f, 0.5f, -0.5f, 0},  // the blank
              {5, 5, 1, 0.5f, 0.0f, -0.4f, 0},  // grade 0 with deviations: filled from them
              {5, 1, 5, 0.5f, 0.0f, -0.4f, 0},
              {15, 1, 3, 0.15f, 0.1f, -0.1f, 11},   // the first machining of 3
              {15, 5, 0, 0.0f, 0.0f, 0.0f, 11},     // no deviations: the grade at the distance of the states
              {15, 9, 0, 0.0f, 0.1f, -0.1f, 11}});  // a base without any state
  OPTGK();
  const TGraph& g = T_GRAPH;
  EXPECT_EQ(g.NGT, 6);
  EXPECT_EQ(NTZAG, 1);
  EXPECT_EQ(NVZAG, 1);
  EXPECT_EQ(input::TTR_DIMS.TK(0), 1);
  // Start vertices: the latest state of the base made by a row not after the line's own.
  EXPECT_EQ((std::vector<int>{g.GTH(1), g.GTH(2), g.GTH(3), g.GTH(4), g.GTH(5), g.GTH(6)}),
            (std::vector<int>{0, 1, 2, 2, 3, kNoVertex}));
  EXPECT_TRUE(issued("W275"));
  // The table checks take the allowance of a first machining away before the
  // allowance edges are made, so no allowance is left without a start here.
  EXPECT_FLOAT_EQ(input::TTR_DIMS.Z(4), 0.0f);
  EXPECT_FALSE(issued("W276"));
  EXPECT_EQ(g.GVes(1), 1000);
  EXPECT_EQ(g.GVes(4), 200);
  EXPECT_NE(input::TTR_DIMS.KT(2), 0);
  // The alternative without deviations: grade 11 at the distance of its two states.
  const float distance = std::fabs(XV(4) - XV(3));
  float tol = 0.0f;
  int status = 0;
  input::FINDDOP_NOERR(status, 1, 11, distance, frame::EMPTY_CELL, tol);
  EXPECT_EQ(g.GVes(5), static_cast<int>(std::floor(0.5 + tol * 1000.0f)));
  // The KZ graph: the two design dimensions between final states, then the
  // allowances of vertices 2 and 3.
  const KzGraph& kz = KZ_GRAPH;
  ASSERT_EQ(kz.NKZ, 4);
  EXPECT_EQ((std::vector<int>{kz.GKH(1), kz.GKK(1), kz.GKP(1)}), (std::vector<int>{2, 3, kKzDesign}));
  EXPECT_EQ((std::vector<int>{kz.GKH(2), kz.GKK(2), kz.GKP(2)}), (std::vector<int>{2, 4, kKzDesign}));
  EXPECT_EQ((std::vector<int>{kz.GKH(3), kz.GKK(3), kz.GKP(3)}), (std::vector<int>{0, 2, kKzAllowance}));
  EXPECT_EQ((std::vector<int>{kz.GKH(4), kz.GKK(4), kz.GKP(4)}), (std::vector<int>{1, 3, kKzAllowance}));
  EXPECT_EQ(kz.GKVes(1), KV(1) * 100) << "switch 1 is on without the option";
  EXPECT_FALSE(issued("T051"));
  EXPECT_FALSE(issued("T274"));
}

// The blank is the run of leading lines of the first operation, up to the
// last edge of the graph when every line belongs to it.
TEST_F(EdgeWeights, BlankIsTheRunOfLeadingLinesOfTheFirstOperation) {
  struct Case {
    const char* name;
    std::vector<Line> lines;
    int blankEdges, blankVertices;
  } cases[] = {
      {"one blank line", {{0, 1, 5, 0.0f, 0.5f, -0.5f, 0}, {5, 1, 3, 0.3f, 0.1f, -0.1f, 0}}, 1, 1},
      {"two blank lines",
       {{0, 1, 5, 0.0f, 0.5f, -0.5f, 0}, {0, 1, 3, 0.0f, 0.5f, -0.5f, 0}, {5, 1, 5, 0.3f, 0.0f, -0.2f, 0}},
       2,
       2},
      {"the blank alone", {{0, 1, 5, 0.0f, 0.5f, -0.5f, 0}, {0, 1, 3, 0.0f, 0.5f, -0.5f, 0}}, 2, 2},
  };
  for (const Case& c : cases) {
    clearAll();
    drawing();
    technology(c.lines);
    OPTGK();
    EXPECT_EQ(T_GRAPH.NGT, static_cast<int>(c.lines.size())) << c.name;
    EXPECT_EQ(NTZAG, c.blankEdges) << c.name;
    EXPECT_EQ(NVZAG, c.blankVertices) << c.name;
    EXPECT_EQ(input::TTR_DIMS.TK(0), 1) << c.name << ": the root is the base none of the blank's lines makes";
  }
}

TEST_F(EdgeWeights, BlankWithTwoRootsAndADesignDimensionWithoutDeviations) {
  drawing();
  input::TKR_DIMS.BO(2) = input::TKR_DIMS.HO(2) = 0.0f;
  frame::FreeGradeIndex = 12;
  technology({{0, 1, 5, 0.0f, 0.5f, -0.5f, 0},
              {0, 2, 3, 0.0f, 0.5f, -0.5f, 0},
              {5, 1, 5, 0.3f, 0.0f, -0.2f, 9},
              {5, 3, 0, 0.0f, 0.0f, -0.2f, 9}});
  OPTGK();
  EXPECT_TRUE(issued("T051"));
  EXPECT_EQ(KV(2), 12) << "the grade of dimensions without deviations";
  EXPECT_EQ(KZ_GRAPH.GKVes(2), 1200);
}

TEST_F(EdgeWeights, EdgesOnNoChainWeighOne) {
  // Two states from the root, one alternative; no link of the KZ graph at all.
  edges({{0, 1}, {0, 2}, {1, 2}}, {500, 600, 700});
  GRAFCEP2();
  EXPECT_EQ((std::vector<int>{T_GRAPH.GVes(1), T_GRAPH.GVes(2), T_GRAPH.GVes(3)}), (std::vector<int>{1, 1, 1}));
}

TEST_F(EdgeWeights, DesignChainsOutweighAllowanceChains) {
  // Edge 1 carries a design dimension and an allowance, edge 2 the allowance
  // only: edge 1 is raised by the offset (100 + the largest allowance weight).
  edges({{0, 1}, {1, 2}}, {100, 100});
  KzGraph& kz = KZ_GRAPH;
  kz.NKZ = 2;
  kz.GKH(1) = 0, kz.GKK(1) = 1, kz.GKP(1) = kKzDesign, kz.GKVes(1) = 300;
  kz.GKH(2) = 0, kz.GKK(2) = 2, kz.GKP(2) = kKzAllowance, kz.GKVes(2) = 400;
  GRAFCEP2();
  // Design chain {1}: 300 * 100 / 100 = 300; allowance chain {2, 1}: 400 * 100 / 200 = 200.
  EXPECT_EQ(T_GRAPH.GVes3(1), 200);
  EXPECT_EQ(T_GRAPH.GVes(1), 300 + 100 + 200);
  EXPECT_EQ(T_GRAPH.GVes(2), 200);
}

TEST_F(EdgeWeights, ChainStoreHoldsTheChainsOfOneKindOfLinkAtATime) {
  // 10001 alternatives of state 1, each a chain of one edge for the design
  // dimension 0-1 and again for the allowance 0-1: 20002 chains in all, more
  // than the store takes (20000), but each kind fits on its own.
  constexpr int kAlternatives = 10001;
  static_assert(2 * kAlternatives > kChainCapacity && kAlternatives <= kChainCapacity);
  edges(std::vector<std::pair<int, int>>(kAlternatives, {0, 1}), std::vector<int>(kAlternatives, 100));
  KzGraph& kz = KZ_GRAPH;
  kz.NKZ = 2;
  kz.GKH(1) = 0, kz.GKK(1) = 1, kz.GKP(1) = kKzDesign, kz.GKVes(1) = 300;
  kz.GKH(2) = 0, kz.GKK(2) = 1, kz.GKP(2) = kKzAllowance, kz.GKVes(2) = 400;
  ASSERT_NO_THROW(GRAFCEP2());
  // Design chain {e}: 0.5 + 300 * 100 / 100 -> 300; allowance chain {e}:
  // 0.5 + 400 * 100 / 100 -> 400; together 100 + 400 (the offset) + 300.
  for (int e : {1, 5000, kAlternatives}) {
    EXPECT_EQ(T_GRAPH.GVes2(e), 100 + 400 + 300) << e;
    EXPECT_EQ(T_GRAPH.GVes3(e), 400) << e;
    EXPECT_EQ(T_GRAPH.GVes(e), 800) << e;
  }
  // The next direction starts from an empty store as well.
  for (int e = 1; e <= kAlternatives; ++e) T_GRAPH.GVes(e) = 100;
  ASSERT_NO_THROW(GRAFCEP2());
  EXPECT_EQ(T_GRAPH.GVes(kAlternatives), 800);
}

}  // namespace
}  // namespace vz::kernel::graphs
