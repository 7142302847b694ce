#pragma once
// The body of the computation kernel kernodLIN and its process entry.
//
// The frame does not know the libraries above it: the program hands in what
// the start-up needs of them and the table of their routines (the program's
// composition root fills both; the tests pass fakes).

#include "kernel/frame/kernel_services.h"
#include "kernel/frame/run_startup.h"

#include <functional>

namespace vz::kernel {

/// What the program wires into the frame's main program.
struct KernelComposition {
  /// The start-up's seams: the clearing of the other libraries' tables and
  /// the reference-table directory.
  frame::StartupHooks startup;
  /// Builds the routine table; called once the start-up is done, since some
  /// routines connect the libraries' seams as they are built.
  std::function<frame::KernelServices()> services;
  /// Closes the files of the other libraries still open when the run ends
  /// (also after a stop), so that all they hold is on the disk before the
  /// entry returns, whatever the process does next.
  std::function<void()> closeRunFiles;
};

/// Runs one calculation: start-up, then the command of the options file.
/// Ends through frame::KernelStop when the run stops.
void kernel_main(const KernelComposition& composition);

/// The process entry: keeps the command line, runs kernel_main and returns
/// the exit status (0 for a normal end, the stop status otherwise).
int kernel_entry(int argc, char** argv, const KernelComposition& composition);

}  // namespace vz::kernel
