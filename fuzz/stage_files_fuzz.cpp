// The kernel's stage-plan file "VORTENA.PLN" and technology by stages
// "VORTENA.TTP": any bytes as either file, loaded into the tables.

#include "fuzz/fuzz_support.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/model_state.h"
#include "workbench/model/pln_file.h"
#include "workbench/model/project_files.h"
#include "workbench/model/ttp_file.h"
#include "workbench/model/ttr_operations.h"
#include "workbench/os/log.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz::model;
  static GridModel pln, ttr;
  // Runs in the first call only, so the grids keep their rows from one input to the next. They are
  // static because the model's state holds pointers to them.
  static const bool ready = [] {
    vz::os::logOpen("/dev/null");
    setupTableGrid(pln, GRID_PLN);
    setupTableGrid(ttr, GRID_TTR);
    modelState().TABLE_GRIDS[GRID_PLN] = &pln;
    modelState().TABLE_GRIDS[GRID_TTR] = &ttr;
    return true;
  }();
  (void)ready;
  modelState().KERNEL_WORK_FILES[kwfPLN] = vz::fuzz::writeInput("VORTENA.PLN", data, size);
  Load_Kernod_PLN_File_To_GPLN();
  // The same bytes serve as both files, so one input drives both loaders, the plan first.
  modelState().KERNEL_WORK_FILES[kwfTTP] = vz::fuzz::writeInput("VORTENA.TTP", data, size);
  Load_Kernod_TTP_File_To_GTTR();
  Build_GTTR_Oper_Index_and_Check_NOP(true, true);
  // The arguments follow from the input's length: 73 bytes give 23 here and 13 for the deletion
  // below.
  Insert_Oper_Rows_in_GTTR(static_cast<std::int32_t>(size % 50), {{{4, "1"}}});
  // The insertion changed the table after the first index was built, so it is built again before
  // rows are deleted.
  Build_GTTR_Oper_Index_and_Check_NOP(true, true);
  Delete_Oper_Rows_in_GTTR(static_cast<std::int32_t>(size % 30));
  return 0;
}
