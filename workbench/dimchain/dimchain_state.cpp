/*
 * Reaches, resets and replaces the library's single state object through the state slot for its
 * type.
 */
#include "workbench/dimchain/dimchain_state.h"

namespace vz::dimchain {

DimchainState& dimchainState() { return os::stateSlotOf<DimchainState>().get(); }
void resetDimchainState() { os::stateSlotOf<DimchainState>().reset(); }
void installDimchainState(DimchainState* s) { os::stateSlotOf<DimchainState>().install(s); }

}  // namespace vz::dimchain
