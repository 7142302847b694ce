/*
 * Holds the runout state that outlives a single base choice, with a reset that must repeat the
 * initial values so that each run starts alike.
 */
#include "kernel/graphs/runout_base_tables.h"

namespace vz::kernel::graphs {

int BIENROOT = kRootUnset;
int BienRootMode = kRootModeOpen;
int BIEN_CURRENT_CLASS_HKL = 0;
int BIEN_CURRENT_MODE = 0;
float BIEN_CURRENT_VALUE = 0.0f;
std::string RunoutPrintPrefix = "DET ";

void clearRunoutBaseTables() {
  BIENROOT = kRootUnset;
  BienRootMode = kRootModeOpen;
  BIEN_CURRENT_CLASS_HKL = 0;
  BIEN_CURRENT_MODE = 0;
  BIEN_CURRENT_VALUE = 0.0f;
  RunoutPrintPrefix = "DET ";
}

}  // namespace vz::kernel::graphs
