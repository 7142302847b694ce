#pragma once
// The process-wide state of the shell library in one object (see
// os/state_slot.h): the dialog mode's runner, the services the batch options
// call, the notes' change state and the support mail's status reporter.

#include "workbench/os/state_slot.h"
#include "workbench/shell/batch_mode.h"
#include "workbench/shell/project_notes.h"

#include <string>

namespace vz::shell {

struct ShellState {
  /// The dialog mode: windows, event loop; returns the exit status. The
  /// windows' library installs it; without one the dialog mode is unavailable.
  os::Hook<int()> DialogMode_Runner;
  /// The steps of other units the batch options call (tests put fakes in).
  BatchServices Batch = defaultBatchServices();
  /// The notes of the project being edited: its picture text and change flags.
  TNotesState Notes;
  /// Shows the support mail's progress; run from the sending thread, so it is
  /// read and written only under the mutex in support_mail.cpp.
  os::Hook<void(const std::string& text)> SupportStatus_Reporter;
  /// The windows module of an installed program that could not be loaded
  /// (its file is missing or damaged): its path; empty when the module was
  /// not wanted or this build has none. What needs the windows then says
  /// that this file is the cause, not the build.
  std::string WindowsModule_NotLoaded;

  bool operator==(const ShellState&) const = default;
};

ShellState& shellState();
/// Back to a freshly constructed object.
void resetShellState();
/// The program hands its own object; nullptr goes back to the library's own.
void installShellState(ShellState* s);

}  // namespace vz::shell
