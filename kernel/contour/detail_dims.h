#pragma once
// Filling of the part surface table, the per-direction surface tables and
// the part dimension table while the kernel reads the directions of a part,
// and the connection of the drawing-table reader to these tables.

#include <cstdint>
#include <string_view>

namespace vz::kernel::contour {

/// Appends the current direction's surfaces (root first, then the end surface
/// of every drawing dimension, with grade, kind and the coordinate that the
/// coordinate routine computed) to DETAILsurfIT and fills the next direction
/// slot. False when all 10 slots are used (the records stay in the table).
/// A table or slot that would overflow is stopped with a message.
bool SaveDETAILCoord();

/// Appends one drawing dimension to DETdims (a full table is stopped with a
/// message).
void SAVEdetDIM(std::string_view typeLetter, std::int16_t coordDir, std::string_view name, std::int16_t NR,
                std::int16_t KR, std::int16_t MZLS, float rdNOM, std::string_view NOMtext, std::string_view BOtext,
                std::string_view HOtext, std::string_view fnCAD, std::string_view METRIXtext, std::int16_t IDTTRRAW);

/// Debug dump of DETdims (with DEBUG_PRN only).
void PrintDETdims();

/// Connects the drawing-table reader and the input library's part-surface
/// seam to the tables of this library, and the surface look-ups of this
/// library to the drawing pre-read. The kernel's run target calls it once.
void connectDrawingTables();

}  // namespace vz::kernel::contour
