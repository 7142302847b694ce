/*
 * Resets the input library's tables through one clearing function per group, so a new group needs
 * its own call here.
 */
#include "kernel/input/input_tables.h"

#include "kernel/input/control_card.h"
#include "kernel/input/dbf_table.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/runout_table.h"
#include "kernel/input/technology_tables.h"

namespace vz::kernel::input {

void clearInputTables() {
  clearDrawingTables();  // also the walking order's state
  clearTechnologyTables();
  clearControlCard();
  clearRunoutTables();
  clearDbfTables();
}

}  // namespace vz::kernel::input
