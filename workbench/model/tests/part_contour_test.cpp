#include "workbench/model/part_contour.h"

#include "workbench/model/contour_files.h"
#include "workbench/model/dim_link_graphs.h"
#include "workbench/model/dim_records.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/model_state.h"
#include "workbench/model/project_files.h"
#include "workbench/model/table_models.h"
#include "workbench/model/tests/contour_test_util.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace vz::model;
using namespace vz::model::testing;

namespace {

struct SurfGrid : ::testing::Test {
  GridModel grid;
  void SetUp() override {
    resetModelState();
    setupTableGrid(grid, GRID_SURF);
    grid.setRowCount(1);
    modelState().TABLE_GRIDS[GRID_SURF] = &grid;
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

TEST_F(SurfGrid, OneSurfaceGivesMinusTwoAndNoFile) {
  const auto dir = scratchDir("gsurf1");
  const std::string f = (dir / "p.CTR").string();
  addRow({"", "1", "ОСЬ", "1", "", "", "0", "0", "50", "0"});
  vz::os::LogCapture log;
  EXPECT_EQ(Make_CTR_File_via_GSURF(f), PART_CTR_TOO_FEW_SURFS);
  EXPECT_FALSE(std::filesystem::exists(f));
  EXPECT_TRUE(log.contains("но они либо не заданы, либо вырождены в точку."));
}

TEST_F(SurfGrid, PartBlockInTableOrderReadsBack) {
  const auto dir = scratchDir("gsurf2");
  const std::string f = (dir / "p.CTR").string();
  addRow({"", "3", "ОСЬ", "1", "", "", "10", "5", "60", "5"});
  addRow({"", "1", "ЛВ", "0", "", "", "10", "5", "10", "25"});
  addRow({"", "2", "ВАЛ", "1", "", "", "10", "25", "60", "25"});
  writeText(f, "old contents\n");
  ASSERT_EQ(Make_CTR_File_via_GSURF(f), 3);
  float mx = 0, my = 0;
  std::int32_t n = 0;
  ASSERT_TRUE(Read_CTR_DETAIL_PORTION_to_SurfsCTR_ONE_oper_Data(f, mx, my, n));
  ASSERT_EQ(n, 3);
  EXPECT_FLOAT_EQ(mx, 50.0f);
  EXPECT_FLOAT_EQ(my, 20.0f);
  const std::int32_t ids[] = {3, 1, 2};
  for (int i = 0; i < 3; ++i) {
    const auto& l = modelState().SurfsCTR_ONE_oper_Data[static_cast<std::size_t>(i)];
    EXPECT_EQ(l.sID, ids[i]);
    EXPECT_EQ(l.sContour, -11111);
    EXPECT_EQ(l.sAttr, 1);
  }
  EXPECT_FLOAT_EQ(modelState().SurfsCTR_ONE_oper_Data[2].y2, 20.0f);
}

TEST_F(SurfGrid, RebuildFromPartBlock) {
  modelState().SurfsCTR_ONE_oper_Data = {
      ctrLine(4, 1, 4, 1, 0, 0, 50, 0),         // row +1
      ctrLine(7, 1, 7, 257, 0, 10, 50, 10, 1),  // a real cone side is taken
      ctrLine(8, 1, 7, 2, 0, 10, 50, 10),       // an extension line is not
      ctrLine(7, 1, 7, 1, 0, 10, 50, 10),       // listed twice in contour 1
      ctrLine(9, 2, 2, 1, 1, 2, 3, 4),          // contour 2 before contour 1 ...
      ctrLine(9, 1, 2, 1, 1, 2, 3, 4),          // ... still one row
      ctrLine(4, 2, 4, 1, 0, 0, 50, 0),         // in contour 1 already: no row
      ctrLine(5, 7, 6, 1, 1.255f, 2, 3, 4),     // a contour number outside 1..5
      ctrLine(6, -11111, 1, 0, 1, 2, 3, 4),     // outside all contours
  };
  modelState().SurfsCTR_ONE_oper_Data[2].sOwner = -11111;
  TCTRline owned = ctrLine(10, -11111, 1, 1, 1, 2, 3, 4);
  owned.sOwner = 4;
  modelState().SurfsCTR_ONE_oper_Data.push_back(owned);
  vz::os::LogCapture log;
  const auto contours = Load_CTR_SurfLines_To_GSURF(static_cast<int>(modelState().SurfsCTR_ONE_oper_Data.size()));
  EXPECT_EQ(contours, (std::vector<std::string>{"1=4,7,9", "2=9,4"}));
  ASSERT_EQ(grid.rowCount(), 7);  // header, five rows, the empty row
  EXPECT_EQ(grid.rowCells(1),
            (std::vector<std::string>{"+1", "4", "ОСЬ", "0", "", "", "0", "0", "50", "0", "", "", "", "", ""}));
  EXPECT_EQ(grid.cell(0, 2), "+2");
  EXPECT_EQ(grid.cell(1, 2), "7");
  EXPECT_EQ(grid.cell(3, 2), "1");
  EXPECT_EQ(grid.cell(1, 3), "9");
  EXPECT_EQ(grid.cell(1, 4), "5");
  EXPECT_EQ(grid.cell(6, 4), "1.25");
  EXPECT_EQ(grid.cell(0, 5), "+5");
  EXPECT_EQ(grid.cell(1, 5), "6");
  EXPECT_EQ(grid.cell(1, 6), "");
  EXPECT_TRUE(log.contains("\nFind again:7"));
  EXPECT_TRUE(log.contains("\nError Contour:7"));
  EXPECT_TRUE(log.contains("\nContour:1=4,7,9\nContour:2=9,4"));
}

namespace {

struct DimTables : ::testing::Test {
  GridModel surf, tkr, ttr;
  std::filesystem::path dir = scratchDir("dimtables");
  void SetUp() override {
    resetModelState();
    const std::pair<GridModel*, int> grids[] = {{&surf, GRID_SURF}, {&tkr, GRID_TKR}, {&ttr, GRID_TTR}};
    for (auto [g, t] : grids) {
      setupTableGrid(*g, t);
      g->setRowCount(1);
      modelState().TABLE_GRIDS[static_cast<std::size_t>(t)] = g;
    }
    modelState().CURRENT_VORz_Files.TempDir = dir.string() + "/";
    add(surf, {"", "1", "ЛВ", "1", "", "", "0", "0", "0", "10"});
    add(surf, {"", "2", "ПР", "1", "", "", "30", "0", "30", "10"});
    add(ttr, {"", "10", "", "", "1", "2", "29.5", "", "", "", "", "", "T1"});
  }
  void TearDown() override { resetModelState(); }
  static void add(GridModel& g, const std::vector<std::string>& cells) {
    const int r = g.rowCount();
    g.setRowCount(r + 1);
    for (std::size_t c = 0; c < cells.size(); ++c) g.setCell(static_cast<int>(c), r, cells[c]);
  }
  /// The lines of a dimension file.
  static std::vector<std::string> blankLines(const std::filesystem::path& p) {
    std::vector<std::string> lines;
    std::istringstream in(readText(p));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  /// A field's value as a reader takes it, without its quotes.
  static std::string field(const std::string& line, std::string_view key) {
    return ClearStartEndQuotes(fld(line, key));
  }
  static int lineCount(const std::filesystem::path& p) {
    const std::string t = readText(p);
    return static_cast<int>(std::count(t.begin(), t.end(), '\n'));
  }
};

}  // namespace

TEST_F(DimTables, TechnologyOnlyAfterDrawingRecords) {
  const auto f = dir / "p.DIM";
  EXPECT_EQ(Make_DIM_File_via_GTKR_GTTR(f.string(), true), 0);
  EXPECT_EQ(lineCount(f), 0) << "no drawing record: no technological lines either";
  add(tkr, {"", "1", "2", "30", "", "", "", "A1"});
  EXPECT_EQ(Make_DIM_File_via_GTKR_GTTR(f.string(), true), 2);
  const std::string text = readText(f);
  EXPECT_NE(text.find("(\"NOP\" . -1000 )"), std::string::npos);
  EXPECT_NE(text.find("(\"NOP\" . 10 )"), std::string::npos);
  EXPECT_EQ(Make_DIM_File_via_GTKR_GTTR(f.string(), false), 1);
  EXPECT_EQ(lineCount(f), 1);
}

// A record's calculation direction is its surfaces' (the surface table's
// fourth column) as the table stands when the file is made: an edit of the
// surfaces between two files changes the direction of the second.
TEST_F(DimTables, TheDirectionOfARecordIsItsSurfacesAsTheTableStands) {
  const auto f = dir / "p.DIM";
  const auto count = [](const std::string& text, const std::string& field) {
    int n = 0;
    for (std::size_t at = text.find(field); at != std::string::npos; at = text.find(field, at + 1)) ++n;
    return n;
  };
  add(tkr, {"", "1", "2", "30", "", "", "", "A1"});
  ASSERT_EQ(Make_DIM_File_via_GTKR_GTTR(f.string(), true), 2);
  std::string text = readText(f);
  EXPECT_EQ(count(text, "(\"DIR\" . 1 )"), 2) << text;
  EXPECT_EQ(count(text, "(\"DIR\" . -1 )"), 0) << text;
  surf.setCell(3, 1, "-1");
  surf.setCell(3, 2, "-1");
  ASSERT_EQ(Make_DIM_File_via_GTKR_GTTR(f.string(), true), 2);
  text = readText(f);
  EXPECT_EQ(count(text, "(\"DIR\" . -1 )"), 2) << text;
  EXPECT_EQ(count(text, "(\"DIR\" . 1 )"), 0) << text;
}

// The blank's dimension file needs two drawing dimensions at least: with
// one it is refused and left empty, with two both are written.
TEST_F(DimTables, TheBlanksDimensionsNeedTwoDrawingDimensions) {
  const auto f = dir / "p.DIM", z = dir / "z.DIM";
  add(tkr, {"", "1", "2", "30", "", "", "", "A1"});
  ASSERT_EQ(Make_DIM_File_via_GTKR_GTTR(f.string(), false), 1);
  EXPECT_EQ(Make_ZAG_DIM_File_via_GTKR(z.string()), -1);
  EXPECT_EQ(lineCount(z), 0);
  add(tkr, {"", "2", "1", "30", "", "", "", "A2"});
  ASSERT_EQ(Make_DIM_File_via_GTKR_GTTR(f.string(), false), 2);
  EXPECT_EQ(Make_ZAG_DIM_File_via_GTKR(z.string()), 2);
  EXPECT_EQ(lineCount(z), 2);
}

// The blank repeats the part's plain dimensions only: a runout (7, 77) and a
// layer thickness (200, 400) have no place in a blank. By type, on records
// that carry theirs: of the six, the linear 1 - 2 and the diameter 2 - 1 are
// written, and the count is of all six.
TEST_F(DimTables, TheBlankLeavesOutRunoutsAndLayersByType) {
  const auto z = dir / "z.DIM";
  const struct {
    int dtype, nr, kr;
    const char* nom;
    bool written;
  } cases[] = {
      {3, 1, 2, "30", true},     {7, 1, 2, "0.05", false},   {77, 2, 1, "0.1", false},
      {200, 2, 2, "0.8", false}, {400, 1, 1, "0.02", false}, {4, 2, 1, "D10", true},
  };
  for (const auto& c : cases) {
    TDimensionAndBienItemSet r;
    Init_DimensionAndBienItemSet(r);
    r.NOP = 0;
    r.DTYPE = c.dtype;
    r.NR = c.nr;
    r.KR = c.kr;
    r.NOM = c.nom;
    modelState().TKR_Dims_Model.push_back(r);
  }
  ASSERT_EQ(Make_ZAG_DIM_File_via_GTKR(z.string()), 6);
  std::vector<std::string> want, got;
  for (const auto& c : cases)
    if (c.written) want.push_back(std::to_string(c.nr) + "-" + std::to_string(c.kr) + " " + c.nom);
  for (const auto& line : blankLines(z))
    got.push_back(field(line, "NR") + "-" + field(line, "KR") + " " + field(line, "NOM"));
  EXPECT_EQ(got, want);
}

// The same from the drawing table as the options' command reads it: a
// layer is a row whose surfaces differ by 200 or 400 (2 - 202, the treated
// layer of surface 2; 1 - 401, the coating of surface 1), a runout a row
// whose nominal carries the mark "Б". Of the five rows, the blank holds the
// plain 1 - 2 30 +0.1/-0.1 and 2 - 1 29h11, each with the fit of its nominal
// as its grade (none, h11), and no box is shown.
TEST_F(DimTables, TheBlankFromTheDrawingTableHoldsItsPlainRowsOnly) {
  const auto z = dir / "z.DIM";
  add(tkr, {"", "1", "2", "30", "0.1", "-0.1"});
  add(tkr, {"", "2", "202", "0.8", "0.2", "0"});
  add(tkr, {"", "1", "401", "0.02", "0.01", "0"});
  add(tkr, {"", "1", "2", "Б0.05"});
  add(tkr, {"", "2", "1", "29h11"});
  ASSERT_EQ(Load_GTKR_To_TKR_Dims_Model(), 5);
  Set_TKR_Dims_Model_NOP(0);
  vz::os::LogCapture log;
  ASSERT_EQ(Make_ZAG_DIM_File_via_GTKR(z.string()), 5);
  std::vector<std::string> got;
  for (const auto& line : blankLines(z))
    got.push_back(field(line, "NOP") + ": " + field(line, "NR") + "-" + field(line, "KR") + " " + field(line, "NOM") +
                  " " + field(line, "BO") + "/" + field(line, "HO") + " [" + field(line, "IT") + "]");
  EXPECT_EQ(got, (std::vector<std::string>{"0: 1-2 30 0.1/-0.1 []", "0: 2-1 29h11 / [h11]"}));
  EXPECT_FALSE(log.contains("dim DIRs")) << "a layer is looked up on its own surface";
}

TEST_F(DimTables, DotGraphsFromTheGrids) {
  add(tkr, {"", "1", "2", "30 h7", "", "", "", "A1"});
  const auto dot = dir / "p.dot";
  EXPECT_EQ(Write_TKR_Grid_To_DIMS_VORz_File(dot.string()), 9);
  EXPECT_NE(readText(dot).find("1->2[label=\" 30h7\""), std::string::npos) << readText(dot);
  EXPECT_FALSE(std::filesystem::exists(dot.string() + ".ini")) << "the temporary project file is removed";
  EXPECT_EQ(Write_TTR_Grid_To_DIMS_VORz_File((dir / "z.dot").string()), 9);
  EXPECT_NE(readText(dir / "z.dot").find("1->2[label=\" 29.5\""), std::string::npos);
  Grid_Reset_One_EmptyRow(tkr);
  tkr.setRowCount(1);
  EXPECT_EQ(Write_TKR_Grid_To_DIMS_VORz_File((dir / "e.dot").string()), 0);
}
