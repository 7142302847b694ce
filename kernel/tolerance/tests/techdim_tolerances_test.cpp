#include "kernel/tolerance/techdim_tolerances.h"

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

}  // namespace
}  // namespace vz::kernel::tolerance
