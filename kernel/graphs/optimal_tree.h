#pragma once
// EDMOND: the optimal tree of technological dimensions. From the weighted T
// graph it chooses for every state vertex 1..IT exactly one incoming edge so
// that the chosen edges form a tree rooted at vertex 0 of the largest total
// weight (Edmonds' maximum branching: the heaviest incoming edge of every
// vertex in turn, a cycle among them contracted into a new vertex with the
// edges into it re-weighted, and the cycles expanded again at the end). The
// chosen lines then replace the technological dimensions of the direction,
// in T-edge order.

#include <cstdint>
#include <vector>

namespace vz::kernel::graphs {

void EDMOND();

/// One edge of a branching problem.
struct BranchEdge {
  int from = 0;
  int to = 0;
  std::int64_t weight = 0;
};

/// The branching itself over vertices 0..IT with root 0: the indices (into
/// edges) of the chosen edges, in the order of EdmG-O. Edges in the order the
/// search takes them; among equal weights the earlier edge wins.
std::vector<int> maximumBranching(const std::vector<BranchEdge>& edges, int IT);

}  // namespace vz::kernel::graphs
