// The kernel waited for step by step, as the window does: a kernel that
// hangs is stopped (with whatever it started), one that does not take the
// polite signal is killed after its grace, one that writes much while it is
// only looked at still ends, and a stopped run counts for nothing: the
// previous report stays and one box says that the user stopped it.

#include "workbench/runs/kernel_wait.h"

#include "workbench/model/cell_checks.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/model/work_folder_lock.h"
#include "workbench/os/dialog_service.h"
#include "workbench/runs/calculation_run.h"
#include "workbench/runs/kernel_run_guard.h"
#include "workbench/runs/runs_state.h"
#include "workbench/runs/tests/kernel_stand_in.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace vz::runs;
using namespace std::chrono_literals;
using vz::model::modelState;

namespace {

using vz::runs::testing::readFile;
using vz::runs::testing::writeFile;

/// A process that is gone: no such process, or one only waiting to be reaped.
bool gone(pid_t pid) {
  if (::kill(pid, 0) != 0) return true;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

struct BoxRecorder : vz::os::BatchDialogPresenter {
  std::vector<std::string> boxes;
  std::vector<vz::os::TMsgDlgType> kinds;
  int showDialog(std::string_view, std::string_view text, vz::os::TMsgDlgType kind, vz::os::TMsgDlgButtons,
                 int) override {
    boxes.emplace_back(text);
    kinds.push_back(kind);
    return vz::os::mrClose;
  }
};

class KernelWaitTest : public vz::runs::testing::KernelStandIn {
 protected:
  KernelWaitTest() : KernelStandIn("vz_kernel_wait_") {}
  void SetUp() override {
    KernelStandIn::SetUp();
    vz::model::clearAllCellChecks();
    m_report = kernelArguments(0)[1];
    fs::create_directories(kernelArguments(0)[0]);
  }
  void TearDown() override {
    setKernelWaiter({});
    KernelStandIn::TearDown();
  }
  /// A kernel stand-in running the shell body.
  void fakeKernel(const std::string& body) { writeKernel("", body); }
  /// The waiter of a window, without one: looks every few milliseconds and
  /// presses the stop once `started` exists; a run past `limit` is stopped
  /// too and fails the test.
  void waitAndStopWhen(const fs::path& started, std::chrono::seconds limit = 20s) {
    setKernelWaiter([this, started, limit](KernelProcess& k) {
      while (!k.poll()) {
        ++m_looks;
        if (!k.stopRequested() && (fs::exists(started) || k.elapsed() > limit)) {
          if (!fs::exists(started)) {
            ADD_FAILURE() << "the kernel did not get going";
          }
          k.stop();
          m_stoppedAt = k.elapsed();
        }
        std::this_thread::sleep_for(5ms);
      }
      m_endedAt = k.elapsed();
    });
  }
  std::string m_report;
  int m_looks = 0;
  std::chrono::milliseconds m_stoppedAt{-1}, m_endedAt{-1};
};

}  // namespace

// The fake kernel's child number for the test: the stop comes as soon as
// child.pid is there, so the file is written beside and renamed into place.
// Written in place, it could be seen empty and the kernel stopped before the
// number was in it.
#define PUT_CHILD_PID "echo $! > \"$1/child.pid.part\"\nmv \"$1/child.pid.part\" \"$1/child.pid\"\n"

// A hung kernel and what it started are stopped; one that takes no SIGTERM
// is killed after its grace. Either way the run is a stopped one and the
// previous report (and its message file) is where it was.

TEST_F(KernelWaitTest, AHungKernelIsStoppedWithWhatItStartedAndKeepsThePreviousReport) {
  const struct {
    const char* name;
    const char* body;
    bool afterGrace;
  } cases[] = {
      {"takes the stop", "sleep 600 &\n" PUT_CHILD_PID ": > \"$2\"\necho half > \"$2\"\nwait\n", false},
      {"ignores the stop", "trap '' TERM\nsleep 600 &\n" PUT_CHILD_PID ": > \"$2\"\nwait\nwait\n", true},
  };
  const fs::path work = kernelArguments(0)[0];
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(work / "child.pid");
    writeFile(m_report, "Протокол прежнего расчета\n");
    writeFile(m_report + ".err", "прежние сообщения\n");
    fakeKernel(c.body);
    waitAndStopWhen(work / "child.pid");
    EXPECT_EQ(SILENCE_EXEC_KERNOD(0), KERNOD_STOPPED);
    EXPECT_TRUE(runsState().KernelRun_Stopped);
    EXPECT_GT(m_looks, 0) << "the waiter was not asked to look";
    EXPECT_GE(m_stoppedAt.count(), 0);
    const auto afterStop = m_endedAt - m_stoppedAt;
    if (c.afterGrace) {
      EXPECT_GE(afterStop, KERNEL_STOP_GRACE);
    } else {
      EXPECT_LT(afterStop, KERNEL_STOP_GRACE);
    }
    EXPECT_EQ(readFile(m_report), "Протокол прежнего расчета\n");
    EXPECT_EQ(readFile(m_report + ".err"), "прежние сообщения\n");
    EXPECT_FALSE(fs::exists(m_report + ".BAK"));
    EXPECT_TRUE(lastRunKeptPreviousReport());
    const pid_t child = std::stoi(readFile(work / "child.pid"));
    // The kernel's own child goes with it (at most a moment later).
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!gone(child) && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(gone(child)) << "the process the kernel started runs on: " << child;
  }
}
#undef PUT_CHILD_PID

// A kernel that writes more than the pipe holds while it is only looked at
// ends all the same, its lines taken; one that ends well just as the stop is
// pressed has done its run.
TEST_F(KernelWaitTest, LookingAtTheKernelNeitherBlocksItNorLosesAGoodEnd) {
  fakeKernel(
      "i=0\nwhile [ $i -lt 3000 ]; do echo \"line $i of the kernel's talk, long enough to fill the pipe\"; "
      "i=$((i+1)); done\necho 'new report' > \"$2\"\nexit 0");
  waitAndStopWhen(m_dir / "never", 30s);
  EXPECT_EQ(SILENCE_EXEC_KERNOD(0), 0);
  EXPECT_LT(m_stoppedAt.count(), 0) << "the kernel was stopped: it blocked on its full pipe";
  const auto lines = kernelOutputLines();
  ASSERT_EQ(lines.size(), 3000u);
  EXPECT_EQ(lines.back(), "line 2999 of the kernel's talk, long enough to fill the pipe");
  EXPECT_EQ(readFile(m_report), "new report\n");

  fakeKernel("echo 'new report' > \"$2\"\nexit 0");
  setKernelWaiter([](KernelProcess& k) {
    while (!k.poll()) std::this_thread::sleep_for(2ms);
    k.stop();  // too late: the kernel has ended
  });
  EXPECT_EQ(SILENCE_EXEC_KERNOD(0), 0);
  EXPECT_FALSE(runsState().KernelRun_Stopped);
  EXPECT_FALSE(lastRunKeptPreviousReport());
}

// The calculation command on a stopped kernel: one information box that says
// the user stopped it and which report the results page keeps; the report
// and the page are the previous run's; no cell is marked.
TEST_F(KernelWaitTest, AStoppedCalculationSaysSoInOneBox) {
  vz::model::Init_Options_At_Program_Start();
  vz::model::Reset_Options_To_Defaults(modelState().vnvxOPTIONS);
  auto& services = calculationServices();
  const CalculationServices saved = services;
  services.writeProjectCopy = [](const std::string&) { return 0; };
  services.prepareModel = [](const std::string&, bool) { return 0; };
  const fs::path work = kernelArguments(0)[0];
  fakeKernel("touch \"$1/started\"\nexec sleep 600");
  for (const bool previous : {true, false}) {
    SCOPED_TRACE(previous ? "with a previous report" : "without one");
    fs::remove(work / "started");
    fs::remove(m_report);
    if (previous) writeFile(m_report, "previous report\n");
    waitAndStopWhen(work / "started");
    BoxRecorder recorder;
    vz::os::ScopedDialogPresenter scope(recorder);
    TRezultMemo memo;
    EXPECT_EQ(Kernod_Execute(0, memo), KERNOD_EXECUTE_FAILED);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.kinds.front(), vz::os::TMsgDlgType::mtInformation);
    const std::string said = "Расчет остановлен пользователем: ядро расчета прервано, нового результата нет.";
    const std::string kept = "\nНа странице «Результаты» оставлен отчет прежнего расчета (" + m_report + ").";
    EXPECT_EQ(recorder.boxes.front(), previous ? said + kept : said);
    if (previous) {
      EXPECT_EQ(readFile(m_report), "previous report\n");
      ASSERT_FALSE(memo.Lines.empty());
      EXPECT_EQ(memo.Lines.front().rfind("previous report", 0), 0u) << memo.Lines.front();
    } else {
      EXPECT_FALSE(fs::exists(m_report));
      EXPECT_EQ(memo.Lines, std::vector<std::string>{said});
    }
    EXPECT_EQ(modelState().LAST_CheckGRIDs_ErrTable, vz::model::NOT_FOUND);
  }
  services = saved;
}
