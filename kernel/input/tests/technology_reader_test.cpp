#include "kernel/input/technology_reader.h"

#include "kernel/input/technology_completion.h"
#include "kernel/input/technology_set_checks.h"
#include "kernel/input/tests/technology_fixture.h"

namespace vz::kernel::input::testing {
namespace {

class TechnologyReaderTest : public TechnologyTest {
 protected:
  void SetUp() override {
    TechnologyTest::SetUp();
    writeTkr(exampleShaftTkr());
  }
};

TEST_F(TechnologyReaderTest, TheExampleShaftsFacesAreReadAndCounted) {
  writeTtr(exampleShaftFaces());
  readDirection(0);
  EXPECT_TRUE(messages.empty()) << messages[0];
  const TtrDims& t = TTR_DIMS;
  ASSERT_EQ(t.NTTR, 6);
  EXPECT_EQ(t.NZ, 4);  // surfaces 1, 5, 3 and 5 machined again
  const int nop[] = {0, 5, 5, 10, 15, 15}, th[] = {1, 5, 1, 1, 1, 1}, tk[] = {5, 1, 5, 3, 3, 5};
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(t.NOP(i), nop[i - 1]) << i;
    EXPECT_EQ(t.TH(i), th[i - 1]) << i;
    EXPECT_EQ(t.TK(i), tk[i - 1]) << i;
    EXPECT_EQ(t.TTR(i), i) << i;
  }
  EXPECT_EQ(t.NOPsub(2), 1);
  EXPECT_FLOAT_EQ(t.NOMT(2), 122.5f);
  EXPECT_FLOAT_EQ(t.Z(1), 0.0f);  // the blank has no allowance
  EXPECT_FLOAT_EQ(t.Z(2), 0.5f);
  EXPECT_FLOAT_EQ(t.HOZ(6), -0.2f);
  EXPECT_EQ(NOPDIR1, 0);
}

// The blank's dimensions are walked from its root face 1: a blank line drawn
// from 3 to the face 5 already reached becomes 5 -> 3, its values with it.
TEST_F(TechnologyReaderTest, TheBlankIsOrientedFromItsRoot) {
  auto lines = exampleShaftFaces();
  lines.insert(lines.begin() + 1, ttrLine("", 3, 5, "84", 0.5, -0.5, "14", ""));
  writeTtr(lines);
  readDirection(0);
  const TtrDims& t = TTR_DIMS;
  ASSERT_EQ(t.NTTR, 7);
  EXPECT_EQ((std::vector<int>{t.TH(1), t.TK(1), t.TH(2), t.TK(2)}), (std::vector<int>{1, 5, 5, 3}));
  EXPECT_EQ(t.TTR(2), 2);
  EXPECT_FLOAT_EQ(t.NOMT(2), 84.0f);
  EXPECT_EQ((std::vector<int>{t.TH(3), t.TK(3)}), (std::vector<int>{5, 1}));  // operation 5 as given
}

// The ordering of the blank uses the lines the table has: no column is
// stored beyond them, so the pages of the rest stay untouched (a later
// clearing of a column clears only what was stored).
TEST_F(TechnologyReaderTest, TheBlanksOrderingStoresNoEntryBeyondTheLines) {
  writeTtr(exampleShaftFaces());
  readDirection(0);
  const TtrDims& t = TTR_DIMS;
  ASSERT_EQ(t.NTTR, 6);
  const std::pair<const char*, long> stored[] = {
      {"NOP", t.NOP.lastStored()},   {"TH", t.TH.lastStored()},     {"TK", t.TK.lastStored()},
      {"KT", t.KT.lastStored()},     {"TTR", t.TTR.lastStored()},   {"Z", t.Z.lastStored()},
      {"ZMAX", t.ZMAX.lastStored()}, {"NOMT", t.NOMT.lastStored()}, {"BOZ", t.BOZ.lastStored()},
      {"HOZ", t.HOZ.lastStored()},   {"KPR", t.KPR.lastStored()},   {"TH1", TH1.lastStored()},
      {"TK1", TK1.lastStored()}};
  for (const auto& [name, last] : stored) EXPECT_LE(last, t.NTTR + 1) << name;
}

// For the CAD's error block (NOVARIL mode) every line keeps its operation
// number: 5.1 and 5.2 are operation 5, and so on; outside that mode the
// lines keep none.
TEST_F(TechnologyReaderTest, InNovarilModeEveryLineKeepsItsOperation) {
  writeTtr(exampleShaftFaces());
  frame::Opt.NOVARILMODE = 1;
  readDirection(0);
  std::vector<int> ops;
  for (int line = 1; line <= 6; ++line) ops.push_back(TTR_LINE_DATA(line).Operation);
  EXPECT_EQ(ops, (std::vector<int>{0, 5, 5, 10, 15, 15}));

  clearInputTables();
  frame::Opt.NOVARILMODE = 0;
  readDirection(0);
  ops.clear();
  for (int line = 1; line <= 6; ++line) ops.push_back(TTR_LINE_DATA(line).Operation);
  EXPECT_EQ(ops, (std::vector<int>(6, 0)));
}

TEST_F(TechnologyReaderTest, AnOperationBelowTheCurrentOneIsMarkedAtItsOperationField) {
  writeTtr({ttrLine("", 1, 5, "124", 0.5, -0.5, "", ""), ttrLine("20", 1, 5, "121", 0, -0.4, "", "0.5"),
            ttrLine("15", 1, 3, "40", 0.1, -0.1, "", "")});
  readDirection(0);
  const auto t002 = messagesWith("T002");
  ASSERT_EQ(t002.size(), 1u);
  EXPECT_EQ(t002[0].row, 3);
  EXPECT_EQ(t002[0].col, 1);
  EXPECT_EQ(t002[0].texts, std::vector<std::string>{"15"});
  EXPECT_EQ(TTR_DIMS.NOP(3), 20);  // the line stays in the current operation
}

struct BadLine {
  const char* name;
  std::string line;
  const char* code;  ///< none: the line is passed over without a word
  int col;
  int gradeSystem = 1;  ///< ISO_OCT
};

TEST_F(TechnologyReaderTest, EveryMalformedLineIsReportedAtItsCell) {
  const std::vector<BadLine> cases = {
      {"no start surface", ttrLine("5", 0, 5, "1", 0, 0, "", ""), "T441", 4},
      {"start surface not in the drawing", ttrLine("5", 77, 5, "1", 0, 0, "", ""), "T442", 4},
      {"end surface not in the drawing", ttrLine("5", 1, 77, "1", 0, 0, "", ""), "T443", 5},
      {"surfaces of two directions", ttrLine("5", 1, 2, "1", 0, 0, "", ""), "T444", 4},
      {"operation number", ttrLine("5x.y", 1, 5, "1", 0, 0, "", ""), "T001", 1},
      {"allowance", ttrLine("5", 1, 5, "1", 0, 0, "", "abc"), "T004", 11},
      {"grade text", ttrLine("5", 1, 5, "1", 0, 0, "Q9", ""), "T393", 10},
      {"accuracy class text", ttrLine("5", 1, 5, "1", 0, 0, "Q9", ""), "T391", 10, 2},
      {"fit letter without grade", ttrLine("5", 1, 5, "40h", 0, 0, "", ""), "W202", 7},
      {"heat-treatment stage", ttrLine("TO1", 1, 77, "1", 0, 0, "Q9", ""), nullptr, 0},
      {"heat-treatment stage, Cyrillic", ttrLine("10 ТО2", 0, 5, "abc", 0, 0, "", ""), nullptr, 0},
      {"deviations", ttrLine("5", 1, 5, "1", 70, 0, "", ""), "T213", 8},
      {"nominal", ttrLine("5", 1, 5, "abc", 0, 0, "", ""), "T201", 7},
      {"one surface at both ends", ttrLine("5", 5, 5, "1", 0, 0, "", ""), "T659", 5},
      {"number field", ttrLine("5", 1, 5, "1", 0, 0, "", "").replace(24, 4, "  x1"), "E102", 4},
  };
  for (const BadLine& c : cases) {
    clearTechnologyTables();
    frame::Opt.ISO_OCT = c.gradeSystem;
    writeTtr({ttrLine("", 1, 5, "124", 0.5, -0.5, "", ""), c.line});
    readDirection(0);
    if (!c.code) {
      for (const auto& m : messages) EXPECT_NE(m.row, 2) << c.name << ": " << m;
      EXPECT_EQ(TTR_DIMS.NTTR, 1) << c.name;
      continue;
    }
    const auto found = messagesWith(c.code);
    ASSERT_FALSE(found.empty()) << c.name;
    EXPECT_EQ(found[0].row, 2) << c.name;
    EXPECT_EQ(found[0].col, c.col) << c.name;
  }
}

// "40h" takes the free grade: the same deviations as "40h" with that grade
// written out, and a warning.
TEST_F(TechnologyReaderTest, AFitLetterWithoutGradeTakesTheFreeGrade) {
  const std::string freeGrade = std::to_string(frame::FreeGradeIndex);
  writeTtr({ttrLine("", 1, 5, "124", 0.5, -0.5, "", ""), ttrLine("5", 1, 5, "40h", 0.3, 0.1, "", ""),
            ttrLine("10", 1, 5, "40h" + freeGrade, 0, 0, "", ""), ttrLine("15", 1, 5, "D40H", 0, 0, "", ""),
            ttrLine("20", 1, 5, "90000h", 0, 0, "", "")});
  readDirection(0);
  const TtrDims& t = TTR_DIMS;
  ASSERT_EQ(t.NTTR, 5);
  EXPECT_LT(t.HOZ(3), 0.0f);
  EXPECT_FLOAT_EQ(t.BOZ(2), 0.0f);
  EXPECT_FLOAT_EQ(t.HOZ(2), t.HOZ(3));
  EXPECT_FLOAT_EQ(t.BOZ(4), -t.HOZ(3));  // a hole: the tolerance above
  EXPECT_FLOAT_EQ(t.HOZ(4), 0.0f);
  EXPECT_FLOAT_EQ(t.HOZ(5), 0.0f);  // a nominal beyond the tolerance table: no tolerance
  const auto w = messagesWith("W202");
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[0].ints, (std::vector<int>{1, 5, 5, frame::FreeGradeIndex}));
  EXPECT_EQ(w[0].texts, std::vector<std::string>{"40h"});
  EXPECT_EQ(w[1].row, 4);
}

TEST_F(TechnologyReaderTest, AnEndSurfaceWithoutDirectionStopsTheRun) {
  writeTtr({ttrLine("", 1, 5, "124", 0.5, -0.5, "", ""), ttrLine("5", 1, 77, "1", 0, 0, "", "")});
  readDirection(0);
  const auto c = codes();
  ASSERT_GE(c.size(), 2u);
  EXPECT_EQ(c[c.size() - 2], "T142");
  EXPECT_EQ(c.back(), "E999");
  EXPECT_EQ(messagesWith("T142")[0].ints, (std::vector<int>{77, 5}));
}

TEST_F(TechnologyReaderTest, AMissingOrEmptyFile) {
  readDirection(0);
  ASSERT_EQ(codes(), std::vector<std::string>{"E102"});
  EXPECT_EQ(messages[0].texts, std::vector<std::string>{"VORTENA.TTR"});
  writeTtr({});
  frame::CommandCode = 3;
  readDirection(0);
  EXPECT_EQ(codes(), (std::vector<std::string>{"T215", "T214"}));
  EXPECT_EQ(TableDirection, frame::kNoTechnologyDirection);
}

// The ordering of the blank moves every column of a dimension, its grade and
// grade letters included: each dimension keeps the grade written on its line.
TEST_F(TechnologyReaderTest, GradesStayWithTheirDimensionsWhenTheBlankIsOrdered) {
  writeTtr({ttrLine("", 5, 3, "80", 0, 0, "h12", ""), ttrLine("", 1, 5, "124", 0, 0, "H14", "")});
  readDirection(0);
  const TtrDims& t = TTR_DIMS;
  ASSERT_EQ(t.NTTR, 2);
  EXPECT_EQ(t.TH(1), 1);
  EXPECT_EQ(t.TK(1), 5);
  EXPECT_FLOAT_EQ(t.NOMT(1), 124.0f);
  EXPECT_EQ(t.cKTarr(1), "H ");
  EXPECT_EQ(t.cKTarr(2), "h ");
  EXPECT_NE(t.KT(1), t.KT(2));
  const int kt14 = t.KT(1), kt12 = t.KT(2);
  EXPECT_GT(kt14, kt12);
  EXPECT_EQ(t.TTR(1), 2);
  EXPECT_EQ(t.TTR(2), 1);
}

TEST_F(TechnologyReaderTest, DimensionsBeyondTheDirectionsRoomAreRefusedNeverOverrun) {
  std::vector<std::string> lines = {ttrLine("", 1, 5, "124", 0.5, -0.5, "", "")};
  for (int i = 0; i < 420; ++i) lines.push_back(ttrLine("5", 1, 5, "121", 0, -0.4, "", "0.5"));
  writeTtr(lines);
  readDirection(0);
  const auto t158 = messagesWith("T158");
  ASSERT_FALSE(t158.empty());
  EXPECT_EQ(t158[0].row, 401);
  EXPECT_EQ(t158[0].col, 0);
  EXPECT_EQ(t158[0].ints, (std::vector<int>{0, 400}));
}

// 300 drawing dimensions and 300 allowances need 600 technological
// dimensions; 599 are given.
TEST_F(TechnologyReaderTest, CountsThatDoNotAddUpGiveT159) {
  TkrDims& d = TKR_DIMS;
  d.Ik = 300;
  d.KH(1) = 1;
  for (int j = 1; j <= 300; ++j) d.KK(j) = j + 1;
  TtrDims& t = TTR_DIMS;
  t.NTTR = 599;
  for (int i = 1; i <= 599; ++i) {
    t.NOP(i) = i == 1 ? 0 : 5;
    t.TH(i) = 1;
    t.TK(i) = i <= 299 ? i + 1 : (i - 299) % 299 + 2;
    t.Z(i) = 0.1f;
    t.TTR(i) = i;
  }
  TestZ_TTR();
  EXPECT_EQ(t.NZ, 300);
  messages.clear();
  TechReaderState st;
  st.lineCounter = 600;
  TableDirection = 0;
  completeTechnologyTables(st);
  const auto t159 = messagesWith("T159");
  ASSERT_EQ(t159.size(), 1u);
  EXPECT_EQ(t159[0].ints, (std::vector<int>{300, 300, 599}));
  EXPECT_EQ(t159[0].row, 0);
  EXPECT_TRUE(messagesWith("T165").empty());  // 300 allowances are the most a direction may have
}

// One allowance more than 300 is named with the direction and the limit.
TEST_F(TechnologyReaderTest, MoreThan300AllowancesGiveT165) {
  const int n = 301;
  TkrDims& d = TKR_DIMS;
  d.Ik = n;
  d.KH(1) = 1;
  for (int j = 1; j <= n; ++j) d.KK(j) = j + 1;
  TtrDims& t = TTR_DIMS;
  t.NTTR = 2 * n - 1;
  for (int i = 1; i <= t.NTTR; ++i) {
    t.NOP(i) = i == 1 ? 0 : 5;
    t.TH(i) = 1;
    t.TK(i) = i <= n - 1 ? i + 1 : (i - (n - 1)) % (n - 1) + 2;
    t.Z(i) = 0.1f;
    t.TTR(i) = i;
  }
  TestZ_TTR();
  ASSERT_EQ(t.NZ, n);
  messages.clear();
  TechReaderState st;
  st.lineCounter = 2 * n;
  TableDirection = 2;
  completeTechnologyTables(st);
  const auto t165 = messagesWith("T165");
  ASSERT_EQ(t165.size(), 1u);
  EXPECT_EQ(t165[0].ints, (std::vector<int>{2, 300}));
}

}  // namespace
}  // namespace vz::kernel::input::testing
