/*
 * Defines the namespace-level tables that describe one direction's dimension scheme, and sets them
 * back to zero together. Stages, vertices, the blank count and the saved coordinate are reset in
 * one call, so no entry of an earlier scheme survives it.
 */
#include "kernel/tolerance/scheme_tables.h"

namespace vz::kernel::tolerance {

frame::CheckedList<int, 1, kStageCapacity> ETH{"ETH"};
frame::CheckedList<int, 1, kStageCapacity> ETK{"ETK"};
frame::CheckedList<int, 1, input::kDesignDimCapacity> VKH{"VKH"};
frame::CheckedList<int, 1, input::kDesignDimCapacity> VKK{"VKK"};
frame::CheckedList<int, 1, kStageCapacity> VTH{"VTH"};
frame::CheckedList<int, 1, kStageCapacity> VTK{"VTK"};
frame::CheckedList<int, 1, graphs::kAllowanceCapacity> VZH{"VZH"};
frame::CheckedList<int, 1, graphs::kAllowanceCapacity> VZK{"VZK"};
int IZAG = 0;
std::int32_t DetailCoordSaved = 0;

void clearSchemeTables() {
  ETH.fill(0);
  ETK.fill(0);
  VKH.fill(0);
  VKK.fill(0);
  VTH.fill(0);
  VTK.fill(0);
  VZH.fill(0);
  VZK.fill(0);
  IZAG = 0;
  DetailCoordSaved = 0;
}

}  // namespace vz::kernel::tolerance
