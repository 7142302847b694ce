/*
 * Runs the two passes that rewrite result files at the end of a calculation and compares the files
 * byte by byte. guaranteePass goes through VORTENA.DIM and adds guarantee values or blank runout
 * records; rewriteTTP builds VORTENA.TTP from the technology file and the stored result lines, and
 * adds the computed records to VORTENA.DIM. The tests feed both through global stores and through
 * closingPassSeams, so these have to be reset around every test.
 */
#include "kernel/frame/closing_passes.h"

#include "kernel/frame/dispatch_state.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/run_tables.h"
#include "kernel/frame/tests/run_fixture.h"
#include "kernel/frame/text_lib.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;
using namespace vz::kernel::frame;

namespace {

using test_support::readAll;
using test_support::writeAll;

// Gives a test an empty working directory state for the passes: cleared dispatch state and stores,
// fresh seams, and a dimension file object the test can leave open as a writer would.
class ClosingPasses : public test_support::RunFixture {
 protected:
  ClosingPasses() : RunFixture("closing") {}
  void SetUp() override {
    RunFixture::SetUp();
    clearDispatchState();
    clearClosingStores();
    closingPassSeams = {};
    // The passes reach the test's own file object through this seam, so a test can see whether a
    // pass closed it.
    closingPassSeams.dimensionRecordFile = [this] { return &dim; };
    SetERROUTFile(std::string(VZ_SOURCE_DIR) + "/EXT", "ERRORS13.CNT");
  }
  void TearDown() override {
    dim.close();
    // The seam's lambda holds this fixture's address, so it must be dropped before the fixture is
    // destroyed.
    closingPassSeams = {};
    clearClosingStores();
    RunFixture::TearDown();
  }
  /// The code of the message that stopped the pass ("" when none did).
  template <class F>
  std::string stopCode(F f) {
    // A stop arrives as a KernelStop exception. The whole error file is returned, so callers
    // search it for the code instead of comparing for equality.
    try {
      f();
    } catch (const KernelStop&) {
      // The error file is closed first so that its text is on disk when it is read back.
      closeErroutFiles();
      return readAll(dir / "VORTENA.ERR");
    }
    return "";
  }
  KernelFile dim;
};

// The two drawing records form the surface pairs 1-5 and 5-9; the guarantee entries in the tests
// are matched against these NR and KR values.
const std::string kRecord1 = R"((("NOP" . -1000)("DNAME" . "L")("NR" . 1)("KR" . 5)("MOD" . ACADTKR)))";
const std::string kRecord2 = R"((("NOP" . -1000)("DNAME" . "L")("NR" . 5)("KR" . 9)("MOD" . ACADTKR)))";

}  // namespace

TEST_F(ClosingPasses, GuaranteeValuesCloseTheMatchingDrawingRecord) {
  writeAll(dir / "VORTENA.DIM", kRecord1 + "\n" + kRecord2 + "\n");
  ASSERT_TRUE(addGuarantee(5, 9, 95, 100));
  ASSERT_TRUE(addGuarantee(5, 9, 50, 60));  // a later entry of the same pair is not taken
  guaranteePass();
  // The record's last bracket is cut off, the two values are added and the record is closed again.
  // A number takes seven characters after the dot: five blanks and 95, four blanks and 100.
  EXPECT_EQ(readAll(dir / "VORTENA.DIM"), kRecord1 + "\n" + kRecord2.substr(0, kRecord2.size() - 1) +
                                              R"(("GARANTGAUSS" .     95)("GARANTMINMAX" .    100)))" + "\n");
}

TEST_F(ClosingPasses, OnlyDrawingRecordsAndLayerSurfacesGetTheirGuarantee) {
  const std::string tech = R"((("NOP" . 10)("NR" . 5)("KR" . 9)))";
  const std::string layer = R"((("NOP" . -1000)("NR" . 7)("KR" . 7)))";
  writeAll(dir / "VORTENA.DIM", tech + "\n" + layer + "\n");
  // Surface 7 gets a layer offset of 200, so the record with NR 7 and KR 7 answers to the entry
  // 7-207, since 7 + 200 = 207. The technology record has the pair 5-9 of the other entry but NOP
  // 10, and stays as it was.
  closingPassSeams.realSurfLayerOffset = [](int s) { return s == 7 ? 200 : 0; };
  addGuarantee(5, 9, 1, 2);
  addGuarantee(7, 207, 80, 90);
  guaranteePass();
  EXPECT_EQ(readAll(dir / "VORTENA.DIM"), tech + "\n" + layer.substr(0, layer.size() - 1) +
                                              R"(("GARANTGAUSS" .     80)("GARANTMINMAX" .     90)))" + "\n");
}

TEST_F(ClosingPasses, BlankRunoutRecordsGoBeforeTheBlankOperationOnce) {
  const std::string op0a = R"((("NOP" . 0)("NR" . 1)("KR" . 2)))";
  const std::string op0b = R"((("NOP" . 0)("NR" . 2)("KR" . 3)))";
  writeAll(dir / "VORTENA.DIM", kRecord1 + "\n" + op0a + "\n" + op0b + "\n");
  int NOPZAG = 0;
  closingPassSeams.NOPZAG = [&]() -> int& { return NOPZAG; };
  // The 200 trailing blanks of the first record must not reach the file. Both records go before
  // op0a and are not repeated before op0b, although that record has NOP 0 as well.
  closingPassSeams.blankRunoutRecords = [] { return std::vector<std::string>{"(b1)" + std::string(200, ' '), "(b2)"}; };
  guaranteePass();
  EXPECT_EQ(readAll(dir / "VORTENA.DIM"), kRecord1 + "\n(b1)\n(b2)\n" + op0a + "\n" + op0b + "\n");
  EXPECT_EQ(NOPZAG, -1);

  // Without a blank operation nothing is inserted.
  writeAll(dir / "VORTENA.DIM", op0a + "\n");
  // NOPZAG still holds the -1 left by the first pass, and the NOP 0 record in the file now gets
  // nothing before it.
  guaranteePass();
  EXPECT_EQ(readAll(dir / "VORTENA.DIM"), op0a + "\n");
}

TEST_F(ClosingPasses, GuaranteePassReadsTheWholeFile) {
  // Left open by a writer, with an empty line inside and more than 4000
  // lines: every line comes back, the last one with its guarantee.
  OpenWriteFile(dim, WorkDir + "VORTENA.DIM");
  dim.writeLine(kRecord1);
  dim.writeLine("");
  for (int i = 0; i < 4100; ++i) dim.writeLine(R"((("NOP" . 20)("NR" . 1)("KR" . 2)))");
  dim.writeLine(kRecord2);  // still in the writer's buffer
  addGuarantee(5, 9, 95, 100);
  addGuarantee(1, 5, 70, 75);
  testing::internal::CaptureStderr();
  guaranteePass();
  // The pass finds the file still open from the writer, reports that on stderr and closes it.
  // Without the close, kRecord2 could still be in the buffer and missing from what is read.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " Internal FileSystem Warning. A.KERNOD:VORTENA.DIM\n");
  EXPECT_FALSE(dim.isOpen());
  std::istringstream in(readAll(dir / "VORTENA.DIM"));
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // One drawing record, one empty line, 4100 technology records and the last drawing record make
  // 4103 lines.
  ASSERT_EQ(lines.size(), 4103u);
  EXPECT_EQ(lines[0],
            kRecord1.substr(0, kRecord1.size() - 1) + R"(("GARANTGAUSS" .     70)("GARANTMINMAX" .     75)))");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines.back(),
            kRecord2.substr(0, kRecord2.size() - 1) + R"(("GARANTGAUSS" .     95)("GARANTMINMAX" .    100)))");
}

TEST_F(ClosingPasses, GuaranteePassWithoutFileOrLinesLeavesEverythingAsIs) {
  // With no file present the pass must not create one, and a file of zero length must stay that
  // way.
  guaranteePass();
  EXPECT_FALSE(fs::exists(dir / "VORTENA.DIM"));
  writeAll(dir / "VORTENA.DIM", "");
  guaranteePass();
  EXPECT_EQ(readAll(dir / "VORTENA.DIM"), "");
}

TEST_F(ClosingPasses, UnreadableDimensionFileStopsAndKeepsItsContent) {
  // A directory of that name exists but cannot be read as a file, which separates a read failure
  // from the harmless case of a missing file.
  fs::create_directory(dir / "VORTENA.DIM");  // there, but no file to read
  const std::string err = stopCode([] { guaranteePass(); });
  EXPECT_NE(err.find("EFS3"), std::string::npos) << err;
  EXPECT_TRUE(fs::is_directory(dir / "VORTENA.DIM"));
}

TEST_F(ClosingPasses, TtpHoldsComputedLinesAndMarksTheOthers) {
  writeAll(dir / "VORTENA.TTR", "   10      line one   \n           line two\n      line three\n");
  ResultTTPLines(1) = "computed one    ";
  ResultTTPLineSet(1) = 1;
  ResultDimLines(1) = R"((("NOP" . 10)("MOD" . PRINTREZ))   )";
  ResultTTPLines(3) = "computed three";  // computed text without its mark: not taken
  ResultDimLines(3) = "(three)";
  // The dimension file is left open with a record written, so the computed records must follow
  // that record and not replace it.
  OpenWriteFile(dim, WorkDir + "VORTENA.DIM");
  dim.writeLine(kRecord1);
  rewriteTTP();
  // The mark is 15 blanks, three letters and 76 blanks, 94 bytes in code page 866. A line that was
  // not computed gets a star in front and this mark behind its own text.
  const std::string mark = std::string(15, ' ') + utf8To866("Опт") + std::string(76, ' ');
  EXPECT_EQ(mark.size(), 94u);
  EXPECT_EQ(readAll(dir / "VORTENA.TTP"),
            "computed one\n*           line two" + mark + "\n*      line three" + mark + "\n");
  EXPECT_FALSE(dim.isOpen());
  // Slot 3 shows that dimension lines do not depend on the computed mark: its TTP text is refused,
  // yet "(three)" is added. The empty slot 2 leaves no line.
  EXPECT_EQ(readAll(dir / "VORTENA.DIM"), kRecord1 + "\n" + R"((("NOP" . 10)("MOD" . PRINTREZ)))" + "\n(three)\n");
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_F(ClosingPasses, TtpRewriteOfTheTtpItselfAndBeyondTheStore) {
  // Source and target are now the same file, so writing must not destroy lines that are still to
  // be read.
  TechnologyFileName = "VORTENA.TTP";
  std::string text;
  for (int i = 1; i <= 4002; ++i) text += "L" + std::to_string(i) + "\n";
  writeAll(dir / "VORTENA.TTP", text);
  ResultTTPLines(4000) = "C4000";
  ResultTTPLineSet(4000) = 1;
  rewriteTTP();
  std::istringstream in(readAll(dir / "VORTENA.TTP"));
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 4002u);
  EXPECT_EQ(lines[0], "*L1" + uncomputedLineMark());
  EXPECT_EQ(lines[3999], "C4000");
  EXPECT_EQ(lines[4001], "*L4002" + uncomputedLineMark());
}
#pragma GCC diagnostic pop

TEST_F(ClosingPasses, MissingTechnologyFileStopsWithoutWritingTtp) {
  const std::string err = stopCode([] { rewriteTTP(); });
  EXPECT_NE(err.find("EFS1"), std::string::npos) << err;
  // The stop comes before the output is created, so no empty or partial TTP is left behind.
  EXPECT_FALSE(fs::exists(dir / "VORTENA.TTP"));
}

TEST_F(ClosingPasses, GuaranteeTableHoldsTwoHundredEntries) {
  for (int i = 0; i < kGuaranteeCapacity; ++i) EXPECT_TRUE(addGuarantee(i, i + 1, 1, 1));
  // A full table refuses the entry by its return value, and the count stays at the capacity.
  EXPECT_FALSE(addGuarantee(1, 2, 3, 4));
  EXPECT_EQ(iarrGARANTY.NGARANTY, kGuaranteeCapacity);
}
