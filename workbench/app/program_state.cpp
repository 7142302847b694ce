#include "workbench/app/program_state.h"

namespace vz::app {

void installProgramState(ProgramState* s) {
  os::installOsState(s ? &s->os : nullptr);
  model::installModelState(s ? &s->model : nullptr);
  model::ui::installModelUiState(s ? &s->modelUi : nullptr);
  dialogs::installDialogsState(s ? &s->dialogs : nullptr);
  office::installOfficeState(s ? &s->office : nullptr);
  tables::installTablesState(s ? &s->tables : nullptr);
  dimchain::installDimchainState(s ? &s->dimchain : nullptr);
  dimchain::ui::installDimchainUiState(s ? &s->dimchainUi : nullptr);
  runs::installRunsState(s ? &s->runs : nullptr);
  runs::ui::installRunsUiState(s ? &s->runsUi : nullptr);
  cad::installCadState(s ? &s->cad : nullptr);
  cad::ui::installCadUiState(s ? &s->cadUi : nullptr);
  board::installBoardState(s ? &s->board : nullptr);
  board::ui::installBoardUiState(s ? &s->boardUi : nullptr);
  shell::installShellState(s ? &s->shell : nullptr);
  shell::ui::installShellUiState(s ? &s->shellUi : nullptr);
  graphview::installGraphviewState(s ? &s->graphview : nullptr);
}

}  // namespace vz::app
