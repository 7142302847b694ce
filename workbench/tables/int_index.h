#pragma once
// The table routines and the windows above them count rows, columns, slots
// and items in int, as the grids and the stored formats do; the standard
// containers count in std::size_t. itemAt() takes the int and checks it, so
// an index outside the container throws std::out_of_range instead of
// reading past its end, and index code reads without a cast at every
// subscript.

#include <cstddef>
#include <utility>

namespace vz::tables {

/// Entry i (from 0 on) of a container indexed by the code's int indices, checked.
template <class Container>
decltype(auto) itemAt(Container&& c, int i) {
  return std::forward<Container>(c).at(static_cast<std::size_t>(i));
}

}  // namespace vz::tables
