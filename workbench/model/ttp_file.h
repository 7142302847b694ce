#pragma once
// The kernel's technology by stages, "VORTENA.TTP" (code page 866): one
// technological dimension a line, 14 fixed-width fields (144 characters)
// after an optional "*" that comments the line. It is loaded into the
// technology table after a calculation by stages.

#include "workbench/model/column_formats.h"

#include <cstdint>
#include <string>

namespace vz::model {

/// Lines the technology table takes at most.
inline constexpr int TTP_MaxLines = 1600;
inline constexpr std::int32_t TTP_LOAD_NO_FILE = -20;
inline constexpr std::int32_t TTP_LOAD_NO_SIZE = -30;
inline constexpr std::int32_t TTP_LOAD_BAD_FILE = -60;

/// The file into the technology grid: 0; -1 for a missing file, a control
/// character (a tab) in a line, a field that fails its format or a last
/// line cut short (no line end and fewer characters than its fields), or
/// a file holding no line (empty, or nothing but blank lines); -2
/// beyond 1600 lines. A file not read whole leaves the table as it was, and
/// the failing line is kept for the message of Get_TTP_ERROR_STR.
std::int32_t Load_TTP_File_To_GTTR(const std::string& fileName);
/// The kernel's file of the work folder: 0, or one of the TTP_LOAD_ codes.
/// A load marks the project modified and is a step that undo goes back over.
std::int32_t Load_Kernod_TTP_File_To_GTTR();
std::string Get_TTP_ERROR_STR(std::int32_t errcode_PLN);

/// A computed allowance the kernel itself would refuse as a minimal
/// allowance of the technology table: one below zero (the machining would
/// remove less than nothing). Such a value stays out of the table's
/// allowance column, which is the user's input.
bool IsNegativeAllowanceText(const std::string& text);

}  // namespace vz::model
