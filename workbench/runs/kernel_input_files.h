#pragma once
// The kernel's input tables in the work directory: the drawing table
// "VORTENA.TKR" (a root line per machining direction, then the drawing
// dimensions), the technological table "VORTENA.TTR" and the stage plan
// "VORTENA.PLN". Lines are fixed-width, fields without separators, built in
// UTF-8 and written in code page 866 (one byte a character, so widths counted
// in characters are byte widths). These column layouts are the contract with
// the kernel's readers, whose catalogue formats (13,7) and (13,45) take the
// same columns.
//
// A value wider than its column would shift every later field and make the
// kernel read wrong data without notice: such a run is refused, the cell is
// marked (code 13) and the user is told which value does not fit.

#include "workbench/model/part_records.h"
#include "workbench/os/state_slot.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vz::runs {

inline constexpr int KERNOD_FILE_ERROR = -65535;  ///< the file cannot be created or written whole
inline constexpr int KERNOD_DIR_ERROR = -1;       ///< a drawing dimension joins two directions
inline constexpr int KERNOD_WIDTH_ERROR = -2;     ///< a value does not fit its column (run refused)
inline constexpr int GRID_CODE_BAD_ROOT = 12;
inline constexpr int GRID_CODE_DIFF_DIRS = 11;
inline constexpr int GRID_CODE_BAD_PARAM = 13;

/// The calculation-mode marks of the technology rows 1..1600 (index row - 1):
/// bit 1 nominal free, 2 deviations free, 4 minimal allowance and 8 grade
/// taken from the calculation-mode window.
inline constexpr std::int32_t ROWMARK_NOM_FREE = 1;
inline constexpr std::int32_t ROWMARK_DEV_FREE = 2;
inline constexpr std::int32_t ROWMARK_ZMIN = 4;
inline constexpr std::int32_t ROWMARK_IT = 8;
inline constexpr int GTTR_RowMarksCount = 1600;

/// What the calculation-mode window gives for an operation text (its grade
/// and minimal allowance); empty functions give empty texts.
struct TCalcModeOperValues {
  os::Hook<std::string(const std::string& operText)> Grade;
  os::Hook<std::string(const std::string& operText)> Zmin;
  bool operator==(const TCalcModeOperValues&) const = default;
};

/// One root line of the drawing table.
std::string Make_KERNOD_TKR_RootLine(std::int32_t root);
/// The text of the operation field of a technological line.
std::string Make_KERNOD_TTR_OperText(const model::TDimensionAndBienItemSet& d);

/// Why the last write of a table refused a value too wide for its column
/// (the value, the column's width); empty when it refused none.
std::string& lastValueTooWide();

/// 0, -65535, -1 (direction test failed), -2 (a value too wide).
int Write_KERNOD_TKR_File(const std::string& fileName, const std::vector<std::int32_t>& roots);
/// 0, -65535, -2 (a value too wide).
int Write_KERNOD_TTR_File(const std::string& fileName);
/// The number of stage-plan rows written, -1 when the file cannot be created.
int Write_KERNOD_PLN_File(const std::string& fileName);

}  // namespace vz::runs
