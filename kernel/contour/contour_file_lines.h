#pragma once
// Lines of the contour files ("VORTENA.CTR", "VORTENA.LTR" and the temporary
// contour files "VORTENA-<n>.TMP"): a block is a header line (MAXpointX,
// MAXpointY, the block's operation, the number of surface lines) followed by
// one line per segment with eleven items: sID, CoordDir - 1, sContour_ID,
// sType, sAttr, sOwner, sExtAxe, x1, y1, x2, y2. Items are written in the
// kernel's free item layout (kernel/frame/item_file.h) and read back as
// numbers separated by blanks.

#include "kernel/contour/part_tables.h"
#include "kernel/frame/file_layer.h"
#include "kernel/frame/int_indexed.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vz::kernel::contour {

inline constexpr const char* kPartContourFileName = "VORTENA.CTR";
inline constexpr const char* kNotContourFileName = "VORTENA.LTR";
/// Lines of one operation's blocks read back into the operation-contour buffer.
inline constexpr int kContourReadBackCapacity = 400;

/// "VORTENA-" + the contour digit + ".TMP" (contours 1..9; "*" for the tenth).
std::string temporaryContourFileName(int contour);

struct PointF {
  float x = 0.0f;
  float y = 0.0f;
};

/// Crossing point P of the line through A, B with the line through C, D;
/// 1 when found, 0 otherwise (P then holds -1.0e9 in both coordinates).
int LinesCrossPoint(PointF A, PointF B, PointF C, PointF D, PointF& P);

/// The segment of a surface outside the contours: only its coordinate c on
/// the line of CoordDir d; the free axis holds kNotSetReal.
surfItem MakeNOTContourSegment(std::int16_t s, std::int16_t d, float c);

/// Writes one block: the header with segSize = surfSeqSize + extraCount, then
/// a line per record. Glues the main axis (or flat bottom) to the lines of
/// its neighbours and marks cone sides in surfSeq itself; writes attribute 0
/// for a record of a contour other than 1 whose surface stands in the main
/// contour. The caller appends exactly extraCount lines right after.
void WriteItemPartContourToFile(frame::Span<surfItem> surfSeq, int surfSeqSize, int extraCount,
                                frame::KernelFile& uCntr, std::int16_t ITEM_PREF);

/// One line per surface outside the contours (the part drawing's block).
void AppendItemPartNOTContourSurfsToFile(frame::Span<const std::int16_t> surfList,
                                         frame::Span<const std::int16_t> surfDir, int size, frame::KernelFile& uCntr,
                                         std::int16_t ITEM_PREF);

/// Number of lines AppendTechoItemPartNOTContourSurfsToFile writes for the operation.
int CountTechoNOTContourSurfs(frame::Span<const std::int16_t> surfList, frame::Span<const std::int16_t> surfDir,
                              int size, std::int16_t oper);
/// One line per surface outside the contours that exists at the operation.
void AppendTechoItemPartNOTContourSurfsToFile(frame::Span<const std::int16_t> surfList,
                                              frame::Span<const std::int16_t> surfDir, int size,
                                              frame::KernelFile& uCntr, std::int16_t oper);

/// The lines of the first block of the file whose operation is `oper`, in
/// out[0..count-1]; count 0 when the file holds none. A call for the file
/// the previous call read goes on after the block that call returned (and
/// looks from the start again when the rest holds no such block). A block
/// larger than `out`, a truncated block or a line that is not numbers gives
/// count 0 (the first with a message).
void ReadItemPartContourFile(std::string_view FileName, std::int16_t oper, frame::Span<surfItem> out, int& count);
/// Closes the file that ReadItemPartContourFile keeps open.
void closeContourFileReader();

}  // namespace vz::kernel::contour
