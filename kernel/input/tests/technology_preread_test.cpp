/*
 * Checks the two ways VORTENA.TTR is gone through ahead of the technology reader: PreRead_TTR
 * numbers the lines within their operation and ends at a heat-treatment stage, ReadTTRLines keeps
 * the raw lines in a table of fixed size. Both leave their results in shared tables, which the
 * cases read back by 1-based line number.
 */
#include "kernel/input/technology_preread.h"

#include "kernel/input/tests/technology_fixture.h"

namespace vz::kernel::input::testing {
namespace {

class TechnologyPreReadTest : public TechnologyTest {};

TEST_F(TechnologyPreReadTest, LinesAreNumberedWithinTheirOperation) {
  // Blank fields continue operation 10 (1, 2, 3), and 20.1 counts on from 20 (1, 2); the closing
  // 10 starts again at 1, as it does not follow its earlier lines.
  writeTtr({ttrLine("10", 1, 5, "1", 0, 0, "", ""), ttrLine("", 1, 5, "1", 0, 0, "", ""),
            ttrLine("", 1, 5, "1", 0, 0, "", ""), ttrLine("20", 1, 5, "1", 0, 0, "", ""),
            ttrLine("20.1", 1, 5, "1", 0, 0, "", ""), ttrLine("10", 1, 5, "1", 0, 0, "", "")});
  PreRead_TTR();
  const int expected[] = {1, 2, 3, 1, 2, 1};
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(KKOPERNUM(i), expected[i - 1]) << "line " << i;
  EXPECT_EQ(KKOPERNUM(7), 0);
}

TEST_F(TechnologyPreReadTest, AStageLineEndsThePreRead) {
  for (const std::string stage : {"TO1", "ТО1", "20   TO2"}) {
    clearTechnologyTables();
    writeTtr({ttrLine("", 1, 5, "1", 0, 0, "", ""), ttrLine(stage, 1, 5, "1", 0, 0, "", ""),
              ttrLine("30", 1, 5, "1", 0, 0, "", "")});
    PreRead_TTR();
    EXPECT_EQ(KKOPERNUM(1), 1) << stage;  // a blank first field continues operation 0
    EXPECT_EQ(KKOPERNUM(2), 0) << stage;
    // Operation 30 stays unnumbered, so the stage ends the reading and is not merely skipped.
    EXPECT_EQ(KKOPERNUM(3), 0) << stage;
  }
}

TEST(HeatTreatStage, LatinLowerCaseCountsCyrillicLowerCaseDoesNot) {
  EXPECT_TRUE(IsHeatTreatStage("to2"));
  EXPECT_TRUE(IsHeatTreatStage(frame::utf8To866("ТО2")));
  EXPECT_FALSE(IsHeatTreatStage(frame::utf8To866("то1")));
  EXPECT_FALSE(IsHeatTreatStage("20.1"));
}

TEST_F(TechnologyPreReadTest, FileLinesAreKeptCutTo255Bytes) {
  writeTtr({});
  ReadTTRLines();
  EXPECT_EQ(TTRFileLineCount, 0);
  writeTtr({std::string(300, 'x'), "short"});
  ReadTTRLines();
  ASSERT_EQ(TTRFileLineCount, 2);
  EXPECT_EQ(TTRFileLines(1), std::string(255, 'x'));
  EXPECT_EQ(TTRFileLines(2), "short" + std::string(250, ' '));
  std::filesystem::remove(m_workDir / "VORTENA.TTR");
  ReadTTRLines();
  // A missing file gives -1 and no message, while an empty one gives 0.
  EXPECT_EQ(TTRFileLineCount, -1);
  EXPECT_TRUE(messages.empty());
}

TEST_F(TechnologyPreReadTest, LinesBeyondTheTableAreRefusedWithAWarning) {
  std::vector<std::string> lines(kTtrFileLineCapacity + 3, "line");
  writeTtr(lines);
  ReadTTRLines();
  EXPECT_EQ(TTRFileLineCount, kTtrFileLineCapacity);
  // Three lines too many still give a single warning, which carries the capacity.
  ASSERT_EQ(messagesWith("W163").size(), 1u);
  EXPECT_EQ(messagesWith("W163")[0].ints, std::vector<int>{kTtrFileLineCapacity});
}

}  // namespace
}  // namespace vz::kernel::input::testing
