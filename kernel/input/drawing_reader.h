#pragma once
// The drawing table reader: for the machining direction being calculated
// (CurrentDirection) it reads "VORTENA.TKR" again, keeps the rows of that
// direction, decodes and checks them into the design-dimension tables
// TKR_DIMS and their companions, has the graph checked and ordered, gives the
// free dimensions their tolerance, hands every design dimension to the part's
// dimension item table and writes one record per dimension to "VORTENA.DIM".
// The main program calls it once per direction, as one step of its loop.

#include <string>

namespace vz::kernel::input {

/// Reads the drawing table for CurrentDirection. `print`: the direction line
/// and, with PRINDAN, the drawing table go into the report.
void ACADTKR(bool print);

/// The origin comment of design dimension k (file order) of the last call.
const std::string& DimComment(int k);

/// The dimension record line of "VORTENA.DIM" for the design dimension at
/// position i of TKR_DIMS (for the writer and its tests); raises the record counter.
std::string drawingDimRecordLine(int i, int workbenchRow);

}  // namespace vz::kernel::input
