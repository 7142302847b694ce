#pragma once
// The kernel counts positions, sizes and widths in `int`, as its tables and
// stored formats do; the standard containers count in std::size_t. These
// containers are the standard ones with accessors that take the kernel's
// integers, so that index code reads like the algorithm instead of a cast
// at every subscript:
//   v[i]  entry i from 0 on, as the standard subscript;
//   v(i)  position i from 1 on, as the 1-based positions of CheckedList.
// Like the standard subscript, neither checks the index: a routine that
// tests its indices goes on testing them itself (the bounds-checked list is
// CheckedList).

#include <array>
#include <concepts>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace vz::kernel::frame {

/// A size from one of the kernel's integer counts (the caller has made sure
/// it is not negative).
template <std::integral I>
constexpr std::size_t toSize(I n) {
  return static_cast<std::size_t>(n);
}

/// A std::vector read and sized by the kernel's integers.
template <class T>
class Vector : public std::vector<T> {
 public:
  using Base = std::vector<T>;
  using Base::Base;
  Vector() = default;
  Vector(Base v) : Base(std::move(v)) {}  // implicit: a standard vector is one
  template <std::integral I>
  explicit Vector(I count) : Base(toSize(count)) {}
  template <std::integral I>
  Vector(I count, const T& value) : Base(toSize(count), value) {}

  template <std::integral I>
  decltype(auto) operator[](I i) {
    return Base::operator[](toSize(i));
  }
  template <std::integral I>
  decltype(auto) operator[](I i) const {
    return Base::operator[](toSize(i));
  }
  /// Position i from 1 on.
  template <std::integral I>
  decltype(auto) operator()(I pos) {
    return Base::operator[](toSize(pos - 1));
  }
  template <std::integral I>
  decltype(auto) operator()(I pos) const {
    return Base::operator[](toSize(pos - 1));
  }
  /// The entry count as the kernel counts.
  int count() const { return static_cast<int>(Base::size()); }

  using Base::assign;
  template <std::integral I>
  void assign(I count, const T& value) {
    Base::assign(toSize(count), value);
  }
  using Base::resize;
  template <std::integral I>
  void resize(I count) {
    Base::resize(toSize(count));
  }
  template <std::integral I>
  void resize(I count, const T& value) {
    Base::resize(toSize(count), value);
  }
  using Base::reserve;
  template <std::integral I>
  void reserve(I count) {
    Base::reserve(toSize(count));
  }
};

/// A std::span read by the kernel's integers.
template <class T>
class Span : public std::span<T> {
 public:
  using Base = std::span<T>;
  using Base::Base;
  constexpr Span() = default;
  constexpr Span(Base s) : Base(s) {}  // implicit: a standard span is one

  template <std::integral I>
  constexpr T& operator[](I i) const {
    return Base::operator[](toSize(i));
  }
  /// Position i from 1 on.
  template <std::integral I>
  constexpr T& operator()(I pos) const {
    return Base::operator[](toSize(pos - 1));
  }
  /// The entry count as the kernel counts.
  constexpr int count() const { return static_cast<int>(Base::size()); }
};

/// A std::array read by the kernel's integers.
template <class T, std::size_t N>
struct Array : std::array<T, N> {
  using Base = std::array<T, N>;

  /// Takes the entries of a standard array.
  template <class B>
  requires std::same_as<B, Base>
  constexpr Array& operator=(const B& b) {
    Base::operator=(b);
    return *this;
  }

  template <std::integral I>
  constexpr T& operator[](I i) {
    return Base::operator[](toSize(i));
  }
  template <std::integral I>
  constexpr const T& operator[](I i) const {
    return Base::operator[](toSize(i));
  }
  /// Position i from 1 on.
  template <std::integral I>
  constexpr T& operator()(I pos) {
    return Base::operator[](toSize(pos - 1));
  }
  template <std::integral I>
  constexpr const T& operator()(I pos) const {
    return Base::operator[](toSize(pos - 1));
  }
};

}  // namespace vz::kernel::frame
