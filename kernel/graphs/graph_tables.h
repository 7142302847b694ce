#pragma once
// The dimension graphs of the machining direction being computed, and what
// the optimal choice of technological dimensions leaves behind:
//
// - T_GRAPH: one edge per accepted line of the technology table, alternative
//   lines included (an alternative shares the end vertex of the line before
//   it), with the weight columns of the chain search and of the optimal tree;
// - KZ_GRAPH: the design dimensions (edges 1..IK) and the allowances (edges
//   IK + 1..IT) laid over the same vertices;
// - CEP_TABLE: the shortest chains of T edges of one kind with their weights;
// - EdmG_O: the edges of the chosen tree, the source of the technological
//   dimensions that replace the table's own lines.
//
// Vertex k (1..IT) is surface TK(k) after the operation of technological
// dimension k; vertex 0 is the root. All lists are 1-based and checked; only
// the graphs library writes them and clearGraphTables (through
// clearGraphsTables of graphs_tables.h) resets them. Everything here is
// rewritten for every direction.

#include "kernel/frame/checked_list.h"

#include <string>

namespace vz::kernel::graphs {

// ---- capacities
inline constexpr int kTEdgeCapacity = 20000;        ///< T edges of a direction
inline constexpr int kKzEdgeCapacity = 400;         ///< design dimensions plus allowances
inline constexpr int kChainCapacity = 20000;        ///< chains in the chain store
inline constexpr int kChainMemberCapacity = 20000;  ///< members of all chains of the store

/// Largest weight of an edge or a chain; larger values saturate here.
inline constexpr int kWeightMax = 32000;
/// GTH of a line whose base surface has no state before the line: the line
/// takes no part in the graphs.
inline constexpr int kNoVertex = -1;
/// The scale of chain weights (gscale).
inline constexpr int kChainScale = 100;

/// The graph of possible technological dimensions.
struct TGraph {
  int NGT = 0;                                                  ///< number of T edges
  frame::CheckedList<int, 1, kTEdgeCapacity> GTH{"GTH"};        ///< start: a surface as read, a vertex after OPTGK
  frame::CheckedList<int, 1, kTEdgeCapacity> GTK{"GTK"};        ///< end vertex: the state the line makes
  frame::CheckedList<int, 1, kTEdgeCapacity> GTNOP{"GTNOP"};    ///< operation of the line
  frame::CheckedList<int, 1, kTEdgeCapacity> GTKT{"GTKT"};      ///< grade index of the line
  frame::CheckedList<int, 1, kTEdgeCapacity> GTTR{"GTTR"};      ///< row of the line in the technology table
  frame::CheckedList<float, 1, kTEdgeCapacity> GTBO{"GTBO"};    ///< upper deviation
  frame::CheckedList<float, 1, kTEdgeCapacity> GTHO{"GTHO"};    ///< lower deviation
  frame::CheckedList<float, 1, kTEdgeCapacity> GTKPR{"GTKPR"};  ///< kind factor of the nominal, carried along
  frame::CheckedList<int, 1, kTEdgeCapacity> GTNL{"GTNL"};      ///< allowance-side flag; EMPTY_CELL not given
  frame::CheckedList<std::string, 1, kTEdgeCapacity> GTFIT{"GTFIT"};  ///< the two fit letters (printouts)
  frame::CheckedList<int, 1, kTEdgeCapacity> GVes{"GVes"};      ///< weight 0..32000 that the optimal tree maximises
  frame::CheckedList<int, 1, kTEdgeCapacity> GVes2{"GVes2"};    ///< weight handed down by design-dimension chains
  frame::CheckedList<int, 1, kTEdgeCapacity> GVes3{"GVes3"};    ///< weight handed down by allowance chains
  frame::CheckedList<int, 1, kTEdgeCapacity> GTWAVE{"GTWAVE"};  ///< wave label of the chain search; 0 unlabelled
};
extern TGraph T_GRAPH;

/// The graph of design dimensions and allowances.
struct KzGraph {
  int NKZ = 0;  ///< edges: IT, less the allowances whose surface has no earlier state
  frame::CheckedList<int, 1, kKzEdgeCapacity> GKH{"GKH"};      ///< start vertex
  frame::CheckedList<int, 1, kKzEdgeCapacity> GKK{"GKK"};      ///< end vertex
  frame::CheckedList<int, 1, kKzEdgeCapacity> GKP{"GKP"};      ///< 0 design dimension ("K"), 1 allowance ("Z")
  frame::CheckedList<int, 1, kKzEdgeCapacity> GKVes{"GKVes"};  ///< weight 0..32000
};
extern KzGraph KZ_GRAPH;
inline constexpr int kKzDesign = 0;     ///< GKP of a design dimension
inline constexpr int kKzAllowance = 1;  ///< GKP of an allowance

/// Grade index of every design dimension (1..IK), set with the KZ graph.
extern frame::CheckedList<int, 1, kKzEdgeCapacity> KV;

extern int NVZAG;  ///< vertices of the blank (1..NVZAG)
extern int NTZAG;  ///< leading T edges of the first operation

/// The store of shortest chains of one kind (design dimensions or allowances).
/// Chain i occupies CEP(s..s + KCEP(i) - 1), s = 1 + KCEP(1) + ... + KCEP(i - 1);
/// its members run from the end vertex of the closing link to its start.
struct CepTable {
  frame::CheckedList<int, 1, kChainMemberCapacity> CEP{"CEP"};  ///< member T edges, chain after chain
  frame::CheckedList<int, 1, kChainCapacity> KCEP{"KCEP"};      ///< members of chain i
  frame::CheckedList<int, 1, kChainCapacity> VCEP{"VCEP"};      ///< weight of chain i
  int IKCEP = 0;                                                ///< chains stored
  int NCEPM = 0;                                                ///< CEP entries used
};
extern CepTable CEP_TABLE;

/// The shared status of the chain search: 0 found; 272 the end vertex was not
/// reached; 273 reached but no chain completed.
extern int ChainSearchStatus;
inline constexpr int kChainNotReached = 272;
inline constexpr int kChainNotCompleted = 273;

/// The edges of the chosen tree (EdmG-O): rows 1..NE, each the start and end
/// vertex, the technology row and the number of its source T edge.
struct EdmGResult {
  int NE = 0;
  frame::CheckedList<int, 1, kTEdgeCapacity> GTH{"EdmG-O.GTH"};
  frame::CheckedList<int, 1, kTEdgeCapacity> GTK{"EdmG-O.GTK"};
  frame::CheckedList<int, 1, kTEdgeCapacity> GTTR{"EdmG-O.GTTR"};
  frame::CheckedList<int, 1, kTEdgeCapacity> edge{"EdmG-O.edge"};
};
extern EdmGResult EdmG_O;

/// The weighting switches 1..7 of the option OPTFL: true when on ("+").
bool weightSwitchOn(int k);

void clearGraphTables();

}  // namespace vz::kernel::graphs
