// The kernel's error file as the technology import reads it: any bytes as
// "VORTENA.ERR", its warnings of an allowance below the one required taken
// out and asked whether they name a dimension.

#include "fuzz/fuzz_support.h"
#include "workbench/model/allowance_warnings.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto warnings = vz::model::Read_Allowance_Warnings(vz::fuzz::writeInput("VORTENA.ERR", data, size));
  for (const auto& w : warnings) {
    (void)vz::model::Allowance_Warning_Names(warnings, w.name, w.operation, w.startSurface, w.endSurface);
    (void)vz::model::Allowance_Warning_Names(warnings, w.name, w.operation, w.endSurface % 100, w.startSurface % 100);
  }
  return 0;
}
