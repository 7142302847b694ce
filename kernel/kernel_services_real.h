#pragma once
// The routine table of the kernel program: every routine that the kernel's
// libraries already hold, the missing ones at their stopping default. It also
// connects the seams through which the frame's closing passes and the input
// library reach the libraries above them.

#include "kernel/frame/kernel_services.h"

namespace vz::kernel {

frame::KernelServices realKernelServices();

/// What the main program clears between the runout pre-pass and the
/// directions: the grade letters' field positions and the grades of the
/// technology table (the pre-pass read its runout lines into them) and the
/// count of the contour's per-direction surface lists.
void clearLoopTablesOfRun();

}  // namespace vz::kernel
