#include "kernel/plan/blank_part.h"

#include "kernel/input/technology_tables.h"
#include "kernel/plan/tests/plan_fixture.h"

namespace vz::kernel::plan::testing {
namespace {

struct BlankDim {
  int nop, th, tk, kt;
  float bo = 0.0f, ho = 0.0f;
};

class BlankPartTest : public PlanTest {
 protected:
  void SetUp() override {
    PlanTest::SetUp();
    // Surfaces 1..9 at coordinates 10 s in direction slot 1.
    for (int s = 1; s <= 9; ++s) {
      contour::surfListXY[0](s) = s;
      contour::surfCoordXY[0](s) = 10.0f * static_cast<float>(s) + 0.7f;
    }
    frame::FreeGradeIndexBlank = 15;
  }
  static void blankDims(const std::vector<BlankDim>& dims) {
    auto& t = input::TTR_DIMS;
    t.NTTR = static_cast<int>(dims.size());
    for (int i = 1; i <= t.NTTR; ++i) {
      const BlankDim& d = dims[static_cast<std::size_t>(i - 1)];
      t.NOP(i) = d.nop;
      t.TH(i) = d.th;
      t.TK(i) = d.tk;
      t.KT(i) = d.kt;
      t.BOZ(i) = d.bo;
      t.HOZ(i) = d.ho;
    }
  }
  static std::vector<std::pair<int, int>> blankList() {
    std::vector<std::pair<int, int>> v;
    for (int k = 1; k <= ZAGOTsurfITsize; ++k) v.emplace_back(ZAGOTsurfIT(k).sID, ZAGOTsurfIT(k).IT);
    return v;
  }
  static std::vector<std::pair<int, int>> pairs() {
    std::vector<std::pair<int, int>> v;
    for (int k = 1; k <= savedZAGsize; ++k) v.emplace_back(savedZAGKH(k), savedZAGKK(k));
    return v;
  }
};

TEST_F(BlankPartTest, TwoDirectionsMakeTwoBlocksEachWithItsBaseSlot) {
  blankDims({{5, 1, 5, 14}, {5, 1, 7, 12}});
  SaveZAGOT_IT();
  blankDims({{5, 2, 8, 16}});
  SaveZAGOT_IT();
  --ZAGOTsurfITsize;  // the runners' lowering after the last direction
  EXPECT_EQ(ZAGOTsurfITsize, 5);
  EXPECT_EQ(blankList(), (std::vector<std::pair<int, int>>{{1, 14}, {5, 14}, {7, 12}, {2, 16}, {8, 16}}));
  EXPECT_EQ(pairs(), (std::vector<std::pair<int, int>>{{1, 5}, {1, 7}, {5, 1}, {2, 8}, {8, 2}}));
}

TEST_F(BlankPartTest, RepeatedSurfaceAddsOnlyItsPairAndALaterOperationEndsTheBlank) {
  blankDims({{5, 1, 5, 0}, {5, 7, 5, 11}, {10, 1, 9, 8}});
  SaveZAGOT_IT();
  // The grade comes from the blank's free grade when the dimension gives none.
  EXPECT_EQ(blankList(), (std::vector<std::pair<int, int>>{{1, 15}, {5, 15}, {EMPTY_CELL, 0}}));
  EXPECT_EQ(pairs(), (std::vector<std::pair<int, int>>{{1, 5}, {7, 5}, {5, 1}}));
}

TEST_F(BlankPartTest, CoordinateIsTakenAsAWholeNumber) {
  EXPECT_EQ(GetSurfCoordXY(3), 30);
  EXPECT_EQ(GetSurfCoordXY(9), 90);
}

}  // namespace
}  // namespace vz::kernel::plan::testing
