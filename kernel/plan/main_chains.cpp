/*
 * Fills the main stages of the stage plan, walking back in each row from the drawing grade towards
 * the blank grade. makePLAN_etM1_4only first collects in ctr_etM_set the stages that secondary
 * contours need, reduces them to the earliest in column 0, and only then lets get_etMchain write
 * plan cells, because that reads column 0. profile_PLAN_by_Shify_SubCtrs_via_MainSurfs depends on
 * both the filled plan and column 0, and moves cells of secondary contours to a later stage.
 */
#include "kernel/plan/main_chains.h"

#include "kernel/contour/part_sketch.h"
#include "kernel/contour/part_tables.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/input/surface_kinds.h"
#include "kernel/plan/contour_checks.h"
#include "kernel/plan/plan_tables.h"

#include <algorithm>
#include <cstdlib>

namespace vz::kernel::plan {

using frame::ERROUT;

frame::CheckedList<std::array<std::int16_t, 5>, 1, kContourCodeCount> ctr_etM_set{"ctr_etM_set"};

namespace {

constexpr std::int16_t kNoStageYet = 9999;

void debugLine(std::string_view text) {
  if (frame::DebugSwitch) frame::writeDebugLine(text);
}

int rowsOfPlan() { return std::clamp(contour::DETAILsurfITsize, 0, kPlanRowCapacity); }

// A contour code outside the table's rows is refused once per code with a
// warning: the contour is then machined like the main one.
bool contourCodeUsable(int ctr, int surf) {
  if (ctr >= 1 && ctr <= kContourCodeCount) return true;
  ERROUT("WPCT", {frame::ErrI(1, ctr), frame::ErrI(2, surf), frame::ErrI(3, kContourCodeCount)});
  return false;
}

void setCell(int stage, int row, int surf, int IT, float zmin) {
  PlanStage& st = arrPLAN(stage);
  st.sID(row) = static_cast<std::int16_t>(surf);
  st.IT(row) = static_cast<std::int16_t>(IT);
  st.Zmin(row) = zmin;
  debugLine(frame::FreeLine().text("get_etMchain cell:").int2(stage).int2(row).int2(surf).int2(IT).real(zmin).line());
}

// A surface's plan row and contour, the grades of the part and the blank, and
// the blank's surface, as a stage chain is made for it.
void traceSurface(std::string_view label, int surf, int surfindex, int ctr, int ITdet, int ITzag, int surfZAG) {
  debugLine(
      frame::FreeLine().text(label).int2(surf).int2(surfindex).int2(ctr).int2(ITdet).int2(ITzag).int2(surfZAG).line());
}

int stageAt(int k) { return etMreverse(k); }
int gradeStep(int m) { return PlanGradeSteps(m); }

}  // namespace

// Tries the stages from the last one back and takes the first whose grade range holds IT, both
// ends included, so where ranges overlap the later stage wins. A grade that fits no range gets
// index 1.
int get_etMindex(int IT) {
  for (int k = 1; k <= 4; ++k) {
    const StageTechnologyRow& t = technologyET(stageAt(k));
    if (t.gradeFrom <= IT && IT <= t.gradeTo) return k;
  }
  return 1;
}

bool IsCtrInMainContour(int ctr) { return ctr == 1 || ctr == 10; }

bool IsCtrEtMsetEmpty(int ctr) {
  const auto& row = ctr_etM_set(ctr);
  return std::all_of(row.begin(), row.end(), [](std::int16_t v) { return v == 0; });
}

// Marks the stages this surface needs in the row of its contour. The caller passes its position in
// the contour list as surfindex, and it is used here as a plan row, so both orders must agree.
void et_ctr_etM_set(int surf, int surfindex, int ctr, int ITdet, int ITzag, int surfZAG) {
  if (!contourCodeUsable(ctr, surf)) return;
  auto& row = ctr_etM_set(ctr);
  if (input::IsItAXE(surf)) {
    if (surfZAG == EMPTY_CELL) row[3] = static_cast<std::int16_t>(etM2);
    return;
  }
  const int k = get_etMindex(ITdet);
  // A larger grade number is coarser: a blank already as fine as the drawing needs no stage,
  // unless the blank lacks the surface.
  if (ITdet < ITzag || surfZAG == EMPTY_CELL) row[k] = static_cast<std::int16_t>(stageAt(k));
  else return;
  int nextIT = ITdet;
  for (int m = k + 1; m <= 4; ++m) {
    // The running sum is the grade an earlier stage has to reach. With drawing grade 7, k = 1,
    // steps 2 and 3 and blank grade 12, m = 2 gives 9 and is marked; m = 3 gives 12, which the
    // blank already has, and the loop ends.
    nextIT += gradeStep(m - 1);
    if (nextIT >= ITzag) break;
    row[m] = static_cast<std::int16_t>(stageAt(m));
  }
  for (int j = 1; j <= 4; ++j)
    if (arrPLAN(stageAt(j)).sID(surfindex) != EMPTY_CELL) row[j] = static_cast<std::int16_t>(stageAt(j));
  traceSurface("et_ctr_etM_set:", surf, surfindex, ctr, ITdet, ITzag, surfZAG);
}

void get_etMchain(int surf, int surfindex, int ctr) {
  const int ITdet = arrPLAN(etDET).IT(surfindex);
  const int ITzag = arrPLAN(etZAG).IT(surfindex);
  const int surfZAG = arrPLAN(etZAG).sID(surfindex);
  traceSurface("get_etMchain:", surf, surfindex, ctr, ITdet, ITzag, surfZAG);
  if (input::IsItAXE(surf)) {
    if (surfZAG == EMPTY_CELL) setCell(etM2, surfindex, surf, ITdet, 0.0f);
    return;
  }
  const int k = get_etMindex(ITdet);
  const int last = stageAt(k);
  if (ITdet >= ITzag && surfZAG != EMPTY_CELL) return;
  setCell(last, surfindex, surf, ITdet, technologyET(last).ZminOnly);
  const bool secondary = ctr != EMPTY_CELL && !IsCtrInMainContour(ctr) && ctr >= 1 && ctr <= kContourCodeCount;
  int nextIT = ITdet;
  for (int m = k + 1; m <= 4; ++m) {
    int s = stageAt(m);
    nextIT += gradeStep(m - 1);
    // A main-contour row stops at the blank grade; a secondary one goes on to the contour's
    // earliest stage. Cells from here on all land on that stage: if it is etM2, the passes for
    // etM3 and etM2 both write etM2 and the second grade stays.
    if (nextIT >= ITzag) {
      if (!secondary) break;
      const int earliest = ctr_etM_set(ctr)[0];
      if (s < earliest) break;
      s = earliest;
    }
    setCell(s, surfindex, surf, nextIT, technologyET(s).ZminOnly);
  }
}

void makePLAN_etM1_4only() {
  ctr_etM_set.fill({0, 0, 0, 0, 0});
  const int n = std::min(surfUnicListByContoursize, kSurfByContourCapacity);
  int firstSecondary = 0;
  for (int j = 1; j <= n && firstSecondary == 0; ++j)
    if (!IsCtrInMainContour(surfUnicListByContourCNT(j))) firstSecondary = j;
  if (firstSecondary != 0 && surfUnicListByContourCNT(firstSecondary) != 0) {
    for (int j = 1; j <= n; ++j) {
      const int code = surfUnicListByContourCNT(j);
      if (IsCtrInMainContour(code)) continue;
      et_ctr_etM_set(arrPLAN(etDET).sID(j), j, code, arrPLAN(etDET).IT(j), arrPLAN(etZAG).IT(j), arrPLAN(etZAG).sID(j));
    }
    for (int c = 2; c <= kContourCodeCount; ++c) {
      // The test covers column 0 too, so it must come before the start value is written there.
      if (IsCtrEtMsetEmpty(c)) continue;
      auto& row = ctr_etM_set(c);
      row[0] = kNoStageYet;
      for (int k = 1; k <= 4; ++k)
        if (row[k] != 0) row[0] = std::min(row[0], row[k]);
    }
  }
  const int rows = rowsOfPlan();
  for (int r = 1; r <= rows; ++r) {
    const int s = arrPLAN(etDET).sID(r);
    if (input::Is_RealSurfFor_XTO_COATING(s) != 0 || input::Is_surf_XTO(s) != 0 || input::Is_surf_COATING(s) != 0)
      continue;
    get_etMchain(s, r, r <= kSurfByContourCapacity ? surfUnicListByContourCNT(r) : EMPTY_CELL);
  }
}

int MainCtrSurf(int surf) {
  const int end = std::clamp<int>(contour::mainContourEndForPLAN, 0, contour::kChainCapacity);
  for (int p = 1; p <= end; ++p)
    if (std::abs(static_cast<int>(contour::surfSeqForPLAN(p))) == surf) return surf;
  return 0;
}

// Walks the contours behind the main one, which zeros separate in surfSeqForPLAN. From the
// surfaces a contour shares with the main contour it takes the latest of their first stages; the
// contour's other surfaces are moved there when the closing zero is met.
void profile_PLAN_by_Shify_SubCtrs_via_MainSurfs() {
  const int n = std::min(surfUnicListByContoursize, kSurfByContourCapacity);
  bool anySecond = false;
  for (int j = 1; j <= n; ++j) anySecond = anySecond || surfUnicListByContourCNT(j) == 2;
  if (!anySecond) return;
  const int size = std::clamp(contour::surfSeqForPLANsize, 0, contour::kChainCapacity);
  int minLeft = EMPTY_CELL;
  int subctr = 1;
  int begin = 0;
  int len = 0;
  for (int p = std::max<int>(contour::mainContourEndForPLAN, 0) + 1; p <= size; ++p) {
    const int t = std::abs(static_cast<int>(contour::surfSeqForPLAN(p)));
    if (t == 0) {
      if (minLeft != EMPTY_CELL && subctr <= kContourCodeCount) {
        for (int q = begin; q <= begin + len - 1 && q <= size; ++q) {
          const int u = std::abs(static_cast<int>(contour::surfSeqForPLAN(q)));
          // If the contour starts at etM1 and its shared surfaces are first machined at etM2 and
          // etM3, minLeft is etM3 and the cell goes from etM1 to etM3. A cell already at etM3
          // stays, and the one at etM1 is dropped.
          if (MainCtrSurf(u) == 0) CheckEmptyAndMove(ctr_etM_set(subctr)[0], minLeft, planRowOf(u), true);
        }
      }
      ++subctr;
      begin = p + 1;
      len = -1;
      for (int q = begin; q <= size; ++q)
        if (contour::surfSeqForPLAN(q) == 0) {
          len = q - begin;
          break;
        }
      minLeft = EMPTY_CELL;
      continue;
    }
    if (MainCtrSurf(t) == 0 || subctr > kContourCodeCount) continue;
    const int r = planRowOf(t);
    if (r == 0) continue;
    int leftEtap = 0;
    // The stages run from late to early, so the last hit is the earliest occupied one.
    for (int st : etMreverse)
      if (arrPLAN(st).sID(r) != EMPTY_CELL) leftEtap = st;
    if (leftEtap == 0) continue;
    if (ctr_etM_set(subctr)[0] < leftEtap) minLeft = std::max(minLeft, leftEtap);
  }
}

}  // namespace vz::kernel::plan
