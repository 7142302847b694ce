#include "kernel/frame/kernel_services_real.h"

#include "kernel/contour/operation_lists.h"
#include "kernel/contour/part_tables.h"

namespace vz::kernel::frame {

KernelServices realKernelServices() {
  KernelServices s = defaultKernelServices();
  // The part-surface table of the contour library.
  s.DETAILsurfITsize = []() -> int& { return vz::kernel::contour::DETAILsurfITsize; };
  // The operation sequence of the sketches.
  s.AddOperationSeq = [] { vz::kernel::contour::AddOperationSeq(); };
  return s;
}

}  // namespace vz::kernel::frame
