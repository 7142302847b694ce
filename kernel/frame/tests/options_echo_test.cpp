/*
 * Checks how the run's options are echoed into the report. A test sets the global option fields
 * directly, calls a print function and compares the lines that the fixture's sinks collect in log.
 * Values a test does not set come from the fixture's clearing of the options, so a changed default
 * shows up here as a changed expected line. Column widths in the expected texts follow the format
 * file loaded in SetUp.
 */
#include "kernel/frame/options_echo.h"

#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/tests/run_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace vz::kernel::frame {
namespace {

// The yes/no texts in code page 866.
const std::string kYes = "  \x84\xA0";
const std::string kNo = " \x8D\xA5\xE2";

class OptionsEchoTest : public test_support::RunFixture {
 protected:
  OptionsEchoTest() : RunFixture("options_echo") {}
  void SetUp() override {
    RunFixture::SetUp();
    // The assertion is fatal, so a format file that does not load ends SetUp and keeps the test
    // body from running without formats.
    ASSERT_EQ(LoadFOUTFormats(VZ_TEST_DATA_DIR "/options_echo.fmt"), 0) << FOUTErrorText();
    // No options file is read here, so the text is set by hand, after the base SetUp has cleared
    // the options.
    DirectionsText = " [1,3]";
  }
  void TearDown() override {
    RunFixture::TearDown();
    clearFOUTFormats();
  }
  // The report lines that are not message lines.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    bool inMessage = false;
    // A message runs from its " WP12" line to the closing "~". The flag is dropped after the push
    // test, so the "~" itself is left out too. Messages with other codes would stay in the result.
    for (const auto& l : log) {
      if (l.rfind(" WP12", 0) == 0) inMessage = true;
      if (!inMessage) out.push_back(l);
      if (l == "~") inMessage = false;
    }
    return out;
  }
};

TEST_F(OptionsEchoTest, CalcOptionsOnlyWhenAsked) {
  PrintCalcOptions();
  EXPECT_TRUE(log.empty());
}

TEST_F(OptionsEchoTest, CalcParametersWithoutAndWithRunouts) {
  Opt.PRINPARAMS = 1;
  Opt.ISO_OCT = 2;
  Opt.FREEDOP = "7";
  Opt.FREEDOP_ZAG = "10";
  Opt.PRINDAN = 1;
  PrintCalcOptions();
  // Six characters of text and 124 blanks fill a field of 130.
  const std::string directions = " [1,3]" + std::string(124, ' ');
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], " P11" + kNo + "|" + directions + "|OCT " + kYes + "|7 |10|  5" + kYes + " 0.50" + kNo + " 1.00" +
                        kNo + kYes + kNo + kYes + kYes);

  // The log keeps growing from call to call; without clearing, the size check below would count
  // both records.
  log.clear();
  Opt.PRINBIEN = 1;
  Opt.DETAIL_3D_TYPE = 2;
  Opt.BIEN_DET_BASE = 4;
  Opt.BIEN_DET_VALUE = 0.25f;
  PrintCalcOptions();
  ASSERT_EQ(log.size(), 1u);
  const std::string flat = "(\xAF\xAB\xAE\xE1\xAA\xA0\xEF \xA4\xA5\xE2\xA0\xAB\xEC)";  // "(плоская деталь)"
  // The prefix is 25 bytes: 5 of " P111", 16 of the bracketed text and 4 of kYes.
  EXPECT_EQ(log[0].substr(0, 5 + flat.size() + 4), " P111" + flat + kYes);
  EXPECT_NE(log[0].find("|7 |10|    4 0.25 -777 1.00  5"), std::string::npos) << log[0];
}

TEST_F(OptionsEchoTest, ProjectDataLineIsTrimmed) {
  Opt.PRININFO = 1;
  Opt.PARTNUMBER = "VZ.01  ";
  Opt.WORKSHOP = "7";
  Opt.PROJECT_NAME = "Shaft";
  PrintCalcOptions();
  ASSERT_EQ(log.size(), 1u);
  // The blanks after VZ.01 are gone, and the item not set between 7 and Shaft still keeps its
  // slash.
  EXPECT_EQ(log[0], " INFO VZ.01/7//Shaft");
}

TEST_F(OptionsEchoTest, WithoutContoursOnlyTheSwitchLine) {
  PrintContourAndPlanOptions();
  EXPECT_EQ(lines(), (std::vector<std::string>{" CONTOURS", "  make" + kNo + " list" + kNo}));
}

TEST_F(OptionsEchoTest, ContourSequencesAreListedFromNumberZeroWithoutComments) {
  // The switch also serves as the number of sequences to list: 2 gives entries 0 and 1.
  Opt.CONTOUR_MAKE = 2;
  Opt.CONTOUR_DRAW = 1;
  Opt.DIM_MAKE = 1;
  Opt.DIM_DRAW = 1;
  Opt.DIM_TXT = 1.7f;
  ContourSeqText[0] = "1,2,3@old";
  ContourSeqText[1] = "(4,5),6";
  CommandCode = 1;
  PrintContourAndPlanOptions();
  // The second half of the switch line is a field of 132: 8 bytes of text, then blanks.
  const std::string b = "draw" + kYes + std::string(132 - 8, ' ');
  EXPECT_EQ(lines(),
            (std::vector<std::string>{" CONTOURS", "  make" + kYes + " list" + kNo + "\r" + b, " SEQS", "  0: 1,2,3",
                                      "  1: (4,5),6", " dim" + kYes + " dimdraw" + kYes + std::string(132 - 12, ' '),
                                      " DIMS", " mode" + kNo + " ext" + kNo + " ovr" + kNo + " txt 1.70 lay  7"}));
  EXPECT_EQ(ContourSeqText[0], "1,2,3");  // the comment is cut in the stored entry
}

TEST_F(OptionsEchoTest, StagePlanWithoutBlankWarnsAndStillListsTheSettings) {
  CommandCode = 3;
  Opt.PLAN_USETTRZAG = 0;
  PrintContourAndPlanOptions();
  EXPECT_TRUE(logHasMessage("WP12"));
  const auto l = lines();
  // Fatal, because the indexing below would run past the end of a shorter list.
  ASSERT_GE(l.size(), 5u);
  EXPECT_EQ(l[2], " ttrzag" + kNo);
  EXPECT_EQ(l[3], " diff 3,2,1,1");
  EXPECT_EQ(l[4], " steps  4 30");

  log.clear();
  Opt.zagSURFACES = "1,2";
  PrintContourAndPlanOptions();
  EXPECT_FALSE(logHasMessage("WP12"));
  // The zag line takes index 3, where the diff line stood in the first pass.
  EXPECT_EQ(lines()[3], " zag 1,2");
}

TEST_F(OptionsEchoTest, StagePlanOfCommandFour) {
  CommandCode = 4;
  Opt.dimBASES = "3,4  ";
  Opt.CONTOUR_MAKE = 1;
  Opt.PLAN_LEFTSIDE = 1;
  ContourSeqText[0] = "1,2";
  PrintContourAndPlanOptions();
  const auto l = lines();
  ASSERT_EQ(l.size(), 7u);
  // The plan starts at index 4 here, not 2, because the contour part now lists a sequence.
  EXPECT_EQ(l[4], " ttrzag" + kYes);
  EXPECT_EQ(l[5], " bases 3,4");
  EXPECT_EQ(l[6], " left  1");
}

TEST_F(OptionsEchoTest, NotesAndSketchAreOneRecordEach) {
  Opt.PRINNOTES = 1;
  Opt.NOTES = "Line one#13Line two";
  Opt.KULMANPRN = 1;
  Opt.KULMANPRNDUMP = "+\xC4+";
  PrintNotesAndSketch();
  // Line breaks inside a text are carriage returns within one record, so "#13" adds no element to
  // log.
  EXPECT_EQ(log, (std::vector<std::string>{" NOTES:", " \r   Line one\r   Line two", " SKETCH:", " \r   +\xC4+"}));
}

}  // namespace
}  // namespace vz::kernel::frame
