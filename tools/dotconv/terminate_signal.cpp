/*
 * Keeps the SIGTERM state in globals that the handler shares with ordinary code. Depending on
 * g_endAtOnce, the handler either exits on the spot, unlinking the partial output, or records the
 * request and wakes the event loop through a socket pair.
 */
#include "tools/dotconv/terminate_signal.h"

#include "tools/dotconv/dotconv_command.h"

#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace vz::tools::dotconv {

namespace {

// Everything the handler touches is plain memory or a descriptor: it only
// calls write, unlink and _exit, which a signal handler may.
volatile std::sig_atomic_t g_requested = 0;
// 0 hands the signal to the event loop, 1 exits with 243 (-13 & 0xFF), 2 exits with 0.
volatile std::sig_atomic_t g_endAtOnce = 0;
volatile std::sig_atomic_t g_partialSet = 0;
char g_partial[4096];
int g_socket[2] = {-1, -1};

void onTerminate(int) {
  if (g_endAtOnce) {
    if (g_partialSet) ::unlink(g_partial);
    ::_exit(g_endAtOnce == 2 ? 0 : DOTCONV_FAILED & 0xFF);
  }
  g_requested = 1;
  const char c = 1;
  // The socket is non-blocking, so a full buffer cannot stall the handler; g_requested is already
  // set by then.
  if (g_socket[1] >= 0) {
    [[maybe_unused]] ssize_t n = ::write(g_socket[1], &c, 1);
  }
}

}  // namespace

void installTerminateSignal() {
  if (g_socket[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_socket) != 0)
    g_socket[0] = g_socket[1] = -1;
  g_endAtOnce = 1;
  struct sigaction sa {};
  sa.sa_handler = onTerminate;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &sa, nullptr);
}

bool terminateRequested() { return g_requested != 0; }

int terminateSignalFd() { return g_socket[0]; }

void drainTerminateSignal() {
  char c;
  if (g_socket[0] >= 0) {
    [[maybe_unused]] ssize_t n = ::read(g_socket[0], &c, 1);
  }
}

void setEndAtOnce(bool on) { g_endAtOnce = on ? 1 : 0; }

void setEndAtOnceWithFileInPlace() { g_endAtOnce = 2; }

void setPartialOutput(const std::string& file) {
  // The flag stays down while the buffer changes, so the handler does not unlink a half-copied
  // name. Names over 4095 bytes are not recorded.
  g_partialSet = 0;
  if (file.empty() || file.size() >= sizeof g_partial) return;
  std::memcpy(g_partial, file.c_str(), file.size() + 1);
  g_partialSet = 1;
}

}  // namespace vz::tools::dotconv
