#pragma once
// The state objects of the windows' libraries, owned by the windows module
// beside the program's state (program_state.h).

#include "workbench/board/ui/board_ui_state.h"
#include "workbench/cad/ui/cad_ui_state.h"
#include "workbench/dialogs/dialogs_state.h"
#include "workbench/dimchain/ui/dimchain_ui_state.h"
#include "workbench/model/ui/model_ui_state.h"
#include "workbench/runs/ui/runs_ui_state.h"
#include "workbench/shell/ui/shell_ui_state.h"

namespace vz::app {

struct WindowsState {
  model::ui::ModelUiState modelUi;
  dialogs::DialogsState dialogs;
  dimchain::ui::DimchainUiState dimchainUi;
  runs::ui::RunsUiState runsUi;
  cad::ui::CadUiState cadUi;
  board::ui::BoardUiState boardUi;
  shell::ui::ShellUiState shellUi;
};

/// Hands every member of `state` to its library (nullptr: each library's own
/// object again). Called right after installProgramState.
void installWindowsState(WindowsState* state);

}  // namespace vz::app
