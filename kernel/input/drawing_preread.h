#pragma once
// The pre-read of the drawing table "VORTENA.TKR": once per run, before any
// direction is calculated, the kernel reads the whole table to learn the
// machining directions, which surface lies in which direction, the layer and
// cone rows and the drawing surfaces with their side flags, and settles the
// run's direction list. Also the reading of one drawing-table record, which
// the pre-read and the drawing table reader share.

#include "kernel/frame/file_layer.h"

#include <string>
#include <string_view>

namespace vz::kernel::input {

inline constexpr const char* kDrawingTableName = "VORTENA.TKR";

/// The fields of one drawing-table record (code page 866 texts).
struct DrawingRecord {
  std::int32_t NR = 0;   ///< start surface (0 in the root row)
  std::int32_t KR = 0;   ///< end surface
  std::string kind;      ///< kind code of the end surface
  std::int32_t dir = 0;  ///< machining direction
  std::string designation;
  float upper = 0.0f;
  float lower = 0.0f;
  std::string placement;   ///< placement text
  std::string aux;         ///< second text, printed only
  std::string drawingRef;  ///< CAD drawing of the row
};

/// Column of a record field in the drawing table, as the workbench counts them.
enum DrawingColumn : int {
  kColStart = 1,
  kColEnd = 2,
  kColKind = 3,
  kColDir = 4,
  kColDesignation = 5,
  kColUpper = 6,
  kColLower = 7,
  kColPlacement = 8,
  kColAux = 9,
  kColDrawingRef = 10,
};

/// Outcome of reading the next record. A blank line is a record of its own
/// (it counts as a row of the table) that holds nothing to take.
enum class RecordRead { Ok, Blank, End, Bad };

/// Reads the next record of an open drawing table with the catalogue format
/// (group, number); `fields` is 10 for the full record or 9 for the first
/// pass's (the drawing reference not taken). A blank line gives Blank and an
/// empty record. On Bad, `badColumn` is the field that could not be read (0 when the format
/// itself is at fault) and `why` the reader's text.
RecordRead readDrawingRecord(frame::KernelFile& file, int group, int number, int fields, DrawingRecord& rec,
                             int& badColumn, std::string* why = nullptr);

/// The read error of the drawing table: the log line and E101 with the row
/// and column of the field that could not be read (0, 0 when the file
/// cannot be opened).
void reportDrawingReadError(int row, int col);

/// Reads the next full record (catalogue format 13,7) of an open drawing
/// table as row `row` + 1: counts it (a blank line too) and reports a record
/// that cannot be read with its row and column. Returns the reader's status.
RecordRead nextDrawingRow(frame::KernelFile& file, DrawingRecord& rec, int& row);

/// Reads the drawing table once and settles the run's direction list.
void PreRead_TKR();

/// The direction of the first surface/direction pair of the surface; NO_VALUE when none.
int GetDirBySurf(int s);

}  // namespace vz::kernel::input
