// vortena-z: the workbench. Everything happens in the start-up routine; the
// windows of the dialog mode are handed to it here, and the state objects of
// all libraries are owned here.

#include "workbench/app/program_state.h"
#include "workbench/shell/startup.h"
#include "workbench/shell/ui/board_commands.h"
#include "workbench/shell/ui/dialog_mode.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
  // The first moment the program's own code runs: what a start spends
  // before it is the loader's and the static initialisers'.
  vz::shell::startupStamp("main");
  // Kept to the end of the process on purpose: objects destroyed after main
  // returns (function-local statics, Qt's last windows) may still read it.
  static auto* const state = new vz::app::ProgramState;
  vz::app::installProgramState(state);

  std::vector<std::string> params;
  for (int i = 1; i < argc; ++i) params.emplace_back(argv[i]);
  // Without batch options the workbench opens its windows.
  vz::shell::ui::installDialogMode(argc, argv);
  vz::shell::ui::Install_Board_Services();
  return vz::shell::runWorkbench(params, argc > 0 ? argv[0] : "vortena-z");
}
