#pragma once
// Reading technological dimensions out of a dimension record file (the CAD
// side's "VORTENA.expCAD", the kernel's "VORTENA.DIM") into grid values,
// without touching the file.

#include "workbench/model/ttr_operations.h"

#include <string>
#include <vector>

namespace vz::cad {

/// Rows read at most by Read_TTR_Columns_From_expCAD_File.
inline constexpr int EXPCAD_NamesReadCapacity = 100;

/// One row per technological dimension line (drawing and runout lines are
/// skipped): the pairs of the requested technology columns, then (1, the
/// operation number). Empty when the file does not exist.
void Read_TTR_Columns_From_expCAD_File(model::TGridValues& rows, const std::string& fileName,
                                       const std::vector<int>& columns);

/// The dimension names of a kernel dimension file into column 0 of the
/// technology grid, at the rows their IDTTRRAW names.
void LoadDIMnamesIn0columnGTTR(model::GridModel& grid, const std::string& dimFile);

}  // namespace vz::cad
