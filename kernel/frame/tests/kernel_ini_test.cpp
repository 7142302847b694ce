#include "kernel/frame/kernel_ini.h"

#include "kernel/frame/tests/run_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vz::kernel::frame {
namespace {

namespace fs = std::filesystem;

class KernelIniTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = test_support::makeScratchDir("kernel_ini"); }
  void TearDown() override { fs::remove_all(dir_); }

  std::string write(const std::string& content) {
    std::string path = (dir_ / "VORTENA.OPT").string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  // Loads `section` from a file with `content` into the store.
  long load(const std::string& content, std::string_view section) {
    return LoadIniSection(write(content), stored_, section);
  }

  fs::path dir_;
  std::string stored_;
};

TEST_F(KernelIniTest, StoresLinesBeforeTheFirstHeaderAndTheAskedSectionOnly) {
  EXPECT_EQ(load("x=1\n[A]\nk=5\n[B]\nk=7\n", "B"), 13);
  EXPECT_EQ(stored_, std::string("x=1\xFF") + std::string(1, '\0') + "[B]\xFF" + "k=7\xFF" + std::string(1, '\0'));
  EXPECT_EQ(GetIniInt(stored_, "B", "k", -1), 7);
  EXPECT_EQ(GetIniInt(stored_, "A", "k", -1), -1);
  EXPECT_EQ(LastIniPath(), (dir_ / "VORTENA.OPT").string());
}

TEST_F(KernelIniTest, MissingSectionAndMissingFile) {
  EXPECT_EQ(load("[A]\nk=5\n", "B"), 0);
  EXPECT_EQ(GetIniString(stored_, "B", "k", "def"), "def");

  stored_ = "untouched";
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the path as it was before the load
  const std::string before = LastIniPath();
  EXPECT_EQ(LoadIniSection((dir_ / "none.opt").string(), stored_, "A"), -1);
  EXPECT_EQ(stored_, "untouched");
  EXPECT_EQ(LastIniPath(), before);
}

TEST_F(KernelIniTest, CommentsBlankLinesAndLineEnds) {
  load("[S]\r\n; all comment\r\n\r\n   \rk=5 ; note\ra=x;y\n  ;\nlast=  v  ", "S");
  EXPECT_EQ(GetIniString(stored_, "S", "k", "?"), "5");
  EXPECT_EQ(GetIniString(stored_, "S", "a", "?"), "x");
  EXPECT_EQ(GetIniString(stored_, "S", "last", "?"), "  v");  // blanks after "=" belong to the value
  // The comment line is dropped; a line blank before its ";" stays as a lone end byte.
  EXPECT_EQ(stored_.find("all comment"), std::string::npos);
  EXPECT_NE(stored_.find("x\xFF\xFF"), std::string::npos);
}

TEST_F(KernelIniTest, HeaderAndKeyMatchingRules) {
  load("[S] ; comment\nK=5\n k=6\nkey = 1\nk=7\nk=8\n[S]\nz=1\n", "S");
  EXPECT_EQ(GetIniInt(stored_, "S  ", "k", -1), 7);   // first occurrence; «K=5» and « k=6» are not "k"
  EXPECT_EQ(GetIniInt(stored_, "S", "key", -1), -1);  // «key = 1» is not found as key
  EXPECT_EQ(GetIniInt(stored_, "S", "z", -1), -1);    // keys of a second copy are not found
  EXPECT_EQ(GetIniInt(stored_, "S", "K", -1), 5);

  EXPECT_EQ(load("[ S ]\nk=1\n", "S"), 0);  // «[ S ]» does not match "S"
}

TEST_F(KernelIniTest, NumberReadingRules) {
  load(
      "[S]\nempty=\nstar=*\ni2=2\nhalf=0.5\ne2=1E2\ne15=1.5E2\nreal1=1.0\nbig=123456\n"
      "huge=1234567\nsp= 42\nneg=-32768\nbelow=-32769\ntop=32767\nabove=32768\ninner=1 "
      "2\nword=abc\nd=2.5D1\nnopoint=12e-1\npoint=1.2e0\n"
      "zeros=00000000000000000001.5\n",
      "S");
  EXPECT_EQ(GetIniString(stored_, "S", "empty", "?"), "");

  struct IntCase {
    const char* key;
    int expected;
  };
  for (const IntCase& c : {IntCase{"empty", 0},
                           {"star", -9},
                           {"i2", 2},
                           {"real1", -9},
                           {"big", -9},
                           {"huge", -9},
                           {"sp", 42},
                           {"neg", -32768},
                           {"below", -9},  // a 16-bit integer's range, each side
                           {"top", 32767},
                           {"above", -9},
                           {"inner", 12},
                           {"word", -9},
                           {"missing", -9}})
    EXPECT_EQ(GetIniInt(stored_, "S", c.key, -9), c.expected) << c.key;

  struct RealCase {
    const char* key;
    float expected;
  };
  for (const RealCase& c : {RealCase{"empty", 0.0f},
                            {"star", -9.0f},
                            {"i2", 2.0f},
                            {"half", 0.5f},
                            {"e2", -9.0f},
                            {"e15", 150.0f},
                            {"sp", 42.0f},
                            {"word", -9.0f},
                            {"d", 25.0f},
                            {"nopoint", -9.0f},  // «12e-1.0»
                            {"point", 1.2f},
                            {"zeros", 0.0f},  // 20 characters without a point: 19 zeros are read
                            {"missing", -9.0f}})
    EXPECT_FLOAT_EQ(GetIniReal(stored_, "S", c.key, -9.0f), c.expected) << c.key;
}

TEST_F(KernelIniTest, ImpliedDecimalsWhenThePointIsBeyondTheReadField) {
  // The "." is the 20th character: the 19 characters read hold no point.
  load("[S]\nk=1234567890123456789.\nm=-1.25+1\n", "S");
  EXPECT_FLOAT_EQ(GetIniReal(stored_, "S", "k", -9.0f), 123456789012345.6789f);
  EXPECT_FLOAT_EQ(GetIniReal(stored_, "S", "m", -9.0f), -12.5f);
}

TEST_F(KernelIniTest, ValueEndsBeforeAByte255) {
  load(
      "[S]\nk=ab\xFF"
      "cd\n",
      "S");
  EXPECT_EQ(GetIniString(stored_, "S", "k", "?"), "ab");
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_F(KernelIniTest, LongValuesAndLargeFilesAreKeptWhole) {
  // Far beyond the 16-bit positions and the 20 000-character lines of old.
  const std::string longValue(30000, 'x');
  std::string content = "[S]\n";
  for (int i = 0; i < 5; ++i) content += "t" + std::to_string(i) + "=" + longValue + "\n";
  content += "last=9\n";
  EXPECT_GT(load(content, "S"), 150000);
  EXPECT_EQ(GetIniString(stored_, "S", "t4", ""), longValue);
  EXPECT_EQ(GetIniInt(stored_, "S", "last", -1), 9);
}
#pragma GCC diagnostic pop

}  // namespace
}  // namespace vz::kernel::frame
