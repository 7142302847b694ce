#pragma once
// Waiting for the kernel. The batch waits for it where it stands. The window
// must go on painting and answer its stop button meanwhile, so it installs a
// waiter that looks at the running kernel step by step from its event loop;
// the steps themselves (one look, the stop) are here, without a window.

#include <chrono>
#include <functional>
#include <optional>

namespace vz::os {
class TProcessUTF8;
}

namespace vz::runs {

inline constexpr int KERNOD_STOPPED = -16;  ///< the user stopped the kernel: its run counts for nothing

/// How long a kernel may take to end after the stop's SIGTERM before it is
/// killed outright.
inline constexpr std::chrono::milliseconds KERNEL_STOP_GRACE{1500};

/// One started kernel, as its waiter sees it.
class KernelProcess {
 public:
  explicit KernelProcess(os::TProcessUTF8& process);
  /// One look without blocking: true once the kernel has ended. A kernel
  /// that has not obeyed the stop within KERNEL_STOP_GRACE is killed here.
  bool poll();
  /// The user's stop: the kernel and whatever it started are asked to end.
  void stop();
  bool stopRequested() const { return m_stopAt.has_value(); }
  /// Blocks until the kernel has ended (a stopped one killed after its grace).
  void waitToEnd();
  /// Time since the start.
  std::chrono::milliseconds elapsed() const;

 private:
  os::TProcessUTF8& m_process;
  std::chrono::steady_clock::time_point m_start;
  std::optional<std::chrono::steady_clock::time_point> m_stopAt;
  bool m_killed = false;
};

/// The waiter: returns once the kernel's poll() said it has ended.
using KernelWaiter = std::function<void(KernelProcess&)>;
/// The window installs its waiter; empty: the run waits blocking.
void setKernelWaiter(KernelWaiter waiter);
bool hasKernelWaiter();
/// Through the installed waiter, or blocking; the kernel has ended on return.
void waitForKernel(KernelProcess& kernel);

}  // namespace vz::runs
