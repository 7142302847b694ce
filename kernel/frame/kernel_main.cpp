#include "kernel/frame/kernel_main.h"

#include <cstdio>
#include <exception>
#include <string>

#include "kernel/frame/build_info.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_clock.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"

namespace vz::kernel {

using namespace vz::kernel::frame;

namespace {

// What the start-up needs of the libraries above the frame. The table readers
// add their clearing here as they arrive.
StartupHooks startupHooks() {
  StartupHooks hooks;
  hooks.clearRunTables = [] {};
  hooks.setReferenceDir = [](const std::string&) {};
  return hooks;
}

// A calculation-mode text set by the workbench is shown as a warning.
void WarnCalcModeInfo() {
  if (isBlank(Opt.CALCMODEINFO)) return;
  ERROUT("WCM0", {ErrC(1, trimRight(Opt.CALCMODEOPERS)), ErrC(2, trimRight(Opt.CALCMODEINFO))});
}

void endRun() {
  closeErroutFiles();
  closeRunOutputs();
}

}  // namespace

void kernel_main() {
  clearOptions();
  clearErroutState();
  if (runStartup(startupHooks())) return;  // "/INFO": the build information is written
  if (Opt.VERSION != 0) print_build_info();
  if (Opt.ERROROFF == 1) ERROUT("WERR");
  WarnCalcModeInfo();
  // The calculation commands are not part of this build: say so plainly and
  // end with a failure status, so that no caller takes the run for a result.
  const std::string line = utf8To866(" kernodLIN: команда NOVARIL-TM_cmd=") + std::to_string(CommandCode) +
                           utf8To866(" в этой сборке ядра не выполняется.");
  printS(line);
  HALT(kStopStatus);
}

int kernel_entry(int argc, char** argv) {
  setCommandLine(argc, argv);
  int status = 0;
  try {
    kernel_main();
  } catch (const KernelStop& stop) {
    status = stop.status;
  } catch (const std::exception& e) {
    std::fprintf(stdout, " kernodLIN: внутренняя ошибка ядра: %s\n", e.what());
    status = kStopStatus;
  } catch (...) {
    std::fprintf(stdout, " kernodLIN: внутренняя ошибка ядра\n");
    status = kStopStatus;
  }
  try {
    endRun();
  } catch (...) {
  }
  std::fflush(stdout);
  return status;
}

}  // namespace vz::kernel
