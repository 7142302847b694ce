#pragma once
// The chain of the closing link: the fewest drawing dimensions leading from
// its first surface to its second, found by Dijkstra and by Bellman-Ford on
// the dimension graph and accepted only when both agree; the ordered links
// along it with their directions; and the surfaces' coordinates along the
// dimension axis, scaled for the chain's sketch.

#include "workbench/dimchain/chain_model.h"

#include <cstdint>

namespace vz::dimchain {

/// Drawing width of the sketch and the smallest gap between two surfaces, in drawing units.
inline constexpr float DIMCHAIN_DRAW_WIDTH = 1000.0f;
inline constexpr std::int32_t DIMCHAIN_DRAW_GAP = 40;

/// 0 with DimsChain_Model.minPath; -(surface) for a closing-link surface no
/// dimension touches; -65628 when no chain exists; -65625 when the searches
/// disagree. Every failure records a chain message.
std::int32_t Find_DimsChain_MinPath();
bool Is_Equal_MinPaths();
/// Builds the links along the path and the drawing coordinates; 0 or -65626.
std::int32_t Make_DimsChain_From_MinPath(const TIntArr& path);
/// Fills the link for the step from A to B; index -1 makes the closing link "Z0".
void Make_DimsChain_Link(T_DimensionChain& link, std::int32_t index, std::int32_t A, std::int32_t B);
void Calc_MinPath_Coords(TSingleArr& coords, const TIntArr& path);
std::int32_t Calc_MinPath_Drawing_Coords(const TIntArr& path);
/// The first chain link joining A and B in either order, -11111 when none.
std::int32_t Find_DimsChain_Link_Via_NRKR(std::int32_t A, std::int32_t B);
/// The minimal path holds A, B or B, A at positions i, i + 1.
bool Is_MinPath_Step_Between(std::int32_t i, std::int32_t A, std::int32_t B);

/// "A" + number, "F" for a fixed link, "C" for the compensating one; "Z0" for number 0.
std::string get_dim_name(std::int32_t dimNumber, bool PrefixedTolerance = false, bool CompensationChain = false);

}  // namespace vz::dimchain
