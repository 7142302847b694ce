// The pre-reads of the technology table: any bytes as the work folder's
// "VORTENA.TTR", its lines numbered within their operations and kept for the
// rewrite at the end of the run.

#include "fuzz/fuzz_support.h"
#include "fuzz/kernel_fuzz_support.h"
#include "kernel/input/technology_preread.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vz::fuzz::beginKernelRun();
  vz::fuzz::writeInput("VORTENA.TTR", data, size);
  vz::fuzz::untilKernelStop([] {
    vz::kernel::input::PreRead_TTR();
    vz::kernel::input::ReadTTRLines();
  });
  return 0;
}
