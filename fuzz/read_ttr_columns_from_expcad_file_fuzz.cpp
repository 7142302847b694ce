// The reader of a dimension record file that leaves the file as it is: any
// bytes as the kernel's "VORTENA.DIM", its technological dimensions read by
// the technology columns, and their names put into the technology table.

#include "fuzz/fuzz_support.h"
#include "workbench/cad/expcad_dims.h"
#include "workbench/cad/expcad_reader.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/markers.h"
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
    ttr.setRowCount(12);
    return true;
  }();
  (void)ready;
  const std::string file = vz::fuzz::writeInput("VORTENA.DIM", data, size);
  TGridValues rows;
  Read_TTR_Columns_From_expCAD_File(rows, file, TTR_Column_List());
  LoadDIMnamesIn0columnGTTR(ttr, file);
  return 0;
}
