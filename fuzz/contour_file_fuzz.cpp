// The contour files (".CTR", ".LTR", ".ETR" of the kernel): any bytes as a
// contour file, through the block readers, the whole-model loader and the
// rewriting passes that read it.

#include "fuzz/fuzz_support.h"
#include "workbench/cad/contour_sequences.h"
#include "workbench/model/body_contours.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/contour_passes.h"
#include "workbench/model/model_state.h"
#include "workbench/model/part_contour.h"
#include "workbench/os/log.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    vz::os::logOpen("/dev/null");
    vz::cad::Install_Contour_Seq_Routines();
    return true;
  }();
  (void)ready;
  using namespace vz::model;
  const std::string file = vz::fuzz::writeInput("in.CTR", data, size);
  float mx = 0, my = 0;
  std::int32_t n = 0;
  if (Read_CTR_DETAIL_PORTION_to_SurfsCTR_ONE_oper_Data(file, mx, my, n)) Load_CTR_SurfLines_To_GSURF(n);
  Get_OperIDs_From_CTR_File(file);
  modelState().MainAxe_ID = size % 2 == 0 ? 1 : NOT_SET_INT;
  Load_CTR_Contours_Model(file, {}, CTR_FILTER_REAL_ONLY | static_cast<unsigned>(T_surfsFilter::MIRRORsurf), true);
  Link_CONTOUR_SEQs_SurfLines_in_CTR_File(file, file + ".xy", false);
  PreProcess_CTR_or_LTR_file_to_CTR_file_for_NO_COORD_ONLY(file, file + ".xy");
  PreProcess_DETAIL_CTR_file_and_CONTOUR_SEQs_to_sorted_CTR_file(file, file + ".sorted");
  return 0;
}
