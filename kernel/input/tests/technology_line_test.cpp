#include "kernel/input/technology_line.h"

#include "kernel/input/input_tables.h"

#include "kernel/input/tests/technology_fixture.h"

#include <algorithm>

namespace vz::kernel::input::testing {
namespace {

class TechnologyGradeTest : public TechnologyTest {
 protected:
  int grade(const std::string& text, float bo, float ho, int& nl) {
    int rkt = 0;
    nl = 0;
    TTR_DIMS.cKTarr(1) = "  ";
    Get_TTR_IT(1, 10, frame::utf8To866(text), 0, 5, 1, bo, ho, rkt, nl);
    return rkt;
  }
};

TEST_F(TechnologyGradeTest, GradeTextsAndDeviations) {
  frame::FreeGradeIndexBlank = 15;
  int nl = 0;
  const int it14 = grade("14", 0, 0, nl);
  EXPECT_GT(it14, 0);
  EXPECT_EQ(nl, frame::EMPTY_CELL);
  EXPECT_EQ(TTR_DIMS.cKTarr(1), "  ");
  // Letters and number give the same grade as the number alone.
  EXPECT_EQ(grade("h14", 0, 0, nl), it14);
  EXPECT_EQ(nl, -1);
  EXPECT_EQ(TTR_DIMS.cKTarr(1), "h ");
  EXPECT_EQ(TTR_DIMS.NL(1), -1);
  // Deviations given stand alone.
  EXPECT_EQ(grade("", 0.1f, -0.1f, nl), 0);
  EXPECT_EQ(grade("H7", 0.021f, 0, nl), 0);
  EXPECT_EQ(nl, 1);
  EXPECT_EQ(TTR_DIMS.cKTarr(1), "H ");
  // Nothing given: the blank's grade.
  EXPECT_EQ(grade("", 0, 0, nl), 15);
  EXPECT_EQ(grade("h", 0, 0, nl), 15);
  // Faults.
  EXPECT_EQ(grade("H7", 70, 0, nl), -213);
  EXPECT_EQ(grade("Q9", 0, 0, nl), -392);
}

TEST_F(TechnologyGradeTest, RoundingStepAndAllowanceScale) {
  EXPECT_FLOAT_EQ(GetNomRoundStep(), 0.01f);
  EXPECT_FLOAT_EQ(GetNomRoundStep(5), 0.01f);
  drawingDimTypeAtSurface = [](int s) { return s == 5 ? 4 : 3; };
  EXPECT_FLOAT_EQ(GetNomRoundStep(5), 0.0f);
  EXPECT_FLOAT_EQ(GetNomRoundStep(3), 0.01f);
  drawingDimTypeAtSurface = nullptr;
  EXPECT_FLOAT_EQ(ScaleAllowance(0.4f, 2.0f), 0.4f);
  frame::Opt.ZCHEME = 1;
  EXPECT_FLOAT_EQ(ScaleAllowance(0.4f, 2.0f), 0.2f);
  EXPECT_FLOAT_EQ(ScaleAllowance(0.4f, -1.0f), 0.4f);
}

TEST_F(TechnologyGradeTest, ABlankAllowanceTakesTheRoundingStepWhenTheGridValueIsOff) {
  writeTkr(exampleShaftTkr());
  writeTtr({ttrLine("", 1, 5, "124", 0.5, -0.5, "", ""), ttrLine("5", 1, 5, "121", 0, -0.4, "", ""),
            ttrLine("10", 1, 5, "120.5", 0, -0.2, "", "0.3+0.5"), ttrLine("15", 1, 3, "D40", 0, -0.2, "", "*")});
  frame::Opt.USEGRIDZMINVALUE = 0;
  readDirection(0);
  ASSERT_EQ(TTR_DIMS.NTTR, 4);
  EXPECT_FLOAT_EQ(TTR_DIMS.Z(2), 0.01f);
  EXPECT_FLOAT_EQ(TTR_DIMS.Z(3), 0.3f);
  EXPECT_FLOAT_EQ(TTR_DIMS.ZMAX(3), 0.5f);
  EXPECT_FLOAT_EQ(TTR_DIMS.KPR(4), 2.0f);
  EXPECT_FLOAT_EQ(TTR_DIMS.NOMT(4), 40.0f);
}

// A Latin "A" typed in a fit is read as the Cyrillic letter of the OCT
// system: the technology read with "A" (Latin) is the one with "А".
TEST_F(TechnologyTest, ALatinAInAFitReadsAsTheCyrillicLetter) {
  frame::Opt.ISO_OCT = 2;
  writeTkr(exampleShaftTkr());
  auto readWith = [&](const std::string& fit) {
    clearInputTables();
    auto lines = exampleShaftFaces();
    lines[3] = ttrLine("10.3", 1, 3, "40.5", 0.0, 0.0, fit, "0.5");
    writeTtr(lines);
    readDirection(0);
    std::vector<std::string> read;
    for (int i = 1; i <= TTR_DIMS.NTTR; ++i)
      read.push_back(std::to_string(TTR_DIMS.NL(i)) + "/" + TTR_DIMS.cKTarr(i) + "/" + std::to_string(TTR_DIMS.KT(i)));
    read.push_back(::testing::PrintToString(codes()));
    return read;
  };
  const auto cyrillic = readWith("А5");
  const auto latin = readWith("A5");
  EXPECT_EQ(latin, cyrillic);
  // The line of operation 10.3, fourth of the table, takes OCT's first
  // letter, the hole's А.
  ASSERT_GE(cyrillic.size(), 4u);
  EXPECT_EQ(frame::cp866ToUtf8(cyrillic[3]).rfind("1/А /", 0), 0u) << frame::cp866ToUtf8(cyrillic[3]);
}

}  // namespace
}  // namespace vz::kernel::input::testing
