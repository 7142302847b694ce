/*
 * Checks the spacing, rounding and range helpers for drawing coordinates, and the numbering that
 * packs part and surface into one integer as part * 10000 + surface.
 */
#include "workbench/dimchain/assembly_layout.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vz::dimchain;

TEST(AssemblyLayout, SpreadScaleAndRange) {
  TIntArr a{-5, -5, 10};
  // A negative start is raised to 0, and each next value to at least its predecessor plus the gap.
  EXPECT_EQ(Spread_IntList(a, 40), (TIntArr{0, 40, 80}));
  TIntArr b{0, 100};
  EXPECT_EQ(Spread_IntList(b, 40), (TIntArr{0, 100}));
  TIntArr c{3, 1, 50};
  EXPECT_EQ(Spread_IntList(c, 10), (TIntArr{3, 13, 50}));
  TIntArr empty;
  EXPECT_TRUE(Spread_IntList(empty, 40).empty());

  // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
  EXPECT_EQ(Scale_FloatList_To_IntList({2.5f, 3.5f, -2.5f, 1.4f}, 1), (TIntArr{2, 4, -2, 1}));
  EXPECT_EQ(Scale_FloatList_To_IntList({10.0f, 12.5f}, 2), (TIntArr{20, 25}));
  EXPECT_FLOAT_EQ(Get_FloatList_Range({3.0f}), 0.0f);
  EXPECT_FLOAT_EQ(Get_FloatList_Range({-2.0f, 7.5f, 1.0f}), 9.5f);
  EXPECT_FLOAT_EQ(Get_FloatList_Range({}), -131070.0f);
}

TEST(AssemblyLayout, SurfaceNumbersWithPartNumbers) {
  const struct {
    std::int32_t id, part, surf;
    const char* dot;
  } cases[] = {{20012, 2, 12, "2.12"}, {7, 0, 7, "7"}, {-10003, -1, -3, "-1.-3"}, {10000, 1, 0, "1.0"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Get_AliasID_Part(c.id), c.part) << c.id;
    EXPECT_EQ(Get_AliasID_Surf(c.id), c.surf) << c.id;
    EXPECT_EQ(Get_Alias_DOT_SurfID(c.id), c.dot) << c.id;
  }
  EXPECT_EQ(Make_AliasIDbaseSURF(22), 220000);
  // 300000 * 10000 is 3e9, beyond a signed 32-bit integer.
  EXPECT_THROW(Make_AliasIDbaseSURF(300000), std::overflow_error);
}
