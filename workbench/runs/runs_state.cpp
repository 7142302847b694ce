#include "workbench/runs/runs_state.h"

namespace vz::runs {

namespace {

os::StateSlot<RunsState>& slot() {
  static os::StateSlot<RunsState> s;
  return s;
}

}  // namespace

RunsState& runsState() { return slot().get(); }
void resetRunsState() { slot().reset(); }
void installRunsState(RunsState* s) { slot().install(s); }

}  // namespace vz::runs
