/*
 * Fills in tolerances for dimension rows that came without them and decides on which side of a
 * dimension a tolerance or allowance lies. KNODOP walks TKR_DIMS, takes a side flag from the two
 * surface kinds, looks up the tolerance for the scaled nominal, splits it by that flag and writes
 * the deviations back into the same rows. FindFlagNL reads those shared deviations to get the flag
 * for a surface pair, so its answer for a free row depends on whether KNODOP has already run.
 */
#include "kernel/input/drawing_tolerances.h"

#include "kernel/frame/array_utils.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/dbf_table.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/tolerance_lookup.h"

#include <cmath>
#include <string>

namespace vz::kernel::input {

using frame::EMPTY_CELL;
using frame::ErrC;
using frame::ErrI;
using frame::ErrR;
using frame::FreeLine;
using frame::NO_VALUE;
using frame::Opt;

// The first matching rule wins, so the pairing of 1 or 6 with 4 or 5 gives 0 before the sign of
// the nominal counts. Kinds 2 and 7 give -1 for nominal 30 and 1 for -30. The two rules on c1 of 4
// or 5 serve pairs on the same side of the 5/6 split, or a zero nominal.
void FlagNL_ByKindClasses(int c1, int c2, float nominal, int& flag) {
  const auto faceOrAxis = [](int a, int b) { return (a == 1 || a == 6) && (b == 4 || b == 5); };
  // One rule a line, in the order of the kind rules: rules with the same
  // result stay apart. NOLINTBEGIN(bugprone-branch-clone)
  if (faceOrAxis(c1, c2) || faceOrAxis(c2, c1)) flag = 0;
  else if (nominal > 0 && c1 <= 5 && c2 >= 6) flag = -1;
  else if (nominal < 0 && c1 >= 6 && c2 <= 5) flag = -1;
  else if (nominal < 0 && c1 <= 5 && c2 >= 6) flag = 1;
  else if (nominal > 0 && c1 >= 6 && c2 <= 5) flag = 1;
  else if ((c1 == 4 || c1 == 5) && c2 < 4) flag = 1;
  else if ((c1 == 4 || c1 == 5) && c2 < 9) flag = -1;
  else flag = 0;
  // NOLINTEND(bugprone-branch-clone)
}

void FindFlagNL(int NR, int KR, float ZR, float ZK, int& flag) {
  flag = NO_VALUE;
  const TkrDims& t = TKR_DIMS;
  for (int k = 1; k <= t.Ik && k <= kDesignDimCapacity; ++k) {
    // The pair matches in either order, and the flag is not mirrored for a reversed row.
    if (!((t.KH(k) == NR && t.KK(k) == KR) || (t.KH(k) == KR && t.KK(k) == NR))) continue;
    // The upper deviation is tested first, so a row with both at zero gives -1.
    if (frame::EQreal(t.BO(k), 0.0f)) flag = -1;
    else if (frame::EQreal(t.HO(k), 0.0f)) flag = 1;
    else if (std::fabs(t.BO(k) + t.HO(k)) <= 1e-6f) flag = 0;
    // Only the first matching row counts: with +0.2/-0.1 it sets no flag, and the rules below
    // decide.
    break;
  }
  if (flag == NO_VALUE && frame::IsInSet(KR, SurfList45.fromOne(), NSurf45) > 0) flag = 0;
  if (flag == NO_VALUE) {
    // A surface that is not among the drawing surfaces has no side flag: the
    // positions decide for it.
    const int pr = frame::IsInSet(NR, LK.fromOne(), LKCount);
    const int pk = frame::IsInSet(KR, LK.fromOne(), LKCount);
    // The position tests come first because VL may be indexed only with a position found in LK.
    if (pr > 0 && pk > 0 && VL(pr) == -1 && VL(pk) == -1) {
      flag = 0;
    } else {
      // With ZR = 10 and ZK = 25 this list gives 1 and the next one -1; equal positions give 1 in
      // both.
      if (frame::IsInSet(KR, SurfList15.fromOne(), IL) > 0) flag = ZR <= ZK ? 1 : -1;
      if (flag == NO_VALUE && frame::IsInSet(KR, SurfList68.fromOne(), NSurf68) > 0) flag = ZK <= ZR ? 1 : -1;
    }
  }
  if (flag == NO_VALUE) {
    frame::printS(frame::utf8To866(" FLAGNL_M: Флаг расположения припуска не найден."));
    raiseDrawingMessage("E999");
  }
}

void GetFlagNL(int NR, int KR, float ZR, float ZK, int allowGiven, int given, int& flag) {
  // A given flag is passed on without a range check and bypasses the search with its E999.
  if (allowGiven != 0 && given != EMPTY_CELL) {
    flag = given;
    return;
  }
  FindFlagNL(NR, KR, ZR, ZK, flag);
}

// The zone stays T wide for every flag; T = 0.3 with flag 0 gives +0.15/-0.15.
void SplitTolByFlagNL(int flag, float T, float& upper, float& lower) {
  if (flag == 1) {
    upper = T;
    lower = 0.0f;
  } else if (flag == 0) {
    upper = T / 2.0f;
    lower = -T / 2.0f;
  } else {
    upper = 0.0f;
    lower = -T;
  }
}

void KNODOP(frame::Span<const float> factors) {
  TkrDims& t = TKR_DIMS;
  const int n = std::min(t.Ik, kDesignDimCapacity);
  // Dimensions beyond the end of the factor list count as factor 1.
  auto factor = [&](int k) { return k <= factors.count() ? std::fabs(factors(k)) : 1.0f; };
  for (int k = 1; k <= n; ++k) {
    // Equal deviations, normally both zero, mark a row as free; other rows keep theirs.
    if (!(std::fabs(t.BO(k) - t.HO(k)) < 1e-6f)) continue;
    // The start surface's kind: the root's for the root surface, else that of
    // the dimension that reaches it. A start surface no dimension reaches
    // (only when the connectivity fault did not stop the run) takes the root's.
    int startKind = t.MZLS(t.Ik + 1);
    // The root is the start surface of row 1, and its kind sits one place past the last dimension.
    if (t.KH(k) != t.KH(1)) {
      for (int l = 1; l <= n; ++l)
        if (t.KK(l) == t.KH(k)) {
          startKind = t.MZLS(l);
          break;
        }
    }
    const int endKind = t.MZLS(k);
    // A zero factor becomes 1 because the deviations are divided by f below.
    const float f = factor(k) == 0.0f ? 1.0f : factor(k);
    // The lookup uses the scaled size: with factor 2, P = 10 is looked up as 20, and a symmetric T
    // of 0.4 is stored as +0.1/-0.1.
    const float X = f * t.P(k);
    int flag = 0;
    FlagNL_ByKindClasses(startKind, endKind, X, flag);
    float T = 0.0f;
    if (frame::DebugSwitch)
      frame::writeDebugLine(FreeLine()
                                .text("@ ios,PDOP,iksw,RP,flagNL,X @")
                                .int2(DBF_STATUS)
                                .int2(Opt.ISO_OCT)
                                .int2(frame::FreeGradeIndex)
                                .real(X)
                                .int2(flag)
                                .real(T)
                                .line());
    FINDDOP_NOERR(DBF_STATUS, Opt.ISO_OCT, frame::FreeGradeIndex, X, flag, T);
    if (DBF_STATUS != 0) {
      raiseDrawingMessage("K010", {ErrC(1, frame::fitWidth(Opt.FREEDOP, 2) + "  "), ErrR(2, t.P(k)), ErrI(3, t.KK(k))},
                          t.TKRROW(k), 0);
      // After a failed lookup the row still runs through the steps below, with zero deviations.
      T = 0.0f;
    }
    float upper = 0.0f, lower = 0.0f;
    SplitTolByFlagNL(flag, T, upper, lower);
    if (frame::DebugSwitch)
      frame::writeDebugLine(FreeLine().text("RBO RHO @ RoundReal()").real(upper).real(lower).line());
    // Rounding comes before the division, so it is the scaled deviations that are rounded, not the
    // stored ones.
    upper = RoundReal(upper);
    lower = RoundReal(lower);
    t.BO(k) = upper / f;
    t.HO(k) = lower / f;
    if (frame::DebugSwitch) {
      frame::writeDebugLine(FreeLine().text("RBO RHO @ RoundReal()").real(upper).real(lower).line());
      frame::writeDebugLine(FreeLine()
                                .int2(t.KH(k))
                                .int2(t.KK(k))
                                .int2(startKind)
                                .int2(endKind)
                                .real(T)
                                .real(X)
                                .real(upper)
                                .real(lower)
                                .real(t.BO(k))
                                .real(t.HO(k))
                                .line());
    }
  }
}

// Equal magnitudes are tested first, so 0/0 gives "js" rather than "h " or "H ".
void FitLettersByDeviations(std::string& letters, float upper, float lower) {
  if (frame::EQreal(std::fabs(upper), std::fabs(lower))) letters = "js";
  else if (frame::EQreal(std::fabs(upper), 0.0f) && lower < 0) letters = "h ";
  else if (frame::EQreal(std::fabs(lower), 0.0f) && upper > 0) letters = "H ";
  else letters = "  ";
}

}  // namespace vz::kernel::input
