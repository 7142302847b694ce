#include "workbench/os/os_state.h"

namespace vz::os {

namespace {

os::StateSlot<OsState>& slot() {
  static os::StateSlot<OsState> s;
  return s;
}

}  // namespace

OsState& osState() { return slot().get(); }
void resetOsState() { slot().reset(); }
void installOsState(OsState* s) { slot().install(s); }

}  // namespace vz::os
