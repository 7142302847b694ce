// The stage plan reader: any bytes as the work folder's "VORTENA.PLN",
// read back after the example shaft's drawing has given the part's surfaces,
// as the command that loads a plan does.

#include "fuzz/fuzz_support.h"
#include "fuzz/kernel_fuzz_support.h"
#include "kernel/contour/detail_dims.h"
#include "kernel/contour/part_tables.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_tables.h"
#include "kernel/graphs/surface_coords.h"
#include "kernel/input/drawing_preread.h"
#include "kernel/input/drawing_reader.h"
#include "kernel/plan/plan_file.h"
#include "kernel/plan/plan_report.h"
#include "kernel/plan/plan_tables.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz::kernel;
  vz::fuzz::beginKernelRun();
  vz::fuzz::writeExampleDrawing();
  vz::fuzz::writeInput("VORTENA.PLN", data, size);
  vz::fuzz::untilKernelStop([] {
    input::PreRead_TKR();
    for (int d : frame::DirectionList) {
      if (d == frame::NO_VALUE) break;
      frame::CurrentDirection = d;
      input::ACADTKR(false);
      graphs::KoordDet0();
      contour::SaveDETAILCoord();
    }
    // The surface tables hold the next free row; the plan takes their counts.
    contour::DETAILsurfITsize -= 1;
    plan::ZAGOTsurfITsize -= 1;
    plan::readPLAN();
    plan::PrintPLANtable();
  });
  return 0;
}
