#pragma once
// The dimension record file "VORTENA.DIM": every dimension of the part
// drawing and of the operations as one line of dotted pairs
//   (("NOP" .   -1000 )("DNAME" . "A1"          ) ... ("MOD" . CONTOUR))
// in the order of the input table's rows, written block by block (the part
// drawing first, then one block per operation).

#include "kernel/contour/part_tables.h"
#include "kernel/frame/file_layer.h"
#include "kernel/frame/int_indexed.h"

#include <cstdint>
#include <span>
#include <string>

namespace vz::kernel::contour {

inline constexpr const char* kDimRecordFileName = "VORTENA.DIM";
inline constexpr int kFlaggedRowCapacity = 400;

/// Rows of the technological table that the result printer flagged; their
/// records carry a "*" before the name.
extern frame::CheckedList<std::int16_t, 1, kFlaggedRowCapacity> flaggedResultRows;
extern int flaggedResultRowsSize;

void clearDimRecordTables();

/// s without its layer offset: 200 < s < 400 gives s − 200, 400 < s < 600
/// gives s − 400; s is changed and returned.
std::int16_t SurfNoXTOCOAT(std::int16_t& s);
/// The same with offset b: b < s ≤ b + 199 gives s − b.
std::int16_t SurfNoOffset(std::int16_t& s, int b);

/// The record line of one dimension (without the file's extra leading
/// blank), as the writer forms it; NR and KR are taken as given.
std::string dimRecordLine(const dimItem& d);

/// What a debug line of a dimension shows besides the fields every table
/// has: the drawing's sign, or the technology's grade, allowance and place.
enum class DimTraceKind { Drawing, Technology };

/// The debug line of dimension i of a dimension table, after its tag.
std::string dimTraceLine(const char* tag, int i, const dimItem& d, DimTraceKind kind);

/// Writes the records table(1..count) to the open file, sorted by IDTTRRAW
/// (equal rows in table order). Changes the table as the records are
/// written: names of cone dimensions, NR and KR without layer offsets, SEQNO
/// of the technology's first operation. A failed write stops with EFS2.
void WriteItemPartDimsToFile(frame::Span<dimItem> table, int count, int ITEM_PREF, frame::KernelFile& unit);

}  // namespace vz::kernel::contour
