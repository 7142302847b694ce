#pragma once
// The kernel's one bounds-checked list: a fixed list with the positions
// First..Last (1-based as everywhere in the kernel, some lists also keep a
// position 0). `operator()` takes only the positions the list has; any other
// position stops the run with an internal-error message instead of reading or
// writing outside the storage.
//
// Each library may hand in its own stop routine, so that the message names
// the library; the stop holds even while stopping messages are written as
// warnings, since going on would read or write outside the list.

#include <array>
#include <cstddef>
#include <span>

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
    return m_items[static_cast<std::size_t>(pos - First)];
  }
  const T& operator()(long pos) const {
    if (pos < First || pos > Last) outOfRange(pos);
    return m_items[static_cast<std::size_t>(pos - First)];
  }
  void fill(const T& v) { m_items.fill(v); }
  /// All entries, from position First on.
  std::span<T> span() { return m_items; }
  std::span<const T> span() const { return m_items; }
  /// The entries from position 1 on (for the 1-based searches of the frame).
  std::span<const T> fromOne() const {
    static_assert(First <= 1);
    return std::span<const T>(m_items).subspan(static_cast<std::size_t>(1 - First));
  }
  std::span<T> fromOne() {
    static_assert(First <= 1);
    return std::span<T>(m_items).subspan(static_cast<std::size_t>(1 - First));
  }

 private:
  [[noreturn]] void outOfRange(long pos) const {
    m_stop(m_name, pos, First, Last);
    listStopReturned();
  }

  const char* m_name;
  ListStop m_stop;
  std::array<T, static_cast<std::size_t>(capacity)> m_items{};
};

}  // namespace vz::kernel::frame
