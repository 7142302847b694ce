#pragma once
// The composition root of the kernel program: what wires the libraries above
// the frame into the frame's main program. The frame's main program and its
// dispatch know those libraries only through the start-up's hooks and the
// routine table handed in here.

#include "kernel/frame/kernel_main.h"

namespace vz::kernel {

/// The start-up's hooks: every library's clear-all entry (input, contour,
/// graphs) and the reference-table directory of the input library.
frame::StartupHooks kernelStartupHooks();

/// The hooks above, the real routine table (realKernelServices) and the
/// closing of the dimension record file at the end of the run.
KernelComposition kernelComposition();

}  // namespace vz::kernel
