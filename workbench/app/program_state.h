#pragma once
// The program's state: the one state object of every library it links,
// owned together here and handed to each library before anything else runs.
// A library that is started without the program (a test, a tool) works on
// an object of its own instead.

#include "graphview/graphview_state.h"
#include "workbench/board/board_state.h"
#include "workbench/board/ui/board_ui_state.h"
#include "workbench/cad/cad_state.h"
#include "workbench/cad/ui/cad_ui_state.h"
#include "workbench/dialogs/dialogs_state.h"
#include "workbench/dimchain/dimchain_state.h"
#include "workbench/dimchain/ui/dimchain_ui_state.h"
#include "workbench/model/model_state.h"
#include "workbench/model/ui/model_ui_state.h"
#include "workbench/office/office_state.h"
#include "workbench/os/os_state.h"
#include "workbench/runs/runs_state.h"
#include "workbench/runs/ui/runs_ui_state.h"
#include "workbench/shell/shell_state.h"
#include "workbench/shell/ui/shell_ui_state.h"
#include "workbench/tables/tables_state.h"

namespace vz::app {

struct ProgramState {
  os::OsState os;
  model::ModelState model;
  model::ui::ModelUiState modelUi;
  dialogs::DialogsState dialogs;
  office::OfficeState office;
  tables::TablesState tables;
  dimchain::DimchainState dimchain;
  dimchain::ui::DimchainUiState dimchainUi;
  runs::RunsState runs;
  runs::ui::RunsUiState runsUi;
  cad::CadState cad;
  cad::ui::CadUiState cadUi;
  board::BoardState board;
  board::ui::BoardUiState boardUi;
  shell::ShellState shell;
  shell::ui::ShellUiState shellUi;
  graphview::GraphviewState graphview;
};

/// Hands every member of `state` to its library (nullptr hands each library
/// back its own object). Called first in main: a library that sets a hook
/// must already see the program's object, or the hook would be left on the
/// object that is dropped.
void installProgramState(ProgramState* state);

}  // namespace vz::app
