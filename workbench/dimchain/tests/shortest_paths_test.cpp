/*
 * Tests the two shortest path searches, first on small graphs with known answers and then against
 * a Floyd-Warshall reference. Dijkstra reads a square weight matrix and returns the path, empty
 * when there is none; Bellman-Ford reads a list of directed edges, fills a path argument and
 * returns whether it succeeded. The helpers turn one undirected edge list into either form, so
 * both searches can be given the same graph.
 */
#include "workbench/dimchain/shortest_paths.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <stdexcept>

using namespace vz::dimchain;

namespace {

// Cells not named by an edge stay 0, which means no edge. Node numbers must lie in 0 to n - 1,
// since they index the matrix directly.
TGraph matrix(int n, const std::vector<TGraphBFEdge>& undirected) {
  TGraph g(static_cast<std::size_t>(n), std::vector<std::int32_t>(static_cast<std::size_t>(n), 0));
  for (const auto& e : undirected) g[e.src][e.dst] = g[e.dst][e.src] = e.weight;
  return g;
}

// Each edge becomes two directed ones, so weights should not be negative here: an edge of -1 would
// form a cycle of -2 between its two ends.
TGraphBF bothWays(const std::vector<TGraphBFEdge>& undirected) {
  TGraphBF edges;
  for (const auto& e : undirected) {
    edges.push_back(e);
    edges.push_back({e.dst, e.src, e.weight});
  }
  return edges;
}

// Length of a path over the matrix; -1 when a step has no edge.
long long pathLength(const TGraph& g, const TPath& p) {
  long long sum = 0;
  for (std::size_t i = 1; i < p.size(); ++i) {
    const auto w = g[p[i - 1]][p[i]];
    // The same rule for a missing edge as in the matrix search. Reference distances are never
    // negative, so -1 cannot match one by chance.
    if (w <= 0) return -1;
    sum += w;
  }
  return sum;
}

}  // namespace

TEST(ShortestPaths, StartEqualsEndAndUnreachable) {
  const TGraph g = matrix(3, {{0, 1, 1}});
  EXPECT_EQ(FindShortestPath_Dijkstra(g, 1, 1), (TPath{1}));
  EXPECT_TRUE(FindShortestPath_Dijkstra(g, 0, 2).empty());
  EXPECT_TRUE(FindShortestPath_Dijkstra(g, 0, 3).empty());
  // The old content shows that a successful call replaces the path, and the failing call further
  // down that it empties it.
  TPath p{7};
  EXPECT_TRUE(FindShortestPath_BellmanFord({}, 1, 0, 0, p));
  EXPECT_EQ(p, (TPath{0}));
  EXPECT_FALSE(FindShortestPath_BellmanFord(bothWays({{0, 1, 1}}), 3, 0, 2, p));
  EXPECT_TRUE(p.empty());
}

TEST(ShortestPaths, ZeroWeightIsNoEdgeForDijkstra) {
  TGraph g = matrix(3, {{0, 1, 1}, {1, 2, 1}});
  g[0][2] = g[2][0] = 0;
  // If 0 were a free edge the answer would be 0, 2; the detour over 1 proves that it is skipped.
  EXPECT_EQ(FindShortestPath_Dijkstra(g, 0, 2), (TPath{0, 1, 2}));
  g[0][2] = -4;
  EXPECT_EQ(FindShortestPath_Dijkstra(g, 0, 2), (TPath{0, 1, 2}));
}

TEST(ShortestPaths, TiesFollowTheScanOrders) {
  // Two paths of length 2 from 0 to 3: over 1 and over 2.
  const std::vector<TGraphBFEdge> square = {{0, 1, 1}, {0, 2, 1}, {1, 3, 1}, {2, 3, 1}};
  // Dijkstra settles the lower index 1 first, and 2 cannot improve 3 strictly.
  EXPECT_EQ(FindShortestPath_Dijkstra(matrix(4, square), 0, 3), (TPath{0, 1, 3}));
  // Bellman-Ford keeps the first relaxation in edge order.
  TPath p;
  ASSERT_TRUE(FindShortestPath_BellmanFord({{0, 2, 1}, {0, 1, 1}, {2, 3, 1}, {1, 3, 1}}, 4, 0, 3, p));
  // Node 3 is first reached over 2 with length 2. The later edge from 1 offers 2 again, which is
  // no strict improvement, so the predecessor stays.
  EXPECT_EQ(p, (TPath{0, 2, 3}));
  ASSERT_TRUE(FindShortestPath_BellmanFord(bothWays(square), 4, 0, 3, p));
  EXPECT_EQ(p, (TPath{0, 1, 3}));
}

TEST(ShortestPaths, NegativeCycles) {
  TPath p;
  // Reachable: 1 -> 2 -> 1 of weight -1.
  EXPECT_FALSE(FindShortestPath_BellmanFord({{0, 1, 1}, {1, 2, 1}, {2, 1, -2}}, 3, 0, 2, p));
  EXPECT_TRUE(p.empty());
  // Not reachable from the start.
  ASSERT_TRUE(FindShortestPath_BellmanFord({{0, 1, 1}, {2, 3, 1}, {3, 2, -5}}, 4, 0, 1, p));
  // The cycle 2 -> 3 -> 2 weighs 1 - 5 = -4, but no edge leads to it from 0, so the call must
  // still succeed.
  EXPECT_EQ(p, (TPath{0, 1}));
  // A negative edge without a cycle shortens the path.
  ASSERT_TRUE(FindShortestPath_BellmanFord({{0, 2, 5}, {0, 1, 2}, {1, 2, -1}}, 3, 0, 2, p));
  // The route over 1 costs 2 - 1 = 1 against 5 for the direct edge.
  EXPECT_EQ(p, (TPath{0, 1, 2}));
}

TEST(ShortestPaths, SumBeyond32BitsThrows) {
  // Each weight fits in 32 bits, but the two together make 4294967292, which does not.
  const std::int32_t big = std::numeric_limits<std::int32_t>::max() - 1;
  EXPECT_THROW(FindShortestPath_Dijkstra(matrix(3, {{0, 1, big}, {1, 2, big}}), 0, 2), std::overflow_error);
  TPath p;
  EXPECT_THROW(FindShortestPath_BellmanFord({{0, 1, big}, {1, 2, big}}, 3, 0, 2, p), std::overflow_error);
}

TEST(ShortestPaths, BothAgreeWithFloydWarshallOnRandomGraphs) {
  std::mt19937 rng(20261215);
  for (int round = 0; round < 300; ++round) {
    const int n = 1 + static_cast<int>(rng() % 8);
    // About one pair in three gets an edge. Odd rounds use weight 1 throughout, which makes ties
    // common; even rounds use 1 to 9.
    std::vector<TGraphBFEdge> edges;
    for (int u = 0; u < n; ++u)
      for (int v = u + 1; v < n; ++v)
        if (rng() % 3 == 0) edges.push_back({u, v, 1 + static_cast<std::int32_t>(rng() % (round % 2 ? 1 : 9))});
    const TGraph g = matrix(n, edges);
    // Floyd-Warshall in 64 bits as the reference.
    const long long inf = std::numeric_limits<long long>::max() / 4;
    // With inf at a quarter of the maximum, adding two unreachable distances cannot overflow.
    // Weights are positive, so an unreachable pair keeps exactly inf and can be tested for
    // equality below.
    std::vector<std::vector<long long>> d(n, std::vector<long long>(n, inf));
    for (int u = 0; u < n; ++u) {
      d[u][u] = 0;
      for (int v = 0; v < n; ++v)
        if (g[u][v] > 0) d[u][v] = g[u][v];
    }
    // The intermediate node k must be the outer loop: after its pass, d holds the shortest lengths
    // using only nodes 0 to k in between.
    for (int k = 0; k < n; ++k)
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) d[i][j] = std::min(d[i][j], d[i][k] + d[k][j]);
    for (int s = 0; s < n; ++s)
      for (int t = 0; t < n; ++t) {
        const TPath pd = FindShortestPath_Dijkstra(g, s, t);
        TPath pb;
        const bool ok = FindShortestPath_BellmanFord(bothWays(edges), n, s, t, pb);
        if (d[s][t] == inf) {
          EXPECT_TRUE(pd.empty());
          EXPECT_FALSE(ok);
          // Without a path there are no ends to look at; front() on an empty vector is undefined.
          continue;
        }
        ASSERT_TRUE(ok);
        ASSERT_FALSE(pd.empty());
        EXPECT_EQ(pd.front(), s);
        EXPECT_EQ(pd.back(), t);
        EXPECT_EQ(pb.front(), s);
        EXPECT_EQ(pb.back(), t);
        // Lengths are compared, not node lists, because the two searches may settle a tie
        // differently.
        EXPECT_EQ(pathLength(g, pd), d[s][t]) << "round " << round;
        EXPECT_EQ(pathLength(g, pb), d[s][t]) << "round " << round;
      }
  }
}
