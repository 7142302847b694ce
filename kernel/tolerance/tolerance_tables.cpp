/*
 * Resets the library between runs in one process by calling each table group's own clearing
 * function, then closing the result-table and scheme-graph files.
 */
#include "kernel/tolerance/tolerance_tables.h"

#include "kernel/tolerance/chain_equation_tables.h"
#include "kernel/tolerance/dimension_scheme.h"
#include "kernel/tolerance/closing_link_tables.h"
#include "kernel/tolerance/graph_file.h"
#include "kernel/tolerance/position_tables.h"
#include "kernel/tolerance/result_printout.h"
#include "kernel/tolerance/result_tables.h"
#include "kernel/tolerance/scheme_tables.h"

namespace vz::kernel::tolerance {

// A new run-wide table group needs its clearing call here, or its values carry over into the next
// run.
void clearToleranceTables() {
  clearSchemeTables();
  clearMachiningTable();
  clearChainEquationTables();
  clearPositionTables();
  clearClosingLinkTables();
  clearResultTables();
  closeResultTableFile();
  closeSchemeGraphFile();
}

}  // namespace vz::kernel::tolerance
