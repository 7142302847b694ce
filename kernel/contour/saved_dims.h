#pragma once
// Saving of the reported technological items into the technological
// dimension table and the run-wide lists of named surfaces and operations.

#include <cstdint>
#include <string_view>

namespace vz::kernel::contour {

/// Dimension type code of a type letter: " " or "L" 3, "=" or "T" 6, "C" 200,
/// "D" 4, "K" 1, "P" 400, "R" 5, "Z" 2, "b" 7, any other -10000.
/// (The decoder of the input tables; kept here until that one is wired in.)
int DimTypeByLetter(char letter);

/// Appends one reported item (a technological dimension, or a control-card
/// item when isControl) to TEXdims, its surfaces to surfListT / nopListT at
/// their first naming and its signed operation to operationSeq. A full table
/// or list is stopped with a message; nothing is written beyond it.
void SaveTechnologicalDATA_i(bool isControl, std::int16_t oper, std::string_view typeLetter, std::int16_t coordDir,
                             std::string_view name, std::int16_t NR, std::int16_t KR, float rdNOM,
                             std::string_view NOMtext, std::string_view BOtext, std::string_view HOtext,
                             std::string_view ITtext, std::string_view ZMINtext, std::string_view fnCAD,
                             std::string_view METRIXtext, std::int16_t SEQNO, std::int16_t IDTTRRAW);

}  // namespace vz::kernel::contour
