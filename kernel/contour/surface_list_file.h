#pragma once
// The surface list file "VORTENA.LTR": a contour file without contour
// geometry that closes a full calculation. Its part block lists every surface
// a technological dimension names (layer surfaces aside) with its coordinate
// on the part drawing; then one block per operation of the technology, in the
// order of the absolute operation numbers, lists the surfaces that exist at
// that operation, those machined in it carrying the machined mark. The
// workbench reads it with the line reader of the other contour files.
//
// The same module keeps a few small list and segment routines of the sketch
// code: the stable sort by value, the sort key that brings the two ends of a
// cone together, the overlap test of two axis-parallel segments and the
// bitwise combination of two attribute sets.

#include "kernel/contour/contour_file_lines.h"
#include "kernel/contour/part_tables.h"
#include "kernel/frame/int_indexed.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace vz::kernel::contour {

/// Attribute of a surface line: an existing surface, and one machined in
/// the operation of its block (attr_REAL + attr_TECH + attr_BOLD).
inline constexpr std::int16_t kListedSurfAttr = 1;
inline constexpr std::int16_t kMachinedSurfAttr = 25;

/// Prepares the surface list in surfSeq / surfSeqSize. With TKRonly the part
/// surface table in its order; otherwise the technological surface list,
/// reordered so that both ends of one cone stand together (surfListT and
/// nopListT keep the new order for the rest of the run).
void NOTcontourGenerate_CTR_NO_COORD(bool TKRonly);

/// Writes "VORTENA.LTR" into the work directory: the part block from the
/// records 1..surfSeqSize and, unless TKRonly, one block per operation of
/// operationSeq (which is sorted by absolute value here).
void WriteNOTContourSurfsToFile(frame::Span<const surfItem> seq, int surfSeqSize, bool TKRonly);
/// The same over the global surfSeq / surfSeqSize.
void WriteNOTContourSurfsToFile(bool TKRonly);

/// Records 1..surfSeqSize of the global surfSeq that name an XTO or coating
/// layer surface.
int CountLayerSurfsInSurfSeq();

/// For a cone end s in 1000..2999: (s mod 1000) × 1000 + s div 1000, so
/// that the 1000-end and the 2000-end of one cone sort next to each other;
/// any other surface keeps its position as key.
std::int32_t ConeSurfSortKey(int position, int s);

/// Stable exchange sort of list[0..count-1] ascending by value.
void SortI2(frame::Span<std::int16_t> list, int count);

/// surfSeq(i).sID = DETAILsurfIT(i).sID over the filled part surface
/// records; surfSeqSize is left as it is.
void SurfSeqFromDETAILsurfIT();

/// 1 when two axis-parallel segments share their first abscissa and their
/// ordinate ranges overlap, or share their first ordinate and their
/// abscissa ranges overlap; 0 otherwise.
std::int16_t SegmentsOverlapOnAxis(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2,
                                   float by2);

/// Results of the last AttrBitCombine: a AND b, a OR b, a XOR b.
extern std::int32_t iAND;
extern std::int32_t iOR;
extern std::int32_t iEOR;
void AttrBitCombine(std::int16_t a, std::int16_t b);

/// Writes to standard output the two lines through points[0..1] and
/// points[2..3], their slopes and intercepts and their crossing point.
void PrintLinesCrossPoint(const std::array<PointF, 4>& points);

/// Junction patterns of a pass over a text drawing: a 3 × 3 block of
/// characters read row by row ('?' matches any character) and the code page
/// 866 box character that replaces the block's centre where lines meet.
/// Entries past the filled ones stay empty.
inline constexpr int kJunctionPatternCount = 40;
extern std::array<std::string, kJunctionPatternCount> JunctionPatterns;
extern std::array<std::string, kJunctionPatternCount> JunctionReplacements;
void SetJunctionPatternTables();

/// Resets the module's values above (part of clearContourTables).
void clearSurfaceListTables();

}  // namespace vz::kernel::contour
