// The runout pass's results and printouts: the control-card runout chains,
// the runout table with its file and its warning, the marks of where a
// runout came from, and the chain equations with their runout notes.
#include "kernel/tolerance/runout_results.h"

#include "kernel/contour/metrix.h"
#include "kernel/graphs/runout_ring_pairs.h"
#include "kernel/input/control_card.h"
#include "kernel/input/runout_table.h"
#include "kernel/tolerance/closing_link_tables.h"
#include "kernel/tolerance/control_runout_chains.h"
#include "kernel/tolerance/result_tables.h"
#include "kernel/tolerance/runout_printouts.h"
#include "kernel/tolerance/tests/tolerance_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace vz::kernel::tolerance {
namespace {

class RunoutResults : public testing::ToleranceTest {
 protected:
  void SetUp() override {
    ToleranceTest::SetUp();
    frame::Opt.PRINBIEN = 1;
  }
  static void tree(int a, int b, int dim) {
    graphs::TTREE_ADJ(a, b) = static_cast<std::int16_t>(dim);
    graphs::TTREE_ADJ(b, a) = static_cast<std::int16_t>(dim);
  }
  static void revolutionEntry(int j, int surface) {
    input::IL = std::max(input::IL, j);
    input::LK(j) = surface;
    input::VL(j) = -1;
  }
  static int controlItem(int direction, int op, int from, int to, int row) {
    auto& kk = input::KK_TABLES;
    const int i = ++kk.IKK;
    kk.DrK(i) = direction;
    kk.NopK(i) = op;
    kk.THK(i) = from;
    kk.TKK(i) = to;
    kk.TTRk(i) = row;
    return i;
  }
};

// Twelve dimensions; 12 (surface 1 to 4), 5 (1 to 2) and 7 (2 to 3) form
// the tree path between surfaces 4 and 3, the others touch neither.
TEST_F(RunoutResults, ControlCardRunoutChainsJoinTheTwoRunoutSurfaces) {
  auto& t = input::TTR_DIMS;
  t.NTTR = 12;
  for (int k = 1; k <= 12; ++k) {
    t.TH(k) = 50 + k;
    t.TK(k) = 70 + k;
    t.TTR(k) = 100 + k;
  }
  auto dim = [&](int k, int th, int tk, int vth, int vtk) {
    t.TH(k) = th;
    t.TK(k) = tk;
    VTH(k) = vth;
    VTK(k) = vtk;
    tree(vth, vtk, k);
  };
  dim(5, 1, 2, 1, 2);
  dim(7, 2, 3, 2, 3);
  dim(12, 1, 4, 1, 4);
  BienTexDop(12) = 0.03f;
  BienTexDop(5) = 0.04f;
  revolutionEntry(1, 3);
  revolutionEntry(2, 4);
  revolutionEntry(3, 6);
  input::VL(3) = 1;                // a face: no chain from surface 6
  controlItem(99, 30, 3, 4, 300);  // a runout item never gives a chain
  controlItem(1, 30, 3, 4, 300);
  controlItem(1, 30, 6, 4, 300);
  ColRazmK();
  const auto& ikr = graphs::IKR;
  ASSERT_EQ(ikr.IKRK, 1);
  EXPECT_EQ(ikr.KCepText(1), "b12 +b5 +b7" + std::string(29, ' '));
  EXPECT_NEAR(ikr.KCepRSS(1), 0.05f, 1e-6f);
  EXPECT_EQ(ikr.KCepRSS(2), -1.0f) << "not computed";
  EXPECT_EQ((std::vector<int>{ikr.NOPKO(1), ikr.KOH(1), ikr.KOK(1)}), (std::vector<int>{30, 3, 4}));
  // The same selection without the chains.
  graphs::clearChainTables();
  ListCntrlRingsK();
  ASSERT_EQ(ikr.IKRK, 1);
  EXPECT_EQ((std::vector<int>{ikr.NOPKO(1), ikr.KOH(1), ikr.KOK(1)}), (std::vector<int>{30, 3, 4}));

  // A second runout entry on the start surface gives a second, equal chain;
  // the look-up finds the first.
  revolutionEntry(4, 3);
  ColRazmK();
  ASSERT_EQ(ikr.IKRK, 2);
  EXPECT_EQ(ikr.KCepText(2), ikr.KCepText(1));
  EXPECT_EQ(graphs::FindCepK(30, 3, 4, ikr.IKRK), 1);

  // Before the rows of the chain the end surface has no state: an entry
  // with an empty text and no spread.
  input::KK_TABLES.TTRk(2) = 104;
  EXPECT_EQ(CountDimsBeforeRowK(104), 3);
  ColRazmK();
  EXPECT_TRUE(frame::isBlank(ikr.KCepText(1)));
  EXPECT_EQ(ikr.KCepRSS(1), 0.0f);
}

// The start surface's vertex is the state a dimension took as its base,
// the first dimension's as well: the root 1 is the base of dimension 1 only
// and never machined, so the chain 1 - 3 is dimensions 1 and 2 (walked from
// the higher vertex: 2 first), its spread sqrt(0.03^2 + 0.04^2) = 0.05.
TEST_F(RunoutResults, ControlRunoutChainOfACountedItemFromTheBaseOfTheFirstDimension) {
  techDims({{1, 2}, {2, 3}});  // surfaces 1 -> 2 -> 3, the vertices alike
  tree(1, 2, 1);
  tree(2, 3, 2);
  BienTexDop(1) = 0.03f;
  BienTexDop(2) = 0.04f;
  revolutionEntry(1, 1);
  revolutionEntry(2, 3);
  controlItem(1, 30, 1, 3, 300);
  ColRazmK();
  const auto& ikr = graphs::IKR;
  ASSERT_EQ(ikr.IKRK, 1);
  EXPECT_EQ(ikr.KCepText(1), "b2 +b1" + std::string(34, ' '));
  EXPECT_NEAR(ikr.KCepRSS(1), 0.05f, 1e-6f);

  // The count of items is reset before the runout pre-pass reads the card
  // again, its entries are not: an entry past the count is no item.
  controlItem(1, 40, 3, 1, 300);
  input::KK_TABLES.IKK = 1;
  ColRazmK();
  EXPECT_EQ(ikr.IKRK, 1);
  ListCntrlRingsK();
  EXPECT_EQ(ikr.IKRK, 1);
}

// Two dimensions of the pass: 1 without allowance, 2 closing the allowance
// equation 1 whose last member is dimension 2.
class RunoutTable : public RunoutResults {
 protected:
  void SetUp() override {
    RunoutResults::SetUp();
    techDims({{1, 2}, {2, 3}});
    auto& t = input::TTR_DIMS;
    t.Z(1) = 0.0f;
    t.Z(2) = 0.3f;
    t.KPR(2) = 2.0f;
    TexDop(1) = 0.00005f;
    TexDop(2) = 0.01f;
    graphs::IZ = 1;
    IZLIST(1) = {1, 4};
    IZLISTCount = 1;
    TMR2(1, 2) = 1;
    ZamDop(1) = -0.02f;
    CEPZTEXT(1) = "  =b2";
    input::TTR_LINE_DATA(t.TTR(2)).ValueText = std::string(10, ' ');
  }
};

TEST_F(RunoutTable, ShareOfTheAllowanceTableAndRowValues) {
  auto& t = input::TTR_DIMS;
  t.ZMAX(2) = 0.02f;
  frame::Opt.EXPORTTABLES = 1;
  BienResults();
  EXPECT_EQ(wZBienCount, 1);
  EXPECT_FLOAT_EQ(wZBien(1), 0.02f);
  EXPECT_EQ(wZBienRow(1), t.TTR(2));
  EXPECT_FLOAT_EQ(A11(4), 0.02f);
  EXPECT_EQ(A12(4), 0.0f);
  // The diameter's tolerance in the part's scale, kept for the directions.
  EXPECT_FLOAT_EQ(BienTexDop(2), 0.02f);
  EXPECT_FLOAT_EQ(BienTexDop(1), 0.00005f);
  // A share equal to the prescribed variation uses it up: W416, and the
  // variation is dropped.
  const auto c = codes();
  EXPECT_EQ(std::count(c.begin(), c.end(), "W416"), 1) << ::testing::PrintToString(c);
  EXPECT_EQ(t.ZMAX(2), 0.0f);
  EXPECT_NE(report().find("доля биений 0.0200 не меньше допуска припуска 0.0200"), std::string::npos) << report();
  // The row cells and the per-row runouts of the dimension records.
  EXPECT_EQ(input::TTR_LINE_DATA(t.TTR(2)).ValueText, "     0.020");
  EXPECT_EQ(input::TTR_LINE_DATA(t.TTR(2)).BaseText, "   2");
  EXPECT_EQ(contour::rowRunoutBase(t.TTR(2)), 2);
  EXPECT_FLOAT_EQ(contour::rowRunoutValue(t.TTR(2)), 0.02f);
  EXPECT_EQ(contour::rowRunoutBase(t.TTR(2) + 1), contour::kNotSet);
  // One file line per dimension; a tolerance too small to show is blank, a
  // dimension without allowance has no share.
  const std::string rtb = readFile("VORTENA.RTB");
  std::vector<std::string> lines;
  std::istringstream in(rtb);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 2u) << rtb;
  EXPECT_EQ(lines[0].find("0.000"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("b2"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("0.020"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("+0.02"), std::string::npos) << lines[1];
  // The report line of the allowance shows its share with the chain.
  EXPECT_NE(report().find("+0.02=b2"), std::string::npos) << report();
}

TEST_F(RunoutTable, NoFileWithoutExportAndNoWarningBelowTheVariation) {
  input::TTR_DIMS.ZMAX(2) = 0.03f;
  frame::Opt.EXPORTTABLES = 0;
  BienResults();
  EXPECT_FALSE(std::filesystem::exists(dir() / "VORTENA.RTB"));
  const auto c = codes();
  EXPECT_EQ(std::count(c.begin(), c.end(), "W416"), 0);
  EXPECT_FLOAT_EQ(input::TTR_DIMS.ZMAX(2), 0.03f);
  EXPECT_EQ(wZBienCount, 1);
}

TEST_F(RunoutResults, MarksOfTheRunoutSources) {
  techDims({{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}});
  auto& t = input::TTR_DIMS;
  struct Case {
    float BOZ, HOZ, A6;
    const char* text;
  };
  const Case cases[] = {
      {-0.05f, 0.0f, 0.0f, "+0.050 з"},   // the blank's runout given negative
      {0.03f, 555.0f, 0.0f, "+0.030 *"},  // given in the technology
      {0.0f, 556.0f, 0.02f, "+0.020 ^"},  // copied from the dimension before
      {0.0f, 0.0f, 0.05f, "+0.050 #"},    // the chuck class
      {-0.02f, 0.0f, 0.0f, ""},           // a runout outside the calculation
      // 0.0001 is still no runout of its own: the chuck class stands in.
      {0.0001f, 0.0f, 0.04f, "+0.040 #"},
      {-0.0001f, 0.0f, 0.07f, ""},  // and -0.0001 is still outside
  };
  for (int i = 1; i <= 7; ++i) {
    const Case& c = cases[i - 1];
    t.BOZ(i) = c.BOZ;
    t.HOZ(i) = c.HOZ;
    A6(i) = c.A6;
  }
  frame::Opt.BIEN_PATRON_CLASS = 1;
  PrintTexBienTable();
  EXPECT_FLOAT_EQ(t.BOZ(1), 0.05f) << "made positive";
  EXPECT_FLOAT_EQ(t.BOZ(5), -0.02f);
  const std::string r = report();
  for (const Case& c : cases)
    if (*c.text) {
      EXPECT_NE(r.find(c.text), std::string::npos) << c.text << "\n" << r;
    }
  EXPECT_EQ(r.find("0.000"), std::string::npos) << "no runout of 0.0001 printed\n" << r;
  EXPECT_EQ(r.find("0.070"), std::string::npos) << "no chuck runout outside the calculation\n" << r;
  // The chuck line follows the table, with the class letter.
  EXPECT_NE(r.find("# - по классу патрона В"), std::string::npos) << r;
}

// The equations of a direction after the runout pass: a design dimension
// measured by a ring pair gets its runout chain; an allowance is tested
// for the cone list with its own surface.
TEST_F(RunoutResults, EquationLinesWithRunoutNotesAndTheConeTest) {
  frame::Opt.PRINBIEN = 2;
  input::TableDirection = 1;
  techDims({{1, 2}, {2, 3}, {3, 4}});
  designDims({{5, 9}});
  graphs::IZ = 2;
  graphs::ZH(1) = 7;
  graphs::ZK(1) = 8;
  graphs::ZH(2) = 3;
  graphs::ZK(2) = 4;
  IKLIST(1) = {1, 4};
  IKLISTCount = 1;
  IZLIST(1) = {2, 5};
  IZLIST(2) = {3, 6};
  IZLISTCount = 2;
  TMR(1, 1) = 1;
  TMR(2, 2) = -1;
  TMR(3, 3) = 1;
  auto& ikr = graphs::IKR;
  ikr.DET_RING = 1;
  ikr.DET_K_wZ = 1;
  ikr.KKH(1) = 5;
  ikr.KKK(1) = 9;
  ikr.NRingDir(1) = 1;
  for (int v : {3, -1}) ikr.DopUr(++ikr.DopUrEnd) = v;
  // Surface 9 (the design dimension's end, and KK of "dimension 1" that an
  // allowance of number 1 would be confused with) is a cone surface.
  input::ConeSpecCount = 1;
  input::CONE_SPEC(1) = 9;
  PrintCepEquations();
  std::string r = report();
  EXPECT_NE(r.find("[Влияние биений на кольцевые размеры]"), std::string::npos) << r;
  EXPECT_EQ(r.find("K(   5-   9)"), std::string::npos) << r;
  EXPECT_NE(r.find("Z(   7/  20)=-L2"), std::string::npos) << "the allowance ends on 8, not on a cone\n" << r;

  // Without the cone the design equation carries the chain of its ring pair.
  input::ConeSpecCount = 0;
  log.clear();
  PrintCepEquations();
  r = report();
  const std::string line = "     K(   5-   9)=+L1";
  const std::size_t at = r.find(line);
  ASSERT_NE(at, std::string::npos) << r;
  // The note follows the equation at column 60 of its text.
  EXPECT_EQ(r.substr(at, line.size() + 43 + 6), line + std::string(43, ' ') + " +[b3]") << r;

  // A direction without ring pairs of its own, and one past the ten
  // directions, print their equations without the title.
  for (int d : {2, 11}) {
    input::TableDirection = d;
    log.clear();
    PrintCepEquations();
    r = report();
    EXPECT_EQ(r.find("[Влияние биений на кольцевые размеры]"), std::string::npos) << d << "\n" << r;
    EXPECT_NE(r.find("K(   5-   9)=+L1"), std::string::npos) << d << "\n" << r;
  }
}

TEST_F(RunoutResults, RunoutPassNotesTheDroppedPairs) {
  techDims({{1, 2}, {2, 3}});
  designDims({{5, 9}});
  IKLIST(1) = {1, 3};
  IKLISTCount = 1;
  IZLIST(1) = {2, 4};
  IZLISTCount = 1;
  graphs::IZ = 1;
  graphs::ZH(1) = 7;
  graphs::ZK(1) = 7;
  TMR(1, 1) = 1;
  graphs::UdBienNote(1) = "[b7,b5]";
  PrintCepEquations();
  const std::string r = report();
  EXPECT_NE(r.find("[Удаленные из уравнений]"), std::string::npos) << r;
  EXPECT_NE(r.find("B(   5-   9)=+b1" + std::string(43, ' ') + "[b7,b5]"), std::string::npos) << r;
}

// The title stands over the equations of a part with a single runout too.
TEST_F(RunoutResults, RunoutPassOfASingleRunoutHasTheTitle) {
  techDims({{1, 2}});
  designDims({{5, 9}});
  IKLIST(1) = {1, 2};
  IKLISTCount = 1;
  TMR(1, 1) = 1;
  graphs::UdBienNote(1) = "[b7]";
  PrintCepEquations();
  const std::string r = report();
  EXPECT_NE(r.find("[Удаленные из уравнений]"), std::string::npos) << r;
  EXPECT_NE(r.find("=+b1"), std::string::npos) << r;
}

}  // namespace
}  // namespace vz::kernel::tolerance
