#pragma once
// The blank part of the plan: the surfaces of the blank with their grades on
// the blank, and the pairs of the blank's dimensions, recorded direction by
// direction from the blank operation's technological dimensions.

namespace vz::kernel::plan {

/// Records the blank block of the current direction from the technological
/// dimensions read last: a slot for the direction's blank base, then every
/// surface the blank operation measures, and the dimension pairs.
void SaveZAGOT_IT();

/// The coordinate of the surface in its direction, as a whole number; 0 when
/// no direction holds it.
int GetSurfCoordXY(int s);

}  // namespace vz::kernel::plan
