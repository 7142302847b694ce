#pragma once
// The technology table reader: reads the technology table for the direction
// being calculated (TableDirection) into the technological dimension tables,
// line by line with the checks of each line, then completes the tables.
namespace vz::kernel::input {

void ACADTTR();

}  // namespace vz::kernel::input
