/*
 * Brings the kernel's global state back to one starting point before each input, so that a result
 * depends on that input and not on earlier ones. The wiring and the format catalogue are set up
 * once per process, while the stores, folders and options are renewed in every beginKernelRun(). A
 * harness therefore calls that first, writes its own work files after it, and runs the reader
 * inside untilKernelStop().
 */
#include "fuzz/kernel_fuzz_support.h"

#include "fuzz/fuzz_support.h"
#include "kernel/composition_root.h"
#include "kernel/frame/closing_passes.h"
#include "kernel/frame/dispatch_state.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/options.h"
#include "kernel/frame/roughness_lists.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/run_tables.h"
#include "kernel/input/dbf_table.h"
#include "kernel/kernel_services_real.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace vz::fuzz {

namespace {

using namespace vz::kernel;

const std::string kDataDir = VZ_DATA_DIR;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool wireOnce() {
  frame::setPrintSinks({[](std::string_view) {}, [](std::string_view) {}});
  // The routine table connects the seams between the libraries as it is built.
  (void)realKernelServices();
  // Ends the process at once, because a missing catalogue is a fault of the setup and not of the
  // input.
  if (frame::LoadFOUTFormats(kDataDir + "/" + frame::kFormatCatalogueName) != 0) {
    std::fprintf(stderr, "no format catalogue in %s\n", kDataDir.c_str());
    std::abort();
  }
  return true;
}

}  // namespace

void beginKernelRun() {
  static const bool wired = wireOnce();
  (void)wired;
  frame::closeErroutFiles();
  frame::clearErroutState();
  frame::clearDispatchState();
  frame::clearClosingStores();
  frame::clearSHERRlists();
  frame::clearRunTables();
  kernelStartupHooks().clearRunTables();
  frame::WorkDir = scratchDir();
  frame::TmpDir = scratchDir();
  frame::SetERROUTFile(kDataDir + "/", frame::kMessageTextFileName);
  input::SetDBFdir(kDataDir);
  // Written anew for each run, and before the read below, which takes its options from this
  // folder.
  writeWorkFile("VORTENA.OPT", kFuzzRunOptions);
  frame::readProjectOptionsFrom(frame::WorkDir);
  // Has to follow the read, as the mode comes from the options just loaded.
  frame::setPrintMsgMode(frame::Opt.PRINTMSGMODE);
}

void writeWorkFile(const std::string& name, std::string_view text) {
  writeInput(name, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void writeExampleDrawing() {
  // The fixture is read from disk once and its text kept for later inputs.
  static const std::string drawing =
      readFile(std::string(VZ_SOURCE_DIR) + "/tests/e2e/kernel_technology/fixtures/example_shaft/VORTENA.TKR");
  writeWorkFile("VORTENA.TKR", drawing);
}

void untilKernelStop(const std::function<void()>& step) {
  try {
    step();
  } catch (const frame::KernelStop&) {}
}

}  // namespace vz::fuzz
