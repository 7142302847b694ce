// The pre-read of the drawing table: any bytes as the work folder's
// "VORTENA.TKR", read once for the run's directions and drawing surfaces.

#include "fuzz/fuzz_support.h"
#include "fuzz/kernel_fuzz_support.h"
#include "kernel/input/drawing_preread.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vz::fuzz::beginKernelRun();
  vz::fuzz::writeInput("VORTENA.TKR", data, size);
  vz::fuzz::untilKernelStop([] { vz::kernel::input::PreRead_TKR(); });
  return 0;
}
