#pragma once
// The routine table of the kernel's run target: every routine that the
// kernel's libraries already hold, the missing ones at their stopping default.

#include "kernel/frame/kernel_services.h"

namespace vz::kernel::frame {

KernelServices realKernelServices();

}  // namespace vz::kernel::frame
