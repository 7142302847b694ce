/*
 * Checks how InitStageTechnology turns the run's options into the stage technology table, the
 * grade steps and the operation steps, and which warning codes it leaves in the log. A case sets
 * fields of the global Opt, calls the function, then reads technologyET, PlanGradeSteps or Opt
 * back. Tables, options and log are shared state, so a loop over several cases must clear what the
 * previous case left before it calls again.
 */
#include "kernel/plan/stage_model.h"

#include "kernel/plan/tests/plan_fixture.h"

#include <cstring>

namespace vz::kernel::plan::testing {
namespace {

using frame::Opt;

class StageModelTest : public PlanTest {};

// 55 values for rows etM1..etGLV: row k holds grades 20+k, 30+k and reals k.1, k.2, k.3.
std::string optionTable(int values) {
  std::string t;
  int n = 0;
  for (int k = etM1; k <= etGLV && n < values; ++k) {
    const std::string f[5] = {std::to_string(20 + k), std::to_string(30 + k), std::to_string(k) + ".1",
                              std::to_string(k) + ".2", std::to_string(k) + ".3"};
    // Both loops stop on n, so the text can end inside a row: 46 values fill nine rows and give
    // the tenth only its first grade.
    for (int i = 0; i < 5 && n < values; ++i, ++n) t += (t.empty() ? "" : ",") + f[i];
  }
  return t;
}

// Stages count from 1 and the built-in array from 0. The reals are compared exactly, so a row
// passes only if it equals the built-in one unchanged.
bool isBuiltIn(int k) {
  const StageTechnologyRow& r = technologyET(k);
  const StageTechnologyRow& d = kBuiltInStageTechnology[static_cast<std::size_t>(k - 1)];
  return r.gradeFrom == d.gradeFrom && r.gradeTo == d.gradeTo && r.roughFrom == d.roughFrom && r.roughTo == d.roughTo &&
         r.ZminOnly == d.ZminOnly;
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies inside std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_F(StageModelTest, ShortNamesKeepTheirMixedLetters) {
  // The names are CP866, one byte a letter: three letters and five blanks make the 8 bytes checked
  // below. In UTF-8 the same Cyrillic letters would take six bytes.
  EXPECT_EQ(std::string(StageShortNames[etZAG - 1]), frame::utf8To866("Заг") + "     ");
  EXPECT_EQ(std::string(StageShortNames[etMxto - 1]), "M" + frame::utf8To866("ХТ") + "     ");
  EXPECT_EQ(std::string(StageShortNames[etM1 - 1]), "MO1     ");  // Latin O, not zero
  EXPECT_EQ(std::string(StageShortNames[etGLV - 1]), frame::utf8To866("ГАЛ") + "     ");
  for (const char* n : StageShortNames) EXPECT_EQ(std::strlen(n), 8u);
  EXPECT_EQ(etMainStages, (std::array<int, 5>{1, 2, 4, 8, 11}));
  // The main stages backwards, without the blank stage 1.
  EXPECT_EQ(etMreverse, (std::array<int, 4>{11, 8, 4, 2}));
}
#pragma GCC diagnostic pop

TEST_F(StageModelTest, BuiltInTableIsUsedWhateverTheOptionTableHolds) {
  Opt.ETPTABLE = optionTable(55);
  Opt.PLAN_DRAW = 1;
  // Spoils one row first, so the check below passes only if the call writes the built-in values
  // again.
  technologyET(etM2).gradeFrom = 99;
  InitStageTechnology(true);
  for (int k = 1; k <= kStageCount; ++k) EXPECT_TRUE(isBuiltIn(k)) << k;
  EXPECT_EQ(codes(), std::vector<std::string>{"WP22"});
  const std::string r = report();
  EXPECT_NE(r.find("Таблица технологии этапов обработки:"), std::string::npos);
  EXPECT_NE(r.find(" MO1      13  17  12.500  25.000   1.500"), std::string::npos) << r;
  EXPECT_NE(r.find(" MO4       5   7   0.100   0.200   0.100"), std::string::npos) << r;
}

struct OptionTableCase {
  const char* name;
  std::string text;
  bool accepted;
  int lastRowTaken;  ///< rows etM1..lastRowTaken take the option's values
};

// Rows etM1 to etMc take 9 * 5 = 45 values, so the 46th is the first to reach row 11, etM4. A bad
// value refuses the whole table: the 20 good values before "x" are not kept either.
TEST_F(StageModelTest, OptionTableIsTakenWhenItReachesRowEleven) {
  const OptionTableCase cases[] = {
      {"55 values", optionTable(55), true, etGLV},
      {"45 values", optionTable(45), false, 0},
      {"46 values", optionTable(46), true, etMc},
      {"not a number", optionTable(20) + ",x," + optionTable(35), false, 0},
  };
  for (const auto& c : cases) {
    clearPlanTables();
    log.clear();
    Opt.ETPSYSTEMUSE = 0;
    Opt.ETPTABLE = c.text;
    InitStageTechnology(true);
    if (c.accepted) {
      EXPECT_EQ(codes(), std::vector<std::string>{"WP20"}) << c.name;
    } else {
      EXPECT_EQ(codes(), (std::vector<std::string>{"WP20", "WP21"})) << c.name;
    }
    for (int k = 1; k <= kStageCount; ++k) {
      if (k >= etM1 && k <= c.lastRowTaken) {
        EXPECT_EQ(technologyET(k).gradeFrom, 20 + k) << c.name << " row " << k;
        // Row etM4 of the 46-value case is part option, part built-in, so it fits neither branch
        // and is checked after the loop.
        EXPECT_FLOAT_EQ(technologyET(k).ZminOnly, static_cast<float>(k) + 0.3f) << c.name << " row " << k;
      } else if (!(c.lastRowTaken == etMc && k == etM4)) {
        EXPECT_TRUE(isBuiltIn(k)) << c.name << " row " << k;
      }
    }
    if (c.lastRowTaken == etMc) {  // only the first value of row etM4
      EXPECT_EQ(technologyET(etM4).gradeFrom, 20 + etM4);
      // The values the text did not reach keep their built-in contents.
      EXPECT_EQ(technologyET(etM4).gradeTo, 7);
      EXPECT_FLOAT_EQ(technologyET(etM4).ZminOnly, 0.1f);
    }
  }
}

// Steps left out keep their default: "3 2" gives 3, 2, 2, 2. A fifth value is stored but still
// warned about.
TEST_F(StageModelTest, GradeStepsOfTheProfileOption) {
  struct Case {
    std::string text;
    std::array<std::int16_t, 5> steps;
    bool warns;
  };
  const Case cases[] = {
      {"", {2, 2, 2, 2, EMPTY_CELL}, false},    {"3,2,1,1", {3, 2, 1, 1, EMPTY_CELL}, false},
      {"3 2", {3, 2, 2, 2, EMPTY_CELL}, false}, {"3,2,1,1,1", {3, 2, 1, 1, 1}, true},
      {"abc", {2, 2, 2, 2, EMPTY_CELL}, true},
  };
  for (const auto& c : cases) {
    clearPlanTables();
    log.clear();
    Opt.PLAN_DIFFPROF = c.text;
    InitStageTechnology(false);
    EXPECT_EQ(PlanGradeSteps, c.steps) << c.text;
    EXPECT_EQ(codes(), c.warns ? std::vector<std::string>{"WP03"} : std::vector<std::string>{}) << c.text;
  }
}

// The cases sit on both sides of each limit: 1 to 4 for the cut step, 2 to 70 for the operation
// step. The default is written back into Opt itself.
TEST_F(StageModelTest, StepsOutsideTheirRangeTakeTheDefault) {
  struct Case {
    int cut, oper;
    int cutAfter, operAfter;
    std::vector<std::string> codes;
  };
  const Case cases[] = {
      {0, 2, 4, 2, {"WP04"}},   {5, 70, 4, 70, {"WP04"}},         {1, 1, 1, 30, {"WP05"}},
      {4, 71, 4, 30, {"WP05"}}, {0, 71, 4, 30, {"WP04", "WP05"}},
  };
  for (const auto& c : cases) {
    log.clear();
    Opt.PLAN_CUTITSTEP = c.cut;
    Opt.PLAN_OPERSTEP = c.oper;
    InitStageTechnology(false);
    EXPECT_EQ(Opt.PLAN_CUTITSTEP, c.cutAfter) << c.cut;
    EXPECT_EQ(Opt.PLAN_OPERSTEP, c.operAfter) << c.oper;
    EXPECT_EQ(codes(), c.codes) << c.cut << " " << c.oper;
  }
  // The log is cleared for each case, so this text comes from the last one, with cut step 0.
  EXPECT_NE(report().find("Опция PLAN_CUTITSTEP вне пределов, принято 4."), std::string::npos) << report();
}

TEST_F(StageModelTest, OperationStepPerContour) {
  Opt.PLAN_OPERSTEP = 30;
  Opt.CONTOUR_MAKE = 2;
  InitStageTechnology(false);
  EXPECT_EQ(operStepByContour, 10);
  // The second call must replace the 10 left by the first.
  Opt.CONTOUR_MAKE = 0;
  InitStageTechnology(false);
  EXPECT_EQ(operStepByContour, 0);
}

TEST_F(StageModelTest, BlankTurningIsRefusedOnlyInCommandFour) {
  Opt.ETPADDZAGTURNING = 1;
  frame::CommandCode = 3;
  InitStageTechnology(true);
  EXPECT_TRUE(codes().empty());
  frame::CommandCode = 4;
  InitStageTechnology(true);
  EXPECT_EQ(codes(), std::vector<std::string>{"WP23"});
}

}  // namespace
}  // namespace vz::kernel::plan::testing
