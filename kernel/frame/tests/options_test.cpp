/*
 * Checks how VORTENA.OPT becomes the global option state. The read() helper writes the two
 * sections to the scratch directory, clears the messages of the previous read and runs the reader;
 * the test then looks at Opt, at derived globals such as DirectionList and at the collected
 * messages. A key absent from the file takes its default on each read, so one test can read
 * several files in turn. A stop arrives as a KernelStop exception, and the messages logged before
 * it can still be checked.
 */
#include "kernel/frame/options.h"

#include "kernel/frame/contour_seq.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/tests/run_fixture.h"
#include "kernel/frame/text_lib.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace vz::kernel::frame {
namespace {

namespace fs = std::filesystem;

class OptionsTest : public test_support::RunFixture {
 protected:
  OptionsTest() : RunFixture("options") {}
  void SetUp() override {
    RunFixture::SetUp();
    workDir_ = WorkDir;
  }

  // Writes VORTENA.OPT with the two sections and reads it.
  void read(const std::string& options, const std::string& novaril, bool withNovaril = true) {
    std::string text = "[OPTIONS]\n" + options;
    if (withNovaril) text += "[NOVARIL-TM]\n" + novaril;
    writeRaw(text);
    // Cleared before reading, so a message found afterwards belongs to this read. After a throw
    // the log still holds what the failed read reported.
    log.clear();
    closeErroutFiles();
    clearErroutState();
    readProjectOptionsFrom(workDir_);
  }
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // reader opens it. Binary mode keeps the line ends as given, and an earlier file is replaced.
  void writeRaw(const std::string& text) { std::ofstream(dir / "VORTENA.OPT", std::ios::binary) << text; }
  // Finds the text anywhere in a line, while logHasMessage matches a code at the start of one.
  bool logHas(std::string_view text) const {
    for (const auto& l : log)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

  std::string workDir_;
};

TEST_F(OptionsTest, EmptySectionsGiveEveryDefault) {
  read("", "");
  const KernelOptions defaults;
  EXPECT_EQ(Opt.PRINWARN, 1);
  EXPECT_EQ(Opt.ISO_OCT, 1);
  EXPECT_EQ(Opt.FREEDOP, "10");
  EXPECT_EQ(Opt.FREEDOP_ZAG, "15");
  EXPECT_EQ(Opt.BIEN_DET_BASE, -777);
  EXPECT_FLOAT_EQ(Opt.BIEN_DET_VALUE, 0.5f);  // mode 0: the class value (L = 0.5)
  EXPECT_FLOAT_EQ(Opt.BIEN_ZAG_VALUE, 0.2f);  // mode 0: class 1 (K = 0.2)
  EXPECT_EQ(Opt.BIEN_PATRON_CLASS, 3);
  EXPECT_EQ(Opt.PLAN_DIFFPROF, "3,2,1,1");
  EXPECT_EQ(Opt.ETPTABLENAME, "DEFAULT");
  EXPECT_EQ(Opt.SHORTCANVASSIDE, 200);
  EXPECT_EQ(Opt.LONGCANVASSIDE, 280);
  EXPECT_EQ(Opt.maxOPTIM_VARIANTS, 10);
  EXPECT_FLOAT_EQ(Opt.DIM_TXT, 1.7f);
  EXPECT_FLOAT_EQ(Opt.DIM_DIST, 22.44f);
  EXPECT_EQ(CommandCode, 0);
  EXPECT_EQ(CommandCodeAsRead, 0);
  EXPECT_EQ(FirstDirection, -1);
  EXPECT_EQ(DirectionsText, "\x20[\x82\xE1\xA5]");  // " [Все]" in code page 866
  EXPECT_EQ(NominalFormat, "F9.2");
  EXPECT_EQ(FreeGradeIndex, 10);
  EXPECT_EQ(FreeGradeIndexBlank, 15);
  EXPECT_EQ(OptimisationWeights, (std::array<int, 7>{5, 5, 3, 3, 3, 3, 3}));
  EXPECT_EQ(StageLayoutTable, (std::array<int, 13>{0, 5, 55, 60, 110, 115, 120, 125, 175, 180, 185, 235, 250}));
  // Just the first cell differs: -1 there, EMPTY_CELL in the rest.
  EXPECT_EQ(SuppressedWarningLevels[0], -1);
  for (std::size_t i = 1; i < SuppressedWarningLevels.size(); ++i) EXPECT_EQ(SuppressedWarningLevels[i], EMPTY_CELL);
  EXPECT_EQ(PrinKK, 1);
  EXPECT_FALSE(DebugSwitch);
  EXPECT_EQ(Opt.CONTOUR_MAKE, defaults.CONTOUR_MAKE);
}

TEST_F(OptionsTest, MissingFileOrOptionsSectionStopsWithE999) {
  // The scratch directory is still empty, so this is the case of no file at all.
  EXPECT_THROW(readProjectOptionsFrom(workDir_), KernelStop);
  EXPECT_TRUE(logHas("VORTENA.OPT"));
  EXPECT_TRUE(logHasMessage("E999"));

  // A file without [OPTIONS] stops the run as a missing file does, although the other section is
  // present. The reverse case, tested next, goes on with defaults.
  writeRaw("[NOVARIL-TM]\nNOVARIL-TM_cmd=3\n");
  EXPECT_THROW(readProjectOptionsFrom(workDir_), KernelStop);
}

TEST_F(OptionsTest, MissingNovarilSectionTakesItsDefaults) {
  read("PRINBIEN=1\n", "", false);
  EXPECT_TRUE(logHas("[NOVARIL-TM]"));
  EXPECT_EQ(CommandCode, 0);
  EXPECT_EQ(Opt.CONTOUR_MAKE, 0);
  EXPECT_EQ(Opt.DIM_MAKE, 0);
  EXPECT_EQ(Opt.PRINBIEN, 1);
}

TEST_F(OptionsTest, Directions) {
  // The blank after the comma does no harm to the numbers but is kept in DirectionsText.
  read("NOMDIR=1, 3\n", "");
  EXPECT_EQ(DirectionList[0], 1);
  EXPECT_EQ(DirectionList[1], 3);
  EXPECT_EQ(DirectionList[2], NO_VALUE);
  EXPECT_EQ(FirstDirection, 1);
  EXPECT_EQ(DirectionsText, " [1, 3]");

  read("NOMDIR=1,2,3,4,5,6,7,8,9,10,11\n", "");  // eleven: refused with W001
  EXPECT_TRUE(logHasMessage("W001"));
  // The list is refused as a whole; the first ten directions are not kept.
  for (int d : DirectionList) EXPECT_EQ(d, NO_VALUE);

  read("NOMDIR=2,,4\n", "");  // an empty item does not lose the direction after it
  EXPECT_EQ(DirectionList[0], 2);
  EXPECT_EQ(DirectionList[1], 4);
  EXPECT_EQ(DirectionList[2], NO_VALUE);

  // An explicit -1 means all directions and gives the same text as a missing key.
  read("NOMDIR=-1\n", "");
  EXPECT_EQ(FirstDirection, -1);
  EXPECT_EQ(DirectionsText, utf8To866(" [Все]"));

  read("NOMDIR=   \n", "");  // blank: no direction, and not all of them
  for (int d : DirectionList) EXPECT_EQ(d, NO_VALUE);
  EXPECT_EQ(FirstDirection, NO_VALUE);
  EXPECT_EQ(DirectionsText, " []");
  EXPECT_FALSE(logHasMessage("W001"));
}

TEST_F(OptionsTest, GradeSystemAndFreeGrades) {
  read("ISO_OCT=3\n", "");
  // 3 is no known system, so the default 1 is taken.
  EXPECT_EQ(Opt.ISO_OCT, 1);

  read("ISO_OCT=2\n", "");
  // The defaults of the free grades depend on the system: "10" and "15" under ISO_OCT=1 become "7"
  // and "10" under 2.
  EXPECT_EQ(Opt.FREEDOP, "7");
  EXPECT_EQ(Opt.FREEDOP_ZAG, "10");
  // The index is not the grade number here. Under ISO_OCT=2 grade 7 has index 8 and grade 10 has
  // index 11, while the defaults of system 1 give 10 for "10" and 15 for "15".
  EXPECT_EQ(FreeGradeIndex, 8);
  EXPECT_EQ(FreeGradeIndexBlank, 11);

  EXPECT_THROW(read("FREEDOP=99\n", ""), KernelStop);  // K005 is an error
  EXPECT_TRUE(logHasMessage("K005"));
  read("FREEDOP=99\nERROROFF=1\n", "");  // ... that does not stop with ERROROFF
  EXPECT_TRUE(logHasMessage("K005"));
  // An unknown grade leaves index 0, so a run continued with ERROROFF goes on without a valid
  // grade.
  EXPECT_EQ(FreeGradeIndex, 0);
}

TEST_F(OptionsTest, WrongKindsFallBackToTheirDefaults) {
  // Text or a fraction where a whole number is due gives the default: "yes" gives 1 and 1.5 gives
  // 5, not a rounded value. A whole number is accepted for a real key, so ZKPR=2 gives 2.0.
  read("PRINWARN=yes\nLGAUSS=1.5\nPOGR=abc\nZKPR=2\nNOMFORMATSIZE=3\nERROROFF=*\n", "DIM_LAY=\n");
  EXPECT_EQ(Opt.PRINWARN, 1);
  EXPECT_EQ(Opt.LGAUSS, 5);
  EXPECT_FLOAT_EQ(Opt.POGR, 0.5f);
  EXPECT_FLOAT_EQ(Opt.ZKPR, 2.0f);
  EXPECT_EQ(NominalFormat, "F9.3");
  EXPECT_EQ(Opt.ERROROFF, 0);
  EXPECT_EQ(Opt.DIM_LAY, 0);  // present but empty reads as 0
}

TEST_F(OptionsTest, UnknownKeysAndKeysOfTheOtherSectionAreIgnored) {
  // A key counts when it is spelled in its exact case, starts in the first column and stands in
  // its own section. Each line here breaks one of these conditions or has an unknown name, except
  // DIM_LAY.
  read("prinwarn=0\nUNKNOWN=5\n PRINDAN=1\nNOVARIL-TM_cmd=3\n", "PRINWARN=0\nDIM_LAY=9\n");
  EXPECT_EQ(Opt.PRINWARN, 1);
  EXPECT_EQ(Opt.PRINDAN, 0);
  EXPECT_EQ(CommandCode, 0);
  EXPECT_EQ(Opt.DIM_LAY, 9);
}

TEST_F(OptionsTest, OptimisationWeightsAndStageLayout) {
  read("OPTFL=3,5\n", "ETOPERATIONSLAYOUT=1,2,3,4,5,6,7,8,9,10,11,12\n");
  // The numbers in OPTFL are positions counted from 1. Positions 3 and 5 get weight 5 and the
  // others 3; the default table matches positions 1 and 2.
  EXPECT_EQ(OptimisationWeights, (std::array<int, 7>{3, 3, 5, 3, 5, 3, 3}));
  // The key fills twelve cells. The thirteenth then holds -32767 instead of the 250 of the default
  // table.
  EXPECT_EQ(StageLayoutTable, (std::array<int, 13>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -32767}));

  // One value too few and one too many both bring back the default table. The first and last cells
  // are checked because a partly filled table would differ there.
  for (const char* layout : {"1,2,3,4,5,6,7,8,9,10,11", "1,2,3,4,5,6,7,8,9,10,11,12,13"}) {
    read("", std::string("ETOPERATIONSLAYOUT=") + layout + "\n");
    EXPECT_EQ(StageLayoutTable[0], 0) << layout;
    EXPECT_EQ(StageLayoutTable[12], 250) << layout;
  }
}

TEST_F(OptionsTest, SuppressedWarningLevels) {
  // A blank and a comma both separate levels.
  read("NOTPRINWARNLEVEL=2 5,7\n", "");
  EXPECT_EQ(SuppressedWarningLevels[0], 2);
  EXPECT_EQ(SuppressedWarningLevels[1], 5);
  EXPECT_EQ(SuppressedWarningLevels[2], 7);
  EXPECT_EQ(SuppressedWarningLevels[3], EMPTY_CELL);

  read("NOTPRINWARNLEVEL=4,x,6\n", "");  // the levels before the fault stay
  EXPECT_EQ(SuppressedWarningLevels[0], 4);
  // Reading ends at the "x"; the 6 behind it is not picked up.
  EXPECT_EQ(SuppressedWarningLevels[1], EMPTY_CELL);
}

TEST_F(OptionsTest, ContourSequencesAreNumberedWithoutGaps) {
  read("",
       "CONTOUR_MAKE=1\nCONTOUR_SEQ0=@1,2\nCONTOUR_SEQ1=*3\nCONTOUR_SEQ2=4,5@note\nCONTOUR_SEQ5=6,(7,8)\n"
       "CONTOUR_DRAW=1\nSHORTCANVASSIDE=100\n");
  // Of four keys two survive: SEQ0 is empty once its comment is cut, and SEQ1 is switched off by
  // "*". SEQ2 and SEQ5 move down to entries 0 and 1, and the switch becomes their count.
  EXPECT_EQ(Opt.CONTOUR_MAKE, 2);
  // The text entry keeps the comment after "@"; the list entry has it cut off.
  EXPECT_EQ(ContourSeqText[0], "4,5@note");
  EXPECT_EQ(ContourSeqList[0], "4,5");
  // The opening bracket turns into a blank, so "6,(7,8)" gives "6, 7,8".
  EXPECT_EQ(ContourSeqList[1], "6, 7,8");
  EXPECT_EQ(Opt.CONTOUR_DRAW, 1);
  EXPECT_EQ(Opt.SHORTCANVASSIDE, 100);
  // The two sequences name five different surfaces: 4, 5, 6, 7 and 8.
  EXPECT_EQ(surfUnicAsListSize, 5);
  EXPECT_EQ(surfUnicAsListGroup[4], 21);

  read("", "CONTOUR_MAKE=0\nCONTOURASLIST=7\nCONTOUR_SEQ3=1\nCONTOUR_SEQ9=2\nCONTOUR_DRAW=1\nDIM_DRAW=1\n");
  // The 7 in the file is replaced by the number of sequences found, SEQ3 and SEQ9.
  EXPECT_EQ(Opt.CONTOURASLIST, 2);
  EXPECT_EQ(Opt.CONTOUR_DRAW, 0);  // not read without contours
  EXPECT_EQ(Opt.DIM_DRAW, 0);      // no dimension drawing without a contour drawing

  read("", "CONTOUR_MAKE=1\n");
  // A switch without a sequence to work on is turned off.
  EXPECT_EQ(Opt.CONTOUR_MAKE, 0);
}

TEST_F(OptionsTest, CommandKey) {
  // Caught by hand instead of with EXPECT_THROW because the status in the exception is checked as
  // well.
  try {
    read("", "NOVARIL-TM_cmd=7\n");
    ADD_FAILURE() << "command 7 must stop the run";
  } catch (const KernelStop& stop) {
    EXPECT_EQ(stop.status, -13);
  }
  EXPECT_TRUE(logHasMessage("EOPT"));

  // -1 is accepted without a stop, unlike 7.
  read("", "NOVARIL-TM_cmd=-1\n");
  EXPECT_EQ(CommandCode, -1);
  EXPECT_EQ(CommandCodeAsRead, -1);

  read("PRINBIEN=1\n", "NOVARIL-TM_cmd=3\n");  // WP00, a warning
  EXPECT_TRUE(logHasMessage("WP00"));
  // Command 3 turns the runout switch off and warns about it; command 6 below does the same
  // without a warning.
  EXPECT_EQ(Opt.PRINBIEN, 0);

  read("PRINBIEN=1\n", "NOVARIL-TM_cmd=6\n");
  EXPECT_FALSE(logHasMessage("WP00"));
  EXPECT_EQ(Opt.PRINBIEN, 0);

  EXPECT_THROW(read("", "CONTOUR_MAKE=1\nNOVARIL-TM_cmd=1\n"), KernelStop);  // GR90: no sequence kept
  EXPECT_TRUE(logHasMessage("GR90"));

  read("", "CONTOUR_MAKE=1\nCONTOUR_SEQ0=1,2\nNOVARIL-TM_cmd=1\n");
  EXPECT_EQ(CommandCode, 1);
}

TEST_F(OptionsTest, ContoursAskedForWithoutASequenceSayWhatIsMissing) {
  // Rule (i) turns CONTOUR_MAKE=1 into 0 when no sequence is kept; the stop
  // then says that no sequence was given and shows the switch as the file
  // holds it, not the 0 that would name the switch as the cause.
  const std::string missing = utf8To866(
      " Контуры включены (CONTOUR_MAKE=1), но не задана ни одна последовательность контуров: "
      "CONTOUR_SEQ0..CONTOUR_SEQ9 пусты или отключены (\"**\").");
  struct Case {
    const char* novaril;
    bool sayMissing;
    // The text holds the substituted switch and command, so a wrong value passed to the message is
    // noticed and not just a wrong code.
    const char* gr90;  // the message's values as the report shows them
  };
  // The first two cases have the switch on but no usable sequence: no key at all, then keys that
  // are disabled or hold just a comment. The third has a sequence but the switch off, so the extra
  // line must not appear.
  const Case cases[] = {
      {"CONTOUR_MAKE=1\nNOVARIL-TM_cmd=2\n", true, "последовательности CONTOUR_SEQ (CONTOUR_MAKE=1, команда 2)."},
      {"CONTOUR_MAKE=1\nCONTOUR_SEQ0=**\nCONTOUR_SEQ1=**1,2,3@ \nCONTOUR_SEQ2=@ \nNOVARIL-TM_cmd=1\n", true,
       "последовательности CONTOUR_SEQ (CONTOUR_MAKE=1, команда 1)."},
      {"CONTOUR_MAKE=0\nCONTOUR_SEQ0=1,2,3\nNOVARIL-TM_cmd=2\n", false,
       "последовательности CONTOUR_SEQ (CONTOUR_MAKE=0, команда 2)."},
  };
  for (const Case& k : cases) {
    // The steps of read() are repeated here because the message file has to be named between the
    // clearing and the reading. Naming it earlier would put it before clearErroutState.
    writeRaw("[OPTIONS]\n[NOVARIL-TM]\n" + std::string(k.novaril));
    log.clear();
    closeErroutFiles();
    clearErroutState();
    // The shipped texts, for the values the message shows.
    SetERROUTFile(std::string(VZ_SOURCE_DIR) + "/EXT", "ERRORS13.CNT");
    EXPECT_THROW(readProjectOptionsFrom(workDir_), KernelStop) << k.novaril;
    EXPECT_TRUE(logHasMessage("GR90")) << k.novaril;
    // Compared with the expected flag, so the line is also checked to be absent when the switch
    // itself is the cause.
    EXPECT_EQ(logHas(missing), k.sayMissing) << k.novaril;
    EXPECT_TRUE(logHas(utf8To866(k.gr90))) << k.novaril;
  }
  // One sequence under whatever number satisfies the command: SEQ3 alone is enough, and the switch
  // becomes the count 1.
  read("", "CONTOUR_MAKE=1\nCONTOUR_SEQ3=1,2,3\nNOVARIL-TM_cmd=2\n");
  EXPECT_FALSE(logHasMessage("GR90"));
  EXPECT_FALSE(logHas(missing));
  EXPECT_EQ(Opt.CONTOUR_MAKE, 1);
}

TEST_F(OptionsTest, DimensionSketchValues) {
  read("", "DIM_TXT=1\nDIM_DIST=0\nDIM_MAKE=1\nDIM_DATA=1\n");
  EXPECT_FLOAT_EQ(Opt.DIM_TXT, 1.7f);
  // A distance of 0 becomes 5.61, not the 22.44 that a missing key gives.
  EXPECT_FLOAT_EQ(Opt.DIM_DIST, 5.61f);
  EXPECT_EQ(Opt.DIM_DATA, 0);
}

TEST_F(OptionsTest, NotesAndSketchAreReadOnlyWhenPrinted) {
  read("", "NOTES=n\nKULMANPRNDUMP=+--+\n");
  EXPECT_EQ(Opt.NOTES, "");
  EXPECT_EQ(Opt.KULMANPRNDUMP, "");

  read("", "PRINNOTES=1\nNOTES=n\nKULMANPRN=1\nKULMANPRNDUMP=+--+|*\n");
  EXPECT_EQ(Opt.NOTES, "n");
  // The sketch is typed in plain characters and stored with code page 866 graphics: "-" becomes
  // C4, "|" becomes B3 and "*" becomes FE, while "+" stays.
  EXPECT_EQ(Opt.KULMANPRNDUMP, "+\xC4\xC4+\xB3\xFE");
}

TEST_F(OptionsTest, RunoutBases) {
  read("BIEN_DET_MODE=1\nBIEN_DET_VALUE=0.3\nBIEN_ZAG_CLASS_HKL=2\nBIEN_PATRON_CLASS=7\n", "");
  // In mode 1 the value from the file is used and the class is set to -1 to show that none
  // applies. The blank stays in mode 0, where class 2 gives 0.5. Chuck class 7 is refused in
  // favour of 3.
  EXPECT_FLOAT_EQ(Opt.BIEN_DET_VALUE, 0.3f);
  EXPECT_EQ(Opt.BIEN_DET_CLASS_HKL, -1);
  EXPECT_FLOAT_EQ(Opt.BIEN_ZAG_VALUE, 0.5f);
  EXPECT_EQ(Opt.BIEN_PATRON_CLASS, 3);
}

TEST_F(OptionsTest, LongValuesAreKeptUpToTheirWidthAndTheCutIsReported) {
  const std::string notes(25000, 'n');
  // The sequence is needed because command 2 would otherwise stop the run with GR90 before the
  // lengths could be checked.
  read("PARTNUMBER=" + std::string(60, 'p') + "\n",
       "PRINNOTES=1\nNOTES=" + notes + "\nCONTOUR_MAKE=1\nCONTOUR_SEQ0=1\nNOVARIL-TM_cmd=2\nLONGCANVASSIDE=300\n");
  // 60 characters are cut to 50, and the report names the key.
  EXPECT_EQ(Opt.PARTNUMBER, std::string(50, 'p'));
  EXPECT_TRUE(logHas("PARTNUMBER"));
  EXPECT_EQ(Opt.NOTES.size(), kLongTextWidth);
  EXPECT_TRUE(logHas("NOTES"));
  // Keys behind long values are all read: the store has no length limit.
  EXPECT_EQ(CommandCode, 2);
  EXPECT_EQ(Opt.LONGCANVASSIDE, 300);
}

TEST_F(OptionsTest, ClearRestoresTheInitialSet) {
  // The values differ from the defaults, so a field that clearing forgets would show.
  read("PRINWARN=0\nNOMDIR=2\nDEBUG_PRN=1\n", "CONTOUR_MAKE=1\nCONTOUR_SEQ0=1,2\n");
  clearOptions();
  EXPECT_EQ(Opt.PRINWARN, 1);
  EXPECT_EQ(DirectionList[0], NO_VALUE);
  EXPECT_FALSE(DebugSwitch);
  // A cleared list has size 1 with EMPTY_CELL in its cell, so a size of 1 alone does not prove
  // that a surface is listed.
  EXPECT_EQ(surfUnicAsListSize, 1);
  EXPECT_EQ(surfUnicAsList[0], EMPTY_CELL);
  EXPECT_TRUE(ContourSeqList[0].empty());
}

}  // namespace
}  // namespace vz::kernel::frame

namespace vz::kernel::frame {
namespace {

// An options file as the workbench writes it: both sections, every key in the
// first column with "=" right after it, texts in code page 866, CR LF lines.
TEST_F(OptionsTest, OptionsFileOfTheWorkbench) {
  // The sample bypasses read(), so its bytes reach the reader unchanged. copy_file fails if the
  // target exists, which a fresh scratch directory rules out.
  fs::copy_file(VZ_TEST_DATA_DIR "/workbench_VORTENA.OPT", dir / "VORTENA.OPT");
  readProjectOptionsFrom(workDir_);
  EXPECT_EQ(Opt.PROJECT_NAME, "\x82\xA0\xAB \xE1\xE2\xE3\xAF\xA5\xAD\xE7\xA0\xE2\xEB\xA9");  // "Вал ступенчатый"
  EXPECT_EQ(FreeGradeIndex, 12);
  EXPECT_EQ(FreeGradeIndexBlank, 14);
  EXPECT_EQ(DirectionList[0], 1);
  EXPECT_EQ(DirectionList[1], 2);
  EXPECT_EQ(FirstDirection, 1);
  EXPECT_EQ(DirectionsText, " [1,2]");
  EXPECT_EQ(NominalFormat, "F9.3");
  EXPECT_EQ(SuppressedWarningLevels[1], 3);
  // Positions 1, 2 and 7 carry weight 5.
  EXPECT_EQ(OptimisationWeights, (std::array<int, 7>{5, 5, 3, 3, 3, 3, 5}));
  // -1 marks a runout value given directly and not through a class.
  EXPECT_EQ(Opt.BIEN_ZAG_CLASS_HKL, -1);
  EXPECT_FLOAT_EQ(Opt.BIEN_ZAG_VALUE, 0.8f);
  EXPECT_FLOAT_EQ(Opt.BIEN_DET_VALUE, 0.2f);
  EXPECT_EQ(Opt.BIEN_PATRON_CLASS, 2);
  EXPECT_EQ(Opt.CONTOUR_MAKE, 2);
  // Both brackets become blanks, hence the spaces around "4,5".
  EXPECT_EQ(ContourSeqList[0], "1,2,3, 4,5 ,6");
  EXPECT_EQ(ContourSeqList[1], "9,10");
  EXPECT_EQ(Opt.SHORTCANVASSIDE, 210);
  EXPECT_EQ(Opt.DIM_DATA, 0);
  EXPECT_EQ(Opt.DIM_DRAW, 1);
  EXPECT_FLOAT_EQ(Opt.DIM_TXT, 3.4f);
  EXPECT_FLOAT_EQ(Opt.DIM_DIST, 22.44f);
  EXPECT_EQ(CommandCode, 2);
  EXPECT_EQ(CommandCodeAsRead, 2);
  EXPECT_EQ(Opt.dSHERR, "1:2.5,2:1.25");
  EXPECT_EQ(Opt.NOTES.substr(0, 7), "\x8F\xE0\xA8\xAF\xE3\xE1\xAA");  // "Припуск"
  EXPECT_EQ(Opt.VERSION, 13);
  // Command 2 needs a sequence, and the two kept above satisfy it.
  EXPECT_FALSE(logHasMessage("GR90"));
}

}  // namespace
}  // namespace vz::kernel::frame
