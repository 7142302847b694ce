// The CAD definition file: any bytes as the data folder's "VORTENA.CAD",
// read into the KOMPAS row of the CAD programs, which is then selected and
// its command line for a part's drawing made.

#include "fuzz/fuzz_support.h"
#include "fuzz/workbench_fuzz_support.h"
#include "workbench/cad/cad_programs.h"
#include "workbench/cad/cad_startup.h"
#include "workbench/cad/cad_state.h"
#include "workbench/model/model_state.h"
#include "workbench/os/log.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz::cad;
  vz::fuzz::quietLog();
  resetCadState();
  vz::model::modelState().CURRENT_VORz_Files.EXTDir = vz::fuzz::scratchDir();
  vz::model::modelState().CURRENT_VORz_Files.ProjectFile = vz::fuzz::scratchDir() + "part.VORz";
  vz::fuzz::writeInput(std::string(CAD_DefinitionFileName), data, size);
  if (Load_KOMPAS_or_External_CADdef(KompasCAD) != extcadKOMPAS) return 0;
  cadState().CURRENT_CAD = KompasCAD;
  (void)GetCADindexByExeName(cadState().CAD_DEFS[KompasCAD].CADFULLEXEFILE);
  (void)Make_CAD_Command_Line(vz::fuzz::scratchDir() + "part_0010" + cadState().CAD_FILE_EXT, {"/b"});
  return 0;
}
