// The order of the candidate bases by runout, and the order of the part's
// runouts outward from the root of the runout tree.

#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/text_lib.h"
#include "kernel/graphs/runout_bases.h"
#include "kernel/graphs/runout_bases_detail.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vz::kernel::graphs {

using frame::ErrI;
using frame::FreeLine;
using namespace detail;

namespace {

/// Positions 0..n-1 of the candidates in ascending order of their keys;
/// equal keys keep their order.
std::vector<std::size_t> orderByKey(const std::vector<int>& keys) {
  std::vector<std::size_t> order(keys.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  return order;
}

int at(frame::Span<const int> list, int j) { return j >= 1 && j <= list.count() ? list(j) : 0; }

float at(frame::Span<const float> list, int j) { return j >= 1 && j <= list.count() ? list(j) : 0.0f; }

}  // namespace

int BazSrt_DET_ABS_BIEN_VALUES(const std::vector<int>& indBaz, std::span<const int> BKV) {
  if (indBaz.empty()) return kNoBase;
  std::vector<int> keys;
  keys.reserve(indBaz.size());
  for (int j : indBaz) keys.push_back(at(BKV, j));
  const std::vector<std::size_t> order = orderByKey(keys);
  int Nbaz = indBaz[order[0]];
  // Only the first two of the order are compared on a tie.
  if (order.size() > 1 && keys[order[1]] == keys[order[0]] && LPe(indBaz[order[1]]) > LPe(Nbaz))
    Nbaz = indBaz[order[1]];
  workLine(FreeLine().text("Nbaz=").int2(Nbaz).text(" SELECTED SURF base=").int2(LKe(Nbaz)).line());
  return Nbaz;
}

int BazSrt_ZAG_ABS_BIEN_VALUES(const std::vector<int>& indBaz, std::span<const int> /*BKV*/,
                               std::span<const float> BienValue) {
  if (indBaz.empty()) return kNoBase;
  std::vector<int> keys;
  keys.reserve(indBaz.size());
  // The runout in whole micrometres, as a 16-bit value.
  for (int j : indBaz) keys.push_back(static_cast<std::int16_t>(static_cast<int>(at(BienValue, j) * 1000.0f)));
  const std::vector<std::size_t> order = orderByKey(keys);
  int Nbaz = indBaz[order[0]];
  float best = LPe(Nbaz);
  for (std::size_t p = 1; p < order.size(); ++p) {
    const int cand = indBaz[order[p]];
    if (keys[order[p]] == keys[order[0]] && LPe(cand) > best) {
      Nbaz = cand;
      best = LPe(cand);
    }
  }
  workLine(FreeLine().text("ZAG_ABS_BIEN_VALUES Nbaz=").int2(Nbaz).text(" SELECTED SURF base=").int2(LKe(Nbaz)).line());
  return Nbaz;
}

namespace detail {

namespace {

struct Pair {
  int base = 0, measured = 0;
  float value = 0.0f;
  int row = 0, kind = 0, number = 0;
};

[[noreturn]] void orderStop(const char* textUtf8) {
  frame::printS(frame::utf8To866(textUtf8));
  frame::ERROUT("E999");
  frame::HALT(-13);  // E999 stops the run; this only makes sure of it
}

}  // namespace

void orderPairsFromRoot(FFBienCall& c) {
  workLine("BEGIN new Bien Sort Block in FFBien");
  if (BIENROOT == kRootUnset) {
    frame::printS(frame::utf8To866(" FFBIEN: Неожиданная ситуация с поиском корня для неуказанных биений."));
    frame::ERROUT("E999");
    return;
  }
  const int IIK = c.IIK();
  auto& kinds = c.lists->kinds;
  auto kindAt = [&](int i) -> int { return i <= kinds.count() ? kinds(i) : 0; };
  frame::Vector<Pair> placed, parked;
  std::vector<int> reached{BIENROOT};
  auto isReached = [&](int s) { return std::find(reached.begin(), reached.end(), s) != reached.end(); };
  auto reach = [&](int s) {
    if (!isReached(s)) reached.push_back(s);
  };
  std::vector<Pair> all;
  for (int i = 1; i <= IIK; ++i) all.push_back({c.BBKH(i), c.BBKK(i), c.KP(i), c.KTKR(i), kindAt(i), i});
  // First scan: the runouts whose base is reached stay in front.
  std::vector<char> unreached(all.size(), 0);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Pair& p = all[i];
    if (!isReached(p.base)) {
      if (p.measured == BIENROOT) reached.push_back(p.base);
      else unreached[i] = 1;
    } else {
      reach(p.measured);
    }
  }
  for (std::size_t i = 0; i < all.size(); ++i)
    if (!unreached[i]) placed.push_back(all[i]);
  // The others wait behind, last first; those measured at a reached surface
  // are turned round.
  for (std::size_t i = all.size(); i-- > 0;)
    if (unreached[i]) parked.push_back(all[i]);
  for (Pair& p : parked)
    if (isReached(p.measured)) std::swap(p.base, p.measured);
  // Passes: a waiting runout whose base is reached follows the placed ones.
  int passes = 0;
  bool moved = true;
  while (moved && !parked.empty()) {
    if (++passes >= 32766) orderStop(" FFBIEN: Неожиданная ситуация с сортировкой неуказанных биений.");
    moved = false;
    for (auto it = parked.begin(); it != parked.end();) {
      if (isReached(it->base)) {
        reach(it->measured);
        placed.push_back(*it);
        it = parked.erase(it);
        moved = true;
      } else {
        ++it;
      }
    }
  }
  // A runout the root never reaches (the runouts fall apart into pieces)
  // keeps its place at the end of the list and is named.
  for (const Pair& p : parked) {
    frame::ERROUT("W607", {ErrI(1, p.base), ErrI(2, p.measured), ErrI(3, BIENROOT)}, p.row, 0);
    placed.push_back(p);
  }
  for (int i = 1; i <= IIK; ++i) {
    const Pair& p = placed(i);
    c.BBKH(i) = p.base;
    c.BBKK(i) = p.measured;
    c.KP(i) = p.value;
    c.KTKR(i) = p.row;
    if (i <= kinds.count()) kinds(i) = p.kind;
    if (i <= c.lists->nums.count()) c.lists->nums(i) = p.number;
  }
  FreeLine l;
  l.text("Sort KEYz in nums:");
  for (int i = 1; i <= IIK && i <= c.lists->nums.count(); ++i) l.int2(c.lists->nums(i));
  workLine(l.line());
  BienRootMode = BienRootMode * BienRootMode;
  workLine("END new Bien Sort Block in FFBien   **********");
}

}  // namespace detail

}  // namespace vz::kernel::graphs
