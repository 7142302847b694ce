// The technology table reader: any bytes as the work folder's "VORTENA.TTR"
// beside the example shaft's drawing, read for each direction of the drawing
// after its drawing table, as the main program's direction loop does.

#include "fuzz/fuzz_support.h"
#include "fuzz/kernel_fuzz_support.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_tables.h"
#include "kernel/input/drawing_preread.h"
#include "kernel/input/drawing_reader.h"
#include "kernel/input/technology_preread.h"
#include "kernel/input/technology_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz::kernel;
  vz::fuzz::beginKernelRun();
  vz::fuzz::writeExampleDrawing();
  vz::fuzz::writeInput("VORTENA.TTR", data, size);
  vz::fuzz::untilKernelStop([] {
    input::PreRead_TKR();
    input::PreRead_TTR();
    for (int d : frame::DirectionList) {
      if (d == frame::NO_VALUE) break;
      frame::CurrentDirection = d;
      input::ACADTKR(false);
      input::ACADTTR();
    }
  });
  return 0;
}
