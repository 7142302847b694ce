/*
 * Drives a GridModel through its own calls and through the Grid_ functions that take it as their
 * first argument. Cells are addressed column first, then row, in the constructor's sizes as well.
 * Each test builds its own grid, so no state passes between tests. Where a handler matters, it is
 * a lambda that writes into a local vector, and comparing that vector at the end checks both the
 * arguments and the order of the calls.
 */
#include "workbench/model/grid_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vz::model {
namespace {

TEST(GridModel, CellsOutsideTheGridAreEmptyAndNotWritten) {
  GridModel g("G", 3, 4);
  EXPECT_TRUE(g.setCell(2, 3, "x"));
  EXPECT_EQ(g.cell(2, 3), "x");
  EXPECT_FALSE(g.setCell(3, 0, "y"));
  EXPECT_FALSE(g.setCell(0, 4, "y"));
  EXPECT_FALSE(g.setCell(-1, 0, "y"));
  EXPECT_EQ(g.cell(3, 0), "");
  EXPECT_EQ(g.cell(-5, -5), "");
  // Cutting the grid to two rows must discard the "x" of row 3, not just hide it, or growing back
  // to four rows would show it again.
  g.setRowCount(2);
  EXPECT_EQ(g.cell(2, 3), "");
  g.setRowCount(4);
  EXPECT_EQ(g.cell(2, 3), "") << "rows that come back are empty";
}

TEST(GridModel, CapacityRefusesRowsAndColumnsBeyondIt) {
  GridModel g("G", 3, 3);
  // Columns come first here too: the limit is 4 columns and 5 rows. The setters cut a larger
  // request down to the limit (40 becomes 4, 1000 becomes 5), while insertRow on a full grid
  // returns false and changes nothing.
  g.setCapacity(4, 5);
  g.setColCount(40);
  EXPECT_EQ(g.colCount(), 4);
  g.setRowCount(5);
  EXPECT_FALSE(g.insertRow(2));
  EXPECT_EQ(g.rowCount(), 5);
  g.setRowCount(1000);
  EXPECT_EQ(g.rowCount(), 5);
}

TEST(GridModel, InsertAndDeleteRowsReportTheirIndexAndMoveCells) {
  GridModel g("G", 2, 3);
  // Column 1 reads "0", "1", "2", so each text tells which row it came from once rows move.
  for (int r = 0; r < 3; ++r) g.setCell(1, r, std::to_string(r));
  std::vector<std::string> events;
  g.OnColRowInserted = [&](GridModel&, bool isCol, int from, int to) {
    events.push_back("ins " + std::to_string(isCol) + " " + std::to_string(from) + " " + std::to_string(to));
  };
  g.OnColRowDeleted = [&](GridModel&, bool isCol, int from, int to) {
    events.push_back("del " + std::to_string(isCol) + " " + std::to_string(from) + " " + std::to_string(to));
  };
  EXPECT_TRUE(Grid_InsertRowAfter(g, 1));
  EXPECT_EQ(g.rowCount(), 4);
  EXPECT_EQ(g.cell(1, 1), "1");
  EXPECT_EQ(g.cell(1, 2), "");
  EXPECT_EQ(g.cell(1, 3), "2");
  // Column 1 now reads "0", "1", "", "2", so removing row 1 brings the inserted empty row up into
  // its place.
  Grid_DeleteRow(g, 1);
  EXPECT_EQ(g.cell(1, 1), "");
  Grid_DeleteRow(g, 0);  // the header row is never deleted this way
  EXPECT_EQ(g.rowCount(), 3);
  // One row gives equal from and to: the insert reports the new row's index 2, not the row it
  // follows, and the refused delete of row 0 reports nothing.
  EXPECT_EQ(events, (std::vector<std::string>{"ins 0 2 2", "del 0 1 1"}));
}

TEST(GridModel, CommittedEditValidatesWithOldAndNewTextThenReportsEditingDone) {
  GridModel g("G", 3, 3);
  g.setCell(1, 1, "5");
  std::vector<std::string> seen;
  // The new text is already in the cell when this runs (cell=6). What the handler leaves in newV
  // replaces it before OnEditingDone, which therefore reads "[6]" at the current cell.
  g.OnValidateEntry = [&](GridModel& grid, int c, int r, const std::string& oldV, std::string& newV) {
    seen.push_back(std::to_string(c) + "," + std::to_string(r) + " " + oldV + "->" + newV + " cell=" + grid.cell(c, r));
    newV = "[" + newV + "]";
  };
  g.OnEditingDone = [&](GridModel& grid) { seen.push_back("done " + grid.cell(grid.col(), grid.row())); };
  g.editCell(1, 1, "6");
  EXPECT_EQ(seen, (std::vector<std::string>{"1,1 5->6 cell=6", "done [6]"}));
  EXPECT_FALSE(g.editorMode());
  g.endEditing();  // no editor open: nothing happens
  EXPECT_EQ(seen.size(), 2u);
}

TEST(GridModel, PaintQueryGivesDefaultsThenTheHandlersChoice) {
  GridModel g("G", 3, 3);
  g.setCell(1, 1, "12.5");
  CellPaint p = g.paintCell(1, 1);
  EXPECT_EQ(p.Text, "12.5");
  EXPECT_EQ(p.Brush, clWindow);
  EXPECT_FALSE(p.Fixed);
  EXPECT_TRUE(g.paintCell(0, 1).Fixed);
  // The handler receives the defaults already filled in, so a column it leaves alone, such as 1,
  // keeps clWindow.
  g.OnDrawCell = [](GridModel&, int c, int, CellPaint& cp) {
    if (c == 2) cp.Brush = clYellow;
  };
  EXPECT_EQ(g.paintCell(2, 1).Brush, clYellow);
  EXPECT_EQ(g.paintCell(1, 1).Brush, clWindow);
}

TEST(GridModel, RowHelpers) {
  GridModel g("G", 4, 3);
  g.setCell(0, 1, "*");
  // Blanks and tabs count as empty, and the "*" in column 0 is not looked at.
  g.setCell(2, 1, " \t ");
  EXPECT_TRUE(Grid_RowIsEmpty(g, 1));
  g.setCell(3, 1, "x");
  EXPECT_FALSE(Grid_RowIsEmpty(g, 1));
  Grid_ClearRow_KeepCol(g, 1, 0);
  EXPECT_EQ(g.cell(0, 1), "*");
  EXPECT_TRUE(Grid_RowIsEmpty(g, 1));
  g.setCell(1, 1, "a");
  // With 1 as the last argument the "a" of column 1 is copied, but the "*" of column 0 is not.
  EXPECT_TRUE(Grid_InsertRowAfter_CopyCells(g, 1, 1));
  EXPECT_EQ(g.cell(0, 2), "");
  EXPECT_EQ(g.cell(1, 2), "a");
  g.setCell(0, 0, "hdr");
  g.setCell(0, 2, "2");
  Grid_Reset_One_EmptyRow(g);
  EXPECT_EQ(g.rowCount(), 2);
  EXPECT_EQ(g.cell(0, 0), "hdr");
  EXPECT_EQ(g.cell(0, 1), "*") << "the fixed column keeps its texts";
  EXPECT_EQ(g.cell(1, 1), "");
  // Unlike the reset above, this clears column 0 of the data rows too; only the header row
  // survives.
  Grid_ClearRows_SetRowCount(g, 4);
  EXPECT_EQ(g.rowCount(), 4);
  EXPECT_EQ(g.cell(0, 1), "");
  EXPECT_EQ(g.cell(0, 0), "hdr");
}

TEST(GridModel, TableGridsGetTheirNamesTagsAndLimits) {
  GridModel g;
  EXPECT_FALSE(setupTableGrid(g, 4));
  ASSERT_TRUE(setupTableGrid(g, GRID_TTR));
  EXPECT_EQ(g.name(), "GTTR");
  EXPECT_EQ(g.tag(), GRID_TTR);
  EXPECT_EQ(g.colCount(), 19);
  EXPECT_EQ(g.fixedRows(), 1);
  EXPECT_EQ(g.fixedCols(), 1);
  g.setColCount(31);
  EXPECT_EQ(g.colCount(), GRID_MaxCols);
  g.setRowCount(5000);
  EXPECT_EQ(g.rowCount(), GRID_MaxRows);
}

}  // namespace
}  // namespace vz::model
