#pragma once
// The model of a calculation: the surfaces, the drawing and technological
// dimensions and the root surface of every machining direction, as the
// preparation reads them from the project copy before each kernel run. The
// kernel input writers and the error marking of a run read them afterwards.
// Surfaces are looked up by number through MainDETALUnicSurfList.

#include "workbench/model/model_readers.h"
#include "workbench/model/part_records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vz::runs {

using TTKR_DimRoots = std::vector<std::int32_t>;

// The dimension arrays are model::TKR_Dims_Model and model::TTR_Dims_Model,
// their section lines model::TKR_Grid_Rows and model::TTR_Grid_Rows.

/// True when the surface is listed and is an axis.
bool Is_Axis_Surf(std::int32_t surfID);
/// The kernel's literal of a surface ("ЛВ", "ОТВ", ... , "???").
std::string Get_MainDETALUnicSurfList_SurfLiteralType(std::int32_t surfID);
/// "РБ" when both surfaces are holes, axes or shafts, else "ТБ"; "???" for an unknown one.
std::string Get_MainDETALUnicSurfList_BienLiteralType(std::int32_t surfNR, std::int32_t surfKR);

/// Empties the model arrays, the roots and the row lists.
void Clear_Kernod_Model();

}  // namespace vz::runs
