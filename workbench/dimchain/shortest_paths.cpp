/*
 * Finds the cheapest path between two 0-based vertices, either from a weight matrix or from an
 * edge list that may hold negative weights. Both searches lower tentative distances while noting
 * each vertex's predecessor, then read the path backwards from the finish. Sums of weights are
 * checked and throw on overflow.
 */
#include "workbench/dimchain/shortest_paths.h"

#include "workbench/dimchain/int_index.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace vz::dimchain {

namespace {

constexpr std::int32_t kUnreached = std::numeric_limits<std::int32_t>::max();

std::int32_t checkedSum(std::int32_t a, std::int32_t b) {
  std::int32_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) throw std::overflow_error("shortest path: sum of weights overflows");
  return sum;
}

// The start's predecessor of -1 ends the walk, so the predecessors must hold no loop.
TPath pathThrough(const std::vector<std::int32_t>& pred, std::int32_t finish) {
  TPath path;
  for (std::int32_t v = finish; v != -1; v = item(pred, v)) path.push_back(v);
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

TPath FindShortestPath_Dijkstra(const TGraph& graph, std::int32_t start, std::int32_t finish) {
  const auto n = static_cast<std::int32_t>(graph.size());
  if (start < 0 || finish < 0 || start >= n || finish >= n) return {};
  const auto N = static_cast<std::size_t>(n);
  std::vector<std::int32_t> dist(N, kUnreached), pred(N, -1);
  std::vector<bool> visited(N, false);
  item(dist, start) = 0;
  for (std::int32_t round = 0; round < n; ++round) {
    std::int32_t u = -1;
    for (std::size_t v = 0; v < N; ++v)  // first of equal distances wins
      if (!visited[v] && dist[v] < kUnreached && (u < 0 || dist[v] < item(dist, u))) u = static_cast<std::int32_t>(v);
    // The nearest open vertex cannot get closer, as edges used here have positive weights, so the
    // search may stop at the finish.
    if (u < 0 || u == finish) break;
    const auto U = static_cast<std::size_t>(u);
    visited[U] = true;
    const auto& row = graph[U];
    for (std::size_t v = 0; v < N && v < row.size(); ++v) {
      // A weight of zero or less means no edge. With 0-1 at 5, 0-2 at 1 and 2-1 at 2, vertex 1
      // drops from 5 to 3 and the path is 0, 2, 1.
      if (visited[v] || row[v] <= 0) continue;
      const std::int32_t d = checkedSum(dist[U], row[v]);
      if (d < dist[v]) {
        dist[v] = d;
        pred[v] = u;
      }
    }
  }
  if (item(dist, finish) == kUnreached) return {};
  return pathThrough(pred, finish);
}

bool FindShortestPath_BellmanFord(const TGraphBF& edges, std::int32_t n, std::int32_t start, std::int32_t finish,
                                  TPath& path) {
  path.clear();
  if (n <= 0 || start < 0 || finish < 0 || start >= n || finish >= n) return false;
  const auto N = static_cast<std::size_t>(n);
  std::vector<std::int32_t> dist(N, kUnreached), pred(N, -1);
  item(dist, start) = 0;
  auto inside = [n](const TGraphBFEdge& e) { return e.src >= 0 && e.dst >= 0 && e.src < n && e.dst < n; };
  for (std::int32_t pass = 0; pass < n - 1; ++pass) {
    bool changed = false;
    for (const auto& e : edges) {
      if (!inside(e)) continue;
      const std::int32_t du = item(dist, e.src);
      // Skipped before adding, since the unreached mark is the largest integer and a sum with it
      // could overflow.
      if (du == kUnreached) continue;
      const std::int32_t d = checkedSum(du, e.weight);
      if (d < item(dist, e.dst)) {
        item(dist, e.dst) = d;
        item(pred, e.dst) = e.src;
        changed = true;
      }
    }
    if (!changed) break;
  }
  // After n - 1 passes a further gain proves a negative cycle reachable from the start, and the
  // search fails even if the finish lies elsewhere.
  for (const auto& e : edges) {
    if (!inside(e)) continue;
    const std::int32_t du = item(dist, e.src);
    if (du != kUnreached && checkedSum(du, e.weight) < item(dist, e.dst)) return false;
  }
  if (item(dist, finish) == kUnreached) return false;
  path = pathThrough(pred, finish);
  return true;
}

}  // namespace vz::dimchain
