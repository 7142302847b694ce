#pragma once
// Import of a part modelled in a 3-D CAD program (KOMPAS-3D): its contour
// file (".CTR", the drawing block) fills the surfaces table and gives the
// closed contours of the part; the dimension record file of the same name
// (".DIM") fills the drawing table. The dimension file is only read.

#include "workbench/model/grid_model.h"
#include "workbench/model/ttr_operations.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vz::cad {

inline constexpr int IMPORT_3D_MaxContours = 5;
inline constexpr std::int32_t IMPORT_3D_CommentPos = 7;  ///< the DNAME pair marks a commented row

/// Fills the surfaces grid from the first `count` lines of the drawing block
/// last read (SurfsCTR_ONE_oper_Data) and returns "n=contour text" for every
/// non-empty contour 1..5.
std::vector<std::string> Get_Contours_From_SURF_Grid(model::GridModel& grid, int count);
/// The drawing dimensions of the file as rows of the requested columns
/// (followed by one empty row when there are any). `rewrite` is not used:
/// the file is never changed.
void Load_TKR_Dims_From_3D_DIM_File(model::TGridValues& rows, const std::string& fileName,
                                    const std::vector<int>& columns, bool rewrite = false);
/// The main window's command for a chosen contour file: surfaces, contour
/// sequences of the options, drawing dimensions. False when the contour
/// file cannot be read.
bool acLoad3DKompasDETAILAccept(const std::string& contourFile);

}  // namespace vz::cad
