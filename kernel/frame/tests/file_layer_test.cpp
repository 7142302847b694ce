#include "kernel/frame/file_layer.h"

#include "kernel/frame/halt.h"
#include "kernel/frame/options.h"
#include "kernel/frame/tests/run_fixture.h"
#include "kernel/frame/text_lib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <vector>

namespace fs = std::filesystem;
using namespace vz::kernel::frame;

namespace {

struct TempDir {
  fs::path path;
  TempDir() : path(test_support::makeScratchDir("file_layer")) {}
  ~TempDir() { fs::remove_all(path); }
  std::string str() const { return path.string() + "/"; }
};

using test_support::readAll;

}  // namespace

TEST(FileLayer, PathHelpers) {
  EXPECT_EQ(AddSlashToDir("/w"), "/w/");
  EXPECT_EQ(AddSlashToDir("/w/"), "/w/");
  EXPECT_EQ(AddSlashToDir("/w   "), "/w/");
  EXPECT_EQ(AddSlashToDir("   "), "");
  EXPECT_EQ(DirPart("/a/b/c.txt"), "/a/b/");
  EXPECT_EQ(DirPart("c.txt"), "");
  EXPECT_EQ(FileNamePart("/a/b/c.txt"), "c.txt");
  EXPECT_EQ(FileNamePart("c.txt"), "c.txt");
}

TEST(FileLayer, TemporaryDirectoryFromTMPDIR) {
  const char* old = std::getenv("TMPDIR");
  const std::string saved = old ? old : "";
  setenv("TMPDIR", "/var/tmp", 1);
  EXPECT_EQ(GetTmpDir(), "/var/tmp/");
  setenv("TMPDIR", "/var/tmp/", 1);
  EXPECT_EQ(GetTmpDir(), "/var/tmp//");
  setenv("TMPDIR", "   ", 1);
  EXPECT_EQ(GetTmpDir(), "/tmp/");
  unsetenv("TMPDIR");
  EXPECT_EQ(GetTmpDir(), "/tmp/");
  if (old) setenv("TMPDIR", saved.c_str(), 1);
}

TEST(FileLayer, DeleteOldResultsRemovesOnlyTheResultFiles) {
  TempDir d;
  DeleteOldResults(d.str());
  EXPECT_TRUE(fs::is_empty(d.path));
  for (const char* name : kRunResultFiles) std::ofstream(d.path / name) << "x\n";
  std::ofstream(d.path / "VORTENA.OPT") << "[OPTIONS]\n";
  std::ofstream(d.path / "$VORTENA.REZ") << "old\n";
  DeleteOldResults(d.str());
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(d.path)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"$VORTENA.REZ", "VORTENA.OPT"}));
}

TEST(FileLayer, OpenOldAppendNeedsAnExistingFile) {
  TempDir d;
  KernelFile f;
  EXPECT_NE(OpenOldAppend(f, d.str() + "missing.txt"), 0);
  EXPECT_FALSE(f.isOpen());
  EXPECT_FALSE(fs::exists(d.path / "missing.txt"));
  std::ofstream(d.path / "a.txt") << "one\n";
  ASSERT_EQ(OpenOldAppend(f, d.str() + "a.txt   "), 0);
  EXPECT_TRUE(f.writeLine("two"));
  f.close();
  EXPECT_EQ(readAll(d.path / "a.txt"), "one\ntwo\n");
}

TEST(FileLayer, BackspaceReplacesTheLastLine) {
  TempDir d;
  KernelFile f;
  OpenReadWriteFile(f, d.str() + "rep.txt");
  f.writeLine("first");
  f.writeLine("a long last line");
  f.backspace();
  f.writeLine("new");
  f.close();
  EXPECT_EQ(readAll(d.path / "rep.txt"), "first\nnew\n");
  EXPECT_EQ(lastOpenStatus(), 0);
}

TEST(FileLayer, RewrittenFileHoldsOnlyTheNewLinesWhateverItWas) {
  // A plain file with data, one with a second name, one reached through a
  // symbolic link, an empty one: each holds only the new lines afterwards,
  // through every one of its names, and keeps its permissions.
  TempDir d;
  const auto write = [](const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; };
  write(d.path / "plain.txt", std::string(5000, 'x') + "\n");
  fs::permissions(d.path / "plain.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  write(d.path / "linked.txt", "old linked text\n");
  fs::create_hard_link(d.path / "linked.txt", d.path / "second.txt");
  write(d.path / "target.txt", "old target text\n");
  fs::create_symlink(d.path / "target.txt", d.path / "symlink.txt");
  write(d.path / "empty.txt", "");
  for (const char* name : {"plain.txt", "linked.txt", "symlink.txt", "empty.txt"}) {
    KernelFile f;
    if (std::string(name) == "linked.txt") OpenReadWriteFile(f, d.str() + name);
    else OpenWriteFile(f, d.str() + name);
    f.writeLine("new");
    f.close();
    EXPECT_EQ(readAll(d.path / name), "new\n") << name;
  }
  EXPECT_EQ(readAll(d.path / "second.txt"), "new\n");
  EXPECT_EQ(readAll(d.path / "target.txt"), "new\n");
  EXPECT_TRUE(fs::is_symlink(d.path / "symlink.txt"));
  EXPECT_EQ(fs::status(d.path / "plain.txt").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(FileLayer, FileReadAgainGivesWhatItHoldsNow) {
  // Read, then changed behind the kernel's back (same size), rewritten by
  // the kernel, replaced under its name, deleted: every read sees the file
  // as it is at that moment.
  TempDir d;
  const fs::path p = d.path / "in.txt";
  const auto read = [&] {
    KernelFile f;
    if (OpenOldRead(f, p.string()) != 0) return std::string("(none)");
    std::string all, line;
    while (f.readLine(line)) all += line + "|";
    return all;
  };
  std::ofstream(p, std::ios::binary) << "one\ntwo\n";
  EXPECT_EQ(read(), "one|two|");
  EXPECT_EQ(read(), "one|two|");
  std::ofstream(p, std::ios::binary) << "ONE\nTWO\n";
  EXPECT_EQ(read(), "ONE|TWO|");
  {
    KernelFile w;
    OpenWriteFile(w, p.string());
    w.writeLine("three");
  }
  EXPECT_EQ(read(), "three|");
  std::ofstream(d.path / "other.txt", std::ios::binary) << "four\n";
  fs::rename(d.path / "other.txt", p);
  EXPECT_EQ(read(), "four|");
  KernelFile open;
  ASSERT_EQ(OpenOldRead(open, p.string()), 0);
  DeleteFile(p.string());
  EXPECT_EQ(read(), "(none)");
  std::string line;
  EXPECT_TRUE(open.readLine(line)) << "a stream opened before the deletion reads on";
  EXPECT_EQ(line, "four");
}

TEST(FileLayer, FileBytesAreThoseOfTheFileAsItIsNow) {
  TempDir d;
  const fs::path p = d.path / "msg.txt";
  EXPECT_EQ(fileBytes(p.string()), nullptr) << "missing";
  EXPECT_EQ(fileBytes(d.str()), nullptr) << "a folder";
  std::ofstream(p, std::ios::binary) << "";
  ASSERT_NE(fileBytes(p.string()), nullptr);
  EXPECT_EQ(*fileBytes(p.string()), "");
  std::ofstream(p, std::ios::binary) << "E001 one\n";
  EXPECT_EQ(*fileBytes(p.string()), "E001 one\n");
  std::ofstream(p, std::ios::binary) << "E002 two\n";
  EXPECT_EQ(*fileBytes(p.string() + "  "), "E002 two\n");
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST(FileLayer, FailedOpenForWritingEndsTheRunWithTheErrorNumber) {
  TempDir d;
  KernelFile f;
  testing::internal::CaptureStdout();
  int status = 0;
  try {
    OpenWriteFile(f, d.str() + "no/such/dir/x.txt");
  } catch (const KernelStop& s) {
    status = s.status;
  }
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, ENOENT);
  EXPECT_EQ(lastOpenStatus(), ENOENT);
  EXPECT_FALSE(f.isOpen());
  // Standard output carries the report when no report file is named: the
  // line is in the report's code page 866.
  const std::string expected =
      " " + utf8To866("Ошибка открытия или записи внутреннего файла системы:") + " " + d.str() + "no/such/dir/x.txt\n";
  EXPECT_EQ(out, expected);
}
#pragma GCC diagnostic pop

// A file to be kept for later that the run could not open for writing is
// opened at once: the run stops there, as it would have without the keeping.
#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST(FileLayer, AFileKeptForLaterThatCannotBeOpenedEndsTheRunAtOnce) {
  TempDir d;
  setWritesLater(true);
  KernelFile f;
  testing::internal::CaptureStdout();
  int status = 0;
  try {
    openLaterFile(f, d.str() + "no/such/dir/x.txt");
  } catch (const KernelStop& s) {
    status = s.status;
  }
  const std::string out = testing::internal::GetCapturedStdout();
  setWritesLater(false);
  EXPECT_EQ(status, ENOENT);
  EXPECT_EQ(out, " " + utf8To866("Ошибка открытия или записи внутреннего файла системы:") + " " + d.str() +
                     "no/such/dir/x.txt\n");
}
#pragma GCC diagnostic pop

TEST(FileLayer, DeleteAndCopy) {
  TempDir d;
  std::ofstream(d.path / "src.txt") << "a   \n" << std::string(1200, 'x') << "\nlast";
  EXPECT_EQ(CopyTextFile(d.str() + "src.txt", d.str() + "dst.txt"), 0);
  EXPECT_EQ(readAll(d.path / "dst.txt"), "a\n" + std::string(1000, 'x') + "\nlast\n");
  EXPECT_EQ(CopyTextFile(d.str() + "none.txt", d.str() + "dst2.txt"), 1);
  DeleteFile(d.str() + "dst.txt");
  DeleteFile(d.str() + "dst.txt");  // a missing file is ignored
  EXPECT_FALSE(fs::exists(d.path / "dst.txt"));
}

TEST(FileLayer, ClearErroutTestResetsTheOption) {
  clearOptions();
  Opt.ERROUT_TEST = 1;
  ClearErroutTest();
  EXPECT_EQ(Opt.ERROUT_TEST, 0);
}

// ---- writes that fail at each stage of a file's life ----------------------------

namespace {

// A file-size limit for this process makes every write beyond it fail as a
// full disk does (EFBIG instead of ENOSPC), on a plain file of the scratch
// folder and without any right to mount a small disk.
class SizeLimit {
 public:
  explicit SizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_old);
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit r = m_old;
    r.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &r);
  }
  ~SizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
  }

 private:
  rlimit m_old{};
  void (*m_oldHandler)(int) = nullptr;
};

struct Stopped {
  std::vector<WriteFailure> calls;
};

}  // namespace

// Each stage where the bytes of a kernel file can fail to reach the disk:
// the failure is recorded once with the file and the system's error number,
// the stop routine is told, and the file is not left behind cut. The limit
// is 4,096 bytes; the stream's buffer holds more than that, so the short
// lines reach the disk only at the flush or the close, while the long line
// fails in the write itself.
TEST(FileLayerWriteFailure, EveryStageRecordsTheFailureAndLeavesNoCutFile) {
  struct Case {
    const char* stage;
    int lines;            // lines written before the last step
    std::size_t width;    // bytes of each
    bool flushFirst;      // flush() is the failing step
    bool failsInWrite;    // writeLine itself returns false
  };
  const Case cases[] = {
      {"mid-write: a line longer than the buffer", 1, 20000, false, true},
      {"at the flush: lines still buffered", 3, 2000, true, false},
      {"at the close: lines still buffered", 3, 2000, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    TempDir d;
    const std::string path = d.str() + "VORTENA.DIM";
    resetWriteFailures();
    Stopped stopped;
    setWriteFailureStop([&](const WriteFailure& f) { stopped.calls.push_back(f); });
    {
      SizeLimit limit(4096);
      KernelFile f;
      ASSERT_EQ(openKernelFile(f, path, "w"), 0);
      bool allWritten = true;
      for (int i = 0; i < c.lines; ++i) allWritten = f.writeLine(std::string(c.width, 'x')) && allWritten;
      EXPECT_EQ(allWritten, !c.failsInWrite);
      if (c.flushFirst) f.flush();
      f.close();
      EXPECT_FALSE(f.isOpen());
    }
    resetWriteFailures();  // the stop routine refers to this scope
    ASSERT_GE(stopped.calls.size(), 1u);
    EXPECT_EQ(stopped.calls.front().path, path);
    EXPECT_EQ(stopped.calls.front().error, EFBIG);
    // Not cut: gone, whichever step failed.
    EXPECT_FALSE(fs::exists(path));
  }
}

// A run stopped by a failed write (here of another file) leaves none of the
// files it still had open behind: each holds only a first part. A file
// closed whole before the stop stays, and so does the report when all it was
// given reached it; an empty message file goes.
TEST(FileLayerWriteFailure, AStopDeletesTheFilesStillOpenAndKeepsWholeOnes) {
  TempDir d;
  resetWriteFailures();
  const std::string report = d.str() + "REZ.TXT";
  const std::string message = d.str() + "REZ.TXT.err";
  markRunOutputFile(report);
  markRunOutputFile(message);
  {
    KernelFile whole, open, rez, err;
    ASSERT_EQ(openKernelFile(whole, d.str() + "VORTENA.GV0", "w"), 0);
    ASSERT_TRUE(whole.writeLine("digraph G {}"));
    whole.close();
    ASSERT_EQ(openKernelFile(open, d.str() + "VORTENA.CTR", "w"), 0);
    ASSERT_TRUE(open.writeLine("    0    1"));
    ASSERT_EQ(openKernelFile(rez, report, "w+"), 0);
    ASSERT_TRUE(rez.writeLine("report line"));
    ASSERT_EQ(openKernelFile(err, message, "w"), 0);
    EXPECT_EQ(openWrittenFileCount(), 3u);
    discardUnfinishedFiles();
    EXPECT_EQ(openWrittenFileCount(), 1u);  // the report only
    EXPECT_FALSE(open.isOpen());
  }
  EXPECT_EQ(readAll(d.path / "VORTENA.GV0"), "digraph G {}\n");
  EXPECT_FALSE(fs::exists(d.path / "VORTENA.CTR"));
  EXPECT_EQ(readAll(report), "report line\n");
  EXPECT_FALSE(fs::exists(message));
  EXPECT_EQ(openWrittenFileCount(), 0u);
  resetWriteFailures();
}

// The report that lost lines of its own (a failed write into it) is no
// account of the run: the stop deletes it too.
TEST(FileLayerWriteFailure, AReportThatLostLinesIsDeletedAtTheStop) {
  TempDir d;
  resetWriteFailures();
  const std::string report = d.str() + "REZ.TXT";
  markRunOutputFile(report);
  {
    KernelFile rez;
    ASSERT_EQ(openKernelFile(rez, report, "w+"), 0);
    ASSERT_TRUE(rez.writeLine("first"));
    rez.flush();
    {
      SizeLimit limit(16);
      EXPECT_FALSE(rez.writeLine(std::string(20000, 'r')));
    }
    discardUnfinishedFiles();
  }
  EXPECT_FALSE(fs::exists(report));
  resetWriteFailures();
}

// A device given as a kernel file (a link to /dev/full, the test set-up of a
// full disk where no small disk can be mounted) fails at the close like a
// full disk; its failure is recorded, and the device itself stays.
TEST(FileLayerWriteFailure, AFullDeviceFailsAtTheCloseAndStays) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  resetWriteFailures();
  {
    KernelFile f;
    ASSERT_EQ(openKernelFile(f, "/dev/full", "w"), 0);
    EXPECT_TRUE(f.writeLine("line"));
    f.close();
  }
  EXPECT_EQ(firstWriteFailure().path, "/dev/full");
  EXPECT_EQ(firstWriteFailure().error, ENOSPC);
  EXPECT_TRUE(fs::exists("/dev/full"));
  EXPECT_EQ(writeFailureReason(firstWriteFailure().error), "нет места на диске");
  resetWriteFailures();
}
