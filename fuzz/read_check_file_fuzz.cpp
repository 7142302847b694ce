// The check file of the drawing-dimension update: any bytes as a drawing's
// "DW.CHK", read on its own and then compared with two dimensions of that
// drawing, which writes the drawing's update file.

#include "fuzz/fuzz_support.h"
#include "fuzz/kernel_fuzz_support.h"
#include "kernel/input/drawing_update.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz::kernel::input;
  vz::fuzz::beginKernelRun();
  const std::string file = vz::fuzz::writeInput("DW.CHK", data, size);
  (void)readCheckFile(file);
  drawingUpdateContext = {};
  drawingUpdateContext.updateMode = 1;
  drawingUpdateContext.drawingDir = vz::fuzz::scratchDir();
  UpdateDim diameter{1, 10, 0, 2, 10.0f, 0.05f, -0.05f, 2.0f, "A1", 0};
  UpdateDim length{2, 10, 0, 3, 50.0f, 0.0f, -0.1f, 1.0f, "A2", 0};
  const std::vector<UpdateTexts> texts = {{"DW000001 part", "D1", "  "}, {"DW000001 part", "D2", "  "}};
  vz::fuzz::untilKernelStop([&] { UpdateDrawingDims({diameter, length}, texts, 5, size % 2 == 1); });
  return 0;
}
