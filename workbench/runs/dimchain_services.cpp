/*
 * Fills the dimension-chain module's service tables with lambdas that forward to the calculation
 * runs. Both paths record the mode in the shared runs state before beginning a calculation.
 */
#include "workbench/runs/dimchain_services.h"

#include "workbench/runs/result_documents.h"
#include "workbench/runs/runs_state.h"

namespace vz::runs {

// The returned lambdas hold rmRezults by reference, so it must outlive the table.
dimchain::TopologyCheckServices topologyCheckServices(TRezultMemo& rmRezults) {
  return {[&rmRezults](std::int32_t mode) {
            runsState().LAST_Kernod_Calc_Number = mode;
            Begin_Calculation_For_Results();
            return DIM_FRAME_CALC_EXECUTE(rmRezults, mode);
          },
          [] { return getCTRorLTRmodelFileName(false); }, [] { return getDIMmodelFileName(true); }};
}

dimchain::DimChainCommandServices dimChainCommandServices(TRezultMemo& rmRezults) {
  dimchain::DimChainCommandServices s;
  s.setLastCalculation = [](std::int32_t mode) {
    runsState().LAST_Kernod_Calc_Number = mode;
    Begin_Calculation_For_Results();
  };
  s.showRezult = [&rmRezults](const std::string& file) { Load_REZ_File_To_RichMemo(rmRezults, file, 1); };
  return s;
}

}  // namespace vz::runs
