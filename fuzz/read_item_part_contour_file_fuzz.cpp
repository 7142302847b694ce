// The kernel's own reader of its contour files: any bytes as "VORTENA.CTR",
// its blocks looked up by operation (the part drawing is -1000), each lookup
// after the first going on where the one before stopped.

#include "fuzz/fuzz_support.h"
#include "fuzz/kernel_fuzz_support.h"
#include "kernel/contour/contour_file_lines.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz::kernel::contour;
  vz::fuzz::beginKernelRun();
  closeContourFileReader();
  const std::string file = vz::fuzz::writeInput(kPartContourFileName, data, size);
  static std::vector<surfItem> out(kContourReadBackCapacity);
  vz::fuzz::untilKernelStop([&] {
    for (std::int16_t oper : {-1000, 10, -1000, 20, 10, 0, -1000}) {
      int count = 0;
      ReadItemPartContourFile(file, oper, out, count);
    }
  });
  closeContourFileReader();
  return 0;
}
