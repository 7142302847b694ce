#pragma once
// The kernel's one bounds-checked list: a fixed list with the positions
// First..Last (1-based as everywhere in the kernel, some lists also keep a
// position 0). `operator()` takes only the positions the list has; any other
// position stops the run with an internal-error message instead of reading or
// writing outside the storage.
//
// The capacity is the list's limit, not its footprint: a run touches only the
// entries it uses, and clearing a list clears what was used of it. A list of
// plain values keeps its entries in pages of their own that the system gives
// as zeros: entries that are zero need no writing, so a page is touched only
// when an entry on it is given another value.
//
// Each library may hand in its own stop routine, so that the message names
// the library; the stop holds even while stopping messages are written as
// warnings, since going on would read or write outside the list.

#include "kernel/frame/int_indexed.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <type_traits>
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

/// Storage for the entries of a list of plain values: `bytes` from pages
/// not yet touched, which read as zeros (`fresh`), or from storage used
/// before (not `fresh`). Never null.
void* takeListStorage(std::size_t bytes, bool& fresh);
/// Gives the storage back for the next list of that size.
void giveListStorage(void* storage, std::size_t bytes);

template <class T, int First, int Last>
class CheckedList {
  static constexpr bool kPlain = std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>;

 public:
  static_assert(First <= Last);
  static constexpr int first = First;
  static constexpr int last = Last;
  static constexpr int capacity = Last - First + 1;

  constexpr explicit CheckedList(const char* name = "список", ListStop stop = listPositionOutOfRange)
      : m_name(name), m_stop(stop) {}
  CheckedList(const CheckedList& o) : m_name(o.m_name), m_stop(o.m_stop), m_background(o.m_background) {
    if constexpr (kPlain) copyEntries(o);
    else m_items = o.m_items;
  }
  CheckedList& operator=(const CheckedList& o) {
    if (this == &o) return *this;
    m_name = o.m_name;
    m_stop = o.m_stop;
    m_background = o.m_background;
    if constexpr (kPlain) {
      m_size = 0;
      copyEntries(o);
    } else {
      m_items = o.m_items;
    }
    return *this;
  }
  ~CheckedList() {
    if constexpr (kPlain)
      if (m_data) giveListStorage(m_data, kBytes);
  }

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
    if constexpr (kPlain) m_size = 0;
    else m_items.clear();
    m_background = std::move(value);
  }
  /// The last position stored so far (First - 1 when none): every later
  /// position holds the value of the last fill.
  long lastStored() const { return First + static_cast<long>(stored()) - 1; }
  /// The first `count` entries, from position First on (no more than the
  /// capacity): a view of what a count says is in use.
  std::span<T> head(long count) {
    const auto n = toSize(std::clamp<long>(count, 0, capacity));
    if (n > 0) at(n - 1);
    return std::span<T>(entries(), n);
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
  static constexpr std::size_t kBytes = sizeof(T) * static_cast<std::size_t>(capacity);

  [[noreturn]] void outOfRange(long pos) const {
    m_stop(m_name, pos, First, Last);
    listStopReturned();
  }

  std::size_t stored() const {
    if constexpr (kPlain) return m_size;
    else return m_items.size();
  }
  T* entries() const {
    if constexpr (kPlain) return m_data;
    else return m_items.data();
  }

  // The storage holds the entries up to the highest one used; the others
  // hold the value of the last fill until they are used. The whole capacity
  // is reserved at the first use, so an entry never moves: references to
  // entries stay valid while the list grows.
  T& at(std::size_t index) const {
    if constexpr (kPlain) {
      if (index >= m_size) grow(index + 1);
      return m_data[index];
    } else {
      if (index >= m_items.size()) {
        if (m_items.capacity() < toSize(capacity)) m_items.reserve(toSize(capacity));
        m_items.resize(index + 1, m_background);
      }
      return m_items[index];
    }
  }
  void reserveStorage() const {
    if (m_data) return;
    bool fresh = false;
    m_data = static_cast<T*>(takeListStorage(kBytes, fresh));
    m_clean = fresh ? 0 : toSize(capacity);
  }
  // Entries from m_size to n take the value of the last fill. Those never
  // stored (from m_clean on) are zeros still: a zero value leaves them as
  // they are.
  void grow(std::size_t n) const {
    reserveStorage();
    if (zeroBackground()) {
      const std::size_t dirty = std::min(n, m_clean);
      if (dirty > m_size) std::memset(static_cast<void*>(m_data + m_size), 0, (dirty - m_size) * sizeof(T));
    } else {
      std::fill(m_data + m_size, m_data + n, m_background);
    }
    m_size = n;
    m_clean = std::max(m_clean, n);
  }
  bool zeroBackground() const {
    static constexpr unsigned char kZeros[sizeof(T)] = {};
    return std::memcmp(&m_background, kZeros, sizeof(T)) == 0;
  }
  void copyEntries(const CheckedList& o) {
    if (o.m_size == 0) return;
    reserveStorage();
    std::memcpy(static_cast<void*>(m_data), o.m_data, o.m_size * sizeof(T));
    m_size = o.m_size;
    m_clean = std::max(m_clean, m_size);
  }
  std::span<T> whole() const {
    at(toSize(capacity - 1));
    return std::span<T>(entries(), stored());
  }

  const char* m_name;
  ListStop m_stop;
  T m_background{};                 ///< the value of the entries not stored yet
  mutable std::vector<T> m_items;   ///< the entries of a list of other values
  mutable T* m_data = nullptr;      ///< the entries of a list of plain values
  mutable std::size_t m_size = 0;   ///< entries stored
  mutable std::size_t m_clean = 0;  ///< entries from here on are zeros: never stored
};

}  // namespace vz::kernel::frame
