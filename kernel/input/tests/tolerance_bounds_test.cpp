// The grade look-ups at the edges of the size intervals of the shipped ISO
// table: a size exactly on a bound belongs to the interval that ends there
// ("over 3 up to and including 6"), a hundredth more to the next one; the
// first row starts above 0 and the last one ends at 3150 mm. The expected
// tolerances are the published ones (GOST 25346-89, ISO 286-1), in
// micrometres, one per interval.

#include "kernel/input/tolerance_lookup.h"

#include "kernel/input/tests/dbf_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace vz::kernel::input {
namespace {

// Upper bounds of the 21 intervals, mm.
constexpr std::array<double, 21> kBounds{3,   6,   10,  18,  30,   50,   80,   120,  180,  250, 315,
                                         400, 500, 630, 800, 1000, 1250, 1600, 2000, 2500, 3150};
// Published tolerances per interval, µm.
constexpr std::array<double, 21> kIT7{10, 12, 15, 18, 21, 25, 30, 35, 40, 46, 52, 57, 63, 70, 80, 90, 105, 125, 150, 175, 210};
constexpr std::array<double, 21> kIT11{60,  75,  90,  110, 130, 160, 190, 220, 250,  290, 320,
                                       360, 400, 440, 500, 560, 660, 780, 920, 1100, 1350};

class ToleranceIntervalBounds : public testing::DbfTest {
 protected:
  void SetUp() override {
    DbfTest::SetUp();
    useShippedTables();
  }
  // The tolerance of the grade at the size, in mm; status in `status`.
  static float tolerance(int grade, float size, int& status) {
    float result = -1;
    FINDDOP(status, 1, grade, size, 0, result);
    return result;
  }
};

TEST_F(ToleranceIntervalBounds, EverySizeOnABoundTakesItsOwnIntervalAndAHundredthMoreTheNext) {
  struct Grade {
    int code;
    const std::array<double, 21>* micrometres;
  };
  for (const Grade g : {Grade{7, &kIT7}, Grade{11, &kIT11}}) {
    for (std::size_t k = 0; k < kBounds.size(); ++k) {
      const double own = (*g.micrometres)[k] / 1000.0;
      int status = -5;
      // On the bound, and as a size stored a little below it (a computed
      // nominal of 249.9999 is the drawing's 250).
      for (const double size : {kBounds[k], kBounds[k] - 1e-4}) {
        const float t = tolerance(g.code, static_cast<float>(size), status);
        EXPECT_EQ(status, 0) << "IT" << g.code << " at " << size;
        EXPECT_NEAR(t, own, 1e-6) << "IT" << g.code << " at " << size;
      }
      const double above = kBounds[k] + 0.01;
      const float t = tolerance(g.code, static_cast<float>(above), status);
      if (k + 1 < kBounds.size()) {
        EXPECT_EQ(status, 0) << "IT" << g.code << " at " << above;
        EXPECT_NEAR(t, (*g.micrometres)[k + 1] / 1000.0, 1e-6) << "IT" << g.code << " at " << above;
      } else {  // beyond the last row of the table
        EXPECT_EQ(status, kDbfNoRecord) << "IT" << g.code << " at " << above;
        EXPECT_EQ(t, 0.0f);
      }
    }
  }
}

TEST_F(ToleranceIntervalBounds, TheFirstRowStartsAtAHundredth) {
  int status = -5;
  EXPECT_NEAR(tolerance(7, 0.01f, status), 0.010, 1e-6);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(tolerance(11, 0.01f, status), 0.060, 1e-6);
  EXPECT_EQ(status, 0);
}

// The grade found for a tolerance (the report's grade column): IT11 of an
// interval is IT11 on its upper bound; a hundredth above, in the next
// interval, the same value lies between IT10 and IT11 there and is IT10.
TEST_F(ToleranceIntervalBounds, TheGradeOfATolerancePublishedForTheIntervalBelow) {
  for (std::size_t k = 0; k + 1 < kBounds.size(); ++k) {
    const float t = static_cast<float>(kIT11[k] / 1000.0);
    int status = -5, grade = -5;
    FindIT_by_DOP(status, 1, static_cast<float>(kBounds[k]), t, 0.0f, grade);
    EXPECT_EQ(status, 0) << kBounds[k];
    EXPECT_EQ(grade, 11) << kBounds[k];
    FindIT_by_DOP(status, 1, static_cast<float>(kBounds[k] + 0.01), t, 0.0f, grade);
    EXPECT_EQ(status, 0) << kBounds[k] + 0.01;
    EXPECT_EQ(grade, 10) << kBounds[k] + 0.01;
  }
}

}  // namespace
}  // namespace vz::kernel::input
