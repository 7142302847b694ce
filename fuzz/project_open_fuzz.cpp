// The project open and the calculation's preparation: any bytes as a project
// file, opened into the four tables as the main window does, then read into
// the calculation model, checked and written out as the kernel's input.

#include "fuzz/fuzz_support.h"
#include "fuzz/workbench_fuzz_support.h"
#include "workbench/model/cell_checks.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/vorz_ini_file.h"
#include "workbench/os/log.h"
#include "workbench/runs/model_preparation.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz::model;
  vz::fuzz::quietLog();
  vz::fuzz::installTableGrids();
  Reset_VORz_Files_State();
  modelState().CURRENT_VORz_Files.TemplateFile = VZ_TEMPLATE_FILE;
  Reset_Options_State();
  Init_Options_At_Program_Start();
  clearAllCellChecks();

  const std::string project = vz::fuzz::writeInput("p.VORz", data, size);
  Read_ALL_Grids_and_Options_From_VORz_File(project);
  Set_VORz_ProjectFileNames(project);
  vz::runs::LOAD_AND_PPREPARE_KERNOD_MODEL(project, false);
  return 0;
}
