#pragma once
// The technological dimension scheme of the machining direction being
// computed, as PRCHEM leaves it for the chain equations, the tolerances and
// the control card: the stages of both surfaces of every technological
// dimension and the vertex numbers of the ends of every design dimension,
// technological dimension and allowance, in the vertex order along the axis
// (a higher vertex number never has a smaller coordinate, except in the
// runout pass, which keeps the order of the vertex list).
//
// The vertex list itself (NPOV, ET, X, NV) and the allowance list (ZH, ZK,
// EZH, EZK, ZMINA, IZ) are the graphs library's (kernel/graphs/surface_coords.h).
// Only PRCHEM writes these tables; clearSchemeTables resets them (through
// clearToleranceTables: start-up and every test fixture).

#include "kernel/frame/checked_list.h"
#include "kernel/graphs/surface_coords.h"
#include "kernel/input/drawing_tables.h"

#include <cstdint>

namespace vz::kernel::tolerance {

inline constexpr int kStageCapacity = 401;  ///< stage pairs of the technological dimensions

/// Stage of the base surface and of the machined surface of dimension i.
extern frame::CheckedList<int, 1, kStageCapacity> ETH;
extern frame::CheckedList<int, 1, kStageCapacity> ETK;
/// Vertices of the ends of the design dimensions (their surfaces in stage 0).
extern frame::CheckedList<int, 1, input::kDesignDimCapacity> VKH;
extern frame::CheckedList<int, 1, input::kDesignDimCapacity> VKK;
/// Vertices of the ends of the technological dimensions.
extern frame::CheckedList<int, 1, kStageCapacity> VTH;
extern frame::CheckedList<int, 1, kStageCapacity> VTK;
/// Vertices of the ends of the allowances.
extern frame::CheckedList<int, 1, graphs::kAllowanceCapacity> VZH;
extern frame::CheckedList<int, 1, graphs::kAllowanceCapacity> VZK;
/// Leading technological dimensions that belong to the blank (0: the first
/// operation is no blank); their Z carries kBlankAllowanceMark afterwards.
extern int IZAG;
/// What SaveDETAILCoord gave in the last direction computed with command 0.
extern std::int32_t DetailCoordSaved;

/// The marker of a blank's dimension in Z once the stages are assigned.
inline constexpr float kBlankAllowanceMark = -777.0f;

void clearSchemeTables();

}  // namespace vz::kernel::tolerance
