#include "kernel/plan/base_corrections.h"

#include "kernel/plan/tests/plan_fixture.h"

namespace vz::kernel::plan::testing {
namespace {

constexpr int kHole = 2;  // "ОТВ"

// Two plan rows: row 1 a diameter surface 10 with its main base 3, row 2 the
// base 3 itself. Each case puts cells into stages and says where the base's
// cells stand afterwards.
class BaseCorrectionsTest : public PlanTest {
 protected:
  void twoRows(int kind, int base = 3) {
    definePart({{10, kind}, {3, kFace}});
    planRows({10, 3});
    TKTHbasesArr(1)(1) = static_cast<std::int16_t>(base);
  }
  /// A cell of the base row with its four fields told apart by the stage.
  static void baseCell(int stage) {
    setCell(stage, 2, 3, 20 - stage, 0.1f * static_cast<float>(stage));
    arrPLAN(stage).SHERR(2) = 1.0f * static_cast<float>(stage);
  }
  /// The stages in which the row has a cell, etZAG..etFin.
  static std::vector<int> stagesOf(int r) {
    std::vector<int> v;
    for (int st = etZAG; st <= etFin; ++st)
      if (arrPLAN(st).sID(r) != EMPTY_CELL) v.push_back(st);
    return v;
  }
};

TEST_F(BaseCorrectionsTest, TheBaseOfADiameterIsMachinedNoLaterThanItsFirstMainStage) {
  struct Case {
    const char* what;
    int kind;
    std::vector<int> holeStages, baseStages;
    std::vector<int> baseAfter;
    int movedFrom;  // the stage whose cell the base's etM1 cell now holds, 0 when nothing moves
  };
  const Case cases[] = {
      {"hole in M1, base first in M2", kHole, {etM1}, {etM2, etM3}, {etM1, etM3}, etM2},
      {"shaft in M1, base first in M2", kShaft, {etM1}, {etM2}, {etM1}, etM2},
      {"hole in M1, base on the blank", kHole, {etM1}, {etZAG, etM2}, {etZAG, etM2}, 0},
      {"hole in M1, base in M1 too", kHole, {etM1, etM2}, {etM1}, {etM1}, 0},
      {"hole only from M2 on: no correction", kHole, {etM2}, {etM3}, {etM3}, 0},
      {"base first in a heat treatment", kHole, {etM1}, {etTO1, etM3}, {etM1, etM3}, etTO1},
      {"base first in a later stage, hole in M1 and M2", kHole, {etM1, etM2}, {etM3}, {etM1}, etM3},
      {"a face is no diameter", kFace, {etM1}, {etM2}, {etM2}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearOwnTables();
    twoRows(c.kind);
    for (int st : c.holeStages) setCell(st, 1, 10, 12, 0.5f);
    for (int st : c.baseStages) baseCell(st);
    profile_PLAN_by_LeftAXEs();
    EXPECT_EQ(stagesOf(2), c.baseAfter);
    EXPECT_EQ(stagesOf(1), c.holeStages);
    if (c.movedFrom != 0) {
      // All four fields come along; the cell left behind is empty.
      EXPECT_EQ(arrPLAN(etM1).sID(2), 3);
      EXPECT_EQ(arrPLAN(etM1).IT(2), 20 - c.movedFrom);
      EXPECT_FLOAT_EQ(arrPLAN(etM1).SHERR(2), 1.0f * static_cast<float>(c.movedFrom));
      EXPECT_FLOAT_EQ(arrPLAN(etM1).Zmin(2), 0.1f * static_cast<float>(c.movedFrom));
      EXPECT_EQ(arrPLAN(c.movedFrom).IT(2), EMPTY_CELL);
      EXPECT_FLOAT_EQ(arrPLAN(c.movedFrom).SHERR(2), kEmptyAllowance);
      EXPECT_FLOAT_EQ(arrPLAN(c.movedFrom).Zmin(2), kEmptyAllowance);
    }
  }
  EXPECT_TRUE(codes().empty()) << report();

  // A row without a main base is passed over.
  clearOwnTables();
  twoRows(kHole, EMPTY_CELL);
  setCell(etM1, 1, 10, 12, 0.5f);
  baseCell(etM2);
  profile_PLAN_by_LeftAXEs();
  EXPECT_EQ(stagesOf(2), std::vector<int>{etM2});
}

TEST_F(BaseCorrectionsTest, ABaseThatIsNoPlanRowStopsTheCorrection) {
  twoRows(kHole, 30);
  setCell(etM1, 1, 10, 12, 0.5f);
  EXPECT_THROW(profile_PLAN_by_LeftAXEs(), frame::KernelStop);
  EXPECT_EQ(codes(), std::vector<std::string>{"ESYS"});
}

TEST_F(BaseCorrectionsTest, TheBaseMustBeOnTheBlankOrMachinedByTheStageOfItsSurface) {
  struct Case {
    const char* what;
    std::vector<int> holeStages, baseStages;
  };
  const Case quiet[] = {
      {"base on the blank", {etM1}, {etZAG}},
      {"base machined in M1 as well", {etM1}, {etM1}},
      {"hole from M2 on, base in M1", {etM2}, {etM1}},
      {"hole in no main stage", {etTO1}, {etM3}},
  };
  for (const Case& c : quiet) {
    SCOPED_TRACE(c.what);
    clearOwnTables();
    twoRows(kHole);
    for (int st : c.holeStages) setCell(st, 1, 10, 12, 0.5f);
    for (int st : c.baseStages) baseCell(st);
    profile_PLAN_by_UpAXEs();
  }
  EXPECT_TRUE(codes().empty()) << report();

  // The hole is machined in M1, its base only in M2: named, then stopped.
  clearOwnTables();
  twoRows(kHole);
  setCell(etM1, 1, 10, 12, 0.5f);
  baseCell(etM2);
  EXPECT_THROW(profile_PLAN_by_UpAXEs(), frame::KernelStop);
  EXPECT_EQ(codes(), (std::vector<std::string>{"TBAS", "ESYS"}));
}

}  // namespace
}  // namespace vz::kernel::plan::testing
