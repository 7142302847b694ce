/*
 * Pure arithmetic without shared state: one half measures, scales and spaces out lists of
 * positions, the other packs a part and a surface into one number and takes them apart again.
 */
#include "workbench/dimchain/assembly_layout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vz::dimchain {

float Get_FloatList_Range(const TSingleArr& list) {
  // The bounds start crossed, so an empty list gives -65535 - 65535 = -131070. Values are expected
  // within ±65535.
  float largest = -65535.0f, smallest = 65535.0f;
  for (const float v : list) {
    if (v >= largest) largest = v;
    if (v <= smallest) smallest = v;
  }
  return largest - smallest;
}

TIntArr Scale_FloatList_To_IntList(const TSingleArr& list, float factor) {
  TIntArr out;
  out.reserve(list.size());
  for (const float v : list) {
    const float scaled = v * factor;
    out.push_back(static_cast<std::int32_t>(std::nearbyint(scaled)));  // the default mode rounds halves to even
  }
  return out;
}

TIntArr& Spread_IntList(TIntArr& list, std::int32_t gap) {
  if (list.empty()) return list;
  const std::int32_t smallest = *std::min_element(list.begin(), list.end());
  if (smallest < 0)
    for (auto& v : list) v -= smallest;
  // Each element is compared with its already moved predecessor: 0, 2, 3 with gap 5 becomes 0, 5,
  // 10.
  for (std::size_t i = 1; i < list.size(); ++i)
    if (list[i] < list[i - 1] + gap) list[i] = list[i - 1] + gap;
  return list;
}

std::int32_t Make_AliasIDbaseSURF(std::int32_t part) {
  std::int32_t id = 0;
  // 214748 is the largest part that fits into 32 bits.
  if (__builtin_mul_overflow(part, ALIAS_PART_FACTOR, &id)) throw std::overflow_error("part number too large");
  return id;
}

std::int32_t Get_AliasID_Part(std::int32_t surf) { return surf / ALIAS_PART_FACTOR; }

// 20012 gives part 2, and 20012 - 20000 leaves 12.
std::int32_t Get_AliasID_Surf(std::int32_t surf) { return surf - ALIAS_PART_FACTOR * Get_AliasID_Part(surf); }

std::string Get_Alias_DOT_SurfID(std::int32_t surf) {
  const std::int32_t part = Get_AliasID_Part(surf);
  if (part == 0) return std::to_string(Get_AliasID_Surf(surf));
  return std::to_string(part) + "." + std::to_string(Get_AliasID_Surf(surf));
}

}  // namespace vz::dimchain
