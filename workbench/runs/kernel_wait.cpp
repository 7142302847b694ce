#include "workbench/runs/kernel_wait.h"

#include "workbench/os/process.h"
#include "workbench/runs/runs_state.h"

#include <csignal>
#include <thread>

namespace vz::runs {

KernelProcess::KernelProcess(os::TProcessUTF8& process)
    : m_process(process), m_start(std::chrono::steady_clock::now()) {}

bool KernelProcess::poll() {
  if (m_process.poll()) return true;
  if (m_stopAt && !m_killed && std::chrono::steady_clock::now() - *m_stopAt >= KERNEL_STOP_GRACE) {
    // A hung kernel may not take the polite signal.
    m_process.signal(SIGKILL);
    m_killed = true;
  }
  return m_process.poll();
}

void KernelProcess::stop() {
  if (m_stopAt) return;
  m_stopAt = std::chrono::steady_clock::now();
  m_process.signal(SIGTERM);
}

void KernelProcess::waitToEnd() {
  if (!m_stopAt) {
    m_process.waitFor();
    return;
  }
  // A stopped kernel is looked at until it has gone, killed after its grace.
  while (!poll()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

std::chrono::milliseconds KernelProcess::elapsed() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start);
}

void setKernelWaiter(KernelWaiter waiter) { runsState().KernelWait = std::move(waiter); }

bool hasKernelWaiter() { return static_cast<bool>(runsState().KernelWait); }

void waitForKernel(KernelProcess& kernel) {
  // The hook is copied as the function it is (a waiter that is replaced
  // while it waits stays whole).
  const KernelWaiter waiter = static_cast<const KernelWaiter&>(runsState().KernelWait);
  if (waiter) waiter(kernel);
  kernel.waitToEnd();
}

}  // namespace vz::runs
