// The treated and coated rows of the stage plan at every threshold the
// synthesis compares against: the blank's grade against the drawing grade
// (equal, one either side), the rough-stage step PLAN_CUTITSTEP (at it and
// one either side, for several steps), a surface on the blank and one the
// blank lacks, a surface in both lists, the layer surfaces, and plans of
// several such surfaces where one surface's rough stage moves the others.
// Every expected cell is worked out by hand from the rules of the stages:
//   machined before the layer (etM2, grade ITdet) when the blank is rougher
//   (ITzag > ITdet) or lacks the surface; a rough stage etM1 of grade
//   (ITdet + ITzag) / 2 when ITzag - ITdet > PLAN_CUTITSTEP; always the
//   machining after the layer (etMxto / etMc, grade ITdet); the layer itself
//   one grade finer than its own drawing grade; and, once a surface of a list
//   has etM1, every surface of that list without a blank cell nor an etM1
//   cell moves its etM2 machining to etM1.
// The allowances are those of the built-in stage table: etM1 1.5, etM2 0.7,
// etMxto 0.3, etMc 0.1; the layers 0.

#include "kernel/plan/stage_model.h"
#include "kernel/plan/tests/plan_fixture.h"
#include "kernel/plan/treatment_stages.h"

#include <optional>

namespace vz::kernel::plan::testing {
namespace {

using frame::Opt;

struct Row {
  int s, ITdet, ITzag;
  bool onBlank;
};
struct Expected {
  int stage;
  int row;
  int IT;
  float zmin;
  std::optional<float> code;  ///< the rule's code in the roughness field (not moved with a cell)
};
struct Case {
  const char* name;
  int cut;                 ///< PLAN_CUTITSTEP
  std::vector<int> xto;    ///< XTOlist
  std::vector<int> coat;   ///< COATlist
  std::vector<Row> rows;
  std::vector<Expected> cells;  ///< every cell of the treatment stages that must be filled; the rest empty
};

constexpr int kTreatmentStages[] = {etM1, etM2, etMxto, etMc, etXTO, etCOAT};

// XTO codes: etM1 -6, etM2 -8, etMxto -9; coating codes: etM1 -1, etM2 -3,
// etMc -4; layers: XTO -7, coating -2.
const Case kCases[] = {
    // The blank against the drawing grade, PLAN_CUTITSTEP 4 (d = ITzag - ITdet).
    {"xto d=-1", 4, {5}, {}, {{5, 8, 7, true}}, {{etMxto, 1, 8, 0.3f, -9.0f}}},
    {"xto d=0", 4, {5}, {}, {{5, 8, 8, true}}, {{etMxto, 1, 8, 0.3f, -9.0f}}},
    {"xto d=1", 4, {5}, {}, {{5, 8, 9, true}}, {{etM2, 1, 8, 0.7f, -8.0f}, {etMxto, 1, 8, 0.3f, -9.0f}}},
    {"xto d=3", 4, {5}, {}, {{5, 8, 11, true}}, {{etM2, 1, 8, 0.7f, -8.0f}, {etMxto, 1, 8, 0.3f, -9.0f}}},
    {"xto d=4", 4, {5}, {}, {{5, 8, 12, true}}, {{etM2, 1, 8, 0.7f, -8.0f}, {etMxto, 1, 8, 0.3f, -9.0f}}},
    // (8 + 13) / 2 = 10
    {"xto d=5",
     4,
     {5},
     {},
     {{5, 8, 13, true}},
     {{etM1, 1, 10, 1.5f, -6.0f}, {etM2, 1, 8, 0.7f, -8.0f}, {etMxto, 1, 8, 0.3f, -9.0f}}},
    // (7 + 14) / 2 = 10 (integer division of 21)
    {"xto d=7 odd sum",
     4,
     {5},
     {},
     {{5, 7, 14, true}},
     {{etM1, 1, 10, 1.5f, -6.0f}, {etM2, 1, 7, 0.7f, -8.0f}, {etMxto, 1, 7, 0.3f, -9.0f}}},
    // Other rough-stage steps: at the step no etM1, one above it etM1.
    {"xto cut 2 d=1", 2, {5}, {}, {{5, 8, 9, true}}, {{etM2, 1, 8, 0.7f, -8.0f}, {etMxto, 1, 8, 0.3f, -9.0f}}},
    {"xto cut 2 d=2", 2, {5}, {}, {{5, 8, 10, true}}, {{etM2, 1, 8, 0.7f, -8.0f}, {etMxto, 1, 8, 0.3f, -9.0f}}},
    // (8 + 11) / 2 = 9
    {"xto cut 2 d=3",
     2,
     {5},
     {},
     {{5, 8, 11, true}},
     {{etM1, 1, 9, 1.5f, -6.0f}, {etM2, 1, 8, 0.7f, -8.0f}, {etMxto, 1, 8, 0.3f, -9.0f}}},
    {"xto cut 1 d=1", 1, {5}, {}, {{5, 8, 9, true}}, {{etM2, 1, 8, 0.7f, -8.0f}, {etMxto, 1, 8, 0.3f, -9.0f}}},
    // (8 + 10) / 2 = 9
    {"xto cut 1 d=2",
     1,
     {5},
     {},
     {{5, 8, 10, true}},
     {{etM1, 1, 9, 1.5f, -6.0f}, {etM2, 1, 8, 0.7f, -8.0f}, {etMxto, 1, 8, 0.3f, -9.0f}}},
    // Absent on the blank: etM2 whatever the grades; etM1 above the step.
    {"xto absent d=0", 4, {5}, {}, {{5, 8, 8, false}}, {{etM2, 1, 8, 0.7f, -8.0f}, {etMxto, 1, 8, 0.3f, -9.0f}}},
    {"xto absent d=-2", 4, {5}, {}, {{5, 8, 6, false}}, {{etM2, 1, 8, 0.7f, -8.0f}, {etMxto, 1, 8, 0.3f, -9.0f}}},
    {"xto absent d=4", 4, {5}, {}, {{5, 9, 13, false}}, {{etM2, 1, 9, 0.7f, -8.0f}, {etMxto, 1, 9, 0.3f, -9.0f}}},
    // (9 + 14) / 2 = 11; the row has etM1 already, so the moving pass leaves it.
    {"xto absent d=5",
     4,
     {5},
     {},
     {{5, 9, 14, false}},
     {{etM1, 1, 11, 1.5f, -6.0f}, {etM2, 1, 9, 0.7f, -8.0f}, {etMxto, 1, 9, 0.3f, -9.0f}}},
    // The coating rules at the same thresholds.
    {"coat d=0", 4, {}, {6}, {{6, 8, 8, true}}, {{etMc, 1, 8, 0.1f, -4.0f}}},
    {"coat d=1", 4, {}, {6}, {{6, 8, 9, true}}, {{etM2, 1, 8, 0.7f, -3.0f}, {etMc, 1, 8, 0.1f, -4.0f}}},
    {"coat d=4", 4, {}, {6}, {{6, 8, 12, true}}, {{etM2, 1, 8, 0.7f, -3.0f}, {etMc, 1, 8, 0.1f, -4.0f}}},
    {"coat d=5",
     4,
     {},
     {6},
     {{6, 8, 13, true}},
     {{etM1, 1, 10, 1.5f, -1.0f}, {etM2, 1, 8, 0.7f, -3.0f}, {etMc, 1, 8, 0.1f, -4.0f}}},
    {"coat cut 3 d=3", 3, {}, {6}, {{6, 9, 12, true}}, {{etM2, 1, 9, 0.7f, -3.0f}, {etMc, 1, 9, 0.1f, -4.0f}}},
    // (9 + 13) / 2 = 11
    {"coat cut 3 d=4",
     3,
     {},
     {6},
     {{6, 9, 13, true}},
     {{etM1, 1, 11, 1.5f, -1.0f}, {etM2, 1, 9, 0.7f, -3.0f}, {etMc, 1, 9, 0.1f, -4.0f}}},
    {"coat absent d=0", 4, {}, {6}, {{6, 8, 8, false}}, {{etM2, 1, 8, 0.7f, -3.0f}, {etMc, 1, 8, 0.1f, -4.0f}}},
    // A surface in both lists is treated, not coated.
    {"both lists d=5",
     4,
     {5},
     {5},
     {{5, 8, 13, true}},
     {{etM1, 1, 10, 1.5f, -6.0f}, {etM2, 1, 8, 0.7f, -8.0f}, {etMxto, 1, 8, 0.3f, -9.0f}}},
    // The layers over surface 12: one grade finer than their own drawing grade.
    {"layers", 4, {12}, {13}, {{212, 9, 9, true}, {413, 7, 7, true}},
     {{etXTO, 1, 8, 0.0f, -7.0f}, {etCOAT, 2, 6, 0.0f, -2.0f}}},
    // A layer number whose surface is in no list is an ordinary row.
    {"layer of no listed surface", 4, {12}, {}, {{213, 9, 9, true}, {412, 9, 9, true}}, {}},
    // Several surfaces. Row 1 needs etM1 (14 - 8 = 6 > 4); row 2 lacks the
    // blank and does not need it (10 - 9 = 1): its etM2 (9, 0.7) moves to etM1.
    // Row 3 is on the blank (11 - 10 = 1): it keeps its etM2.
    {"xto one rough moves the absent",
     4,
     {5, 7, 9},
     {},
     {{5, 8, 14, true}, {7, 9, 10, false}, {9, 10, 11, true}},
     {{etM1, 1, 11, 1.5f, -6.0f},
      {etM2, 1, 8, 0.7f, -8.0f},
      {etMxto, 1, 8, 0.3f, -9.0f},
      {etM1, 2, 9, 0.7f, std::nullopt},
      {etMxto, 2, 9, 0.3f, -9.0f},
      {etM2, 3, 10, 0.7f, -8.0f},
      {etMxto, 3, 10, 0.3f, -9.0f}}},
    // Same surfaces, the first one just at the step (12 - 8 = 4): nothing moves.
    {"xto none rough moves nothing",
     4,
     {5, 7, 9},
     {},
     {{5, 8, 12, true}, {7, 9, 10, false}, {9, 10, 11, true}},
     {{etM2, 1, 8, 0.7f, -8.0f},
      {etMxto, 1, 8, 0.3f, -9.0f},
      {etM2, 2, 9, 0.7f, -8.0f},
      {etMxto, 2, 9, 0.3f, -9.0f},
      {etM2, 3, 10, 0.7f, -8.0f},
      {etMxto, 3, 10, 0.3f, -9.0f}}},
    // The rough treated surface moves no coated one: row 2 (coated, absent,
    // 8 - 8 = 0) keeps its etM2.
    {"each list its own flag",
     4,
     {5},
     {6},
     {{5, 8, 14, true}, {6, 8, 8, false}},
     {{etM1, 1, 11, 1.5f, -6.0f},
      {etM2, 1, 8, 0.7f, -8.0f},
      {etMxto, 1, 8, 0.3f, -9.0f},
      {etM2, 2, 8, 0.7f, -3.0f},
      {etMc, 2, 8, 0.1f, -4.0f}}},
    // A rough coated row (13 - 7 = 6 > 4; (7 + 13) / 2 = 10) moves the absent
    // coated row's etM2 (9, 0.7) to etM1.
    {"coat one rough moves the absent",
     4,
     {},
     {6, 8},
     {{6, 7, 13, true}, {8, 9, 9, false}},
     {{etM1, 1, 10, 1.5f, -1.0f},
      {etM2, 1, 7, 0.7f, -3.0f},
      {etMc, 1, 7, 0.1f, -4.0f},
      {etM1, 2, 9, 0.7f, std::nullopt},
      {etMc, 2, 9, 0.1f, -4.0f}}},
};

class TreatmentThresholds : public PlanTest {};

TEST_F(TreatmentThresholds, CellsOfTreatedAndCoatedRowsAtEveryThreshold) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    log.clear();
    clearPlanTables();
    InitStageTechnology(true);  // the built-in stage table
    Opt.PLAN_CUTITSTEP = static_cast<std::int16_t>(c.cut);
    input::XTOCount = static_cast<int>(c.xto.size());
    for (std::size_t i = 0; i < c.xto.size(); ++i) input::XTOlist(static_cast<int>(i) + 1) = c.xto[i];
    input::COATCount = static_cast<int>(c.coat.size());
    for (std::size_t i = 0; i < c.coat.size(); ++i) input::COATlist(static_cast<int>(i) + 1) = c.coat[i];
    std::vector<int> surfaces;
    for (const Row& r : c.rows) surfaces.push_back(r.s);
    planRows(surfaces);
    ZAGOTsurfITsize = 0;
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      const Row& r = c.rows[i];
      const int row = static_cast<int>(i) + 1;
      arrPLAN(etDET).IT(row) = static_cast<std::int16_t>(r.ITdet);
      arrPLAN(etZAG).sID(row) = r.onBlank ? static_cast<std::int16_t>(r.s) : EMPTY_CELL;
      arrPLAN(etZAG).IT(row) = static_cast<std::int16_t>(r.ITzag);
      if (r.onBlank) ZAGOTsurfIT(++ZAGOTsurfITsize) = {static_cast<std::int16_t>(r.s), static_cast<std::int16_t>(r.ITzag)};
    }

    makeXTO_COATING_PART();

    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      const int row = static_cast<int>(i) + 1;
      for (int stage : kTreatmentStages) {
        SCOPED_TRACE("row " + std::to_string(row) + " stage " + std::to_string(stage));
        const Expected* want = nullptr;
        for (const Expected& e : c.cells)
          if (e.stage == stage && e.row == row) want = &e;
        const PlanStage& st = arrPLAN(stage);
        if (!want) {
          EXPECT_EQ(st.sID(row), EMPTY_CELL);
          continue;
        }
        EXPECT_EQ(st.sID(row), c.rows[i].s);
        EXPECT_EQ(st.IT(row), want->IT);
        EXPECT_FLOAT_EQ(st.Zmin(row), want->zmin);
        if (want->code) {
          EXPECT_FLOAT_EQ(st.SHERR(row), *want->code);
        }
      }
    }
    EXPECT_TRUE(codes().empty());
  }
}

// A listed surface without a plan row stops the run when it lies in the
// direction being calculated, and is passed over when it lies in another;
// only the list that needs the moving pass looks for its surfaces.
TEST_F(TreatmentThresholds, ListedSurfaceWithoutARowInTheMovingPass) {
  struct Missing {
    int dirOfMissing;
    bool rough;  ///< the listed row needs the rough stage, so the moving pass runs
    bool stops;
  };
  const Missing cases[] = {{1, true, true}, {2, true, false}, {1, false, false}};
  for (const Missing& m : cases) {
    SCOPED_TRACE(std::to_string(m.dirOfMissing) + (m.rough ? " rough" : " fine"));
    log.clear();
    clearPlanTables();
    InitStageTechnology(true);
    Opt.PLAN_CUTITSTEP = 4;
    dirOf[5] = 1;
    dirOf[33] = m.dirOfMissing;
    frame::CurrentDirection = 1;
    input::XTOCount = 2;
    input::XTOlist(1) = 5;
    input::XTOlist(2) = 33;  // no row of the plan
    planRows({5});
    arrPLAN(etDET).IT(1) = 8;
    arrPLAN(etZAG).sID(1) = 5;
    arrPLAN(etZAG).IT(1) = static_cast<std::int16_t>(m.rough ? 13 : 12);
    ZAGOTsurfIT(1) = {5, static_cast<std::int16_t>(m.rough ? 13 : 12)};
    ZAGOTsurfITsize = 1;
    if (m.stops) {
      EXPECT_THROW(makeXTO_COATING_PART(), frame::KernelStop);
      EXPECT_EQ(codes(), std::vector<std::string>{"ESYS"});
    } else {
      EXPECT_NO_THROW(makeXTO_COATING_PART());
      EXPECT_TRUE(codes().empty());
    }
  }
}

}  // namespace
}  // namespace vz::kernel::plan::testing
