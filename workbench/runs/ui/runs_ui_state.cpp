#include "workbench/runs/ui/runs_ui_state.h"

namespace vz::runs::ui {

namespace {

os::StateSlot<RunsUiState>& slot() {
  static os::StateSlot<RunsUiState> s;
  return s;
}

}  // namespace

RunsUiState& runsUiState() { return slot().get(); }
void resetRunsUiState() { slot().reset(); }
void installRunsUiState(RunsUiState* s) { slot().install(s); }

}  // namespace vz::runs::ui
