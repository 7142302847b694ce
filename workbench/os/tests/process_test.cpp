#include "workbench/os/process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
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
