/*
 * Checks the shared tables state: tablesState() yields a default object unless another is
 * installed, and a reset returns every compared field to its initial value.
 */
#include "workbench/tables/tables_state.h"

#include "workbench/model/grid_model.h"
#include "workbench/tables/grid_routines.h"

#include <gtest/gtest.h>

using namespace vz::tables;

namespace {

TEST(TablesState, ResetBringsBackAFreshObject) {
  vz::model::GridModel grid("g", 3, 3);
  TablesState& st = tablesState();
  st.GRID_UNDO_SLOTS[1] = std::make_unique<TGridUndoRedo>(grid, 1, nullptr, nullptr);
  st.UndoRedo_GridsAlive = false;
  st.CopyBlock_ExtraRows = 4;
  st.CopyBlock_LeftCol = 2;
  Set_GridColWidth_IniFileName("/tmp/vortena_widths.ini");
  EXPECT_EQ(st.GridColWidth_IniFileName, "/tmp/vortena_widths.ini");
  EXPECT_FALSE(tablesState() == TablesState{});
  resetTablesState();
  EXPECT_TRUE(tablesState() == TablesState{});
  EXPECT_TRUE(tablesState().UndoRedo_GridsAlive);
  EXPECT_EQ(Check_GridUndoRedo_Slot(1), -1);
  EXPECT_TRUE(Get_GridColWidth_IniFileName().empty());
}

TEST(TablesState, InstalledObjectIsTheOneReachedUntilUninstalled) {
  // Gives the default object a zero CopyBlock_LeftCol, which the last check relies on.
  resetTablesState();
  TablesState own;
  installTablesState(&own);
  tablesState().CopyBlock_LeftCol = 3;
  EXPECT_EQ(&tablesState(), &own);
  EXPECT_EQ(own.CopyBlock_LeftCol, 3);
  // Must happen before own leaves scope, or the global accessor would keep pointing at a dead
  // local.
  installTablesState(nullptr);
  EXPECT_NE(&tablesState(), &own);
  EXPECT_EQ(tablesState().CopyBlock_LeftCol, 0);
}

}  // namespace
