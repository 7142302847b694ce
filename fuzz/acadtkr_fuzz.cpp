// The drawing table reader: any bytes as the work folder's "VORTENA.TKR",
// pre-read for the run's directions, then read, decoded and checked for each
// of them as the main program does, the table printed.

#include "fuzz/fuzz_support.h"
#include "fuzz/kernel_fuzz_support.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_tables.h"
#include "kernel/input/drawing_preread.h"
#include "kernel/input/drawing_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz::kernel;
  vz::fuzz::beginKernelRun();
  vz::fuzz::writeInput("VORTENA.TKR", data, size);
  vz::fuzz::untilKernelStop([] {
    input::PreRead_TKR();
    for (int d : frame::DirectionList) {
      if (d == frame::NO_VALUE) break;
      frame::CurrentDirection = d;
      input::ACADTKR(true);
    }
  });
  return 0;
}
