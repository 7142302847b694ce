#pragma once
// Checks of the plan along the main contour: after each main machining stage
// the surfaces that exist so far must follow each other along the contour in
// alternating machining directions; a break pulls a neighbour's machining
// into the stage or pushes the surface on to the next main stage. The same
// routine numbers the operation sub-steps of the contour sequence.

namespace vz::kernel::plan {

/// numberingOnly: only the sub-step numbering (command 4); else also the check.
void CheckPLANviaContour(bool numberingOnly);

/// Moves the cell of plan row isurf from stage jEt to stage jEtCorrect (the
/// roughness stays where it is); with checkEmpty a taken target is kept and
/// the source cell dropped. Row or stage 0 moves nothing.
void CheckEmptyAndMove(int jEt, int jEtCorrect, int isurf, bool checkEmpty);

}  // namespace vz::kernel::plan
