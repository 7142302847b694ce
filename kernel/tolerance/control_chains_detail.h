#pragma once
// The working values of one control-card item and the steps that turn its
// chain into the item's values. Not part of the library's interface.

#include "kernel/frame/int_indexed.h"
#include "kernel/graphs/chain_tables.h"

#include <vector>

namespace vz::kernel::tolerance::detail {

struct ItemChain {
  graphs::ChainList MSU{"MSU"};
  int ISS = 0;
  float TexNomR = 0.0f, SummaUp = 0.0f, SummaDn = 0.0f, TexDopR = 0.0f;
  float P = 0.0f;                        ///< probabilistic tolerance of the chain
  frame::Vector<float> memberTolerance;  ///< A11 - A12 by dimension (index 0 = dimension 1)
};

void debugChainValues(int i, const ItemChain& c);
/// A runout item: its value from the chain when the card gives none.
void runoutItemValue(int i, const ItemChain& c);
/// A dimension item without deviations: deviations from the allowance side,
/// the nominal from the chain or checked against it.
void openDeviations(int i, const ItemChain& c);
/// A dimension item with deviations: checked against the chain's tolerance.
void givenDeviations(int i, const ItemChain& c);
/// The probabilistic narrowing and the runout widening, for every item.
void finishItem(int i, const ItemChain& c);

}  // namespace vz::kernel::tolerance::detail
