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
#include <utility>
#include <vector>

namespace vz::cad {

inline constexpr std::string_view EXPCAD_FileName = "VORTENA.expCAD";
inline constexpr int EXPCAD_TTR_Capacity = 10000;
inline constexpr int EXPCAD_TKR_Capacity = 300;

/// Surface numbers a record may name (the thousands ranges included).
inline constexpr std::int32_t EXPCAD_MaxSurfaceNumber = 4199;

/// One dimension record line read whole: its ("KEY" . value) pairs in file
/// order, each value as its text stands (a quoted text without its quotes).
struct ExpCADRecord {
  std::vector<std::pair<std::string, std::string>> pairs;
  /// The value of the first pair with the key; empty when there is none.
  std::string value(std::string_view key) const;
};

/// Empty when the line is one whole record "((key . value)...)"; otherwise
/// the Russian reason why it is not.
std::string readExpCADRecord(std::string_view line, ExpCADRecord& rec);

/// Line `lineNo` (from 1) of `file` as the readers of these files take it:
/// read whole, UTF-8, its NOP an integer (else the message `badNopText` +
/// value, when given) and its surface numbers within their ranges. False,
/// after one message naming the line and the fault, for a record that is to
/// be left out; a blank line is left out without a word.
bool takeExpCADRecord(const std::string& line, std::size_t lineNo, const std::string& file, std::string_view badNopText,
                      ExpCADRecord& rec, std::int32_t& nop);

/// An integer of a read record: 0 when missing or blank, `bad` (after the
/// message `badText` + value, when that is given) when it is no integer.
std::int32_t expCADint(const ExpCADRecord& rec, std::string_view key, std::int32_t bad, std::string_view badText = "");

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

/// The technology columns a calculation computes: nominal, deviations,
/// grade and minimal allowance.
std::vector<int> TTR_Computed_Column_List();
/// The computed values of the kernel's dimension file into the technology
/// table: each technological record goes to the table row of its operation
/// and surfaces (the row numbers of the records are from calculation time
/// and no guide), and only its computed columns change, in the table's own
/// forms (a grade as its number). A column the record leaves not set (its
/// marker or no value) keeps the cell's own value. Every other cell,
/// commented rows and rows without a record stay as they are;
/// no row is added. The rows changed; -1 after "NO IMPORT TTR DATA!!!" when
/// the file gives no record that a row takes.
std::int32_t Load_Kernel_Results_Into_GTTR(const std::string& dimFile);

}  // namespace vz::cad
