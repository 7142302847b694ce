#pragma once
// The check, run for every calculation and every machining direction, that a
// set of dimensions forms a tree over its surfaces (every surface joined to
// every other, no closed chain, no doubled dimension), and the orientation of
// such a tree away from its main point, which becomes the root surface of the
// direction in the kernel's drawing table.

#include "workbench/model/number_text.h"

#include <cstdint>

namespace vz::dimchain {

using model::TIntArr;

/// The kind of fault of a dimension set (stored in 32 bits).
enum TGraphErrKind : std::int32_t {
  _gerr_NO_ = 0,                ///< the set is a tree
  _gerr_NO_CONNECT_ = 1,        ///< not produced by the check
  _gerr_CYCLE_ = 2,             ///< a closed chain, a doubled or a self-joining dimension
  _gerr_BFS_CONNECTIVITY_ = 3,  ///< surfaces the breadth-first search did not reach
  _gerr_DFS_CONNECTIVITY_ = 4,  ///< surfaces the depth-first search did not reach
  _gerr_Diff_dir_ = 5,          ///< a dimension between directions (the caller's own result)
};

/// Checks a set of dimensions (NR[k], KR[k]). Faulty positions are 1-based
/// for the kinds 3 and 4 and 0-based for the kind 2. A dimension naming
/// surface 0 joins no surface: such dimensions are refused before the graph
/// is built, as kind 4 with their 1-based positions. An empty set is a tree.
void TKR_Graph_Check(TIntArr& faults, const TIntArr& NR, const TIntArr& KR, TGraphErrKind& kind);
/// The same check without the kind.
void TKR_Graph_Check(TIntArr& faults, const TIntArr& NR, const TIntArr& KR);

/// Turns every edge FROM[k] -> TO[k] of a tree to run away from the main
/// point (SIGN negated where an edge was turned) and returns the main point;
/// -65535 for an empty set. Logs the tree before and after.
std::int32_t Sort_PointsTree_From_MainPoint(TIntArr& FROM, TIntArr& TO, TIntArr& SIGN);

/// The points in the order the last orientation fixed them.
const TIntArr& Sort_PointsTree_Fixed_Order();

}  // namespace vz::dimchain
