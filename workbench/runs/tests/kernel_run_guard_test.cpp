#include "workbench/runs/kernel_run_guard.h"

#include "workbench/model/cell_checks.h"
#include "workbench/model/model_state.h"
#include "workbench/model/project_files.h"
#include "workbench/model/work_folder_lock.h"
#include "workbench/os/log.h"
#include "workbench/runs/calculation_run.h"
#include "workbench/runs/tests/kernel_stand_in.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace vz::runs;
using vz::model::modelState;

namespace {

using vz::runs::testing::readFile;
using vz::runs::testing::writeFile;

class KernelRunGuardTest : public vz::runs::testing::KernelStandIn {
 protected:
  KernelRunGuardTest() : KernelStandIn("vz_run_guard_") {}
  void SetUp() override {
    KernelStandIn::SetUp();
    m_report = m_dir / "$VORTENA.REZ";
  }
  /// A kernel stand-in: the shell body runs with $2 the report and $1 the work folder.
  void fakeKernel(const std::string& body) { writeKernel("touch \"" + (m_dir / "started").string() + "\"\n", body); }
  fs::path m_report;
};

}  // namespace

// The kernel empties its report first: a run that ends without a complete
// new one (killed midway, or a report left empty) gives the previous one back.
TEST_F(KernelRunGuardTest, ARunWithoutACompleteReportKeepsThePreviousOne) {
  struct Case {
    const char* name;
    const char* kernel;
    int status;
    const char* report;
    const char* logLine;
  };
  const Case cases[] = {
      {"killed midway", ": > \"$2\"; printf 'half a rep' > \"$2\"; kill -9 $$", 137, "good old report\n",
       "_EXEC_KERNOD_SILENCE_MODE_ REPORT PREVIOUS: "},
      {"ended, report left empty", ": > \"$2\"; exit 0", 0, "good old report\n",
       "_EXEC_KERNOD_SILENCE_MODE_ REPORT PREVIOUS: "},
      // The report found is the last run's, not this one's.
      {"ended well, writing nothing", "exit 0", 0, "good old report\n", "_EXEC_KERNOD_SILENCE_MODE_ REPORT PREVIOUS: "},
      {"stopped with its own report", "printf 'stop report\\n' > \"$2\"; exit 243", 243, "stop report\n",
       "_EXEC_KERNOD_SILENCE_MODE_ REPORT: "},
      {"a complete run", "printf 'new report\\n' > \"$2\"; exit 0", 0, "new report\n",
       "_EXEC_KERNOD_SILENCE_MODE_ REPORT: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(m_report, "good old report\n");
    writeFile(m_report.string() + ".err", "old messages\n");
    fakeKernel(c.kernel);
    vz::os::LogCapture log;
    EXPECT_EQ(SILENCE_EXEC_KERNOD(0), c.status);
    EXPECT_EQ(readFile(m_report), c.report);
    EXPECT_FALSE(fs::exists(m_report.string() + ".BAK")) << "the copy is gone after the run";
    const bool kept = std::string(c.report) == "good old report\n";
    EXPECT_EQ(lastRunKeptPreviousReport(), kept);
    EXPECT_EQ(log.contains("восстановлен отчет прежнего расчета"), kept);
    if (kept) {
      EXPECT_EQ(readFile(m_report.string() + ".err"), "old messages\n");
    }
    EXPECT_EQ(kernelReportLogLine(m_report.string()),
              c.logLine + m_report.string() + (kept ? " (новый расчет не дал полного отчета, оставлен прежний)" : ""));
  }
}

// Without an earlier report there is nothing to give back: the log says what
// the run left.
TEST_F(KernelRunGuardTest, TheReportLineSaysWhatWasFound) {
  fakeKernel(": > \"$2\"; exit 0");
  EXPECT_EQ(SILENCE_EXEC_KERNOD(0), 0);
  // An empty report says nothing: the run does not leave it behind.
  EXPECT_FALSE(fs::exists(m_report));
  writeFile(m_report, "");
  EXPECT_EQ(kernelReportLogLine(m_report.string()), "_EXEC_KERNOD_SILENCE_MODE_ REPORT EMPTY: " + m_report.string() +
                                                        " (0 байт: расчет прерван или диск переполнен)");
  fs::remove(m_report);
  EXPECT_EQ(kernelReportLogLine(m_report.string()),
            "_EXEC_KERNOD_SILENCE_MODE_ REPORT MISSING: " + m_report.string() + " (ядро не оставило отчета)");
}

// The kernel refuses an argument longer than its command line takes and
// only stops: the workbench says why before it starts it.
TEST_F(KernelRunGuardTest, AWorkFolderTooLongForTheKernelIsRefusedBeforeTheStart) {
  fs::path deep = m_dir;
  for (int i = 0; i < 3; ++i) deep /= std::string(90, static_cast<char>('a' + i));
  fs::create_directories(deep);
  vz::model::Set_VORz_ProjectFileNames((deep / "P.VORz").string());
  fakeKernel("exit 0");
  const std::string work = kernelArguments(0)[0];
  ASSERT_GT(work.size(), KERNEL_ARG_MAX_BYTES);
  vz::os::LogCapture log;
  EXPECT_EQ(SILENCE_EXEC_KERNOD(0), KERNOD_ARG_TOO_LONG);
  EXPECT_FALSE(fs::exists(m_dir / "started"));
  EXPECT_TRUE(
      log.contains("Ядро расчета не принимает аргумент длиннее 259 байт, а путь (рабочая папка, аргумент 1) "
                   "имеет длину " +
                   std::to_string(work.size())));
  // The limit itself is still taken.
  EXPECT_EQ(kernelArgumentsRefusal({std::string(259, 'x'), "r"}), "");
  EXPECT_NE(kernelArgumentsRefusal({"w", std::string(260, 'x')}).find("файл отчета, аргумент 2"), std::string::npos);
}

// Another run holding the work folder: the kernel is not started and the
// files of that run stay as they are.
TEST_F(KernelRunGuardTest, AFolderHeldByAnotherRunIsRefused) {
  const std::string work = modelState().CURRENT_VORz_Files.WorkDir;
  const int other =
      ::open((fs::path(work) / std::string(vz::model::WORK_FOLDER_LOCK_NAME)).c_str(), O_RDWR | O_CREAT, 0666);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  writeFile(m_report, "the other run's report\n");
  fakeKernel(": > \"$2\"; exit 0");
  vz::os::LogCapture log;
  EXPECT_EQ(SILENCE_EXEC_KERNOD(0), KERNOD_FOLDER_BUSY);
  EXPECT_FALSE(fs::exists(m_dir / "started"));
  EXPECT_TRUE(log.contains("занята другим расчетом"));
  EXPECT_EQ(readFile(m_report), "the other run's report\n");
  ::close(other);
  EXPECT_EQ(SILENCE_EXEC_KERNOD(0), 0);
  EXPECT_TRUE(fs::exists(m_dir / "started"));
}

// The information run writes its text into the message file and no report:
// the text is its result, and the last calculation's report stays.
TEST_F(KernelRunGuardTest, TheInformationRunKeepsTheReportAndGivesItsText) {
  writeFile(m_report, "good old report\n");
  writeFile(m_report.string() + ".err", "old messages\n");
  fakeKernel("[ \"$3\" = /INFO ] || exit 9\n: > \"$2\"\nprintf 'build 7\\n' > \"$2.err\"\nexit 0");
  EXPECT_EQ(SILENCE_EXEC_KERNOD(-1), 0);
  EXPECT_EQ(readFile(m_report.string() + ".err"), "build 7\n");
  EXPECT_EQ(readFile(m_report), "good old report\n");
  EXPECT_FALSE(fs::exists(m_report.string() + ".BAK"));
  EXPECT_FALSE(lastRunKeptPreviousReport()) << "an information run is no failed calculation";
}

// A workbench that ended during a run (killed) left the previous report
// aside; the next run takes it as the previous one.
TEST_F(KernelRunGuardTest, AReportLeftAsideByAnUnfinishedRunIsThePreviousOne) {
  writeFile(m_report.string() + ".BAK", "good old report\n");
  fakeKernel("exit 0");
  EXPECT_EQ(SILENCE_EXEC_KERNOD(0), 0);
  EXPECT_EQ(readFile(m_report), "good old report\n");
  EXPECT_FALSE(fs::exists(m_report.string() + ".BAK"));
  EXPECT_TRUE(lastRunKeptPreviousReport());
}

// A kernel killed before it wrote a word leaves its report and its message
// file empty: without an earlier report to put back, both go, so that no
// empty file beside the project passes for this run's account.
TEST_F(KernelRunGuardTest, AKernelKilledEarlyLeavesNoEmptyReportOrMessageFile) {
  const std::string err = m_report.string() + ".err";
  fakeKernel(": > \"$2\"; : > \"$2.err\"; kill -9 $$");
  EXPECT_EQ(SILENCE_EXEC_KERNOD(0), 137);
  EXPECT_FALSE(fs::exists(m_report));
  EXPECT_FALSE(fs::exists(err));
  // A message file with the run's words stays.
  fakeKernel(": > \"$2\"; printf 'stopped\\n' > \"$2.err\"; kill -9 $$");
  EXPECT_EQ(SILENCE_EXEC_KERNOD(0), 137);
  EXPECT_FALSE(fs::exists(m_report));
  EXPECT_EQ(readFile(err), "stopped\n");
}
