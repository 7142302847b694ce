// The entry of the windows module: the whole workbench with its windows and
// its picture steps, started by vortena-z for a command line that needs them.

#include "workbench/app/program_state.h"
#include "workbench/app/windows_state.h"
#include "workbench/shell/startup.h"
#include "workbench/shell/ui/board_commands.h"
#include "workbench/shell/ui/dialog_mode.h"

#include <string>
#include <vector>

extern "C" __attribute__((visibility("default"))) int vz_windows_main(int argc, char** argv) {
  // Kept to the end of the process on purpose: objects destroyed after the
  // program's main returns (function-local statics, Qt's last windows) may
  // still read them.
  static auto* const state = new vz::app::ProgramState;
  static auto* const windows = new vz::app::WindowsState;
  vz::app::installProgramState(state);
  vz::app::installWindowsState(windows);

  std::vector<std::string> params;
  for (int i = 1; i < argc; ++i) params.emplace_back(argv[i]);
  // Without batch options the workbench opens its windows.
  vz::shell::ui::installDialogMode(argc, argv);
  vz::shell::ui::Install_Board_Services();
  return vz::shell::runWorkbench(params, argc > 0 ? argv[0] : "vortena-z");
}
