/*
 * Fills the plan cells of surfaces that get a treatment or a coating, and of the layers
 * themselves. A first pass over the plan rows sorts each surface by the input lists and writes its
 * cells, noting per list whether a rough stage was needed. A second pass over such a list then
 * moves the machining of surfaces the blank lacks into etM1. The etDET and etZAG cells, the blank
 * list ZAGOTsurfIT and the stage technology must be filled beforehand.
 */
#include "kernel/plan/treatment_stages.h"

#include "kernel/contour/part_tables.h"
#include "kernel/contour/surface_lookup.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_tables.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/surface_kinds.h"
#include "kernel/plan/contour_checks.h"
#include "kernel/plan/plan_tables.h"

#include <algorithm>

namespace vz::kernel::plan {

using frame::ERROUT;

namespace {

/// The rule codes stored in the roughness field of the cells made here.
struct TreatmentCodes {
  float m1, m2, after;
  int afterStage;
};
constexpr TreatmentCodes kXtoCodes{-6.0f, -8.0f, -9.0f, etMxto};
constexpr TreatmentCodes kCoatCodes{-1.0f, -3.0f, -4.0f, etMc};
constexpr float kXtoLayerCode = -7.0f;
constexpr float kCoatLayerCode = -2.0f;
// Passed with the internal error to tell which list held the surface without a row.
constexpr int kXtoPlace = 1131;
constexpr int kCoatPlace = 1132;

bool inLayerList(int s, const frame::CheckedList<int, 1, input::kLayerListCapacity>& list, int count) {
  for (int i = 1; i <= std::min(count, input::kLayerListCapacity); ++i)
    if (list(i) == s) return true;
  return false;
}

bool onBlank(int s) {
  for (int k = 1; k <= std::clamp(ZAGOTsurfITsize, 0, kZagotCapacity); ++k)
    if (ZAGOTsurfIT(k).sID == s) return true;
  return false;
}

// Writing sID is what marks the cell as filled; whatever the cell held before is overwritten.
void setCell(int stage, int r, int s, int IT, float code, float zmin) {
  PlanStage& st = arrPLAN(stage);
  st.sID(r) = static_cast<std::int16_t>(s);
  st.IT(r) = static_cast<std::int16_t>(IT);
  st.SHERR(r) = code;
  st.Zmin(r) = zmin;
}

// The cells of a treated or coated surface; true when it needs a first rough stage.
bool treatedRow(int r, int s, const TreatmentCodes& c) {
  const int ITdet = arrPLAN(etDET).IT(r);
  // Read even when the blank lacks the surface, so the etZAG grade must be set for those rows too.
  const int ITzag = arrPLAN(etZAG).IT(r);
  const int d = ITzag - ITdet;
  bool rough = false;
  if (d > 0 || !onBlank(s)) {
    setCell(etM2, r, s, ITdet, c.m2, technologyET(etM2).ZminOnly);
    if (d > frame::Opt.PLAN_CUTITSTEP) {
      // The grade halfway, rounded down: 9 and 14 give 23 / 2 = 11. It reads the etM2 grade, so
      // that cell has to be written first.
      setCell(etM1, r, s, (arrPLAN(etM2).IT(r) + ITzag) / 2, c.m1, technologyET(etM1).ZminOnly);
      rough = true;
    }
  }
  setCell(c.afterStage, r, s, ITdet, c.after, technologyET(c.afterStage).ZminOnly);
  return rough;
}

// Once one surface of the list needs etM1, every one the blank lacks starts there.
void startInFirstStage(const frame::CheckedList<int, 1, input::kLayerListCapacity>& list, int count, int place) {
  for (int i = 1; i <= std::min(count, input::kLayerListCapacity); ++i) {
    const int t = list(i);
    const int r = planRowOf(t);
    // Row 0 means the plan has no such surface: an error in the direction being calculated,
    // otherwise passed over.
    if (r == 0) {
      if (contour::GetDirBySurf(t) == frame::CurrentDirection)
        ERROUT("ESYS", frame::internalErrorParams("redoVU, makeXTO_COATING_PART: поверхность слоя не в плане", place));
      continue;
    }
    // A row on the blank keeps its etM2, and a row with its own etM1 cell must not have it
    // replaced by the move.
    if (arrPLAN(etZAG).sID(r) == EMPTY_CELL && arrPLAN(etM1).sID(r) == EMPTY_CELL)
      CheckEmptyAndMove(etM2, etM1, r, false);
  }
}

}  // namespace

void makeXTO_COATING_PART() {
  bool xtoETline = false;
  bool coatETline = false;
  const int rows = std::clamp(contour::DETAILsurfITsize, 0, kPlanRowCapacity);
  for (int r = 1; r <= rows; ++r) {
    const int s = arrPLAN(etDET).sID(r);
    const int ITdet = arrPLAN(etDET).IT(r);
    if (inLayerList(s, input::XTOlist, input::XTOCount)) {
      // The call stands left of the || so that it runs for every listed row; with the flag first,
      // rows after the first rough one would get no cells.
      xtoETline = treatedRow(r, s, kXtoCodes) || xtoETline;
    } else if (inLayerList(s, input::COATlist, input::COATCount)) {
      coatETline = treatedRow(r, s, kCoatCodes) || coatETline;
    } else if (input::Is_surf_XTO(s) != 0) {
      setCell(etXTO, r, s, ITdet - 1, kXtoLayerCode, 0.0f);
    } else if (input::Is_surf_COATING(s) != 0) {
      setCell(etCOAT, r, s, ITdet - 1, kCoatLayerCode, 0.0f);
    }
  }
  // Waits until the loop is done, because a later row may be the one that raises the flag for
  // earlier ones.
  if (xtoETline) startInFirstStage(input::XTOlist, input::XTOCount, kXtoPlace);
  if (coatETline) startInFirstStage(input::COATlist, input::COATCount, kCoatPlace);
}

}  // namespace vz::kernel::plan
