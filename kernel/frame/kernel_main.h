#pragma once

namespace vz::kernel {

/// The kernel's entry: runs one calculation and returns the exit status.
int kernelEntry(int argc, char** argv);

}  // namespace vz::kernel
