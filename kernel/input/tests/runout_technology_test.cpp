#include "kernel/input/runout_technology.h"

#include "kernel/input/surface_kinds.h"
#include "kernel/input/technology_line.h"
#include "kernel/input/technology_tables.h"
#include "kernel/input/tests/drawing_fixture.h"

#include <gtest/gtest.h>

namespace vz::kernel::input {
namespace {

class RunoutTechnology : public testing::DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    clearTechnologyTables();
    frame::Opt.PRINBIEN = 1;
    frame::FreeGradeIndexBlank = 15;
    // Faces 1, 5, 9 and the shaft 20 of the drawing, axis 30.
    LKCount = 0;
    for (auto [s, flag] : {std::pair{1, 1}, {5, 1}, {9, 1}, {20, -1}, {30, 0}}) {
      ++LKCount;
      LK(LKCount) = s;
      VL(LKCount) = flag;
      IL = LKCount;
    }
  }
  void TearDown() override {
    clearTechnologyTables();
    DrawingTest::TearDown();
  }
  /// Stores line n as the reader does and runs the runout step on it.
  int store(int n, int nop, int NR, int KR, int BR, float value, RunoutOperationBase& op) {
    TtrDims& t = TTR_DIMS;
    t.NTTR = n;
    t.NOP(n) = nop;
    t.TK(n) = KR;
    t.TH(n) = BR;
    t.BOZ(n) = value;
    t.IDTTRRAW(n) = 10 + n;
    runoutLineStored(n, NR, KR, BR, nop, 10 + n, op);
    return BR;
  }
};

TEST_F(RunoutTechnology, LinesOfAnOperationTakeItsBase) {
  RunoutOperationBase op;
  store(1, 0, 1, 9, 1, 0.05f, op);
  EXPECT_EQ(store(2, 20, 1, 9, 5, 0.02f, op), 5);
  EXPECT_EQ(store(3, 20, 1, 20, 0, 0.02f, op), 5);
  EXPECT_EQ(store(4, 20, 5, 9, 0, 0.02f, op), 5);
  EXPECT_EQ(TTR_DIMS.TH(4), 5);
  EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(codes());
}

TEST_F(RunoutTechnology, MissingBasesAndAxes) {
  frame::Opt.AUTOGENERBIENBASE = 0;
  RunoutOperationBase op;
  store(1, 0, 1, 9, 0, 0.05f, op);
  EXPECT_EQ(store(2, 20, 1, 9, 0, 0.02f, op), 0);
  EXPECT_EQ(codes(), (std::vector<std::string>{"TB00", "T662"}));
  EXPECT_EQ(messages[0].row, 12);
  EXPECT_EQ(messages[0].col, 2);
  messages.clear();
  store(3, 30, 1, 30, 9, 0.02f, op);  // measured surface an axis
  ASSERT_EQ(codes(), std::vector<std::string>{"T050"});
  EXPECT_EQ(messages[0].ints, (std::vector<int>{9, 30, 30}));
  EXPECT_EQ(messages[0].col, 5);
}

TEST_F(RunoutTechnology, BlankRunoutsWithoutValueAndTheirRecords) {
  frame::Opt.BIEN_ZAG_MODE = 1;
  frame::Opt.BIEN_ZAG_VALUE = 0.05f;
  RunoutOperationBase op;
  store(1, 0, 1, 9, 0, 0.0f, op);
  store(2, 0, 1, 5, 1, 0.03f, op);
  store(3, 10, 1, 5, 9, 0.02f, op);
  EXPECT_FLOAT_EQ(TTR_DIMS.BOZ(1), -0.05f);
  EXPECT_EQ(TTR_DIMS.NRBIEN(1), 1);
  makeBlankRunoutRecords();
  EXPECT_EQ(NOPZAG, 0);
  ASSERT_EQ(NBIEN_DIM_LINES, 2);
  EXPECT_EQ(frame::trimRight(BIEN_DIM_LINES(1)),
            R"( (("NOP" .       0 )("DNAME" . "b1"        )("DTYPE" .      77 )("NR" .       0 )("KR" .       9 ))"
            R"(("DIR" .  -11111 )("NOM" . "-0.050"    )("DWGNAME" . "VORTENA-Z" )("IDTTRRAW" .      11 ))"
            R"(("CMD" .       0 )("MOD" . ACADTTR)))");
  EXPECT_NE(BIEN_DIM_LINES(2).find(R"(("DTYPE" .       7 )("NR" .       1 )("KR" .       5 ))"), std::string::npos);
  EXPECT_EQ(BIEN_DIM_LINES(2).size(), kTtrFileLineWidth);
  // The records are those of the technology in hand, made anew each time.
  makeBlankRunoutRecords();
  EXPECT_EQ(NBIEN_DIM_LINES, 2);
  // The records are those of the technology in hand, made anew each time.
  makeBlankRunoutRecords();
  EXPECT_EQ(NBIEN_DIM_LINES, 2);

  // Without BIEN_ZAG_MODE a blank runout without value takes the blank's grade.
  frame::Opt.BIEN_ZAG_MODE = 0;
  store(1, 0, 1, 9, 0, 0.0f, op);
  EXPECT_EQ(TTR_DIMS.KT(1), 15);
}

TEST_F(RunoutTechnology, BaseUnknownToTheDrawing) {
  frame::FirstDirection = 1;
  SurfDirPairs(1) = {5, 1};
  SurfDirPairCount = 1;
  EXPECT_EQ(runoutBaseCheck(5, 9, 20, 12, 0), 5);
  EXPECT_EQ(runoutBaseCheck(7, 9, 20, 12, 0), 0);
  EXPECT_EQ(runoutBaseCheck(7, 9, 0, 13, 0), 0);
  EXPECT_EQ(runoutBaseCheck(0, 9, 20, 14, 0), 0);
  EXPECT_EQ(codes(), (std::vector<std::string>{"WT01", "WZ01"}));
  EXPECT_EQ(messages[0].ints, (std::vector<int>{7, 9, 1, 20}));
  EXPECT_EQ(messages[1].col, 2);
}

// A technology line whose surface the drawing read does not know is left
// out without a word only in runout mode of a run of one chosen direction;
// a run of all directions (-1), or one whose first direction is the mark
// -13, names it.
TEST_F(RunoutTechnology, LinesOfOtherDirectionsAreLeftOutOnlyForAChosenDirection) {
  const struct {
    int prinbien, first;
    bool leftOut;
  } cases[] = {{1, 0, true}, {1, 3, true},  {1, -1, false}, {1, -13, false},
               {2, 2, true}, {0, 2, false}, {0, -1, false}};
  for (const auto& c : cases) {
    frame::Opt.PRINBIEN = c.prinbien;
    frame::FirstDirection = c.first;
    EXPECT_EQ(runoutDirectionFilter(), c.leftOut) << c.prinbien << " " << c.first;
  }
  frame::FirstDirection = -1;
}

TEST_F(RunoutTechnology, PlanResetEmptiesSurfacesAndBases) {
  partSurfacesAppend(5, 1);
  existsBASES(1) = 5;
  existsBASESCount = 1;
  resetRunoutPlan();
  EXPECT_TRUE(partSurfaces().empty());
  EXPECT_EQ(existsBASESCount, 0);
  EXPECT_EQ(existsBASES(1), 0);
}

}  // namespace
}  // namespace vz::kernel::input
