#pragma once
// Small routines of the assembly module that the chain run uses: the spread
// of the chain's surfaces for its sketch, and surface numbers that carry the
// number of their part within an assembly (part * 10000 + surface).

#include "workbench/model/number_text.h"

#include <cstdint>
#include <string>

namespace vz::dimchain {

using model::TIntArr;
using model::TSingleArr;

inline constexpr std::int32_t ALIAS_PART_FACTOR = 10000;

/// Largest minus smallest value (-131070.0 for an empty list).
float Get_FloatList_Range(const TSingleArr& list);
/// Each value times the factor in 32-bit floats, rounded to the nearest integer, halves to even.
TIntArr Scale_FloatList_To_IntList(const TSingleArr& list, float factor);
/// Shifts the list up to start at 0 when it holds a negative value, then
/// pushes each element to at least its predecessor plus the gap.
TIntArr& Spread_IntList(TIntArr& list, std::int32_t gap);

/// part * 10000; a product beyond 32 bits throws std::overflow_error.
std::int32_t Make_AliasIDbaseSURF(std::int32_t part);
std::int32_t Get_AliasID_Part(std::int32_t surf);
std::int32_t Get_AliasID_Surf(std::int32_t surf);
/// "part.surface", or the surface alone for part 0 (20012 gives "2.12").
std::string Get_Alias_DOT_SurfID(std::int32_t surf);

}  // namespace vz::dimchain
