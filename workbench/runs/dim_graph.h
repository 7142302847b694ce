#pragma once
// The graph checks that every calculation runs on the dimensions of one
// machining direction: surfaces are vertices, dimensions are edges, and the
// set must be a tree (connected, no closed chain, no doubled dimension). And
// the orientation of such a tree away from its main point, which becomes the
// root surface of that direction in the kernel's drawing table.

#include "workbench/model/number_text.h"

#include <cstdint>

namespace vz::runs {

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

inline constexpr std::int32_t GRAPH_NOT_FOUND = -65535;

// ---- the graph routines -------------------------------------------------------

/// The distinct surface numbers V in order of first appearance (NR before KR,
/// surface 0 never), and per dimension the index of its NR and KR in V
/// (0-based or 1-based; -65535, resp. -65534, for surface 0).
void Make_Vertex_Index_Arrays(TIntArr& V, const TIntArr& NR, const TIntArr& KR, TIntArr& A, TIntArr& B,
                              bool zeroBased);
std::int32_t Get_Edge_Code(std::int32_t a, std::int32_t b);
/// Position of the code, else of the reversed edge's code, else -65535.
int Find_Edge_Index(std::int32_t code, const TIntArr& codes);
/// 0-based positions of the first closed chain, else of doubled and self-joining dimensions.
void Find_Graph_Cycle(TIntArr& result, const TIntArr& A, const TIntArr& B, int N);
void Find_Parallel_Edges(TIntArr& result, const TIntArr& A, const TIntArr& B);

// ---- the check and the orientation --------------------------------------------

/// Checks a non-empty set of dimensions (NR[k], KR[k]). Faulty positions are
/// 1-based for the kinds 3 and 4 and 0-based for the kind 2.
void TKR_Graph_Check(TIntArr& faults, const TIntArr& NR, const TIntArr& KR, TGraphErrKind& kind);

/// Turns every edge of a tree to run away from the main point (SIGN -1 where
/// an edge was turned) and returns the main point. Logs the tree before and after.
std::int32_t Sort_PointsTree_From_MainPoint(TIntArr& FROM, TIntArr& TO, TIntArr& SIGN);

}  // namespace vz::runs
