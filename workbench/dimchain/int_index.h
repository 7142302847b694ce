#pragma once
// The chain code counts positions, vertices and links with int indexes (the
// integers of the stored formats); its containers are indexed through here,
// so that the conversion is written once and an index outside the container
// is caught (std::out_of_range) instead of reading past its end.

#include <cstddef>
#include <cstdint>

namespace vz::dimchain {

/// Whether `i` is an index of `c`.
template <class C>
bool inRange(const C& c, std::int32_t i) {
  return i >= 0 && static_cast<std::size_t>(i) < c.size();
}

/// The element at int index `i` of `c` (a vector, an array, a string).
template <class C>
decltype(auto) item(C& c, std::int32_t i) {
  return c.at(static_cast<std::size_t>(i));
}

}  // namespace vz::dimchain
