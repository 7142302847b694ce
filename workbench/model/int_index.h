#pragma once
// The model indexes its tables by int: the grids' rows and columns, table,
// option and record indices, most of them counted from 1 as the stored
// formats and the grids count. These accessors take such an index as it
// stands, so that index code reads like the algorithm instead of a cast at
// every subscript, and they check it: an index outside the container is one
// "{ERR}" line naming the caller's place and a std::out_of_range, never a
// stray read or write.

#include <cstddef>
#include <iterator>

namespace vz::model {

namespace detail {
[[noreturn]] void indexOutOfRange(int index, std::size_t size, const char* file, int line);
}  // namespace detail

/// Whether i, counted from 0, is an entry of the container or array.
template <class C>
bool inRange(const C& c, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < std::size(c);
}

/// Entry i, counted from 0, of a container or an array.
template <class C>
decltype(auto) at(C& c, int i, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  if (!inRange(c, i)) detail::indexOutOfRange(i, std::size(c), file, line);
  return c[static_cast<std::size_t>(i)];
}

/// Entry k, counted from 1 (entry 1 is the first).
template <class C>
decltype(auto) nth(C& c, int k, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  return at(c, k - 1, file, line);
}

}  // namespace vz::model
