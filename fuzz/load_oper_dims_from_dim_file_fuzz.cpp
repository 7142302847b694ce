// The operation dimensions of a DIM file as the dimension-chain window and
// the assembly merge read them: any bytes as "VORTENA.DIM", the dimensions of
// the drawing and of two operations loaded, each written back as a record
// line and the written lines read again.

#include "fuzz/fuzz_support.h"
#include "fuzz/workbench_fuzz_support.h"
#include "workbench/dimchain/chain_sketch.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz::dimchain;
  vz::fuzz::quietLog();
  const std::string file = vz::fuzz::writeInput("VORTENA.DIM", data, size);
  for (const std::int32_t oper : {-1000, 1, 0}) {
    T_arrDimensionItemSet dims;
    Load_Oper_Dims_From_DIM_File(file, oper, dims);
    if (dims.empty()) continue;
    std::string text;
    for (const auto& d : dims) text += MakeFLDstringTKRLine_from_ONE_DIMS(d) + "\n";
    const std::string back = vz::fuzz::writeInput("back.DIM", reinterpret_cast<const std::uint8_t*>(text.data()),
                                                  text.size());
    T_arrDimensionItemSet again;
    Load_Oper_Dims_From_DIM_File(back, oper, again);
    // Every record written for the operation is one of it when read again.
    if (again.size() != dims.size()) __builtin_trap();
  }
  return 0;
}
