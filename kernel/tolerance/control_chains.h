#pragma once
// The chains of the control card: for every control-card item of the pass
// the chain of technological dimensions that joins its two surfaces at its
// technology row, the limits and the tolerance the chain gives it, the
// comparison with what the card says and the completion of what the card
// leaves open. The obtained values stay in the item's PK, BOK and HOK.

#include "kernel/graphs/chain_tables.h"

#include <string>

namespace vz::kernel::tolerance {

void CntrlCalc_DIM_and_BIEN_KK();

/// The chain of control-card item i at its row (sign mode); T331 when the
/// two surfaces are not joined. In a run with runouts the runout pairs
/// leave the chain.
void FindCntrlChain(int i, graphs::ChainList& MSU, int& ISS);

/// The members of every control-card runout chain into DopUrK, each chain
/// ended by -1 (the kernel's own steps do not call it).
void MakeDopUrK();

/// The end vertex of the last of dimensions 1..n that machines the surface,
/// else the start vertex of the last that starts from it; 0 when neither.
int VertexOfSurfBefore(int n, int surface);

/// " K(  5 -  7)= +L3  -L8 ..." (" B(" and all "+" in the runout pass): the
/// item's surfaces and the designations of the chain members.
std::string MakeCntrlChainText(int i, int ISS, const graphs::ChainList& MSU);

}  // namespace vz::kernel::tolerance
