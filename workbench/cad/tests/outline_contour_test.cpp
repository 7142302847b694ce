// The main axis from a contour file, the sequences of a kernel's options
// file, and the outline contour of the part made from the surfaces table,
// down to the model rendered by the real OpenSCAD.

#include "workbench/cad/outline_contour.h"

#include "workbench/cad/contour_axis.h"
#include "workbench/cad/contour_sequences.h"
#include "workbench/cad/tests/openscad_test_env.h"
#include "workbench/model/dim_records.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/table_models.h"
#include "workbench/os/log.h"

#include <sstream>

using namespace vz::cad;
using namespace vz::cad::testing;
using namespace vz::model;
using vz::model::testing::ctrBlock;
using vz::model::testing::ctrLine;

namespace {

struct Outline : OpenSCADEnv {
  GridModel gsurf;
  void SetUp() override {
    OpenSCADEnv::SetUp();
    // Every test starts from the options' defaults (no contour sequences).
    Reset_Options_State();
    Init_Options_At_Program_Start();
  }
  void TearDown() override {
    modelState().TABLE_GRIDS[GRID_SURF] = nullptr;
    clearTableModels();
    OpenSCADEnv::TearDown();
  }
  std::string file(const std::string& name, const std::string& text) {
    std::string f = (projectDir / name).string();
    writeText(f, text);
    return f;
  }
};

// The numbers of each line of a contour file, read by a plain stream.
std::vector<std::vector<double>> numbersOfLines(const std::string& text) {
  std::vector<std::vector<double>> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream ls(line);
    std::vector<double> v;
    for (double x; ls >> x;) v.push_back(x);
    out.push_back(v);
  }
  return out;
}

}  // namespace

TEST_F(Outline, MainAxisOfTheFirstBlock) {
  struct Case {
    const char* name;
    std::string text;
    std::int32_t result;
    const char* message;  // a fragment of what the user is shown
  };
  const std::vector<TCTRline> shaft = {ctrLine(6, 1, 4, 1, 0, 0, 120, 0), ctrLine(1, 1, 1, 1, 0, 0, 0, 15),
                                       ctrLine(2, 1, 7, 1, 0, 15, 120, 15), ctrLine(3, 1, 6, 1, 120, 15, 120, 0)};
  const Case cases[] = {
      {"body", ctrBlock(-1000, shaft), -6, nullptr},
      {"closed by the axis", ctrBlock(-1000, {shaft[0], shaft[1], shaft[2], shaft[3], shaft[0]}), 6, nullptr},
      {"operation block", ctrBlock(5, shaft), -6, "не из секции описания ДЕТАЛИ: 5"},
      {"flat", ctrBlock(-1000, {ctrLine(1, 1, 1, 1, 0, 0, 50, 0), ctrLine(2, 1, 6, 1, 50, 0, 50, 9)}), 0, nullptr},
      {"neither", ctrBlock(-1000, {ctrLine(7, 1, 7, 1, 0, 0, 50, 0), ctrLine(1, 1, 1, 1, 0, 0, 0, 9)}), -65535,
       "ОСЬ не обнаружена!"},
      {"unreadable", "garbage\n", -65535, "Загрузка модели контура."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ask.texts.clear();
    EXPECT_EQ(Load_MainAxe_From_CTR_File(file("a.CTR", c.text)), c.result);
    EXPECT_EQ(Is_MainAxe_Defined(), c.result != 0 && c.result != -65535);
    if (c.message) {
      EXPECT_TRUE(ask.saw(c.message));
    }
  }
  EXPECT_EQ(Load_MainAxe_From_CTR_File(
                file("v.CTR", ctrBlock(-1000, {ctrLine(6, 1, 4, 1, 0, 0, 0, 80), ctrLine(1, 1, 1, 1, 0, 0, 20, 0)}))),
            -6);
  EXPECT_FALSE(modelState().MainAxe_Horizontal) << "an axis along Y";
}

TEST_F(Outline, SequencesOfAKernelOptionsFile) {
  const std::string opt =
      file("K.OPT", "[NOVARIL-TM]\nCONTOUR_SEQ0=6,1,2,3 @6 30\nCONTOUR_SEQ2=**4,5\nCONTOUR_SEQ3=7,8\n");
  ASSERT_TRUE(Load_CONTOUR_SEQs_From_OPT_File(opt));
  EXPECT_EQ(modelState().CONTOUR_SEQ_Texts, (std::vector<std::string>{"6,1,2,3 @6 30", "", "", "7,8", ""}));
  EXPECT_EQ(modelState().CONTOUR_SEQ_Surfs[0], (TIntArr{6, 1, 2, 3}));
  EXPECT_TRUE(ask.saw("OPT"));
  EXPECT_FALSE(Load_CONTOUR_SEQs_From_OPT_File((projectDir / "none.OPT").string()));
  EXPECT_TRUE(modelState().CONTOUR_SEQ_Texts.empty());
  EXPECT_FALSE(Any_CONTOUR_SEQ_Defined());
}

TEST_F(Outline, SegmentOrientation) {
  float s[4] = {0, 5, 10, 5};
  Orient_Segment(s[0], s[1], s[2], s[3], true);
  EXPECT_EQ((std::vector<float>(s, s + 4)), (std::vector<float>{10, 5, 0, 5}));
  float v[4] = {0, 9, 0, 1};
  Orient_Segment(v[0], v[1], v[2], v[3], false);
  EXPECT_EQ((std::vector<float>(v, v + 4)), (std::vector<float>{0, 1, 0, 9}));
}

TEST_F(Outline, ExampleShaftFromItsSurfacesTable) {
  ASSERT_TRUE(loadExampleSurfaces(gsurf));
  Set_Option_Value(modelState().OPT_IND_CONTOUR_SEQ0, "6,1,2,3,4,5");
  const std::string f = (projectDir / "o.CTR").string();
  ASSERT_EQ(openSCAD_3D_Selta_TKR(f), 7) << "six surfaces and the header";
  ASSERT_EQ(modelState().CONTOUR_SEQs.size(), 1u);
  EXPECT_EQ(modelState().CONTOUR_SEQs[0].Seq[0], (TIntArr{-6, 1, 2, 3, 4, 5})) << "the right face crosses the axis";
  const auto n = numbersOfLines(readText(f));
  ASSERT_EQ(n.size(), 7u);
  EXPECT_EQ(n[0][2], -1000);
  EXPECT_EQ(n[0][3], 6);
  // Hand-worked from the table: the axis runs back to the left face, every
  // surface ends where the next one's line crosses it, the right face
  // closes on the axis. Fields: id, dir, contour, type, attr, owner, axis, x1, y1, x2, y2.
  const std::vector<std::vector<double>> expected = {
      {6, 1, 1, 4, 1, -11111, -11111, 120, 0, 0, 0},    {1, 0, 1, 1, 1, -11111, -11111, 0, 0, 0, 15},
      {2, 1, 1, 7, 1, -11111, -11111, 0, 15, 40, 15},   {3, 0, 1, 6, 1, -11111, -11111, 40, 15, 40, 10},
      {4, 1, 1, 7, 1, -11111, -11111, 40, 10, 120, 10}, {5, 0, 1, 6, 1, -11111, -11111, 120, 10, 120, 0}};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(n[i + 1], expected[i]) << "line " << i + 1;

  // A second sequence over the same surfaces writes them again with attribute 0.
  Set_Option_Value(modelState().OPT_IND_CONTOUR_SEQ0 + 1, "6,5,4");
  ASSERT_EQ(openSCAD_3D_Selta_TKR(f), 10);
  const auto m = numbersOfLines(readText(f));
  for (std::size_t i = 7; i < 10; ++i) {
    EXPECT_EQ(m[i][2], 2) << "contour 2";
    EXPECT_EQ(m[i][4], 0) << "written before";
  }
  EXPECT_EQ(m[8][7], 0) << "the shared surface starts at the axis end";
  EXPECT_EQ(m[8][10], 10) << "and ends on the line of the next one";

  Set_Option_Value(modelState().OPT_IND_CONTOUR_SEQ0, "1,2,3");
  EXPECT_EQ(openSCAD_3D_Selta_TKR(f), 0) << "a main sequence must begin with the axis";
}

TEST_F(Outline, CommandShowsTheDrawingInOpenSCAD) {
  ASSERT_TRUE(loadExampleSurfaces(gsurf));
  Make_OpenSCAD_Model_From_SURF_Grid();
  EXPECT_TRUE(ask.saw("3D-деталь в OpenSCAD не построена: в параметрах расчета не задана ни одна последовательность"));
  EXPECT_TRUE(opened.empty());

  Set_Option_Value(modelState().OPT_IND_CONTOUR_SEQ0, "6,1,2,3,4,5");
  modelState().MainAxe_ID = NOT_SET_INT;  // no calculation has read an axis yet
  {
    vz::os::LogCapture log;
    Make_OpenSCAD_Model_From_SURF_Grid();
    // The outline's numbers go to the log, never into a box titled with a routine's name.
    EXPECT_FALSE(ask.saw("openSCAD_3D_Selta_TKR"));
    EXPECT_FALSE(ask.saw("-11111"));
    EXPECT_TRUE(log.contains("openSCAD_3D_Selta_TKR: "));
    EXPECT_TRUE(log.contains("-11111"));
  }
  ASSERT_EQ(opened, std::vector<std::string>{scadFile("Чертеж")});
  EXPECT_TRUE(fs::exists(modelState().KERNEL_WORK_FILES[kwfCTR] + ".GridEXP"));

  const fs::path stl = projectDir / "outline.stl";
  ASSERT_EQ(renderStl(opened[0], stl, projectDir / "openscad.log"), 0) << readText(projectDir / "openscad.log");
  const auto e = stlExtents(stl);
  ASSERT_EQ(e.size(), 3u);
  EXPECT_NEAR(e[0], 30, 0.1);
  EXPECT_NEAR(e[1], 30, 0.1);
  EXPECT_NEAR(e[2], 120, 0.1);
}

TEST_F(Outline, ZeroLengthConeLinkAndAContourClosedOnItsSecondSurface) {
  // Surface rows: number, type, direction, x1, y1, x2, y2.
  struct Row {
    const char* id;
    const char* type;
    const char* dir;
    const char* c[4];
  };
  const Row rows[] = {
      {"6", "ОСЬ", "1", {"0", "0", "60", "0"}},      {"1", "ЛВ", "0", {"0", "0", "0", "20"}},
      {"2", "ВАЛ", "1", {"0", "20", "40", "20"}},    {"1002", "ПР", "0", {"40", "20", "40", "15"}},
      {"3002", "ПР", "0", {"40", "15", "40", "15"}}, {"2002", "ВАЛ", "1", {"40", "15", "60", "15"}},
      {"5", "ПР", "0", {"60", "15", "60", "0"}},
  };
  GridModel grid("GSURF", 15, 1 + static_cast<int>(std::size(rows)));
  for (int r = 0; r < static_cast<int>(std::size(rows)); ++r) {
    grid.setCell(1, r + 1, rows[r].id);
    grid.setCell(2, r + 1, rows[r].type);
    grid.setCell(3, r + 1, rows[r].dir);
    for (int k = 0; k < 4; ++k) grid.setCell(6 + k, r + 1, rows[r].c[k]);
  }
  modelState().TABLE_GRIDS[GRID_SURF] = &grid;
  Set_Option_Value(modelState().OPT_IND_CONTOUR_SEQ0, "6,1,2,1002,3002,2002,5");
  const std::string f = (projectDir / "z.CTR").string();
  ASSERT_EQ(openSCAD_3D_Selta_TKR(f), 8);
  EXPECT_FALSE(ask.saw("pLink")) << "the zero-length link takes its neighbours' points";
  const auto n = numbersOfLines(readText(f));
  // id, attribute, x1, y1, x2, y2 of the cone's lines and the closing face.
  auto pick = [&](std::size_t i) { return std::vector<double>{n[i][0], n[i][4], n[i][7], n[i][8], n[i][9], n[i][10]}; };
  EXPECT_EQ(pick(4), (std::vector<double>{1002, 257, 40, 20, 40, 15}));
  EXPECT_EQ(pick(5), (std::vector<double>{3002, 1, 40, 15, 40, 15}));
  EXPECT_EQ(pick(6), (std::vector<double>{2002, 257, 40, 15, 60, 15}));
  EXPECT_EQ(pick(7), (std::vector<double>{5, 1, 60, 15, 60, 0})) << "closed on the axis";

  // A last surface parallel to the first closes on the second one.
  Set_Option_Value(modelState().OPT_IND_CONTOUR_SEQ0, "6,1,2");
  ASSERT_EQ(openSCAD_3D_Selta_TKR(f), 4);
  const auto m = numbersOfLines(readText(f));
  EXPECT_EQ(modelState().CONTOUR_SEQs[0].Seq[0].front(), 6);
  EXPECT_EQ((std::vector<double>{m[3][7], m[3][8], m[3][9], m[3][10]}), (std::vector<double>{0, 20, 0, 20}));
}

// The outline does not depend on the way the user typed a surface's ends:
// the left face typed top-down (y 20 -> 0) is turned to run up from the
// axis, as the axis's end and the point straight above it run, and is stored
// so in the surface model; the later surfaces run from crossing to crossing
// whatever their typed ends. Hand-worked for a shaft of radius 20 over
// x 0..40 and radius 10 over x 40..120: the axis runs back to the left
// face, each surface ends where the next one's line crosses it, the right
// face closes on the axis.
TEST_F(Outline, ASurfaceTypedTheOtherWayGivesTheSameOutline) {
  struct Case {
    const char* name;
    const char* ends[6][4];  // x1, y1, x2, y2 of the axis and the surfaces 1..5
  };
  const Case cases[] = {
      {"typed upwards and to the right",
       {{"0", "0", "120", "0"},
        {"0", "0", "0", "20"},
        {"0", "20", "40", "20"},
        {"40", "20", "40", "10"},
        {"40", "10", "120", "10"},
        {"120", "10", "120", "0"}}},
      {"the left face typed top-down",
       {{"0", "0", "120", "0"},
        {"0", "20", "0", "0"},
        {"0", "20", "40", "20"},
        {"40", "20", "40", "10"},
        {"40", "10", "120", "10"},
        {"120", "10", "120", "0"}}},
      {"every surface typed the other way",
       {{"120", "0", "0", "0"},
        {"0", "20", "0", "0"},
        {"40", "20", "0", "20"},
        {"40", "10", "40", "20"},
        {"120", "10", "40", "10"},
        {"120", "0", "120", "10"}}},
  };
  const char* ids[] = {"6", "1", "2", "3", "4", "5"};
  const char* types[] = {"ОСЬ", "ЛВ", "ВАЛ", "ПР", "ВАЛ", "ПР"};
  const char* dirs[] = {"1", "0", "1", "0", "1", "0"};
  // Fields: id, dir, contour, type, attr, owner, axis, x1, y1, x2, y2.
  const std::vector<std::vector<double>> expected = {
      {6, 1, 1, 4, 1, -11111, -11111, 120, 0, 0, 0},    {1, 0, 1, 1, 1, -11111, -11111, 0, 0, 0, 20},
      {2, 1, 1, 7, 1, -11111, -11111, 0, 20, 40, 20},   {3, 0, 1, 6, 1, -11111, -11111, 40, 20, 40, 10},
      {4, 1, 1, 7, 1, -11111, -11111, 40, 10, 120, 10}, {5, 0, 1, 6, 1, -11111, -11111, 120, 10, 120, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridModel grid("GSURF", 15, 7);
    for (int r = 0; r < 6; ++r) {
      grid.setCell(1, r + 1, ids[r]);
      grid.setCell(2, r + 1, types[r]);
      grid.setCell(3, r + 1, dirs[r]);
      for (int k = 0; k < 4; ++k) grid.setCell(6 + k, r + 1, c.ends[r][k]);
    }
    modelState().TABLE_GRIDS[GRID_SURF] = &grid;
    Set_Option_Value(modelState().OPT_IND_CONTOUR_SEQ0, "6,1,2,3,4,5");
    const std::string f = (projectDir / "t.CTR").string();
    ASSERT_EQ(openSCAD_3D_Selta_TKR(f), 7);
    EXPECT_FALSE(ask.saw("pLink"));
    const auto n = numbersOfLines(readText(f));
    ASSERT_EQ(n.size(), 7u);
    EXPECT_EQ(n[0][2], -1000);
    EXPECT_EQ(n[0][3], 6);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(n[i + 1], expected[i]) << "line " << i + 1;
    EXPECT_EQ(Get_SurfLine_Via_SurfID(1), (TSegment{0, 0, 0, 20})) << "the face is kept running upwards";
    modelState().TABLE_GRIDS[GRID_SURF] = nullptr;
  }
}
