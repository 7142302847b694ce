#pragma once
// Run-wide state of the kernel's main program that every part of the kernel
// reads: the step of the run (reported with every message) and the machining
// direction being calculated.

namespace vz::kernel::frame {

/// Step of the run: 0 options, 1 pre-reads, 2 part sketch, 3 runout pre-pass,
/// 4 direction loop, 5 contours after the loop, 101 stage synthesis, 103
/// loaded stage plan.
extern int RunStep;
/// The machining direction being calculated.
extern int CurrentDirection;

/// Sets the state above to its start values (start-up and test fixtures).
void clearRunTables();

}  // namespace vz::kernel::frame
