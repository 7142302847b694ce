/*
 * Each call goes through the one state slot kept for `RunsUiState`, so reading, resetting and
 * installing act on the same place.
 */
#include "workbench/runs/ui/runs_ui_state.h"

namespace vz::runs::ui {

RunsUiState& runsUiState() { return os::stateSlotOf<RunsUiState>().get(); }
void resetRunsUiState() { os::stateSlotOf<RunsUiState>().reset(); }
void installRunsUiState(RunsUiState* s) { os::stateSlotOf<RunsUiState>().install(s); }

}  // namespace vz::runs::ui
