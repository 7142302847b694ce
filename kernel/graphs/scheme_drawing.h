#pragma once
// The dimension scheme of a direction drawn as text in the report: the
// finished surfaces as vertical lines at their places along the axis, each
// technological dimension an arrow from its base to its machined surface
// with its operation and designation, each design dimension an arrow with
// its nominal. The lines are code page 866 and stand between the drawing
// marks "$-1" and "@0".

#include <vector>

namespace vz::kernel::graphs {

/// Draws the scheme of the current direction in lines of `NSTR` characters,
/// repeating the surface header after every `blockLength` dimension lines.
void DRCHEMA(int NSTR, int blockLength);

/// Spreads ascending positions so that their rounded values stand at least
/// gap + 1 apart, the first at `lower` and none beyond `upper` where the
/// room allows; false when they cannot fit.
bool SpreadPositions(std::vector<float>& positions, int upper, int lower, int gap);

}  // namespace vz::kernel::graphs
