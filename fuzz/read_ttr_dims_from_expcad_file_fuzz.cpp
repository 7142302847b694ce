// The CAD side's dimension records: any bytes as the exchange file
// "VORTENA.expCAD", its technological dimensions of one operation and of all
// taken out of it, its drawing dimensions taken out of it, and as the
// kernel's "VORTENA.DIM" loaded whole into the technology table.

#include "fuzz/fuzz_support.h"
#include "workbench/cad/expcad_dims.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/markers.h"
#include "workbench/model/model_state.h"
#include "workbench/os/log.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz::cad;
  using namespace vz::model;
  static GridModel ttr;
  static const bool ready = [] {
    vz::os::logOpen("/dev/null");
    setupTableGrid(ttr, GRID_TTR);
    modelState().TABLE_GRIDS[GRID_TTR] = &ttr;
    return true;
  }();
  (void)ready;
  // Every read of the exchange file leaves a backup beside it.
  vz::fuzz::clearScratch();
  TGridValues rows;
  const std::string exchange = vz::fuzz::writeInput(std::string(EXPCAD_FileName), data, size);
  Load_Oper_Dims_From_expCAD_To_GridValues(rows, exchange, 10, TTR_Column_List(), true);
  Load_All_Opers_Dims_From_expCAD_To_GridValues(rows, exchange, TTR_Column_List(), size % 2 == 0);
  vz::fuzz::writeInput(std::string(EXPCAD_FileName), data, size);
  Load_TKR_Dims_From_expCAD_To_GridValues(rows, exchange, TKR_Column_List());
  Replace_GTTR_From_expCAD_File(vz::fuzz::writeInput("VORTENA.DIM", data, size));
  return 0;
}
