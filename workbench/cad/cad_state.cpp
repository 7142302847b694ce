#include "workbench/cad/cad_state.h"

namespace vz::cad {

namespace {

os::StateSlot<CadState>& slot() {
  static os::StateSlot<CadState> s;
  return s;
}

}  // namespace

CadState& cadState() { return slot().get(); }
void resetCadState() { slot().reset(); }
void installCadState(CadState* s) { slot().install(s); }

}  // namespace vz::cad
