#pragma once
// The kernel's one bounds-checked list: a fixed list with the positions
// First..Last (1-based as everywhere in the kernel, some lists also keep a
// position 0). `operator()` takes only the positions the list has; any other
// position stops the run with an internal-error message instead of reading or
// writing outside the storage.
//
// The capacity is the list's limit, not its footprint: a run touches only the
// entries it uses, and clearing a list clears what was used of it.
//
// Each library may hand in its own stop routine, so that the message names
// the library; the stop holds even while stopping messages are written as
// warnings, since going on would read or write outside the list.

#include "kernel/frame/int_indexed.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace vz::kernel::frame {

/// Reports a position outside a list; the list stops the run after it.
using ListStop = void (*)(const char* list, long pos, long first, long last);

/// The stop routine of the frame: a report line naming the list and the
/// position, the internal-error message E999 and a stop of the run.
[[noreturn]] void listPositionOutOfRange(const char* list, long pos, long first, long last);

/// Stops the run after a stop routine that has come back.
[[noreturn]] void listStopReturned();

template <class T, int First, int Last>
class CheckedList {
 public:
  static_assert(First <= Last);
  static constexpr int first = First;
  static constexpr int last = Last;
  static constexpr int capacity = Last - First + 1;

  constexpr explicit CheckedList(const char* name = "список", ListStop stop = listPositionOutOfRange)
      : m_name(name), m_stop(stop) {}

  T& operator()(long pos) {
    if (pos < First || pos > Last) outOfRange(pos);
    return at(toSize(pos - First));
  }
  const T& operator()(long pos) const {
    if (pos < First || pos > Last) outOfRange(pos);
    return at(toSize(pos - First));
  }
  /// Every entry takes the value; only the entries used so far are touched.
  void fill(const T& v) {
    T value = v;  // v may be an entry of this list
    m_items.clear();
    m_background = std::move(value);
  }
  /// The last position stored so far (First - 1 when none): every later
  /// position holds the value of the last fill.
  long lastStored() const { return First + static_cast<long>(m_items.size()) - 1; }
  /// The first `count` entries, from position First on (no more than the
  /// capacity): a view of what a count says is in use.
  std::span<T> head(long count) {
    const auto n = toSize(std::clamp<long>(count, 0, capacity));
    if (n > 0) at(n - 1);
    return std::span<T>(m_items.data(), n);
  }
  std::span<const T> head(long count) const { return const_cast<CheckedList*>(this)->head(count); }
  /// All entries, from position First on.
  std::span<T> span() { return whole(); }
  std::span<const T> span() const { return whole(); }
  /// The entries from position 1 on (for the 1-based searches of the frame).
  std::span<const T> fromOne() const {
    static_assert(First <= 1);
    return whole().subspan(toSize(1 - First));
  }
  std::span<T> fromOne() {
    static_assert(First <= 1);
    return whole().subspan(toSize(1 - First));
  }

 private:
  [[noreturn]] void outOfRange(long pos) const {
    m_stop(m_name, pos, First, Last);
    listStopReturned();
  }

  // The storage holds the entries up to the highest one used; the others
  // hold the value of the last fill until they are used. The whole capacity
  // is reserved at the first use, so an entry never moves: references to
  // entries stay valid while the list grows.
  T& at(std::size_t index) const {
    if (index >= m_items.size()) {
      if (m_items.capacity() < toSize(capacity)) m_items.reserve(toSize(capacity));
      m_items.resize(index + 1, m_background);
    }
    return m_items[index];
  }
  std::span<T> whole() const {
    at(toSize(capacity - 1));
    return std::span<T>(m_items.data(), m_items.size());
  }

  const char* m_name;
  ListStop m_stop;
  T m_background{};  ///< the value of the entries not stored yet
  mutable std::vector<T> m_items;
};

}  // namespace vz::kernel::frame
