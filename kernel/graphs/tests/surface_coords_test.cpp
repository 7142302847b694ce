#include "kernel/graphs/surface_coords.h"

#include "kernel/frame/errout.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_tables.h"
#include "kernel/graphs/graph_tables.h"
#include "kernel/graphs/graphs_tables.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/input_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vz::kernel::graphs {
namespace {

class SurfaceCoords : public ::testing::Test {
 protected:
  void SetUp() override {
    frame::clearFrameTables();
    input::clearInputTables();
    clearGraphsTables();
    frame::Opt.ERROUT_TEST = 1;  // errors reported as warnings: the routine goes on
  }
  void TearDown() override {
    frame::closeErroutFiles();
    frame::clearFrameTables();
    input::clearInputTables();
    clearGraphsTables();
  }
  void dims(std::vector<std::vector<int>> kh_kk, std::vector<float> p) {
    input::TkrDims& t = input::TKR_DIMS;
    t.Ik = static_cast<int>(p.size());
    for (int i = 1; i <= t.Ik; ++i) {
      t.KH(i) = kh_kk[static_cast<std::size_t>(i - 1)][0];
      t.KK(i) = kh_kk[static_cast<std::size_t>(i - 1)][1];
      t.P(i) = p[static_cast<std::size_t>(i - 1)];
    }
  }
};

TEST_F(SurfaceCoords, DesignCoordinatesFromTheDrawingDimensions) {
  dims({{2, 6}, {6, 4}, {2, 8}, {4, 9}}, {30.0f, 20.0f, 5.5f, -3.0f});
  KoordDet0();
  EXPECT_EQ(NVK, 5);
  const int surf[] = {2, 6, 4, 8, 9};
  const float x[] = {0.0f, 30.0f, 50.0f, 5.5f, 47.0f};
  for (int m = 1; m <= 5; ++m) {
    EXPECT_EQ(NPOV(m), surf[m - 1]);
    EXPECT_EQ(ET(m), 0);
    EXPECT_FLOAT_EQ(X(m), x[m - 1]);
  }
}

TEST_F(SurfaceCoords, EarlierStatesAllowancesAndVertexCoordinates) {
  dims({{1, 2}}, {50.0f});
  KoordDet0();
  // Vertices: 0 root 1, 1 blank 1 (op 0), 2 blank 2 (op 0), 3 surface 2 at op 10 (Z 0.5), 4 surface 2 at op 20 (Z 1.2).
  const std::vector<int> TK{1, 1, 2, 2, 2};
  const std::vector<int> NOP{0, 0, 0, 10, 20};
  const std::vector<float> Z{0, 0, 0, 0.5f, 1.2f};
  const std::vector<int> TTR{0, 1, 2, 3, 4};
  const std::vector<int> larger{2};
  TechnologyVertices t{4, TK, NOP, Z, TTR, {}, larger, 1};
  KoordDet(t);
  ASSERT_EQ(NV, 4);
  EXPECT_EQ(NPOV(3), 2);
  EXPECT_EQ(ET(3), 1);
  EXPECT_FLOAT_EQ(X(3), 51.2f);
  EXPECT_EQ(ET(4), 2);
  EXPECT_FLOAT_EQ(X(4), 51.7f);
  ASSERT_EQ(IZ, 2);
  EXPECT_EQ(EZH(1), 0);
  EXPECT_EQ(EZK(1), 1);
  EXPECT_FLOAT_EQ(ZMINA(1), 1.2f);
  EXPECT_EQ(EZH(2), 1);
  EXPECT_FLOAT_EQ(ZMINA(2), 0.5f);
  // NV - 1 = 3 differs from IT = 4: the technology does not match.
  PrintKoord(t);
  EXPECT_FLOAT_EQ(XV(0), 0.0f);
  EXPECT_FLOAT_EQ(XV(4), 50.0f);  // the finished state goes to the last vertex of its surface
  EXPECT_FLOAT_EQ(XV(3), 51.2f);
  EXPECT_FLOAT_EQ(XV(2), 51.7f);  // back to the blank
  EXPECT_FLOAT_EQ(KoordOfSurfAtNop(t, 5, 2), 51.7f);
  EXPECT_FLOAT_EQ(KoordOfSurfAtNop(t, 10, 2), 51.2f);
  EXPECT_FLOAT_EQ(KoordOfSurfAtNop(t, 20, 2), 50.0f);
  EXPECT_EQ(KoordOfSurfAtNop(t, 20, 77), NO_COORD);
  EXPECT_EQ(FindVertexOfSurfAtNop(t, 20, 2), 2);
  EXPECT_EQ(FindVertexOfSurfAtNop(t, 20, 77), -1);
}

// The library's one clear entry, which the kernel calls before every
// calculation, leaves nothing of the run before: the coordinates and
// allowances a run placed, and the T and K graphs and chains it built, also
// in entries past the counts that a smaller next part would not rewrite.
TEST_F(SurfaceCoords, ClearingLeavesNothingOfTheRunBefore) {
  dims({{1, 2}}, {50.0f});
  KoordDet0();
  const std::vector<int> TK{1, 1, 2, 2, 2}, NOP{0, 0, 0, 10, 20}, TTR{0, 1, 2, 3, 4}, larger{2};
  const std::vector<float> Z{0, 0, 0, 0.5f, 1.2f};
  TechnologyVertices t{4, TK, NOP, Z, TTR, {}, larger, 1};
  KoordDet(t);
  PrintKoord(t);
  ASSERT_EQ(NV, 4);
  ASSERT_EQ(IZ, 2);
  // What the graph steps of the run left behind.
  T_GRAPH.NGT = 3;
  T_GRAPH.GTH(3) = 7;
  T_GRAPH.GTK(3) = 9;
  T_GRAPH.GVes(3) = 4;
  T_GRAPH.GTNL(3) = 5;
  KZ_GRAPH.NKZ = 2;
  KZ_GRAPH.GKH(2) = 4;
  KZ_GRAPH.GKK(2) = 6;
  CEP_TABLE.IKCEP = 1;
  CEP_TABLE.CEP(1) = 3;
  ChainSearchStatus = 1;

  clearGraphsTables();
  EXPECT_EQ(NV, 0);
  EXPECT_EQ(NVK, 0);
  EXPECT_EQ(IZ, 0);
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(NPOV(i), 0);
    EXPECT_EQ(ET(i), 0);
    EXPECT_FLOAT_EQ(X(i), 0.0f);
    EXPECT_FLOAT_EQ(XV(i), 0.0f);
  }
  for (int j = 1; j <= 2; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(EZK(j), 0);
    EXPECT_EQ(ZH(j), 0);
    EXPECT_EQ(ZK(j), 0);
    EXPECT_FLOAT_EQ(ZMINA(j), 0.0f);
  }
  EXPECT_EQ(T_GRAPH.NGT, 0);
  EXPECT_EQ(T_GRAPH.GTH(3), 0);
  EXPECT_EQ(T_GRAPH.GTK(3), 0);
  EXPECT_EQ(T_GRAPH.GVes(3), 0);
  EXPECT_NE(T_GRAPH.GTNL(3), 5);
  EXPECT_EQ(KZ_GRAPH.NKZ, 0);
  EXPECT_EQ(KZ_GRAPH.GKH(2), 0);
  EXPECT_EQ(KZ_GRAPH.GKK(2), 0);
  EXPECT_EQ(CEP_TABLE.IKCEP, 0);
  EXPECT_EQ(CEP_TABLE.CEP(1), 0);
  EXPECT_EQ(ChainSearchStatus, 0);
}

TEST_F(SurfaceCoords, AStartNotYetPlacedStopsTheRun) {
  frame::Opt.ERROUT_TEST = 0;
  dims({{1, 2}, {7, 3}}, {10.0f, 5.0f});
  EXPECT_THROW(KoordDet0(), frame::KernelStop);
}

}  // namespace
}  // namespace vz::kernel::graphs

namespace vz::kernel::graphs {
namespace {

void vertices(const std::vector<float>& x) {
  NV = static_cast<int>(x.size());
  for (int v = 1; v <= NV; ++v) {
    X(v) = x[static_cast<std::size_t>(v - 1)];
    NPOV(v) = 10 + v;
    ET(v) = v % 3;
  }
}

// Ascending coordinates; vertices of equal coordinates keep the order they
// came in (worked by hand), and a coordinate that is no number stops the
// exchange of its neighbours where it stands.
TEST_F(SurfaceCoords, VerticesSortedByCoordinateKeepTheOrderOfEqualOnes) {
  const float nan = std::nanf("");
  struct Case {
    std::vector<float> x;
    std::vector<int> surfaces;  ///< NPOV after the sort (10 + the place before it)
  };
  const std::vector<Case> cases = {
      {{3.0f, 1.0f, 2.0f, 1.0f, 3.0f}, {12, 14, 13, 11, 15}},
      {{0.0f, -0.0f, -5.0f}, {13, 11, 12}},
      {{1.0f}, {11}},
      {{2.0f, nan, 1.0f}, {11, 12, 13}},
      {{3.0f, 2.0f, nan, 1.0f, 0.5f}, {12, 11, 13, 15, 14}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.surfaces));
    vertices(c.x);
    sortVerticesByCoordinate();
    for (int v = 1; v <= NV; ++v) {
      const int before = c.surfaces[static_cast<std::size_t>(v - 1)] - 10;
      EXPECT_EQ(NPOV(v), 10 + before) << v;
      EXPECT_EQ(ET(v), before % 3) << v;
      const float x = c.x[static_cast<std::size_t>(before - 1)];
      if (std::isnan(x)) EXPECT_TRUE(std::isnan(X(v))) << v;
      else EXPECT_EQ(std::signbit(X(v)), std::signbit(x)) << v;
      if (!std::isnan(x)) {
        EXPECT_EQ(X(v), x) << v;
      }
    }
  }
}

}  // namespace
}  // namespace vz::kernel::graphs
