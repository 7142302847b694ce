/*
 * Settles the bases of one body's runouts in phases that FFBien runs in a fixed order: set-up,
 * candidate bases, root, completion of the list, values and, for the part, the order from the
 * root. The phases share one FFBienCall, whose accessors change the caller's lists in place. Each
 * phase builds on the earlier ones: the candidate step fills indBaz and marks entries in flagb,
 * rootBase picks Nbaz, and completion measures the remaining surfaces from that entry. The part's
 * call also prepares nominals and the root that a later blank call reads.
 */
#include "kernel/graphs/runout_bases.h"

#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/graphs/runout_bases_detail.h"
#include "kernel/input/drawing_set_checks.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/runout_table.h"

#include <algorithm>
#include <string>

namespace vz::kernel::graphs {

using frame::ErrI;
using frame::FreeLine;
using frame::Opt;

namespace detail {

namespace {

[[noreturn]] void roomStop(const char* name, long capacity) {
  frame::ERROUT("ESYS", frame::internalErrorParams(std::string("Graphs, runout list ") + name,
                                                   static_cast<std::int32_t>(capacity)));
  frame::HALT(-13);  // going on would write beyond the caller's list
}

}  // namespace

int& pairAt(frame::Span<int> list, int i, const char* name) {
  if (i < 1 || i > list.count()) roomStop(name, static_cast<long>(list.size()));
  return list(i);
}

float& pairAt(frame::Span<float> list, int i, const char* name) {
  if (i < 1 || i > list.count()) roomStop(name, static_cast<long>(list.size()));
  return list(i);
}

int entryCount() { return input::IL; }
int& LKe(int j) { return input::LK(j); }
int& LHe(int j) { return input::BIEN_TABLES.LH(j); }
float& LPe(int j) { return input::BIEN_TABLES.LP(j); }
int VLe(int j) { return input::VL(j); }
int Dirs(int j) { return input::BIEN_TABLES.LDIR(j); }
int rowOf(int j) { return input::BIEN_TABLES.LROW(j); }

int entryOf(int s) {
  for (int j = 1; j <= entryCount(); ++j)
    if (LKe(j) == s) return j;
  return 0;
}

// Keeps candidates unique and in the order found. The order matters: the sorts are stable, and
// with an option base the front entry wins.
void FFBienCall::addBase(int j) {
  if (std::find(indBaz.begin(), indBaz.end(), j) == indBaz.end()) indBaz.push_back(j);
}

void workLine(const std::string& line) {
  if (frame::DebugSwitch) frame::writeDebugLine(RunoutPrintPrefix + line);
}

}  // namespace detail

using namespace detail;

namespace {

std::string listLine(const char* label, int n, auto value) {
  FreeLine l;
  l.text(label);
  for (int i = 1; i <= n; ++i) l.int2(value(i));
  return l.line();
}

/// An option base among the entry surfaces: its entry becomes the only
/// candidate; otherwise the option is dropped (with its warning).
void optionBase(FFBienCall& c, int& base, const char* code, bool warnUnset) {
  if (base == 0) return;
  const int j = entryOf(base);
  if (j == 0) {
    // The blank drops an unset option (kNoBase) silently; the part warns about that one too.
    if (warnUnset || base != kNoBase) frame::ERROUT(code, {ErrI(1, base)});
    // Clears the option itself, since base is a reference into Opt. rootBase later reads a nonzero
    // option as "its entry is at the front of indBaz".
    base = 0;
    return;
  }
  // scanGiven and basesOfGiven may still append further candidates, so the option's entry prevails
  // by standing first, not by standing alone.
  c.indBaz = {j};
}

void setUp(FFBienCall& c) {
  const int IL = entryCount();
  c.BKV.assign(IL, 0);
  c.BienValue.assign(IL, 0.0f);
  c.flagb.assign(IL, 0);
  if (c.tab == kTablePart) {
    // The part's grades are listed per entry, so BBKV must have room for all IL entries, or pairAt
    // stops the run.
    for (int j = 1; j <= IL; ++j) c.bkv(j) = c.BBKV(j);
    optionBase(c, Opt.BIEN_DET_BASE, "WBAD", true);
    BIEN_CURRENT_CLASS_HKL = Opt.BIEN_DET_CLASS_HKL;
    BIEN_CURRENT_MODE = Opt.BIEN_DET_MODE;
    BIEN_CURRENT_VALUE = Opt.BIEN_DET_VALUE;
    // Until the order is made every runout keeps its own number, so that a
    // call that ends early still leaves a complete numbering.
    for (int i = 1; i <= c.IIK() && i <= c.lists->nums.count(); ++i) c.lists->nums(i) = i;
    return;
  }
  RunoutPrintPrefix = "ZAG ";
  optionBase(c, Opt.BIEN_ZAG_BASE, "WBAZ", false);
  BIEN_CURRENT_CLASS_HKL = Opt.BIEN_ZAG_CLASS_HKL;
  BIEN_CURRENT_MODE = Opt.BIEN_ZAG_MODE;
  BIEN_CURRENT_VALUE = Opt.BIEN_ZAG_VALUE;
  auto take = [&](int s, int i) {
    for (int j = 1; j <= IL; ++j) {
      if (LKe(j) != s) continue;
      // An entry takes its first grade as it comes; after that only a smaller grade of at least 1
      // replaces it, and the value moves with the grade. Grades 9, 7, 0 in turn leave 7.
      if (c.bkv(j) == 0 || (c.BBKV(i) >= 1 && c.BBKV(i) < c.bkv(j))) {
        c.bkv(j) = c.BBKV(i);
        c.value(j) = c.KP(i);
      }
    }
  };
  for (int i = 1; i <= c.IIK(); ++i) {
    // A base of -1 falls between the two cases: it is not recorded as given here, nor counted in
    // noBaseCount below.
    if (c.BBKH(i) >= 1) {
      c.ZAG_setBienH.push_back(c.BBKH(i));
      c.ZAG_setBienK.push_back(c.BBKK(i));
    }
    if (c.BBKH(i) != 0) take(c.BBKH(i), i);
    else ++c.noBaseCount;
    take(c.BBKK(i), i);
  }
}

// Steps 1 and 3 of the candidate choice: the given deviations and their bases.
void scanGiven(FFBienCall& c) {
  const int IL = entryCount();
  const bool revolution = Opt.DETAIL_3D_TYPE == 1 || c.passMode == -1;
  const bool flat = Opt.DETAIL_3D_TYPE == 0 || c.passMode == 1;
  for (int i = 1; i <= c.IIK(); ++i) {
    if (c.BBKH(i) == 0) continue;
    int j = 1;
    while (j <= IL && LKe(j) != c.BBKK(i)) ++j;
    if (j > IL) {
      if (c.tab == kTablePart) frame::ERROUT("K053", {ErrI(1, c.BBKK(i))}, c.KTKR(i), 0);
      continue;
    }
    // The flag marks a surface that already has its runout: fallback passes over it and
    // completePart adds none for it.
    if (VLe(j) == -1) {
      c.flag(j) = 1;
      if (revolution) c.addBase(j);
    } else if (VLe(j) == 1) {
      c.flag(j) = 1;
      if (flat) c.addBase(j);
    }
  }
}

void basesOfGiven(FFBienCall& c) {
  const int IL = entryCount();
  for (int i = 1; i <= c.IIK(); ++i) {
    if (c.BBKH(i) == 0) continue;
    for (int j = 1; j <= IL; ++j) {
      if (LKe(j) != c.BBKH(i)) continue;
      const int v = VLe(j);
      // The first pass takes bases of the kind that suits DETAIL_3D_TYPE. The retry lets in the
      // other kind: type 1 retries with passMode -1, which admits entries with VL 1, and type 0
      // with passMode 1, which admits VL -1.
      if ((Opt.DETAIL_3D_TYPE == 1 && v == -1) || (c.passMode == 1 && v == -1) || (c.passMode == -1 && v == 1) ||
          (Opt.DETAIL_3D_TYPE == 0 && v == 1))
        c.addBase(j);
    }
  }
}

void exclusions(FFBienCall& c) {
  const int IL = entryCount();
  for (int j = 1; j <= IL; ++j) {
    if (VLe(j) == 0) {
      c.flag(j) = 1;
    } else if (c.tab == kTablePart && c.bkv(j) == 0) {
      // An entry without a grade borrows the highest grade found among the entries of the same
      // surface.
      for (int k = 1; k <= IL; ++k)
        if (LKe(k) == LKe(j)) c.bkv(j) = std::max(c.bkv(j), c.bkv(k));
    }
    if (c.tab != kTableBlank) continue;
    bool stopped = false;
    // Looks for the first runout that starts from or measures this surface. On the way it strikes
    // out start surfaces that belong to a VL 0 entry, so that completeBlank cannot choose them as
    // KOR, and lends the entry a missing grade.
    for (int k = 1; k <= c.IIK() && !stopped; ++k) {
      if (c.LHH(k) == LKe(j) && VLe(j) == 0) c.LHH(k) = -1;
      if (c.LHH(k) == LKe(j) && c.bkv(j) == 0) c.bkv(j) = c.BBKV(k);
      stopped = c.LHH(k) == LKe(j) || c.BBKK(k) == LKe(j);
    }
    if (!stopped) c.flag(j) = 1;
  }
}

void fallback(FFBienCall& c) {
  const bool revolution = Opt.DETAIL_3D_TYPE != 0;
  for (int j = 1; j <= entryCount(); ++j) {
    if (c.flag(j) == 1) continue;
    const bool face = VLe(j) == 1;
    // With a nonzero type, faces go to the reserve and the other entries become candidates; with
    // type 0 it is the reverse. The reserve serves only when the preferred kind yields nothing.
    if (face == revolution) c.reserve.push_back(j);
    else c.indBaz.push_back(j);
  }
  if (c.indBaz.empty()) c.indBaz = c.reserve;
}

/// Phase 2; false when the part's call ends here (every runout but one given).
bool candidateBases(FFBienCall& c, int& BienAllSet) {
  c.passMode = 0;
  while (true) {
    if ((c.tab == kTablePart && c.IIK() >= 1) || (c.tab == kTableBlank && c.noBaseCount < c.IIK())) {
      scanGiven(c);
      // With one runout fewer than entries, each entry but one can have its own, for example 4
      // runouts for 5 entries. The part then returns before the root step, so BIENROOT stays
      // untouched and the numbering from setUp stands; the blank goes on.
      if (c.IIK() + 1 == entryCount()) {
        BienAllSet = 1;
        if (c.tab == kTablePart) return false;
      }
      basesOfGiven(c);
    }
    exclusions(c);
    if (!c.indBaz.empty()) break;
    if (c.passMode != 0) {
      c.NO_SET_BIEN = 1;
      fallback(c);
      break;
    }
    // One retry at most: a nonzero passMode sends the next empty result to fallback, which ends
    // the loop.
    c.passMode = Opt.DETAIL_3D_TYPE != 0 ? -1 : 1;
  }
  workLine(listLine(" indBaz:", c.indBaz.count(), [&](int i) { return c.indBaz(i); }));
  FreeLine l;
  l.text(c.tab == kTablePart ? "DETAIL  NO_SET_BIEN=" : "ZAGOT   NO_SET_BIEN=")
      .int4(c.NO_SET_BIEN)
      .text(" ibaz=")
      .int2(c.indBaz.count())
      .text("IIK=")
      .int2(c.IIK());
  workLine(l.line());
  return true;
}

/// Phase 4; false when there is no base at all.
bool rootBase(FFBienCall& c) {
  bool fromList = false;
  // The list of additional bases is consulted only if the blank has fewer runouts than candidates,
  // or if the candidates came from fallback.
  if (c.tab == kTableBlank && input::dopBASESCount > 0 && (c.IIK() < c.indBaz.count() || c.NO_SET_BIEN == 1)) {
    for (int b = 1; b <= input::dopBASESCount && !fromList; ++b) {
      const int s = input::dopBASES(b);
      int at = 0;
      for (int j = 1; j <= std::min(c.IIK(), entryCount()) && at == 0; ++j)
        if (LKe(j) == s) at = j;
      for (int i = 1; i <= c.IIK() && at == 0; ++i)
        if (c.BBKK(i) == s) at = i;
      if (at == 0) continue;
      // Set without asking BienRootMode, so a listed surface can move the root even after the
      // part's order has fixed it.
      BIENROOT = s;
      c.Nbaz = at;
      fromList = true;
      workLine(FreeLine().text(" BEGIN new mode with BIENBASELIST:").int2(s).line());
    }
  }
  if (!fromList) {
    if (c.indBaz.empty()) return false;
    const bool fixed = c.tab == kTablePart ? Opt.BIEN_DET_BASE != 0 : Opt.BIEN_ZAG_BASE != 0;
    if (fixed) c.Nbaz = c.indBaz.front();
    else if (c.tab == kTablePart) c.Nbaz = BazSrt_DET_ABS_BIEN_VALUES(c.indBaz, c.BKV);
    else c.Nbaz = BazSrt_ZAG_ABS_BIEN_VALUES(c.indBaz, c.BKV, c.BienValue);
  }
  // Nbaz indexes the entry tables from here on, so a number outside 1..IL must not get past this
  // line.
  if (c.Nbaz < 1 || c.Nbaz > entryCount()) return false;
  // orderPairsFromRoot squares the mode, turning -1 into 1; after that a blank call leaves the
  // part's root in place here.
  if (BienRootMode == kRootModeOpen) BIENROOT = LKe(c.Nbaz);
  workLine(FreeLine().text(" BIENROOT =").int2(BIENROOT).line());
  return true;
}

/// The base of an added runout: the surface itself before heat treatment or
/// coating, otherwise the base of the body.
int addedBase(int s, int base) {
  // 215 gives 15 and 437 gives 37, while 200, 400 and 600 fall outside both ranges and take the
  // base.
  if (s > 200 && s <= 399) return s - 200;
  if (s > 400 && s <= 599) return s - 400;
  return base;
}

void completePart(FFBienCall& c) {
  const int IL = entryCount();
  const int given = c.IIK();
  // Marks every entry of a measured surface; scanGiven marked only the first one it met.
  for (int i = 1; i <= given; ++i) {
    bool coveredBase = false;
    for (int k = 1; k <= given && !coveredBase; ++k) coveredBase = c.BBKK(k) == c.BBKH(i);
    for (int j = 1; j <= IL; ++j) {
      if (LKe(j) == c.BBKK(i)) c.flag(j) = 1;
      if (coveredBase && LKe(j) == c.BBKH(i)) c.flag(j) = 1;
    }
  }
  const int baseSurf = LKe(c.Nbaz);
  std::vector<int> scratch;
  for (int j = 1; j <= IL; ++j) {
    if (c.flag(j) == 1 || LKe(j) == baseSurf) continue;
    const int n = c.IIK() + 1;
    c.BBKK(n) = LKe(j);
    c.BBKH(n) = addedBase(LKe(j), baseSurf);
    // A value of 0 means none given, which is what makes runoutValues fill it in.
    c.KP(n) = 0.0f;
    c.KTKR(n) = 0;
    c.IIK() = n;
    int result = 0;
    input::FindCycleFromEdge(c.lists->BBKH, c.lists->BBKK, n, scratch, n, result);
    // A runout that closes a cycle is taken back: its pair is zeroed and the count restored, so
    // the next entry reuses the slot.
    if (result == input::kCycleFound) {
      c.BBKH(n) = c.BBKK(n) = 0;
      c.IIK() = n - 1;
    }
  }
}

void completeBlank(FFBienCall& c) {
  // KOR becomes the first start surface that no runout measures, or stays -1. With measured
  // surfaces 3, 5, 7 and starts 5, 3, 1, the first two are struck out and KOR is 1.
  int KOR = -1;
  for (int i = 1; i <= c.IIK() && KOR == -1; ++i) {
    if (c.LHH(i) == -1) continue;
    for (int k = 1; k <= c.IIK(); ++k)
      if (c.LHH(i) == c.BBKK(k)) c.LHH(i) = -1;
    if (c.LHH(i) != -1) KOR = c.LHH(i);
  }
  workLine(FreeLine().text("KOR=").int2(KOR).line());
  const int baseSurf = LKe(c.Nbaz);
  auto isGivenSurf = [&](int s) {
    return std::find(c.ZAG_setBienH.begin(), c.ZAG_setBienH.end(), s) != c.ZAG_setBienH.end() ||
           std::find(c.ZAG_setBienK.begin(), c.ZAG_setBienK.end(), s) != c.ZAG_setBienK.end();
  };
  for (int i = 1; i <= c.IIK(); ++i) {
    if (c.BBKH(i) >= 1) continue;
    c.BBKH(i) = Get_Good_ZAG_Base(c.BBKK(i), baseSurf, KOR, c.indBaz);
    // A runout at a surface already named in a given runout is tied to KOR instead of the base.
    // The base surface itself is tied to KOR only with an option base or when no runout was given.
    if (Opt.BIEN_ZAG_BASE == 0 && !c.ZAG_setBienH.empty()) {
      if (isGivenSurf(c.BBKK(i))) c.BBKH(i) = KOR;
    } else {
      if (c.BBKK(i) == baseSurf) c.BBKH(i) = KOR;
      if (isGivenSurf(c.BBKK(i))) c.BBKH(i) = KOR;
    }
  }
}

}  // namespace

// If surf and cand are both 3 and the candidates lie on surfaces 3 and 7, the result is 7; kor is
// tried only when no candidate differs.
int Get_Good_ZAG_Base(int surf, int cand, int kor, const std::vector<int>& indBaz) {
  if (cand != surf) return cand;
  for (int j : indBaz)
    if (j >= 1 && j <= entryCount() && LKe(j) != surf) return LKe(j);
  if (kor != surf) return kor;
  workLine(FreeLine()
               .text("ERROR Get_Good_ZAG_Base:")
               .int2(surf)
               .int2(cand)
               .int2(kor)
               .int2(static_cast<int>(indBaz.size()))
               .line());
  return 0;
}

int FFBien(int tab, RunoutPairLists& lists) {
  if (entryCount() > kRunoutEntryLimit) frame::ERROUT("E999");
  if (tab != kTablePart && tab != kTableBlank) {
    frame::printS("FFBIEN tab=" + std::string(frame::trimLeft(frame::IntToStr(tab))));
    frame::ERROUT("E999");
    return 0;
  }
  FFBienCall c;
  c.tab = tab;
  c.lists = &lists;
  int BienAllSet = 0;
  setUp(c);
  workLine(FreeLine().text("ffbien********* tab=").int2(tab).int2(Opt.DETAIL_3D_TYPE).line());
  if (!candidateBases(c, BienAllSet)) return BienAllSet;
  if (tab == kTablePart) {
    // ffNomRad must come first, because it sums the nominals along the reference chains and
    // ffNomLin then overwrites those of the faces. Both precede rootBase, which breaks grade ties
    // by nominal. The blank reuses the results; a second run would derive them from values already
    // derived.
    ffNomRad();
    ffNomLin();
    ffDirOrder();
  }
  if (!rootBase(c)) {
    // Nothing can be a base: the runouts stay as given, in their order.
    frame::ERROUT("W606", {ErrI(1, tab)});
    return BienAllSet;
  }
  if (tab == kTablePart) completePart(c);
  else completeBlank(c);
  // Runs after completion, so that added runouts get values too, and before the ordering, which
  // carries each value and kind along with its pair.
  runoutValues(c);
  if (tab == kTablePart) orderPairsFromRoot(c);
  workLine("End CLASSIC SUBROUTINE FFBien");
  return BienAllSet;
}

}  // namespace vz::kernel::graphs
