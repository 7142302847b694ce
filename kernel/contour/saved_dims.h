#pragma once
// Saving of the reported technological items into the technological
// dimension table and the run-wide lists of named surfaces and operations.

#include "kernel/input/dim_types.h"

#include <cstdint>
#include <string_view>

namespace vz::kernel::contour {

using input::DimTypeByLetter;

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
