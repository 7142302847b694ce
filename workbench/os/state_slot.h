#pragma once
// The process-wide state of one workbench library lives in one object of
// that library. The program owns the objects of all libraries together and
// installs each one at start-up; a test (or a tool that installs nothing)
// works on the library's own object instead. Either way there is one place
// that holds the state, one accessor that reaches it and one reset that
// brings it back to what a fresh object holds.

#include <functional>
#include <memory>
#include <utility>

namespace vz::os {

template <class T>
class StateSlot {
 public:
  /// The installed object, or the library's own one (made on first use, so
  /// that large tables cost nothing until a command needs them).
  T& get() {
    if (m_installed) return *m_installed;
    if (!m_own) m_own = std::make_unique<T>();
    return *m_own;
  }
  /// The program hands its own object (nullptr goes back to the library's).
  void install(T* state) { m_installed = state; }
  /// Everything back to a freshly constructed object.
  void reset() { get() = T{}; }

 private:
  std::unique_ptr<T> m_own;
  T* m_installed = nullptr;
};

/// The one slot of a state type, made on first use (one per type in the
/// program, whichever library asks for it).
template <class T>
StateSlot<T>& stateSlotOf() {
  static StateSlot<T> slot;
  return slot;
}

/// A callback member of a state object: compares equal when both are set or
/// both are empty, so that a state object can default its operator== and a
/// test can check that a reset state equals a fresh one.
template <class Signature>
class Hook : public std::function<Signature> {
 public:
  using std::function<Signature>::function;
  using std::function<Signature>::operator=;
  Hook() = default;
  Hook(const std::function<Signature>& f) : std::function<Signature>(f) {}
  Hook(std::function<Signature>&& f) : std::function<Signature>(std::move(f)) {}
  // Without these a non-const hook would be taken by std::function's
  // template as a callable of its own: an empty hook copied so would test
  // as set and throw when called.
  Hook(Hook& other) : Hook(std::as_const(other)) {}
  Hook(const Hook&) = default;
  Hook(Hook&&) noexcept = default;
  Hook& operator=(Hook& other) { return *this = std::as_const(other); }
  Hook& operator=(const Hook&) = default;
  Hook& operator=(Hook&&) noexcept = default;
  ~Hook() = default;
  friend bool operator==(const Hook& a, const Hook& b) { return static_cast<bool>(a) == static_cast<bool>(b); }
};

}  // namespace vz::os
