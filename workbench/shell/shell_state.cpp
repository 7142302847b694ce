/*
 * Hands out, resets and replaces the shell's state through one shared slot.
 */
#include "workbench/shell/shell_state.h"

namespace vz::shell {

namespace {

os::StateSlot<ShellState>& slot() {
  // Constructed on first call, so static initialisers elsewhere can already use it.
  static os::StateSlot<ShellState> s;
  return s;
}

}  // namespace

ShellState& shellState() { return slot().get(); }
void resetShellState() { slot().reset(); }
void installShellState(ShellState* s) { slot().install(s); }

}  // namespace vz::shell
