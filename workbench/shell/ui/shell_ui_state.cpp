#include "workbench/shell/ui/shell_ui_state.h"

#include "workbench/board/ui/ktm_window.h"
#include "workbench/shell/ui/board_commands.h"

#include <QApplication>

namespace vz::shell::ui {

namespace {

os::StateSlot<ShellUiState>& slot() {
  static os::StateSlot<ShellUiState> s;
  return s;
}

}  // namespace

ShellUiState::ShellUiState() = default;
ShellUiState::~ShellUiState() = default;
ShellUiState::ShellUiState(ShellUiState&&) noexcept = default;
ShellUiState& ShellUiState::operator=(ShellUiState&&) noexcept = default;

ShellUiState& shellUiState() { return slot().get(); }

void resetShellUiState() {
  // The board window goes through the board first, so that the board keeps
  // no pointer to it and it is gone before the application it lives in.
  Free_Board_Window();
  slot().reset();
}
void installShellUiState(ShellUiState* s) { slot().install(s); }

}  // namespace vz::shell::ui
