#pragma once
// The technology table's row of a board dimension: the dimension's record
// from the tables' last calculation (or the board's last save) paired with
// the operation's rows by what it describes (end surface, start surface,
// step), never by the record's row number, which is from calculation time.

#include "workbench/cad/expcad_dims.h"
#include "workbench/model/grid_model.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vz::board {

class TvnvxEntDim;

/// The step of an operation text ("015.3" -> 3); none without one.
std::optional<std::int32_t> OperationStepOf(const std::string& text);
/// Whether the technology row describes the record's dimension: its end
/// surface (a runout's offset by its type), its step where the cell gives
/// one, its start surface (the kernel gives a diameter's as its end surface
/// where the table names the axis).
bool RecordFitsTechnologyRow(const cad::ExpCADRecord& rec, const model::GridModel& g, int r);
/// The operation's rows in table order, commented rows among them.
std::vector<int> OperationRowsOf(const model::GridModel& g, std::int32_t nop);
/// The technology row the board's dimension was built from, 0 for none (a
/// dimension made on the board, or one whose row has gone).
int TechnologyRowOfDimension(const TvnvxEntDim& d, const model::GridModel& g);

/// The surfaces table's row of a surface number (commented rows aside), 0 for none.
int SurfaceRowOf(const model::GridModel& surfaces, std::int32_t surfId);
/// The roughness column of the surfaces table.
inline constexpr int SURF_ROUGHNESS_COL = 5;

}  // namespace vz::board
