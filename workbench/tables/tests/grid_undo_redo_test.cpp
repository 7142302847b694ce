/*
 * Checks the undo history through the same commands the program uses, Grid_Undo, Grid_Redo and the
 * row commands, which act on the current grid by way of the installed service. A history is a list
 * of table states with their check marks and a position in it: a recorded change appends a state
 * and moves to it, undo and redo only move the position and restore what is there. The fixture
 * registers all the table grids but starts a history for the surface table alone; tests that need
 * another one create it.
 */
#include "workbench/tables/grid_undo_redo.h"

#include "workbench/model/cell_checks.h"
#include "workbench/model/model_state.h"
#include "workbench/os/dialog_service.h"
#include "workbench/tables/tables_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vz::tables {
namespace {

using model::GridModel;

// Only notices are recorded; any other dialog is left to the batch presenter.
class NoticeRecorder : public os::BatchDialogPresenter {
 public:
  void showNotice(std::string_view, std::string_view text) override { notices.emplace_back(text); }
  std::vector<std::string> notices;
};

class GridUndoRedoTest : public ::testing::Test {
 protected:
  // The order matters: the service must be installed before a history is asked for, and the check
  // handlers must be on the grid before the history takes them over. The "5" is written before the
  // history begins, so it belongs to snapshot 0 and no undo can remove it.
  void SetUp() override {
    model::clearAllCellChecks();
    installGridUndoRedoService();
    for (int i = 0; i < model::GRID_COUNT; ++i) {
      grids[i] = std::make_unique<GridModel>();
      model::setupTableGrid(*grids[i], i);
      model::SetGridCheckEvents(*grids[i]);
      model::modelState().TABLE_GRIDS[static_cast<std::size_t>(i)] = grids[i].get();
    }
    model::modelState().GRID_UndoAction = &undoAction;
    model::modelState().GRID_RedoAction = &redoAction;
    model::modelState().CURRENT_Grid = &surf();
    surf().setCell(1, 1, "5");
    model::Create_Grid_UndoRedo(surf());
  }
  // The histories go first, while the grids they hand their handlers back to are still alive; the
  // grids are members and outlive this call.
  void TearDown() override {
    resetTablesState();
    model::setGridUndoService(nullptr);
    model::modelState().TABLE_GRIDS = {};
    model::modelState().CURRENT_Grid = nullptr;
    model::modelState().GRID_UndoAction = model::modelState().GRID_RedoAction = nullptr;
    model::clearAllCellChecks();
  }
  GridModel& surf() { return *grids[model::GRID_SURF]; }
  // Valid only while the surface table's slot holds a history; after the slot is freed there is
  // nothing to refer to.
  TGridUndoRedo& history() { return *tablesState().GRID_UNDO_SLOTS[model::GRID_SURF]; }

  std::unique_ptr<GridModel> grids[model::GRID_COUNT];
  model::GridAction undoAction, redoAction;
  NoticeRecorder presenter;
  os::ScopedDialogPresenter scope{presenter};
};

TEST_F(GridUndoRedoTest, FreshHistoryHasOneSnapshotAndNothingToUndo) {
  EXPECT_EQ(history().snapshotCount(), 1);
  EXPECT_EQ(history().position(), 0);
  EXPECT_FALSE(undoAction.Enabled);
  EXPECT_FALSE(redoAction.Enabled);
  // At position 0 an undo does nothing, so the text from before the history stays.
  model::Grid_Undo();
  EXPECT_EQ(surf().cell(1, 1), "5");
}

TEST_F(GridUndoRedoTest, EditRecordsASnapshotAndUndoBringsTextAndMarksBack) {
  surf().editCell(1, 1, "6");
  EXPECT_EQ(history().snapshotCount(), 2);
  EXPECT_EQ(history().position(), 1);
  EXPECT_TRUE(undoAction.Enabled);
  EXPECT_FALSE(redoAction.Enabled);
  surf().editCell(1, 1, "6");  // committed without a change: nothing recorded
  EXPECT_EQ(history().snapshotCount(), 2);

  surf().editCell(1, 2, "4200");  // out of range: marked
  EXPECT_EQ(model::checkCode(model::GRID_SURF, 1, 2), -2);
  surf().editCell(3, 2, "7");
  // The snapshots are now 0 "5", 1 "6", 2 with 4200 and its mark, 3 with "7". Each undo goes back
  // one of them, and the mark disappears only on the way from 2 to 1.
  model::Grid_Undo();
  EXPECT_EQ(surf().cell(3, 2), "");
  EXPECT_EQ(surf().cell(1, 2), "4200");
  EXPECT_EQ(model::checkCode(model::GRID_SURF, 1, 2), -2) << "the mark came with the snapshot";
  model::Grid_Undo();
  EXPECT_EQ(surf().cell(1, 2), "");
  EXPECT_EQ(model::checkCode(model::GRID_SURF, 1, 2), 0);
  model::Grid_Undo();
  EXPECT_EQ(surf().cell(1, 1), "5");
  EXPECT_TRUE(redoAction.Enabled);
  EXPECT_FALSE(undoAction.Enabled);
  // Two steps lead from 0 to 2, where the mark must return together with the text.
  model::Grid_Redo();
  model::Grid_Redo();
  EXPECT_EQ(surf().cell(1, 2), "4200");
  EXPECT_EQ(model::checkCode(model::GRID_SURF, 1, 2), -2);
}

/// The table's texts of column 1, rows 1..3, as one string.
std::string column1(const GridModel& g) { return g.cell(1, 1) + "|" + g.cell(1, 2) + "|" + g.cell(1, 3); }

TEST_F(GridUndoRedoTest, NewChangeAfterUndosGoesToTheEndAndUndoWalksBackThroughEverySnapshot) {
  surf().editCell(1, 2, "a");  // snapshot 1
  surf().editCell(1, 3, "b");  // snapshot 2
  surf().editCell(1, 1, "c");  // snapshot 3
  ASSERT_EQ(history().snapshotCount(), 4);
  // From position 3 two undos lead to 1, leaving snapshots 2 and 3 ahead of the position.
  model::Grid_Undo();
  model::Grid_Undo();
  EXPECT_EQ(history().position(), 1);
  EXPECT_EQ(column1(surf()), "5|a|");
  // The change does not cut off the states ahead: it is appended as snapshot 4, and with the
  // position at the end there is nothing to redo.
  surf().editCell(1, 3, "d");  // snapshot 4
  EXPECT_EQ(history().snapshotCount(), 5);
  EXPECT_EQ(history().position(), 4);
  EXPECT_FALSE(redoAction.Enabled);

  // The states of snapshots 3, 2, 1 and 0. The first undo from "5|a|d" shows "c|a|b", a state that
  // had been undone before, because the walk follows the list and not the order of editing.
  const std::vector<std::string> walk{"c|a|b", "5|a|b", "5|a|", "5||"};
  for (int i = 0; i < 4; ++i) {
    model::Grid_Undo();
    EXPECT_EQ(history().position(), 3 - i);
    EXPECT_EQ(column1(surf()), walk[static_cast<std::size_t>(i)]) << "snapshot " << 3 - i;
  }
  // One undo too many must stop at 0 and not run below the list.
  model::Grid_Undo();
  EXPECT_EQ(history().position(), 0);
  for (int i = 1; i <= 4; ++i) model::Grid_Redo();
  EXPECT_EQ(history().position(), 4);
  EXPECT_EQ(column1(surf()), "5|a|d");
}

TEST_F(GridUndoRedoTest, RowCommandsRecordAndUndoKeepsMarksWithTheirRows) {
  surf().setCell(1, 3, "row3");
  model::SetCheckGRIDsCellErrCode(-2, 2, 3, model::GRID_SURF);
  // Text and mark were set directly, which records nothing; Reset makes the present table the only
  // snapshot, so the undo below returns to a table that has them.
  history().Reset();
  surf().setCurrent(1, 1);
  // The new row pushes row 3 to 4, and the mark has to move with the text; the row count goes from
  // 5 to 6.
  model::Grid_InsertRow();
  EXPECT_EQ(history().snapshotCount(), 2);
  EXPECT_EQ(surf().cell(1, 4), "row3");
  EXPECT_EQ(model::checkCode(model::GRID_SURF, 2, 4), -2);
  model::Grid_Undo();
  EXPECT_EQ(surf().rowCount(), 5);
  EXPECT_EQ(surf().cell(1, 3), "row3");
  EXPECT_EQ(model::checkCode(model::GRID_SURF, 2, 3), -2);
  EXPECT_EQ(model::checkCode(model::GRID_SURF, 2, 4), 0);
  EXPECT_EQ(history().snapshotCount(), 2) << "the restore's row changes record nothing";
  model::Grid_Redo();
  EXPECT_EQ(surf().rowCount(), 6);
  EXPECT_EQ(model::checkCode(model::GRID_SURF, 2, 4), -2);

  surf().setCurrent(1, 2);
  // Removing row 2 pulls the marked row from 4 up to 3. The undo must also clear the mark at 3, or
  // it would be left on the wrong row.
  model::Grid_DelRow();
  EXPECT_EQ(history().snapshotCount(), 3);
  EXPECT_EQ(model::checkCode(model::GRID_SURF, 2, 3), -2);
  model::Grid_Undo();
  EXPECT_EQ(surf().rowCount(), 6);
  EXPECT_EQ(model::checkCode(model::GRID_SURF, 2, 4), -2);
  EXPECT_EQ(model::checkCode(model::GRID_SURF, 2, 3), 0);

  surf().setCurrent(1, 4);
  model::Grid_CommentRow();
  EXPECT_EQ(surf().cell(0, 4), "*");
  model::Grid_Undo();
  EXPECT_EQ(surf().cell(0, 4), "");
}

TEST_F(GridUndoRedoTest, DimensionNamesStayThroughUndoAndRedoWhileTheCommentMarkGoesBackAndForth) {
  GridModel& ttr = *grids[model::GRID_TTR];
  model::modelState().CURRENT_Grid = &ttr;
  ttr.setRowCount(4);
  ttr.setCell(0, 0, "Имя");
  ttr.setCell(6, 1, "10");
  model::Create_Grid_UndoRedo(ttr);
  // The names come with a calculation, after the history began, and are
  // not recorded (the table of the first snapshot has none).
  ttr.setCell(0, 1, "L1");
  ttr.setCell(0, 2, "D5");
  auto undo = [] { model::Grid_Undo(); };
  auto redo = [] { model::Grid_Redo(); };
  auto edit = [&ttr] { ttr.editCell(6, 1, "12"); };
  auto comment = [&ttr] {
    ttr.setCurrent(1, 2);
    model::Grid_CommentRow();
  };
  struct Step {
    const char* what;
    std::function<void()> action;
    const char *name1, *name2, *nominal1;
  };
  // The steps build on each other and must run in this order. Snapshot 0 has nominal 10, snapshot
  // 1 has 12, snapshot 2 adds the comment mark. The "*" in column 0 is part of the recorded state
  // and comes and goes, while a name in the same column survives every step.
  const Step steps[] = {
      {"an edit", edit, "L1", "D5", "12"},
      {"undo back to the first state", undo, "L1", "D5", "10"},
      {"redo", redo, "L1", "D5", "12"},
      {"row 2 commented", comment, "L1", "*", "12"},
      {"the comment undone", undo, "L1", "D5", "12"},
      {"the comment redone", redo, "L1", "*", "12"},
      {"the comment undone again", undo, "L1", "D5", "12"},
      {"back to the first state", undo, "L1", "D5", "10"},
      {"redo twice", [] { model::Grid_Redo(), model::Grid_Redo(); }, "L1", "*", "12"},
  };
  for (const Step& step : steps) {
    step.action();
    EXPECT_EQ(ttr.cell(0, 1), step.name1) << step.what;
    EXPECT_EQ(ttr.cell(0, 2), step.name2) << step.what;
    EXPECT_EQ(ttr.cell(6, 1), step.nominal1) << step.what;
    EXPECT_EQ(ttr.cell(0, 0), "Имя") << step.what << ": the header cell is no name";
  }
  // A row removed and brought back by undo: the rows are then those of the
  // snapshot, with the names it holds.
  ttr.setCurrent(1, 1);
  model::Grid_DelRow();
  // This "*" is the mark of the commented row 2, which has moved up into the place of the removed
  // row.
  EXPECT_EQ(ttr.cell(0, 1), "*");
  undo();
  EXPECT_EQ(ttr.cell(0, 1), "L1");
  EXPECT_EQ(ttr.cell(0, 2), "*");
}

TEST_F(GridUndoRedoTest, SuspendedHistoryRecordsNothingAndCallsNoHandler) {
  int called = 0;
  // The grid is declared before its history, so the history is destroyed first and can still reach
  // it. The index -1 keeps this history out of the shared slots.
  GridModel g("G", 3, 3);
  g.OnValidateEntry = [&](GridModel&, int, int, const std::string&, std::string&) { ++called; };
  TGridUndoRedo h(g, -1, nullptr, nullptr);
  g.editCell(1, 1, "x");
  EXPECT_EQ(called, 1);
  EXPECT_EQ(h.snapshotCount(), 2);
  h.setSuspended(true);
  // A suspended history holds back the grid's own handler as well: the edit reaches neither the
  // snapshots nor the counter.
  g.editCell(1, 1, "y");
  g.insertRow(1);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(h.snapshotCount(), 2);
  h.setSuspended(false);
  // Recording resumes with the next change; what happened during the suspension gets no snapshot
  // of its own.
  g.deleteRow(1);
  EXPECT_EQ(h.snapshotCount(), 3);
}

TEST_F(GridUndoRedoTest, UnpairedSwitchingIsReportedOnce) {
  UndoRedoGridSystem_OFF(surf());
  EXPECT_TRUE(presenter.notices.empty());
  // The second OFF is reported, and then a single ON is enough to resume: suspension is a flag,
  // not a count of calls.
  UndoRedoGridSystem_OFF(surf());
  UndoRedoGridSystem_ON(surf());
  EXPECT_EQ(presenter.notices, (std::vector<std::string>{"PARITYCHECK ERROR UndoRedoGridSystem_OFF :GSURF"}));
  EXPECT_FALSE(history().suspended());
  UndoRedoGridSystem_ON(surf());
  EXPECT_EQ(presenter.notices.back(), "PARITYCHECK ERROR UndoRedoGridSystem_ON :GSURF");
}

TEST_F(GridUndoRedoTest, UndoWhileEditingCommitsTheEditFirst) {
  surf().editCell(1, 2, "a");
  surf().setCurrent(1, 3);
  surf().startEditing();
  surf().setEditorText("typed");
  // The open text is first committed as snapshot 2, then the undo steps back to 1. That way the
  // typed text is still there for a redo.
  model::Grid_Undo();
  EXPECT_FALSE(surf().editorMode());
  EXPECT_EQ(history().snapshotCount(), 3);
  EXPECT_EQ(history().position(), 1);
  EXPECT_EQ(column1(surf()), "5|a|");
}

TEST_F(GridUndoRedoTest, RestoreBringsRowsBackAndTheStagePlanKeepsItsColumns) {
  surf().setRowCount(9);
  surf().setCell(2, 8, "last");
  history().Reset();
  surf().setCurrent(1, 8);
  // Each deletion records its own snapshot, so it takes five undos to get from 4 rows back to 9.
  for (int i = 0; i < 5; ++i) model::Grid_DelRow();
  EXPECT_EQ(surf().rowCount(), 4);
  for (int i = 0; i < 5; ++i) model::Grid_Undo();
  EXPECT_EQ(surf().rowCount(), 9);
  EXPECT_EQ(surf().cell(2, 8), "last");

  GridModel& pln = *grids[model::GRID_PLN];
  model::Create_Grid_UndoRedo(pln);
  pln.editCell(1, 1, "12");
  // The snapshot undone to was taken before this change of width; restoring it must bring the cell
  // back but not the old number of columns.
  pln.setColCount(20);  // not recorded
  model::modelState().CURRENT_Grid = &pln;
  model::Grid_Undo();
  EXPECT_EQ(pln.colCount(), 20);
  EXPECT_EQ(pln.cell(1, 1), "");
}

TEST_F(GridUndoRedoTest, SlotsAndHandOverOfHandlers) {
  // The check returns the slot's own index when it holds a history, and -1 both for an empty slot
  // (1) and for an index past the last slot (5).
  EXPECT_EQ(Check_GridUndoRedo_Slot(0), 0);
  EXPECT_EQ(Check_GridUndoRedo_Slot(1), -1);
  EXPECT_EQ(Check_GridUndoRedo_Slot(5), -1);
  EXPECT_EQ(Create_GridUndoRedo_Slot(5, surf(), nullptr, nullptr), nullptr);
  // Freeing an index outside the slots does nothing but return that index.
  EXPECT_EQ(Free_GridUndoRedo_Slot(7), 7);
  Free_GridUndoRedo_Slot(0);
  EXPECT_EQ(Check_GridUndoRedo_Slot(0), -1);
  // The grid has its cell-check handler back.
  surf().editCell(1, 1, "4200");
  EXPECT_EQ(model::checkCode(model::GRID_SURF, 1, 1), -2);
  // No row handler may stay behind on the grid, since it would call into a history that has been
  // freed.
  EXPECT_FALSE(surf().OnColRowInserted);
}

}  // namespace
}  // namespace vz::tables
