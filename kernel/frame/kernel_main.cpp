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
#include "kernel/contour/part_tables.h"
#include "kernel/input/dbf_table.h"
#include "kernel/input/drawing_tables.h"

namespace vz::kernel {

using namespace vz::kernel::frame;

namespace {

// What the start-up needs of the libraries above the frame: every run starts
// from empty tables (a second run in the same process, as the tests make,
// must not see the first one's rows), and the reference tables are read from
// the data directory. The clearing also closes the dimension record file.
StartupHooks startupHooks() {
  StartupHooks hooks;
  hooks.clearRunTables = [] {
    vz::kernel::input::clearDrawingTables();
    vz::kernel::input::clearDbfTables();
    vz::kernel::contour::clearContourTables();
    vz::kernel::input::ReferenceDebugLine = [](std::string_view line) { writeDebugLine(line); };
  };
  hooks.setReferenceDir = [](const std::string& dir) { vz::kernel::input::SetDBFdir(dir); };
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
