#pragma once
// The chain builder: turns the surface list of one contour into the closed
// chain of axis-parallel segments from which the kernel draws, dimensions and
// writes the contours of the part and of its operations. It leaves the chain
// in surfSeq / surfSeqSize (part_tables.h).

#include "kernel/frame/int_indexed.h"

#include <cstdint>
#include <span>

namespace vz::kernel::contour {

/// Contour_ID: copied into every record. surfSeq_sID: the surfaces in chain
/// order, ended by the first 0 (entries beyond the span count as 0); a
/// negative first entry asks for mirroring about that surface. OPER: the
/// operation of the contour, kPartDrawingOper for the part drawing (selects
/// the part's message codes).
///
/// Every check reports through ERROUT and goes on as far as the stop policy
/// lets it. A list that would need more records than the chain holds is
/// stopped with a message and leaves no records beyond the capacity.
void MakeCoord_Mirror_extAXE(std::int16_t Contour_ID, frame::Span<const std::int16_t> surfSeq_sID, std::int16_t OPER);

}  // namespace vz::kernel::contour
