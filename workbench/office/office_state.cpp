/*
 * Keeps the shared OfficeState in a state slot, through which it is reached, reset or replaced.
 */
#include "workbench/office/office_state.h"

namespace vz::office {

OfficeState& officeState() { return os::stateSlotOf<OfficeState>().get(); }
void resetOfficeState() { os::stateSlotOf<OfficeState>().reset(); }
void installOfficeState(OfficeState* s) { os::stateSlotOf<OfficeState>().install(s); }

}  // namespace vz::office
