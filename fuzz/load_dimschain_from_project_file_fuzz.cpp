// The chain model of the workbench's dimension-chain solver: any bytes as
// the project copy whose surfaces and drawing dimensions it loads, then the
// shortest path between the closing link's surfaces searched.

#include "fuzz/fuzz_support.h"
#include "fuzz/workbench_fuzz_support.h"
#include "workbench/dimchain/chain_model.h"
#include "workbench/os/log.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vz::fuzz::quietLog();
  (void)vz::dimchain::Load_DimsChain_From_Project_File(vz::fuzz::writeInput("chain.VORz", data, size));
  return 0;
}
