/*
 * Checks the text formats that hold contours and dimensions, and the copying of such files.
 * Headers and surface lines are compared with literal text, then written to scratch files and read
 * back by operation number. The block readers leave their records in the shared modelState(), so
 * the assertions after a read look there, and each read must precede the checks of its own block.
 * Malformed contour files must yield a definite error code and a message. The copy test runs its
 * checks in a child process and reports through the exit code.
 */
#include "workbench/model/contour_files.h"

#include "workbench/model/model_state.h"
#include "workbench/model/tests/contour_test_util.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <grp.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vz::model;
using namespace vz::model::testing;

// The header is 48 characters: the second real starts at position 20, the operation ends at 41 and
// the count takes the last 7. A surface line has seven integers of 7 characters, x1 in 13 and the
// other three coordinates in 17 each: 49 + 13 + 51 = 113.
TEST(ContourCodecs, FixedWidthsOfHeaderAndSurfaceLine) {
  const std::string h = make_CTR_LTR_ETR_file_operHeader(12345.67f, 20.5f, -1000, 7);
  EXPECT_EQ(h.size(), 48u);
  EXPECT_EQ(h, "12345.67            20.50           -1000      7");
  TCTRline l = ctrLine(12, 1, 7, 257, 1.5f, -2.25f, 100, 40, 2);
  l.sOwner = -11111;
  l.sExtAxe = 0;
  const std::string s = make_CTR_LTR_ETR_SurfLine(l);
  EXPECT_EQ(s.size(), 113u);
  EXPECT_EQ(s,
            "     12      2      1      7    257 -11111      0       1.5000          -2.2500         100.0000"
            "          40.0000");
}

// A line made anew keeps nothing of the one it replaces but its neighbours,
// which the surface editor shows.
TEST(ContourCodecs, AMadeLineKeepsOnlyItsNeighboursFromBefore) {
  TCTRline l;
  l.sOwner = 3, l.sExtAxe = 1, l.sRatio = 0.5f, l.sGroup = 2, l.sNear1 = 5, l.sNear2 = 6, l.sOper = 20;
  l.sRough = "Ra1.6", l.sIT = 9, l.sZmin = 0.3f;
  Make_CTRline(l, 7, 0, 1, SURF_SHAFT, 1, 0.0f, 20.0f, 10.0f, 20.0f);
  // Starts from a default line, so the comparison below also demands that every field not set
  // here, such as the owner, ratio, group and Zmin given above, has gone back to its default.
  TCTRline expected;
  expected.sID = 7, expected.coordDir = 0, expected.sContour = 1, expected.sType = SURF_SHAFT, expected.sAttr = 1;
  expected.x1 = 0.0f, expected.y1 = 20.0f, expected.x2 = 10.0f, expected.y2 = 20.0f;
  expected.sNear1 = 5, expected.sNear2 = 6;
  EXPECT_EQ(l, expected);
  EXPECT_EQ(l.sOper, NOT_SET_INT);
  EXPECT_EQ(l.sRough.str(), NOT_SET_TEXT);
}

// When a value fills its field, a blank is put before it and the line grows past its usual width.
// Here -123456 takes all 7 places after 1234567, and -1234567.1250 all 13 of x1; without the blank
// the neighbours would read back as one word.
TEST(ContourCodecs, ValueFillingItsFieldStillReadsBack) {
  // Seven-digit integers and a 13-character x1 would touch the field before.
  TCTRline l = ctrLine(1234567, 1, 1, 1, -1234567.125f, 5, 6, 7);
  l.coordDir = -123456;
  const std::string s = make_CTR_LTR_ETR_SurfLine(l);
  EXPECT_EQ(s.rfind("1234567 -123456      1", 0), 0u) << s;
  EXPECT_NE(s.find("-11111 -1234567.1250"), std::string::npos) << s;
  const auto dir = scratchDir("fill");
  const std::string h = make_CTR_LTR_ETR_file_operHeader(-99999.5f, 1, 123456789, 1);
  writeText(dir / "a.CTR", h + "\n" + s + "\n");
  float mx = 0, my = 0;
  std::int32_t n = 0;
  ASSERT_TRUE(Read_Block_From_CTR_File((dir / "a.CTR").string(), 123456789, mx, my, n));
  ASSERT_EQ(modelState().SurfsCTR_ONE_oper_Data.size(), 1u);
  const auto& r = modelState().SurfsCTR_ONE_oper_Data[0];
  EXPECT_EQ(r.sID, 1234567);
  EXPECT_EQ(r.coordDir, -123456);
  EXPECT_FLOAT_EQ(r.x1, -1234567.125f);
  // A surface line carries no operation number; the reader gives each record the one from its
  // block's header.
  EXPECT_EQ(r.sOper, 123456789);
  EXPECT_FLOAT_EQ(mx, -99999.5f);
}

// Fields are separated by any blanks or line breaks, and whatever follows a record's last field on
// its line is dropped. Operation 10 announces no lines, so the next header follows it at once.
TEST(ContourReaders, BlocksByOperationWhitespaceAndRestOfLine) {
  const auto dir = scratchDir("blocks");
  // The kernel's free layout: other widths, a record broken over two lines,
  // and text after the last field of a line.
  const std::string text =
      "   120.0  30.0  -1000  2   trailing words\n"
      " 1 0 1 4 1 -11111 0\n  0.0 0.0 120.0 0.0 extra\n"
      " 2 1 1 1 1 -11111 0 0.0 0.0 0.0 30.0\n"
      "\n"
      " 1.5E+02 3.0e1 10 0\n"
      " 150 30 20 1\n"
      " 7 0 -11111 7 9 3 0 -11111.0 -11111.0 -11111.0 -11111.0\n";
  writeText(dir / "k.CTR", text);
  const std::string f = (dir / "k.CTR").string();
  float mx = 0, my = 0;
  std::int32_t n = -1;
  ASSERT_TRUE(Read_CTR_DETAIL_PORTION_to_SurfsCTR_ONE_oper_Data(f, mx, my, n));
  EXPECT_EQ(n, 2);
  EXPECT_FLOAT_EQ(modelState().SurfsCTR_ONE_oper_Data[0].x2, 120.0f);
  EXPECT_EQ(modelState().SurfsCTR_ONE_oper_Data[1].sType, 1);
  EXPECT_EQ(modelState().SurfsCTR_ONE_oper_Data[1].sOper, -1000);
  // To reach operation 20 the reader has to pass over the two records of -1000 and the empty block
  // of 10, counting by their headers.
  ASSERT_TRUE(Read_Block_From_CTR_File(f, 20, mx, my, n));
  EXPECT_EQ(modelState().SurfsCTR_ONE_oper_Data[0].sAttr, 9);
  EXPECT_FLOAT_EQ(mx, 150.0f);
  EXPECT_FALSE(Read_Block_From_CTR_File(f, 99, mx, my, n));
  EXPECT_EQ(modelState().SurfsCTR_ONE_oper_Data[0].sAttr, 9) << "a miss loads nothing";
  EXPECT_EQ(Get_OperIDs_From_CTR_File(f), (std::vector<std::string>{"-1000", "10", "20"}));
  EXPECT_FALSE(Read_Block_From_CTR_File((dir / "none.CTR").string(), -1000, mx, my, n));
}

TEST(ContourReaders, BadInputGivesMessageAndNegativeCode) {
  const auto dir = scratchDir("bad");
  const std::string head = make_CTR_LTR_ETR_file_operHeader(10, 10, -1000, 2) + "\n";
  const std::string good = make_CTR_LTR_ETR_SurfLine(ctrLine(1, 1, 4, 1, 0, 0, 10, 0)) + "\n";
  // All 301 announced lines are really there, so the count alone is the reason for refusal and not
  // a truncated block.
  std::string big = make_CTR_LTR_ETR_file_operHeader(10, 10, -1000, 301) + "\n";
  for (int i = 0; i < 301; ++i) big += good;
  struct Case {
    const char* name;
    std::string text;
    int code;
  };
  // The header in head promises two lines, and each case breaks one thing: a second record that
  // ends after three of its eleven fields, a letter or a fraction in an integer field, or an
  // integer beyond 32 bits. A file of blank lines counts as empty.
  const Case cases[] = {
      {"truncated", head + good + "      2      1      1\n", CTR_ERR_TRUNCATED},
      {"letters", head + good + "      2      1      x      1      1      0      0  0 0 0 0\n", CTR_ERR_NOT_A_NUMBER},
      {"real id", head + "  1.5 1 1 4 1 0 0 0 0 0 0\n" + good, CTR_ERR_NOT_A_NUMBER},
      {"huge", head + "  99999999999 1 1 4 1 0 0 0 0 0 0\n" + good, CTR_ERR_NOT_A_NUMBER},
      {"header", "abc 10 -1000 1\n" + good, CTR_ERR_NOT_A_NUMBER},
      {"301 lines", big, CTR_ERR_TOO_MANY_LINES},
      {"empty", "", CTR_ERR_EMPTY_FILE},
      {"blank lines", "\n  \n", CTR_ERR_EMPTY_FILE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeText(dir / "b.CTR", c.text);
    TCTRheader h;
    std::string error;
    EXPECT_EQ(readCtrBlock((dir / "b.CTR").string(), -1000, h, &error), c.code);
    EXPECT_FALSE(error.empty());
    // A fresh capture for each case, so a message logged for an earlier one cannot satisfy the
    // check below.
    vz::os::LogCapture log;
    float mx = 0, my = 0;
    std::int32_t n = 0;
    EXPECT_FALSE(Read_CTR_DETAIL_PORTION_to_SurfsCTR_ONE_oper_Data((dir / "b.CTR").string(), mx, my, n));
    EXPECT_TRUE(log.contains("Ошибка чтения файла контура") || log.contains("пуст") || log.contains("больше 300"));
  }
  // The third coordinate of the second record is unreadable. The operation whose header came
  // before it is still listed, and only the code tells that the list may be incomplete.
  writeText(dir / "b.CTR", head + good + "  2 1 1 1 1 0 0 0 0 zz 0\n");
  int code = 0;
  vz::os::LogCapture log;
  EXPECT_EQ(Get_OperIDs_From_CTR_File((dir / "b.CTR").string(), &code), std::vector<std::string>{"-1000"});
  EXPECT_EQ(code, CTR_ERR_NOT_A_NUMBER);
}

// Operation numbers are listed by runs of neighbouring lines: -1000 twice gives one entry, it
// appears again after operation 1, and the blank line gives an empty entry.
TEST(DimensionFileReaders, OperationRunsAndDrawingDimensions) {
  const auto dir = scratchDir("dim");
  writeText(
      dir / "a.DIM",
      "((\"NOP\" . -1000 )(\"DTYPE\" . 3 )(\"NR\" . 1 )(\"KR\" . 2 )(\"NOM\" . \"45 h7\" )(\"DNAME\" . \"a1\" ))\n"
      "((\"NOP\" . -1000 )(\"DTYPE\" . 7 )(\"NR\" . 1 )(\"KR\" . 3 ))\n"
      "((\"NOP\" . 1 )(\"DTYPE\" . 3 )(\"NR\" . 1 )(\"KR\" . 3 ))\n"
      "((\"NOP\" . -1000 )(\"DTYPE\" . 3 )(\"DNAME\" . \"*x\" )(\"METRIX\" . 2.5 ))\n"
      "((\"NOP\" . -1000 )(\"DTYPE\" . 4 )(\"NR\" . 5 )(\"KR\" . 6 )(\"METRIX\" . 2.5 )(\"SEQNO\" . zz ))\n"
      "\n"
      "((\"NOP\" . -1000 )(\"DTYPE\" . 3 )(\"NR\" . 8 )(\"KR\" . 9 ))\n");
  const std::string f = (dir / "a.DIM").string();
  EXPECT_EQ(Get_OperIDs_From_DIM_File(f), (std::vector<std::string>{"-1000", "1", "-1000", "", "-1000"}));
  std::int32_t count = 0;
  // Only the first and fifth lines are loaded. Those with DTYPE 7, with another operation, with
  // the name "*x" and no surfaces, and the one after the blank line are not counted.
  Load_DETAIL_TKR_Dims_From_DIM_File(f, count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(modelState().DETAIL_DIM_Items[0].NOM, "45h7");
  EXPECT_FLOAT_EQ(modelState().DETAIL_DIM_Items[0].METRIX, -11111.0f);
  EXPECT_EQ(modelState().DETAIL_DIM_Items[1].DTYPE, 4);
  // An unreadable number gets the same -11111 as an absent one, and the rest of its line is kept.
  EXPECT_EQ(modelState().DETAIL_DIM_Items[1].SEQNO, -11111);
  EXPECT_FLOAT_EQ(modelState().DETAIL_DIM_Items[1].METRIX, 2.5f);
  Load_DETAIL_TKR_Dims_From_DIM_File((dir / "missing.DIM").string(), count);
  EXPECT_EQ(count, -1);
}

// A source the user may not read fails the copy, is named, and leaves no
// copy: neither an empty new one nor an emptied old one. Root reads every
// file, so the copy runs in a child that first becomes the unprivileged user
// "nobody"; a child that cannot, or that still reads the source, fails the
// test rather than passing it unseen.
TEST(ContourCopy, ASourceTheUserMayNotReadIsToldAndLeavesNoCopy) {
  const auto dir = scratchDir("unreadable");
  // The unprivileged child must be able to create files here, and to write the old copy (0666
  // below); otherwise the target's permissions could stop the copy and hide what an unreadable
  // source does.
  std::filesystem::permissions(dir, std::filesystem::perms::all);
  const std::string src = (dir / "a.CTR").string(), fresh = (dir / "new.CTR").string(),
                    old = (dir / "old.CTR").string();
  writeText(src, "12345.67            20.50           -1000      7\n");
  writeText(old, "old copy\n");
  ASSERT_EQ(::chmod(src.c_str(), 0), 0);
  ASSERT_EQ(::chmod(old.c_str(), 0666), 0);
  // The child's verdict: 0 when every check held, else the number of the first that failed.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // The child reports by _exit alone: a failed gtest assertion would stay in its own process, and
  // returning would run the remaining tests a second time.
  if (pid == 0) {
    constexpr uid_t kNobody = 65534;
    // Groups go first, because once the user ID is given up the process may no longer change them.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      ::_exit(10);
    if (::access(src.c_str(), R_OK) == 0) ::_exit(11);
    // The new target reports 21 or 22, the old one 31 or 32.
    int check = 20;
    for (const std::string& target : {fresh, old}) {
      const bool copied = copyFileOver(src, target);
      const std::string why = takeContourWriteFailure();
      if (copied) ::_exit(check + 1);
      const std::string expected = "файл " + target + " не записан: файл " + src + " не читается: отказано в доступе";
      if (why != expected) ::_exit(check + 2);
      check += 10;
    }
    if (std::filesystem::exists(fresh)) ::_exit(41);
    std::ifstream in(old);
    std::stringstream kept;
    kept << in.rdbuf();
    if (kept.str() != "old copy\n") ::_exit(42);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // A child ended by a signal has no exit code to look at.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: not made unprivileged, 11: the source still reads, 2x/3x: the new/old "
                                       "target (x1 copied, x2 another message), 41: a new copy left, 42: the old "
                                       "copy changed";
}
