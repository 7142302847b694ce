/*
 * Checks how dimension letters, type codes and surface numbers are turned into each other and into
 * four-character names, and how a table number is looked up in two lists. The names depend on the
 * global options, so they are cleared around those checks.
 */
#include "kernel/input/dim_types.h"

#include "kernel/frame/halt.h"
#include "kernel/frame/options.h"
#include "kernel/input/dbf_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace vz::kernel::input {
namespace {

TEST(DimTypes, LettersAndCodes) {
  struct Case {
    char letter;
    int code;
  };
  // Case counts: 'b' is 7, but 'B' and 'd' are unknown and give -10000.
  const Case cases[] = {{' ', 3}, {'L', 3}, {'D', 4},      {'R', 5},      {'=', 6},   {'T', 6},   {'K', 1},
                        {'Z', 2}, {'b', 7}, {'B', -10000}, {'d', -10000}, {'C', 200}, {'P', 400}, {'X', -10000}};
  for (const Case& c : cases) EXPECT_EQ(DimTypeByLetter(c.letter), c.code) << c.letter;

  EXPECT_EQ(DimLetterByKind(-2, 1), '=');
  EXPECT_EQ(DimLetterByKind(-2, 0), 'T');
  EXPECT_EQ(DimLetterByKind(1, 1), ' ');
  EXPECT_EQ(DimLetterByKind(0.5f, 0), 'L');
  EXPECT_EQ(DimLetterByKind(2, 1), 'D');
  EXPECT_EQ(DimLetterByKind(-1, 0), 'R');
}

TEST(DimTypes, Designations) {
  frame::clearOptions();
  EXPECT_EQ(MakeDimName(5, 2, 3, 8), "D5  ");
  // Surfaces 200 apart (12 and 212) give C, and 400 apart (412 and 12) give P.
  EXPECT_EQ(MakeDimName(5, 1, 12, 212), "C5  ");
  EXPECT_EQ(MakeDimName(5, 1, 412, 12), "P5  ");
  EXPECT_EQ(MakeDimName(42, -1, 1, 2), "R42 ");
  EXPECT_EQ(MakeDimName(123, -2, 1, 2), "T123");
  EXPECT_EQ(MakeDimName(100, 1, 1, 2), "L100");
  EXPECT_EQ(MakeDimName(99, 1, 1, 2), "L99 ");
  // Three places are left after the letter, so 1000 is starred out.
  EXPECT_EQ(MakeDimName(1000, 1, 1, 2), "L***");
  frame::Opt.PRINBIEN = 1;
  EXPECT_EQ(MakeDimName(7, 2, 12, 212), "b7  ");
  frame::clearOptions();
}

TEST(DimTypes, ChainTableNumbers) {
  frame::clearOptions();
  const std::vector<TmrPair> dims{{3, 30}, {5, 50}};
  const std::vector<TmrPair> allowances{{5, 500}, {8, 800}};
  // Starts as true so that the first lookup has to clear it.
  bool second = true;
  EXPECT_EQ(GetTMR(5, dims, allowances, second), 50);  // in both lists: the first list's value
  EXPECT_FALSE(second);
  EXPECT_EQ(GetTMR(8, dims, allowances, second), 800);
  EXPECT_TRUE(second);

  std::vector<std::string> debug;
  ReferenceDebugLine = [&](std::string_view line) { debug.emplace_back(line); };
  frame::DebugSwitch = true;
  EXPECT_THROW(GetTMR(9, dims, allowances, second), frame::KernelStop);  // E999
  // Removed before the ASSERT, as it refers to the local list.
  ReferenceDebugLine = nullptr;
  frame::clearOptions();
  ASSERT_EQ(debug.size(), 3u);
  EXPECT_EQ(debug[1], "    3  30   5  50");
  EXPECT_EQ(debug[2], "    5 500   8 800");
}

}  // namespace
}  // namespace vz::kernel::input
