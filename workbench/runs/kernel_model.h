#pragma once
// The model of a calculation: the surfaces, the drawing and technological
// dimensions and the root surface of every machining direction, as the
// preparation reads them from the project copy before each kernel run. The
// kernel input writers and the error marking of a run read them afterwards.
// Surfaces are looked up by number through MainDETALUnicSurfList.

#include "workbench/model/part_records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vz::runs {

using TMainDETALUnicSurfList = std::vector<std::int32_t>;
using TTKR_DimRoots = std::vector<std::int32_t>;

/// The surfaces of the part in section order; MainDETALUnicSurfList holds the
/// number of each entry at the same index.
extern model::TCTRlinesArr SURFS_Model;
extern TMainDETALUnicSurfList MainDETALUnicSurfList;
/// One root surface per direction that has drawing dimensions, ascending.
extern TTKR_DimRoots TKR_DimRoots;
/// For each accepted dimension row its 1-based line in its project section.
extern model::TIntArr TKR_Grid_Rows;
extern model::TIntArr TTR_Grid_Rows;
// The dimension arrays are model::TKR_Dims_Model and model::TTR_Dims_Model.

/// Index of the surface in MainDETALUnicSurfList, -1 when absent.
int Find_MainDETALUnicSurf_Index(std::int32_t surfID);
/// Direction / type code of a surface; -11111 when it is not in the model.
std::int32_t Get_Surf_Dir(std::int32_t surfID);
std::int32_t Get_Surf_Type(std::int32_t surfID);
bool Is_Axis_Surf(std::int32_t surfID);
/// The kernel's literal of a surface ("ЛВ", "ОТВ", ... , "???").
std::string Get_MainDETALUnicSurfList_SurfLiteralType(std::int32_t surfID);
/// "РБ" when both surfaces are holes, axes or shafts, else "ТБ"; "???" for an unknown one.
std::string Get_MainDETALUnicSurfList_BienLiteralType(std::int32_t surfNR, std::int32_t surfKR);

/// Empties the model arrays, the roots and the row lists.
void Clear_Kernod_Model();

}  // namespace vz::runs
