#pragma once
// The kernel's one way to stop a run: HALT throws KernelStop, which only the
// kernel's entry catches and turns into the exit status. Library code never
// calls exit.

namespace vz::kernel::frame {

struct KernelStop {
  int status;  ///< exit status of the process (-13 for a stopping message)
};

[[noreturn]] void HALT(int status);

}  // namespace vz::kernel::frame
