#pragma once
// Ordering of a dimension list as a tree: every surface (vertex) reached by
// one dimension (edge), all edges hanging from one root, stored in the order
// in which the tree is walked from its root. FFVERT walks a list, RILEFT
// turns edges round so that no two edges end at the same vertex.

#include <span>
#include <vector>

namespace vz::kernel::input {

/// Walks the edges start(i) -> end(i), i = 1..n (entry 0 = edge 1), from the
/// root edge (the first whose start surface no edge ends at): MyINDEX(m) is
/// the index of the m-th edge reached, `reached` their number (an edge can be
/// reached twice when its start vertex is the end of two edges). A walk
/// beyond the stack or the order list is an internal error (E999).
void FFVERT(std::span<const int> start, std::span<const int> end, int n, int& reached);

/// Flags 1 (kept) or -1 (reversed) per edge, so that no two edges end at the
/// same vertex. The passes are bounded: a list that does not settle stops the
/// run with a message instead of hanging the kernel.
void RILEFT(std::span<const int> start, std::span<const int> end, std::vector<int>& flags, int n);

/// Most repeat rounds RILEFT makes for n edges before it gives up.
int rileftRoundLimit(int n);

}  // namespace vz::kernel::input
