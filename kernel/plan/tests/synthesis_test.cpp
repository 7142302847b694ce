#include "kernel/contour/part_sketch.h"
#include "kernel/plan/base_corrections.h"
#include "kernel/plan/contour_checks.h"
#include "kernel/plan/main_chains.h"
#include "kernel/plan/plan_synthesis.h"
#include "kernel/plan/stage_model.h"
#include "kernel/plan/tests/plan_fixture.h"
#include "kernel/plan/treatment_stages.h"

namespace vz::kernel::plan::testing {
namespace {

using frame::Opt;

class SynthesisTest : public PlanTest {
 protected:
  void SetUp() override {
    PlanTest::SetUp();
    InitStageTechnology(true);  // built-in table, steps 3, 2, 1, 1
  }
  // One row: surface s with drawing grade ITdet, on the blank with ITzag (or absent).
  static void oneRow(int s, int ITdet, int ITzag, bool onBlank = true) {
    planRows({s});
    arrPLAN(etDET).IT(1) = static_cast<std::int16_t>(ITdet);
    arrPLAN(etZAG).sID(1) = onBlank ? static_cast<std::int16_t>(s) : EMPTY_CELL;
    arrPLAN(etZAG).IT(1) = static_cast<std::int16_t>(ITzag);
  }
  static std::pair<int, float> cell(int stage, int r = 1) {
    if (arrPLAN(stage).sID(r) == EMPTY_CELL) return {EMPTY_CELL, 0.0f};
    return {arrPLAN(stage).IT(r), arrPLAN(stage).Zmin(r)};
  }
};

using Cell = std::pair<int, float>;
const Cell kNone{EMPTY_CELL, 0.0f};

TEST_F(SynthesisTest, GradeWalkFromTheFinishedSurfaceBackToTheBlank) {
  definePart({{5, kFace}});
  oneRow(5, 7, 14);
  makePLAN_etM1_4only();
  EXPECT_EQ(cell(etM4), Cell(7, 0.1f));
  EXPECT_EQ(cell(etM3), Cell(10, 0.2f));
  EXPECT_EQ(cell(etM2), Cell(12, 0.7f));
  EXPECT_EQ(cell(etM1), Cell(13, 1.5f));

  clearPlanTables();
  InitStageTechnology(true);
  oneRow(5, 7, 12);
  makePLAN_etM1_4only();
  EXPECT_EQ(cell(etM4), Cell(7, 0.1f));
  EXPECT_EQ(cell(etM3), Cell(10, 0.2f));
  EXPECT_EQ(cell(etM2), kNone);
  EXPECT_EQ(cell(etM1), kNone);
}

// The chain of one row, worked by hand with the built-in stages (M4 grades
// 5..7, M3 7..9, M2 9..13, M1 13..17; allowances 0.1, 0.2, 0.7, 1.5) and the
// steps 3, 2, 1, 1: the last stage is the one of the drawing grade, every
// earlier stage relaxes the grade by its step until the blank grade is
// reached. A surface of a secondary contour (code 2) goes on being machined
// down to the contour's earliest stage.
TEST_F(SynthesisTest, AChainRunsFromTheDrawingGradeBackToTheBlankGrade) {
  definePart({{5, kFace}});
  struct Case {
    const char* what;
    int ITdet, ITzag;
    bool onBlank;
    int ctr, earliest;
    Cell m4, m3, m2, m1;
  };
  const Case cases[] = {
      {"the blank has the grade already", 12, 12, true, 1, 0, kNone, kNone, kNone, kNone},
      {"the blank is finer", 12, 11, true, 1, 0, kNone, kNone, kNone, kNone},
      {"no blank surface: the last stage alone", 12, 12, false, 1, 0, kNone, kNone, Cell(12, 0.7f), kNone},
      {"12 + 1 reaches the blank's 13", 12, 13, true, 1, 0, kNone, kNone, Cell(12, 0.7f), kNone},
      {"12 + 1 stays below the blank's 14", 12, 14, true, 1, 0, kNone, kNone, Cell(12, 0.7f), Cell(13, 1.5f)},
      {"main contour: 7 + 3 reaches the blank's 9", 7, 9, true, 1, 0, Cell(7, 0.1f), kNone, kNone, kNone},
      // 7 + 3 = 10 reaches 9 in M3, the earliest stage: machined there still;
      // 10 + 2 = 12 in M2 lies before it: the chain ends.
      {"secondary contour down to its earliest stage M3", 7, 9, true, 2, etM3, Cell(7, 0.1f), Cell(10, 0.2f), kNone,
       kNone},
      // With M2 the earliest every relaxed grade goes into M2, the last one stays.
      {"secondary contour down to M2", 7, 9, true, 2, etM2, Cell(7, 0.1f), kNone, Cell(12, 0.7f), kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearPlanTables();
    InitStageTechnology(true);
    oneRow(5, c.ITdet, c.ITzag, c.onBlank);
    ctr_etM_set(2) = {static_cast<std::int16_t>(c.earliest), 0, 0, 0, 0};
    get_etMchain(5, 1, c.ctr);
    EXPECT_EQ(cell(etM4), c.m4);
    EXPECT_EQ(cell(etM3), c.m3);
    EXPECT_EQ(cell(etM2), c.m2);
    EXPECT_EQ(cell(etM1), c.m1);
  }
}

// The blank of a run on the drawing alone: the surfaces the option
// zagSURFACES lists, each with the blank's free grade; without a list every
// surface of the part but the layers, the grade then at most 17. Contours
// need at least four blank surfaces.
TEST_F(SynthesisTest, TheBlankOfARunOnTheDrawingAlone) {
  definePart({{3, kFace}, {5, kShaft}, {7, kFace}, {9, kFace}, {207, kFace}});
  input::XTOlist(1) = 7;
  input::XTOCount = 1;
  frame::FreeGradeIndexBlank = 18;
  struct Case {
    std::string list;
    int contours;
    std::vector<std::pair<int, int>> blank;
    std::vector<std::string> codes;
  };
  const Case cases[] = {
      {"", 0, {{3, 17}, {5, 17}, {7, 17}, {9, 17}}, {}},
      {"", 1, {{3, 17}, {5, 17}, {7, 17}, {9, 17}}, {}},
      {"5", 0, {{5, 18}}, {}},
      {"5", 1, {{5, 18}}, {"WPZG"}},
      {"3,5,7", 1, {{3, 18}, {5, 18}, {7, 18}}, {"WPZG"}},
      {"3,5,7,9", 1, {{3, 18}, {5, 18}, {7, 18}, {9, 18}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list + " contours " + std::to_string(c.contours));
    log.clear();
    Opt.zagSURFACES = c.list;
    Opt.CONTOUR_MAKE = c.contours;
    makeZAGOTdata_by_TKRonly();
    std::vector<std::pair<int, int>> blank;
    for (int k = 1; k <= ZAGOTsurfITsize; ++k) blank.emplace_back(ZAGOTsurfIT(k).sID, ZAGOTsurfIT(k).IT);
    EXPECT_EQ(blank, c.blank);
    EXPECT_EQ(codes(), c.codes) << report();
  }
}

TEST_F(SynthesisTest, StageOfTheLastGrade) {
  const std::pair<int, int> cases[] = {{5, 1},  {7, 1},  {8, 2},  {9, 2},  {10, 3},
                                       {13, 3}, {14, 4}, {17, 4}, {18, 1}, {3, 1}};
  for (const auto& [grade, index] : cases) EXPECT_EQ(get_etMindex(grade), index) << grade;
}

TEST_F(SynthesisTest, TreatedSurfaceIsMachinedBeforeAndAfterItsLayer) {
  definePart({{5, kFace}});
  input::XTOlist(1) = 5;
  input::XTOCount = 1;
  ZAGOTsurfIT(1) = {5, 14};
  ZAGOTsurfITsize = 1;
  oneRow(5, 8, 14);
  makeXTO_COATING_PART();
  EXPECT_EQ(cell(etM2), Cell(8, 0.7f));
  EXPECT_EQ(cell(etM1), Cell(11, 1.5f));
  EXPECT_EQ(cell(etMxto), Cell(8, 0.3f));
  EXPECT_FLOAT_EQ(arrPLAN(etM1).SHERR(1), -6.0f);
  makePLAN_etM1_4only();  // the chains leave a treated row alone
  EXPECT_EQ(cell(etM4), kNone);

  clearPlanTables();
  ZAGOTsurfIT(1) = {5, 12};
  ZAGOTsurfITsize = 1;
  oneRow(5, 8, 12);
  makeXTO_COATING_PART();
  EXPECT_EQ(cell(etM1), kNone);
  EXPECT_EQ(cell(etM2), Cell(8, 0.7f));
}

TEST_F(SynthesisTest, SubStepsFromTheLeftSide) {
  const std::vector<int> seq{4, 7, 9, 12, 0, 20, 21, 0};
  for (std::size_t p = 0; p < seq.size(); ++p)
    contour::surfSeqForPLAN(static_cast<long>(p) + 1) = static_cast<std::int16_t>(seq[p]);
  contour::surfSeqForPLANsize = static_cast<int>(seq.size());
  Opt.PLAN_LEFTSIDE = 9;
  CheckPLANviaContour(true);
  std::vector<int> steps;
  for (std::size_t p = 1; p <= seq.size(); ++p) steps.push_back(contour::operSubStepForPLAN(static_cast<long>(p)));
  EXPECT_EQ(steps, (std::vector<int>{0, 0, 0, 5, 10, 10, 10, 15}));
  EXPECT_TRUE(codes().empty());
  // The left side first in the sequence: the steps after it start from 5
  // at once, and the first place's step is written too.
  const std::vector<int> leftFirst{9, 4, 0, 20, 0};
  for (std::size_t p = 0; p < leftFirst.size(); ++p)
    contour::surfSeqForPLAN(static_cast<long>(p) + 1) = static_cast<std::int16_t>(leftFirst[p]);
  contour::surfSeqForPLANsize = static_cast<int>(leftFirst.size());
  contour::operSubStepForPLAN(1) = 99;
  CheckPLANviaContour(true);
  steps.clear();
  for (std::size_t p = 1; p <= leftFirst.size(); ++p)
    steps.push_back(contour::operSubStepForPLAN(static_cast<long>(p)));
  EXPECT_EQ(steps, (std::vector<int>{0, 5, 10, 10, 15}));
  Opt.PLAN_LEFTSIDE = 33;
  CheckPLANviaContour(true);
  EXPECT_EQ(codes(), std::vector<std::string>{"WP14"});
}

TEST_F(SynthesisTest, SurfacesOutsideTheContours) {
  planRows({3, 12, 15, 212});
  input::XTOlist(1) = 12;
  input::XTOCount = 1;
  surfUnicListByContourCNT(1) = 1;
  EXPECT_EQ(ListSurfsOutsideContours(), ".12.15");
}

TEST_F(SynthesisTest, ConeSidePartnerTakesTheStage) {
  planRows({12, 13});
  contour::ConeSideSurf(1) = 12;
  contour::ConeSideSurf(2) = 13;
  contour::ConeSideSurfSize = 2;
  setCell(etM2, 1, 12, 11, 0.7f);
  setCell(etM3, 2, 13, 9, 0.2f);
  CheckPLANviaConeside();
  EXPECT_EQ(cell(etM2, 2), Cell(9, 0.2f));
  EXPECT_EQ(cell(etM3, 2), kNone);
}

// Contour 2 shares 9 with the main contour (4, 7, 9). 9 is first machined
// in M2, and contour 2 starts in M1: a surface only contour 2 has, machined
// in M1, moves on to M2 with it; 9 and the main contour stay. Only the
// shared surfaces set the stage: 20, machined in M3 by contour 2 alone,
// neither moves nor takes 21 on to M3.
TEST_F(SynthesisTest, ASubContourSurfaceWaitsForTheSharedMainSurface) {
  auto layOut = [](const std::vector<int>& second) {
    clearPlanTables();
    planRows({4, 7, 9, 20, 21});
    std::vector<int> seq{4, 7, 9, 0};
    seq.insert(seq.end(), second.begin(), second.end());
    seq.push_back(0);
    for (std::size_t p = 0; p < seq.size(); ++p)
      contour::surfSeqForPLAN(static_cast<long>(p) + 1) = static_cast<std::int16_t>(seq[p]);
    contour::surfSeqForPLANsize = static_cast<int>(seq.size());
    contour::mainContourEndForPLAN = 3;
    surfUnicListByContoursize = 3;
    surfUnicListByContourCNT(3) = 2;  // 9 lies on two contours
    ctr_etM_set(2) = {static_cast<std::int16_t>(etM1), 0, 0, 0, 0};
    setCell(etM1, 1, 4, 12, 0.5f);
    setCell(etM1, 2, 7, 12, 0.5f);
    setCell(etM2, 3, 9, 10, 0.3f);
  };
  layOut({9, 20});
  setCell(etM1, 4, 20, 11, 0.4f);
  profile_PLAN_by_Shify_SubCtrs_via_MainSurfs();
  EXPECT_EQ(cell(etM1, 4), kNone);
  EXPECT_EQ(cell(etM2, 4), Cell(11, 0.4f));
  EXPECT_EQ(cell(etM2, 3), Cell(10, 0.3f));
  EXPECT_EQ(cell(etM1, 1), Cell(12, 0.5f));
  EXPECT_EQ(cell(etM1, 2), Cell(12, 0.5f));

  layOut({9, 20, 21});
  setCell(etM3, 4, 20, 9, 0.2f);
  setCell(etM1, 5, 21, 11, 0.4f);
  profile_PLAN_by_Shify_SubCtrs_via_MainSurfs();
  EXPECT_EQ(cell(etM2, 5), Cell(11, 0.4f));
  EXPECT_EQ(cell(etM3, 5), kNone);
  EXPECT_EQ(cell(etM3, 4), Cell(9, 0.2f));
  EXPECT_EQ(cell(etM2, 4), kNone);
}

TEST_F(SynthesisTest, MoveWithoutSourceStageIsReported) {
  planRows({7});
  CheckEmptyAndMove(0, etM2, 7, false);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(frame::cp866ToUtf8(log[0]), "Нет возможности сдвинуть обработку поверхности: 7     ");
}

TEST_F(SynthesisTest, ContourCodeOutsideTheTableIsRefused) {
  definePart({{5, kFace}});
  et_ctr_etM_set(5, 1, 130, 7, 14, 5);
  EXPECT_EQ(codes(), std::vector<std::string>{"WPCT"});
}

TEST_F(SynthesisTest, DraftAndSortPutTheRowsInContourOrder) {
  definePart({{3, kFace}, {5, kShaft}, {7, kFace}});
  contour::DETAILsurfIT(1).IT = 12;
  ZAGOTsurfIT(1) = {5, 14};
  ZAGOTsurfITsize = 1;
  makeDraftPLAN();
  EXPECT_EQ(arrPLAN(etZAG).sID(1), EMPTY_CELL);
  EXPECT_EQ(arrPLAN(etZAG).IT(2), 14);
  EXPECT_EQ(absentSurfITzag, 14);
  surfUnicListByContour(1) = 7;
  surfUnicListByContour(2) = 5;
  surfUnicListByContour(3) = 44;
  surfUnicListByContoursize = 3;
  sort_PLAN_by_surfUnicListByContour();
  EXPECT_EQ(arrPLAN(etDET).sID(1), 7);
  EXPECT_EQ(arrPLAN(etDET).sID(2), 5);
  EXPECT_EQ(arrPLAN(etDET).IT(3), 12);
  EXPECT_EQ(codes(), std::vector<std::string>{"TPLG"});
}

}  // namespace
}  // namespace vz::kernel::plan::testing
