// The kernel's options reader: any bytes as the work folder's "VORTENA.OPT".
// A kernel stop (KernelStop, thrown by HALT) is the reader's normal answer to
// a file it cannot use.

#include "fuzz/fuzz_support.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz::kernel::frame;
  static const bool ready = [] {
    setPrintSinks({[](std::string_view) {}, [](std::string_view) {}});
    return true;
  }();
  (void)ready;
  vz::fuzz::writeInput("VORTENA.OPT", data, size);
  WorkDir = vz::fuzz::scratchDir();
  clearOptions();
  clearErroutState();
  try {
    readProjectOptionsFrom(WorkDir);
  } catch (const KernelStop&) {}
  closeErroutFiles();
  return 0;
}
