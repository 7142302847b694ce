#pragma once
// Chains as paths in the tree of technological dimensions: every closing
// link joins two scheme vertices, and the technological dimensions on the
// tree path between them are its members. The search walks TTREE_ADJ from
// vertex B to vertex A; the runout removal drops from a chain the pairs of
// members made in one operation from one base whose machined surfaces run
// out in the same direction.

#include "kernel/graphs/chain_tables.h"

namespace vz::kernel::graphs {

/// The path from B to A. ISS = kSignModeRequest on entry selects sign mode
/// (members passed towards a lower vertex are stored negative, MSU(1) left
/// alone); otherwise MSU(1) = IT + KZ_ADJ(A, B), or 0 without a closing link.
/// Afterwards MSU(2..ISS) holds the members, WTMR their +1 / -1 and ISS is
/// 1 + members, or 0 when no path exists. `mark` only names the chain.
void FindTreeChain(int mark, int A, int B, ChainList& MSU, int& ISS, int IT);

/// The same search for the control-card runout chains; it clears the whole
/// coefficient row and has a work printout of its own.
void MAKE_CEP_K(int A, int B, ChainList& MSU, int& ISS, int IT);

/// Drops the runout pairs of one chain. PrKK = 0: their coefficients in WTMR
/// become 0 and UdBienNote(nEQUOTION) notes them; otherwise they leave MSU
/// and ISS shrinks by two per pair.
void PRUDBIEN(int nEQUOTION, int PrKK, int& ISS, ChainList& MSU, frame::CheckedList<int, 1, kTechDimCapacity>& row);

}  // namespace vz::kernel::graphs
