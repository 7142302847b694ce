// vortena-z: the workbench. Everything happens in the start-up routine. A
// command line of batch steps that draw nothing runs here, on the GUI-free
// libraries alone; any other line (the windows, the board and document
// steps, a line to be refused) runs in the windows module, which brings the
// GUI libraries along, exactly as the whole program did before.

#include "workbench/app/program_state.h"
#include "workbench/app/windows_module.h"
#include "workbench/shell/shell_state.h"
#include "workbench/shell/startup.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  // The first moment the program's own code runs: what a start spends
  // before it is the loader's and the static initialisers'.
  vz::shell::startupStamp("main");
  std::vector<std::string> params;
  for (int i = 1; i < argc; ++i) params.emplace_back(argv[i]);
  std::string notLoaded;
  if (vz::app::needsWindows(params)) {
    std::string why;
    if (vz::app::WindowsMain windowsMain = vz::app::loadWindowsModule(why)) return windowsMain(argc, argv);
    // Without its windows the program still answers: the start-up below
    // says that the dialog mode is unavailable, a board step that it is not
    // done, both because of the module's file named here.
    std::fprintf(stderr, "vortena-z: %s\n", why.c_str());
    notLoaded = vz::app::windowsModulePath();
  }
  // Kept to the end of the process on purpose: objects destroyed after main
  // returns (function-local statics) may still read it.
  static auto* const state = new vz::app::ProgramState;
  vz::app::installProgramState(state);
  vz::shell::shellState().WindowsModule_NotLoaded = notLoaded;
  return vz::shell::runWorkbench(params, argc > 0 ? argv[0] : "vortena-z");
}
