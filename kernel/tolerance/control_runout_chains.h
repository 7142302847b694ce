#pragma once
// The control-card runout chains of the runout pass: for every control-card
// dimension whose two surfaces both carry runouts of surfaces of
// revolution, the chain of technological dimensions of the pass that joins
// the two surfaces before the control row, its member text and the spread
// of the members' runout tolerances. The directions widen the deviations of
// the matching control-card dimensions by half of that spread.

namespace vz::kernel::tolerance {

/// Fills IKR.IKRK, NOPKO, KOH, KOK, KCepText and KCepRSS.
void ColRazmK();

/// The selection of ColRazmK without the chains: NOPKO, KOH, KOK and IKRK.
void ListCntrlRingsK();

/// Technological dimensions whose technology row is below `row`: the first k
/// with TTR(k) >= row, minus 1; IT when there is none.
int CountDimsBeforeRowK(int row);

}  // namespace vz::kernel::tolerance
