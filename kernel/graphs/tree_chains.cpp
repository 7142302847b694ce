#include "kernel/graphs/tree_chains.h"

#include "kernel/frame/free_format.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/runout_table.h"
#include "kernel/input/technology_tables.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace vz::kernel::graphs {

namespace {

enum class SearchKind { Tree, ControlCard };

/// The two stacks of one walk: the vertex each step left and the one it reached.
struct WalkSteps {
  frame::Array<int, kChainListSize + 1> left{};
  frame::Array<int, kChainListSize + 1> reached{};
};

void debugMembers(std::string_view head, const ChainList& MSU, int ISS) {
  frame::FreeLine line;
  line.text(head);
  for (int s = 2; s <= ISS; ++s) line.int2(MSU(s));
  frame::writeDebugLine(line.line());
}

void signModePrintout(SearchKind kind, int A, int B, const ChainList& MSU, int ISS) {
  if (!frame::DebugSwitch) return;
  const std::string title = frame::utf8To866("---- выявление размерных цепей для контр. карты---");
  if (kind == SearchKind::Tree) {
    frame::writeDebugLine(frame::FreeLine().text(title).line());
    frame::writeDebugLine(frame::FreeLine().text(frame::utf8To866(" цепь: ")).int2(A).int2(B).line());
    debugMembers(" MSU:", MSU, ISS);
    return;
  }
  frame::FreeLine line;
  line.text(" *&* MAKE_CEP_K.INSIDE " + title + frame::utf8To866(" цепь: ")).int2(A).int2(B).text(" MSU:");
  for (int s = 2; s <= ISS; ++s) line.int2(MSU(s));
  frame::writeDebugLine(line.line());
}

/// The neighbours of every vertex in ascending order, taken from TTREE_ADJ
/// once for all the searches that follow until the matrix changes: each
/// equation of a direction searches its chain in the same tree.
struct Neighbours {
  std::uint64_t version = ~std::uint64_t{0};
  std::vector<std::vector<int>> of;
};

const std::vector<std::vector<int>>& neighbours() {
  static Neighbours n;
  const VertexMatrix& adj = TTREE_ADJ;
  if (n.version == adj.version()) return n.of;
  n.of.assign(VertexMatrix::kSide, {});
  adj.forEachNonZero([&](int a, int b, std::int16_t) { n.of[static_cast<std::size_t>(a)].push_back(b); });
  n.version = adj.version();
  return n.of;
}

/// Walks from B to A over TTREE_ADJ, the candidates of the current vertex
/// 1..IT + 1 in ascending order, skipping a vertex that a step of the path
/// left, and taking the last step back when a vertex is exhausted. Returns
/// false (ISS = 0) when no path exists. The candidates come from the
/// neighbour lists, so a vertex costs its neighbours instead of every
/// vertex, and the test whether a vertex was left by a step is a count.
bool walkTree(int A, int B, ChainList& MSU, int& ISS, int IT, WalkSteps& w) {
  const VertexMatrix& adj = TTREE_ADJ;
  const int lastVertex = IT + 1;
  if (B < 0 || B >= VertexMatrix::kSide) {
    // A start outside the matrix: its first candidate is looked up in the
    // matrix, which stops the run; without candidates there is no path.
    if (lastVertex >= 1) static_cast<void>(adj(B, 1));
    ISS = 0;
    return false;
  }
  const auto& next = neighbours();
  std::vector<int> leftCount(VertexMatrix::kSide, 0);  ///< steps 1..ISS that left each vertex
  ISS = 1;
  w.left[1] = 0;
  w.reached[1] = B;
  ++leftCount[0];
  int current = B;
  int cand = 0;
  for (;;) {
    const std::vector<int>& row = next[static_cast<std::size_t>(current)];
    auto it = std::upper_bound(row.begin(), row.end(), cand);
    while (it != row.end() && *it <= lastVertex && leftCount[static_cast<std::size_t>(*it)] > 0) ++it;
    if (it == row.end() || *it > lastVertex) {
      // A vertex count beyond the matrix: its next candidate, past every
      // neighbour, is looked up in the matrix, which stops the run.
      if (lastVertex >= VertexMatrix::kSide) static_cast<void>(adj(current, VertexMatrix::kSide));
      // The current vertex is exhausted: take back the last step.
      cand = w.reached[ISS];
      current = w.left[ISS];
      --leftCount[static_cast<std::size_t>(current)];
      --ISS;
      if (ISS < 1) {
        ISS = 0;
        return false;
      }
      continue;
    }
    cand = *it;
    ++ISS;
    if (ISS > lastVertex || ISS >= kChainListSize) {
      ISS = 0;
      return false;
    }
    w.left[ISS] = current;
    w.reached[ISS] = cand;
    ++leftCount[static_cast<std::size_t>(current)];
    MSU(ISS) = adj(current, cand);
    current = cand;
    if (cand == A) return true;
    cand = 0;
  }
}

void chainSearch(SearchKind kind, int A, int B, ChainList& MSU, int& ISS, int IT) {
  const bool signMode = ISS == kSignModeRequest;
  const int cleared = kind == SearchKind::Tree ? IT : kTechDimCapacity;
  for (int i = 1; i <= cleared && i <= kTechDimCapacity; ++i) WTMR(i) = 0;
  if (!signMode) MSU(1) = KZ_ADJ(A, B) != 0 ? IT + KZ_ADJ(A, B) : 0;
  WalkSteps w;
  if (!walkTree(A, B, MSU, ISS, IT, w)) return;
  for (int s = 2; s <= ISS; ++s) {
    const int m = MSU(s);
    const bool down = w.reached[s] < w.reached[s - 1];
    WTMR(m) = down ? -1 : 1;
    if (signMode && down) MSU(s) = -MSU(s);
  }
  if (signMode) signModePrintout(kind, A, B, MSU, ISS);
}

// ---- runout removal

void removalPrintout(int nEQUOTION, int PrKK, int ISS, const ChainList& MSU,
                     const frame::CheckedList<int, 1, kTechDimCapacity>& row) {
  if (!frame::DebugSwitch) return;
  const auto& t = input::TTR_DIMS;
  const int IT = t.NTTR;
  const int IL = input::IL;
  frame::writeDebugLine(frame::FreeLine()
                            .text("UdBien PrKK:")
                            .int2(PrKK)
                            .text(" ISS:")
                            .int2(ISS)
                            .text(" nEQUOTION:")
                            .int2(nEQUOTION)
                            .line());
  debugMembers("UdBien MSU :", MSU, ISS);
  auto listLine = [](std::string_view head, int n, auto&& value) {
    frame::FreeLine line;
    line.text(head);
    for (int i = 1; i <= n; ++i) line.int2(value(i));
    frame::writeDebugLine(line.line());
  };
  listLine("UdBien WTMR:", std::min(IT, kTechDimCapacity), [&](int i) { return row(i); });
  listLine("UdBien Dirs:", IL, [](int j) { return input::BIEN_TABLES.LDIR(j); });
  listLine("UdBien LK  :", IL, [](int j) { return input::LK(j); });
  listLine("UdBien NOP :", IT, [&](int i) { return t.NOP(i); });
  listLine("UdBien TH  :", IT, [&](int i) { return t.TH(i); });
  listLine("UdBien TK  :", IT, [&](int i) { return t.TK(i); });
}

/// Direction index of the runout entry of the surface (the last entry wins);
/// -1 when the surface carries no runout.
int runoutDirectionOf(int surface) {
  int dir = -1;
  for (int j = 1; j <= input::IL; ++j)
    if (input::LK(j) == surface) dir = input::BIEN_TABLES.LDIR(j);
  return dir;
}

/// Both machined surfaces carry runouts, and of the same direction.
bool isRunoutPair(int a, int b) {
  const auto& t = input::TTR_DIMS;
  const int dA = runoutDirectionOf(t.TK(a));
  const int dB = runoutDirectionOf(t.TK(b));
  return dA != -1 && dB != -1 && dA == dB;
}

void notePair(int nEQUOTION, int a, int b) {
  if (nEQUOTION < 1 || nEQUOTION > kTechDimCapacity) return;
  std::string note(frame::trimRight(UdBienNote(nEQUOTION)));
  note += "[b" + std::string(frame::trimLeft(frame::IntToStr(b))) + ",b" +
          std::string(frame::trimLeft(frame::IntToStr(a))) + "]";
  if (note.size() > kUdBienNoteWidth) note.resize(kUdBienNoteWidth);
  UdBienNote(nEQUOTION) = note;
}

/// Takes the entries at positions k and m (k < m) out of MSU(2..n).
void removeTwo(ChainList& MSU, int& n, int k, int m) {
  int to = k;
  for (int from = k; from <= n; ++from) {
    if (from == k || from == m) continue;
    MSU(to++) = MSU(from);
  }
  n -= 2;
}

}  // namespace

void FindTreeChain(int /*mark*/, int A, int B, ChainList& MSU, int& ISS, int IT) {
  chainSearch(SearchKind::Tree, A, B, MSU, ISS, IT);
}

void MAKE_CEP_K(int A, int B, ChainList& MSU, int& ISS, int IT) {
  chainSearch(SearchKind::ControlCard, A, B, MSU, ISS, IT);
}

void PRUDBIEN(int nEQUOTION, int PrKK, int& ISS, ChainList& MSU, frame::CheckedList<int, 1, kTechDimCapacity>& row) {
  removalPrintout(nEQUOTION, PrKK, ISS, MSU, row);
  const auto& t = input::TTR_DIMS;
  int n = ISS;
  for (int k = 2; k <= n; ++k) {
    const int a = std::abs(MSU(k));
    // The members of the blank's operation come first in a chain of the
    // runout pass: from there on nothing is removed.
    if (a == 0 || t.NOP(a) == t.NOP(1)) break;
    for (int m = k + 1; m <= n; ++m) {
      const int b = std::abs(MSU(m));
      if (b == 0 || t.NOP(b) != t.NOP(a)) break;
      if (t.TH(b) != t.TH(a) || !isRunoutPair(a, b)) continue;
      if (PrKK == 0) {
        row(b) = 0;
        row(a) = 0;
        notePair(nEQUOTION, a, b);
        continue;
      }
      // The pair leaves the list; the member now at position k starts afresh.
      removeTwo(MSU, n, k, m);
      --k;
      break;
    }
  }
  ISS = n;
}

}  // namespace vz::kernel::graphs
