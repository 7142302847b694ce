#include "kernel/graphs/graphs_tables.h"

#include "kernel/graphs/surface_coords.h"

namespace vz::kernel::graphs {

void clearGraphsTables() { clearSurfaceCoords(); }

}  // namespace vz::kernel::graphs
