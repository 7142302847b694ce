#pragma once
// The result printout of one machining direction: the range of every
// allowance the process removes, one report row per technological
// dimension and control-card item (with the allowance check, the repeated
// dimensions and the result table file "VORTENA.RTR"), the row's rebuilt
// technology line and result record, and the check of every closing link
// against its limits with the guarantee of every design dimension.

namespace vz::kernel::tolerance {

void PRINTREZ();

/// The next item to print: kind 0 a technological dimension, 1 a control-card
/// item of the current direction; 0 at the end. kind = -1 restarts.
int NextResultItem(int& kind);

/// Warns (W650) of the technological dimensions that end on a surface given as a cone.
void ListConeSpecDims();

/// Share of the achieved interval [D, H] inside the limits [N + L, N + U].
float GuaranteeShare(float N, float U, float L, float D, float H);

/// Closes the result table file (end of the run, clearing of the tables).
void closeResultTableFile();

}  // namespace vz::kernel::tolerance
