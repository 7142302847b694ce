/*
 * Numbers the sub-steps along the contour sequence and then adjusts the plan so that the surfaces
 * of a stage join up along the contour. ContourCheck walks the main stages in order, gathering in
 * m_ctrSet the surfaces that exist so far and laying them out in m_line at their contour
 * positions. Gaps in that line lead to cells being copied within a stage or moved between stages
 * in arrPLAN. Because the changes are made in place, later stages see the results of earlier ones,
 * and the order of the stages matters.
 */
#include "kernel/plan/contour_checks.h"

#include "kernel/contour/contour_chain.h"
#include "kernel/contour/part_sketch.h"
#include "kernel/contour/part_tables.h"
#include "kernel/frame/edit_format.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/plan/plan_tables.h"
#include "kernel/plan/plan_trace.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace vz::kernel::plan {

using frame::ERROUT;
using frame::Opt;

namespace {

constexpr int kFlagUnsettled = 0;
constexpr int kFlagSettled = 1;
constexpr int kFlagReported = 2;

void debugLine(std::string_view text) {
  if (frame::DebugSwitch) frame::writeDebugLine(text);
}

int seqSize() { return std::clamp(contour::surfSeqForPLANsize, 0, contour::kChainCapacity); }

// Contour entries are compared by their absolute value: a mirrored main
// contour carries its axis negated.
int seqSurf(int p) { return std::abs(static_cast<int>(contour::surfSeqForPLAN(p))); }

// The step rises at each 0 separator, and the left-side surface sets it to one PLAN_SUBOPERSTEP
// for the entries behind it. With left side 5, the contour 3, 5, 7, 0, 9 gets 0, 0, 1, 2, 2 times
// that step. If the left side is not found, only the separators count.
void numberSubSteps() {
  const int left = Opt.PLAN_LEFTSIDE;
  const int n = seqSize();
  bool found = false;
  for (int p = 1; p <= n; ++p) found = found || seqSurf(p) == left;
  if (!found) ERROUT("WP14", {frame::ErrI(1, left)});
  int step = 0;
  bool first = true;
  for (int p = 1; p <= n; ++p) {
    if (contour::surfSeqForPLAN(p) == 0) step += PLAN_SUBOPERSTEP;
    contour::operSubStepForPLAN(p) = static_cast<std::int16_t>(step);
    if (seqSurf(p) == left && first) {
      step = PLAN_SUBOPERSTEP;
      first = false;
    }
  }
}

bool isMainMachiningStage(int stage) {
  return std::find(etMreverse.begin(), etMreverse.end(), stage) != etMreverse.end();
}

class ContourCheck {
 public:
  // Surfaces are added before the line is built, and they are not removed again, so a stage's line
  // also shows what earlier stages made. The blank stage only supplies surfaces and is not
  // checked.
  void run() {
    const int rows = std::clamp(contour::DETAILsurfITsize, 0, kPlanRowCapacity);
    for (std::size_t e = 0; e < etMainStages.size(); ++e) {
      const int jEt = etMainStages[e];
      for (int r = 1; r <= rows; ++r)
        if (arrPLAN(jEt).IT(r) != EMPTY_CELL) addExisting(arrPLAN(jEt).sID(r));
      if (jEt == etZAG) rebuildBlankChain();
      buildLine();
      if (jEt == etZAG) continue;
      checkStage(e, jEt);
      if (m_flag == kFlagUnsettled) ERROUT("WP13", {frame::ErrC(1, StageShortNames(jEt))});
      // From here on the flag no longer changes, since checkStage reacts only to the other two
      // states; WP13 can therefore come only from the first stage checked.
      m_flag = kFlagReported;
    }
  }

 private:
  void addExisting(int s) {
    if (std::find(m_ctrSet.begin(), m_ctrSet.end(), s) == m_ctrSet.end() &&
        static_cast<int>(m_ctrSet.size()) < contour::kChainCapacity)
      m_ctrSet.push_back(static_cast<std::int16_t>(s));
  }
  bool exists(int s) const { return std::find(m_ctrSet.begin(), m_ctrSet.end(), s) != m_ctrSet.end(); }

  // The chain of the blank's surfaces: its contour messages are only reported.
  void rebuildBlankChain() {
    // Opt is shared, so the saved value goes back straight after the call. The closing 0 is added
    // to a copy, because in m_ctrSet it would count as an existing surface.
    const int saved = Opt.ERROUT_TEST;
    Opt.ERROUT_TEST = 1;
    frame::LoadSurfSeqToAddListForERROUT(m_ctrSet, static_cast<int>(m_ctrSet.size()));
    std::vector<std::int16_t> list = m_ctrSet;
    list.push_back(0);
    contour::MakeCoord_Mirror_extAXE(0, list, 0);
    Opt.ERROUT_TEST = saved;
  }

  void buildLine() {
    // The positions match the contour sequence and 0 marks an absent surface. The line ends at the
    // first separator, and the extra room lets neighbours of the last position be read.
    m_line.assign(contour::kChainCapacity + 2, 0);
    const int n = seqSize();
    for (int p = 1; p < n && contour::surfSeqForPLAN(p) != 0; ++p)
      if (exists(seqSurf(p))) m_line[p] = seqSurf(p);
  }
  int line(int p) const { return p >= 0 && p < m_line.count() ? m_line[p] : 0; }

  void checkStage(std::size_t e, int jEt) {
    int lastDir = -1;
    const int n = seqSize();
    for (int S = 1; S <= n; ++S) {
      if (line(S) == 0) continue;
      const int dir = contour::surfDirForPLAN(S);
      // The first surface present in a direction is not judged, as it has no earlier neighbour of
      // that direction.
      if (dir != lastDir) {
        lastDir = dir;
        continue;
      }
      if (m_flag == kFlagSettled) m_flag = kFlagUnsettled;
      // The sign carries the case: positive is a predecessor in the line, negative is a contour
      // surface missing from it, and 0 means there is none. For the contour 3, 5, 7, 9, 0 with 5
      // missing, position 3 gets -5.
      const int prev = line(S - 1) != 0 ? line(S - 1) : (S > 1 ? -seqSurf(S - 1) : 0);
      // A surface with no neighbour on either side is put off to the next main stage; in etM4 it
      // stays. If the next stage already has the row, that cell is kept and this one is emptied.
      if (line(S - 1) == 0 && line(S + 1) == 0) {
        if (jEt == etM4) continue;
        CheckEmptyAndMove(jEt, etMainStages[e + 1], planRowOf(line(S)), true);
        // Only this stage's line forgets the surface; m_ctrSet keeps it, so it is present again in
        // the next stage's line.
        m_line[S] = 0;
        lastDir = dir;
        continue;
      }
      if (prev == 0) continue;
      if (prev < 0) {
        addMissingPredecessor(jEt, S, -prev);
        continue;
      }
      pullPredecessor(jEt, prev);
      lastDir = dir;
    }
  }

  // The surface before S exists in the contour but not yet in the stage: it
  // takes the machining of a neighbour that the stage has. Rows are found by
  // surface number, so a contour whose order differs from the rows' is safe.
  void addMissingPredecessor(int jEt, int S, int missing) {
    if (m_flag == kFlagUnsettled) m_flag = kFlagSettled;
    TracePLAN("make_PLAN_and_write_PLN. CheckPLANviaContour: pass ADD-0 1");
    const int target = planRowOf(missing);
    // The neighbour before the gap is preferred to the one behind it. Being in the line is not
    // enough, because the surface may come from an earlier stage, so its row in this stage is
    // looked up as well.
    for (int c : {S - 2, S}) {
      const int cs = line(c);
      if (cs == 0 || target == 0) continue;
      const int from = stageRowOf(jEt, cs);
      if (from == 0) continue;
      PlanStage& st = arrPLAN(jEt);
      st.sID(target) = st.sID(from);
      st.IT(target) = st.IT(from);
      st.Zmin(target) = st.Zmin(from);
      TracePLAN("make_PLAN_and_write_PLN. CheckPLANviaContour: pass ADD-1 2");
      break;
    }
  }

  void pullPredecessor(int jEt, int prev) {
    const int r = planRowOf(prev);
    if (r == 0) return;
    // Takes the earliest main machining stage, from jEt on, that has the row. If that is jEt
    // itself, the move changes nothing; otherwise the machining is brought forward to jEt. Cells
    // in stages outside etMreverse are left alone.
    for (int ETs = jEt; ETs <= etFin; ++ETs) {
      if (!isMainMachiningStage(ETs) || arrPLAN(ETs).sID(r) == EMPTY_CELL) continue;
      CheckEmptyAndMove(ETs, jEt, r, false);
      addExisting(prev);
      const int n = seqSize();
      for (int m = 1; m <= n; ++m)
        if (seqSurf(m) == prev && m < m_line.count()) m_line[m] = prev;
      return;
    }
  }

  std::vector<std::int16_t> m_ctrSet;
  frame::Vector<int> m_line;
  int m_flag = kFlagSettled;
};

}  // namespace

void CheckEmptyAndMove(int jEt, int jEtCorrect, int isurf, bool checkEmpty) {
  if (frame::DebugSwitch)
    debugLine(
        frame::FreeLine().text("CheckEmptyAndMove:").int2(jEt).int2(jEtCorrect).int2(isurf).logical(checkEmpty).line());
  if (isurf == 0 || jEt == 0) {
    if (isurf != 0)
      frame::writeLogLine(frame::utf8To866("Нет возможности сдвинуть обработку поверхности: ") +
                          frame::fitWidth(frame::trimBoth(frame::IntToStr(isurf)), 6));
    return;
  }
  // Without this return the cell would be copied onto itself and then emptied below, losing the
  // machining.
  if (jEt == jEtCorrect) return;
  PlanStage& from = arrPLAN(jEt);
  PlanStage& to = arrPLAN(jEtCorrect);
  // With checkEmpty a taken target keeps its own values; without it the target is overwritten. The
  // source cell is emptied in both cases.
  if (!checkEmpty || to.sID(isurf) == EMPTY_CELL) {
    to.sID(isurf) = from.sID(isurf);
    to.IT(isurf) = from.IT(isurf);
    to.Zmin(isurf) = from.Zmin(isurf);
  } else {
    debugLine("CheckEmptyAndMove: target taken, source dropped");
  }
  from.sID(isurf) = EMPTY_CELL;
  from.IT(isurf) = EMPTY_CELL;
  from.Zmin(isurf) = kEmptyAllowance;
}

void CheckPLANviaContour(bool numberingOnly) {
  if (Opt.PLAN_LEFTSIDE != 0) numberSubSteps();
  if (numberingOnly) return;
  ContourCheck().run();
}

}  // namespace vz::kernel::plan
