/*
 * Turns dimensions into edges between numbered surfaces, finds which surfaces a search can reach,
 * and looks for dimensions that close a chain. Surface numbers first become dense indexes, the
 * graph is built from their 1-based form, and the searches then work on that one graph in the
 * module's state. Marks last until the next build or clear, so they must be read before either.
 * Edge ends and vertex lists are 1-based, while the adjacency table, the search arguments and edge
 * positions are 0-based.
 */
#include "workbench/dimchain/dim_graph.h"

#include "workbench/dimchain/dimchain_state.h"
#include "workbench/dimchain/int_index.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace vz::dimchain {

namespace {

detail::GraphState& graph() { return dimchainState().graph; }

bool validVertex(std::int32_t v) { return v >= 0 && v < graph().n; }

void notVisited(const std::vector<bool>& seen, TIntArr& list) {
  list.clear();
  for (std::size_t i = 0; i < seen.size(); ++i)
    if (!seen[i]) list.push_back(static_cast<std::int32_t>(i + 1));
}

std::int32_t firstNotVisited(const std::vector<bool>& seen) {
  for (std::size_t i = 0; i < seen.size(); ++i)
    if (!seen[i]) return static_cast<std::int32_t>(i);
  return DC_NOT_FOUND;
}

// The backtracking search for a closed chain from one start vertex s. The
// path store grows with the graph: a chain through c vertices takes c + 1
// positions.
struct CycleSearch {
  const detail::GraphState& g;
  TIntArr& result;
  std::vector<std::int32_t> path;  // 1-based vertices at positions 1..
  std::vector<bool> free;          // by 1-based vertex: not on the current path
  std::int32_t s = 0;

  void start(std::int32_t vertex) {
    s = vertex;
    path.assign(static_cast<std::size_t>(g.n) + 2, 0);
    free.assign(static_cast<std::size_t>(g.n) + 1, true);
    path[1] = s;
    item(free, s) = false;
  }

  // Fills position k with a neighbour of the vertex at k - 1, lowest first, and takes the choice
  // back when the rest of the path fails. With edges 1-2, 2-3 and 3-1 the path 1, 2, 3 closes at k
  // = 4 and yields the positions 0, 1, 2.
  bool step(std::int32_t k) {
    const std::int32_t x = item(path, k - 1);
    for (std::int32_t y = 1; y <= g.n; ++y) {
      if (!g.edge(x - 1, y - 1)) continue;
      // Beyond k = 3 at least three vertices are on the path, so going out and back over one edge,
      // as in 1-2-1, does not count as a chain.
      if (y == s && k > 3) {
        item(path, k) = s;
        for (std::int32_t i = 1; i <= k - 1; ++i)
          result.push_back(Find_Edge_Index(Get_Edge_Code(item(path, i), item(path, i + 1)), g.codes));
        return true;
      }
      if (item(free, y)) {
        item(path, k) = y;
        item(free, y) = false;
        if (step(k + 1)) return true;
        item(path, k) = 0;
        item(free, y) = true;
      }
    }
    return false;
  }
};

}  // namespace

// Only positions present in both arrays feed V. With NR 10, 20 and KR 20, 30, V becomes 10, 20, 30
// and the 1-based indexes are 1, 2 and 2, 3. The index arrays are overwritten before the inputs
// are read, so they must be separate vectors.
void Make_Vertex_Index_Arrays(TIntArr& V, const TIntArr& NR, const TIntArr& KR, TIntArr& NRind, TIntArr& KRind,
                              bool zeroBased) {
  V.clear();
  NRind.assign(NR.size(), 0);
  KRind.assign(KR.size(), 0);
  const std::size_t m = std::min(NR.size(), KR.size());
  for (std::size_t j = 0; j < m; ++j)
    for (const std::int32_t v : {NR[j], KR[j]})
      if (v != 0 && std::find(V.begin(), V.end(), v) == V.end()) V.push_back(v);
  const std::int32_t add = zeroBased ? 0 : 1;
  auto index = [&](std::int32_t v) -> std::int32_t {
    const auto it = std::find(V.begin(), V.end(), v);
    if (v == 0 || it == V.end()) return DC_NOT_FOUND + add;
    return static_cast<std::int32_t>(it - V.begin()) + add;
  };
  for (std::size_t j = 0; j < NR.size(); ++j) NRind[j] = index(NR[j]);
  for (std::size_t j = 0; j < KR.size(); ++j) KRind[j] = index(KR[j]);
}

TEdgeCode Get_Edge_Code(std::int32_t a, std::int32_t b) {
  return -(static_cast<TEdgeCode>(a) * EDGE_CODE_BASE + static_cast<TEdgeCode>(b));
}

std::int32_t Find_Edge_Index(TEdgeCode code, const std::vector<TEdgeCode>& codes) {
  for (std::size_t i = 0; i < codes.size(); ++i)
    if (codes[i] == code) return static_cast<std::int32_t>(i);
  const TEdgeCode c = code < 0 ? -code : code;
  // Splitting the positive code gives the two ends: 2000000005 yields 5 and 2, so the reversed
  // code is -5000000002.
  const TEdgeCode reversed =
      Get_Edge_Code(static_cast<std::int32_t>(c % EDGE_CODE_BASE), static_cast<std::int32_t>(c / EDGE_CODE_BASE));
  for (std::size_t i = 0; i < codes.size(); ++i)
    if (codes[i] == reversed) return static_cast<std::int32_t>(i);
  return DC_NOT_FOUND;
}

void Build_Graph(const TIntArr& A, const TIntArr& B, std::int32_t N) {
  Clear_Graph();
  auto& g = graph();
  g.n = std::max<std::int32_t>(0, N);
  const auto n = static_cast<std::size_t>(g.n);
  g.dfsSeen.assign(n, false);
  g.bfsSeen.assign(n, false);
  g.adj.assign(n, std::vector<bool>(n, false));
  const std::size_t m = std::min(A.size(), B.size());
  for (std::size_t k = 0; k < m; ++k) {
    // The code is stored even when an end is out of range, so that a position in the codes stays
    // the position of the dimension.
    g.codes.push_back(Get_Edge_Code(A[k], B[k]));
    const std::int32_t a = A[k] - 1, b = B[k] - 1;
    if (!validVertex(a) || !validVertex(b)) continue;
    item(item(g.adj, a), b) = true;
    item(item(g.adj, b), a) = true;
  }
}

void Clear_Graph() {
  auto& g = graph();
  g.n = 0;
  g.adj.clear();
  g.codes.clear();
  g.dfsSeen.clear();
  g.bfsSeen.clear();
}

void Graph_DFS(std::int32_t v) {
  // Depth-first with an explicit stack, neighbours in ascending order; only
  // the marks are kept, so a large set cannot exhaust the call stack.
  auto& g = graph();
  if (!validVertex(v)) return;
  std::vector<std::int32_t> stack{v};
  while (!stack.empty()) {
    const std::int32_t u = stack.back();
    stack.pop_back();
    // Several neighbours can push the same vertex before it is taken, so repeats are dropped here.
    if (item(g.dfsSeen, u)) continue;
    item(g.dfsSeen, u) = true;
    // Pushed from the highest index down, so that the lowest neighbour is taken first.
    for (std::int32_t i = g.n - 1; i >= 0; --i)
      if (g.edge(u, i) && !item(g.dfsSeen, i)) stack.push_back(i);
  }
}

void Graph_BFS(std::int32_t s) {
  auto& g = graph();
  if (!validVertex(s)) return;
  std::vector<std::int32_t> queue{s};
  // Marking on entry to the queue, not on leaving it, keeps a vertex from being queued twice.
  item(g.bfsSeen, s) = true;
  for (std::size_t head = 0; head < queue.size(); ++head)
    for (std::int32_t i = 0; i < g.n; ++i)
      if (g.edge(queue[head], i) && !item(g.bfsSeen, i)) {
        item(g.bfsSeen, i) = true;
        queue.push_back(i);
      }
}

void Get_NotVisited_DFS(TIntArr& list) { notVisited(graph().dfsSeen, list); }
void Get_NotVisited_BFS(TIntArr& list) { notVisited(graph().bfsSeen, list); }
std::int32_t First_NotVisited_DFS() { return firstNotVisited(graph().dfsSeen); }
std::int32_t First_NotVisited_BFS() { return firstNotVisited(graph().bfsSeen); }
const std::vector<TEdgeCode>& Graph_Edge_Codes() { return graph().codes; }

void Find_Graph_Cycle(TIntArr& result, const TIntArr& A, const TIntArr& B, std::int32_t N) {
  result.clear();
  // An existing graph is reused when its vertex and edge counts match; the edges themselves are
  // not compared, so it must come from the same A and B.
  if (graph().n != N || graph().codes.size() != std::min(A.size(), B.size())) Build_Graph(A, B, N);
  CycleSearch search{graph(), result, {}, {}, 0};
  for (std::int32_t s = 1; s <= graph().n; ++s) {
    search.start(s);
    if (search.step(2)) return;
  }
  Find_Parallel_Edges(result, A, B);
}

// Compares each edge with the later ones, first in the same direction, then reversed, taking the
// first match of each kind. Three equal edges therefore give 0, 1, 1, 2, with position 1 repeated.
// A self-joining edge ends the scan, keeping the pairs found before it.
void Find_Parallel_Edges(TIntArr& result, const TIntArr& A, const TIntArr& B) {
  result.clear();
  const std::size_t m = std::min(A.size(), B.size());
  for (std::size_t i = 0; i < m; ++i) {
    if (A[i] == B[i]) {
      result.push_back(static_cast<std::int32_t>(i));
      return;
    }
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

}  // namespace vz::dimchain
