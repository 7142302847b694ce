/*
 * Gives the CAD code its shared CadState through the state slot for that type.
 */
#include "workbench/cad/cad_state.h"

namespace vz::cad {

CadState& cadState() { return os::stateSlotOf<CadState>().get(); }
void resetCadState() { os::stateSlotOf<CadState>().reset(); }
void installCadState(CadState* s) { os::stateSlotOf<CadState>().install(s); }

}  // namespace vz::cad
