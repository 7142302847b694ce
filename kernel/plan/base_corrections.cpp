#include "kernel/plan/base_corrections.h"

#include "kernel/contour/part_tables.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/input/surface_kinds.h"
#include "kernel/plan/plan_tables.h"

#include <algorithm>

namespace vz::kernel::plan {

using frame::ERROUT;

namespace {

constexpr int kLeftPlace = 1141;
constexpr int kUpPlace = 1142;

void debugLine(std::string_view text) {
  if (frame::DebugSwitch) frame::writeDebugLine(text);
}

int rowsOfPlan() { return std::clamp(contour::DETAILsurfITsize, 0, kPlanFileRows); }

int mainBaseOf(int r) { return TKTHbasesArr(r)(1); }

/// The first of etMainStages(1..k) that holds b, 0 when none.
int firstMainStageOf(int b, int k) {
  for (int e = 0; e < k; ++e)
    if (stageRowOf(etMainStages[e], b) != 0) return etMainStages[e];
  return 0;
}

void moveCell(int from, int to, int r) {
  PlanStage& a = arrPLAN(from);
  PlanStage& b = arrPLAN(to);
  b.sID(r) = a.sID(r);
  b.IT(r) = a.IT(r);
  b.SHERR(r) = a.SHERR(r);
  b.Zmin(r) = a.Zmin(r);
  emptyCell(from, r);
}

/// Calls step(i, s, b, k, st) for every diameter s of plan row i that has a
/// main base b, over its main stages st = etMainStages(k), k from 2 to 4, as
/// long as step returns true.
template <class Step>
void forLaterMainStagesOfBasedDiameters(Step step) {
  const int rows = rowsOfPlan();
  for (int i = 1; i <= rows; ++i) {
    const int s = arrPLAN(etDET).sID(i);
    if (s == EMPTY_CELL || !input::IsDiamSurf(s)) continue;
    const int b = mainBaseOf(i);
    if (b == EMPTY_CELL) continue;
    for (int k = 2; k <= 4; ++k)
      if (!step(i, s, b, k, etMainStages[k - 1])) break;
  }
}

}  // namespace

void profile_PLAN_by_LeftAXEs() {
  forLaterMainStagesOfBasedDiameters([](int, int s, int b, int k, int st) {
    if (stageRowOf(st, s) == 0 || firstMainStageOf(b, k) != 0) return false;
    const int rb = planRowOf(b);
    if (rb == 0) {
      ERROUT("ESYS", frame::internalErrorParams("redoVU, profile_PLAN_by_LeftAXEs: база не в плане", kLeftPlace));
      return true;
    }
    int f = 0;
    for (int stage = etZAG; stage <= etFin && f == 0; ++stage)
      if (arrPLAN(stage).sID(rb) == b) f = stage;
    if (f != 0 && f != st) moveCell(f, st, rb);
    debugLine(frame::FreeLine().text("LeftAXEs:").int2(s).int2(b).int2(f).int2(st).line());
    return true;
  });
}

void profile_PLAN_by_UpAXEs() {
  forLaterMainStagesOfBasedDiameters([](int i, int s, int b, int k, int st) {
    if (stageRowOf(st, s) == 0) return false;
    const int fb = firstMainStageOf(b, k);
    if (fb != 0) {
      // A base row below its surface in the stage where both begin stays
      // where it is: the rows are kept aligned with their per-row lists.
      if (fb == st && stageRowOf(fb, b) >= i) debugLine(frame::FreeLine().text("UpAXEs below:").int2(s).int2(b).line());
      return false;
    }
    ERROUT("TBAS", {frame::ErrI(1, b)});
    ERROUT("ESYS", frame::internalErrorParams("redoVU, profile_PLAN_by_UpAXEs: база не получена", kUpPlace));
    return true;
  });
}

void CheckPLANviaConeside() {
  const int rows = std::clamp(contour::DETAILsurfITsize, 0, kPlanRowCapacity);
  const int n = std::min(contour::ConeSideSurfSize, contour::kChainCapacity);
  for (int jEt = etZAG; jEt <= etFin; ++jEt) {
    for (int i = 1; i <= rows; ++i) {
      const int c = arrPLAN(jEt).sID(i);
      if (c == EMPTY_CELL) continue;
      int p = 0;
      for (int q = 1; q <= n && p == 0; ++q)
        if (contour::ConeSideSurf(q) == c) p = q;
      if (p == 0) continue;
      // The partner is found by its surface number, wherever its row stands.
      const int pq = p % 2 == 1 ? p + 1 : p - 1;
      if (pq < 1 || pq > n) continue;
      const int partner = planRowOf(contour::ConeSideSurf(pq));
      if (partner == 0 || arrPLAN(jEt).sID(partner) != EMPTY_CELL) continue;
      int k = 0;
      for (int st = jEt + 1; st <= etDET && k == 0; ++st)
        if (arrPLAN(st).sID(partner) != EMPTY_CELL) k = st;
      if (k == 0) continue;
      PlanStage& to = arrPLAN(jEt);
      PlanStage& from = arrPLAN(k);
      to.sID(partner) = from.sID(partner);
      to.IT(partner) = from.IT(partner);
      to.Zmin(partner) = from.Zmin(partner);
      if (k == etDET) {
        to.Zmin(partner) = to.Zmin(i);
      } else {
        from.sID(partner) = EMPTY_CELL;
        from.IT(partner) = EMPTY_CELL;
        from.Zmin(partner) = kEmptyAllowance;
      }
      debugLine(frame::FreeLine().text("Coneside:").int2(c).int2(jEt).int2(k).line());
    }
  }
}

}  // namespace vz::kernel::plan
