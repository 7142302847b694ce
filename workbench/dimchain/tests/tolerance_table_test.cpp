/*
 * Checks the tolerance lookups at the edges of their ranges, where a wrong comparison would show:
 * interval bounds, the first and last grades, and values outside the table. The tolerance unit is
 * also recomputed from its formula for the intervals from 3 to 500 mm.
 */
#include "workbench/dimchain/tolerance_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vz::dimchain;

TEST(ToleranceTable, ToleranceUnitBySize) {
  const struct {
    float size, unit;
  } cases[] = {{2, 0.7327f}, {5, 0.7327f}, {25, 1.3074f}, {450, 3.8885f}, {700, 4.9397f}, {3150, 13.325f}};
  // Sizes 2 and 5 share a unit because both use the interval from 3 to 6: D = sqrt(18) = 4.243
  // gives 0.7285 + 0.0042 = 0.7327.
  for (const auto& c : cases) EXPECT_NEAR(GetToleranceUnit_viaEquotion_25346_89_table5(c.size), c.unit, 5e-5) << c.size;
  EXPECT_EQ(GetToleranceUnit_viaEquotion_25346_89_table5(3151), -11111.0f);
}

TEST(ToleranceTable, ToleranceUnitAgreesWithTheStandardFormula) {
  // i = 0.45 cbrt(D) + 0.001 D over the geometric mean of every interval up to 500 mm.
  const double bounds[] = {3, 6, 10, 18, 30, 50, 80, 120, 180, 250, 315, 400, 500};
  for (int k = 1; k < 13; ++k) {
    const double D = std::sqrt(bounds[k - 1] * bounds[k]);
    // Any size inside an interval must give the same unit, so the plain midpoint will do: 24
    // stands for 18 to 30, although D is 23.24.
    const float mid = static_cast<float>((bounds[k - 1] + bounds[k]) / 2);
    EXPECT_NEAR(GetToleranceUnit_viaEquotion_25346_89_table5(mid), 0.45 * std::cbrt(D) + 0.001 * D, 1e-4) << mid;
  }
}

TEST(ToleranceTable, IntervalsGradesAndTolerances) {
  EXPECT_EQ(GetSizeIntervalIndex_25346_89(3), 0);
  EXPECT_EQ(GetSizeIntervalIndex_25346_89(3.0001f), 1);
  EXPECT_EQ(GetSizeIntervalIndex_25346_89(6), 1);
  EXPECT_EQ(GetSizeIntervalIndex_25346_89(0), 0);
  EXPECT_EQ(GetSizeIntervalIndex_25346_89(-4), 0);
  EXPECT_EQ(GetSizeIntervalIndex_25346_89(3150), 20);
  EXPECT_EQ(GetSizeIntervalIndex_25346_89(3150.5f), -11111);

  // Size 25 falls in the interval up to 30, whose grade 7 is printed as 21 micrometres. Grade 12
  // on the next line is printed in millimetres already and must not be divided again.
  EXPECT_FLOAT_EQ(GetTolerance_viaQualitet_and_Size_25346_89(7, 25), 0.021f);
  EXPECT_FLOAT_EQ(GetTolerance_viaQualitet_and_Size_25346_89(12, 25), 0.21f);
  EXPECT_FLOAT_EQ(GetTolerance_viaQualitet_and_Size_25346_89(-1, 2), 0.0003f);
  EXPECT_FLOAT_EQ(GetTolerance_viaQualitet_and_Size_25346_89(14, 25), 0.52f);  // the primer's IT14
  EXPECT_FLOAT_EQ(GetTolerance_viaQualitet_and_Size_25346_89(18, 3150), 33.0f);
  EXPECT_EQ(GetTolerance_viaQualitet_and_Size_25346_89(19, 25), -11111.0f);
  EXPECT_EQ(GetTolerance_viaQualitet_and_Size_25346_89(7, 4000), -11111.0f);
  EXPECT_EQ(GetQualitetColumn_25346_89(-2), -11111);
  EXPECT_EQ(GetQualitetColumn_25346_89(0), 0);
}

TEST(ToleranceTable, GradeFromNumberOfUnits) {
  const struct {
    float units;
    std::int32_t grade;
  } cases[] = {{15.9f, 6}, {16, 7},      {2.69f, 2},
               {2.7f, 2},  {3.7f, 3},    {100000, 18},
               {0, 2},     {-5, 2},      {std::numeric_limits<float>::quiet_NaN(), 2},
               {2500, 18}, {2499.9f, 17}};
  // A threshold belongs to the grade it opens: 16 gives 7 and 15.9 still 6. Values below 2.7, and
  // NaN, get the lowest grade, 2.
  for (const auto& c : cases) EXPECT_EQ(GetQualitet_viaUnitsNumber_25346_89(c.units), c.grade) << c.units;
}
