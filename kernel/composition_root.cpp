#include "kernel/composition_root.h"

#include "kernel/contour/part_tables.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/run_startup.h"
#include "kernel/graphs/graphs_tables.h"
#include "kernel/input/dbf_table.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/input_tables.h"
#include "kernel/input/technology_tables.h"
#include "kernel/kernel_services_real.h"
#include "kernel/plan/plan_tables.h"
#include "kernel/tolerance/chain_matrix.h"
#include "kernel/tolerance/dimension_scheme.h"
#include "kernel/tolerance/result_printout.h"
#include "kernel/tolerance/tolerance_tables.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace vz::kernel {

frame::StartupHooks kernelStartupHooks() {
  frame::StartupHooks hooks;
  // Every run starts from empty tables in every library: a second run in the
  // same process must not see the first one's rows. The clearing also closes
  // the dimension record file.
  hooks.clearRunTables = [] {
    input::clearInputTables();
    contour::clearContourTables();
    plan::clearPlanTables();
    graphs::clearGraphsTables();
    tolerance::clearToleranceTables();
    input::ReferenceDebugLine = [](std::string_view line) { frame::writeDebugLine(line); };
  };
  hooks.setReferenceDir = [](const std::string& dir) { input::SetDBFdir(dir); };
  return hooks;
}

KernelComposition kernelComposition() {
  KernelComposition c;
  c.startup = kernelStartupHooks();
  c.services = [] {
    // An error's block in the CAD error file names the drawing row's or the
    // technology line's surfaces, operation and drawing, which the input
    // library keeps for every row it read.
    frame::setCadRowReferences({input::drawingRowReference, input::technologyLineReference});
    return realKernelServices();
  };
  c.closeRunFiles = [] {
    input::dimensionRecordFile().close();
    tolerance::closeResultTableFile();
    tolerance::closeSchemeGraphFile();
    // A run stopped between the chain equations' write and their read-back
    // leaves no scratch file behind.
    std::remove(tolerance::tmrScratchPath().c_str());
  };
  return c;
}

}  // namespace vz::kernel
