#pragma once
// The body of the computation kernel kernodLIN and its process entry.

namespace vz::kernel {

/// Runs one calculation: start-up, then the command of the options file.
/// Ends through frame::KernelStop when the run stops.
void kernel_main();

/// The process entry: keeps the command line, runs kernel_main and returns
/// the exit status (0 for a normal end, the stop status otherwise).
int kernel_entry(int argc, char** argv);

}  // namespace vz::kernel
