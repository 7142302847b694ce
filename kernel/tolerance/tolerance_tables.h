#pragma once
// The tolerance library's one entry that clears all of its run-wide tables.
//
// The tables themselves live in the headers named for what they hold: the
// technological dimension scheme (scheme_tables.h); the chain equations
// (chain_equation_tables.h); the position and tolerance tables
// (position_tables.h); the closing-link calculation's own tables
// (closing_link_tables.h). Only the tolerance
// library writes them.

namespace vz::kernel::tolerance {

/// Every run-wide table of the tolerance library back to its start values:
/// the start-up of every run calls it, and so do the test fixtures.
void clearToleranceTables();

}  // namespace vz::kernel::tolerance
