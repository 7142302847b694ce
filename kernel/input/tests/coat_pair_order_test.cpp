// A coating and the surface it lies on may be named in either order on a
// line: both orders give the same pair, the coating (its number + 400) first
// and its base second, and the base's entry in the coating list is used up.
// A line of two surfaces that are no coating pair moves each surface with a
// coating to its coating's number.
#include "kernel/input/surface_kinds.h"
#include "kernel/input/tests/drawing_fixture.h"

#include <gtest/gtest.h>

namespace vz::kernel::input {
namespace {

using CoatPairs = testing::DrawingTest;

TEST_F(CoatPairs, EitherOrderGivesTheCoatingFirstAndUsesUpItsListEntry) {
  struct Case {
    int a, b;
    bool pair;
    int wantA, wantB;
    int listEntry;  // COATlist(1) afterwards
  };
  // Surface 3 has a coating (403); surface 9 has none.
  const Case cases[] = {
      {3, 403, true, 403, 3, -1},  // base first: swapped
      {403, 3, true, 403, 3, -1},  // coating first: as it stands
      {3, 9, false, 403, 9, 3},    // no pair: the coated surface moves to its coating
      {9, 3, false, 9, 403, 3},
      // a pair of a surface the list does not hold (used up by an earlier
      // line, or never listed): the pair stands, the list is left alone
      {9, 409, true, 409, 9, 3},
      {409, 9, true, 409, 9, 3},
  };
  for (const Case& c : cases) {
    COATlist(1) = 3;
    COATCount = 1;
    COATlistSaved(1) = 3;
    int a = c.a, b = c.b;
    EXPECT_EQ(NormalizeCoatPair(a, b), c.pair) << c.a << "," << c.b;
    EXPECT_EQ(a, c.wantA) << c.a << "," << c.b;
    EXPECT_EQ(b, c.wantB) << c.a << "," << c.b;
    EXPECT_EQ(COATlist(1), c.listEntry) << c.a << "," << c.b;
  }
  EXPECT_EQ(CoatPairOrder(3, 403), 1);
  EXPECT_EQ(CoatPairOrder(403, 3), -1);
  EXPECT_EQ(CoatPairOrder(3, 9), 0);
}

}  // namespace
}  // namespace vz::kernel::input
