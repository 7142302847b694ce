/*
 * Keeps the windows' state in one slot, created on first use, which reading, resetting and
 * installing all share.
 */
#include "workbench/model/ui/model_ui_state.h"

namespace vz::model::ui {

namespace {

os::StateSlot<ModelUiState>& slot() {
  static os::StateSlot<ModelUiState> s;
  return s;
}

}  // namespace

ModelUiState& modelUiState() { return slot().get(); }
void resetModelUiState() { slot().reset(); }
void installModelUiState(ModelUiState* state) { slot().install(state); }

}  // namespace vz::model::ui
