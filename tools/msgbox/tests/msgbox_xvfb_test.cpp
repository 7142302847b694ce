// The real program on a virtual X display, answered with xdotool's keys.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The given variables replace the inherited ones of the same name.
  std::vector<std::string> envStore(extraEnv);
  for (char** e = environ; *e; ++e) {
    const std::string var(*e);
    bool replaced = false;
    for (const auto& x : extraEnv)
      if (var.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0) replaced = true;
    if (!replaced) envStore.push_back(var);
  }
  std::vector<char*> envp;
  envp.reserve(envStore.size() + 1);
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

int waitExit(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool onPath(const char* program) {
  const std::string cmd = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

class MsgBoxOnXvfb : public ::testing::Test {
 protected:
#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies inside std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
  void SetUp() override {
    if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool not installed";
    // Xvfb takes a free display itself and writes its number down once it
    // takes clients: a socket file that is there may not be listening yet,
    // and a loaded machine may take its time to get there.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    m_xvfb = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    close(fds[1]);
    std::string number;
    pollfd in{fds[0], POLLIN, 0};
    char c = 0;
    while (m_xvfb > 0 && poll(&in, 1, 60000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    ASSERT_GT(m_xvfb, 0);
    ASSERT_FALSE(number.empty()) << "Xvfb gave no display";
    m_display = ":" + number;
  }
#pragma GCC diagnostic pop
  void TearDown() override {
    if (m_xvfb > 0) {
      kill(m_xvfb, SIGTERM);
      waitExit(m_xvfb);
    }
  }
  pid_t runMsgBox(const std::vector<std::string>& params) {
    std::vector<std::string> args = {std::string(VZ_BIN_DIR) + "/vortena-msgbox"};
    args.insert(args.end(), params.begin(), params.end());
    return spawn(args, {"DISPLAY=" + m_display, "QT_QPA_PLATFORM=xcb"});
  }
  /// Focuses the window whose title holds `title` and presses the key.
  bool pressKey(const std::string& title, const std::string& key) {
    const std::string env = "DISPLAY=" + m_display + " ";
    const std::string cmd = env + "timeout 20 xdotool search --sync --name '" + title + "' windowfocus --sync && " +
                            env + "xdotool key " + key;
    return std::system(cmd.c_str()) == 0;
  }
  std::string m_display;
  pid_t m_xvfb = -1;
};

}  // namespace

TEST_F(MsgBoxOnXvfb, EscapeAnswersCancelAndSilenceAnswersYes) {
  pid_t p = runMsgBox({"", "A#B", "2", "5"});
  ASSERT_GT(p, 0);
  EXPECT_TRUE(pressKey("Подтверждение", "Escape"));
  EXPECT_EQ(waitExit(p), 2);

  const auto start = std::chrono::steady_clock::now();
  p = runMsgBox({"", "A#B", "2", "5"});
  EXPECT_EQ(waitExit(p), 6);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

  const auto quick = std::chrono::steady_clock::now();
  p = runMsgBox({"", "Сразу", "0", "-3"});
  EXPECT_EQ(waitExit(p), 6);
  EXPECT_LT(std::chrono::steady_clock::now() - quick, std::chrono::seconds(3));
}
