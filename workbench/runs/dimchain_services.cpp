#include "workbench/runs/dimchain_services.h"

namespace vz::runs {

dimchain::TopologyCheckServices topologyCheckServices(TRezultMemo& rmRezults) {
  return {[&rmRezults](std::int32_t mode) {
            LAST_Kernod_Calc_Number = mode;
            return DIM_FRAME_CALC_EXECUTE(rmRezults, mode);
          },
          [] { return getCTRorLTRmodelFileName(false); }, [] { return getDIMmodelFileName(true); }};
}

}  // namespace vz::runs
