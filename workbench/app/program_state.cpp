/*
 * Points each of the ten libraries at its own member of one caller-owned ProgramState, or passes
 * nullptr to all of them.
 */
#include "workbench/app/program_state.h"

namespace vz::app {

void installProgramState(ProgramState* s) {
  // The null test guards forming the member's address, which is undefined through a null s.
  os::installOsState(s ? &s->os : nullptr);
  model::installModelState(s ? &s->model : nullptr);
  office::installOfficeState(s ? &s->office : nullptr);
  tables::installTablesState(s ? &s->tables : nullptr);
  dimchain::installDimchainState(s ? &s->dimchain : nullptr);
  runs::installRunsState(s ? &s->runs : nullptr);
  cad::installCadState(s ? &s->cad : nullptr);
  board::installBoardState(s ? &s->board : nullptr);
  shell::installShellState(s ? &s->shell : nullptr);
  graphview::installGraphviewState(s ? &s->graphview : nullptr);
}

}  // namespace vz::app
