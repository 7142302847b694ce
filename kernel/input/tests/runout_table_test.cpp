#include "kernel/input/runout_table.h"

#include "kernel/frame/closing_passes.h"
#include "kernel/frame/grade_names.h"
#include "kernel/frame/halt.h"
#include "kernel/input/surface_kinds.h"
#include "kernel/input/tests/drawing_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vz::kernel::input {
namespace {

using testing::Msg;
using testing::tkrDim;
using testing::tkrRoot;

class RunoutTable : public testing::DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    clearRunoutTables();
    // The base choice of the dimension graphs: every runout as read, in order.
    runoutBaseChoice.MakeIKR = [] {};
    runoutBaseChoice.FFBien = [](int) {
      for (int k = 1; k <= TKR_DIMS.Ik; ++k) nums(k) = k;
      return 0;
    };
    frame::Opt.PRINBIEN = 1;
    // The surfaces the pre-read took: faces 1, 2, 3, shaft 10.
    for (auto [s, k] : {std::pair{1, 1}, {2, 1}, {3, 1}, {10, 7}}) partSurfacesAppend(s, k);
  }
  void TearDown() override {
    runoutBaseChoice = {};
    frame::setPrintSinks({});
    clearRunoutTables();
    DrawingTest::TearDown();
  }
  /// The stepped part: two faces from the root face, a shaft from face 2.
  std::vector<std::string> part() const {
    return {tkrRoot(1, "ЛВ", 1), tkrDim(1, 2, "ЛВ", 1, "50", 0, 0), tkrDim(1, 3, "ЛВ", 1, "80h11", 0, 0),
            tkrDim(2, 10, "ВАЛ", 1, "D40", 0, 0)};
  }
  /// The stepped part with a runout of the shaft against face 3.
  std::vector<std::string> partWithRunout() const {
    auto rows = part();
    rows.push_back(tkrDim(10, 3, "ТБ", 1, "0.02", 0, 0));
    return rows;
  }
  /// The report lines from here on go to `report`.
  void collectReport() {
    frame::PrintSinks sinks;
    sinks.log = [this](std::string_view l) { report.emplace_back(l); };
    frame::setPrintSinks(sinks);
  }
  std::vector<std::string> report;
  std::vector<std::string> dimLines() {
    dimensionRecordFile().flush();
    std::istringstream in(readWorkFile("VORTENA.DIM"));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
};

TEST_F(RunoutTable, SplitsRunoutsFromDimensionsAndWritesTheirRecords) {
  auto rows = partWithRunout();
  rows.push_back(tkrDim(10, 2, "ЛВ", 1, "B D0.1", 0, 0));  // runout-marked dimension row, diameter letter
  writeTkr(rows);
  ROZUBien();
  EXPECT_EQ(TableDirection, 99);
  const TkrDims& t = TKR_DIMS;
  ASSERT_EQ(t.Ik, 2) << ::testing::PrintToString(codes());
  EXPECT_EQ(t.KH(1), 10);
  EXPECT_EQ(t.KK(1), 3);
  EXPECT_EQ(t.MZLS(1), 20);  // ТБ
  EXPECT_FLOAT_EQ(t.P(1), 0.02f);
  EXPECT_EQ(t.TKR(1), 5);
  EXPECT_EQ(t.MZLS(2), 20);  // shaft and face: ТБ
  EXPECT_FLOAT_EQ(t.P(2), 0.05f);
  ASSERT_EQ(IL, 4);
  EXPECT_EQ(BIEN_TABLES.LH(4), 2);
  EXPECT_EQ(LK(4), 10);
  EXPECT_EQ(VL(2), 1);
  EXPECT_EQ(VL(4), -1);
  EXPECT_FLOAT_EQ(BIEN_TABLES.LP(4), 20.0f);  // a diameter halved
  EXPECT_EQ(BIEN_TABLES.KV(4), frame::FreeGradeIndex);
  EXPECT_EQ(BIEN_TABLES.KV(3), 11);
  EXPECT_EQ(BIEN_TABLES.KV(1), 11);  // the root row: the largest grade of the dimensions it starts
  const auto lines = dimLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            R"( (("NOP" .   -1000 )("DNAME" . "b20"       )("DTYPE" .       7 )("NR" .      10 )("KR" .       3 ))"
            R"(("DIR" .  -11111 )("NOM" . "0.020"     )("DWGNAME" . "VORTENA-Z" )("IDTTRRAW" .       5 ))"
            R"(("CMD" .       0 )("MOD" . ACADBIEN)))");
  EXPECT_NE(lines[1].find(R"(("NOM" . "0.050"     ))"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find(R"(("IDTTRRAW" .       6 ))"), std::string::npos) << lines[1];
  EXPECT_TRUE(dimensionRecordFile().isOpen());
}

TEST_F(RunoutTable, BaseChoiceNumbersAddedRunoutsAndTheirExport) {
  writeTkr(partWithRunout());
  frame::Opt.EXPORTTABLES = 1;
  frame::Opt.PRINDAN = 1;
  collectReport();
  runoutBaseChoice.FFBien = [](int table) {
    EXPECT_EQ(table, 1);
    TkrDims& t = TKR_DIMS;
    // A runout of the base added in front of the one read: the one read
    // keeps number 1, the added one is number 2.
    t.Ik = 2;
    t.KH(2) = t.KH(1), t.KK(2) = t.KK(1), t.MZLS(2) = t.MZLS(1), t.P(2) = t.P(1), t.TKRROW(2) = t.TKRROW(1);
    t.KH(1) = 1, t.KK(1) = 10, t.MZLS(1) = 15, t.P(1) = 0.5f, t.TKRROW(1) = 0;
    nums(1) = 2, nums(2) = 1;
    return 0;
  };
  ROZUBien();
  const auto lines = dimLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(R"(("DTYPE" .       7 )("NR" .      10 )("KR" .       3 ))"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(R"(("IDTTRRAW" .       5 ))"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find(R"(("DNAME" . "b15"       )("DTYPE" .      77 )("NR" .       1 )("KR" .      10 ))"),
            std::string::npos)
      << lines[1];
  EXPECT_EQ(readWorkFile("VORTENA.NDB"), "   1  10" + frame::utf8To866("РБ  ") + " 0" + std::string(20, ' ') +
                                             "    0.500  0.0000 0.0000     FNAME    HANDLE\n");
  std::vector<std::string> table;
  for (const auto& l : report) table.push_back(frame::cp866ToUtf8(l));
  ASSERT_GE(table.size(), 5u);
  table.erase(table.begin(), table.end() - 5);
  EXPECT_EQ(table,
            (std::vector<std::string>{
                " Таблица биений:", "   База Поверхность    Биение", "     10           3    0.020 ",
                " Биения, добавленные при выборе баз (" + frame::cp866ToUtf8(frame::BienClassText(2, 0.5f)) + "):",
                "      1          10    0.500 "}));
}

TEST_F(RunoutTable, ChecksOfTheRunoutRows) {
  struct Case {
    const char* name;
    std::vector<std::string> extra;
    const char* code;
    int col;
  };
  const std::vector<Case> cases = {
      {"value below the least", {tkrDim(10, 3, "ТБ", 1, "0.0003", 0, 0)}, "K121", 5},
      {"surface of no dimension row", {tkrDim(10, 7, "ТБ", 1, "0.02", 0, 0)}, "WK00", 2},
      {"same measured surface twice",
       {tkrDim(10, 3, "ТБ", 1, "0.02", 0, 0), tkrDim(2, 3, "ТБ", 1, "0.02", 0, 0)},
       "K052",
       2},
      {"unreadable value", {tkrDim(10, 3, "ТБ", 1, "X?", 0, 0)}, "K701", 5},
      {"dimension with fit and deviations", {tkrDim(2, 3, "ЛВ", 1, "50h7", 0.1, -0.1)}, "WBIT", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    clearRunoutTables();
    dimensionRecordFile().close();
    auto rows = part();
    rows.insert(rows.end(), c.extra.begin(), c.extra.end());
    writeTkr(rows);
    ROZUBien();
    const auto found = messagesWith(c.code);
    ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(codes());
    EXPECT_EQ(found[0].row, static_cast<int>(rows.size()));
    EXPECT_EQ(found[0].col, c.col);
  }
  const Msg wbit = messagesWith("WBIT")[0];
  ASSERT_EQ(wbit.texts.size(), 3u);
  EXPECT_EQ(wbit.texts[1], frame::fitWidth("+0.100..-0.100", 24));
  EXPECT_EQ(BIEN_TABLES.KV(IL), 7);  // the grade of the designation stays
}

// K001 names a table with no row at all: the reader counts the table's end
// as a row, so an empty table has one and the surface line alone makes two,
// which is enough here (the other checks then name what it lacks).
TEST_F(RunoutTable, OnlyATableWithoutRowsIsTooShort) {
  const struct {
    std::vector<std::string> rows;
    std::size_t k001;
  } cases[] = {
      {{}, 1},
      {{tkrRoot(1, "ЛВ", 1)}, 0},
      {{tkrRoot(1, "ЛВ", 1), tkrDim(1, 2, "ЛВ", 1, "50", 0, 0)}, 0},
      {{tkrRoot(1, "ЛВ", 1), tkrDim(1, 2, "ЛВ", 1, "50", 0, 0), tkrDim(2, 3, "ЛВ", 1, "30", 0, 0)}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows.size());
    messages.clear();
    clearRunoutTables();
    dimensionRecordFile().close();
    writeTkr(c.rows);
    ROZUBien();
    EXPECT_EQ(messagesWith("K001").size(), c.k001) << ::testing::PrintToString(codes());
  }
}

// Two surfaces of a row whose numbers differ by more than 200 and less than
// 400 are a layer surface paired with another's: K013 names them.
TEST_F(RunoutTable, SurfaceNumbersOfARowApartByALayerStepAreNamed) {
  const struct {
    int s1, s2;
    bool named;
  } cases[] = {{2, 202, false}, {2, 203, true}, {2, 401, true}, {2, 402, false}, {408, 9, true}, {409, 9, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.s1) + " - " + std::to_string(c.s2));
    messages.clear();
    clearRunoutTables();
    dimensionRecordFile().close();
    auto rows = part();
    rows.push_back(tkrDim(c.s1, c.s2, "ЛВ", 1, "50", 0.1f, -0.1f));
    writeTkr(rows);
    ROZUBien();
    const auto found = messagesWith("K013");
    ASSERT_EQ(found.size(), c.named ? 1u : 0u) << ::testing::PrintToString(codes());
    if (!c.named) continue;
    EXPECT_EQ(found[0].ints, (std::vector<int>{c.s1, c.s2}));
    EXPECT_EQ(found[0].row, static_cast<int>(rows.size()));
  }
}

// The report lists the runouts the base choice added, but not those between
// a surface and its own layer (numbers 200 or 400 apart).
TEST_F(RunoutTable, AddedRunoutsOfALayerAreNotListed) {
  writeTkr(partWithRunout());
  frame::Opt.PRINDAN = 1;
  collectReport();
  runoutBaseChoice.FFBien = [](int) {
    TkrDims& t = TKR_DIMS;
    t.Ik = 3;
    t.KH(2) = 1, t.KK(2) = 10, t.MZLS(2) = 15, t.P(2) = 0.5f, t.TKRROW(2) = 0;
    t.KH(3) = 10, t.KK(3) = 210, t.MZLS(3) = 15, t.P(3) = 0.4f, t.TKRROW(3) = 0;
    nums(1) = 1, nums(2) = 2, nums(3) = 3;
    return 0;
  };
  ROZUBien();
  std::vector<std::string> table;
  for (const auto& l : report) table.push_back(frame::cp866ToUtf8(l));
  ASSERT_GE(table.size(), 2u);
  EXPECT_EQ(table.back(), "      1          10    0.500 ");
  EXPECT_EQ(table[table.size() - 2].rfind(" Биения, добавленные при выборе баз", 0), 0u) << table[table.size() - 2];
}

TEST_F(RunoutTable, OtherDirectionsGiveNoDimensionsButTheirRunouts) {
  frame::FirstDirection = 2;
  writeTkr({tkrRoot(1, "ЛВ", 2), tkrDim(1, 2, "ЛВ", 2, "50", 0, 0), tkrDim(1, 3, "ЛВ", 1, "80", 0, 0),
            tkrDim(2, 10, "ВАЛ", 2, "D40", 0, 0), tkrDim(10, 2, "ТБ", 1, "0.02", 0, 0)});
  ROZUBien();
  EXPECT_EQ(IL, 3);
  EXPECT_EQ(TKR_DIMS.Ik, 1);
}

// A dimension given by its deviations takes the ISO 286 grade of its field:
// 0.062 at 50 mm is IT9 (30..50 mm), 0.3 at 80 mm IT12 (50..80 mm); one
// without deviations the free grade; the root the coarsest grade of the
// dimensions it starts.
TEST_F(RunoutTable, GradeFromTheDeviationsOfADimension) {
  frame::Opt.ISO_OCT = frame::kGradeSystemIso;
  writeTkr({tkrRoot(1, "ЛВ", 1), tkrDim(1, 2, "ЛВ", 1, "50", 0.0, -0.062), tkrDim(1, 3, "ЛВ", 1, "80", 0.0, -0.3),
            tkrDim(2, 10, "ВАЛ", 1, "D40", 0, 0)});
  ROZUBien();
  ASSERT_EQ(IL, 4) << ::testing::PrintToString(codes());
  EXPECT_EQ(BIEN_TABLES.KV(2), 9);
  EXPECT_EQ(BIEN_TABLES.KV(3), 12);
  EXPECT_EQ(BIEN_TABLES.KV(4), frame::FreeGradeIndex);
  EXPECT_EQ(BIEN_TABLES.KV(1), 12);
}

TEST_F(RunoutTable, GradeFromTheDimensionsItsEndStarts) {
  writeTkr({tkrRoot(1, "ЛВ", 1), tkrDim(1, 2, "ЛВ", 1, "0", 0, 0), tkrDim(2, 3, "ЛВ", 1, "30h9", 0, 0),
            tkrDim(2, 10, "ВАЛ", 1, "D40h11", 0, 0)});
  ROZUBien();
  EXPECT_EQ(BIEN_TABLES.KV(2), 11);
}

TEST_F(RunoutTable, RecordLimitAndMalformedRecord) {
  frame::FirstDirection = 1;  // the rows of direction 2 fill no table
  std::vector<std::string> rows = part();
  while (rows.size() < 999) rows.push_back(tkrDim(1, 2, "ЛВ", 2, "50", 0, 0));
  writeTkr(rows);
  ROZUBien();
  EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(codes());

  rows.push_back(tkrDim(1, 2, "ЛВ", 2, "50", 0, 0));
  writeTkr(rows);
  messages.clear();
  dimensionRecordFile().close();
  // E999 always stops the run: here the message system is a sink, so the
  // reader must stop by itself.
  ROZUBien();
  EXPECT_EQ(codes(), std::vector<std::string>{"E999"});

  rows = part();
  rows.push_back("  1x  2" + rows[1].substr(8));
  writeTkr(rows);
  messages.clear();
  ROZUBien();
  const auto bad = messagesWith("E101");
  ASSERT_EQ(bad.size(), 1u);
  EXPECT_EQ(bad[0].row, 5);
  EXPECT_GE(bad[0].col, 1);
}

// A base choice that ends with an error says so in the report, in the
// catalogue's words (group 1, format 25).
TEST_F(RunoutTable, ABaseChoiceEndedWithAnErrorIsReported) {
  writeTkr(partWithRunout());
  collectReport();
  runoutBaseChoice.FFBien = [](int) {
    for (int k = 1; k <= TKR_DIMS.Ik; ++k) nums(k) = k;
    return 1;
  };
  ROZUBien();
  std::vector<std::string> lines;
  for (const auto& l : report) lines.push_back(frame::cp866ToUtf8(l));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), " Выбор баз биений закончен с ошибкой: таблица биений неполна."), 1)
      << ::testing::PrintToString(lines);
}

// Without the base choice of the dimension graphs the runout table cannot be
// finished: the run stops naming the missing step, and no record is written.
TEST_F(RunoutTable, AMissingBaseChoiceStopsTheRun) {
  const auto rows = partWithRunout();
  bool choiceReached = false;
  for (const bool ringPairs : {false, true}) {
    SCOPED_TRACE(ringPairs ? "no base choice" : "no ring pairs");
    writeTkr(rows);
    runoutBaseChoice.MakeIKR = ringPairs ? std::function<void()>([] {}) : nullptr;
    runoutBaseChoice.FFBien = ringPairs ? std::function<int(int)>() : [&](int) {
      choiceReached = true;
      return 0;
    };
    EXPECT_THROW(ROZUBien(), frame::KernelStop);
    frame::closeErroutFiles();
    EXPECT_EQ(readWorkFile("VORTENA.ERR").rfind("ESRV", 0), 0u) << readWorkFile("VORTENA.ERR");
    EXPECT_TRUE(dimLines().empty());
  }
  EXPECT_FALSE(choiceReached);
}

TEST_F(RunoutTable, NumberLeftOutByTheBaseChoiceWritesNoRecord) {
  writeTkr(partWithRunout());
  frame::Opt.DETAIL_3D_TYPE = 2;
  frame::Opt.PRINDAN = 1;
  collectReport();
  runoutBaseChoice.FFBien = [](int) { return 0; };  // numbers nothing
  ROZUBien();
  const auto k069 = messagesWith("K069");
  ASSERT_EQ(k069.size(), 1u) << ::testing::PrintToString(codes());
  EXPECT_EQ(k069[0].ints, (std::vector<int>{10, 3}));
  EXPECT_EQ(k069[0].row, 5);
  EXPECT_TRUE(dimLines().empty());
}

TEST_F(RunoutTable, GuaranteeValuesCompleteTheRunoutRecordLeftOpen) {
  writeTkr(partWithRunout());
  ROZUBien();
  ASSERT_TRUE(dimensionRecordFile().isOpen());
  frame::clearClosingStores();
  frame::closingPassSeams.dimensionRecordFile = []() -> frame::KernelFile* { return &dimensionRecordFile(); };
  // The tolerance calculation's result: 95 % and 100 % for the runout 10-3.
  frame::addGuarantee(10, 3, 95, 100);
  ::testing::internal::CaptureStderr();
  frame::guaranteePass();
  ::testing::internal::GetCapturedStderr();
  frame::closingPassSeams = {};
  const std::string dim = readWorkFile("VORTENA.DIM");
  const std::string tail = R"(("MOD" . ACADBIEN)("GARANTGAUSS" .     95)("GARANTMINMAX" .    100)))";
  ASSERT_GE(dim.size(), tail.size() + 1);
  EXPECT_EQ(dim.substr(dim.size() - tail.size() - 1), tail + "\n");
}

}  // namespace
}  // namespace vz::kernel::input
