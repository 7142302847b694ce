#pragma once
// The tables the calculation-mode tests start from: the options at their
// defaults and a table of technological dimensions whose rows below the
// header hold the operations "005", "010" and "015" and, second, a row
// with no operation.

#include "workbench/model/grid_model.h"
#include "workbench/model/markers.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/ttr_operations.h"
#include "workbench/runs/calc_mode_select.h"
#include "workbench/runs/kernel_input_files.h"
#include "workbench/runs/runs_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vz::runs::testing {

struct CalcModeTables : ::testing::Test {
  vz::model::GridModel ttr;
  void SetUp() override {
    using namespace vz::model;
    Reset_Options_State();
    Init_Options_At_Program_Start();
    Reset_Options_To_Defaults(modelState().vnvxOPTIONS);
    setupTableGrid(ttr, GRID_TTR);
    ttr.setRowCount(1);
    Set_TKR_TTR_Grids(nullptr, &ttr);
    for (const char* op : {"005", "", "010", "015"}) {
      const int r = ttr.rowCount();
      ttr.setRowCount(r + 1);
      ttr.setCell(1, r, op);
      ttr.setCell(4, r, "x");
    }
  }
  void TearDown() override {
    vz::model::clearTtrOperations();
    vz::model::Reset_Options_State();
    resetRunsState();
  }
  /// The marks the four rows got.
  std::vector<std::int32_t> marks() const {
    const auto& kept = runsState().GTTR_RowMarks;
    return {kept.begin(), kept.begin() + 4};
  }
};

}  // namespace vz::runs::testing
