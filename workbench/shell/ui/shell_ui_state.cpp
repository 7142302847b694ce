#include "workbench/shell/ui/shell_ui_state.h"

namespace vz::shell::ui {

namespace {

os::StateSlot<ShellUiState>& slot() {
  static os::StateSlot<ShellUiState> s;
  return s;
}

}  // namespace

ShellUiState& shellUiState() { return slot().get(); }
void resetShellUiState() { slot().reset(); }
void installShellUiState(ShellUiState* s) { slot().install(s); }

}  // namespace vz::shell::ui
