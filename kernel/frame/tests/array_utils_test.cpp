/*
 * Pins down the array helpers: searches, duplicate detection, float equality, packed matrix
 * indexes and row sorting. Positions count from 1 and 0 means not found, while tables lie column
 * after column. The cases share no state and can run in any order.
 */
#include "kernel/frame/array_utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vz::kernel::frame {
namespace {

TEST(ArrayUtils, SearchesFindFirstLastAndSecond) {
  const std::vector<std::int16_t> a = {3, 5, 5};
  EXPECT_EQ(IsInSet(5, a, 3), 2);
  EXPECT_EQ(IsInSetFromEnd(5, a, 3), 3);
  EXPECT_EQ(IsInSetSecond(5, a, 3), 3);
  EXPECT_EQ(IsInSetSecond(3, a, 3), 0);
  for (int count : {3, 0, -1}) {
    EXPECT_EQ(IsInSet(4, a, count), 0);
    EXPECT_EQ(IsInSetFromEnd(4, a, count), 0);
    EXPECT_EQ(IsInSetSecond(4, a, count), 0);
  }
  EXPECT_EQ(IsInSet(5, a, 0), 0);
  EXPECT_EQ(IsInSet(5, a, 1), 0);  // only entries 1..count count
  // A count beyond the storage never reads outside it.
  EXPECT_EQ(IsInSet(7, a, 1000), 0);
  EXPECT_EQ(IsInSetFromEnd(5, a, 1000), 3);

  const std::vector<std::int32_t> b = {100000, -1, 100000};
  EXPECT_EQ(IsInSetInt4(100000, b, 3), 1);
  EXPECT_EQ(IsInSetFromEnd(100000, b, 3), 3);
  EXPECT_EQ(IsInSetInt4(2, b, 3), 0);
}

TEST(ArrayUtils, TwoKeysAndDuplicates) {
  const std::vector<std::int16_t> k1 = {1, 2, 1}, k2 = {6, 7, 7};
  EXPECT_EQ(IsInSet2Keys(1, 7, k1, k2, 3), 3);
  // Both keys occur, but at different positions; a match needs them at the same one.
  EXPECT_EQ(IsInSet2Keys(2, 6, k1, k2, 3), 0);
  // The value 2 repeats earlier, at 4, yet the answer is 5: the first element that has a repeat
  // decides, and the repeat's position is returned.
  EXPECT_EQ(FirstDuplicateInSet(std::vector<std::int16_t>{1, 2, 3, 2, 1}, 5), 5);
  EXPECT_EQ(FirstDuplicateInSet(std::vector<std::int16_t>{1, 2, 3, 2}, 4), 4);
  EXPECT_EQ(FirstDuplicateInSet(std::vector<std::int16_t>{1, 2, 3}, 3), 0);
  EXPECT_EQ(FirstDuplicateInSet(std::vector<std::int16_t>{}, 0), 0);
}

TEST(ArrayUtils, EQrealIsExactAwayFromZero) {
  EXPECT_TRUE(EQreal(0.0f, 5e-9f));
  EXPECT_FALSE(EQreal(0.0f, 2e-8f));
  // The second literal is the very next float after 1, so no tolerance applies here, unlike near
  // zero.
  EXPECT_FALSE(EQreal(1.0f, 1.0000001f));
  EXPECT_TRUE(EQreal(1.0f, 1.0f));
  EXPECT_TRUE(EQreal(-3e-9f, 3e-9f));
  EXPECT_FALSE(EQreal(0.25f, std::nextafter(0.25f, 1.0f)));
  EXPECT_TRUE(EQreal8(1.0, 1.0));
  EXPECT_FALSE(EQreal8(1.0, std::nextafter(1.0, 2.0)));
  EXPECT_TRUE(EQreal8(0.0, std::numeric_limits<double>::denorm_min()));
}

TEST(ArrayUtils, PackedIndexOfTheThreeModes) {
  EXPECT_EQ(PackedIndex(2, 3, 4, 0), 2 + 4 * 2);
  EXPECT_EQ(PackedIndex(2, 3, 4, -5), 10);
  // Symmetric storage keeps the upper triangle by columns: column 3 starts after 1 + 2 = 3 cells,
  // so row 2 is cell 5, and swapped indexes reach the same cell.
  EXPECT_EQ(PackedIndex(2, 3, 4, 1), 2 + 3);
  EXPECT_EQ(PackedIndex(3, 2, 4, 1), 2 + 3);
  EXPECT_EQ(PackedIndex(3, 3, 4, 1), 6);
  EXPECT_EQ(PackedIndex(3, 3, 4, 2), 3);
  // Mode 7 acts like mode 2, where cells off the diagonal are not stored and give 0.
  EXPECT_EQ(PackedIndex(3, 2, 4, 7), 0);
}

TEST(ArrayUtils, SortRowsByKeyKeepsEqualKeysInOrder) {
  // Full 3 x 2 table, column after column: rows (11,12), (21,22), (31,32).
  const std::vector<std::int16_t> full = {11, 21, 31, 12, 22, 32};
  std::vector<std::int16_t> out;
  SortRowsByKey(full, std::vector<std::int16_t>{30, 10, 20}, out, 3, 2, 0);
  // Ascending keys 10, 20, 30 take rows 2, 3, 1, and each column is reordered alike.
  EXPECT_EQ(out, (std::vector<std::int16_t>{21, 31, 11, 22, 32, 12}));

  const std::vector<std::int16_t> diag = {1, 2, 3};
  SortRowsByKey(diag, std::vector<std::int16_t>{30, 10, 20}, out, 3, 3, 2);
  // Only rows move, so the result is a full table and no longer diagonal.
  EXPECT_EQ(out, (std::vector<std::int16_t>{0, 0, 1, 2, 0, 0, 0, 3, 0}));

  SortRowsByKey(full, std::vector<std::int16_t>{5, -1, 5}, out, 3, 2, 0);
  EXPECT_EQ(out, (std::vector<std::int16_t>{21, 11, 31, 22, 12, 32}));

  // Symmetric storage: (1,1)=1 (1,2)=2 (2,2)=3.
  SortRowsByKey(std::vector<std::int16_t>{1, 2, 3}, std::vector<std::int16_t>{2, 1}, out, 2, 2, 1);
  // The full rows are (1,2) and (2,3); swapped and read by columns they give 2, 1, 3, 2.
  EXPECT_EQ(out, (std::vector<std::int16_t>{2, 1, 3, 2}));

  // One column: the output still has room for the 2n keys and rows.
  SortRowsByKey(std::vector<std::int16_t>{7, 8}, std::vector<std::int16_t>{2, 1}, out, 2, 1, 0);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], 8);
  EXPECT_EQ(out[1], 7);

  // A source shorter than the table gives 0 for what it lacks.
  SortRowsByKey(std::vector<std::int16_t>{1}, std::vector<std::int16_t>{1, 2}, out, 2, 2, 0);
  EXPECT_EQ(out, (std::vector<std::int16_t>{1, 0, 0, 0}));
}

}  // namespace
}  // namespace vz::kernel::frame
