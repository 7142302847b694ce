/*
 * Holds the dimension-graph tables shared across the graphs library and returns them to their
 * start values in one call. Counts and columns are reset together, so no row of an earlier
 * direction remains. The switch test only reads the options.
 */
#include "kernel/graphs/graph_tables.h"

#include "kernel/frame/options.h"

namespace vz::kernel::graphs {

TGraph T_GRAPH;
KzGraph KZ_GRAPH;
frame::CheckedList<int, 1, kKzEdgeCapacity> KV{"KV"};
int NVZAG = 0;
int NTZAG = 0;
CepTable CEP_TABLE;
int ChainSearchStatus = 0;
EdmGResult EdmG_O;

// A number outside 1..kOptimisationWeightCount reads as off and does not touch the options list.
bool weightSwitchOn(int k) {
  // The options reader keeps 5 for a switch that is on and 3 for one that is off.
  if (k < 1 || k > frame::kOptimisationWeightCount) return false;
  return frame::OptimisationWeights(k) == 5;
}

void clearGraphTables() {
  TGraph& g = T_GRAPH;
  g.NGT = 0;
  g.GTH.fill(0);
  g.GTK.fill(0);
  g.GTNOP.fill(0);
  g.GTKT.fill(0);
  g.GTTR.fill(0);
  g.GTBO.fill(0.0f);
  g.GTHO.fill(0.0f);
  g.GTKPR.fill(0.0f);
  // EMPTY_CELL rather than 0, so an edge nobody fills reads as "flag not given".
  g.GTNL.fill(frame::EMPTY_CELL);
  g.GTFIT.fill(std::string());
  g.GVes.fill(0);
  g.GVes2.fill(0);
  g.GVes3.fill(0);
  g.GTWAVE.fill(0);
  KZ_GRAPH.NKZ = 0;
  KV.fill(0);
  KZ_GRAPH.GKH.fill(0);
  KZ_GRAPH.GKK.fill(0);
  KZ_GRAPH.GKP.fill(0);
  KZ_GRAPH.GKVes.fill(0);
  NVZAG = NTZAG = 0;
  CEP_TABLE.CEP.fill(0);
  CEP_TABLE.KCEP.fill(0);
  CEP_TABLE.VCEP.fill(0);
  CEP_TABLE.IKCEP = CEP_TABLE.NCEPM = 0;
  ChainSearchStatus = 0;
  EdmG_O.NE = 0;
  EdmG_O.GTH.fill(0);
  EdmG_O.GTK.fill(0);
  EdmG_O.GTTR.fill(0);
  EdmG_O.edge.fill(0);
}

}  // namespace vz::kernel::graphs
