/*
 * Keeps CadUiState in one slot found by its type, shared by all three functions.
 */
#include "workbench/cad/ui/cad_ui_state.h"

namespace vz::cad::ui {

CadUiState& cadUiState() { return os::stateSlotOf<CadUiState>().get(); }
void resetCadUiState() { os::stateSlotOf<CadUiState>().reset(); }
void installCadUiState(CadUiState* s) { os::stateSlotOf<CadUiState>().install(s); }

}  // namespace vz::cad::ui
