#include "kernel/tolerance/techdim_tolerances.h"

#include "kernel/frame/grade_names.h"
#include "kernel/input/dbf_table.h"
#include "kernel/tolerance/closing_link_tables.h"
#include "kernel/tolerance/tests/tolerance_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vz::kernel::tolerance {
namespace {

// Two technological dimensions along the vertices 1, 2, 3 at the
// coordinates 0, 10 and 10.005, each the only member of a design closing
// link: dimension 1 a diameter (kind factor 2) with the given deviations
// +0.1/-0.05, dimension 2 a length of 0.005 with a grade only.
class TechDimTolerances : public testing::ToleranceTest {
 protected:
  void SetUp() override {
    ToleranceTest::SetUp();
    input::SetDBFdir(std::string(VZ_BIN_DIR) + "/EXT");
    techDims({{1, 2}, {2, 3}});
    vertices(3);
    graphs::X(1) = 0.0f;
    graphs::X(2) = 10.0f;
    graphs::X(3) = 10.005f;
    auto& t = input::TTR_DIMS;
    t.KPR(1) = 2.0f;
    t.BOZ(1) = 0.1f;
    t.HOZ(1) = -0.05f;
    t.KT(1) = 12;
    t.KT(2) = 12;
    t.NL(1) = -1;
    t.NL(2) = -1;
    designDims({{1, 2}, {2, 3}});
    auto& k = input::TKR_DIMS;
    for (int d = 1; d <= 2; ++d) {
      k.TKRROW(d) = d;
      k.Tcoff(d) = 1.0f;
    }
    k.P(1) = 10.0f;
    k.BO(1) = 0.5f;
    k.HO(1) = -0.5f;
    k.P(2) = 0.005f;
    k.BO(2) = 0.5f;
    k.HO(2) = -0.5f;
    IKLIST(1) = {1, 3};
    IKLIST(2) = {2, 4};
    IKLISTCount = 2;
    TMR(1, 1) = 1;
    TMR(2, 2) = 1;
    for (int I = 1; I <= 2; ++I) LAMI(I) = kMemberDispersion;
    frame::Opt.LGAUSS = 5;
  }
};

TEST_F(TechDimTolerances, GivenDeviationsOfADiameterAndATinyNominal) {
  PRDOP();
  // The given field halved for the radius: (0.1 + 0.05) / 2, the nominal
  // kept with its sign as given, not looked up.
  EXPECT_NEAR(TexDop(1), 0.075f, 1e-6f);
  EXPECT_NEAR(TexNom(1), -10.0f, 1e-5f);
  EXPECT_NEAR(A6(1), 0.1f, 1e-6f);
  EXPECT_NEAR(A7(1), -0.05f, 1e-6f);
  // SetOtkl on the radius: the lower limit -0.05 / 2 stays, the upper
  // follows from the tolerance.
  EXPECT_NEAR(A12(1), -0.025f, 1e-6f);
  EXPECT_NEAR(A11(1), 0.05f, 1e-6f);
  // A nominal of 0.005 is out of the table's range: one W351 for it, from
  // its grade look-up, none again from the later range check.
  const std::vector<std::string> c = codes();
  EXPECT_EQ(std::count(c.begin(), c.end(), "W351"), 1) << report();
  EXPECT_GT(TexNom(2), 0.0f);  // looked up by its grade
}

// A dimension without deviations of its own takes the tolerance of its grade
// at its nominal (the distance of its two vertices), placed by the field
// flag of its grade letters: symmetric, above or below the nominal. The
// expected values are the standard tolerances at 20 mm (over 18 up to 30).
TEST_F(TechDimTolerances, GradeDerivedDeviationsFollowTheFieldFlag) {
  struct Case {
    int grade, flag;
    float upper, lower;
  } cases[] = {
      {9, 0, 0.026f, -0.026f},  // IT9 = 0.052, js
      {9, 1, 0.052f, 0.0f},     // H
      {9, -1, 0.0f, -0.052f},   // h
      {11, -1, 0.0f, -0.130f},  // IT11 = 0.130
      {7, 1, 0.021f, 0.0f},     // IT7 = 0.021
  };
  for (const Case& c : cases) {
    clearAll();
    SetUp();
    log.clear();
    graphs::X(3) = 30.0f;
    input::TKR_DIMS.P(2) = 20.0f;
    input::TTR_DIMS.KT(2) = c.grade;
    input::TTR_DIMS.NL(2) = c.flag;
    PRDOP();
    const std::string name = "IT" + std::to_string(c.grade) + " flag " + std::to_string(c.flag);
    EXPECT_NEAR(A5(2), 20.0f, 1e-5f) << name;
    EXPECT_NEAR(A6(2), c.upper, 1e-6f) << name;
    EXPECT_NEAR(A7(2), c.lower, 1e-6f) << name;
    EXPECT_GT(TexNom(2), 0.0f) << name << ": a graded dimension is free for the assignment";
  }
}

// In the runout pass a dimension without a runout of its own takes the one
// of the row before it when both are of one operation from one base (from
// the second row on); otherwise the value of the runout class.
TEST_F(TechDimTolerances, RunoutPassCopiesTheRunoutOfTheRowBefore) {
  struct Case {
    const char* name;
    int op2, base2;  // operation and base of the second row (the first: 10, base 1)
    bool copied;
  } cases[] = {
      {"one operation, one base", 10, 1, true},
      {"another base", 10, 5, false},
      {"another operation", 20, 1, false},
  };
  constexpr float kGiven = 0.037f;
  for (const Case& c : cases) {
    clearAll();
    SetUp();
    log.clear();
    frame::Opt.PRINBIEN = 1;
    frame::Opt.PRINDAN = 0;
    runoutPassSteps.runoutResults = [] {};
    auto& t = input::TTR_DIMS;
    t.NOP(1) = 10;
    t.TH(1) = 1;
    t.TK(1) = 2;
    t.BOZ(1) = kGiven;  // the runout given in the row
    t.HOZ(1) = 555.0f;
    t.NOP(2) = c.op2;
    t.TH(2) = c.base2;
    t.TK(2) = 3;
    t.BOZ(2) = 0.0f;
    t.HOZ(2) = 0.0f;
    PRDOP();
    runoutPassSteps.runoutResults = nullptr;
    const float classValue = frame::PatronClassBienValue(frame::Opt.BIEN_PATRON_CLASS);
    ASSERT_NE(classValue, kGiven);
    EXPECT_NEAR(A6(1), kGiven, 1e-6f) << c.name;
    EXPECT_NEAR(A6(2), c.copied ? kGiven : classValue, 1e-6f) << c.name;
    EXPECT_EQ(t.HOZ(2) == 556.0f, c.copied) << c.name << ": a copied runout is marked";
    EXPECT_EQ(A7(2), 0.0f) << c.name;
  }
}

}  // namespace
}  // namespace vz::kernel::tolerance
