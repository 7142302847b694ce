#include "kernel/frame/file_layer.h"

#include "kernel/frame/halt.h"
#include "kernel/frame/options.h"
#include "kernel/frame/tests/run_fixture.h"
#include "kernel/frame/text_lib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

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
