#include "workbench/model/table_models.h"

#include "workbench/model/cell_checks.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/model_state.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

using namespace vz::model;

namespace {

struct GridFixture : ::testing::Test {
  GridModel grid;
  int table = GRID_SURF;
  void use(int t) {
    table = t;
    setupTableGrid(grid, t);
    grid.setRowCount(1);
    modelState().TABLE_GRIDS[t] = &grid;
  }
  void addRow(const std::vector<std::string>& cells) {
    const int r = grid.rowCount();
    grid.setRowCount(r + 1);
    for (std::size_t c = 0; c < cells.size(); ++c) grid.setCell(static_cast<int>(c), r, cells[c]);
  }
  void TearDown() override {
    resetModelState();
    vz::os::Show_and_Clear_LASTERROR();
  }
};

}  // namespace

TEST_F(GridFixture, SurfacesModelShiftedAndDegenerateReported) {
  use(GRID_SURF);
  addRow({"", "4", "ЛВ", "0", "", "", "10", "20", "10", "40"});
  addRow({"*", "5", "ВАЛ", "0", "", "", "0", "0", "1", "1"});   // commented
  addRow({"", "abc", "ВАЛ", "0", "", "", "0", "0", "1", "1"});  // no number
  addRow({"", "12", "ВАЛ", "1", "", "", "5", "5", "5.05", "5.02"});
  addRow({"", "3001", "XX", "1", "", "", "7", "7", "7", "7"});
  addRow({"", "", "ОТВ", "2", "", "", "30", "8", "50", "9"});  // surface 0
  addRow({"", "7", "ОСЬ", "0", "", "", "6", "6", "6", "6"});
  EXPECT_EQ(Load_GSURF_To_DETAIL_SURF_GRID_Model(), 0);
  EXPECT_EQ(modelState().CURRENT_Grid, &grid);
  const auto& m = modelState().DETAIL_SURF_GRID_Model;
  ASSERT_EQ(m.Count, 5);
  EXPECT_EQ(m.SurfIDs[0], 4);
  EXPECT_EQ(m.SurfTypes[0], 1);
  EXPECT_EQ(m.SurfIDs[2], 3001);
  EXPECT_EQ(m.SurfTypes[2], 0);
  EXPECT_EQ(m.SurfIDs[3], 0);
  EXPECT_EQ(m.SurfDirs[3], 2);
  EXPECT_FLOAT_EQ(m.MinX, 5.0f);
  EXPECT_FLOAT_EQ(m.MinY, 5.0f);
  EXPECT_FLOAT_EQ(m.MaxX, 45.0f);
  EXPECT_FLOAT_EQ(m.MaxY, 35.0f);
  EXPECT_FLOAT_EQ(m.X1[0], 5.0f);
  EXPECT_FLOAT_EQ(m.Y2[0], 35.0f);
  // Surfaces 12 and 7 are degenerate (3001 is a cone marker), in table order.
  vz::os::LogCapture log;
  vz::os::Show_and_Clear_LASTERROR();
  EXPECT_TRUE(log.contains("ERROR Surfs COORDs:\n 12 7\nKTM is Not POSSIBLE!"))
      << (log.lines().empty() ? "" : log.lines()[0]);
}

// The added surfaces of a part (chamfers, threads, grooves on a host
// surface) carry no points: they load, but neither count as degenerate nor
// widen the extent, so a part with them still gets its board.
TEST_F(GridFixture, AddedSurfacesAreNotDegenerateAndLeaveTheExtent) {
  use(GRID_SURF);
  addRow({"", "1", "ЛВ", "0", "", "", "10", "0", "10", "15"});
  addRow({"", "2", "ВАЛ", "1", "", "", "10", "15", "50", "15"});
  addRow({"", "101", "199", "0", "", "", "0", "0", "0", "0", "2", "#1;@A", "3;0;2"});
  addRow({"", "102", "ПОВ", "0", "", "", "0", "0", "0", "0", "4", "#2;@C", "0;5;0"});
  EXPECT_EQ(Load_GSURF_To_DETAIL_SURF_GRID_Model(), 4);
  const auto& m = modelState().DETAIL_SURF_GRID_Model;
  EXPECT_EQ(m.SurfIDs[2], 101);
  EXPECT_EQ(m.SurfTypes[3], SURF_PLAIN);
  EXPECT_FLOAT_EQ(m.MinX, 10.0f);
  EXPECT_FLOAT_EQ(m.MaxX, 40.0f);
  EXPECT_FLOAT_EQ(m.MaxY, 15.0f);
  // Without a kind a ПОВ row is an ordinary surface and its zero length is
  // reported.
  addRow({"", "103", "ПОВ", "0", "", "", "0", "0", "0", "0"});
  EXPECT_EQ(Load_GSURF_To_DETAIL_SURF_GRID_Model(), 0);
}

TEST_F(GridFixture, EmptySurfacesTable) {
  use(GRID_SURF);
  EXPECT_EQ(Load_GSURF_To_DETAIL_SURF_GRID_Model(), 0);
  EXPECT_EQ(modelState().DETAIL_SURF_GRID_Model.Count, 0);
  EXPECT_FLOAT_EQ(modelState().DETAIL_SURF_GRID_Model.MinX, 65535.0f);
  EXPECT_FLOAT_EQ(modelState().DETAIL_SURF_GRID_Model.MaxX, -131070.0f);
}

TEST_F(GridFixture, MoreThan300SurfacesRefused) {
  use(GRID_SURF);
  for (int i = 1; i <= 301; ++i) addRow({"", std::to_string(i), "ЛВ", "0", "", "", "0", "0", std::to_string(i), "1"});
  EXPECT_EQ(Load_GSURF_To_DETAIL_SURF_GRID_Model(), 0);
  EXPECT_EQ(modelState().DETAIL_SURF_GRID_Model.Count, 300);
}

TEST_F(GridFixture, DrawingModelFromGrid) {
  use(GRID_TKR);
  addRow({"", "1", "2", "-25", "0.1", "-0.1", "", "t", "f.dwg", "1.5", "", "id"});
  addRow({"", "3", "203", "0.2", "", "", "4", "", "", "", "", ""});
  addRow({"", "", "", "", "", "", "", "", "", "", "", ""});         // empty row still makes a record
  addRow({"", "0", "5", "10", "", "", "", "", "", "", "", ""});     // left out like the saver does
  addRow({"*", "4", "5", "50h7", "", "", "", "", "", "", "", ""});  // commented
  ASSERT_EQ(Make_TKR_Dims_Model_From_GTKR(), 4);
  const auto& a = modelState().TKR_Dims_Model[0];
  EXPECT_EQ(a.NOP, -1000);
  EXPECT_EQ(a.NOM, "25");
  EXPECT_EQ(a.ZNAK, -1);
  EXPECT_EQ(a.DTYPE, 3);
  EXPECT_FLOAT_EQ(a.METRIX, -11111.0f);
  EXPECT_FLOAT_EQ(a.DIMTEXTX, 1.5f);
  EXPECT_FLOAT_EQ(a.DIMTEXTY, -11111.0f);
  EXPECT_EQ(a.CAD_ID, "id");
  EXPECT_EQ(a.ROWID, 1);
  const auto& b = modelState().TKR_Dims_Model[1];
  EXPECT_EQ(b.DTYPE, 200);
  EXPECT_EQ(b.KR, 3);
  EXPECT_EQ(modelState().TKR_Dims_Model[2].NR, 0);
  EXPECT_EQ(modelState().TKR_Dims_Model[2].KR, 0);
  const auto& c = modelState().TKR_Dims_Model[3];
  EXPECT_EQ(c.DNAME, "*");
  EXPECT_EQ(c.IT, "h7");
  EXPECT_EQ(c.ROWID, 5);
  Set_TKR_Dims_Model_NOP(0);
  EXPECT_EQ(modelState().TKR_Dims_Model[3].NOP, 0);
}

TEST(DimRecordFixups, RunoutFields) {
  TDimensionAndBienItemSet r;
  Init_DimensionAndBienItemSet(r);
  r.NR = 4;
  r.KR = 6;
  r.NOM = "Б0.05";
  Fix_DimRecord_BIEN_By_Nom(r);
  EXPECT_EQ(r.DTYPE, 7);
  Fix_DimRecord_BIEN_Fields(r);
  EXPECT_EQ(r.BIENBASE, 4);
  EXPECT_EQ(r.BIENVALUE, "0.05");
  EXPECT_EQ(r.DNAME, "b");
  r.NOM = "12";
  r.DTYPE = 3;
  Fix_DimRecord_BIEN_By_Nom(r);
  Fix_DimRecord_BIEN_Fields(r);
  EXPECT_EQ(r.DTYPE, 3);
  r.KR = 404;
  Fix_DimRecord_XTO_COAT_Type(r);
  EXPECT_EQ(r.DTYPE, 400);
  EXPECT_EQ(r.KR, 4);
}

TEST_F(GridFixture, DimensionModelsThroughATemporaryProject) {
  use(GRID_TKR);
  addRow({"", "1", "2", "50", "0.1", "-0.1", "", "", "", "", "", ""});
  addRow({"", "2", "3", "D30h7", "0", "-0.021", "", "", "", "", "", ""});
  ASSERT_EQ(Load_GTKR_To_TKR_Dims_Model(), 2);
  EXPECT_EQ(modelState().TKR_Dims_Model[1].NOM, "D30h7");
  EXPECT_EQ(modelState().TKR_Dims_Model[1].NR, 2);
  EXPECT_EQ(modelState().TKR_Dims_Model[0].NOP, -1000);

  addRow({"", "3", "4", "20", "abc", "", "", "", "", "", "", ""});  // a deviation that is no number
  vz::os::LogCapture log;
  EXPECT_EQ(Load_GTKR_To_TKR_Dims_Model(), 1);
  EXPECT_TRUE(log.contains("{ERR}OPEN DIM ERROR TKR TDimensionItemsSetArr: "));
  EXPECT_EQ(modelState().TKR_Dims_Model.size(), 3u);
  clearAllCellChecks();

  modelState().TABLE_GRIDS[GRID_TKR] = nullptr;
  EXPECT_EQ(Load_GTKR_To_TKR_Dims_Model(), -1);
  EXPECT_TRUE(log.contains("{ERR}SAVE TKR ERROR: DIMS_VORz_File"));
}
