// The nominals and directions of the runout entries, and the values of the
// runouts given without one.

#include "kernel/frame/errout.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/grade_names.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/graphs/runout_bases.h"
#include "kernel/graphs/runout_bases_detail.h"
#include "kernel/input/tolerance_lookup.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vz::kernel::graphs {

using frame::ErrI;
using frame::ErrR;
using frame::FreeLine;
using frame::Opt;
using namespace detail;

void ffNomRad() {
  workLine("***ffNomRad***");
  const int IL = entryCount();
  for (int s = 1; s <= IL; ++s) {
    if (VLe(s) != -1) continue;
    float sum = LPe(s);
    int current = s;
    // A chain of references that comes back to an entry met before never
    // reaches an axis: it is reported like a chain that ends nowhere.
    frame::Vector<char> visited(IL + 1, 0);
    visited[s] = 1;
    while (true) {
      int q = 1;
      while (q <= IL && !(LKe(q) == LHe(current) && Dirs(q) == Dirs(s))) ++q;
      if (q > IL || (VLe(q) != 0 && visited[q])) {
        frame::ERROUT("K011", {ErrI(1, LKe(s)), ErrI(2, Dirs(s)), ErrI(3, LHe(current))}, rowOf(s), 2);
        break;
      }
      if (VLe(q) == 0) {
        LPe(s) = std::fabs(sum - LPe(q));
        LHe(s) = LKe(q);
        break;
      }
      visited[q] = 1;
      sum = sum + LPe(q);
      current = q;
    }
  }
}

void ffNomLin() {
  workLine("***ffNomLin***");
  const int IL = entryCount();
  float P = 0.0f;
  for (int i = 1; i <= IL; ++i)
    if (VLe(i) != -1 && std::fabs(LPe(i)) > std::fabs(P)) P = LPe(i);
  P = 0.5f * P;
  for (int i = 1; i <= IL; ++i)
    if (VLe(i) == 1) LPe(i) = P;
}

void ffDirOrder() {
  auto& DirArr = frame::DirectionList;
  DirArr.fill(kDirSlotFree);
  frame::Vector<int> dirs, counts;
  bool saidTen = false;
  for (int q = 1; q <= entryCount(); ++q) {
    if (LHe(q) == 0) continue;
    const auto it = std::find(dirs.begin(), dirs.end(), Dirs(q));
    if (it != dirs.end()) {
      ++counts[it - dirs.begin()];
      continue;
    }
    if (dirs.size() >= DirArr.size()) {
      // No room for an eleventh direction: its entries take no slot.
      if (!saidTen) frame::ERROUT("K006", {ErrI(1, static_cast<int>(DirArr.size()))}, rowOf(q), 0);
      saidTen = true;
      continue;
    }
    dirs.push_back(Dirs(q));
    counts.push_back(1);
    if (dirs.size() == DirArr.size() && !saidTen) {
      frame::ERROUT("K006", {ErrI(1, static_cast<int>(DirArr.size()))}, rowOf(q), 0);
      saidTen = true;
    }
  }
  std::vector<std::size_t> order(dirs.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return counts[a] > counts[b]; });
  for (std::size_t i = 0; i < order.size(); ++i) DirArr[i] = dirs[order[i]];
  FreeLine l;
  l.text("DirArr=");
  for (int d : DirArr) l.int2(d);
  workLine(l.line());
}

namespace detail {

namespace {

int deviationKind(int vlBase, int vlMeasured, bool sameDir) {
  if (vlBase == -1 && vlMeasured == -1) return sameDir ? kKindRadialRunout : kKindCoaxiality;
  if (vlBase == -1 || vlMeasured == -1) return sameDir ? kKindFlatness : kKindFaceRunout;
  return sameDir ? kKindFlatness : kKindParallelism;
}

/// The tolerance of a grade at a nominal; K002 when the tables have none.
float lookedUp(int grade, float nominal, float reported) {
  int status = 0;
  float tol = 0.0f;
  input::FINDDOP_NOERR(status, Opt.ISO_OCT, grade, nominal, 1, tol);
  if (status != 0) frame::ERROUT("K002", {ErrI(1, grade), ErrR(2, reported)});
  return tol;
}

}  // namespace

void runoutValues(FFBienCall& c) {
  const bool blank = c.tab == kTableBlank;
  auto gradeOf = [&](int j) { return blank && c.bkv(j) == 0 ? frame::FreeGradeIndexBlank : c.bkv(j); };
  for (int ii = 1; ii <= c.IIK(); ++ii) {
    if (c.KP(ii) > 0.0f || c.BBKH(ii) == kPairKeptOut) continue;
    for (int i = 1; i <= entryCount(); ++i) {
      if (LKe(i) != c.BBKK(ii)) continue;
      const int Nbaz1 = entryOf(c.BBKH(ii));
      // A base before heat treatment or coating is no entry of its own: the
      // runout is then classed as measured against a surface of its own kind.
      const int vlBase = Nbaz1 > 0 ? VLe(Nbaz1) : VLe(i);
      const bool sameDir = Nbaz1 == 0 || Dirs(Nbaz1) == Dirs(i);
      const int kind = deviationKind(vlBase, VLe(i), sameDir);
      if (!blank && ii <= c.lists->kinds.count()) c.lists->kinds(ii) = kind;
      const float NOM = LPe(i);
      const float RP = lookedUp(gradeOf(i), NOM, blank ? NOM : 2.0f * NOM);
      float compared = RP;
      if (Nbaz1 > 0) {
        const float Pbaz = lookedUp(gradeOf(Nbaz1), LPe(Nbaz1), LPe(Nbaz1));
        if (kind == kKindCoaxiality) compared = (RP + Pbaz) / 2.0f;
        else if (kind != kKindRadialRunout) compared = blank ? std::min(RP, Pbaz) : std::max(RP, Pbaz);
      }
      workLine(FreeLine().text("OCT END_of_BIEN_VALUE_CALC_BIEN_DIM:").real(compared).line());
      c.KP(ii) = BIEN_CURRENT_MODE != 0 ? BIEN_CURRENT_VALUE : frame::GetHKLValue(BIEN_CURRENT_CLASS_HKL);
      if (blank) c.KP(ii) = -c.KP(ii);
      workLine(FreeLine().text(" EndBienValue KP(ii)=").real(c.KP(ii)).line());
    }
  }
}

}  // namespace detail

}  // namespace vz::kernel::graphs
