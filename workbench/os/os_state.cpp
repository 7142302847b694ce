/*
 * Gives access to the shared OsState; all three functions use one slot.
 */
#include "workbench/os/os_state.h"

namespace vz::os {

OsState& osState() { return stateSlotOf<OsState>().get(); }
void resetOsState() { stateSlotOf<OsState>().reset(); }
void installOsState(OsState* s) { stateSlotOf<OsState>().install(s); }

}  // namespace vz::os
