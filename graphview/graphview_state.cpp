/*
 * Forwards reading, resetting and replacing the view state to one shared slot chosen by the
 * state's type.
 */
#include "graphview/graphview_state.h"

namespace vz::graphview {

GraphviewState& graphviewState() { return os::stateSlotOf<GraphviewState>().get(); }
void resetGraphviewState() { os::stateSlotOf<GraphviewState>().reset(); }
void installGraphviewState(GraphviewState* s) { os::stateSlotOf<GraphviewState>().install(s); }

}  // namespace vz::graphview
