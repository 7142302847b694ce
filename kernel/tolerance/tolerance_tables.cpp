#include "kernel/tolerance/tolerance_tables.h"

#include "kernel/tolerance/graph_file.h"
#include "kernel/tolerance/scheme_tables.h"

namespace vz::kernel::tolerance {

void clearToleranceTables() {
  clearSchemeTables();
  clearMachiningTable();
}

}  // namespace vz::kernel::tolerance
