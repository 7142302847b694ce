/*
 * Checks how activating a table page selects the grid that the row commands work on, and how grid
 * contents travel through an ini file as hex text. The fixture registers one grid per table in the
 * shared modelState, which the activation test then reads back. The save and load tests use grids
 * of their own and only borrow the fixture's temporary directory.
 */
#include "workbench/model/grid_pages.h"

#include "workbench/model/cell_checks.h"
#include "workbench/model/model_state.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

namespace vz::model {
namespace {

namespace fs = std::filesystem;

class GridPages : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < GRID_COUNT; ++i) {
      grids[i] = std::make_unique<GridModel>();
      setupTableGrid(*grids[i], i);
      modelState().TABLE_GRIDS[static_cast<std::size_t>(i)] = grids[i].get();
    }
    // The process id keeps test processes that run at the same time out of each other's directory.
    dir = fs::temp_directory_path() / ("vz_grid_pages_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    // TABLE_GRIDS holds raw pointers to grids owned by the fixture, which are destroyed only after
    // TearDown, so the state is reset while they still exist.
    resetModelState();
    fs::remove_all(dir);
  }
  std::unique_ptr<GridModel> grids[GRID_COUNT];
  fs::path dir;
  os::BatchDialogPresenter batch;
};

TEST_F(GridPages, ActivatingAPageMakesItsGridCurrentAndSwitchesThePage) {
  std::vector<int> pages;
  modelState().TABLE_PageSwitch = [&](int i) { pages.push_back(i); };
  const int repaints = grids[GRID_TTR]->repaintCount();
  Activate_TTR_Page();
  EXPECT_EQ(modelState().CURRENT_Grid, grids[GRID_TTR].get());
  EXPECT_GT(grids[GRID_TTR]->repaintCount(), repaints);
  // The row commands now act on the technological table.
  grids[GRID_TTR]->setCurrent(1, 2);
  Grid_InsertRow();
  EXPECT_EQ(grids[GRID_TTR]->rowCount(), 6);
  EXPECT_EQ(grids[GRID_SURF]->rowCount(), 5);
  Activate_SURF_Page();
  // There is no table grid 4, so this call changes neither the current grid nor the page: the list
  // holds just 2 (TTR) and 0 (SURF).
  Activate_Table_Page(4);
  EXPECT_EQ(modelState().CURRENT_Grid, grids[GRID_SURF].get());
  EXPECT_EQ(pages, (std::vector<int>{2, 0}));
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_F(GridPages, GridStateSurvivesASaveAndRestore) {
  GridModel g("CALC", 4, 4);
  g.setCell(0, 0, "title");
  g.setCell(1, 0, "head");
  for (int r = 1; r < 4; ++r)
    for (int c = 0; c < 4; ++c) g.setCell(c, r, "r" + std::to_string(r) + "c" + std::to_string(c));
  g.setCell(2, 2, "");
  g.setCell(3, 3, "Текст");
  const fs::path ini = dir / "p.VORz";
  ASSERT_TRUE(SaveGridToIniBinary(g, ini, "SG.CALCMODE", "Z-IT"));
  os::IniFile check(ini);
  // The stored text starts at row 1, so the title row is not part of it.
  EXPECT_EQ(check.readString("SG.CALCMODE", "Z-IT").substr(0, 12), "723163307C72");  // "r1c0|r" in hex

  GridModel t("CALC", 4, 2);
  t.setCell(0, 1, "keep");  // the fixed column keeps its texts
  t.setCell(1, 0, "old head");
  // The load grows the grid from two rows to the four saved. Column 0 is stored as well, so
  // "keep", which clearing alone would spare, ends up as "r1c0".
  ASSERT_TRUE(LoadGridFromIniBinary(t, ini, "SG.CALCMODE", "Z-IT"));
  EXPECT_EQ(t.rowCount(), 4);
  EXPECT_EQ(t.cell(1, 0), "") << "title cells are cleared";
  for (int r = 1; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(t.cell(c, r), g.cell(c, r)) << c << "," << r;
}
#pragma GCC diagnostic pop

TEST_F(GridPages, MissingValueLeavesTheGridClearedAndWiderStateWidensIt) {
  GridModel t("CALC", 3, 3);
  t.setCell(1, 1, "x");
  t.setCell(0, 2, "2");
  // A failed load still clears the grid first: "x" is gone and only column 0 stays, so false does
  // not mean that the old contents are intact.
  EXPECT_FALSE(LoadGridFromIniBinary(t, dir / "none.ini", "SG.CALCMODE", "Z-IT"));
  EXPECT_EQ(t.cell(1, 1), "");
  EXPECT_EQ(t.cell(0, 2), "2");

  { std::ofstream(dir / "bad.ini") << "[S]\nK=4G41\n"; }
  // "G" is no hex digit, so the whole value is refused.
  EXPECT_FALSE(LoadGridFromIniBinary(t, dir / "bad.ini", "S", "K"));

  GridModel wide("W", 6, 2);
  // The bar is also the separator between cells, so the six cells of this row come back as seven
  // and the three-column target widens to 7.
  wide.setCell(5, 1, "f|g");
  ASSERT_TRUE(SaveGridToIniBinary(wide, dir / "w.ini", "S", "K"));
  ASSERT_TRUE(LoadGridFromIniBinary(t, dir / "w.ini", "S", "K"));
  EXPECT_EQ(t.colCount(), 7) << "a bar inside a cell does not survive";
  EXPECT_EQ(t.cell(5, 1), "f");
  EXPECT_EQ(t.cell(6, 1), "g");
}

TEST_F(GridPages, HexRoundTrip) {
  std::string bytes;
  // The length 5 is passed explicitly because the first byte is zero, where a plain C string would
  // end.
  EXPECT_TRUE(hexToBytes(bytesToHex(std::string("\x00\xff|a\n", 5)), bytes));
  EXPECT_EQ(bytes, std::string("\x00\xff|a\n", 5));
  EXPECT_EQ(bytesToHex("A|"), "417C");
  // An odd number of digits is refused; lower-case digits are read, though writing gives upper
  // case.
  EXPECT_FALSE(hexToBytes("417", bytes));
  EXPECT_TRUE(hexToBytes("7c", bytes));
  EXPECT_EQ(bytes, "|");
}

}  // namespace
}  // namespace vz::model
