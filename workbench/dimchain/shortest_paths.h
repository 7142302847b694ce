#pragma once
// The shortest path between two vertices of the dimension graph, by Dijkstra
// on a weight matrix (positive weights) and by Bellman-Ford on an edge list
// (any sign, negative cycles reported). The chain search runs both on the
// same graph and requires the two paths to be equal, so the scan orders and
// the strict comparisons decide which of several equally short paths each
// returns. A path sum beyond 32 bits throws std::overflow_error.

#include <cstdint>
#include <vector>

namespace vz::dimchain {

/// Weight matrix: [u][v] > 0 is the weight of the edge u -> v, 0 or below no edge.
using TGraph = std::vector<std::vector<std::int32_t>>;

struct TGraphBFEdge {
  std::int32_t src;
  std::int32_t dst;
  std::int32_t weight;
};
using TGraphBF = std::vector<TGraphBFEdge>;

/// Vertices from the start to the end, both included.
using TPath = std::vector<std::int32_t>;

/// Empty when the end cannot be reached or a vertex is not below the vertex count.
TPath FindShortestPath_Dijkstra(const TGraph& graph, std::int32_t start, std::int32_t finish);
/// False with an empty path when the end cannot be reached or a negative
/// cycle is reachable from the start.
bool FindShortestPath_BellmanFord(const TGraphBF& edges, std::int32_t n, std::int32_t start, std::int32_t finish,
                                  TPath& path);

}  // namespace vz::dimchain
