/*
 * Gives the dialogs library one shared state through a function-local static slot, which is
 * constructed on first use.
 */
#include "workbench/dialogs/dialogs_state.h"

namespace vz::dialogs {

namespace {

os::StateSlot<DialogsState>& slot() {
  static os::StateSlot<DialogsState> s;
  return s;
}

}  // namespace

DialogsState& dialogsState() { return slot().get(); }
void resetDialogsState() { slot().reset(); }
void installDialogsState(DialogsState* s) { slot().install(s); }

}  // namespace vz::dialogs
