/*
 * Turns the member sum of a chain into a chain weight, hands the weights of the stored chains to
 * their edges by one of two rules, and merges the two resulting weights of an edge. Both rules
 * walk CEP_TABLE by position: the members of chain i begin where those of chain i - 1 end. They
 * only raise or set entries, so the weight column must be zeroed before they run.
 */
#include "kernel/graphs/chain_weights.h"

#include "kernel/frame/free_format.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"

#include <algorithm>
#include <string>

namespace vz::kernel::graphs {

namespace {

int& weightAt(frame::Span<int> W, int edge) {
  // W is indexed by T edge from 1; a member outside the column would be a
  // chain of an unknown edge, which the chain search never stores.
  static int sink = 0;
  // The sink is zeroed on each such access, so a stray edge reads as 0 and whatever is written to
  // it is lost.
  if (edge < 1 || edge > W.count()) return sink = 0;
  return W(edge);
}

void printStore(const CepTable& s, const char* mark) {
  if (!frame::DebugSwitch) return;
  frame::writeDebugLine(
      frame::FreeLine().text(std::string(mark) + "    I    CEP KCEP(i)=VES VCEP(i)=C   IKCEP=").int2(s.IKCEP).line());
  for (int i = 1; i <= s.NCEPM; ++i) {
    frame::FreeLine l;
    l.int2(i).int2(s.CEP(i));
    if (i <= s.IKCEP) l.int2(s.KCEP(i)).int2(s.VCEP(i));
    frame::writeDebugLine(l.line());
  }
}

// The chain that holds position d of CEP: the first whose cumulative member
// count is not below d.
int chainAtPosition(const CepTable& s, int d, int& end) {
  end = 0;
  for (int c = 1; c <= s.IKCEP; ++c) {
    // end becomes the position of the chain's last member. With lengths 2 and 3, d = 3 passes end
    // = 2 and returns chain 2 with end = 5.
    end += s.KCEP(c);
    if (end >= d) return c;
  }
  return 0;
}

// first must be the position of x's first member. Removing chain 1 from lengths 2 and 3 moves
// CEP(3..5) to CEP(1..3) and leaves NCEPM = 3.
void removeChain(CepTable& s, int x, int first) {
  const int k = s.KCEP(x);
  for (int j = first; j + k <= s.NCEPM; ++j) s.CEP(j) = s.CEP(j + k);
  for (int c = x; c < s.IKCEP; ++c) {
    s.KCEP(c) = s.KCEP(c + 1);
    s.VCEP(c) = s.VCEP(c + 1);
  }
  s.KCEP(s.IKCEP) = 0;
  s.VCEP(s.IKCEP) = 0;
  --s.IKCEP;
  s.NCEPM -= k;
}

}  // namespace

float quasiSumStep(float sum, int w) { return sum + static_cast<float>(w); }

int chainWeight(float sum, int w, std::int32_t& scale, int t) {
  scale = kChainScale;
  if (frame::DebugSwitch) {
    frame::writeDebugLine(
        frame::FreeLine().text("        TS1,nn,RKVes,scale, ip:").real(sum).int2(1).int2(w).int4(scale).int2(t).line());
    frame::writeDebugLine(frame::FreeLine()
                              .text(frame::utf8To866("BUTRIM. Накопленная квазисумма весов всех ребер Крат.цепи"))
                              .int2(t)
                              .text(" =")
                              .real(sum)
                              .line());
  }
  // Widened to 64 bits because the product may not fit in 32.
  const std::int64_t product = static_cast<std::int64_t>(w) * scale;
  // The added 0.5 makes the later truncation round: a product of 1000 over a sum of 6 gives 167.17
  // and so 167. The negated comparison below also sends infinity and NaN to kWeightMax.
  const float ves = 0.5f + static_cast<float>(product) / sum;
  // A heavy link closed by light edges is the strongest case there is: it
  // saturates at the largest weight, like the edge weights do.
  if (!(ves < static_cast<float>(kWeightMax))) return kWeightMax;
  return std::max(0, static_cast<int>(ves));
}

void maximumRule(CepTable& store, std::span<int> W) {
  printStore(store, "N");
  int s = 1;
  for (int i = 1; i <= store.IKCEP; ++i) {
    for (int j = s; j < s + store.KCEP(i); ++j) {
      int& w = weightAt(W, store.CEP(j));
      // An edge in chains of weight 30 and 50 ends with 50, whatever their order.
      if (w < store.VCEP(i)) w = store.VCEP(i);
    }
    s += store.KCEP(i);
  }
}

// Take chains {1,2} of weight 50, {2,3} of 20 and {4} of 10. The first sets edges 1 and 2 to 50
// and lifts the second to 50 through edge 2; the second then sets edge 3 to 50, and edge 4 gets
// 10. Each round removes one chain, so the loop ends.
void spreadRule(CepTable& store, std::span<int> W) {
  if (store.IKCEP < 1) return;
  printStore(store, "?");
  for (;;) {
    int x = 0, first = 1, pos = 1;
    for (int c = 1; c <= store.IKCEP; ++c) {
      // The strict comparison gives ties to the earlier chain. Lifted chains carry the current
      // maximum, so they are fixed before lighter ones.
      if (store.VCEP(c) > 0 && (x == 0 || store.VCEP(c) > store.VCEP(x))) {
        x = c;
        first = pos;
      }
      pos += store.KCEP(c);
    }
    if (x == 0) return;  // no chain with a weight above 0 is left
    const int b = store.VCEP(x);
    const int last = first + store.KCEP(x) - 1;
    frame::FreeLine fixed;
    fixed.text(" CEP(j)=");
    for (int u = first; u <= last; ++u) {
      weightAt(W, store.CEP(u)) = b;
      fixed.int2(store.CEP(u));
    }
    if (frame::DebugSwitch) frame::writeDebugLine(fixed.line());
    if (store.IKCEP < 2) return;
    // The mark -1 keeps the chain from being lifted by its own edges below.
    store.VCEP(x) = -1;
    for (int d = 1; d <= store.NCEPM; ++d) {
      bool shared = false;
      for (int u = first; u <= last && !shared; ++u) shared = store.CEP(d) == store.CEP(u);
      if (!shared) continue;
      int end = 0;
      const int c = chainAtPosition(store, d, end);
      if (c == 0) continue;
      if (store.VCEP(c) != -1) store.VCEP(c) = b;
      if (frame::DebugSwitch)
        frame::writeDebugLine(frame::FreeLine()
                                  .text("  i=")
                                  .int2(d)
                                  .text("  kcep(ik)=")
                                  .int2(store.KCEP(c))
                                  .text(" ikend=")
                                  .int2(end)
                                  .line());
    }
    removeChain(store, x, first);
  }
}

std::int32_t precedenceOffset(std::int32_t scale, std::int32_t KMAX, bool switch6) {
  // With KMAX added, even a design weight of 1 ends above the largest allowance weight, unless the
  // cap at kWeightMax cuts in.
  const std::int32_t offset = switch6 ? 0 : scale + KMAX;
  if (frame::DebugSwitch) {
    if (switch6) frame::writeDebugLine(frame::FreeLine().text(" ffIPOST=0").line());
    else frame::writeDebugLine(frame::FreeLine().text(" ffIPOST=scale+KMAX=").int4(offset).line());
  }
  return offset;
}

int combineEdgeWeight(std::int32_t ffIPOST, int& w2, int w3) {
  // The raised value is written back through w2. With an offset of 1040, w2 = 5 and w3 = 40 give
  // 1045; w2 = 0 stays 0 and gives 40. The sum is formed in 64 bits so it cannot overflow before
  // the cap.
  if (w2 != 0) w2 = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(ffIPOST) + w2, kWeightMax));
  if (w2 != 0) return w2;
  if (w3 != 0) return w3;
  return 1;
}

}  // namespace vz::kernel::graphs
