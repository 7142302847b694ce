// The imports after the calculations by stages run on the real loaders: the
// kernel's plan into the stage-plan table (mode 3) and its technology by
// stages into the technology table (mode 4).

#include "workbench/model/cell_checks.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/model_state.h"
#include "workbench/model/pln_file.h"
#include "workbench/model/project_files.h"
#include "workbench/runs/calculation_run.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace vz::model;

TEST(StageImports, PlanAndTechnologyByStagesAfterTheRun) {
  const fs::path data = fs::path(VZ_SOURCE_DIR) / "workbench" / "model" / "tests" / "data";
  const fs::path dir = fs::temp_directory_path() / "vz_runs_stage_imports";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string savedPln = modelState().KERNEL_WORK_FILES[kwfPLN],
                    savedTtp = modelState().KERNEL_WORK_FILES[kwfTTP];
  modelState().KERNEL_WORK_FILES[kwfPLN] = (dir / "VORTENA.PLN").string();
  modelState().KERNEL_WORK_FILES[kwfTTP] = (dir / "VORTENA.TTP").string();
  GridModel pln, ttr;
  setupTableGrid(pln, GRID_PLN);
  setupTableGrid(ttr, GRID_TTR);
  modelState().TABLE_GRIDS[GRID_PLN] = &pln;
  modelState().TABLE_GRIDS[GRID_TTR] = &ttr;

  EXPECT_EQ(vz::runs::After_Kernod_Execute_PostQuestion(3), PLN_LOAD_NO_FILE);
  fs::copy_file(data / "kernel_plan.PLN", modelState().KERNEL_WORK_FILES[kwfPLN]);
  fs::copy_file(data / "kernel_stages.TTP", modelState().KERNEL_WORK_FILES[kwfTTP]);
  EXPECT_EQ(vz::runs::After_Kernod_Execute_PostQuestion(3), 0);
  EXPECT_EQ(pln.rowCount(), 3);
  ClearProjectModified();
  EXPECT_EQ(vz::runs::After_Kernod_Execute_PostQuestion(4), 0);
  EXPECT_EQ(ttr.cell(12, 1), "Т0301");
  EXPECT_TRUE(modelState().PROJECT_MODIFIED) << "the loaded technology is a change to save";

  modelState().TABLE_GRIDS[GRID_PLN] = modelState().TABLE_GRIDS[GRID_TTR] = nullptr;
  modelState().CURRENT_Grid = nullptr;
  modelState().KERNEL_WORK_FILES[kwfPLN] = savedPln;
  modelState().KERNEL_WORK_FILES[kwfTTP] = savedTtp;
  clearAllCellChecks();
  ClearProjectModified();
  fs::remove_all(dir);
}
