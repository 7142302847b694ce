#include "workbench/os/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vz::os;

TEST(Process, ArgumentReachesTheChildUnchanged) {
  const std::string arg = "a b  \"quoted\" 'single'; rm -rf x; $HOME `id` \\ end";
  RunOptions o;
  o.captureOutput = true;
  auto r = runProcess("/bin/sh", {"-c", "printf %s \"$1\"", "sh", arg}, o);
  ASSERT_TRUE(r.started) << r.error;
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_EQ(r.output, arg);
}

TEST(Process, ReturnsTheExitStatus) {
  auto r = runProcess("/bin/sh", {"-c", "exit 7"});
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.exitStatus, 7);
  EXPECT_FALSE(r.signaled);
  auto k = runProcess("/bin/sh", {"-c", "kill -9 $$"});
  EXPECT_TRUE(k.signaled);
  EXPECT_EQ(k.exitStatus, 128 + 9);
}

TEST(Process, MissingProgramIsAClearFailure) {
  auto r = runProcess("/nonexistent/kernodLIN.exe", {"x"});
  EXPECT_FALSE(r.started);
  EXPECT_NE(r.error.find("Не удалось запустить программу"), std::string::npos) << r.error;
  EXPECT_EQ(Exec_ProcessUTF8("/nonexistent/prog", {}, poWaitOnExit), nullptr);
  EXPECT_FALSE(runProcess("", {}).started);
}

TEST(Process, WorkDirAndStderrCapture) {
  RunOptions o;
  o.captureOutput = true;
  o.stderrToOutput = true;
  o.workDir = "/";
  auto r = runProcess("sh", {"-c", "pwd; echo err >&2"}, o);
  ASSERT_TRUE(r.started) << r.error;
  EXPECT_EQ(r.output, "/\nerr\n");
}

TEST(Process, ProcessObjectWaitsAndCollects) {
  auto p = Exec_ProcessUTF8("/bin/sh", {"-c", "echo out; echo err >&2; exit 3"}, poWaitOnExit | poUsePipes);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->finished());
  EXPECT_EQ(p->ExitStatus(), 3);
  EXPECT_EQ(p->output(), "out\nerr\n") << "standard error goes into the output";

  auto q = Exec_ProcessUTF8_With_Args("/bin/sh", {"-c", "sleep 5"}, 0, swoHIDE);
  ASSERT_NE(q, nullptr);
  EXPECT_TRUE(q->running());
  q->terminate();
  EXPECT_FALSE(q->running());
  EXPECT_EQ(q->ExitStatus(), 128 + 15);
}

TEST(Process, ChildInheritsNoOtherOpenFiles) {
  const int leaked = ::open("/dev/null", O_RDONLY);  // deliberately without close-on-exec
  ASSERT_GE(leaked, 0);
  RunOptions o;
  o.captureOutput = true;
  auto r = runProcess("/bin/sh", {"-c", "ls /proc/self/fd | wc -l"}, o);
  ASSERT_TRUE(r.started);
  // 0, 1, 2 and the descriptor ls opens to read the folder.
  EXPECT_LE(std::stoi(r.output), 4) << r.output;
  ::close(leaked);
}

// A child tied to the workbench starts as any other: its arguments, its
// status, its output, the search of PATH, its folder, a clear failure, and
// no descriptor of ours but those it is to keep.
TEST(Process, AChildTiedToItsParentStartsAsAnyOther) {
  ChildTies ties;
  ties.endWithParent = true;
  RunOptions o;
  o.captureOutput = true;
  o.stderrToOutput = true;
  o.ties = ties;
  const std::string arg = "a b  \"q\"; $HOME `id`";
  auto r = runProcess("/bin/sh", {"-c", "printf %s \"$1\"; echo err >&2; exit 5", "sh", arg}, o);
  ASSERT_TRUE(r.started) << r.error;
  EXPECT_EQ(r.exitStatus, 5);
  EXPECT_EQ(r.output, arg + "err\n");
  o.workDir = "/";
  r = runProcess("sh", {"-c", "pwd"}, o);
  ASSERT_TRUE(r.started) << r.error;
  EXPECT_EQ(r.output, "/\n");
  o.workDir.clear();
  for (const std::string& missing : {std::string("/nonexistent/kernodLIN.exe"), std::string("no-such-program-vz")}) {
    r = runProcess(missing, {}, o);
    EXPECT_FALSE(r.started) << missing;
    EXPECT_EQ(r.error, "Не удалось запустить программу \"" + missing + "\": " + std::strerror(ENOENT));
  }
  EXPECT_EQ(Exec_ProcessUTF8("/nonexistent/prog", {}, poWaitOnExit, ties), nullptr);
  auto p = Exec_ProcessUTF8("/bin/sh", {"-c", "echo out; exit 3"}, poWaitOnExit | poUsePipes, ties);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->ExitStatus(), 3);
  EXPECT_EQ(p->output(), "out\n");

  const int leaked = ::open("/dev/null", O_RDONLY);  // without close-on-exec
  const int kept = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  o.ties.keepOpen = {kept};
  r = runProcess("/bin/sh",
                 {"-c", "for fd in $0 $1; do [ -e /proc/self/fd/$fd ] && echo $fd; done", std::to_string(leaked),
                  std::to_string(kept)},
                 o);
  EXPECT_EQ(r.output, std::to_string(kept) + "\n") << "only the kept descriptor reaches the child";
  ::close(leaked);
  ::close(kept);
}

namespace {

/// Makes this test process the one that takes over the orphans of the
/// processes it starts, so that it can wait for a grandchild whose parent
/// has been killed.
struct OrphansComeHere {
  OrphansComeHere() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
  ~OrphansComeHere() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
};

/// A process of its own that starts `program` tied as `ties` says, tells
/// the child's id and then waits to be killed.
pid_t starterOf(const std::vector<std::string>& program, const ChildTies& ties, pid_t* child) {
  int told[2];
  if (::pipe(told) != 0) return -1;
  const pid_t starter = ::fork();
  if (starter == 0) {
    auto p = startProcess(program[0], {program.begin() + 1, program.end()}, 0, nullptr, ties);
    const pid_t id = p ? static_cast<pid_t>(p->pid()) : -1;
    (void)!::write(told[1], &id, sizeof id);
    for (;;) ::pause();
  }
  *child = -1;
  if (::read(told[0], child, sizeof *child) != static_cast<ssize_t>(sizeof *child)) *child = -1;
  ::close(told[0]);
  ::close(told[1]);
  return starter;
}

}  // namespace

// The child asked to end with its parent does, the moment the parent is
// killed; one that was not asked runs on.
TEST(Process, AChildTiedToItsParentEndsWhenTheParentIsKilled) {
  OrphansComeHere here;
  for (const bool tied : {true, false}) {
    SCOPED_TRACE(tied);
    ChildTies ties;
    ties.endWithParent = tied;
    pid_t child = -1;
    const pid_t starter = starterOf({"/bin/sleep", tied ? "5" : "1"}, ties, &child);
    ASSERT_GT(starter, 0);
    ASSERT_GT(child, 0);
    const auto t0 = std::chrono::steady_clock::now();
    ::kill(starter, SIGKILL);
    int st = 0;
    ASSERT_EQ(::waitpid(starter, &st, 0), starter);
    ASSERT_EQ(::waitpid(child, &st, 0), child) << "the orphan comes to this process";
    if (tied) {
      EXPECT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL) << st;
      EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
    } else {
      EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st;
    }
  }
}

// A lock held through a descriptor the child keeps is held until the child
// has ended, even when this process has closed its own.
TEST(Process, ALockKeptByTheChildIsHeldUntilTheChildEnds) {
  const std::string file = ::testing::TempDir() + "vz_process_lock_" + std::to_string(::getpid());
  const auto lockedByOther = [&file] {
    const int fd = ::open(file.c_str(), O_RDONLY);
    const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return busy;
  };
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    ChildTies ties;
    ties.endWithParent = true;
    if (keep) ties.keepOpen = {fd};
    auto p = startProcess("/bin/sleep", {"20"}, 0, nullptr, ties);
    ASSERT_NE(p, nullptr);
    ::close(fd);
    EXPECT_EQ(lockedByOther(), keep);
    p->signal(SIGKILL);
    p->waitFor();
    EXPECT_FALSE(lockedByOther());
  }
  ::unlink(file.c_str());
}
