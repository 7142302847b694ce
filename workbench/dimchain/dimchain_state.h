#pragma once
// The module state of the dimension-chain library in one place: every table
// the module keeps between calls goes back to its start state here (program
// start and test fixtures).

namespace vz::dimchain {

void clearDimChainState();

}  // namespace vz::dimchain
