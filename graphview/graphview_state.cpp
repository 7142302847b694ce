#include "graphview/graphview_state.h"

namespace vz::graphview {

namespace {

os::StateSlot<GraphviewState>& slot() {
  static os::StateSlot<GraphviewState> s;
  return s;
}

}  // namespace

GraphviewState& graphviewState() { return slot().get(); }
void resetGraphviewState() { slot().reset(); }
void installGraphviewState(GraphviewState* s) { slot().install(s); }

}  // namespace vz::graphview
