#pragma once
// Extension of the faces of a body of revolution to its axis: one step of the
// chain builder, run after the chain's segments are computed and before the
// mirroring, when record 1 of surfSeq is the axis.

namespace vz::kernel::contour {

/// Appends one extension line (attribute 2) behind records 1..surfSeqSize of
/// surfSeq for every face that must reach the axis or a shaft segment it
/// crosses, and raises surfSeqSize by their number. Stops with a message
/// rather than writing beyond the chain's capacity.
void extendFacesToAxis();

}  // namespace vz::kernel::contour
