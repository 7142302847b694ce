#pragma once
// The closing-link calculation of one machining direction: how each
// equation is summed (maximum and minimum or probabilistically), which
// technological dimensions are held, the first check of the prescribed
// closing tolerances, the widening of the free dimensions one at a time
// (the most constrained first) to grade tolerances, the final check and the
// resulting closing tolerances of the allowance equations. It works on the
// tolerance tables that the tolerance calculation of the direction fills
// (position_tables.h) and on its own tables (closing_link_tables.h).

namespace vz::kernel::tolerance {

void TMNNN();

/// The matrix, the closing tolerances and the member tolerances as a work
/// printout under the header number.
void PrintTMRZamDop(int header);

}  // namespace vz::kernel::tolerance
