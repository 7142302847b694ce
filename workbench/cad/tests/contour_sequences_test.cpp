#include "workbench/cad/contour_sequences.h"

#include "workbench/model/contour_files.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/tests/contour_test_util.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

using namespace vz::model;
using namespace vz::model::testing;
using namespace vz::cad;

namespace {

struct Sequences : ::testing::Test {
  void TearDown() override { clearContourSeqState(); }
};

}  // namespace

TEST_F(Sequences, TextsParsedIntoSurfaceSets) {
  struct Case {
    const char* text;
    TIntArr set;
    bool defined;
  };
  const Case cases[] = {
      {"1,2,3,4", {1, 2, 3, 4}, true},
      {"(1, 2,3, 4)", {1, 2, 3, 4}, true},
      {"1,2,*3,4", {1, 2, 4}, true},
      {"1,2,a,4", {1, 2}, true},
      {"**1,2,3,4", {}, false},
      {"@1,2", {}, false},
      {"1,2,3 @6 30", {1, 2, 3}, true},
      {"-6,1,2", {-6, 1, 2}, true},
      {"*", {}, false},
      {"", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string r = vz::cad::detail::Add_ALL_Contours_and_Surfs(c.text, 2);
    EXPECT_EQ(r, c.defined ? std::string(c.text) : std::string());
    EXPECT_EQ(modelState().CONTOUR_SEQ_Surfs[2], c.set);
    EXPECT_EQ(Any_CONTOUR_SEQ_Defined(), c.defined);
  }
}

TEST_F(Sequences, RebuiltFromTheOptions) {
  Reset_Options_State();
  Init_Options_At_Program_Start();
  Set_Option_Value(modelState().OPT_IND_CONTOUR_SEQ0, "-6,1,2,3,4,5");
  Set_Option_Value(modelState().OPT_IND_CONTOUR_SEQ0 + 3, "7,8 @4 45");
  const auto texts = Remake_CONTOUR_SEQs_List();
  EXPECT_EQ(texts, (std::vector<std::string>{"-6,1,2,3,4,5", "", "", "7,8 @4 45", ""}));
  EXPECT_EQ(modelState().CONTOUR_SEQ_Texts, texts);
  EXPECT_EQ(modelState().CONTOUR_SEQ_Surfs[3], (TIntArr{7, 8}));
  Reset_Options_State();
}

TEST_F(Sequences, BlockSequencesWithTheirSigns) {
  const auto dir = scratchDir("seqs");
  const std::string f = (dir / "s.CTR").string();
  // Block -1000: an L-shaped main contour (axis ... left face) and a second
  // contour whose first and last lines are both horizontal; block 5: a
  // contour that does not begin with its base surface.
  writeText(f, ctrBlock(-1000, {ctrLine(6, 1, 4, 1, 0, 0, 50, 0), ctrLine(2, 1, 7, 1, 50, 0, 50, 10),
                                ctrLine(2, 1, 7, 1, 50, 0, 50, 10), ctrLine(3, 1, 7, 9, 50, 10, 0, 10),
                                ctrLine(1, 1, 1, 1, 0, 10, 0, 0), ctrLine(6, 1, 4, 1, 0, 0, 50, 0),
                                ctrLine(9, -11111, 7, 1, 0, 0, 1, 1), ctrLine(4, 2, 6, 0, 0, 3, 10, 3),
                                ctrLine(5, 2, 7, 2, 0, 3, 10, 3), ctrLine(7, 2, 7, 1, 10, 3, 0, 3)}) +
                   ctrBlock(5, {ctrLine(3, 1, 7, 1, 50, 10, 0, 10)}));
  TIntArr ids = {99};
  vz::os::LogCapture log;
  vz::cad::detail::Generate_ALL_OPRES_CONTOUR_SEQs(ids, f);
  EXPECT_EQ(ids, (TIntArr{99, -1000, 5}));
  ASSERT_EQ(modelState().CONTOUR_SEQs.size(), 2u);
  const auto& part = modelState().CONTOUR_SEQs[0];
  EXPECT_EQ(part.Oper, -1000);
  EXPECT_EQ(part.Seq[0], (TIntArr{6, 2, 3, 1, 6})) << "closed again by the axis: parallel first and last";
  EXPECT_TRUE(part.Horizontal[0]);
  EXPECT_EQ(part.Seq[1], (TIntArr{4, 7}));
  EXPECT_EQ(modelState().CONTOUR_SEQs[1].Seq[0], (TIntArr{3})) << "one line is parallel to itself";
  EXPECT_TRUE(log.contains("Не найдена ОСЬ или НИЗ(ЛВ)."));
}

TEST_F(Sequences, FirstSurfaceNegativeWhenContourEndsAcross) {
  const auto dir = scratchDir("seqs2");
  const std::string f = (dir / "s.CTR").string();
  writeText(f, ctrBlock(-1000, {ctrLine(6, 1, 4, 1, 0, 0, 50, 0), ctrLine(2, 1, 6, 1, 50, 0, 50, 10),
                                ctrLine(3, 1, 7, 1, 50, 10, 0, 10), ctrLine(1, 1, 1, 1, 0, 10, 0, 0)}));
  TIntArr ids;
  vz::cad::detail::Generate_ALL_OPRES_CONTOUR_SEQs(ids, f);
  ASSERT_EQ(modelState().CONTOUR_SEQs.size(), 1u);
  EXPECT_EQ(modelState().CONTOUR_SEQs[0].Seq[0], (TIntArr{-6, 2, 3, 1}));
  EXPECT_FALSE(Is_Segment_Mostly_Horizontal(0, 0, 1, 1));
  EXPECT_TRUE(Is_Contour_Base_Surf_Type(1, 1));
  EXPECT_FALSE(Is_Contour_Base_Surf_Type(1, 2));
  EXPECT_TRUE(Is_Contour_Base_Surf_Type(6, 3));
}

// The lines of the file spelled out by hand: header "maxX maxY operation
// count", then per line "surface direction contour type attribute owner axis
// x1 y1 x2 y2". The drawing's main contour 1 (axis 6 along y = 0, face 2,
// left face 1) and a fifth contour of three lines that begins with its right
// face 11 (a base surface of a subcontour). Line 14 names contour 6 and line
// 15 contour 0, which no part has: each is refused with its own message and
// put into no sequence, and the fifth contour goes on past them.
TEST_F(Sequences, TheFifthContourIsTheLastAndOthersAreRefused) {
  const auto dir = scratchDir("seqs5");
  const std::string f = (dir / "s.CTR").string();
  writeText(f,
            "100.00 50.00 -1000 8\n"
            "6 1 1 4 1 0 0 0 0 50 0\n"
            "2 1 1 6 1 0 0 50 0 50 10\n"
            "1 1 1 1 1 0 0 0 10 0 0\n"
            "11 1 5 6 1 0 0 30 20 30 25\n"
            "12 1 5 7 1 0 0 30 25 20 25\n"
            "14 1 6 7 1 0 0 20 25 10 25\n"
            "15 1 0 7 1 0 0 20 25 10 25\n"
            "13 1 5 1 1 0 0 20 25 20 20\n");
  TIntArr ids;
  vz::os::LogCapture log;
  vz::cad::detail::Generate_ALL_OPRES_CONTOUR_SEQs(ids, f);
  EXPECT_EQ(ids, (TIntArr{-1000}));
  ASSERT_EQ(modelState().CONTOUR_SEQs.size(), 1u);
  const auto& part = modelState().CONTOUR_SEQs[0];
  // Contour 1 starts along y = 0 and ends across it (the left face is
  // vertical): its first surface is negated.
  EXPECT_EQ(part.Seq[0], (TIntArr{-6, 2, 1}));
  EXPECT_TRUE(part.Horizontal[0]);
  for (int c = 2; c <= 4; ++c) EXPECT_TRUE(part.Seq[static_cast<std::size_t>(c - 1)].empty()) << c;
  // Contour 5 starts and ends with vertical faces (x = 30 and x = 20): parallel, no sign.
  EXPECT_EQ(part.Seq[4], (TIntArr{11, 12, 13}));
  EXPECT_FALSE(part.Horizontal[4]);
  EXPECT_TRUE(log.contains("{ERR} _Generate_ALL_OPRES_CONTOUR_SEQs: номер контура вне 1..5: 6, поверхность 14"));
  EXPECT_TRUE(log.contains("{ERR} _Generate_ALL_OPRES_CONTOUR_SEQs: номер контура вне 1..5: 0, поверхность 15"));
  EXPECT_FALSE(log.contains("номер контура вне 1..5: 5")) << "contour 5 is a contour of the part";
  EXPECT_FALSE(log.contains("Не найдена ОСЬ или НИЗ(ЛВ).")) << "both contours begin with their base surface";
}
