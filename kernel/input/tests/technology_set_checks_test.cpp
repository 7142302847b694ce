#include "kernel/input/technology_set_checks.h"

#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/grade_names.h"
#include "kernel/input/technology_completion.h"
#include "kernel/input/tests/technology_fixture.h"

namespace vz::kernel::input::testing {
namespace {

// The drawing of direction 0 of the example shaft (root 1, faces 5 and 3)
// and technological dimensions given column by column.
class TechnologySetTest : public TechnologyTest {
 protected:
  void SetUp() override {
    TechnologyTest::SetUp();
    TKR_DIMS.Ik = 2;
    TKR_DIMS.KH(1) = 1;
    TKR_DIMS.KK(1) = 5;
    TKR_DIMS.KK(2) = 3;
    TKR_DIMS.TKRROW(1) = 3;
    TKR_DIMS.TKRROW(2) = 4;
    TableDirection = 0;
  }
  void dims(std::initializer_list<std::array<int, 3>> opStartEnd, std::initializer_list<float> z = {}) {
    TtrDims& t = TTR_DIMS;
    t.NTTR = 0;
    for (const auto& d : opStartEnd) {
      ++t.NTTR;
      t.NOP(t.NTTR) = d[0];
      t.TH(t.NTTR) = d[1];
      t.TK(t.NTTR) = d[2];
      t.TTR(t.NTTR) = t.NTTR;
      t.Z(t.NTTR) = 0.0f;
    }
    int i = 0;
    for (float v : z) t.Z(++i) = v;
  }
};

TEST_F(TechnologySetTest, ASurfaceOutsideThePartIsMarkedAtItsEndSurfaceCell) {
  dims({{{0, 1, 5}}, {{5, 1, 9}}});
  TestT_Links();
  ASSERT_EQ(codes(), std::vector<std::string>{"T141"});
  EXPECT_EQ(messages[0].ints, (std::vector<int>{9, 5, 0}));
  EXPECT_EQ(messages[0].row, 2);
  EXPECT_EQ(messages[0].col, TTR_COLS(3));
}

TEST_F(TechnologySetTest, ADrawingSurfaceTheTechnologyNeverObtainsIsMarkedInTheDrawing) {
  dims({{{0, 1, 5}}});
  TestXTO_COAT_Surfs();
  ASSERT_EQ(codes(), std::vector<std::string>{"K265"});
  EXPECT_EQ(messages[0].ints, (std::vector<int>{3, 0}));
  EXPECT_EQ(messages[0].row, 4);
}

// In runout mode a drawing surface the technology never obtains is named
// (T264) unless the surface list has it as an axis; another surface's kind
// does not count for it.
TEST_F(TechnologySetTest, InRunoutModeAnUnobtainedSurfaceIsNamedUnlessItIsAnAxis) {
  frame::Opt.PRINBIEN = 1;
  dims({{{0, 1, 5}}});
  struct Case {
    std::vector<std::pair<int, int>> surfaceRunout;  ///< LK, VL (1 face, 0 axis, -1 other)
    std::vector<std::string> codes;
  };
  const Case cases[] = {
      {{{3, 1}}, {"T264"}},
      {{{5, 1}, {3, -1}}, {"T264"}},
      {{{3, 0}, {5, 1}}, {}},
      {{{3, 0}}, {}},
  };
  for (const Case& c : cases) {
    messages.clear();
    LKCount = 0;
    for (const auto& [surface, runout] : c.surfaceRunout) {
      ++LKCount;
      LK(LKCount) = surface;
      VL(LKCount) = runout;
    }
    TestXTO_COAT_Surfs();
    EXPECT_EQ(codes(), c.codes) << c.surfaceRunout.size();
    if (!c.codes.empty()) {
      EXPECT_EQ(messages[0].ints, std::vector<int>{3});
    }
  }
}

TEST_F(TechnologySetTest, StartSurfacesMustBeObtainedBeforeOutsideTheBlank) {
  dims({{{0, 1, 5}}, {{0, 3, 5}}, {{10, 3, 5}}}, {0.0f, 0.0f, 0.2f});
  TestZ_TTR();
  ASSERT_EQ(messagesWith("T149").size(), 1u);  // the blank's own line 2 is accepted
  EXPECT_EQ(messagesWith("T149")[0].ints, (std::vector<int>{3, 10}));
  EXPECT_EQ(messagesWith("T149")[0].col, TTR_COLS(12));
}

TEST_F(TechnologySetTest, AllowancesStandExactlyWhereASurfaceIsMachinedAgain) {
  // 5 again with allowance, 1 again without: T145; 3 for the first time: no allowance kept.
  dims({{{0, 1, 5}}, {{5, 1, 5}}, {{5, 5, 1}}, {{10, 1, 3}}}, {0.3f, 0.5f, 0.0f, 0.4f});
  TestZ_TTR();
  EXPECT_EQ(TTR_DIMS.NZ, 2);
  ASSERT_EQ(codes(), std::vector<std::string>{"T145"});
  EXPECT_EQ(messages[0].row, 3);
  EXPECT_EQ(messages[0].col, TTR_COLS(5));
  EXPECT_FLOAT_EQ(TTR_DIMS.Z(1), 0.0f);
  EXPECT_FLOAT_EQ(TTR_DIMS.Z(4), 0.0f);
  // A diameter machined again without allowance gets the smallest one; with one, T140.
  SurfList45(1) = 5;
  NSurf45 = 1;
  messages.clear();
  dims({{{0, 1, 5}}, {{5, 1, 5}}, {{10, 1, 5}}}, {0.0f, 0.0f, 0.2f});
  TestZ_TTR();
  EXPECT_FLOAT_EQ(TTR_DIMS.Z(2), 1e-6f);
  ASSERT_EQ(codes(), std::vector<std::string>{"T140"});
  EXPECT_EQ(messages[0].row, 3);
}

TEST_F(TechnologySetTest, ControlCardSurfacesMustExistInTheirDirection) {
  dims({{{0, 1, 5}}, {{5, 1, 3}}});
  KK_TABLES.IKK = 2;
  // Item 1: current direction, surface 9 is no drawing surface.
  KK_TABLES.DrK(1) = 0, KK_TABLES.THK(1) = 1, KK_TABLES.TKK(1) = 9, KK_TABLES.NopK(1) = 10, KK_TABLES.TTRk(1) = 3;
  // Item 2: another direction naming surface 5 of this one.
  KK_TABLES.DrK(2) = 1, KK_TABLES.THK(2) = 6, KK_TABLES.TKK(2) = 5, KK_TABLES.NopK(2) = 10, KK_TABLES.TTRk(2) = 4;
  TestKK_Surfs();
  const auto t142 = messagesWith("T142");
  ASSERT_EQ(t142.size(), 1u);
  EXPECT_EQ(t142[0].ints, (std::vector<int>{9, 10}));
  EXPECT_EQ(t142[0].row, 3);
  EXPECT_EQ(t142[0].col, TTR_COLS(3));
  ASSERT_FALSE(messagesWith("T151").empty());
  EXPECT_EQ(messagesWith("T151")[0].row, 4);
}

TEST_F(TechnologySetTest, ThePrintedTableShowsGradeLettersAndName) {
  std::vector<std::string> log;
  frame::setPrintSinks({[&](std::string_view l) { log.emplace_back(l); }, nullptr});
  dims({{{0, 1, 5}}, {{5, 1, 3}}});
  TTR_DIMS.KT(1) = 7;
  TTR_DIMS.cKTarr(1) = "H ";
  TTR_DIMS.NOMT(1) = 120.0f;
  TTR_DIMS.KPR(1) = 1.0f;
  TTR_DIMS.KPR(2) = 1.0f;
  printTechnologyTable();
  frame::setPrintSinks({});
  ASSERT_EQ(log.size(), 5u);  // blank line, header, two dimensions
  EXPECT_EQ(log[3].substr(0, 19), "     0     1     5 ");
  EXPECT_EQ(log[3].substr(43, 12), " H" + frame::GetITName(1, 7) + std::string(8, ' '));
  EXPECT_EQ(log[4].substr(43, 12), std::string(12, ' '));
}

}  // namespace
}  // namespace vz::kernel::input::testing
