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

// The bounds are the part's own, wherever it lies: beyond X = 65535 (a
// million out), below -65535, and in Y as in X. Worked by hand: a shaft of
// two surfaces from (x0, y0) to (x0 + 120, y0 + 15).
TEST_F(GridFixture, SurfacesModelBoundsAreThePartsOwnFarFromTheOrigin) {
  struct Case {
    float x0, y0;
  };
  for (const Case& c : {Case{1000000, 0}, Case{-70000, 0}, Case{0, 200000}, Case{-100000, -90000}, Case{3, 4}}) {
    SCOPED_TRACE(std::to_string(c.x0) + ", " + std::to_string(c.y0));
    use(GRID_SURF);
    auto at = [](float v) { return std::to_string(static_cast<long>(v)); };
    addRow({"", "1", "ЛВ", "0", "", "", at(c.x0), at(c.y0), at(c.x0), at(c.y0 + 15)});
    addRow({"", "2", "ВАЛ", "1", "", "", at(c.x0), at(c.y0 + 15), at(c.x0 + 120), at(c.y0 + 15)});
    ASSERT_EQ(Load_GSURF_To_DETAIL_SURF_GRID_Model(), 2);
    const auto& m = modelState().DETAIL_SURF_GRID_Model;
    EXPECT_FLOAT_EQ(m.MinX, c.x0);
    EXPECT_FLOAT_EQ(m.MinY, c.y0);
    EXPECT_FLOAT_EQ(m.MaxX, 120.0f);
    EXPECT_FLOAT_EQ(m.MaxY, 15.0f);
    EXPECT_FLOAT_EQ(m.X1[0], 0.0f);
    EXPECT_FLOAT_EQ(m.Y1[0], 0.0f);
    EXPECT_FLOAT_EQ(m.X2[1], 120.0f);
    EXPECT_FLOAT_EQ(m.Y2[1], 15.0f);
  }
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

// The technology table read without a calculation, or after the surfaces
// table changed since the last one: the two surfaces of each dimension are
// judged by the surfaces table as it stands, and the calculation's own
// surface list is left as it was.
TEST(TechnologyDimensionModel, DirectionsAreJudgedByTheSurfacesTable) {
  GridModel surfaces, ttr;
  setupTableGrid(surfaces, GRID_SURF);
  setupTableGrid(ttr, GRID_TTR);
  modelState().TABLE_GRIDS[GRID_SURF] = &surfaces;
  modelState().TABLE_GRIDS[GRID_TTR] = &ttr;
  auto fill = [](GridModel& g, const std::vector<std::vector<std::string>>& rows) {
    g.setRowCount(static_cast<int>(rows.size()) + 1);
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        g.setCell(static_cast<int>(c), static_cast<int>(r) + 1, rows[r][c]);
  };
  // Faces 1 and 3 across the axis (direction 0), the shaft 2 along it (1);
  // the direction of face 3 left empty reads as 0.
  fill(surfaces, {{"", "1", "ЛВ", "0", "", "", "0", "0", "0", "15"},
                  {"", "2", "ВАЛ", "1", "", "", "0", "15", "40", "15"},
                  {"", "3", "ПР", "", "", "", "40", "15", "40", "0"},
                  {"*", "4", "ВАЛ", "1", "", "", "0", "0", "0", "0"}});
  TCTRline stale;
  Init_CTRline(stale);
  stale.sID = 2;
  stale.coordDir = 0;  // the calculation saw surface 2 as a face
  const struct {
    const char* name;
    std::vector<std::vector<std::string>> rows;
    bool refused;
  } cases[] = {
      {"two faces",
       {{"", "005.1", "1", "", "1", "3", "40", "0.1", "-0.1", "12"},
        {"", "010.1", "", "", "1", "3", "39", "", "", "11"}},
       false},
      {"a face and the shaft",
       {{"", "005.1", "1", "", "1", "2", "40", "0.1", "-0.1", "12"},
        {"", "010.1", "", "", "1", "3", "39", "", "", "11"}},
       true},
      {"a commented surface",
       {{"", "005.1", "1", "", "4", "2", "D30", "0", "-0.1", "12"},
        {"", "010.1", "", "", "1", "3", "39", "", "", "11"}},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    modelState().MainDETALUnicSurfList = {stale};
    fill(ttr, c.rows);
    vz::os::LogCapture log;
    EXPECT_EQ(Load_GTTR_To_TTR_Dims_Model(), c.refused ? 1 : static_cast<int>(c.rows.size()));
    EXPECT_EQ(modelState().TTR_Dims_Model.size(), c.rows.size());
    EXPECT_EQ(log.contains("{ERR}OPEN DIM ERROR TTR TDimensionItemsSetArr: "), c.refused);
    ASSERT_EQ(modelState().MainDETALUnicSurfList.size(), 1u);
    EXPECT_EQ(modelState().MainDETALUnicSurfList[0].coordDir, 0);
    clearAllCellChecks();
  }
  resetModelState();
}
