#include "kernel/input/drawing_reader.h"

#include "kernel/frame/options.h"
#include "kernel/frame/run_tables.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/drawing_preread.h"
#include "kernel/input/tests/drawing_fixture.h"

#include <gtest/gtest.h>

namespace vz::kernel::input {
namespace {

using frame::utf8To866;
using testing::DrawingTest;
using testing::tkrDim;
using testing::tkrRoot;

// The example shaft: length 120 -0.2, a journal of diameter 30h7 over 40 +-0.1
// from the left face, diameter 20h9 the rest. Direction 1 along the axis
// (root: the left face 1), direction 2 across it (root: the axis 4).
std::vector<std::string> exampleShaft() {
  return {tkrRoot(1, "ЛВ", 1),
          tkrRoot(4, "ОСЬ", 2),
          tkrDim(1, 2, "ПР", 1, "120", 0.0, -0.2, 0, "", "shaft.dwg"),
          tkrDim(1, 3, "ПР", 1, "40", 0.1, -0.1, 25.0),
          tkrDim(4, 5, "ВАЛ", 2, "D30h7", 0.0, 0.0, 0, "", "journal.dwg"),
          tkrDim(4, 6, "ВАЛ", 2, "D20h9", 0.0, 0.0)};
}

class DrawingReader : public DrawingTest {
 protected:
  void read(int direction) {
    frame::CurrentDirection = direction;
    ACADTKR(true);
  }
  void preRead(const std::vector<std::string>& lines) {
    writeTkr(lines);
    PreRead_TKR();
  }
};

TEST_F(DrawingReader, ExampleShaftLengths) {
  preRead(exampleShaft());
  std::vector<SavedDrawingDim> saved;
  drawingReaderHooks.saveDim = [&](const SavedDrawingDim& d) { saved.push_back(d); };
  read(1);
  EXPECT_TRUE(messages.empty()) << messages[0];
  const TkrDims& t = TKR_DIMS;
  ASSERT_EQ(t.Ik, 2);
  EXPECT_EQ(RootSurface, 1);
  EXPECT_EQ(RootKindByDir(1), 1);
  EXPECT_EQ((std::vector<int>{t.KH(1), t.KK(1), t.KH(2), t.KK(2)}), (std::vector<int>{1, 2, 1, 3}));
  EXPECT_FLOAT_EQ(t.P(1), 120.0f);
  EXPECT_FLOAT_EQ(t.BO(1), 0.0f);
  EXPECT_FLOAT_EQ(t.HO(1), -0.2f);
  EXPECT_FLOAT_EQ(t.BO(2), 0.1f);
  EXPECT_EQ((std::vector<int>{t.TKR(1), t.TKR(2), t.TKRROW(1), t.TKRROW(2)}), (std::vector<int>{3, 4, 3, 4}));
  EXPECT_EQ(t.MZLS(3), 1);  // the root's kind after the last dimension
  EXPECT_EQ((std::vector<int>{IL, NSurf68}), (std::vector<int>{1, 2}));
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[1].row, 2);  // the workbench's row: the root lines do not count
  EXPECT_EQ(saved[0].drawingRef, "shaft.dwg");
  dimensionRecordFile().flush();
  const std::string dim = readWorkFile("VORTENA.DIM");
  EXPECT_EQ(dim.substr(0, dim.find('\n')),
            " ((\"NOP\" .   -1000 )(\"DNAME\" . \"\"            )(\"DTYPE\" .       3 )(\"NR\" .       1 )"
            "(\"KR\" .       2 )(\"DIR\" .       1 )(\"NOM\" . \"120.000\"      )(\"ZNAK\" .       1 )"
            "(\"BO\" . \"\"            )(\"HO\" . \"-0.200\"      )(\"SEQNO\" .            0 )"
            "(\"TMAR\" .            1 )(\"ZMIN\" . \"\"            )(\"METRIX\" .   -11111.0)"
            "(\"ABSMETRIX\" . -11111)(\"DIMPREFIXED\" .            1 )(\"DWGNAME\" . \"VORTENA-Z\" )"
            "(\"IDTTRRAW\" .       1 )(\"CMD\" .       0 )(\"MOD\" . ACADTKR))");
  EXPECT_NE(dim.find("(\"METRIX\" .       25.0)"), std::string::npos);
}

TEST_F(DrawingReader, ExampleShaftDiametersFromTheirFits) {
  preRead(exampleShaft());
  read(1);
  read(2);
  EXPECT_TRUE(messages.empty()) << messages[0];
  const TkrDims& t = TKR_DIMS;
  ASSERT_EQ(t.Ik, 2);
  // stored on the radius scale: half the nominal and half the IT7 / IT9 tolerances
  EXPECT_FLOAT_EQ(t.P(1), 15.0f);
  EXPECT_FLOAT_EQ(t.BO(1), 0.0f);
  EXPECT_NEAR(t.HO(1), -0.0105f, 1e-7f);
  EXPECT_FLOAT_EQ(t.Tcoff(1), 2.0f);
  EXPECT_NEAR(t.HO(2), -0.026f, 1e-7f);
  EXPECT_EQ((std::vector<int>{NSurf45, NSurf68}), (std::vector<int>{1, 2}));
  EXPECT_EQ(DimComment(1), utf8To866("Из поля номинала  : D30h7"));
  // the records of both directions, with the diameters back on their full scale
  dimensionRecordFile().flush();
  const std::string dim = readWorkFile("VORTENA.DIM");
  EXPECT_EQ(std::count(dim.begin(), dim.end(), '\n'), 4);
  EXPECT_NE(dim.find("(\"DNAME\" . \"D\"           )(\"DTYPE\" .       4 )"), std::string::npos);
  EXPECT_NE(
      dim.find(
          "(\"NOM\" . \"30.000\"       )(\"ZNAK\" .       1 )(\"BO\" . \"\"            )(\"HO\" . \"-0.021\"      )"),
      std::string::npos);
  EXPECT_NE(dim.find("(\"TMAR\" .            4 )"), std::string::npos);
  // texts by block position, and the row's own texts for its messages
  EXPECT_EQ(TKR_LINE_DATA(4).DrawingRef, "journal.dwg");
  EXPECT_EQ(drawingRowReference(5).drawingName, "journal.dwg");
  EXPECT_EQ(drawingRowReference(3).drawingName, "shaft.dwg");
  EXPECT_NE(readWorkFile("VORTENA.GV2").find(" label=\"" + utf8To866("Чертежный граф по направлению: ") + "2\";"),
            std::string::npos);
}

TEST_F(DrawingReader, FreeDimensionTakesTheFreeGrade) {
  frame::FreeGradeIndex = 10;  // IT10 of 40 is 0.1
  preRead({tkrRoot(1, "ЛВ", 1), tkrDim(1, 3, "ПР", 1, "40", 0.0, 0.0), tkrDim(1, 2, "ПР", 1, "10..12", 0.0, 0.0)});
  read(1);
  EXPECT_TRUE(messages.empty()) << messages[0];
  const TkrDims& t = TKR_DIMS;
  EXPECT_EQ(DimComment(1), utf8To866("Из неук.отклонений: 10"));
  EXPECT_FLOAT_EQ(t.BO(1), 0.0f);
  EXPECT_NEAR(t.HO(1), -0.1f, 1e-6f);
  // the range gives its middle and half its span
  EXPECT_FLOAT_EQ(t.P(2), 11.0f);
  EXPECT_FLOAT_EQ(t.BO(2), 1.0f);
  EXPECT_FLOAT_EQ(t.HO(2), -1.0f);
}

TEST_F(DrawingReader, FitOverridesOtherDeviationsAndSaysSo) {
  preRead({tkrRoot(4, "ОСЬ", 2), tkrDim(4, 5, "ВАЛ", 2, "D30h7", 0.1, -0.1)});
  read(2);
  EXPECT_NEAR(TKR_DIMS.HO(1), -0.0105f, 1e-7f);
  EXPECT_EQ(DimComment(1), utf8To866("Из поля номинала  : D30h7 ?откл: +0.100..-0.100"));
}

TEST_F(DrawingReader, BadRowsAreReportedAtTheirCells) {
  preRead({tkrRoot(1, "ЛВ", 1), tkrDim(1, 1, "ПР", 1, "40", 0.1, -0.1), tkrDim(1, 5, "ПР", 1, "4x0", 0.1, -0.1),
           tkrDim(1, 6, "ПР", 1, "50", -0.1, 0.1), tkrDim(0, 7, "ПР", 1, "0.005", 0.0, 0.0)});
  read(1);
  auto cell = [&](const char* code) {
    const auto m = messagesWith(code);
    return m.empty() ? std::vector<int>{} : std::vector<int>{m.back().row, m.back().col};
  };
  EXPECT_EQ(cell("K118"), (std::vector<int>{2, 2}));
  EXPECT_EQ(cell("K201"), (std::vector<int>{3, 5}));
  EXPECT_EQ(cell("K123"), (std::vector<int>{4, 6}));
  EXPECT_EQ(cell("K117"), (std::vector<int>{5, 1}));
  EXPECT_EQ(cell("W122"), (std::vector<int>{5, 5}));
  // the self-loop is a cycle of that edge alone
  const auto cycles = messagesWith("K066");
  ASSERT_EQ(cycles.size(), 1u);
  EXPECT_EQ(cycles[0].addList, (std::vector<std::string>{"          1   -      1"}));
}

TEST_F(DrawingReader, MalformedLineOfTheDirection) {
  std::string bad = tkrDim(1, 2, "ПР", 1, "40", 0.1, -0.1);
  bad.replace(46, 3, "a.b");  // the upper deviation
  writeTkr({tkrRoot(1, "ЛВ", 1), tkrDim(1, 3, "ПР", 1, "40", 0.1, -0.1), bad});
  read(1);
  const auto m = messagesWith("E101");
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ((std::vector<int>{m[0].row, m[0].col}), (std::vector<int>{3, 6}));
  EXPECT_EQ(TKR_DIMS.Ik, 1);  // what was read before stands
}

// A blank line is a row of the table as well: the rows after it keep their
// numbers in messages, in TKRROW and in the workbench's row of the record.
TEST_F(DrawingReader, BlankLinesCountAsRows) {
  preRead({tkrRoot(1, "ЛВ", 1), tkrDim(1, 2, "ПР", 1, "120", 0.0, -0.2), tkrDim(1, 3, "ПР", 1, "40", 0.1, -0.1), "",
           tkrDim(1, 4, "ПР", 1, "50", 0.1, 0.1), "   ", tkrDim(1, 5, "ЖЖ", 1, "60", 0.1, -0.1)});
  // the pre-read counts the same rows: the unknown kind is named at row 7
  ASSERT_EQ(messagesWith("K601").size(), 1u);
  EXPECT_EQ(messagesWith("K601")[0].row, 7);
  messages.clear();
  std::vector<SavedDrawingDim> saved;
  drawingReaderHooks.saveDim = [&](const SavedDrawingDim& d) { saved.push_back(d); };
  read(1);
  const auto k123 = messagesWith("K123");
  ASSERT_EQ(k123.size(), 1u);
  EXPECT_EQ((std::vector<int>{k123[0].row, k123[0].col}), (std::vector<int>{5, 6}));
  EXPECT_EQ(messagesWith("K601").at(0).row, 7);
  const TkrDims& t = TKR_DIMS;
  ASSERT_EQ(t.Ik, 3);
  EXPECT_EQ((std::vector<int>{t.TKRROW(1), t.TKRROW(2), t.TKRROW(3)}), (std::vector<int>{2, 3, 5}));
  EXPECT_EQ(t.TKR(4), 7);  // every row read, the blank ones too
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(saved[2].row, 4);
  dimensionRecordFile().flush();
  EXPECT_NE(readWorkFile("VORTENA.DIM").find("(\"IDTTRRAW\" .       4 )"), std::string::npos);
}

// The closing of the table says every lack on its own and always goes on to
// the end: a direction without root row, one with nothing but its root, one
// whose dimensions all start elsewhere, and one whose root row cannot be read.
TEST_F(DrawingReader, DirectionWithoutRootOrDimensions) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    int direction;
    std::vector<std::string> codes;
    int dims;  ///< design dimensions stored
  };
  std::string unreadable = tkrRoot(1, "ЛВ", 1);
  unreadable.replace(4, 4, "  x1");
  const std::vector<Case> cases = {
      {"no root row", {tkrRoot(1, "ЛВ", 1)}, 3, {"K001", "K004", "K115"}, 0},
      {"only the root", {tkrRoot(1, "ЛВ", 1)}, 1, {"K004", "K115"}, 0},
      {"no dimension from the root", {tkrRoot(1, "ЛВ", 1), tkrDim(2, 3, "ПР", 1, "40", 0.1, -0.1)}, 1, {"K115"}, 1},
      {"root row unreadable", {unreadable}, 1, {"E101", "K001", "K004", "K115"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeTkr(c.lines);
    messages.clear();
    frame::CurrentDirection = c.direction;
    bool handedOver = false;
    drawingReaderHooks.beginDirection = [&] { handedOver = true; };
    ACADTKR(true);
    std::vector<std::string> seen;
    for (const auto& m : messages)
      if (m.code[0] == 'K' || m.code == "E101") seen.push_back(m.code);
    EXPECT_EQ(seen, c.codes);
    EXPECT_TRUE(handedOver);  // the closing steps ran to the hand-over
    EXPECT_EQ(TKR_DIMS.Ik, c.dims);
    // The hook is global and the flag ends with the case: the reads after
    // the loop must not reach it.
    drawingReaderHooks.beginDirection = nullptr;
  }
  // K004 names the root surface and the direction at the end row
  writeTkr({tkrRoot(1, "ЛВ", 1), tkrRoot(7, "ЛВ", 2)});
  messages.clear();
  read(1);
  ASSERT_EQ(messagesWith("K004").size(), 1u);
  EXPECT_EQ(messagesWith("K004")[0].ints, (std::vector<int>{1, 1}));
  EXPECT_EQ(messagesWith("K004")[0].row, 2);
}

TEST_F(DrawingReader, RowsBeyondTheReadersRoomAreRefused) {
  std::vector<std::string> lines{tkrRoot(1, "ЛВ", 1), tkrRoot(100, "ЛВ", 2)};
  for (int i = 0; i < kTkrBlockRows - 3; ++i) lines.push_back(tkrDim(100, 101 + i, "ПР", 2, "10", 0.1, -0.1));
  lines.push_back(tkrDim(1, 2, "ПР", 1, "40", 0.1, -0.1));  // block position 500: still read
  lines.push_back(tkrDim(2, 3, "ПР", 2, "40", 0.1, -0.1));  // position 501: beyond, another direction
  lines.push_back(tkrDim(1, 3, "ПР", 1, "50", 0.1, -0.1));  // beyond, of the direction
  writeTkr(lines);
  read(1);
  EXPECT_EQ(TKR_DIMS.Ik, 1);
  const auto m = messagesWith("K163");
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].ints, (std::vector<int>{1, kTkrBlockRows - 1, kTkrBlockRows + 2}));
  EXPECT_EQ(m[0].row, kTkrBlockRows + 2);
  // the rows the refusal read on do not count: the table ended at row 500
  EXPECT_EQ(TKR_DIMS.TKR(TKR_DIMS.Ik + 1), kTkrBlockRows);
  lines.back() = tkrDim(2, 3, "ПР", 1, "50", 0.1, -0.1);
  lines[kTkrBlockRows - 1] = tkrDim(2, 4, "ПР", 1, "40", 0.1, -0.1);
  writeTkr(lines);
  messages.clear();
  read(1);
  ASSERT_EQ(messagesWith("K115").size(), 1u);
  EXPECT_EQ(messagesWith("K115")[0].row, kTkrBlockRows);
  EXPECT_EQ(messagesWith("K115")[0].ints, (std::vector<int>{2, 1}));
}

TEST_F(DrawingReader, DesignDimensionsBeyondTheTablesAreRefused) {
  std::vector<std::string> lines{tkrRoot(1, "ЛВ", 1)};
  for (int i = 0; i < kDesignDimCapacity + 2; ++i) lines.push_back(tkrDim(1, 2 + i, "ПР", 1, "10", 0.1, -0.1));
  writeTkr(lines);
  read(1);
  EXPECT_EQ(TKR_DIMS.Ik, kDesignDimCapacity);
  ASSERT_EQ(messagesWith("K157").size(), 1u);
  EXPECT_EQ(messagesWith("K157")[0].row, kDesignDimCapacity + 2);
}

TEST_F(DrawingReader, FirstRecordIsMissingFromTheUncheckedGraph) {
  // a file that starts with a dimension row of the direction
  writeTkr({tkrDim(1, 2, "ПР", 1, "40", 0.1, -0.1), tkrDim(1, 3, "ПР", 1, "40", 0.1, -0.1)});
  frame::CurrentDirection = 1;
  DrawingMessageSink sink = drawingMessageSink;
  std::string unchecked;
  drawingMessageSink = [&](std::string_view code, const std::vector<frame::ErrParam>& p, int row, int col) {
    if (unchecked.empty()) unchecked = readWorkFile("VORTENA.GV1");
    return sink(code, p, row, col);
  };
  ACADTKR(false);
  EXPECT_EQ(unchecked.find("-> 2 "), std::string::npos);
  EXPECT_NE(unchecked.find("-> 3 "), std::string::npos);
  EXPECT_NE(unchecked.find(utf8To866("Непроверенный")), std::string::npos);
}

TEST_F(DrawingReader, NoRecordsOutsideTheCalculation) {
  frame::CommandCode = 1;
  preRead(exampleShaft());
  read(1);
  EXPECT_FALSE(workFileExists("VORTENA.DIM"));
}

}  // namespace
}  // namespace vz::kernel::input
