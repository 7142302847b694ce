#pragma once
// Dimension record files back into the tables: the technological dimensions
// of chosen operations and the drawing dimensions of a record file as grid
// values, and the replacement of the whole technology table from a file.
//
// Only the CAD side's exchange file "VORTENA.expCAD" is consumed: its lines
// that were read leave it, and the former file is kept as file + ".BAK" (an
// older ".BAK" moves to the first free ".BAK1", ".BAK2" ..., so a second read
// keeps the first backup). Every other record file, the kernel's
// "VORTENA.DIM" above all, is read without being changed.

#include "workbench/model/ttr_operations.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vz::cad {

inline constexpr std::string_view EXPCAD_FileName = "VORTENA.expCAD";
inline constexpr int EXPCAD_TTR_Capacity = 10000;
inline constexpr int EXPCAD_TKR_Capacity = 300;

/// The drawing-table columns 1..11 and the technology columns 0, 2..18.
std::vector<int> TKR_Column_List();
std::vector<int> TTR_Column_List();

/// An integer of a record line: 0 when missing or blank, `bad` (after the
/// message `badText` + value, when that is given) when it is no integer.
std::int32_t expCADint(const std::string& line, std::string_view key, std::int32_t bad, std::string_view badText = "");
/// 10 -> "10", -10 -> "10K".
std::string expCADoperText(std::int32_t nop);
/// Whether a read of the file consumes its lines (the exchange file only).
bool Is_expCAD_Exchange_File(const std::string& fileName);
/// Copies the file to file + ".BAK", keeping an existing backup under the
/// first free numbered name; false when the copy fails.
bool Backup_expCAD_File(const std::string& fileName);

void Read_TTR_Dims_From_expCAD_File(model::TGridValues& rows, const std::string& fileName,
                                    const std::vector<int>& columns, const std::vector<std::int32_t>& operations,
                                    bool shiftKR);
void Load_Oper_Dims_From_expCAD_To_GridValues(model::TGridValues& rows, const std::string& fileName,
                                              std::int32_t operation, const std::vector<int>& columns, bool shiftKR);
void Load_All_Opers_Dims_From_expCAD_To_GridValues(model::TGridValues& rows, const std::string& fileName,
                                                   const std::vector<int>& columns, bool shiftKR);
void Read_TKR_Dims_From_expCAD_File(model::TGridValues& rows, const std::string& fileName,
                                    const std::vector<int>& columns, bool rewrite);
void Load_TKR_Dims_From_expCAD_To_GridValues(model::TGridValues& rows, const std::string& fileName,
                                             const std::vector<int>& columns);
/// Replaces the whole technology table; the number of rows, -1 after
/// "NO IMPORT TTR DATA!!!" when none were read.
std::int32_t Replace_GTTR_From_expCAD_File(const std::string& fileName);

}  // namespace vz::cad
