/*
 * Decides whether dimensions form a tree over their surfaces, and turns the edges of such a tree
 * away from a main point. The check refuses surface 0, then builds the shared graph, tests
 * reachability from the first surface and last looks for closed chains; it clears the graph on
 * each return after building it. The orientation does not use that graph: it walks copies of the
 * caller's edges, writes them back and keeps the visiting order in the module's state.
 */
#include "workbench/dimchain/graph_check.h"

#include "workbench/dimchain/chain_markers.h"
#include "workbench/dimchain/dim_graph.h"
#include "workbench/dimchain/dimchain_state.h"
#include "workbench/os/log.h"

#include <algorithm>
#include <string>

namespace vz::dimchain {

namespace {

// One dimension (1-based position) for every pair of the listed vertices that
// a dimension joins directly, the first of several doubled ones.
TIntArr dimsBetween(const TIntArr& L, const TIntArr& A, const TIntArr& B) {
  // Vertices in L and in the edges must both be 1-based. For edges 1-2 and 3-4 with 3 and 4
  // unreached, the result is position 2.
  TIntArr out;
  for (std::size_t i = 0; i < L.size(); ++i)
    for (std::size_t j = i + 1; j < L.size(); ++j)
      for (std::size_t k = 0; k < A.size() && k < B.size(); ++k)
        if ((A[k] == L[i] && B[k] == L[j]) || (A[k] == L[j] && B[k] == L[i])) {
          out.push_back(static_cast<std::int32_t>(k + 1));
          break;
        }
  return out;
}

TIntArr dimsOnSurfaceZero(const TIntArr& NR, const TIntArr& KR) {
  TIntArr out;
  for (std::size_t k = 0; k < NR.size() && k < KR.size(); ++k)
    if (NR[k] == 0 || KR[k] == 0) out.push_back(static_cast<std::int32_t>(k + 1));
  return out;
}

}  // namespace

void TKR_Graph_Check(TIntArr& faults, const TIntArr& NR, const TIntArr& KR, TGraphErrKind& kind) {
  // Surface 0 gets no vertex index, so its dimensions would silently drop out of the graph; they
  // are reported before it is built.
  faults = dimsOnSurfaceZero(NR, KR);
  kind = faults.empty() ? _gerr_NO_ : _gerr_DFS_CONNECTIVITY_;
  if (!faults.empty()) return;
  TIntArr V, A, B, L;
  Make_Vertex_Index_Arrays(V, NR, KR, A, B, false);
  const auto N = static_cast<std::int32_t>(V.size());
  if (N == 0) return;
  Build_Graph(A, B, N);

  // The kind is set ahead of each search, so that an early return already carries the right one.
  kind = _gerr_DFS_CONNECTIVITY_;
  Graph_DFS(0);
  Get_NotVisited_DFS(L);
  if (!L.empty()) {
    faults = dimsBetween(L, A, B);
    Clear_Graph();
    return;
  }
  kind = _gerr_BFS_CONNECTIVITY_;
  Graph_BFS(0);
  Get_NotVisited_BFS(L);
  if (!L.empty()) {
    faults = dimsBetween(L, A, B);
    Clear_Graph();
    return;
  }
  // Reached only with a connected graph, so what remains to rule out is a surplus edge: a closed
  // chain, a doubled or a self-joining dimension.
  Find_Graph_Cycle(faults, A, B, N);
  kind = faults.empty() ? _gerr_NO_ : _gerr_CYCLE_;
  Clear_Graph();
}

void TKR_Graph_Check(TIntArr& faults, const TIntArr& NR, const TIntArr& KR) {
  TGraphErrKind kind = _gerr_NO_;
  TKR_Graph_Check(faults, NR, KR, kind);
}

namespace {

// The walk over the tree from the main point, on working copies of the edges.
class TreeSorter {
 public:
  // The three arrays must have equal length, because the methods index them all by positions of
  // the first.
  TreeSorter(TIntArr from, TIntArr to, TIntArr sign)
      : m_from(std::move(from)), m_to(std::move(to)), m_sign(std::move(sign)) {}

  void Collect_Tree_Points() {
    m_points.clear();
    for (const auto v : m_from)
      if (std::find(m_points.begin(), m_points.end(), v) == m_points.end()) m_points.push_back(v);
    for (const auto v : m_to)
      if (std::find(m_points.begin(), m_points.end(), v) == m_points.end()) m_points.push_back(v);
  }

  void Sort_Points_Ascending() { std::sort(m_points.begin(), m_points.end()); }

  // The point that starts the most edges in their signed sense and ends none;
  // on a tie the smallest number.
  std::int32_t Find_Main_Point() const {
    // The points must already be sorted: the first is the fallback when every point ends some
    // edge, and the strict comparison below leaves a tie with the smaller number.
    std::int32_t main = m_points.empty() ? DC_NOT_FOUND : m_points.front();
    int best = -1;
    for (const auto p : m_points) {
      int count = 0;
      bool excluded = false;
      for (std::size_t k = 0; k < m_from.size(); ++k) {
        if (m_from[k] == p) {
          if (m_sign[k] == 1) ++count;
          else excluded = true;
        }
        if (m_to[k] == p) {
          if (m_sign[k] == -1) ++count;
          else excluded = true;
        }
      }
      if (!excluded && count > best) {
        best = count;
        main = p;
      }
    }
    return main;
  }

  // Goes down one branch to its end before asking for the next, so recursion is as deep as the
  // longest path walked. From 1 with edges 1->2 and 1->3 the order is 1, 3, 2, since the last
  // matching edge wins.
  void Fix_Points_From(std::int32_t cur) {
    m_fixed.push_back(cur);
    std::int32_t next = 0;
    while (Find_Next_Point(cur, next)) Fix_Points_From(next);
  }

  // Turns every edge between cur and a point not yet fixed to start at cur;
  // the next point is the far end of the last such edge.
  bool Find_Next_Point(std::int32_t cur, std::int32_t& next) {
    bool found = false;
    for (std::size_t k = 0; k < m_from.size(); ++k) {
      if (m_from[k] == cur && !Is_Fixed_Point(m_to[k])) {
        next = m_to[k];
        found = true;
      } else if (m_to[k] == cur && !Is_Fixed_Point(m_from[k])) {
        next = m_from[k];
        // Swapping the ends and negating the sign together keeps the signed sense of the edge.
        // With 1->2 and 3->2(-1) the main point is 1, and on reaching 2 the second edge becomes
        // 2->3 with sign 1.
        std::swap(m_from[k], m_to[k]);
        m_sign[k] = -m_sign[k];
        found = true;
      }
    }
    return found;
  }

  bool Is_Fixed_Point(std::int32_t p) const { return std::find(m_fixed.begin(), m_fixed.end(), p) != m_fixed.end(); }

  const TIntArr& from() const { return m_from; }
  const TIntArr& to() const { return m_to; }
  const TIntArr& sign() const { return m_sign; }
  const TIntArr& fixed() const { return m_fixed; }

 private:
  TIntArr m_from, m_to, m_sign, m_points, m_fixed;
};

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string treeText(const TIntArr& from, const TIntArr& to, const TIntArr& sign) {
  std::string s;
  for (std::size_t k = 0; k < from.size() && k < to.size(); ++k) {
    s += " " + std::to_string(from[k]) + "->" + std::to_string(to[k]);
    if (k < sign.size() && sign[k] < 0) s += "(-1)";
  }
  return s;
}
#pragma GCC diagnostic pop

TIntArr& lastFixedPoints() { return dimchainState().Sort_PointsTree_Fixed; }

TIntArr head(const TIntArr& a, std::size_t m) { return TIntArr(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(m)); }

}  // namespace

std::int32_t Sort_PointsTree_From_MainPoint(TIntArr& FROM, TIntArr& TO, TIntArr& SIGN) {
  // Only the common length is sorted; entries beyond it in a longer array stay as they were.
  const std::size_t m = std::min({FROM.size(), TO.size(), SIGN.size()});
  TreeSorter tree(head(FROM, m), head(TO, m), head(SIGN, m));
  os::logLine("SOURCE Tree:" + treeText(tree.from(), tree.to(), tree.sign()));
  tree.Collect_Tree_Points();
  tree.Sort_Points_Ascending();
  const std::int32_t main = tree.Find_Main_Point();
  if (main != DC_NOT_FOUND) tree.Fix_Points_From(main);
  // Stored for an empty set too, which clears the order left by the previous call.
  lastFixedPoints() = tree.fixed();
  std::copy(tree.from().begin(), tree.from().end(), FROM.begin());
  std::copy(tree.to().begin(), tree.to().end(), TO.begin());
  std::copy(tree.sign().begin(), tree.sign().end(), SIGN.begin());
  os::logLine("SORTED Tree:" + treeText(tree.from(), tree.to(), tree.sign()));
  return main;
}

const TIntArr& Sort_PointsTree_Fixed_Order() { return lastFixedPoints(); }

}  // namespace vz::dimchain
