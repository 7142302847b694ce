// A kernel run whose file did not reach the disk, seen as the workbench sees
// it: the exit status, the line on standard error, the report's message file
// and what is left in the work directory. A link to /dev/full stands in for
// a full disk (a write through it fails with ENOSPC once its bytes leave the
// stream's buffer). The message text is the one of the shipped message file,
// its field filled in by hand.

#include "kernel/frame/errout.h"
#include "kernel/frame/file_layer.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/kernel_main.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_clock.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/tests/run_fixture.h"
#include "kernel/frame/text_lib.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vz::kernel::frame;

namespace {

using test_support::readAll;

// A program folder with the shipped EXT files and a work folder.
class RunWriteFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    root = test_support::makeScratchDir("write_failure");
    fs::create_directories(root / "bin" / "EXT");
    fs::create_directories(root / "work");
    for (const char* name : {"ERRORS13.CNT", "ZUROZAD13.FMT"})
      fs::copy_file(fs::path(VZ_SOURCE_DIR) / "EXT" / name, root / "bin" / "EXT" / name);
    std::ofstream(root / "work" / "VORTENA.OPT") << "[OPTIONS]\nPRINWARN=1\n[NOVARIL-TM]\nNOVARIL-TM_cmd=0\n";
    work = (root / "work").string() + "/";
    clearOptions();
    clearErroutState();
    resetRunStartup();
    resetWriteFailures();
  }
  void TearDown() override {
    if (root.empty()) return;
    resetRunStartup();
    clearErroutState();
    clearOptions();
    resetWriteFailures();
    static const char* const kNoArgs[] = {"kernodLIN.exe"};
    setCommandLine(1, kNoArgs);
    fs::remove_all(root);
  }
  void commandLine(std::vector<std::string> args) {
    args.insert(args.begin(), (root / "bin" / "kernodLIN.exe").string());
    argText = args;
    argv.clear();
    for (auto& a : argText) argv.push_back(a.data());
  }
  // The line the kernel writes on standard error, in its code page 866.
  static std::string stderrLine(const std::string& path) {
    return utf8To866(" kernodLIN: файл ") + path + utf8To866(" не записан: нет места на диске.");
  }

  fs::path root;
  std::string work;
  std::vector<std::string> argText;
  std::vector<char*> argv;
};

}  // namespace

// The run ends normally ("/INFO" here), but a result file that a library
// still had open is cut when it is closed at the end: the run has not ended
// well. Its status is the error number, and standard error names the file
// and the full disk. The same run with a file that closes whole ends with 0.
TEST_F(RunWriteFailure, AResultCutAtItsCloseEndsTheRunWithAFailingStatus) {
  struct Case {
    const char* what;
    bool full;
    int status;
  };
  const Case cases[] = {{"closed on a full disk", true, ENOSPC}, {"closed whole", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetRunStartup();
    resetWriteFailures();
    const std::string result = work + "VORTENA.CTR";
    KernelFile file;
    vz::kernel::KernelComposition composition;
    // After the old results are gone: the library opens its result file and
    // writes a line, which stays in the stream's buffer until the close.
    composition.startup.clearRunTables = [&] {
      if (c.full) fs::create_symlink("/dev/full", result);
      OpenWriteFile(file, result);
      file.writeLine("    0    1");
    };
    composition.closeRunFiles = [&] { file.close(); };
    commandLine({work, "rep.txt", "/INFO"});
    testing::internal::CaptureStderr();
    const int status = vz::kernel::kernel_entry(static_cast<int>(argv.size()), argv.data(), composition);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status);
    if (c.full) {
      EXPECT_NE(err.find(stderrLine(result)), std::string::npos) << err;
    } else {
      EXPECT_EQ(err.find(utf8To866("не записан")), std::string::npos) << err;
      EXPECT_EQ(readAll(result), "    0    1\n");
    }
    std::error_code ec;
    fs::remove(result, ec);
  }
}

// A write that fails during the run stops it: the status is the error
// number, standard error names the file, the report's message file keeps
// the reason, and no result is left to be read as this run's: the cut file
// goes, whether the kernel's own file layer wrote it (a link: the link goes,
// the device stays) or another writer that only reported the failure (the
// graph file), and so does a result file written whole before the failure.
TEST_F(RunWriteFailure, AFailedWriteKeepsTheMessageWithTheReasonAndRemovesTheResults) {
  struct Case {
    const char* what;
    const char* name;
    bool kernelFile;
  };
  const Case cases[] = {{"a kernel file on a full disk", "VORTENA.CTR", true},
                        {"a file of another writer", "VORTENA.GV0", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetRunStartup();
    resetWriteFailures();
    commandLine({work, "rep.txt"});
    setCommandLine(static_cast<int>(argv.size()), argv.data());
    ASSERT_FALSE(runStartup());
    const std::string whole = work + "VORTENA.DIM", cut = work + c.name;
    {
      KernelFile dim;
      OpenWriteFile(dim, whole);
      ASSERT_TRUE(dim.writeLine("(\"NOP\" . \"5\")"));
      dim.close();
    }
    ASSERT_EQ(readAll(whole), "(\"NOP\" . \"5\")\n");
    int status = -1;
    testing::internal::CaptureStderr();
    try {
      if (c.kernelFile) {
        fs::create_symlink("/dev/full", cut);
        KernelFile ctr;
        OpenWriteFile(ctr, cut);
        ctr.writeLine("    0    1");
        ctr.flush();
      } else {
        std::ofstream(cut) << "digraph G {";  // the rest did not reach the disk
        writeFailedAt(cut, ENOSPC);
      }
    } catch (const KernelStop& stop) {
      status = stop.status;
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, ENOSPC);
    EXPECT_NE(err.find(stderrLine(cut)), std::string::npos) << err;
    closeErroutFiles();
    closeRunOutputs();
    // The message file: the shipped text with the file and the reason.
    const std::string message = readAll(work + "rep.txt.err");
    EXPECT_NE(message.find(utf8To866("Файл ") + cut + utf8To866(" не записан: нет места на диске.")),
              std::string::npos)
        << message;
    EXPECT_NE(message.find(utf8To866("Результаты расчета неполны: освободите место на диске и повторите расчет.")),
              std::string::npos)
        << message;
    EXPECT_FALSE(fs::exists(fs::symlink_status(cut))) << "the cut result";
    EXPECT_FALSE(fs::exists(whole)) << "a result of the unfinished run";
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
  }
}

// The closes at the end of a run stop nothing: a result cut at its close is
// told once, after them, and the files closed after it are closed whole and
// stay (the dimension file here, closed after the cut contour file).
TEST_F(RunWriteFailure, ACutAtTheFinalCloseLetsTheOtherFilesClose) {
  const std::string cut = work + "VORTENA.CTR", whole = work + "VORTENA.DIM";
  KernelFile ctr, dim;
  vz::kernel::KernelComposition composition;
  composition.startup.clearRunTables = [&] {
    fs::create_symlink("/dev/full", cut);
    OpenWriteFile(ctr, cut);
    ctr.writeLine("    0    1");
    OpenWriteFile(dim, whole);
    dim.writeLine("(\"NOP\" . \"5\")");
  };
  composition.closeRunFiles = [&] {
    ctr.close();
    dim.close();
  };
  commandLine({work, "rep.txt", "/INFO"});
  testing::internal::CaptureStderr();
  const int status = vz::kernel::kernel_entry(static_cast<int>(argv.size()), argv.data(), composition);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, ENOSPC);
  const std::size_t at = err.find(stderrLine(cut));
  ASSERT_NE(at, std::string::npos) << err;
  EXPECT_EQ(err.find(stderrLine(cut), at + 1), std::string::npos) << err;
  EXPECT_EQ(readAll(whole), "(\"NOP\" . \"5\")\n");
}

// A graph the run makes more than once is kept in memory and reaches the
// disk once, in its last version, whether the run ends or a message stops
// it; a version written at once or a deletion replaces the one kept. A step
// called outside a run writes at once.
TEST_F(RunWriteFailure, AFileKeptInMemoryIsLeftInItsLastVersionHoweverTheRunEnds) {
  const std::string gv0 = work + "VORTENA.GV0", gv1 = work + "VORTENA.GV1", gv2 = work + "VORTENA.GV2";
  const auto keep = [](const std::string& path, const char* line) {
    KernelFile f;
    openLaterFile(f, path);
    f.writeLine(line);
    f.close();
  };
  struct Case {
    const char* what;
    bool stop;
  };
  for (const Case c : {Case{"the run ends", false}, Case{"a message stops the run", true}}) {
    SCOPED_TRACE(c.what);
    keep(gv0, "outside a run");
    EXPECT_EQ(readAll(gv0), "outside a run\n");
    resetRunStartup();
    resetWriteFailures();
    vz::kernel::KernelComposition composition;
    composition.startup.clearRunTables = [&] {
      keep(gv0, "digraph unchecked {}");
      EXPECT_EQ(readAll(gv0), "outside a run\n") << "kept in memory";
      keep(gv0, "digraph checked {}");
      keep(gv1, "digraph deleted {}");
      DeleteFile(gv1);
      keep(gv2, "digraph replaced {}");
      KernelFile now;
      OpenWriteFile(now, gv2);
      now.writeLine("digraph scheme {}");
      now.close();
      if (c.stop) HALT();
    };
    commandLine({work, "rep.txt", "/INFO"});
    const int status = vz::kernel::kernel_entry(static_cast<int>(argv.size()), argv.data(), composition);
    EXPECT_EQ(status, c.stop ? kStopStatus : 0);
    EXPECT_EQ(readAll(gv0), "digraph checked {}\n");
    EXPECT_FALSE(fs::exists(gv1));
    EXPECT_EQ(readAll(gv2), "digraph scheme {}\n");
    EXPECT_EQ(laterFileCount(), 0u);
    for (const std::string& p : {gv0, gv1, gv2}) fs::remove(p);
  }
}
