/*
 * Holds the storage of the run-wide plan tables and the few helpers that search or empty their
 * cells. The other plan sources read and write these globals directly, so a value left by one step
 * is what the next one sees. clearPlanTables brings them to the start-of-run state and has to run
 * before a new plan is made.
 */
#include "kernel/plan/plan_tables.h"

#include "kernel/contour/part_tables.h"
#include "kernel/frame/int_indexed.h"

#include <algorithm>

namespace vz::kernel::plan {

frame::CheckedList<PlanStage, 1, kStageCount> arrPLAN{"arrPLAN"};
frame::CheckedList<StageTechnologyRow, 1, kStageCount> technologyET{"technologyET"};

frame::Array<std::int16_t, kGradeStepCount> PlanGradeSteps{2, 2, 2, 2, EMPTY_CELL};
int operStepByContour = 0;
int DETAILsurfITsizeSaved = 0;

frame::CheckedList<ZagotSurfRecord, 1, kZagotCapacity> ZAGOTsurfIT{"ZAGOTsurfIT"};
int ZAGOTsurfITsize = 1;
frame::CheckedList<std::int16_t, 1, kSavedZagCapacity> savedZAGKH{"savedZAGKH"};
frame::CheckedList<std::int16_t, 1, kSavedZagCapacity> savedZAGKK{"savedZAGKK"};
int savedZAGsize = 0;

DimPairList savedKH{"savedKH"};
DimPairList savedKK{"savedKK"};
int savedKHsize = 0;

SurfBaseList dimBASES{"dimBASES"};
int dimBASESsize = 0;
SurfBaseList NOTdimBASES{"NOTdimBASES"};
int NOTdimBASESsize = 0;

frame::CheckedList<std::int16_t, 1, kSurfByContourCapacity> surfUnicListByContour{"surfUnicListByContour"};
frame::CheckedList<std::int16_t, 1, kSurfByContourCapacity> surfUnicListByContourCNT{"surfUnicListByContourCNT"};
int surfUnicListByContoursize = 0;

frame::CheckedList<std::int16_t, 1, kFullReportedCapacity> TKTHfullReported{"TKTHfullReported"};
std::string planRunModeText = "false";

frame::CheckedList<BaseRow, 1, kPlanFileRows> TKTHbasesArr{"TKTHbasesArr"};
BaseRow bufTKTHbasesArr{"bufTKTHbasesArr"};

int absentSurfITzag = 1;

int manyBasesCount = 0;
std::string manyBasesSurfText;
std::string manyBasesLastList;
int fullBasesCount = 0;

frame::CheckedList<std::int16_t, 1, kPlanRowCapacity> noper_Profile{"noper_Profile"};
frame::CheckedList<int, 1, kFileStageCount> ETOPERATIONSLAYOUT{"ETOPERATIONSLAYOUT"};
frame::CheckedList<float, 1, kPlanRowCapacity> inheritedZmin{"inheritedZmin"};
std::string ttpLineFormat = "*";

namespace {

// The start state differs from an emptied cell: grade, roughness and allowance are 0 here, whereas
// emptyCell and makeDraftPLAN write -10000 into them. Code that tests for the empty markers needs
// one of those two to have run.
PlanStage emptyStage() {
  PlanStage s;
  s.sID.fill(EMPTY_CELL);
  s.IT.fill(0);
  s.SHERR.fill(0.0f);
  s.Zmin.fill(0.0f);
  return s;
}

BaseRow emptyBaseRow() {
  BaseRow r{"TKTHbasesArr"};
  r.fill(EMPTY_CELL);
  return r;
}

}  // namespace

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
void clearPlanTables() {
  // The list definitions above pass only a name; the EMPTY_CELL markers that end the lists are put
  // in here. A new table needs its start value in this function too, or it carries data over into
  // the next run.
  arrPLAN.fill(emptyStage());
  technologyET.fill(StageTechnologyRow{});
  for (int k = 1; k <= kStageCount; ++k) technologyET(k) = kBuiltInStageTechnology(k);
  PlanGradeSteps = {2, 2, 2, 2, EMPTY_CELL};
  operStepByContour = 0;
  DETAILsurfITsizeSaved = 0;
  ZAGOTsurfIT.fill(ZagotSurfRecord{});
  ZAGOTsurfITsize = 1;
  savedZAGKH.fill(0);
  savedZAGKK.fill(0);
  savedZAGsize = 0;
  savedKH.fill(0);
  savedKK.fill(0);
  savedKHsize = 0;
  dimBASES.fill(EMPTY_CELL);
  dimBASESsize = 0;
  NOTdimBASES.fill(EMPTY_CELL);
  NOTdimBASESsize = 0;
  surfUnicListByContour.fill(EMPTY_CELL);
  surfUnicListByContourCNT.fill(EMPTY_CELL);
  surfUnicListByContoursize = 0;
  TKTHfullReported.fill(EMPTY_CELL);
  planRunModeText = "false";
  TKTHbasesArr.fill(emptyBaseRow());
  bufTKTHbasesArr.fill(EMPTY_CELL);
  manyBasesCount = 0;
  manyBasesSurfText.clear();
  manyBasesLastList.clear();
  fullBasesCount = 0;
  absentSurfITzag = 1;
  noper_Profile.fill(0);
  ETOPERATIONSLAYOUT.fill(0);
  inheritedZmin.fill(0.0f);
  ttpLineFormat = "*";
}
#pragma GCC diagnostic pop

// The surface and the grade are both emptied because readers test either one: the machining lines
// look at sID, the allowance logic at IT, and heat treatment at both.
void emptyCell(int stage, int row) {
  PlanStage& st = arrPLAN(stage);
  st.sID(row) = EMPTY_CELL;
  st.IT(row) = EMPTY_CELL;
  st.SHERR(row) = kEmptyAllowance;
  st.Zmin(row) = kEmptyAllowance;
}

int planRowOf(int s) { return stageRowOf(etDET, s); }

// Rows beyond the part's surface count are not searched, even if they still hold old cells.
// Passing EMPTY_CELL as s finds the first empty row of the stage.
int stageRowOf(int stage, int s) {
  const int rows = std::clamp(contour::DETAILsurfITsize, 0, kPlanRowCapacity);
  for (int r = 1; r <= rows; ++r)
    if (arrPLAN(stage).sID(r) == s) return r;
  return 0;
}

void clearBaseVariantTable() { TKTHbasesArr.fill(emptyBaseRow()); }

// The cap is 500, the rows of TKTHbasesArr, while stageRowOf goes up to 1000. With 600 part
// surfaces this returns 500; a negative count gives 0.
int planRowCount() { return std::clamp(contour::DETAILsurfITsize, 0, kPlanFileRows); }

}  // namespace vz::kernel::plan
