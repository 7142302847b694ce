#pragma once
// The outline contour of the part for the 3-D model, made from the surfaces
// table and the project's contour sequences without a kernel run: one block
// of the part drawing in which neighbouring surfaces of each sequence meet
// exactly at the crossings of their lines. The main window's command
// "3D-деталь в OpenSCAD" reads it back with the 3-D model on and exports it.

#include "workbench/model/part_records.h"

#include <cstdint>
#include <string>

namespace vz::cad {

/// Rebuilds CONTOUR_SEQs with one record of the part drawing from the
/// options; `defined` receives the indices 0..4 of the defined sequences.
void Make_DETAIL_CONTOUR_SEQs_From_Options(model::TIntArr& defined);
/// Writes the outline contour file; the lines written, header included; 0
/// when the surfaces table does not load or the main sequence does not begin
/// with an axis.
std::int32_t openSCAD_3D_Selta_TKR(const std::string& fileName);
/// The menu command "3D-деталь в OpenSCAD".
void Make_OpenSCAD_Model_From_SURF_Grid();

}  // namespace vz::cad
