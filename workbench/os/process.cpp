#include "workbench/os/process.h"

#include "workbench/os/os_state.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/close_range.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace vz::os {

namespace {

int statusFromWait(int status, bool* signaled) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) {
    if (signaled) *signaled = true;
    return 128 + WTERMSIG(status);
  }
  return -1;
}

void readAll(int fd, std::string& out) {
  char buf[4096];
  while (true) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      out.append(buf, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
}

struct Spawned {
  pid_t pid = -1;
  int outFd = -1;
  std::string error;
};

std::string startFailure(const std::string& executable, int err) {
  return "Не удалось запустить программу \"" + executable + "\": " + std::strerror(err);
}

/// Where a program named without "/" is looked for, in the order of PATH
/// (the system's default path when PATH is unset), as the search of
/// posix_spawnp and execvp goes.
std::vector<std::string> programCandidates(const std::string& executable) {
  if (executable.find('/') != std::string::npos) return {executable};
  std::string path;
  if (const char* p = std::getenv("PATH")) {
    path = p;
  } else {
    path.resize(::confstr(_CS_PATH, nullptr, 0));
    ::confstr(_CS_PATH, path.data(), path.size());
    if (!path.empty() && path.back() == '\0') path.pop_back();
  }
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = path.find(':', start);
    const std::string dir = path.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    out.push_back((dir.empty() ? std::string(".") : dir) + "/" + executable);
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return out;
}

/// A child tied to this process (ChildTies): a fork, since what the child
/// must do before the program runs has no posix_spawn action. Between the
/// fork and the exec the child makes system calls only: another thread of
/// the workbench may hold a lock of the allocator at the fork.
Spawned forkChild(const std::vector<char*>& argv, const std::string& executable, int outFd, bool stderrToOut,
                  const std::string& workDir, bool newGroup, const ChildTies& ties) {
  Spawned s;
  const std::vector<std::string> candidates = programCandidates(executable);
  int report[2] = {-1, -1};  // the exec's failure, told back; closed by a good exec
  if (::pipe2(report, O_CLOEXEC) != 0) {
    s.error = startFailure(executable, errno);
    return s;
  }
  struct rlimit files {};
  const int fdLimit =
      ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < 65536 ? static_cast<int>(files.rlim_cur) : 65536;
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    int err = 0;
    if (newGroup) ::setpgid(0, 0);
    // The request and then the look at the parent: a parent that died
    // before the request was made sends no signal.
    if (ties.endWithParent && ::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) err = errno;
    if (ties.endWithParent && ::getppid() != parent) ::_exit(127);
    if (outFd >= 0) {
      ::dup2(outFd, STDOUT_FILENO);
      if (stderrToOut) ::dup2(outFd, STDERR_FILENO);
    }
    if (err == 0 && !workDir.empty() && ::chdir(workDir.c_str()) != 0) err = errno;
    // Only standard input, output and error, and the descriptors asked for.
    if (::syscall(SYS_close_range, STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC) != 0)
      for (int fd = STDERR_FILENO + 1; fd < fdLimit; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    for (const int fd : ties.keepOpen)
      if (fd > STDERR_FILENO) ::fcntl(fd, F_SETFD, 0);
    // As the search of execvp: a folder without the program is passed by, a
    // program found that may not run is told when no other one runs.
    bool denied = false;
    for (std::size_t i = 0; err == 0 && i < candidates.size(); ++i) {
      ::execve(candidates[i].c_str(), argv.data(), environ);
      if (errno == EACCES) denied = true;
      else if (errno != ENOENT && errno != ENOTDIR) err = errno;
    }
    if (err == 0) err = denied ? EACCES : ENOENT;
    (void)!::write(report[1], &err, sizeof err);
    ::_exit(127);
  }
  const int forkErr = errno;
  ::close(report[1]);
  if (pid < 0) {
    ::close(report[0]);
    s.error = startFailure(executable, forkErr);
    return s;
  }
  int err = 0;
  ssize_t n = 0;
  while ((n = ::read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {}
  ::close(report[0]);
  if (n == static_cast<ssize_t>(sizeof err)) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    s.error = startFailure(executable, err);
    return s;
  }
  s.pid = pid;
  return s;
}

// The one place a child is started: posix_spawn with an argument vector, or
// a fork when the child is tied to this process.
Spawned spawnChild(const std::string& executable, const std::vector<std::string>& args, bool pipeOut, bool stderrToOut,
                   const std::string& workDir, bool newGroup, const ChildTies& ties = {}) {
  Spawned s;
  if (executable.empty()) {
    s.error = "Не задана программа для запуска";
    return s;
  }
  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(executable.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int fds[2] = {-1, -1};
  if (pipeOut && ::pipe2(fds, O_CLOEXEC) != 0) {
    s.error = std::string("Не удалось создать канал вывода: ") + std::strerror(errno);
    return s;
  }
  if (ties.endWithParent || !ties.keepOpen.empty()) {
    s = forkChild(argv, executable, pipeOut ? fds[1] : -1, stderrToOut, workDir, newGroup, ties);
    if (pipeOut) ::close(fds[1]);
    if (pipeOut && s.pid < 0) ::close(fds[0]);
    if (s.pid >= 0) s.outFd = pipeOut ? fds[0] : -1;
    return s;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (pipeOut) {
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    if (stderrToOut) posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  }
  // The child gets standard input, output and error only: no log or project
  // file of ours stays open in the kernel.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  short flags = 0;
  if (newGroup) {
    flags |= POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setpgroup(&attr, 0);
  }
  posix_spawnattr_setflags(&attr, flags);

  const bool search = executable.find('/') == std::string::npos;
  pid_t pid = -1;
  int rc = search ? ::posix_spawnp(&pid, executable.c_str(), &actions, &attr, argv.data(), environ)
                  : ::posix_spawn(&pid, executable.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (pipeOut) ::close(fds[1]);
  if (rc != 0) {
    if (pipeOut) ::close(fds[0]);
    s.error = startFailure(executable, rc);
    return s;
  }
  s.pid = pid;
  s.outFd = pipeOut ? fds[0] : -1;
  return s;
}

int waitChild(pid_t pid, bool* signaled) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return statusFromWait(status, signaled);
}

}  // namespace

ProcessResult runProcess(const std::string& executable, const std::vector<std::string>& args,
                         const RunOptions& options) {
  ProcessResult r;
  Spawned s = spawnChild(executable, args, options.captureOutput, options.stderrToOutput, options.workDir,
                         options.newProcessGroup, options.ties);
  if (s.pid < 0) {
    r.error = s.error;
    return r;
  }
  r.started = true;
  if (s.outFd >= 0) {
    readAll(s.outFd, r.output);
    ::close(s.outFd);
  }
  if (options.wait || options.captureOutput) {
    r.exitStatus = waitChild(s.pid, &r.signaled);
  } else {
    // Not waited for: reap it in the background so it leaves no zombie.
    std::thread([pid = s.pid] { waitChild(pid, nullptr); }).detach();
  }
  return r;
}

TProcessUTF8::~TProcessUTF8() {
  if (m_outFd >= 0) ::close(m_outFd);
  if (!m_finished && m_pid > 0) {
    // A child the caller let go keeps running; reap it when it ends.
    std::thread([pid = static_cast<pid_t>(m_pid)] { waitChild(pid, nullptr); }).detach();
  }
}

bool TProcessUTF8::running() {
  if (m_finished || m_pid <= 0) return false;
  int status = 0;
  pid_t r = ::waitpid(static_cast<pid_t>(m_pid), &status, WNOHANG);
  if (r == 0) return true;
  if (r == static_cast<pid_t>(m_pid)) {
    m_exitStatus = statusFromWait(status, nullptr);
    m_finished = true;
  }
  return false;
}

int TProcessUTF8::waitFor() {
  if (m_outFd >= 0) {
    readAll(m_outFd, m_output);
    ::close(m_outFd);
    m_outFd = -1;
  }
  if (!m_finished && m_pid > 0) {
    m_exitStatus = waitChild(static_cast<pid_t>(m_pid), nullptr);
    m_finished = true;
  }
  return m_exitStatus;
}

bool TProcessUTF8::poll() {
  if (m_outFd >= 0) {
    // Only what is there now: a program that fills the pipe while nobody
    // reads it would wait for ever.
    const int flags = ::fcntl(m_outFd, F_GETFL);
    if (flags >= 0 && !(flags & O_NONBLOCK)) ::fcntl(m_outFd, F_SETFL, flags | O_NONBLOCK);
    char buf[4096];
    while (true) {
      const ssize_t n = ::read(m_outFd, buf, sizeof buf);
      if (n > 0) {
        m_output.append(buf, static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n == 0) {  // every writer has closed it
        ::close(m_outFd);
        m_outFd = -1;
      }
      break;
    }
  }
  if (m_finished || m_pid <= 0) return true;
  int status = 0;
  const pid_t r = ::waitpid(static_cast<pid_t>(m_pid), &status, WNOHANG);
  if (r == 0) return false;
  m_exitStatus = r == static_cast<pid_t>(m_pid) ? statusFromWait(status, nullptr) : -1;
  m_finished = true;
  // A program it started may still hold the pipe open: what is written
  // there after the end is not waited for.
  if (m_outFd >= 0) {
    poll();
    if (m_outFd >= 0) ::close(m_outFd);
    m_outFd = -1;
  }
  return true;
}

void TProcessUTF8::signal(int sig) {
  if (m_finished || m_pid <= 0) return;
  const pid_t pid = static_cast<pid_t>(m_pid);
  if (!m_ownGroup || ::kill(-pid, sig) != 0) ::kill(pid, sig);
}

void TProcessUTF8::terminate() {
  if (!m_finished && m_pid > 0) ::kill(static_cast<pid_t>(m_pid), SIGTERM);
  waitFor();
}

std::unique_ptr<TProcessUTF8> startProcess(const std::string& executable, const std::vector<std::string>& args,
                                           TProcessOptions options, std::string* error, const ChildTies& ties) {
  const bool pipes = (options & poUsePipes) != 0;
  Spawned s = spawnChild(executable, args, pipes, (options & poStderrToOutPut) != 0, std::string(),
                         (options & poNewProcessGroup) != 0, ties);
  if (s.pid < 0) {
    if (error) *error = s.error;
    return nullptr;
  }
  std::unique_ptr<TProcessUTF8> p(new TProcessUTF8());
  p->m_pid = s.pid;
  p->m_outFd = s.outFd;
  p->m_ownGroup = (options & poNewProcessGroup) != 0;
  if (options & poWaitOnExit) p->waitFor();
  return p;
}

std::unique_ptr<TProcessUTF8> Exec_ProcessUTF8(const std::string& executable, const std::vector<std::string>& params,
                                               TProcessOptions options, const ChildTies& ties) {
  return startProcess(executable, params, options | poStderrToOutPut, nullptr, ties);
}

std::unique_ptr<TProcessUTF8> Exec_ProcessUTF8_With_Args(const std::string& executable,
                                                         const std::vector<std::string>& args, TProcessOptions options,
                                                         TShowWindowOptions) {
  return startProcess(executable, args, options);
}

void ProcessMessages_and_Sleep(int milliseconds) {
  if (osState().processMessages) osState().processMessages();
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  if (osState().processMessages) osState().processMessages();
}

void setProcessMessagesHook(ProcessMessagesHook hook) { osState().processMessages = hook; }

}  // namespace vz::os
