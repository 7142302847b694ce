#include "workbench/cad/cad_import.h"

#include "workbench/cad/tests/cad_test_env.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/model_state.h"

using namespace vz::cad;
using namespace vz::cad::testing;
using namespace vz::model;
using vz::model::testing::ctrBlock;
using vz::model::testing::ctrLine;

namespace {

TCTRline surf(int id, int contour, int attr = 0, int owner = 0) {
  TCTRline l = ctrLine(id, contour, 3, attr, 0, 10, 20.5f, 10);
  l.sOwner = owner;
  return l;
}

std::vector<std::string> surfaceColumn(const GridModel& g) {
  std::vector<std::string> ids;
  for (int r = 1; r < g.rowCount(); ++r) ids.push_back(g.cell(1, r));
  return ids;
}

}  // namespace

struct CadImport : CadEnv {
  GridModel gsurf{"GSURF", 15, 2};
  GridModel gtkr{"GTKR", 12, 2};
  void SetUp() override {
    CadEnv::SetUp();
    modelState().TABLE_GRIDS[GRID_SURF] = &gsurf;
    modelState().TABLE_GRIDS[GRID_TKR] = &gtkr;
  }
  void TearDown() override {
    modelState().TABLE_GRIDS[GRID_SURF] = nullptr;
    modelState().TABLE_GRIDS[GRID_TKR] = nullptr;
    clearContourFileState();
    CadEnv::TearDown();
  }
};

TEST_F(CadImport, SurfacesAndContoursOfTheDrawingBlock) {
  modelState().SurfsCTR_ONE_oper_Data = {surf(1, 1), surf(2, 1, 257),  surf(3, 1, 2),   surf(4, 4), surf(4, 4),
                                         surf(2, 4), surf(5, 1, 0, 1), surf(6, -11111), surf(7, 9)};
  const auto list = Get_Contours_From_SURF_Grid(gsurf, static_cast<int>(modelState().SurfsCTR_ONE_oper_Data.size()));
  EXPECT_EQ(list, (std::vector<std::string>{"1=1,2", "4=4,2"}));
  // Attribute 2 and an owned line give no row; the repeated 4 and the 2 of
  // contour 1 none either; the line without a contour and the one of
  // contour 9 get theirs.
  EXPECT_EQ(surfaceColumn(gsurf), (std::vector<std::string>{"1", "2", "4", "6", "7", ""}));
  EXPECT_EQ(gsurf.cell(0, 1), "+1");
  EXPECT_EQ(gsurf.cell(8, 1), "20.5");
  EXPECT_EQ(gsurf.cell(4, 1), "");

  modelState().SurfsCTR_ONE_oper_Data.clear();
  EXPECT_TRUE(Get_Contours_From_SURF_Grid(gsurf, 0).empty());
  EXPECT_EQ(gsurf.rowCount(), 2) << "an empty model leaves one empty row";
}

TEST_F(CadImport, TheCommandFillsTheTablesAndTheContourSequencesAndLeavesTheDimFile) {
  const fs::path ctr = projectDir / "part.CTR";
  writeText(ctr, ctrBlock(-1000, {surf(1, 1), surf(2, 1), surf(3, 2)}));
  const std::string dims =
      "((\"NOP\" . -1000 )(\"NR\" . 1 )(\"KR\" . 2 )(\"NOM\" . \"30\" )(\"DTYPE\" . 7 )(\"ZNAK\" . 0 )(\"DNAME\" . "
      "\"*A1\" ))\n"
      "((\"NOP\" . -1000 )(\"NOM\" . \"-12\" )(\"DTYPE\" . 3 )(\"ZNAK\" . 0 ))\n"
      "((\"NOP\" . -1000 )(\"NOM\" . \"5\" )(\"DTYPE\" . 77 ))\n"
      "((\"NOP\" . 10 )(\"NOM\" . \"9\" )(\"DTYPE\" . 3 ))\n";
  writeText(projectDir / "part.DIM", dims);
  ASSERT_TRUE(acLoad3DKompasDETAILAccept(ctr.string()));
  EXPECT_EQ(surfaceColumn(gsurf), (std::vector<std::string>{"1", "2", "3", ""}));
  EXPECT_EQ(Option_Value(modelState().OPT_IND_CONTOUR_MAKE), "1");
  EXPECT_EQ(Option_Value(modelState().OPT_IND_CONTOUR_SEQ0), "1,2");
  EXPECT_EQ(Option_Value(modelState().OPT_IND_CONTOUR_SEQ1), "3@-1 ");
  EXPECT_EQ(Option_Value(modelState().OPT_IND_CONTOUR_SEQ2), "**@-1 ");
  EXPECT_EQ(gtkr.cell(3, 1), "-b30");
  EXPECT_EQ(gtkr.cell(3, 2), "-12") << "a nominal with its minus gets no second one";
  EXPECT_EQ(gtkr.cell(0, 1), "*") << "a commented name comments the row";
  EXPECT_EQ(gtkr.cell(3, 3), "") << "runouts and other operations give no row";
  EXPECT_EQ(readText(projectDir / "part.DIM"), dims);

  fs::remove(projectDir / "part.DIM");
  writeText(projectDir / "part.DIM", "((\"NOP\" . 10 )(\"DTYPE\" . 3 ))\n");
  ASSERT_TRUE(acLoad3DKompasDETAILAccept(ctr.string()));
  EXPECT_TRUE(dialogs.saw("NO IMPORT TKR DATA!!!"));
  EXPECT_FALSE(acLoad3DKompasDETAILAccept((projectDir / "none.CTR").string()));
  EXPECT_TRUE(dialogs.saw("ERROR Read_CTR_DETAIL_PORTION_to_SurfsCTR_ONE_oper_Data"));
}

// What the drawing table shows for the kinds of dimension a 3-D model hands
// over, worked by hand from the import's rules: a diameter (type 4) gets "D"
// in front of its nominal, and then the sign when ZNAK is not 1; a layer
// record (type 200 or more) is measured to the layer's surface, its KR plus
// the type (3 + 200 = 203, 5 + 400 = 405); every other type keeps its KR and
// its nominal as written.
TEST_F(CadImport, DiametersAndLayerRecordsAsTheDrawingTableShowsThem) {
  const struct {
    const char *nr, *kr, *nom, *dtype, *znak;
    const char *shownKr, *shownNom;
  } cases[] = {
      {"6", "2", "30", "4", "1", "2", "D30"},         // a diameter
      {"6", "4", "20.5", "4", "0", "4", "-D20.5"},    // the letter first, then the sign
      {"3", "3", "0.02", "200", "1", "203", "0.02"},  // the first layer type
      {"5", "5", "0.01", "400", "1", "405", "0.01"},  // a coating
      {"1", "5", "120", "3", "1", "5", "120"},        // a linear size: as written
      {"6", "4", "8", "5", "1", "4", "8"},            // a radius gets no "D"
  };
  const fs::path ctr = projectDir / "part.CTR";
  writeText(ctr, ctrBlock(-1000, {surf(1, 1), surf(2, 1), surf(3, 1)}));
  std::string dims;
  for (const auto& c : cases)
    dims += std::string("((\"NOP\" . -1000 )(\"NR\" . ") + c.nr + " )(\"KR\" . " + c.kr + " )(\"NOM\" . \"" + c.nom +
            "\" )(\"DTYPE\" . " + c.dtype + " )(\"ZNAK\" . " + c.znak + " ))\n";
  writeText(projectDir / "part.DIM", dims);
  ASSERT_TRUE(acLoad3DKompasDETAILAccept(ctr.string()));
  int row = 0;
  for (const auto& c : cases) {
    ++row;
    SCOPED_TRACE(std::string("type ") + c.dtype + ", nominal " + c.nom);
    EXPECT_EQ(gtkr.cell(1, row), c.nr);
    EXPECT_EQ(gtkr.cell(2, row), c.shownKr);
    EXPECT_EQ(gtkr.cell(3, row), c.shownNom);
  }
  EXPECT_EQ(gtkr.cell(1, row + 1), "") << "one row a record";
}
