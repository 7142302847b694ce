/*
 * Builds the stage plan arrPLAN, one row per part surface, in a fixed chain run by
 * make_PLAN_and_write_PLN. The blank surfaces in ZAGOTsurfIT feed the draft cells, the rows are
 * brought into contour order, and the treatment, machining and contour steps then work on the
 * ordered rows until writePLAN ends the chain. Rows the blank lacks borrow a grade from
 * absentSurfITzag for the middle of the chain and lose it again before the contour checks. The
 * steps pass their results through the global plan tables, so their order matters.
 */
#include "kernel/plan/plan_synthesis.h"

#include "kernel/contour/part_tables.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/options.h"
#include "kernel/frame/roughness_lists.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/surface_kinds.h"
#include "kernel/plan/base_corrections.h"
#include "kernel/plan/base_variants.h"
#include "kernel/plan/contour_checks.h"
#include "kernel/plan/main_chains.h"
#include "kernel/plan/plan_environment.h"
#include "kernel/plan/plan_file.h"
#include "kernel/plan/plan_tables.h"
#include "kernel/plan/plan_trace.h"
#include "kernel/plan/stage_model.h"
#include "kernel/plan/treatment_stages.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace vz::kernel::plan {

using frame::ERROUT;
using frame::Opt;

namespace {

constexpr int kMaxBlankGrade = 17;
constexpr std::size_t kOutsideListWidth = 126;

int rowsOfPlan() { return std::clamp(contour::DETAILsurfITsize, 0, kPlanRowCapacity); }

void debugLine(std::string_view text) {
  if (frame::DebugSwitch) frame::writeDebugLine(text);
}

int blankPosition(int s) {
  for (int k = 1; k <= std::clamp(ZAGOTsurfITsize, 0, kZagotCapacity); ++k)
    if (ZAGOTsurfIT(k).sID == s) return k;
  return 0;
}

// Zmin is not swapped. When the sort runs right after makeDraftPLAN, the rows in use hold the same
// Zmin within a stage (0 in etZAG, the empty marker elsewhere), so there is nothing to move.
void swapRows(int a, int b) {
  for (int k = 1; k <= kStageCount; ++k) {
    PlanStage& st = arrPLAN(k);
    std::swap(st.sID(a), st.sID(b));
    std::swap(st.IT(a), st.IT(b));
    std::swap(st.SHERR(a), st.SHERR(b));
  }
}

}  // namespace

void makeZAGOTdata_by_TKRonly() {
  SurfBaseList list{"zagSURFACES"};
  int count = 0;
  input::ReadSurfList(Opt.zagSURFACES, list, count, "WPZ0");
  input::CHECK_SURF_LIST("*TPZ1", Opt.zagSURFACES, list, count, false);
  ZAGOTsurfIT.fill(ZagotSurfRecord{});
  // Used as a plain count here: it starts at 0 and is raised before each store, unlike the start
  // value 1 that clearPlanTables gives it.
  ZAGOTsurfITsize = 0;
  if (count == 0) {
    const int n = std::min(rowsOfPlan(), kZagotCapacity);
    for (int r = 1; r <= n; ++r) {
      const contour::DetailSurfRecord& d = contour::DETAILsurfIT(r);
      if (input::Is_surf_XTO_COATING(d.sID) != 0) {
        debugLine("makeZAGOTdata_by_TKRonly: layer " + std::to_string(d.sID));
        continue;
      }
      // The grade is capped at 17, so a free grade index of 18 would be stored as 17. Layers were
      // skipped above and therefore get no blank cell from this branch.
      ZAGOTsurfIT(++ZAGOTsurfITsize) = {
          d.sID, static_cast<std::int16_t>(std::min(frame::FreeGradeIndexBlank, kMaxBlankGrade))};
    }
  } else {
    for (int i = 1; i <= std::min(count, kZagotCapacity); ++i)
      ZAGOTsurfIT(i) = {static_cast<std::int16_t>(list(i)), static_cast<std::int16_t>(frame::FreeGradeIndexBlank)};
    ZAGOTsurfITsize = std::min(count, kZagotCapacity);
    if (Opt.CONTOUR_MAKE != 0 && count < 4) ERROUT("WPZG", {frame::ErrI(1, count)});
  }
  PrintSHERRtrace("makeZAGOTdata_by_TKRonly");
}

void makeDraftPLAN() {
  for (int k = 1; k <= kStageCount; ++k) {
    PlanStage& st = arrPLAN(k);
    st.sID.fill(EMPTY_CELL);
    st.IT.fill(EMPTY_CELL);
    st.SHERR.fill(kEmptyAllowance);
    st.Zmin.fill(kEmptyAllowance);
  }
  const int rows = rowsOfPlan();
  for (int r = 1; r <= rows; ++r) {
    const contour::DetailSurfRecord& d = contour::DETAILsurfIT(r);
    arrPLAN(etDET).sID(r) = d.sID;
    arrPLAN(etDET).IT(r) = d.IT;
    arrPLAN(etDET).SHERR(r) = frame::GetDetSHERR(d.sID);
    arrPLAN(etZAG).Zmin(r) = 0.0f;
    const int k = blankPosition(d.sID);
    if (k == 0) continue;
    PlanStage& zag = arrPLAN(etZAG);
    zag.sID(r) = ZAGOTsurfIT(k).sID;
    // An axis takes the grade of the finished part, not the one recorded for the blank.
    zag.IT(r) = input::IsItAXE(d.sID) ? d.IT : ZAGOTsurfIT(k).IT;
    zag.SHERR(r) = frame::GetZagSHERR(ZAGOTsurfIT(k).sID);
    // The maximum continues from the value already held, which is 1 after clearPlanTables. Blank
    // grades 14 and 16 leave 16 for the rows the blank does not have.
    absentSurfITzag = std::max<int>(absentSurfITzag, zag.IT(r));
  }
}

// Puts the surface of list entry j into row j by swapping it with whatever stands there. Rows 5,
// 7, 9 with the list 9, 5, 7 become 9, 7, 5, then 9, 5, 7, and the third step changes nothing. The
// row must be looked up afresh at each step because earlier swaps move surfaces.
void sort_PLAN_by_surfUnicListByContour() {
  const int n = std::min(surfUnicListByContoursize, kSurfByContourCapacity);
  const int rows = rowsOfPlan();
  for (int j = 1; j <= n; ++j) {
    const int s = std::abs(static_cast<int>(surfUnicListByContour(j)));
    const int i = planRowOf(s);
    if (i == 0) {
      ERROUT("TPLG", {frame::ErrI(1, surfUnicListByContour(j))});
      continue;
    }
    // The list can be longer than the plan. A swap with a row past the count would carry a surface
    // out of the rows in use.
    if (j <= rows) swapRows(j, i);
    debugLine("sort_PLAN: " + std::to_string(j) + " <-> " + std::to_string(i));
  }
}

std::string ListSurfsOutsideContours() {
  std::string list;
  const int rows = rowsOfPlan();
  for (int r = 1; r <= rows; ++r) {
    const int s = arrPLAN(etDET).sID(r);
    if (input::Is_surf_XTO_COATING(s) != 0) continue;
    // The code is read by row number, not by surface, so this holds only after the sort has lined
    // up row r with list entry r.
    if (r <= kSurfByContourCapacity && surfUnicListByContourCNT(r) != EMPTY_CELL) continue;
    const std::string t = std::to_string(s);
    // Stops at the first number that does not fit, so the text ends on a whole number and later
    // surfaces are left out.
    if (list.size() + t.size() > kOutsideListWidth) break;
    list += "." + t;
  }
  return list;
}

void FillAbsentZAGcells() {
  const int rows = rowsOfPlan();
  for (int r = 1; r <= rows; ++r) {
    if (arrPLAN(etZAG).sID(r) != EMPTY_CELL) continue;
    // Needs the final maximum from makeDraftPLAN. The surface cell stays EMPTY_CELL, and that is
    // how ClearAbsentZAGgrades recognises the borrowed grades later; it takes back the grade only,
    // while the roughness set here remains.
    arrPLAN(etZAG).IT(r) = static_cast<std::int16_t>(absentSurfITzag);
    arrPLAN(etZAG).SHERR(r) = frame::GetZagSHERR(arrPLAN(etDET).sID(r));
  }
}

void ClearAbsentZAGgrades() {
  const int rows = rowsOfPlan();
  for (int r = 1; r <= rows; ++r)
    if (arrPLAN(etZAG).sID(r) == EMPTY_CELL) arrPLAN(etZAG).IT(r) = EMPTY_CELL;
}

void make_PLAN_and_write_PLN(bool tkrOnly) {
  const std::string label = tkrOnly ? "TKRonly=true   " : "TKRonly=false  ";
  if (tkrOnly) planRunModeText = "true ";
  TKTHfullReported.fill(EMPTY_CELL);
  InitStageTechnology(true);
  frame::LoadSHERRlists();
  INIT_BASES();
  CheckPlanBaseLists();
  PrintSHERRtrace("make_PLAN_and_write_PLN");
  checkPlanRowCapacity();
  // Must come before makeDraftPLAN, which looks up each part surface in ZAGOTsurfIT to fill the
  // blank's cells.
  if (tkrOnly) makeZAGOTdata_by_TKRonly();
  makeDraftPLAN();
  TracePLAN("make_PLAN_and_write_PLN. makeDraftPLAN line: 1");
  make_surfUnicListByContour();
  sort_PLAN_by_surfUnicListByContour();
  const std::string outside = ListSurfsOutsideContours();
  if (!outside.empty()) ERROUT("WGP2", {frame::ErrC(1, outside)});
  TracePLAN("make_PLAN_and_write_PLN. afterSORT: line:2");
  FillAbsentZAGcells();
  debugLine("absentSurfITzag: " + std::to_string(absentSurfITzag));
  TracePLAN("make_PLAN_and_write_PLN. ShareIT-RA:line:3");
  clearBaseVariantTable();
  add_DET_ZAG_TKTHlist(tkrOnly, false, std::string(frame::trimRight(label)) + ",false|make_PLAN_and_write_PLN");
  makeXTO_COATING_PART();
  TracePLAN("make_PLAN_and_write_PLN. XTO-COAT:  line: 4");
  makePLAN_etM1_4only();
  TracePLAN("make_PLAN_and_write_PLN. etM1-4only:line:5");
  profile_PLAN_by_LeftAXEs();
  TracePLAN("make_PLAN_and_write_PLN. CHECK LeftAXEs:6");
  profile_PLAN_by_UpAXEs();
  TracePLAN("make_PLAN_and_write_PLN. CHECK UpAXEs:7");
  ClearAbsentZAGgrades();
  if (Opt.CONTOUR_MAKE != 0) {
    CheckPLANviaContour(false);
    TracePLAN("make_PLAN_and_write_PLN. CheckPLANviaContour: pass1 8");
    CheckPLANviaConeside();
    TracePLAN("make_PLAN_and_write_PLN. CheckPLANviaConeside:9");
    profile_PLAN_by_LeftAXEs();
    TracePLAN("AGAIN: profile_PLAN_by_LeftAXEs: make_PLAN_and_write_PLN. after CheckPLANviaContour:10");
    profile_PLAN_by_Shify_SubCtrs_via_MainSurfs();
    TracePLAN("profile_PLAN_by_Shify_SubCtrs_via_MainSurfs:11");
  }
  writePLAN();
}

}  // namespace vz::kernel::plan
