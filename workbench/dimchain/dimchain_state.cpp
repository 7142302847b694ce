#include "workbench/dimchain/dimchain_state.h"

namespace vz::dimchain {

namespace {

os::StateSlot<DimchainState>& slot() {
  static os::StateSlot<DimchainState> s;
  return s;
}

}  // namespace

DimchainState& dimchainState() { return slot().get(); }
void resetDimchainState() { slot().reset(); }
void installDimchainState(DimchainState* s) { slot().install(s); }

}  // namespace vz::dimchain
