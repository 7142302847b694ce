#include "kernel/plan/blank_part.h"

#include "kernel/input/dbf_table.h"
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

// With a tolerance field the grade comes from the ISO 286 table at the size
// between the two surfaces' whole coordinates (10 s, see SetUp). A field of
// 0.1 mm is IT10 at 30..50 mm (0.100), lies between IT10 0.084 and IT11 0.130
// at 18..30 mm (IT10), and between IT9 0.074 and IT10 0.120 at 50..80 mm (IT9).
TEST_F(BlankPartTest, AToleranceFieldGivesTheGradeAtTheDistanceOfTheSurfaces) {
  input::SetDBFdir(std::string(VZ_BIN_DIR) + "/EXT");
  struct Case {
    int th, tk;
    int grade;
  };
  for (const Case c : {Case{1, 5, 10},    // 50 - 10 = 40
                       Case{5, 1, 10},    // the same size measured the other way
                       Case{3, 5, 10},    // 50 - 30 = 20
                       Case{1, 7, 9}}) {  // 70 - 10 = 60
    SCOPED_TRACE(std::to_string(c.th) + " -> " + std::to_string(c.tk));
    clearPlanTables();  // the coordinates stay
    blankDims({{5, c.th, c.tk, 14, 0.0f, -0.1f}});
    SaveZAGOT_IT();
    EXPECT_EQ(blankList(), (std::vector<std::pair<int, int>>{{c.th, c.grade}, {c.tk, c.grade}, {EMPTY_CELL, 0}}));
  }
  EXPECT_TRUE(codes().empty()) << report();
}

// The blank's surface table has 1000 places; an entry is added only while the
// place after it stays free, and a surface that does not fit is named.
TEST_F(BlankPartTest, AFullBlankTableNamesTheSurfaceItCannotTake) {
  ZAGOTsurfITsize = 997;  // the earlier directions' blocks end here
  blankDims({{5, 1, 5, 14}, {5, 1, 7, 12}, {5, 1, 9, 11}});
  SaveZAGOT_IT();
  EXPECT_EQ(ZAGOTsurfITsize, 1000);
  EXPECT_EQ(ZAGOTsurfIT(997).sID, 1);
  EXPECT_EQ(ZAGOTsurfIT(998).sID, 5);
  EXPECT_EQ(ZAGOTsurfIT(999).sID, 7);
  EXPECT_EQ(pairs(), (std::vector<std::pair<int, int>>{{1, 5}, {1, 7}, {5, 1}}));
  EXPECT_EQ(codes(), std::vector<std::string>{"WPZC"});
  EXPECT_NE(report().find("(1000 мест): поверхность 9 не учтена"), std::string::npos) << report();

  // No slot left for a new block: the direction's first base is named.
  log.clear();
  blankDims({{5, 2, 8, 16}});
  SaveZAGOT_IT();
  EXPECT_EQ(ZAGOTsurfITsize, 1000);
  EXPECT_EQ(savedZAGsize, 3);
  EXPECT_NE(report().find("(1000 мест): поверхность 2 не учтена"), std::string::npos) << report();
}

// The list of blank dimensions holds 400 pairs: with 399 taken the first
// dimension of the blank is the last one kept; each later one, and the
// block's closing pair back to the base, is named.
TEST_F(BlankPartTest, AFullListOfBlankDimensionsNamesTheDimensionsItCannotTake) {
  savedZAGsize = 399;
  blankDims({{5, 1, 5, 14}, {5, 1, 7, 12}, {5, 5, 9, 11}});
  SaveZAGOT_IT();
  EXPECT_EQ(savedZAGsize, 400);
  EXPECT_EQ(savedZAGKH(400), 1);
  EXPECT_EQ(savedZAGKK(400), 5);
  EXPECT_EQ(codes(), (std::vector<std::string>{"WPZS", "WPZS", "WPZS"}));
  EXPECT_NE(report().find("(400 мест): размер 1 - 7 не учтен"), std::string::npos) << report();
  EXPECT_NE(report().find("(400 мест): размер 5 - 9 не учтен"), std::string::npos) << report();
  EXPECT_NE(report().find("(400 мест): размер 5 - 1 не учтен"), std::string::npos) << report();
}

// The kernel clears the plan tables before every calculation: the next
// calculation in the same process lists only its own blank surfaces and
// dimensions.
TEST_F(BlankPartTest, TheNextCalculationListsOnlyItsOwnBlank) {
  blankDims({{5, 1, 5, 14}, {5, 1, 7, 12}});
  SaveZAGOT_IT();
  ASSERT_EQ(pairs().size(), 3u);
  clearPlanTables();
  blankDims({{5, 2, 8, 16}});
  SaveZAGOT_IT();
  --ZAGOTsurfITsize;  // the runners' lowering after the last direction
  EXPECT_EQ(blankList(), (std::vector<std::pair<int, int>>{{2, 16}, {8, 16}}));
  EXPECT_EQ(pairs(), (std::vector<std::pair<int, int>>{{2, 8}, {8, 2}}));
}

TEST_F(BlankPartTest, CoordinateIsTakenAsAWholeNumber) {
  EXPECT_EQ(GetSurfCoordXY(3), 30);
  EXPECT_EQ(GetSurfCoordXY(9), 90);
  // A surface of the last direction slot has its coordinate too.
  contour::surfListXY[contour::kDirSlotCount - 1](1) = 12;
  contour::surfCoordXY[contour::kDirSlotCount - 1](1) = 55.9f;
  EXPECT_EQ(GetSurfCoordXY(12), 55);
}

}  // namespace
}  // namespace vz::kernel::plan::testing
