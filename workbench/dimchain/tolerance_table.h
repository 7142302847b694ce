#pragma once
// The standard tolerances of the GOST 25346-89 system (tolerance values of the
// grades IT01 to IT18 for sizes up to 3150 mm) and the four questions the chain
// solver asks of them: the tolerance unit of a size, the size interval, the
// grade that fits a number of tolerance units, and the tolerance of a grade.
// Every value is in millimetres except the tolerance unit (micrometres).

#include <array>
#include <cstdint>

namespace vz::dimchain {

inline constexpr int SIZE_INTERVAL_COUNT = 21;
inline constexpr int QUALITET_COUNT = 20;
inline constexpr int UNITS_NUMBER_COUNT = 17;

/// Upper bounds of the size intervals, mm; interval 0 holds every size up to 3.
inline constexpr std::array<float, SIZE_INTERVAL_COUNT> SIZE_INTERVALS_25346_89 = {
    3, 6, 10, 18, 30, 50, 80, 120, 180, 250, 315, 400, 500, 630, 800, 1000, 1250, 1600, 2000, 2500, 3150};
/// The grade numbers of the columns: IT01 = -1, IT0 = 0, IT1..IT18 = 1..18.
inline constexpr std::array<std::int32_t, QUALITET_COUNT> QUALITETS_25346_89 = {-1, 0,  1,  2,  3,  4,  5,  6,  7,  8,
                                                                                9,  10, 11, 12, 13, 14, 15, 16, 17, 18};

/// A threshold of the number of tolerance units and the grade it opens.
struct TUnitsNumber {
  float units;
  std::int32_t qualitet;
};
inline constexpr std::array<TUnitsNumber, UNITS_NUMBER_COUNT> UNITS_NUMBER_25346_89 = {{
    {2.7f, 2},
    {3.7f, 3},
    {5, 4},
    {7, 5},
    {10, 6},
    {16, 7},
    {25, 8},
    {40, 9},
    {64, 10},
    {100, 11},
    {160, 12},
    {250, 13},
    {400, 14},
    {640, 15},
    {1000, 16},
    {1600, 17},
    {2500, 18},
}};

/// The tolerances in mm by size interval (row) and grade column (-1..18 as 0..19).
using TTolerance25346Table = std::array<std::array<float, QUALITET_COUNT>, SIZE_INTERVAL_COUNT>;
const TTolerance25346Table& TABLE1_25346_89();

/// The tolerance unit of a size in micrometres; -11111.0 with a notice over 3150 mm.
float GetToleranceUnit_viaEquotion_25346_89_table5(float size);
/// The size interval 0..20; -11111 over 3150 mm.
std::int32_t GetSizeIntervalIndex_25346_89(float size);
/// The grade itself for -1..18, else -11111.
std::int32_t GetQualitetColumn_25346_89(std::int32_t qualitet);
/// The tolerance in mm, or -11111.0 when the size or the grade is outside the table.
float GetTolerance_viaQualitet_and_Size_25346_89(std::int32_t qualitet, float size);
/// The finest grade (2..18) whose number of tolerance units does not exceed the value.
std::int32_t GetQualitet_viaUnitsNumber_25346_89(float units);

}  // namespace vz::dimchain
