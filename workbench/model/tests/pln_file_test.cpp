#include "workbench/model/pln_file.h"

#include "workbench/model/cell_checks.h"
#include "workbench/model/cell_texts.h"
#include "workbench/model/model_state.h"
#include "workbench/model/project_file_faults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace vz::model;

namespace {
std::string emptyLine() {
  std::string s;
  for (int f = 1; f <= 42; ++f) s += (f >= 4 && f <= 40 && (f - 4) % 3 == 0) ? " -10000.00" : "    -10000";
  return s;
}
}  // namespace

TEST(StagePlanFile, GridRowsToFile) {
  clearAllCellChecks();
  GridModel grid;
  setupTableGrid(grid, GRID_PLN);
  grid.setRowCount(4);
  grid.setCell(0, 1, "*");
  grid.setCell(1, 1, "5");
  grid.setCell(1, 2, " 7 ");
  grid.setCell(2, 2, "14");
  grid.setCell(3, 2, "0.3");
  grid.setCell(4, 2, "0");  // stage 2: grade 0 -> no stage surface
  grid.setCell(5, 2, "0.5");
  grid.setCell(28, 2, "9");
  grid.setCell(29, 2, "7");
  grid.setCell(1, 3, "");  // an empty surface skips the row
  grid.setCell(2, 3, "xx");
  EXPECT_EQ(Load_GPLN_Grid_To_PLN_Array(grid), 0);
  ASSERT_EQ(modelState().PLN_COUNT, 3);
  EXPECT_EQ(modelState().PLN_ARRAY[0].Marker, '*');
  EXPECT_EQ(modelState().PLN_ARRAY[1].Stages[0].sID, 7);
  EXPECT_EQ(modelState().PLN_ARRAY[1].Stages[1].sID, -10000);
  EXPECT_FLOAT_EQ(modelState().PLN_ARRAY[1].Stages[1].Zmin, 0.5f);

  const auto file = std::filesystem::temp_directory_path() / ("vz_pln_test_" + std::to_string(getpid()) + ".PLN");
  ASSERT_EQ(Write_PLN_Array_To_PLN_File(file.string()), 3);
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  const std::string l1 = text.substr(0, 420), l2 = text.substr(421, 420);
  EXPECT_EQ(l1, emptyLine());
  EXPECT_EQ(text.size(), 3u * 421u);
  EXPECT_EQ(l2.substr(0, 60), "         7         7        14      0.30    -10000         0");
  EXPECT_EQ(l2.substr(60, 10), "      0.50");
  EXPECT_EQ(l2.substr(400), "         9         7");
  std::filesystem::remove(file);
  clearAllCellChecks();
}

TEST(StagePlanFile, InvalidCellsCountedAndUnwritableFile) {
  clearAllCellChecks();
  GridModel grid;
  setupTableGrid(grid, GRID_PLN);
  grid.setRowCount(2);
  grid.setCell(1, 1, "3");
  grid.setCell(2, 1, "99");  // grade out of range
  grid.setCell(3, 1, "abc");
  EXPECT_EQ(Load_GPLN_Grid_To_PLN_Array(grid), 2);
  EXPECT_FLOAT_EQ(modelState().PLN_ARRAY[0].Stages[0].Zmin, -10000.0f);
  EXPECT_EQ(Write_PLN_Array_To_PLN_File("/nonexistent-dir/x.PLN"), -1);
  // A file that takes the open but not the bytes is no written plan either.
  EXPECT_EQ(Write_PLN_Array_To_PLN_File("/dev/full"), -1);
  clearAllCellChecks();
}

// The plans the kernel's stage synthesis writes (the shaft's, the golden file
// of the stage-plan road, and the example ETP's, written by the kernel's
// synthesis of VORTENA.ETP) loaded into the table as «Да» loads them: every
// allowance is one the plan's field of 2 decimals holds, so no cell is
// refused, and the plan goes back to the kernel byte for byte.
TEST(StagePlanFile, TheKernelsOwnPlanLoadedBackIsTakenAndWrittenAsItWas) {
  for (const char* name :
       {"tests/e2e/stage_plan/expected/example_shaft.VORTENA.PLN", "workbench/model/tests/data/etp_synthesis.PLN"}) {
    SCOPED_TRACE(name);
    clearAllCellChecks();
    const std::filesystem::path source = std::filesystem::path(VZ_SOURCE_DIR) / name;
    std::ifstream in(source, std::ios::binary);
    std::stringstream kernel;
    kernel << in.rdbuf();
    ASSERT_GT(Load_PLN_File_To_PLN_Array(source.string()), 0);
    GridModel grid;
    setupTableGrid(grid, GRID_PLN);
    ASSERT_GT(Fill_GPLN_From_PLN_Array(grid), 0);
    int allowances = 0;
    for (int r = 1; r < grid.rowCount(); ++r)
      for (int c = 3; c <= 27; c += 2) {
        if (grid.cell(c, r).empty()) continue;
        ++allowances;
        EXPECT_EQ(Number_Cell_Fault(GRID_PLN, c, grid.cell(c, r)), "") << r << "/" << c;
      }
    EXPECT_GT(allowances, 6);
    EXPECT_TRUE(Find_Plan_Cell_Fault(grid, "P.VORz").empty());
    EXPECT_EQ(Load_GPLN_Grid_To_PLN_Array(grid), 0);
    const auto file = std::filesystem::temp_directory_path() / ("vz_pln_back_" + std::to_string(getpid()) + ".PLN");
    ASSERT_GT(Write_PLN_Array_To_PLN_File(file.string()), 0);
    std::ifstream back(file, std::ios::binary);
    std::stringstream written;
    written << back.rdbuf();
    EXPECT_EQ(written.str(), kernel.str());
    std::filesystem::remove(file);
  }
  clearAllCellChecks();
}

// An allowance the plan's field of 2 decimals would give the kernel as
// another number (0.125 stands there as 0.13), on each road that reads the
// plan: the cell is marked, the open's warning names it, the calculation on
// the stages is refused at it; the project's save keeps it as typed. One of
// 2 decimals, or written with an exponent (3e-1 is 0.30), is taken.
TEST(StagePlanFile, AnAllowanceItsTwoDecimalsWouldChangeIsRefusedAtItsCell) {
  clearAllCellChecks();
  GridModel grid;
  setupTableGrid(grid, GRID_PLN);
  modelState().TABLE_GRIDS[GRID_PLN] = &grid;
  grid.setRowCount(4);
  grid.setCell(1, 1, "1");
  grid.setCell(4, 1, "12");
  grid.setCell(5, 1, "3e-1");
  grid.setCell(1, 2, "2");
  grid.setCell(4, 2, "12");
  grid.setCell(5, 2, "0.125");
  grid.setCell(1, 3, "");  // a row the plan does not take
  grid.setCell(5, 3, "0.125");
  EXPECT_EQ(Load_GPLN_Grid_To_PLN_Array(grid), 0);
  EXPECT_EQ(checkCode(GRID_PLN, 5, 1), CHECK_OK);
  EXPECT_EQ(checkCode(GRID_PLN, 5, 2), CHECK_NUMBER_TEXT);
  const TSectionFault f = Find_Plan_Cell_Fault(grid, "P.VORz");
  EXPECT_EQ(f.Row, 2);
  EXPECT_EQ(f.Col, 5);
  EXPECT_NE(f.Reason.find("«0.125»"), std::string::npos) << f.Reason;
  EXPECT_NE(f.Reason.find("10 знаков с 2 знаками после точки"), std::string::npos) << f.Reason;
  EXPECT_NE(f.Reason.find("«0.13»"), std::string::npos) << f.Reason;
  EXPECT_TRUE(Find_Plan_Cell_Fault(grid, "P.VORz", nullptr, TPlanCellFaults::ColumnOnly).empty());
  // The open checks every loaded cell, a row the plan does not take too.
  std::string untaken = grid.cell(5, 3);
  EXPECT_EQ(CheckGRIDsCell(untaken, GRID_PLN, 5, 3), CHECK_NUMBER_TEXT);
  const std::string warning = Number_Cell_Faults_Warning();
  EXPECT_NE(warning.find("Таблица «Этапы», строка 2, столбец 5"), std::string::npos) << warning;
  EXPECT_EQ(warning.find("строка 3"), std::string::npos) << warning;
  modelState().TABLE_GRIDS[GRID_PLN] = nullptr;
  clearAllCellChecks();
}
