// The table repository of a project: any bytes as the project file whose
// "REPOSITTABLES" section gives the nine slot tables, the notes and the saved
// result (read as RTF, as the comparison reads it), stored back into the
// file and loaded again.

#include "fuzz/fuzz_support.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/markers.h"
#include "workbench/office/rtf_text.h"
#include "workbench/os/log.h"
#include "workbench/tables/table_variants.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz::model;
  static GridModel tkr, ttr, pln;
  static vz::tables::TTableVariants* repository = [] {
    vz::os::logOpen("/dev/null");
    setupTableGrid(tkr, GRID_TKR);
    setupTableGrid(ttr, GRID_TTR);
    setupTableGrid(pln, GRID_PLN);
    auto* r = new vz::tables::TTableVariants();
    r->Link_TableVariants_To_Main(&tkr, &ttr, &pln);
    r->OnCompareRezults = [](const std::string& rtf) { (void)vz::office::readRtf(rtf); };
    return r;
  }();
  const std::string file = vz::fuzz::writeInput("p.VORz", data, size);
  repository->Load_Repository_From_Project(file);
  repository->Load_Repository_Rezult_From_Project(file);
  repository->Save_Repository_Tables_To_Project(file);
  repository->Save_Repository_Rezult_To_Project(file);
  repository->Load_Repository_From_Project(file);
  return 0;
}
