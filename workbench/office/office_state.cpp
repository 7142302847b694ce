#include "workbench/office/office_state.h"

namespace vz::office {

namespace {

os::StateSlot<OfficeState>& slot() {
  static os::StateSlot<OfficeState> s;
  return s;
}

}  // namespace

OfficeState& officeState() { return slot().get(); }
void resetOfficeState() { slot().reset(); }
void installOfficeState(OfficeState* s) { slot().install(s); }

}  // namespace vz::office
