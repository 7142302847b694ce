// The kernel's error file as the workbench reads it after a run: any bytes
// as "VORTENA.ERR" of the example project prepared for the kernel, its
// machine record mapped to a table cell, described and written as the CAD
// error file.

#include "fuzz/fuzz_support.h"
#include "fuzz/workbench_fuzz_support.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/markers.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/os/log.h"
#include "workbench/runs/calculation_run.h"
#include "workbench/runs/model_preparation.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz::model;
  static const bool ready = [] {
    vz::fuzz::quietLog();
    vz::fuzz::installTableGrids();
    // The row maps and dimension models the error's cell is looked up in:
    // those of the example project, as its calculation leaves them.
    Reset_VORz_Files_State();
    Reset_Options_State();
    Init_Options_At_Program_Start();
    const std::string project = vz::fuzz::scratchDir() + "example.VORz";
    std::filesystem::copy_file(VZ_SOURCE_DIR "/EXT/VORTENA.ETA", project,
                               std::filesystem::copy_options::overwrite_existing);
    Read_ALL_Grids_and_Options_From_VORz_File(project);
    Set_VORz_ProjectFileNames(project);
    vz::runs::LOAD_AND_PPREPARE_KERNOD_MODEL(project, false);
    return true;
  }();
  (void)ready;
  if (vz::runs::Read_VORTENA_ERR_File(vz::fuzz::writeInput("VORTENA.ERR", data, size)) != 1) return 0;
  (void)vz::runs::describeKernelErrorAddress();
  (void)vz::runs::Write_CAD_Err_File(vz::fuzz::scratchDir() + "VORTENA_CAD.ERR");
  return 0;
}
