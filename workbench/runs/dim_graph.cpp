/*
 * Tests whether a set of dimensions joins its surfaces into a tree, and turns the edges of such a
 * tree to run away from one main point. For the test, surface numbers are mapped to consecutive
 * vertex indices and entered in an adjacency matrix; closed chains are searched for only once
 * every vertex has proved reachable. The matrix merges doubled dimensions, so a separate pairwise
 * scan looks for those. The orientation works on the point numbers themselves and shares no state
 * with the test.
 */
#include "workbench/runs/dim_graph.h"

#include "workbench/model/os/log.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace vz::runs {

namespace {

// One undirected graph of N vertices (0-based inside).
struct Graph {
  int n = 0;
  std::vector<std::vector<bool>> adj;
  TIntArr codes;

  Graph(const TIntArr& A, const TIntArr& B, int N) : n(std::max(0, N)), adj(static_cast<std::size_t>(n),
                                                                             std::vector<bool>(static_cast<std::size_t>(n))) {
    for (std::size_t k = 0; k < A.size() && k < B.size(); ++k) {
      // The code is stored before the range test, so a position in codes stays the position of the
      // dimension even for pairs that get no edge.
      codes.push_back(Get_Edge_Code(A[k], B[k]));
      const int a = A[k] - 1, b = B[k] - 1;
      if (a < 0 || b < 0 || a >= n || b >= n) continue;  // surface 0 has no vertex
      adj[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = true;
      adj[static_cast<std::size_t>(b)][static_cast<std::size_t>(a)] = true;
    }
  }
  bool edge(int u, int v) const { return adj[static_cast<std::size_t>(u)][static_cast<std::size_t>(v)]; }

  // Depth-first without recursion, neighbours in ascending order as the
  // recursive walk takes them (only reachability matters here).
  std::vector<bool> dfs(int start) const {
    std::vector<bool> seen(static_cast<std::size_t>(n));
    if (start < 0 || start >= n) return seen;
    std::vector<int> stack{start};
    while (!stack.empty()) {
      const int v = stack.back();
      stack.pop_back();
      // Several neighbours can stack the same vertex before its turn comes; the later copies are
      // dropped here.
      if (seen[static_cast<std::size_t>(v)]) continue;
      seen[static_cast<std::size_t>(v)] = true;
      for (int i = n - 1; i >= 0; --i)
        if (edge(v, i) && !seen[static_cast<std::size_t>(i)]) stack.push_back(i);
    }
    return seen;
  }

  std::vector<bool> bfs(int start) const {
    std::vector<bool> seen(static_cast<std::size_t>(n));
    if (start < 0 || start >= n) return seen;
    std::vector<int> queue{start};
    seen[static_cast<std::size_t>(start)] = true;
    // Nothing is removed from the queue: head moves along it while it grows. Marking a vertex as
    // it is appended keeps it from entering twice.
    for (std::size_t head = 0; head < queue.size(); ++head)
      for (int i = 0; i < n; ++i)
        if (edge(queue[head], i) && !seen[static_cast<std::size_t>(i)]) {
          seen[static_cast<std::size_t>(i)] = true;
          queue.push_back(i);
        }
    return seen;
  }
};

TIntArr notVisited(const std::vector<bool>& seen) {
  TIntArr out;
  for (std::size_t i = 0; i < seen.size(); ++i)
    if (!seen[i]) out.push_back(static_cast<std::int32_t>(i + 1));
  return out;
}

// One dimension (1-based position) for every pair of unreached vertices that
// a dimension joins directly.
TIntArr dimsBetween(const TIntArr& L, const TIntArr& A, const TIntArr& B) {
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

// The backtracking search for a closed chain of at least three vertices.
struct CycleSearch {
  const Graph& g;
  const TIntArr& codes;
  TIntArr& result;
  std::vector<int> path;  // 1-based vertices, path[1..]
  std::vector<bool> free;
  int s = 0;

  // Extends the chain path[1..k-1] by a vertex at position k. On success the result is filled and
  // true passes up through all levels; on failure path and free are as they were on entry.
  bool step(int k) {
    const int x = path[static_cast<std::size_t>(k - 1)];
    for (int y = 1; y <= g.n; ++y) {
      if (!g.edge(x - 1, y - 1)) continue;
      // At k = 3 a return to s would only retrace the edge just taken; from k = 4 on the chain
      // holds three different vertices.
      if (y == s && k > 3) {
        path[static_cast<std::size_t>(k)] = s;
        // Vertices 1, 2, 3 closed at k = 4 make path 1, 2, 3, 1 and give the positions of edges
        // 1-2, 2-3 and 3-1.
        for (int i = 1; i <= k - 1; ++i)
          result.push_back(Find_Edge_Index(
              Get_Edge_Code(path[static_cast<std::size_t>(i)], path[static_cast<std::size_t>(i + 1)]), codes));
        return true;
      }
      if (free[static_cast<std::size_t>(y)]) {
        path[static_cast<std::size_t>(k)] = y;
        free[static_cast<std::size_t>(y)] = false;
        if (step(k + 1)) return true;
        path[static_cast<std::size_t>(k)] = 0;
        free[static_cast<std::size_t>(y)] = true;
      }
    }
    return false;
  }
};

std::string treeText(const TIntArr& from, const TIntArr& to, const TIntArr& sign) {
  std::string s;
  for (std::size_t k = 0; k < from.size() && k < to.size(); ++k) {
    s += " " + std::to_string(from[k]) + "->" + std::to_string(to[k]);
    if (k < sign.size() && sign[k] < 0) s += "(-1)";
  }
  return s;
}

}  // namespace

void Make_Vertex_Index_Arrays(TIntArr& V, const TIntArr& NR, const TIntArr& KR, TIntArr& A, TIntArr& B,
                              bool zeroBased) {
  // The outputs are reset before the inputs are read, so they must be different arrays from NR and
  // KR. With 1-based indices, NR {10, 20} and KR {20, 30} give V {10, 20, 30}, A {1, 2} and B {2,
  // 3}.
  V.clear();
  A.assign(NR.size(), 0);
  B.assign(KR.size(), 0);
  const std::size_t m = std::min(NR.size(), KR.size());
  for (std::size_t j = 0; j < m; ++j)
    for (std::int32_t v : {NR[j], KR[j]})
      if (v != 0 && std::find(V.begin(), V.end(), v) == V.end()) V.push_back(v);
  const std::int32_t add = zeroBased ? 0 : 1;
  auto index = [&](std::int32_t v) -> std::int32_t {
    const auto it = std::find(V.begin(), V.end(), v);
    if (v == 0 || it == V.end()) return GRAPH_NOT_FOUND + add;
    return static_cast<std::int32_t>(it - V.begin()) + add;
  };
  for (std::size_t j = 0; j < NR.size(); ++j) A[j] = index(NR[j]);
  for (std::size_t j = 0; j < KR.size(); ++j) B[j] = index(KR[j]);
}

std::int32_t Get_Edge_Code(std::int32_t a, std::int32_t b) { return -(a * 1000 + b); }

int Find_Edge_Index(std::int32_t code, const TIntArr& codes) {
  for (std::size_t i = 0; i < codes.size(); ++i)
    if (codes[i] == code) return static_cast<int>(i);
  // The code splits back into its two ends while the second is below 1000: -2005 gives 2 and 5,
  // and the reversed edge is -5002.
  const std::int32_t c = std::abs(code);
  const std::int32_t rev = Get_Edge_Code(c % 1000, c / 1000);
  for (std::size_t i = 0; i < codes.size(); ++i)
    if (codes[i] == rev) return static_cast<int>(i);
  return GRAPH_NOT_FOUND;
}

void Find_Parallel_Edges(TIntArr& result, const TIntArr& A, const TIntArr& B) {
  result.clear();
  const std::size_t m = std::min(A.size(), B.size());
  for (std::size_t i = 0; i < m; ++i) {
    // A self-joining dimension ends the scan at once; pairs found before it stay in the result.
    if (A[i] == B[i]) {
      result.push_back(static_cast<std::int32_t>(i));
      return;
    }
    // Each edge is paired with its next equal one only, so three equal edges at 0, 1, 2 give 0, 1,
    // 1, 2. The loop after this one does the same for reversed edges.
    for (std::size_t j = i + 1; j < m; ++j)
      if (A[j] == A[i] && B[j] == B[i]) {
        result.push_back(static_cast<std::int32_t>(i));
        result.push_back(static_cast<std::int32_t>(j));
        break;
      }
    for (std::size_t j = i + 1; j < m; ++j)
      if (A[j] == B[i] && B[j] == A[i]) {
        result.push_back(static_cast<std::int32_t>(i));
        result.push_back(static_cast<std::int32_t>(j));
        break;
      }
  }
}

void Find_Graph_Cycle(TIntArr& result, const TIntArr& A, const TIntArr& B, int N) {
  result.clear();
  const Graph g(A, B, N);
  CycleSearch cs{g, g.codes, result, {}, {}, 0};
  for (int s = 1; s <= g.n; ++s) {
    // Positions run up to n + 1, where a chain through all n vertices returns to its start; index
    // 0 is unused.
    cs.path.assign(static_cast<std::size_t>(g.n) + 2, 0);
    cs.free.assign(static_cast<std::size_t>(g.n) + 1, true);
    cs.s = s;
    cs.path[1] = s;
    cs.free[static_cast<std::size_t>(s)] = false;
    if (cs.step(2)) return;
  }
  Find_Parallel_Edges(result, A, B);
}

void TKR_Graph_Check(TIntArr& faults, const TIntArr& NR, const TIntArr& KR, TGraphErrKind& kind) {
  faults.clear();
  kind = _gerr_NO_;
  TIntArr V, A, B;
  Make_Vertex_Index_Arrays(V, NR, KR, A, B, false);
  const int N = static_cast<int>(V.size());
  if (N == 0) return;
  const Graph g(A, B, N);
  TIntArr L = notVisited(g.dfs(0));
  if (!L.empty()) {
    // This list can be empty although the kind reports a fault, for instance when an unreached
    // surface is joined only to itself. Callers must go by kind.
    faults = dimsBetween(L, A, B);
    kind = _gerr_DFS_CONNECTIVITY_;
    return;
  }
  L = notVisited(g.bfs(0));
  if (!L.empty()) {
    faults = dimsBetween(L, A, B);
    kind = _gerr_BFS_CONNECTIVITY_;
    return;
  }
  Find_Graph_Cycle(faults, A, B, N);
  kind = faults.empty() ? _gerr_NO_ : _gerr_CYCLE_;
}

namespace {

struct TreeWalk {
  TIntArr& from;
  TIntArr& to;
  TIntArr& sign;
  TIntArr fixed;

  bool isFixed(std::int32_t p) const { return std::find(fixed.begin(), fixed.end(), p) != fixed.end(); }

  // Does not stop at the first match: every edge that enters cur from an unfixed point is turned
  // in this one pass, and next keeps the last neighbour found. The others are found again by later
  // calls, already turned.
  bool nextPoint(std::int32_t cur, std::int32_t& next) {
    bool found = false;
    for (std::size_t k = 0; k < from.size(); ++k) {
      if (from[k] == cur && !isFixed(to[k])) {
        next = to[k];
        found = true;
      } else if (to[k] == cur && !isFixed(from[k])) {
        next = from[k];
        std::swap(from[k], to[k]);
        sign[k] = -sign[k];
        found = true;
      }
    }
    return found;
  }

  void fixFrom(std::int32_t cur) {
    // Fixing the point before going deeper keeps the edge back to its parent from being turned
    // again, and ends the recursion.
    fixed.push_back(cur);
    std::int32_t next = 0;
    while (nextPoint(cur, next)) fixFrom(next);
  }
};

}  // namespace

std::int32_t Sort_PointsTree_From_MainPoint(TIntArr& FROM, TIntArr& TO, TIntArr& SIGN) {
  // Only the common length is sorted; any longer tail of an array is left untouched.
  const std::size_t m = std::min({FROM.size(), TO.size(), SIGN.size()});
  TIntArr from(FROM.begin(), FROM.begin() + static_cast<std::ptrdiff_t>(m));
  TIntArr to(TO.begin(), TO.begin() + static_cast<std::ptrdiff_t>(m));
  TIntArr sign(SIGN.begin(), SIGN.begin() + static_cast<std::ptrdiff_t>(m));
  os::logLine("SOURCE Tree:" + treeText(from, to, sign));
  TIntArr points;
  for (auto v : from)
    if (std::find(points.begin(), points.end(), v) == points.end()) points.push_back(v);
  for (auto v : to)
    if (std::find(points.begin(), points.end(), v) == points.end()) points.push_back(v);
  std::sort(points.begin(), points.end());

  // The smallest point is the fallback when every point is excluded.
  std::int32_t main = points.empty() ? GRAPH_NOT_FOUND : points.front();
  int best = -1;
  for (auto p : points) {
    int count = 0;
    bool excluded = false;
    for (std::size_t k = 0; k < m; ++k) {
      if (from[k] == p) {
        // SIGN -1 marks an edge already turned, so directions are judged as they were before
        // turning. A point qualifies only if all its edges left it then, and sorting an already
        // sorted tree picks the same main point.
        if (sign[k] == 1) ++count; else excluded = true;
      }
      if (to[k] == p) {
        if (sign[k] == -1) ++count; else excluded = true;
      }
    }
    // The most edges win, and on a tie the smaller point, since points are sorted. For 1->2, 3->2,
    // 3->4 with signs 1, point 3 wins with two edges, and 1->2 becomes 2->1 with sign -1.
    if (!excluded && count > best) {
      best = count;
      main = p;
    }
  }
  if (main != GRAPH_NOT_FOUND) {
    TreeWalk walk{from, to, sign, {}};
    walk.fixFrom(main);
  }
  std::copy(from.begin(), from.end(), FROM.begin());
  std::copy(to.begin(), to.end(), TO.begin());
  std::copy(sign.begin(), sign.end(), SIGN.begin());
  os::logLine("SORTED Tree:" + treeText(from, to, sign));
  return main;
}

}  // namespace vz::runs
