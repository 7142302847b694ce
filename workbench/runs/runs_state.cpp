/*
 * Returns, resets and swaps the RunsState object through one slot, so callers reach the installed
 * object.
 */
#include "workbench/runs/runs_state.h"

namespace vz::runs {

RunsState& runsState() { return os::stateSlotOf<RunsState>().get(); }
void resetRunsState() { os::stateSlotOf<RunsState>().reset(); }
void installRunsState(RunsState* s) { os::stateSlotOf<RunsState>().install(s); }

}  // namespace vz::runs
