#include "kernel/tolerance/result_rows.h"

#include "kernel/contour/part_tables.h"
#include "kernel/frame/closing_passes.h"
#include "kernel/frame/dispatch_state.h"
#include "kernel/frame/halt.h"
#include "kernel/input/dbf_table.h"
#include "kernel/tolerance/chain_texts.h"
#include "kernel/tolerance/closing_link_tables.h"
#include "kernel/tolerance/result_check.h"
#include "kernel/tolerance/result_printout.h"
#include "kernel/tolerance/result_tables.h"
#include "kernel/tolerance/tests/tolerance_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vz::kernel::tolerance {
namespace {

using detail::ResultRow;

class ResultRows : public testing::ToleranceTest {
 protected:
  void SetUp() override {
    ToleranceTest::SetUp();
    contour::clearContourTables();
    frame::clearClosingStores();
    input::SetDBFdir(std::string(VZ_BIN_DIR) + "/EXT");
    frame::Opt.NOMFORMATSIZE = 3;
    frame::CurrentDirection = 2;
    frame::ResultPrintSwitch = 1;
  }
  void TearDown() override {
    contour::clearContourTables();
    frame::clearClosingStores();
    ToleranceTest::TearDown();
  }
  // Dimension 1 (operation 10) forms surface 2 from surface 1; dimension 2
  // (operation 20) machines surface 2 again and removes an allowance.
  static void twoDims(float Z, float Zmin, float wZ) {
    techDims({{0, 1}, {1, 2}});
    auto& t = input::TTR_DIMS;
    for (int J = 1; J <= 2; ++J) {
      t.TH(J) = 1;
      t.TK(J) = 2;
      t.NOPsub(J) = 0;
      TexNom(J) = 20.0f;
      A11(J) = 0.0f;
      A12(J) = -0.1f;
    }
    t.Z(1) = -777.0f;
    t.Z(2) = Z;
    ZminCalc(2) = Zmin;
    A7(2) = wZ;
  }
  long countOf(const std::string& code) const {
    const std::vector<std::string> c = codes();
    return std::count(c.begin(), c.end(), code);
  }
  std::vector<std::string> checkCodes() const {
    std::vector<std::string> r;
    for (const std::string& c : codes())
      if (c == "W398" || c == "W399" || c == "W400") r.push_back(c);
    return r;
  }
};

TEST_F(ResultRows, AllowanceCheckAgainstTheGivenMinimum) {
  struct Case {
    float Z, Zmin, wZ;
    std::vector<std::string> expected;
  } cases[] = {
      {0.008f, 0.0f, 0.1f, {"W398"}},   // 0.0 + 0.006 < 0.007
      {0.006f, 0.0f, 0.1f, {}},         // the step covers it
      {0.5f, -0.001f, 0.1f, {"W398"}},  // -0.001 is not negative
      {0.1f, -0.5f, 0.6f, {"W399"}},    // negative, the variation lifts it
      {0.1f, -0.5f, 0.4f, {"W400"}},    // negative even with the variation
      {0.1f, 0.2f, 0.1f, {}},           // above the given minimum
  };
  for (const Case& c : cases) {
    log.clear();
    twoDims(c.Z, c.Zmin, c.wZ);
    int grade = 0, flag = 0;
    const ResultRow first = detail::techDimRow(1, grade, flag);
    EXPECT_FALSE(first.allowance);  // the surface is first formed there
    const ResultRow r = detail::techDimRow(2, grade, flag);
    EXPECT_TRUE(r.allowance);
    EXPECT_EQ(checkCodes(), c.expected) << "Z " << c.Z << " Zmin " << c.Zmin << " wZ " << c.wZ;
  }
  // No check at all for an item without allowance (-777).
  log.clear();
  twoDims(-777.0f, -0.5f, 0.4f);
  int grade = 0, flag = 0;
  EXPECT_FALSE(detail::techDimRow(2, grade, flag).allowance);
  EXPECT_TRUE(checkCodes().empty());
}

// The grade text: the grade whose standard tolerance the row's tolerance
// reaches (within 0.001), with "+" when the tolerance is wider than that
// standard one, "-" when narrower and no sign when it is the standard one.
// The expected grades are the standard tolerances at 20 mm (over 18 up to
// 30): IT8 0.033, IT9 0.052, IT10 0.084, IT11 0.130.
// The minimal allowance the printout gives a row whose surface has a runout:
// the allowance equation's value less half its variation, less half the
// runout share of the row taken with its sign; its variation is the
// equation's widened by the share and marked negative. Allowance Z(1-2) =
// dimension 1 - dimension 2 = 20.3 - 20.0, variation 0.1 + 0.1 = 0.2; the
// values are worked by hand.
TEST_F(ResultRows, TheMinimalAllowanceTakesHalfTheRunoutShareWithItsSign) {
  struct Case {
    const char* what;
    bool runoutRow;  // the row has a share in the runout list
    float share;
    double zmin, variation;
    bool w543;  // no allowance left: named
  };
  const Case cases[] = {
      {"a share of 0.06", true, 0.06f, 0.3 - 0.1 - 0.03, -(0.2 + 0.06), false},
      {"a share of -0.06", true, -0.06f, 0.3 - 0.1 + 0.03, -(0.2 - 0.06), false},
      {"no share of the row", false, 0.0f, 0.3 - 0.1, 0.2, false},
      {"a share that takes the allowance", true, 0.5f, 0.3 - 0.1 - 0.25, -(0.2 + 0.5), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    log.clear();
    techDims({{0, 1}, {1, 2}});
    auto& t = input::TTR_DIMS;
    t.TK(2) = 3;
    designDims({{1, 3}});
    input::TKR_DIMS.MZLS(1) = 2;  // surface 3 is of a kind that has runouts
    TMR(1, 1) = 1;
    TMR(1, 2) = -1;
    TexNomMid(1) = 20.3f;
    TexNomMid(2) = 20.0f;
    TexNom(1) = 20.3f;
    TexNom(2) = 20.0f;
    for (int i : {1, 2}) {
      A11(i) = 0.05f;
      A12(i) = -0.05f;
    }
    IZLIST(1) = {1, 4};  // equation 1 closes at the allowance, position IT + IK + 1
    IZLISTCount = 1;
    graphs::IZ = 1;
    // Equation 2: dimension 1 alone closes the drawing's dimension 1-3
    // (position IT + 1), limits ±1.
    IKLIST(1) = {2, 3};
    IKLISTCount = 1;
    TMR(2, 1) = 1;
    A5(3) = 20.3f;
    A6(3) = 1.0f;
    A7(3) = -1.0f;
    frame::Opt.LGAUSS = 5;  // two members: the variation is the sum of their fields
    wZBienCount = 1;
    wZBienRow(1) = c.runoutRow ? t.TTR(2) : t.TTR(1);
    wZBien(1) = c.share;
    try {
      PRINTREZ();
    } catch (const frame::KernelStop& s) {
      ADD_FAILURE() << "stopped " << s.status << "\n" << report();
    }
    EXPECT_NEAR(ZminCalc(2), c.zmin, 1e-5);
    EXPECT_NEAR(A7(2), c.variation, 1e-5);
    EXPECT_EQ(countOf("W543"), c.w543 ? 1 : 0) << report();
  }
}

TEST_F(ResultRows, GradeTextSignsTheDifferenceFromTheStandardTolerance) {
  struct Case {
    float tolerance;
    const char* text;
  } cases[] = {
      {0.052f, "9"},    // the standard tolerance itself
      {0.084f, "10"},   // the same one grade coarser
      {0.0515f, "-9"},  // just below it, still within 0.001 of IT9
      {0.100f, "+10"},  // between IT10 and IT11: IT10 and wider
      {0.040f, "+8"},   // between IT8 and IT9
  };
  for (const Case& c : cases) {
    log.clear();
    twoDims(-777.0f, 0.0f, 0.0f);
    A12(1) = -c.tolerance;
    int grade = 0, flag = 0;
    const ResultRow r = detail::techDimRow(1, grade, flag);
    EXPECT_EQ(frame::trimRight(r.GradeText), c.text) << "tolerance " << c.tolerance;
  }
}

TEST_F(ResultRows, RepeatedRowIsMarkedInItsRecordAndLine) {
  frame::CommandCode = 0;
  frame::Opt.DIM_DATA = 0;
  ResultRow r;
  r.row = 12;
  r.operation = 20;
  r.subNumber = 1;
  r.TH = 1;
  r.TK = 2;
  r.designation = frame::fitWidth("L12", 10);
  r.operationText = frame::fitWidth("20.1", 10);
  r.NomText = detail::rowText("F9.3", 40.5f, false, false);
  r.BOText = detail::rowText("F7.3", 0.0f, true, true);
  r.HOText = detail::rowText("F7.3", -0.25f, true, true);
  r.GradeText = frame::fitWidth("12", 13);
  r.ZminText6 = std::string(13, ' ');
  r.repeated = true;
  EXPECT_EQ(frame::trimRight(detail::directedDesignation(r.designation)), "L2.12");
  detail::writeResultLineAndRecord(r, 12, 0);
  const std::string record(frame::trimRight(frame::ResultDimLines(12)));
  EXPECT_NE(record.find("(\"DNAME\" . \"*L2.12\"      )"), std::string::npos) << record;
  EXPECT_EQ(record.rfind(" ((\"NOP\" .      20 )", 0), 0u) << record;
  EXPECT_EQ(record.substr(record.size() - 19), "(\"MOD\" . PRINTREZ))");
  EXPECT_NE(record.find("(\"DWGNAME\" . \"VORTENA-Z\" )"), std::string::npos);
  EXPECT_NE(frame::ResultTTPLines(12).find("*L2.12"), std::string::npos);
  EXPECT_EQ(frame::ResultTTPLineSet(12), 777);

  // A diameter: its nominal text starts with D in the result line, the
  // record keeps the plain number.
  r.row = 13;
  r.repeated = false;
  r.designation = frame::fitWidth("D3", 10);
  r.NomText = detail::rowText("F9.3", 31.102f, false, false);
  detail::writeResultLineAndRecord(r, 12, 0);
  EXPECT_NE(frame::ResultTTPLines(13).find("2D  31.102"), std::string::npos) << frame::ResultTTPLines(13);
  EXPECT_NE(frame::ResultDimLines(13).find("(\"NOM\" . \"31.102\""), std::string::npos);
}

TEST_F(ResultRows, RunWideRowListsStopAtTheirCapacity) {
  // Every row another start surface: each one enters the seen-row table.
  twoDims(0.1f, 0.2f, 0.1f);
  auto& t = input::TTR_DIMS;
  t.NOPsub(2) = 1;
  int grade = 0, flag = 0;
  for (int k = 1; k <= kSeenRowCapacity + 3; ++k) {
    t.TH(2) = k;
    detail::techDimRow(2, grade, flag);
  }
  EXPECT_EQ(SeenRowCount, kSeenRowCapacity);
  EXPECT_EQ(countOf("W549"), 1);
  // The same row again and again: each repeat enters the repeated-row list.
  log.clear();
  t.TH(2) = 1;
  for (int k = 1; k <= kSeenRowCapacity + 3; ++k) EXPECT_TRUE(detail::techDimRow(2, grade, flag).repeated);
  EXPECT_EQ(RepeatRowCount, kSeenRowCapacity);
  EXPECT_EQ(countOf("W549"), 1);
}

// One design closing link with a single member: limits 10.00..10.02, the
// achieved range 10.00..10.02008 keeps 99.6 % of it.
class Guarantees : public ResultRows {
 protected:
  void SetUp() override {
    ResultRows::SetUp();
    techDims({{0, 1}});
    designDims({{1, 2}});
    input::TKR_DIMS.Tcoff(1) = 1.0f;
    IKLIST(1) = {1, 2};
    IKLISTCount = 1;
    TMR(1, 1) = 1;
    A5(2) = 10.0f;
    A6(2) = 0.02f;
    A7(2) = 0.0f;
    TexNomMid(1) = 10.01004f;
    A11(1) = 0.01004f;
    A12(1) = -0.01004f;
    frame::Opt.LGAUSS = 5;
    frame::Opt.PRINCONTR = 1;
  }
};

TEST_F(Guarantees, ReportRoundsTheTableTruncates) {
  EXPECT_NEAR(GuaranteeShare(10.0f, 0.02f, 0.0f, 10.0f, 10.02008f), 0.996f, 1e-4f);
  closingLinkCheck();
  ASSERT_EQ(frame::iarrGARANTY.NGARANTY, 1);
  EXPECT_EQ(frame::iarrGARANTY.DIM_NR[1], 1);
  EXPECT_EQ(frame::iarrGARANTY.DIM_KR[1], 2);
  EXPECT_EQ(frame::iarrGARANTY.DIM_GAUSS[1], 99);
  EXPECT_EQ(frame::iarrGARANTY.DIM_MINMAX[1], 99);
  const std::string rep = report();
  const auto row = rep.find("10.020");
  ASSERT_NE(row, std::string::npos) << rep;
  const std::string line = rep.substr(rep.rfind('\n', row) + 1, rep.find('\n', row) - rep.rfind('\n', row) - 1);
  EXPECT_NE(line.find(" 100"), std::string::npos) << line;
  EXPECT_EQ(line.find(" 99"), std::string::npos) << line;
}

// Four like members of tolerance 0.01 close five design dimensions of
// nominal 10.0: the range by the sum of tolerances is 10 ± 0.02, the
// probable one 10 ± 0.010978 (λ = 1/3 + 0.183 × (3 × 0.76 t − 2 t) / 4 t
// = 0.346143, Tp = 0.76 t / λ = 0.0219562 for t = 0.01). Each dimension's
// limits give its shares by hand, g1 by the sum and g2 by the probable
// range; the table keeps the better share and the worst-case one, both
// truncated. A runout share of the closing link widens both ranges by half
// of it on either side. (A fifth technological dimension, no member of any
// chain, makes room for the fifth equation.)
TEST_F(Guarantees, TableKeepsTheBetterShareAndTheWorstCaseOneTruncated) {
  techDims({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}});
  designDims({{1, 11}, {1, 12}, {1, 13}, {1, 14}, {1, 15}});
  struct Limits {
    float lower, upper;
    float runout;  ///< the runout share of the closing link
    int gauss, minmax;
  } limits[] = {
      // 10 ± 0.00914: g1 = 0.01828 / 0.04 = 0.457, g2 = 0.01828 / 0.0219562 = 0.8326
      {-0.00914f, 0.00914f, 0.0f, 83, 45},
      // 10.0065..10.03, off the middle: g1 = (0.0235 - 0.01) / 0.04 = 0.3375,
      // g2 = (0.0235 - (10.03 - 10.010978)) / 0.0219562 = 0.2040: g1 is the better
      {0.0065f, 0.03f, 0.0f, 33, 33},
      // 10 ± 0.01874: g1 = 0.03748 / 0.04 = 0.937, the probable range lies inside: g2 = 1
      {-0.01874f, 0.01874f, 0.0f, 100, 93},
      // 10 ± 0.1: both ranges inside
      {-0.1f, 0.1f, 0.0f, 100, 100},
      // 10 ± 0.02 with a runout share of 0.02: the ranges 10 ± 0.03 and
      // 10 ± 0.020978 leave the limits; g1 = 0.04 / 0.06 = 0.6667,
      // g2 = 0.04 / 0.0419562 = 0.9534 (without the share both would be 1)
      {-0.02f, 0.02f, 0.02f, 95, 66},
  };
  constexpr int kLinks = 5;
  IKLISTCount = kLinks;
  for (int J = 1; J <= kLinks; ++J) {
    IKLIST(J) = {J, kLinks + J};
    input::TKR_DIMS.Tcoff(J) = 1.0f;
    A5(kLinks + J) = 10.0f;
    A7(kLinks + J) = limits[J - 1].lower;
    A6(kLinks + J) = limits[J - 1].upper;
    ZamBienViol(J) = limits[J - 1].runout;
    for (int I = 1; I <= 4; ++I) TMR(J, I) = 1;
  }
  for (int I = 1; I <= 4; ++I) {
    TexNomMid(I) = 2.5f;
    A11(I) = 0.005f;
    A12(I) = -0.005f;
  }
  frame::Opt.LGAUSS = 4;  // four members: a long chain, judged by both ranges
  closingLinkCheck();
  ASSERT_EQ(frame::iarrGARANTY.NGARANTY, kLinks);
  for (int j = 1; j <= kLinks; ++j) {
    EXPECT_EQ(frame::iarrGARANTY.DIM_NR[j], 1) << j;
    EXPECT_EQ(frame::iarrGARANTY.DIM_KR[j], 10 + j) << j;
    EXPECT_EQ(frame::iarrGARANTY.DIM_GAUSS[j], limits[j - 1].gauss) << j;
    EXPECT_EQ(frame::iarrGARANTY.DIM_MINMAX[j], limits[j - 1].minmax) << j;
  }
}

TEST_F(Guarantees, FullTableStopsWithOneMessage) {
  for (int k = 1; k <= frame::kGuaranteeCapacity; ++k) ASSERT_TRUE(frame::addGuarantee(k, k + 1, 100, 100));
  closingLinkCheck();
  closingLinkCheck();
  EXPECT_EQ(frame::iarrGARANTY.NGARANTY, frame::kGuaranteeCapacity);
  EXPECT_EQ(countOf("W549"), 1);
}

}  // namespace
}  // namespace vz::kernel::tolerance
