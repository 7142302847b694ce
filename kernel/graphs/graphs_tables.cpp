/*
 * Resets the library's run-wide tables by calling each group's own clearing function in turn; it
 * holds no state.
 */
#include "kernel/graphs/graphs_tables.h"

#include "kernel/graphs/chain_tables.h"
#include "kernel/graphs/graph_tables.h"
#include "kernel/graphs/runout_base_tables.h"
#include "kernel/graphs/surface_coords.h"

namespace vz::kernel::graphs {

void clearGraphsTables() {
  clearSurfaceCoords();
  clearGraphTables();
  clearChainTables();
  clearRunoutBaseTables();
}

}  // namespace vz::kernel::graphs
