#pragma once
// Run-wide state of the kernel's main program that every part of the kernel
// reads: the step of the run (reported with every message) and the machining
// direction being calculated; and the frame's one entry that clears every
// run-wide table of the frame.
//
// The frame's tables live in the headers named for what they hold: the
// options (options.h, with the contour surface lists of contour_seq.h), the
// message system (errout.h), the command dispatch (dispatch_state.h), the
// result stores of the closing passes (closing_passes.h), the roughness lists
// (roughness_lists.h), the format catalogue (format_catalogue.h) and the two
// values below. Only the frame writes them.

namespace vz::kernel::frame {

/// Step of the run: 0 options, 1 pre-reads, 2 part sketch, 3 runout pre-pass,
/// 4 direction loop, 5 contours after the loop, 101 stage synthesis, 103
/// loaded stage plan.
extern int RunStep;
/// The machining direction being calculated.
extern int CurrentDirection;

/// Sets the state above to its start values (start-up and test fixtures).
void clearRunTables();

/// Every run-wide table of the frame back to its start values: the start-up
/// of every run calls it first (a second run in one process must not see the
/// first one's values), and so do the test fixtures. It also closes the
/// message files of the previous run.
void clearFrameTables();

}  // namespace vz::kernel::frame
