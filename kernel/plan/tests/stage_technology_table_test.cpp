/*
 * Checks the stage table file in the two ways it is made: generated wholly from the plan, or with
 * the blank's lines copied from a source table and the later stages generated after them. The
 * fixture lays out a small plan, a test calls one of the two writers, and the resulting file is
 * read back and compared by line count, operation field and width. The stop cases look instead for
 * KernelStop, the logged code and the absence of the file. One test works in memory on the contour
 * sequence.
 */
#include "kernel/plan/stage_technology_table.h"

#include "kernel/contour/part_sketch.h"
#include "kernel/input/technology_tables.h"
#include "kernel/plan/stage_lines.h"
#include "kernel/plan/tests/plan_fixture.h"

namespace vz::kernel::plan::testing {
namespace {

using frame::Opt;

/// A part of three faces: the blank holds 1 and 2 (base 1), etM1 machines
/// 2 and 3 from 1.
class StageTableTest : public PlanTest {
 protected:
  void SetUp() override {
    PlanTest::SetUp();
    definePart({{1, kFace}, {2, kFace}, {3, kFace}});
    planRows({1, 2, 3});
    for (int r = 1; r <= 3; ++r) TKTHbasesArr(r)(1) = 1;
    input::existsBASES(++input::existsBASESCount) = 1;
    // Row 2 has a cell in both stages, while row 1 stays as the blank leaves it and row 3 first
    // appears in etM1.
    for (int r : {1, 2}) setCell(etZAG, r, r, 14, 0.0f);
    for (int r : {2, 3}) setCell(etM1, r, r, 12, 0.5f);
  }
  // The operation number sits in the first ten characters; a shorter line is returned whole, so it
  // fails the comparison instead of throwing.
  static std::string op(const std::string& line) { return line.substr(0, 10); }
  bool tableExists() const { return std::filesystem::exists(dir() / kStageTableFileName); }
  bool leftovers() const {
    for (const auto& e : std::filesystem::directory_iterator(dir()))
      if (e.path().filename().string().find(".tmp") != std::string::npos) return true;
    return false;
  }
};

TEST_F(StageTableTest, GeneratedTableHoldsTheBlankThenTheStages) {
  // This option accounts for the two 0001 lines below; the other four are a pair for the blank and
  // a pair for etM1.
  Opt.ETPADDZAGTURNING = 1;
  WriteZAGOT_part_and_make_VORTENA_TTP();
  const std::vector<std::string> out = fileLines(kStageTableFileName);
  ASSERT_EQ(out.size(), 6u);
  EXPECT_EQ(op(out[0]), "   0      ");
  EXPECT_EQ(op(out[1]), "   0      ");
  EXPECT_EQ(op(out[2]), "0001      ");  // the blank's turning lines
  EXPECT_EQ(op(out[3]), "0001      ");
  EXPECT_EQ(op(out[4]), "   5      ");
  EXPECT_EQ(op(out[5]), "   5      ");
  for (const std::string& l : out) EXPECT_EQ(l.size(), kTtpLineWidth);
  EXPECT_FALSE(leftovers());
}

TEST_F(StageTableTest, RepeatedContourSurfacesAreWalkedOnlyToTheFirstZero) {
  struct Case {
    std::vector<int> in, out;
  };
  // In the first case the second 1 becomes 0 and the walk ends on it, so the pair of 2s is never
  // compared. In the second, the 1 in place 2 is reached before any zero, and its repeat in place
  // 6 is cleared although a zero lies between them.
  const Case cases[] = {
      {{1, 1, 2, 2}, {1, 0, 2, 2}}, {{-6, 1, 2, 6, 0, 1}, {-6, 1, 2, 0, 0, 0}},  // the negated axis is the same surface
  };
  for (const Case& c : cases) {
    int p = 0;
    for (int s : c.in) contour::surfSeqForPLAN(++p) = static_cast<std::int16_t>(s);
    contour::surfSeqForPLANsize = p;
    removeRepeatedContourSurfaces();
    std::vector<int> got;
    for (int i = 1; i <= p; ++i) got.push_back(contour::surfSeqForPLAN(i));
    EXPECT_EQ(got, c.out);
  }
}

TEST_F(StageTableTest, BlankLinesOfTheTechnologyAreCopiedUnchanged) {
  const std::string first = "   0      " + std::string(10, ' ') + "some text";
  const std::string second = "*commented line";
  // A commented line does not end the copying, but the line of operation 5 does, so the 0 line
  // after it stays out: two copied lines plus two generated for etM1 make four.
  writeFile("VORTENA.TTR", first + "\n" + second + "\n   5      later operation\n   0      after it\n");
  input::TTR_DIMS.NOP(1) = 0;
  Copy_ZAG_and_make_VORTENA_TTP("VORTENA.TTR");
  const std::vector<std::string> out = fileLines(kStageTableFileName);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], frame::fitWidth(first, kCopiedLineWidth));
  EXPECT_EQ(out[1], frame::fitWidth(second, kCopiedLineWidth));
  EXPECT_EQ(op(out[2]), "   5      ");
  EXPECT_TRUE(codes().empty()) << report();
}

TEST_F(StageTableTest, NoCopiedBlankLineGivesAGeneratedBlankPart) {
  writeFile("VORTENA.TTR", "   5      first line is a later operation\n");
  input::TTR_DIMS.NOP(1) = 0;
  Copy_ZAG_and_make_VORTENA_TTP("VORTENA.TTR");
  const std::vector<std::string> out = fileLines(kStageTableFileName);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(op(out[0]), "   0      ");
  // The generated width shows that this line was made from the plan and not taken from the source.
  EXPECT_EQ(out[0].size(), kTtpLineWidth);
  EXPECT_EQ(codes(), std::vector<std::string>{"WP11"});
}

TEST_F(StageTableTest, OnlyTheFirstFiveHundredLinesAreExamined) {
  std::string text;
  // Every source line belongs to the blank, so the limit alone ends the copying; the 2 added below
  // are the generated lines of etM1.
  for (int i = 0; i < kCopiedLineLimit + 20; ++i) text += "   0      line\n";
  writeFile("VORTENA.TTR", text);
  input::TTR_DIMS.NOP(1) = 0;
  Copy_ZAG_and_make_VORTENA_TTP("VORTENA.TTR");
  EXPECT_EQ(fileLines(kStageTableFileName).size(), static_cast<std::size_t>(kCopiedLineLimit) + 2);
}

// A stop on the way leaves no table: neither a half-written one nor the
// table of an earlier run, which would be read as this run's.
TEST_F(StageTableTest, AStoppedRunLeavesNoTable) {
  // The old table is laid down first so that its absence afterwards proves it was removed.
  writeFile(kStageTableFileName, "old table\n");
  frame::clearFOUTFormats();  // no line format: the first line cannot be written
  EXPECT_THROW(WriteZAGOT_part_and_make_VORTENA_TTP(), frame::KernelStop);
  EXPECT_FALSE(tableExists());
  EXPECT_FALSE(leftovers());
  EXPECT_EQ(codes(), std::vector<std::string>{"E999"});
}

TEST_F(StageTableTest, AMissingSourceTableStopsWithItsName) {
  writeFile(kStageTableFileName, "old table\n");
  EXPECT_THROW(Copy_ZAG_and_make_VORTENA_TTP("VORTENA.TTR"), frame::KernelStop);
  EXPECT_EQ(codes(), std::vector<std::string>{"EFS1"});
  EXPECT_NE(report().find("VORTENA.TTR, VORTENA.TTP"), std::string::npos) << report();
  EXPECT_FALSE(tableExists());
}

}  // namespace
}  // namespace vz::kernel::plan::testing
