/*
 * Answers tolerance questions from one printed table and two formulas. The table is converted to
 * millimetres on first use; a lookup then turns the size into a row and the grade into a column
 * and reads the cell. The tolerance unit is computed from the bounds of the size interval instead.
 * Input outside the table gives the not-set values, which callers must test for before calculating
 * with the result.
 */
#include "workbench/dimchain/tolerance_table.h"

#include "workbench/dimchain/chain_markers.h"
#include "workbench/os/dialog_service.h"

#include <cmath>

namespace vz::dimchain {

namespace {

// The standard's table 1 as it is printed: micrometres for IT01..IT11, millimetres from IT12 on.
constexpr int kMicrometreColumns = 13;
// Rows follow SIZE_INTERVALS_25346_89 and columns follow QUALITETS_25346_89, so a change to either
// needs the same change here. A row with too few values would still compile, its missing cells
// being zero.
constexpr float kSourceTable[SIZE_INTERVAL_COUNT][QUALITET_COUNT] = {
    {0.3, 0.5, 0.8, 1.2, 2, 3, 4, 6, 10, 14, 25, 40, 60, 0.1, 0.14, 0.25, 0.4, 0.6, 1, 1.4},
    {0.4, 0.6, 1, 1.5, 2.5, 4, 5, 8, 12, 18, 30, 48, 75, 0.12, 0.18, 0.3, 0.48, 0.75, 1.2, 1.8},
    {0.4, 0.6, 1, 1.5, 2.5, 4, 6, 9, 15, 22, 36, 58, 90, 0.15, 0.22, 0.36, 0.58, 0.9, 1.5, 2.2},
    {0.5, 0.8, 1.2, 2, 3, 5, 8, 11, 18, 27, 43, 70, 110, 0.18, 0.27, 0.43, 0.7, 1.1, 1.8, 2.7},
    {0.6, 1, 1.5, 2.5, 4, 6, 9, 13, 21, 33, 52, 84, 130, 0.21, 0.33, 0.52, 0.84, 1.3, 2.1, 3.3},
    {0.6, 1, 1.5, 2.5, 4, 7, 11, 16, 25, 39, 62, 100, 160, 0.25, 0.39, 0.62, 1, 1.6, 2.5, 3.9},
    {0.8, 1.2, 2, 3, 5, 8, 13, 19, 30, 46, 74, 120, 190, 0.3, 0.46, 0.74, 1.2, 1.9, 3, 4.6},
    {1, 1.5, 2.5, 4, 6, 10, 15, 22, 35, 54, 87, 140, 220, 0.35, 0.54, 0.87, 1.4, 2.2, 3.5, 5.4},
    {1.2, 2, 3.5, 5, 8, 12, 18, 25, 40, 63, 100, 160, 250, 0.4, 0.63, 1, 1.6, 2.5, 4, 6.3},
    {2, 3, 4.5, 7, 10, 14, 20, 29, 46, 72, 115, 185, 290, 0.46, 0.72, 1.15, 1.85, 2.9, 4.6, 7.2},
    {2.5, 4, 6, 8, 12, 16, 23, 32, 52, 81, 130, 210, 320, 0.52, 0.81, 1.3, 2.1, 3.2, 5.2, 8.1},
    {3, 5, 7, 9, 13, 18, 25, 36, 57, 89, 140, 230, 360, 0.57, 0.89, 1.4, 2.3, 3.6, 5.7, 8.9},
    {4, 6, 8, 10, 15, 20, 27, 40, 63, 97, 155, 250, 400, 0.63, 0.97, 1.55, 2.5, 4, 6.3, 9.7},
    {4.5, 6, 9, 11, 16, 22, 30, 44, 70, 110, 175, 280, 440, 0.7, 1.1, 1.75, 2.8, 4.4, 7, 11},
    {5, 7, 10, 13, 18, 25, 35, 50, 80, 125, 200, 320, 500, 0.8, 1.25, 2, 3.2, 5, 8, 12.5},
    {5.5, 8, 11, 15, 21, 29, 40, 56, 90, 140, 230, 360, 560, 0.9, 1.4, 2.3, 3.6, 5.6, 9, 14},
    {6.5, 9, 13, 18, 24, 34, 46, 66, 105, 165, 260, 420, 660, 1.05, 1.65, 2.6, 4.2, 6.6, 10.5, 16.5},
    {8, 11, 15, 21, 29, 40, 54, 78, 125, 195, 310, 500, 780, 1.25, 1.95, 3.1, 5, 7.8, 12.5, 19.5},
    {9, 13, 18, 25, 35, 48, 65, 92, 150, 230, 370, 600, 920, 1.5, 2.3, 3.7, 6, 9.2, 15, 23},
    {11, 15, 22, 30, 41, 57, 77, 110, 175, 280, 440, 700, 1100, 1.75, 2.8, 4.4, 7, 11, 17.5, 28},
    {13, 18, 26, 36, 50, 69, 93, 135, 210, 330, 540, 860, 1350, 2.1, 3.3, 5.4, 8.6, 13.5, 21, 33},
};

// Must equal the last bound in SIZE_INTERVALS_25346_89.
constexpr float kMaxTableSize = 3150.0f;

// Brings both printed units to millimetres. In the row up to 30 mm, column 12 holds 130 and
// becomes 0.13, while column 13 holds 0.21 and is copied as it is.
TTolerance25346Table makeMillimetreTable() {
  TTolerance25346Table t{};
  for (int r = 0; r < SIZE_INTERVAL_COUNT; ++r)
    for (int c = 0; c < QUALITET_COUNT; ++c)
      t[r][c] = c < kMicrometreColumns ? kSourceTable[r][c] / 1000.0f : kSourceTable[r][c];
  return t;
}

}  // namespace

const TTolerance25346Table& TABLE1_25346_89() {
  // Built once, at the first call; the returned reference stays valid until the program ends.
  static const TTolerance25346Table table = makeMillimetreTable();
  return table;
}

// Takes the first upper bound not below the size, so a bound belongs to its own interval: 3 gives
// 0 and 3.0001 gives 1. Zero and negative sizes also give 0. NaN fails each comparison and ends as
// not set, like a size over 3150.
std::int32_t GetSizeIntervalIndex_25346_89(float size) {
  for (int k = 0; k < SIZE_INTERVAL_COUNT; ++k)
    if (SIZE_INTERVALS_25346_89[k] >= size) return k;
  return DC_NOT_SET_INT;
}

// Validates the grade and returns it unchanged. It is not yet an array column, because the grades
// start at -1.
std::int32_t GetQualitetColumn_25346_89(std::int32_t qualitet) {
  for (const auto q : QUALITETS_25346_89)
    if (q == qualitet) return q;
  return DC_NOT_SET_INT;
}

float GetTolerance_viaQualitet_and_Size_25346_89(std::int32_t qualitet, float size) {
  const std::int32_t row = GetSizeIntervalIndex_25346_89(size);
  const std::int32_t col = GetQualitetColumn_25346_89(qualitet);
  // Has to come before the lookup, since the not-set value is no valid index. No notice is shown
  // here, unlike in the tolerance unit function.
  if (row == DC_NOT_SET_INT || col == DC_NOT_SET_INT) return DC_NOT_SET_REAL;
  // The + 1 maps grade -1 to column 0 and grade 18 to column 19.
  return TABLE1_25346_89()[row][col + 1];
}

std::int32_t GetQualitet_viaUnitsNumber_25346_89(float units) {
  // Searching down from the coarsest grade makes the first threshold not above the value the right
  // one, which relies on the list being in ascending order. For 15.9 the entry 16 is passed over
  // and 10 matches, giving grade 6.
  for (int k = UNITS_NUMBER_COUNT - 1; k >= 0; --k)
    if (UNITS_NUMBER_25346_89[k].units <= units) return UNITS_NUMBER_25346_89[k].qualitet;
  return UNITS_NUMBER_25346_89[0].qualitet;  // below the first threshold, or not a number
}

float GetToleranceUnit_viaEquotion_25346_89_table5(float size) {
  if (size > kMaxTableSize) {
    os::ShowMessage_and_LOG("COLLISION > 3150!!! GetToleranceUnit_viaEquotion_25346_89_table5");
    return DC_NOT_SET_REAL;
  }
  // The interval's lower bound is needed, so the search starts at 1: sizes up
  // to 6 mm all take the interval from 3 to 6 mm.
  int k = 1;
  while (k < SIZE_INTERVAL_COUNT - 1 && SIZE_INTERVALS_25346_89[k] < size) ++k;
  // The geometric mean of the interval's bounds stands for every size in it: for 25 mm it is
  // sqrt(18 * 30) = 23.24.
  const float D = std::sqrt(SIZE_INTERVALS_25346_89[k - 1] * SIZE_INTERVALS_25346_89[k]);
  const long double d = D;
  // As 500 is itself an interval bound, no interval is split between the two formulas. For 25 mm
  // this gives 1.2842 + 0.0232 = 1.3074; for 700 mm the line below gives 0.004 * 709.93 + 2.1 =
  // 4.9397.
  if (size <= 500.0f) return static_cast<float>(0.45L * std::cbrt(d) + 0.001L * d);
  return static_cast<float>(0.004L * d + 2.1L);
}

}  // namespace vz::dimchain
