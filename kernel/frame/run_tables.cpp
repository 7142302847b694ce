#include "kernel/frame/run_tables.h"

namespace vz::kernel::frame {

int RunStep = 0;
int CurrentDirection = 0;

void clearRunTables() {
  RunStep = 0;
  CurrentDirection = 0;
}

}  // namespace vz::kernel::frame
