#pragma once
// The process-wide state of the shell library in one object (see
// os/state_slot.h).

#include "workbench/os/state_slot.h"

namespace vz::shell {

struct ShellState {
  /// The dialog mode: windows, event loop; returns the exit status. The
  /// windows' library installs it; without one the dialog mode is unavailable.
  os::Hook<int()> DialogMode_Runner;

  bool operator==(const ShellState&) const = default;
};

ShellState& shellState();
/// Back to a freshly constructed object.
void resetShellState();
/// The program hands its own object; nullptr goes back to the library's own.
void installShellState(ShellState* s);

}  // namespace vz::shell
