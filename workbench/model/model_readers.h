#pragma once
// The readers of the project's surface and dimension sections into the model
// arrays, without the grids: the calculation runs build the kernel's input
// from them, the dimension-chain analysis and the dependency graphs read
// them too. Every field read is validated against its table's column format
// and the result recorded for the grid cell it came from, so that a fault
// can be shown at its cell; values that cannot be read are kept as the
// fall-back numbers -100, -200, -300 and -11111.

#include "workbench/model/part_records.h"
#include "workbench/model/vorz_ini_file.h"

#include <cstdint>

namespace vz::model {

// A section longer than a table holds (SECTION_MaxRows lines) is refused
// whole with a log line: the surfaces reader then gives no record, the
// dimension readers no record and an ErrCount of 1.

/// One record per uncommented line of "surfsPARAM"; clears and records the
/// cell checks of the surfaces table (rows = line numbers).
TCTRlinesArr Read_SurfsPARAM_To_TCTRlinesArr(const TVORz_IniFile& Ini);
/// The drawing dimensions of "dimsPARAM"; ErrCount counts the fields that
/// failed their check (0 when none).
TDimensionAndBienItemsSetArr Read_DimsPARAM_To_TDimensionItemsSetArr(const TVORz_IniFile& Ini, std::int32_t& ErrCount);
/// The technological dimensions of "dimsPARAM.T"; ErrCount is not 0 when a
/// field, an operation number or a surface direction failed.
TDimensionAndBienItemsSetArr Read_DimsPARAM_T_To_TDimensionItemsSetArr(const TVORz_IniFile& Ini,
                                                                       std::int32_t& ErrCount);

/// Index of a surface in MainDETALUnicSurfList; -1 when absent.
std::int32_t Find_MainDETALUnicSurf_Index(std::int32_t surfID);
/// Direction and type of a listed surface; -11111 when it is not listed.
std::int32_t Get_Surf_Dir(std::int32_t surfID);
std::int32_t Get_Surf_Type(std::int32_t surfID);

/// The one rule for a surface cell of a dimension (drawing columns 1 and 2,
/// technology columns 4 and 5): 0 names no surface of any part
/// (CHECK_SURFACE_ZERO), a positive number the surfaces table lacks names
/// none either (CHECK_NO_SURFACE; a layer surface lies on its base surface).
/// 0 for a surface that is there and for a negative number (the fall-back
/// of a text the column's check has refused already).
int Dim_Surface_Code(std::int32_t surfID);

/// Code recorded for a field that is longer than the model keeps (the text is cut).
inline constexpr std::int8_t CHECK_CUT_TEXT = -1;

}  // namespace vz::model
