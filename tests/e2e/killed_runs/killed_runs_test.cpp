// A workbench killed (SIGKILL) while its kernel runs leaves no kernel behind
// that writes over the next run's files. A stand-in kernel that takes three
// seconds stands behind a batch run and behind a window; once it has started
// (it says so through a named pipe) the workbench is killed, and the next
// batch run on the same project starts at once. That run's report and work
// files must be its own, whether the kernel is ended with its workbench (as
// it is asked to) or goes on regardless (a kernel that gave up the request):
// the folder stays locked until the kernel has ended, so the next run waits
// for it instead of having its files written over.
//
// This test process takes over the orphans of the workbenches it starts, so
// it waits for the killed workbench's kernel itself instead of watching files.

#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/model/settings_file.h"
#include "workbench/os/dialog_service.h"
#include "workbench/runs/tests/kernel_stand_in.h"
#include "workbench/shell/ui/main_window.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <ostream>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using vz::runs::testing::readFile;
using vz::runs::testing::writeFile;

using Env = std::vector<std::pair<std::string, std::string>>;

void applyEnv(const Env& env) {
  for (const auto& [k, v] : env) {
    if (v.empty()) ::unsetenv(k.c_str());
    else ::setenv(k.c_str(), v.c_str(), 1);
  }
}

struct Road {
  const char* name;
  bool window;       ///< the killed run is a window's calculation, else a batch run
  bool kernelStays;  ///< the kernel gave up being ended with its workbench
};

void PrintTo(const Road& road, std::ostream* os) { *os << road.name; }

class KilledRun : public ::testing::TestWithParam<Road> {
 protected:
  void SetUp() override {
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    m_root = fs::temp_directory_path() /
             ("vz_killed_runs_" + std::string(GetParam().name) + "_" + std::to_string(::getpid()));
    fs::remove_all(m_root);
    for (const char* d : {"bin", "p", "tmp", "home", "cwd"}) fs::create_directories(m_root / d);
    // The program folder: the workbench, its data, and the stand-in kernel.
    fs::copy_file(fs::path(VZ_BIN_DIR) / "vortena-z", bin() / "vortena-z");
    fs::copy(fs::path(VZ_BIN_DIR) / "EXT", bin() / "EXT", fs::copy_options::recursive);
    fs::copy_file(VZ_SLOW_STAND_IN_KERNEL, bin() / "kernodLIN.exe");
    fs::copy_file(fs::path(VZ_BIN_DIR) / "EXT" / "VORTENA.ETA", project());
    // Settings of a program that has started before: no first start's question.
    fs::create_directories(m_root / "cfg" / "vortena-z");
    writeFile(m_root / "cfg" / "vortena-z" / "VORTENA-Z-util.cfg",
              "[TEST]\nVARNAME=START-СТАРТ\n\n[COMMONDATA]\nCODEPAGE=UTF8\n");
    ASSERT_EQ(::mkfifo(pipe().c_str(), 0600), 0);
  }
  void TearDown() override {
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    std::error_code ec;
    fs::remove_all(m_root, ec);
  }
  fs::path bin() const { return m_root / "bin"; }
  fs::path project() const { return m_root / "p" / "P.VORz"; }
  fs::path report() const { return m_root / "p" / "$VORTENA.REZ"; }
  fs::path pipe() const { return m_root / "started"; }
  Env env(const std::string& tag, bool slow) const {
    return {{"HOME", (m_root / "home").string()},
            {"XDG_CONFIG_HOME", (m_root / "cfg").string()},
            {"TMPDIR", (m_root / "tmp").string()},
            {"DISPLAY", ""},
            {"WAYLAND_DISPLAY", ""},
            {"VZ_STAND_IN_TAG", tag},
            {"VZ_STAND_IN_MS", slow ? "3000" : ""},
            {"VZ_STAND_IN_PIPE", slow ? pipe().string() : ""},
            {"VZ_STAND_IN_STAYS", slow && GetParam().kernelStays ? "1" : ""}};
  }
  /// A batch calculation of the project by the workbench of the program folder.
  pid_t startBatch(const Env& env, const std::string& name) const {
    const std::string program = (bin() / "vortena-z").string();
    std::vector<std::string> args = {program, "--load-prepare-tkr-ttr=" + project().string(),
                                     "--exec-kernod-silence=1"};
    const fs::path out = m_root / (name + ".out"), err = m_root / (name + ".err");
    const pid_t pid = ::fork();
    if (pid == 0) {
      applyEnv(env);
      ::unsetenv("QT_QPA_PLATFORM");
      if (::chdir((m_root / "cwd").c_str()) != 0) ::_exit(126);
      ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
      ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
      ::dup2(::open("/dev/null", O_RDONLY), 0);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    return pid;
  }
  /// The window of a process of its own on the project, calculating: this
  /// test process has made no window yet, so the child starts the widgets afresh.
  pid_t startWindow(const Env& env) const {
    const pid_t pid = ::fork();
    if (pid == 0) {
      applyEnv(env);
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      vz::dialogs::testing::testApp();
      vz::model::Reset_VORz_Files_State();
      vz::model::Init_VORz_Program_Folders(bin().string());
      vz::model::Init_Options_At_Program_Start();
      vz::model::Open_Settings_IniFile();
      vz::os::BatchDialogPresenter answers;  // no box waits for a user
      vz::os::ScopedDialogPresenter scope(answers);
      vz::shell::ui::Tfrm_vorMain window;
      if (window.Open_VORz_Project(project().string()) < 0) ::_exit(20);
      window.show();
      QCoreApplication::processEvents();
      window.acKernod_Execute(1);
      ::_exit(21);  // the calculation is expected to be killed, not to end
    }
    return pid;
  }
  /// Waits for the stand-in kernel behind `workbench` to say it runs; its
  /// process id, or -1 when the workbench ended first (or after two minutes).
  pid_t kernelStartedBy(pid_t workbench, int pipeFd) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    std::string got;
    while (std::chrono::steady_clock::now() < until) {
      pollfd p{pipeFd, POLLIN, 0};
      if (::poll(&p, 1, 200) > 0) {
        char buf[64];
        const ssize_t n = ::read(pipeFd, buf, sizeof buf);
        if (n > 0) got.append(buf, static_cast<size_t>(n));
        if (!got.empty() && got.back() == '\n') return static_cast<pid_t>(std::stol(got));
      }
      int st = 0;
      if (::waitpid(workbench, &st, WNOHANG) == workbench) return -1;
    }
    return -1;
  }
  fs::path m_root;
};

}  // namespace

TEST_P(KilledRun, TheNextRunsReportIsItsOwn) {
  const Road road = GetParam();
  const int pipeFd = ::open(pipe().c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(pipeFd, 0);
  const pid_t first = road.window ? startWindow(env("first", true)) : startBatch(env("first", true), "first");
  ASSERT_GT(first, 0);
  const pid_t kernel = kernelStartedBy(first, pipeFd);
  ::close(pipeFd);
  ASSERT_GT(kernel, 0) << "the kernel of the first run did not start: " << readFile(m_root / "first.err");
  ::kill(first, SIGKILL);
  int st = 0;
  ASSERT_EQ(::waitpid(first, &st, 0), first);

  // The next run, started at once.
  const pid_t next = startBatch(env("second", false), "second");
  ASSERT_GT(next, 0);
  ASSERT_EQ(::waitpid(next, &st, 0), next);
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st << ": " << readFile(m_root / "second.err");

  // The first kernel, an orphan now, has ended by the time its end is seen here.
  int kernelStatus = 0;
  ASSERT_EQ(::waitpid(kernel, &kernelStatus, 0), kernel) << "the orphaned kernel comes to this process";
  if (road.kernelStays) {
    EXPECT_TRUE(WIFEXITED(kernelStatus) && WEXITSTATUS(kernelStatus) == 0)
        << kernelStatus << ": the kernel that stays runs to its end";
  } else {
    EXPECT_TRUE(WIFSIGNALED(kernelStatus) && WTERMSIG(kernelStatus) == SIGKILL)
        << kernelStatus << ": the kernel ends with its workbench";
  }
  EXPECT_EQ(readFile(report()), " VORTENA: stand-in kernel second\n~\n");
  EXPECT_EQ(readFile(m_root / "p" / "VORz.tmp" / "STAND_IN.TXT"), "second\n");
}

INSTANTIATE_TEST_SUITE_P(Roads, KilledRun,
                         ::testing::Values(Road{"batch", false, false}, Road{"batch_kernel_stays", false, true},
                                           Road{"window", true, false}, Road{"window_kernel_stays", true, true}),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });
