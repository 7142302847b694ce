#pragma once
// Dimension placement on a sketch: for every dimension between two surfaces
// the two extension lines and the dimension line are found so that the
// dimension line neither lies on a surface line nor crosses one, and its
// placement values METRIX and ABSMETRIX are recorded. Small nominals are
// placed first, so they sit nearer to the part; each placed dimension becomes
// an obstacle for the later ones of the same sketch.

#include "kernel/contour/dim_line_search.h"
#include "kernel/contour/part_tables.h"
#include "kernel/frame/int_indexed.h"

#include <array>
#include <cstdint>
#include <span>

namespace vz::kernel::contour {

/// Surfaces of a sketch plus three lines for each dimension placed on it.
inline constexpr int kDimSketchCapacity = kChainCapacity + 3 * kTexDimsCapacity;

// ---- working lists, rebuilt on every call
extern frame::CheckedList<DimSketchSeg, 1, kDimSketchCapacity> surfSeqSet;
extern int surfSeqSetSize;       ///< entries in use: the surfaces, then the placed lines
extern int surfSeqSetSurfCount;  ///< the surfaces proper among them (look-ups stop here)
extern int dimLinesAddedSize;
extern frame::CheckedList<surfItem, 1, kChainCapacity> surfRealSeqSet;
extern int surfRealSeqSetSize;
extern frame::CheckedList<dimItem, 1, kTexDimsCapacity> dimSeqWork;
extern frame::CheckedList<std::int32_t, 1, kTexDimsCapacity> dimSeqWorkIndex;  ///< position in the caller's table
extern int dimSeqWorkSize;
/// Surface pairs that already took their placement from the part drawing.
extern frame::CheckedList<std::array<std::int16_t, 2>, 1, kTexDimsCapacity> EQdims;
extern int EQdimsSize;

void clearDimPlacementTables();

/// Places the dimensions dimSeqSet(1..nDims) on the sketch of surfSeqAll for
/// operation `oper` (kPartDrawingOper for the part drawing).
void MakeDimsOnContour(frame::Span<const surfItem> surfSeqAll, int nAll, frame::Span<dimItem> dimSeqSet, int nDims,
                       int oper);

}  // namespace vz::kernel::contour
