#include "kernel/plan/contour_checks.h"

#include "kernel/contour/part_sketch.h"
#include "kernel/plan/tests/plan_fixture.h"

#include <algorithm>

namespace vz::kernel::plan::testing {
namespace {

// The main contour 11, 12, 13, 14 (closed by a 0) over plan rows that are not
// in contour order: row 1 holds 12, row 2 11, row 3 13, row 4 14. Each case
// gives the machining directions along the contour and the stages of every
// surface's cells, and says where the cells stand after the full check.
class ContourCheckTest : public PlanTest {
 protected:
  static constexpr int kRows = 4;
  static constexpr int kRowSurface[kRows + 1] = {0, 12, 11, 13, 14};

  void SetUp() override {
    PlanTest::SetUp();
    if (HasFatalFailure()) return;
    definePart({{11, kFace}, {12, kShaft}, {13, kFace}, {14, kShaft}});
  }
  static int rowOf(int s) {
    for (int r = 1; r <= kRows; ++r)
      if (kRowSurface[r] == s) return r;
    return 0;
  }
  /// Clean plan and contour, then the cells: surface -> its stages; every
  /// cell's grade is 20 - stage, its allowance 0.1 stage.
  void layOut(const std::vector<int>& dirs, const std::map<int, std::vector<int>>& stages) {
    clearPlanTables();
    for (int r = 1; r <= kRows; ++r) {
      for (int st = etZAG; st <= etDET; ++st) emptyCell(st, r);
      arrPLAN(etDET).sID(r) = static_cast<std::int16_t>(kRowSurface[r]);
    }
    contour::DETAILsurfITsize = kRows;
    const std::vector<int> seq{11, 12, 13, 14, 0};
    for (std::size_t p = 0; p < seq.size(); ++p) {
      contour::surfSeqForPLAN(static_cast<long>(p) + 1) = static_cast<std::int16_t>(seq[p]);
      contour::surfDirForPLAN(static_cast<long>(p) + 1) = static_cast<std::int16_t>(p < dirs.size() ? dirs[p] : 0);
    }
    contour::surfSeqForPLANsize = static_cast<int>(seq.size());
    for (const auto& [s, list] : stages)
      for (int st : list) setCell(st, rowOf(s), s, 20 - st, 0.1f * static_cast<float>(st));
  }
  /// The stages etZAG..etFin in which the surface's row has a cell.
  static std::vector<int> stagesOf(int s) {
    std::vector<int> v;
    for (int st = etZAG; st <= etFin; ++st)
      if (arrPLAN(st).sID(rowOf(s)) != EMPTY_CELL) v.push_back(st);
    return v;
  }
  int countOf(const std::string& code) const {
    const std::vector<std::string> c = codes();
    return static_cast<int>(std::count(c.begin(), c.end(), code));
  }
};

TEST_F(ContourCheckTest, BreaksOfTheDirectionAlternationAreSettledStageByStage) {
  struct Case {
    const char* what;
    std::vector<int> dirs;
    std::map<int, std::vector<int>> before, after;
    bool unsettled;  // WP13 for MO1
  };
  const Case cases[] = {
      // 11 and 12 on the blank, 13 and 14 machined in M1: the directions
      // alternate along the contour in every stage.
      {"alternating",
       {1, 2, 1, 2},
       {{11, {etZAG}}, {12, {etZAG}}, {13, {etM1}}, {14, {etM1}}},
       {{11, {etZAG}}, {12, {etZAG}}, {13, {etM1}}, {14, {etM1}}},
       false},
      // 14 in M1 follows 12 in the same direction and 13 is not there yet:
      // with no neighbour present 14 goes on to M2, where 13 joins it.
      {"pushed on",
       {1, 2, 1, 2},
       {{11, {etZAG}}, {12, {etZAG}}, {13, {etM2}}, {14, {etM1}}},
       {{11, {etZAG}}, {12, {etZAG}}, {13, {etM2}}, {14, {etM2}}},
       true},
      // 12 and 13 lie in the same direction: 13's predecessor 12 is pulled
      // from M3 into M1.
      {"predecessor pulled",
       {1, 2, 2, 1},
       {{11, {etZAG}}, {12, {etZAG, etM3}}, {13, {etM1}}, {14, {etM1}}},
       {{11, {etZAG}}, {12, {etZAG, etM1}}, {13, {etM1}}, {14, {etM1}}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    layOut(c.dirs, c.before);
    log.clear();
    CheckPLANviaContour(false);
    for (const auto& [s, list] : c.after) EXPECT_EQ(stagesOf(s), list) << s;
    EXPECT_EQ(countOf("WP13"), c.unsettled ? 1 : 0) << report();
  }
}

TEST_F(ContourCheckTest, AMovedCellTakesItsGradeAndAllowance) {
  layOut({1, 2, 1, 2}, {{11, {etZAG}}, {12, {etZAG}}, {13, {etM2}}, {14, {etM1}}});
  CheckPLANviaContour(false);
  const int r = rowOf(14);
  EXPECT_EQ(arrPLAN(etM2).sID(r), 14);
  EXPECT_EQ(arrPLAN(etM2).IT(r), 20 - etM1);
  EXPECT_FLOAT_EQ(arrPLAN(etM2).Zmin(r), 0.1f * etM1);
  EXPECT_EQ(arrPLAN(etM1).IT(r), EMPTY_CELL);
  EXPECT_FLOAT_EQ(arrPLAN(etM1).Zmin(r), kEmptyAllowance);

  layOut({1, 2, 2, 1}, {{11, {etZAG}}, {12, {etZAG, etM3}}, {13, {etM1}}, {14, {etM1}}});
  CheckPLANviaContour(false);
  EXPECT_EQ(arrPLAN(etM1).sID(rowOf(12)), 12);
  EXPECT_EQ(arrPLAN(etM1).IT(rowOf(12)), 20 - etM3);
  EXPECT_FLOAT_EQ(arrPLAN(etM1).Zmin(rowOf(12)), 0.1f * etM3);
}

// 12 is not machined before M2, but M1 already has 13, which follows 11 of
// the blank in the same direction: in M1 12's row takes the cell of a
// neighbour that has one there, 13 (11 has none in M1), with its grade and
// allowance.
TEST_F(ContourCheckTest, ASurfaceNotYetMachinedTakesTheCellOfItsNeighbour) {
  layOut({1, 2, 1, 2}, {{11, {etZAG}}, {12, {etM2}}, {13, {etM1}}, {14, {etM1}}});
  CheckPLANviaContour(false);
  const int r = rowOf(12);
  EXPECT_EQ(arrPLAN(etM1).sID(r), 13);
  EXPECT_EQ(arrPLAN(etM1).IT(r), 20 - etM1);
  EXPECT_FLOAT_EQ(arrPLAN(etM1).Zmin(r), 0.1f * etM1);
  // The neighbour keeps its own cell.
  EXPECT_EQ(arrPLAN(etM1).sID(rowOf(13)), 13);
  EXPECT_FLOAT_EQ(arrPLAN(etM1).Zmin(rowOf(13)), 0.1f * etM1);
}

// 12 is missing in M1 between 11 and 13, which lie in the same direction,
// and 14 follows 13: the break at 13 has both a neighbour before it (11, two
// places back) and 13 itself to lend 12's row a cell. The one before is
// tried first; 13 lends only when 11 has no cell of its own in M1, and with
// neither 12's row stays empty in M1. Worked by hand: 11's M1 cell grade 9,
// allowance 0.25; 13's grade 11, allowance 0.4; nothing is moved and, the
// break being settled, no WP13.
TEST_F(ContourCheckTest, AMissingSurfaceTakesTheCellOfTheNeighbourBeforeItFirst) {
  struct Case {
    const char* what;
    std::vector<int> stages11, stages13;
    int sID, IT;  // of 12's M1 cell afterwards
    float Zmin;
  };
  const Case cases[] = {
      {"both neighbours machined in M1: the one before", {etZAG, etM1}, {etM1}, 11, 9, 0.25f},
      {"the one before only on the blank: the one after", {etZAG}, {etM1}, 13, 11, 0.4f},
      {"neither machined in M1: none", {etZAG}, {etZAG}, EMPTY_CELL, EMPTY_CELL, kEmptyAllowance},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    layOut({1, 2, 1, 2}, {{11, c.stages11}, {12, {etM2}}, {13, c.stages13}, {14, {etZAG}}});
    if (arrPLAN(etM1).sID(rowOf(11)) != EMPTY_CELL) setCell(etM1, rowOf(11), 11, 9, 0.25f);
    if (arrPLAN(etM1).sID(rowOf(13)) != EMPTY_CELL) setCell(etM1, rowOf(13), 13, 11, 0.4f);
    setCell(etM2, rowOf(12), 12, 8, 0.15f);
    log.clear();
    CheckPLANviaContour(false);
    const int r = rowOf(12);
    EXPECT_EQ(arrPLAN(etM1).sID(r), c.sID);
    EXPECT_EQ(arrPLAN(etM1).IT(r), c.IT);
    EXPECT_FLOAT_EQ(arrPLAN(etM1).Zmin(r), c.Zmin);
    // 12 keeps its own machining in M2; the lenders keep theirs.
    EXPECT_EQ(arrPLAN(etM2).sID(r), 12);
    EXPECT_EQ(arrPLAN(etM2).IT(r), 8);
    EXPECT_FLOAT_EQ(arrPLAN(etM2).Zmin(r), 0.15f);
    EXPECT_EQ(stagesOf(11), c.stages11);
    EXPECT_EQ(stagesOf(13), c.stages13);
    EXPECT_EQ(countOf("WP13"), 0) << report();
  }
}

}  // namespace
}  // namespace vz::kernel::plan::testing
