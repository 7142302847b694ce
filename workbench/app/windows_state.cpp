/*
 * Spreads one WindowsState over the seven window libraries by address; nothing is allocated or
 * freed here, so the object must outlive their use of it.
 */
#include "workbench/app/windows_state.h"

namespace vz::app {

void installWindowsState(WindowsState* s) {
  model::ui::installModelUiState(s ? &s->modelUi : nullptr);
  dialogs::installDialogsState(s ? &s->dialogs : nullptr);
  dimchain::ui::installDimchainUiState(s ? &s->dimchainUi : nullptr);
  runs::ui::installRunsUiState(s ? &s->runsUi : nullptr);
  cad::ui::installCadUiState(s ? &s->cadUi : nullptr);
  board::ui::installBoardUiState(s ? &s->boardUi : nullptr);
  shell::ui::installShellUiState(s ? &s->shellUi : nullptr);
}

}  // namespace vz::app
