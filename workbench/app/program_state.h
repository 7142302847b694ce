#pragma once
// The program's state: the one state object of every GUI-free library it
// links, owned together here and handed to each library before anything else
// runs (the windows' libraries get theirs from windows_state.h). A library
// that is started without the program (a test, a tool) works on an object of
// its own instead.

#include "graphview/graphview_state.h"
#include "workbench/board/board_state.h"
#include "workbench/cad/cad_state.h"
#include "workbench/dimchain/dimchain_state.h"
#include "workbench/model/model_state.h"
#include "workbench/office/office_state.h"
#include "workbench/os/os_state.h"
#include "workbench/runs/runs_state.h"
#include "workbench/shell/shell_state.h"
#include "workbench/tables/tables_state.h"

namespace vz::app {

struct ProgramState {
  os::OsState os;
  model::ModelState model;
  office::OfficeState office;
  tables::TablesState tables;
  dimchain::DimchainState dimchain;
  runs::RunsState runs;
  cad::CadState cad;
  board::BoardState board;
  shell::ShellState shell;
  graphview::GraphviewState graphview;
};

/// Hands every member of `state` to its library (nullptr hands each library
/// back its own object). Called first: a library that sets a hook must
/// already see the program's object, or the hook would be left on the object
/// that is dropped.
void installProgramState(ProgramState* state);

}  // namespace vz::app
