#pragma once
// The graphs library's one entry that clears all of its run-wide tables.
//
// The tables themselves live in the headers named for what they hold: the
// surface coordinates, the vertex and allowance lists (surface_coords.h);
// the dimension graphs, the chain store and the chosen tree (graph_tables.h);
// the tree and closing-link matrices, the coefficient row and the runout
// pair table that the chain search walks and fills (chain_tables.h).
// Only the graphs library writes them.

namespace vz::kernel::graphs {

/// Every run-wide table of the graphs library back to its start values: the
/// start-up of every run calls it, and so do the test fixtures.
void clearGraphsTables();

}  // namespace vz::kernel::graphs
