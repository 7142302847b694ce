/*
 * Holds the run's step and direction and resets them, alone or with the frame's other tables; the
 * wider reset calls the clearing function of each table's owner and ends with these two values.
 */
#include "kernel/frame/run_tables.h"

#include "kernel/frame/closing_passes.h"
#include "kernel/frame/dispatch_state.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/options.h"
#include "kernel/frame/roughness_lists.h"

namespace vz::kernel::frame {

int RunStep = 0;
int CurrentDirection = 0;

void clearRunTables() {
  RunStep = 0;
  CurrentDirection = 0;
}

void clearFrameTables() {
  clearOptions();  // also the contour surface lists
  clearErroutState();
  clearDispatchState();
  clearClosingStores();
  clearSHERRlists();
  clearFOUTFormats();
  clearRunTables();
}

}  // namespace vz::kernel::frame
