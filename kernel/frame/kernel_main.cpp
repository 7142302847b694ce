#include "kernel/frame/kernel_main.h"

#include <cstdio>
#include <exception>
#include <string>

#include "kernel/frame/build_info.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/kernel_dispatch.h"
#include "kernel/frame/kernel_services_real.h"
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

void endRun() {
  closeErroutFiles();
  closeRunOutputs();
}

}  // namespace

void kernel_main() {
  clearOptions();
  clearErroutState();
  clearDispatchState();
  if (runStartup(startupHooks())) return;  // "/INFO": the build information is written
  runKernelCommand(realKernelServices());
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
