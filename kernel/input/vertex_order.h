#pragma once
// Ordering of a dimension list as a tree: every surface (vertex) reached by
// one dimension (edge), all edges hanging from one root, stored in the order
// in which the tree is walked from its root. FFVERT walks a list, RILEFT
// turns edges round so that no two edges end at the same vertex.

#include "kernel/frame/int_indexed.h"

#include <functional>
#include <span>
#include <vector>

namespace vz::kernel::input {

/// Walks the edges start(i) -> end(i), i = 1..n (entry 0 = edge 1), from the
/// root edge (the first whose start surface no edge ends at): MyINDEX(m) is
/// the index of the m-th edge reached, `reached` their number (an edge can be
/// reached twice when its start vertex is the end of two edges). A walk
/// beyond the stack or the order list is an internal error (E999).
void FFVERT(frame::Span<const int> start, frame::Span<const int> end, int n, int& reached);

/// Flags 1 (kept) or -1 (reversed) per edge, so that no two edges end at the
/// same vertex. The passes are bounded: a list that does not settle stops the
/// run with a message instead of hanging the kernel.
void RILEFT(frame::Span<const int> start, frame::Span<const int> end, std::vector<int>& flags, int n);

/// Most repeat rounds RILEFT makes for n edges before it gives up.
int rileftRoundLimit(int n);

/// The walking order of n edges after a walk that reached `reached` of them:
/// MyINDEX's entries, each edge once, then the edges the walk did not reach
/// in index order; MyINDEX(1..n) is set to it. `oneTree` tells whether the
/// walk reached every edge exactly once.
std::vector<int> fullWalkOrder(int reached, int n, bool& oneTree);

/// The technological dimensions of the direction as the ordering of the
/// blank works on them: the columns are the technology reader's, indexed
/// from 0 (entry 0 of TK holds the root vertex of the blank's tree after
/// SORTTH). The technology tables belong to the technology reader, which
/// hands them in.
struct TechDimsView {
  int* NTTR = nullptr;
  frame::Span<int> NOP, TH, TK, KT, TTR;
  frame::Span<float> Z, ZMAX, NOMT, BOZ, HOZ, KPR;
  frame::Span<int> TH1, TK1;  ///< the run-wide copies of the blank's surfaces
  /// Runout mode: the start surface of each line of the blank (TH holds the
  /// runout's base there), from 0 like the other columns.
  frame::Span<int> NRBIEN;
  int startColumn = 0;  ///< TTR_COLS(2): column of the start surface in runout mode
  int endColumn = 0;    ///< TTR_COLS(3): column of the end surface
};

/// The base choice of the runout calculation for the blank (list kind 2):
/// settles the start surfaces below 1 and marks dimensions to drop with -1.
using BlankBaseChoice = std::function<void(TechDimsView& t, int& nz)>;
extern BlankBaseChoice blankBaseChoice;

/// Removes the dimensions whose start surface is -1; `count` goes down with
/// every one removed within it.
void DropMarkedTechDims(TechDimsView& t, int& count);

/// Prepares, tests and orders the blank's technological dimensions (the
/// leading ones of the first operation).
void SORTTH(TechDimsView& t);

/// The state SORTTH keeps from one call to the next, back to its start.
void clearSortState();

}  // namespace vz::kernel::input
