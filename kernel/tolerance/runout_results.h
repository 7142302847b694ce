#pragma once
// What the runout pass leaves for the machining directions after it: the
// runout tolerance of every technological dimension of the pass, the
// runout shares of the allowances by technology row, the runout table in
// the report (and in "VORTENA.RTB" with EXPORTTABLES=1), the runout base
// and value of every technology row for the dimension records, and the
// warning where a runout share alone uses up an allowance's tolerance.

namespace vz::kernel::tolerance {

/// The runout pass's results, after its closing-link calculation.
void BienResults();

}  // namespace vz::kernel::tolerance
