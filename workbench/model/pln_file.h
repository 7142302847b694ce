#pragma once
// The stage plan in transit: the array that the stage-plan table is copied
// into whenever the tables are written into a project file, and the writer of
// the kernel's stage-plan file "VORTENA.PLN" from it (42 numbers a line, each
// right-aligned in 10 characters).

#include "workbench/model/grid_model.h"

#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

namespace vz::model {

inline constexpr int PLN_StageCount = 13;
inline constexpr int PLN_MaxRows = 200;
inline constexpr std::int32_t PLN_EMPTY_INT = -10000;  ///< an empty plan cell (the kernel's too)
inline constexpr float PLN_EMPTY_REAL = -10000.0f;

struct TPLNStage {
  std::int32_t sID = PLN_EMPTY_INT;  ///< surface number at that stage
  std::int32_t IT = PLN_EMPTY_INT;   ///< grade after the stage
  float Zmin = PLN_EMPTY_REAL;       ///< minimal allowance of the stage
  bool operator==(const TPLNStage&) const = default;
};

struct TPLNRow {
  char Marker = ':';  ///< ':' data row, '*' skipped row
  std::int32_t SurfID = PLN_EMPTY_INT;
  std::array<TPLNStage, PLN_StageCount> Stages{};  ///< stage k is Stages[k - 1]
  std::int32_t DET_IT = PLN_EMPTY_INT;
  std::int32_t DET_sID = PLN_EMPTY_INT;
  bool operator==(const TPLNRow&) const = default;
};

void Init_PLN_Row(TPLNRow& row);
void Clear_PLN_Array();
/// The trimmed text as an integer; -10000 when empty or not an integer.
std::int32_t PLN_StrToInt(std::string_view text);
/// The trimmed text as a real; -10000.0 when empty or not a number.
float PLN_StrToFloat(std::string_view text);

/// The calculation mode whose kernel reads the stage plan ("Расчет на
/// основе этапов обработки"); every mode gets the plan file, no other reads it.
inline constexpr std::int32_t PLN_READING_CALC_MODE = 4;

/// A grid row the plan takes: not commented ("*" in column 0) and with its
/// surface in column 1. Only its cells are checked and carried.
bool Is_PLN_Row_Taken(const GridModel& grid, int row);

/// Fills PLN_ARRAY from the stage-plan grid and validates its cells; the
/// number of invalid cells (0 = all valid). A number its kernel field would
/// give as another one is marked but not counted: only the calculation that
/// reads the plan refuses it. A table of more than 200 rows is refused with a
/// message: each row beyond counts as invalid.
int Load_GPLN_Grid_To_PLN_Array(GridModel& grid);

/// Makes the project-file writer of the stage-plan section fill PLN_ARRAY
/// (the start-up of the workbench calls it once).
void Install_PLN_GridToArray_Hook();

/// The grid text of a plan value: empty for the empty marker, else the
/// integer's decimal text or the real with "#.##".
std::string _setCellPLN(std::int32_t iVal);
std::string _setCellPLN(double rVal);

/// Reads one row of a plan file into PLN_ARRAY[row - 1]: the first character
/// is the row's marker, then 42 numbers separated by blanks, the rest of the
/// line skipped. A blank line (LF, or CR LF) takes back the row number. False
/// at the end of the file, for a field that is no number, and beyond 200 rows.
bool Read_PLN_File_Row(std::istream& in, std::int32_t& row);
/// PLN_ARRAY from a plan file; the number of rows, -1 when it cannot be opened.
std::int32_t Load_PLN_File_To_PLN_Array(const std::string& fileName);
/// The stage-plan grid from PLN_ARRAY with a fresh undo history; PLN_COUNT.
std::int32_t Fill_GPLN_From_PLN_Array(GridModel& grid);

inline constexpr std::int32_t PLN_FileLineBytes = 420;
inline constexpr std::int32_t PLN_LOAD_NO_FILE = -2;
inline constexpr std::int32_t PLN_LOAD_SHORT_FILE = -3;
inline constexpr std::int32_t PLN_LOAD_NO_ROW = -4;
inline constexpr std::int32_t PLN_LOAD_GRID_EMPTY = -5;
/// The kernel's plan ("VORTENA.PLN" of the work folder) into the stage-plan
/// grid: 0, or one of the PLN_LOAD_ codes.
std::int32_t Load_Kernod_PLN_File_To_GPLN();
std::string Get_PLN_ERROR_STR(std::int32_t errcode_PLN);

/// One line of the stage-plan file (420 characters, no line end).
std::string Make_PLN_Row_Line(const TPLNRow& row);
/// Writes rows 1..PLN_COUNT; the number of rows, -1 when the file cannot be created.
int Write_PLN_Array_To_PLN_File(const std::string& fileName);

}  // namespace vz::model
