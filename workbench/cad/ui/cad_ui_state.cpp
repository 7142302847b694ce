#include "workbench/cad/ui/cad_ui_state.h"

namespace vz::cad::ui {

namespace {

os::StateSlot<CadUiState>& slot() {
  static os::StateSlot<CadUiState> s;
  return s;
}

}  // namespace

CadUiState& cadUiState() { return slot().get(); }
void resetCadUiState() { slot().reset(); }
void installCadUiState(CadUiState* s) { slot().install(s); }

}  // namespace vz::cad::ui
