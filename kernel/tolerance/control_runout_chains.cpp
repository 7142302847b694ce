#include "kernel/tolerance/control_runout_chains.h"

#include "kernel/frame/array_utils.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/graphs/chain_tables.h"
#include "kernel/graphs/runout_ring_pairs.h"
#include "kernel/graphs/tree_chains.h"
#include "kernel/input/control_card.h"
#include "kernel/input/runout_table.h"
#include "kernel/input/technology_tables.h"
#include "kernel/tolerance/result_tables.h"
#include "kernel/tolerance/scheme_tables.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace vz::kernel::tolerance {

namespace {

constexpr std::size_t kChainTextWidth = 40;
constexpr int kRunoutItemDirection = 99;
constexpr int kRevolutionClass = -1;
constexpr int kUnusedMember = -77;

int techCount() { return std::min(input::TTR_DIMS.NTTR, kEquationCapacity); }

int runoutEntryCount() { return std::min(input::IL, input::kRunoutDimCapacity); }

// Whether a runout entry of a surface of revolution measures surface s; one
// chain is recorded per such entry, so the count matters, not the entry.
int revolutionEntriesOn(int s) {
  int n = 0;
  for (int j = 1; j <= runoutEntryCount(); ++j)
    if (input::VL(j) == kRevolutionClass && input::LK(j) == s) ++n;
  return n;
}

// The scheme vertex of the end surface before the control row: the state
// the last of the first n dimensions made of it.
int endVertex(int surface, int n) {
  const auto& t = input::TTR_DIMS;
  const int a = frame::IsInSetFromEnd(surface, t.TK.fromOne(), n);
  return a > 0 ? VTK(a) : 0;
}

// The start surface's vertex: its last machined state, or the state of it
// that a later dimension used as its base.
int startVertex(int surface, int n) {
  const auto& t = input::TTR_DIMS;
  const int b = frame::IsInSetFromEnd(surface, t.TH.fromOne(), n);
  const int c = frame::IsInSetFromEnd(surface, t.TK.fromOne(), n);
  if (c > b) return VTK(c);
  return b > 0 ? VTH(b) : 0;
}

// "b12 +b5 +b7": the members joined by " +b", the leading " +" dropped.
std::string memberText(const graphs::ChainList& MSU, int count) {
  std::string text;
  for (int k = 2; k <= count; ++k) {
    text =
        std::string(frame::trimRight(text)) + " +b" + std::string(frame::trimBoth(frame::IntToStr(std::abs(MSU(k)))));
    if (text.size() > kChainTextWidth) text.resize(kChainTextWidth);
  }
  text = frame::fitWidth(text, kChainTextWidth);
  return frame::fitWidth(text.substr(2), kChainTextWidth);
}

bool roomForChain(int r, bool& reported) {
  if (r <= graphs::kControlRunoutTextCapacity) return true;
  if (!reported)
    frame::ERROUT("W549", {frame::ErrC(1, "KCepText"), frame::ErrI(2, graphs::kControlRunoutTextCapacity)});
  reported = true;
  return false;
}

void recordChain(int r, int i, const std::vector<float>& tolerances) {
  const auto& kk = input::KK_TABLES;
  auto& ikr = graphs::IKR;
  ikr.NOPKO(r) = kk.NopK(i);
  ikr.KOH(r) = kk.THK(i);
  ikr.KOK(r) = kk.TKK(i);
  const int n = CountDimsBeforeRowK(kk.TTRk(i));
  int A = endVertex(kk.TKK(i), n);
  int B = startVertex(kk.THK(i), n);
  if (A > B) std::swap(A, B);
  graphs::ChainList MSU("MSU");
  MSU.fill(kUnusedMember);
  int count = graphs::kSignModeRequest;
  graphs::MAKE_CEP_K(A, B, MSU, count, techCount());
  ikr.KCepText(r) = memberText(MSU, count);
  ikr.KCepRSS(r) = graphs::CalcRSSDopCepK(count, MSU.fromOne(), tolerances);
}

// Every pair of runout entries of surfaces of revolution on the item's two
// surfaces gives one chain; `record` takes the chain's number and the item.
template <class Record>
int forEachRunoutChain(Record record) {
  const auto& kk = input::KK_TABLES;
  int r = 0;
  bool fullReported = false;
  for (int i = 1; i <= std::min(kk.IKK, input::kKkCapacity); ++i) {
    if (kk.DrK(i) == kRunoutItemDirection) continue;
    const int pairs = revolutionEntriesOn(kk.THK(i)) * revolutionEntriesOn(kk.TKK(i));
    for (int p = 0; p < pairs; ++p) {
      if (!roomForChain(r + 1, fullReported)) break;
      record(++r, i);
    }
  }
  return r;
}

}  // namespace

int CountDimsBeforeRowK(int row) {
  const auto& t = input::TTR_DIMS;
  const int IT = techCount();
  for (int k = 1; k <= IT; ++k)
    if (t.TTR(k) >= row) return k - 1;
  return IT;
}

void ColRazmK() {
  auto& ikr = graphs::IKR;
  for (int r = 1; r <= graphs::kControlRunoutTextCapacity; ++r) ikr.KCepRSS(r) = -1.0f;
  frame::Vector<float> tolerances(kEquationCapacity);
  for (int k = 1; k <= kEquationCapacity; ++k) tolerances(k) = BienTexDop(k);
  ikr.IKRK = forEachRunoutChain([&](int r, int i) { recordChain(r, i, tolerances); });
}

void ListCntrlRingsK() {
  const auto& kk = input::KK_TABLES;
  auto& ikr = graphs::IKR;
  ikr.IKRK = forEachRunoutChain([&](int r, int i) {
    ikr.NOPKO(r) = kk.NopK(i);
    ikr.KOH(r) = kk.THK(i);
    ikr.KOK(r) = kk.TKK(i);
  });
  if (frame::DebugSwitch) frame::writeDebugLine(frame::FreeLine().text("IKRK = ").int2(ikr.IKRK).line());
}

}  // namespace vz::kernel::tolerance
