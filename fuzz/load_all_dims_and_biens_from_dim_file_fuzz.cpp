// The kernel's dimension record file as the board reads it: any bytes as
// "VORTENA.DIM", loaded into the dimension set, the drawn lengths of the
// dimensions without one filled in, the set's bounds taken.

#include "fuzz/fuzz_support.h"
#include "fuzz/workbench_fuzz_support.h"
#include "workbench/model/dim_records.h"
#include "workbench/model/model_state.h"
#include "workbench/os/log.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz::model;
  vz::fuzz::quietLog();
  const std::string file = vz::fuzz::writeInput("VORTENA.DIM", data, size);
  if (Load_ALL_Dims_and_Biens_From_DIM_File(file, size % 2 == 1) <= 0) return 0;
  Set_Stepped_METRIX_for_Unset_Dims(modelState().DIM_Unset_METRIX_List);
  Fill_Unset_METRIX_From_Same_Surface_Pair();
  (void)Calc_DIMs_BoundRect_via_CTR_Surfs();
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  Get_CTR_and_DIMs_BoundRect(minX, minY, maxX, maxY);
  return 0;
}
