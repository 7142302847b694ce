#pragma once
// One undirected graph at a time whose vertices are surfaces and whose edges
// are dimensions (each joining its surfaces NR and KR): the renumbering of
// surface numbers into dense vertex indexes, the building of the graph,
// reachability by depth-first and breadth-first search, and the search for a
// closed chain of dimensions or for doubled and self-joining dimensions.
// A caller builds the graph, uses it and clears it; the routines are not
// reentrant.

#include "workbench/dimchain/chain_markers.h"
#include "workbench/dimchain/int_index.h"
#include "workbench/model/number_text.h"

#include <cstdint>
#include <vector>

namespace vz::dimchain {

using model::TIntArr;

/// Key of a dimension between two 1-based vertex indexes. Sixty-four bits, so
/// that keys stay unique for any number of surfaces a direction may hold.
using TEdgeCode = std::int64_t;
inline constexpr TEdgeCode EDGE_CODE_BASE = 1000000000;

/// The distinct surface numbers V in order of first appearance (dimension by
/// dimension, NR before KR; surface 0 never) and per dimension the index of
/// its NR and its KR in V, 0-based or 1-based; a surface 0 gets -65535
/// (-65534 in 1-based form).
void Make_Vertex_Index_Arrays(TIntArr& V, const TIntArr& NR, const TIntArr& KR, TIntArr& NRind, TIntArr& KRind,
                              bool zeroBased);
/// -(a * EDGE_CODE_BASE + b).
TEdgeCode Get_Edge_Code(std::int32_t a, std::int32_t b);
/// Position of the code in the array, else of the reversed edge's code, else -65535.
std::int32_t Find_Edge_Index(TEdgeCode code, const std::vector<TEdgeCode>& codes);

namespace detail {
/// The one graph of the module.
struct GraphState {
  std::int32_t n = 0;
  std::vector<std::vector<bool>> adj;
  std::vector<TEdgeCode> codes;
  std::vector<bool> dfsSeen, bfsSeen;

  bool edge(std::int32_t u, std::int32_t v) const { return item(item(adj, u), v); }
  bool operator==(const GraphState&) const = default;
};
}  // namespace detail

/// Builds the graph of N vertices from 1-based vertex indexes (one edge per
/// position); an index outside 1..N joins nothing.
void Build_Graph(const TIntArr& A, const TIntArr& B, std::int32_t N);
void Clear_Graph();
/// Marks every vertex reachable from the 0-based vertex.
void Graph_DFS(std::int32_t v);
void Graph_BFS(std::int32_t s);
/// 1-based indexes of the vertices not marked, ascending.
void Get_NotVisited_DFS(TIntArr& list);
void Get_NotVisited_BFS(TIntArr& list);
/// The first 0-based vertex not marked, -65535 when every one is.
std::int32_t First_NotVisited_DFS();
std::int32_t First_NotVisited_BFS();
/// The edge codes of the graph built last (one per position).
const std::vector<TEdgeCode>& Graph_Edge_Codes();

/// The 0-based positions of the first closed chain of at least three
/// vertices (in chain order), or else the result of Find_Parallel_Edges.
/// Builds on the graph of Build_Graph(A, B, N).
void Find_Graph_Cycle(TIntArr& result, const TIntArr& A, const TIntArr& B, std::int32_t N);
/// 0-based positions of doubled dimensions (i, then j) and of the first self-joining one.
void Find_Parallel_Edges(TIntArr& result, const TIntArr& A, const TIntArr& B);

}  // namespace vz::dimchain
