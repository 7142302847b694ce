/*
 * Records whole-table snapshots as a grid changes and writes them back on undo and redo. Grid
 * events reach the Do... handlers, which call the handler the grid had before and then append a
 * snapshot; Undo and Redo move m_position and let RestoreSnapshot fill the grid. Two flags hold
 * recording back: m_restoring for row events raised by a restore, m_suspended for changes
 * bracketed by UndoRedoGridSystem_OFF and UndoRedoGridSystem_ON. The histories are owned by the
 * slots in tablesState(), and the model's table commands reach them through SlotUndoService once
 * installGridUndoRedoService has run.
 */
#include "workbench/tables/grid_undo_redo.h"

#include "workbench/model/model_state.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/tables/int_index.h"
#include "workbench/tables/tables_state.h"

#include <algorithm>

namespace vz::tables {

using model::GridModel;

namespace {

bool validCheckTable(int t) { return t >= 0 && t < model::CHECK_TABLES; }
bool validSlot(int slot) { return slot >= 0 && slot < GRID_UNDO_SLOT_COUNT; }

/// Column 0 of a commented row holds the mark "*".
bool isCommentMark(const std::string& text) { return text.find('*') != std::string::npos; }

/// Column 0 holds a name when it has a text that is neither the comment
/// mark nor the bare row number a mark taken off leaves there.
bool isRowName(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos || isCommentMark(text)) return false;
  // Digits and blanks alone do not make a name: "12" is a row number, while "D12" and "3.5" count
  // as names.
  return text.find_first_not_of("0123456789 ", first) != std::string::npos;
}

bool isBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

// ---- the history object ----------------------------------------------------------

TGridUndoRedo::TGridUndoRedo(GridModel& grid, int checkTable, model::GridAction* undoAction,
                             model::GridAction* redoAction)
    : m_undoAction(undoAction),
      m_redoAction(redoAction),
      m_grid(&grid),
      m_checkTable(validCheckTable(checkTable) ? checkTable : -1) {
  // Reset takes snapshot 0, so the lowest position Undo can reach is the grid as it was when the
  // history was attached.
  HookGridEvents();
  Reset();
}

TGridUndoRedo::~TGridUndoRedo() {
  // Once the flag is cleared m_grid is not touched, so the grid may already be destroyed by then.
  if (tablesState().UndoRedo_GridsAlive) UnhookGridEvents();
}

// Also lifts a suspension, so a Reset between UndoRedoGridSystem_OFF and UndoRedoGridSystem_ON
// makes the latter report an unpaired call.
void TGridUndoRedo::Reset() {
  m_names.clear();
  m_snapshots.clear();
  m_checkSnapshots.clear();
  m_position = -1;
  TakeSnapshot();
  m_restoring = false;
  m_suspended = false;
}

void TGridUndoRedo::rememberNames() {
  const int rows = m_grid->rowCount();
  if (static_cast<int>(m_names.size()) != rows) {
    // Rows came or went: the names are those the rows show now.
    m_names.assign(static_cast<std::size_t>(std::max(0, rows)), std::string());
  }
  // A row showing "D1" is remembered as D1 and stays so while column 0 shows "*" or a bare number;
  // only a blank cell or another name changes it.
  for (int r = m_grid->fixedRows(); r < rows; ++r) {
    const std::string text = m_grid->cell(0, r);
    std::string& name = itemAt(m_names, r);
    // A mark hides the row's name without taking it away; an empty cell
    // (a new row) has none.
    if (isRowName(text)) name = text;
    else if (isBlank(text)) name.clear();
  }
}

// Later snapshots are not cut off when a change follows an undo. With snapshots 0 to 4 and the
// position back at 2, a new edit becomes snapshot 5, and the next undo shows snapshot 4, not 2.
// The list grows until Reset.
void TGridUndoRedo::TakeSnapshot() {
  rememberNames();
  Snapshot s;
  s.reserve(static_cast<std::size_t>(m_grid->rowCount()));
  for (int r = 0; r < m_grid->rowCount(); ++r) s.push_back(m_grid->rowCells(r));
  m_snapshots.push_back(std::move(s));
  m_position = static_cast<int>(m_snapshots.size()) - 1;
  // Pushed in step with m_snapshots, so that one index finds both the texts and the codes.
  if (m_checkTable != -1) m_checkSnapshots.push_back(itemAt(model::modelState().CheckGRIDsCellsArr, m_checkTable));
  UpdateActions();
}

void TGridUndoRedo::RestoreSnapshot(int index) {
  if (index < 0 || index >= snapshotCount()) return;
  const Snapshot& s = itemAt(m_snapshots, index);
  // Has to run before the grid is cleared, since it picks up the names the rows show at this
  // moment.
  rememberNames();
  // The rows are the same rows when their count is: each keeps its name.
  const bool sameRows = static_cast<int>(s.size()) == m_grid->rowCount();
  // Changing the row count below can raise row events; the flag keeps DoColRowDeleted and
  // DoColRowInserted from recording the restore itself as a new change.
  m_restoring = true;
  m_grid->beginUpdate();
  model::Grid_ClearAllRowTexts(*m_grid);
  m_grid->setRowCount(static_cast<int>(s.size()));
  // A grid with a column collection (the stage plan) keeps its columns.
  if (!m_grid->hasColumnCollection() && !s.empty()) m_grid->setColCount(static_cast<int>(s.front().size()));
  for (int r = 0; r < static_cast<int>(s.size()) && r < m_grid->rowCount(); ++r) {
    const auto& cells = itemAt(s, r);
    for (int c = 0; c < static_cast<int>(cells.size()); ++c) m_grid->setCell(c, r, itemAt(cells, c));
    // If the snapshot holds "D1" but the row has since been named "D2", the row shows D2 after the
    // restore. A row commented in the snapshot gets its mark back instead, and fixed rows keep the
    // snapshot's text.
    if (sameRows && r >= m_grid->fixedRows() && !cells.empty() && !isCommentMark(cells.front()) &&
        !itemAt(m_names, r).empty())
      m_grid->setCell(0, r, itemAt(m_names, r));
  }
  // The codes go back after the texts, so the plane ends as it was saved whatever the writes above
  // did to it, and before endUpdate, so a repaint there finds them in place.
  if (m_checkTable != -1)
    itemAt(model::modelState().CheckGRIDsCellsArr, m_checkTable) = itemAt(m_checkSnapshots, index);
  m_grid->endUpdate(true);
  m_restoring = false;
}

void TGridUndoRedo::Undo() {
  if (m_position > 0) {
    // Committing an open edit may append a snapshot: the position is read after it.
    m_grid->endEditing();
    // With an edit open at position 3, the last, the commit appends snapshot 4 and moves there, so
    // this step returns to 3 and undoes just that edit.
    --m_position;
    RestoreSnapshot(m_position);
  }
  UpdateActions();
}

void TGridUndoRedo::Redo() {
  // If this commits a changed value, the new snapshot is the last one, the test below fails and
  // the redo does nothing; the edit is kept.
  m_grid->endEditing();
  if (m_position < snapshotCount() - 1) {
    ++m_position;
    RestoreSnapshot(m_position);
  }
  UpdateActions();
}

void TGridUndoRedo::UpdateActions() {
  if (m_undoAction != nullptr) m_undoAction->setEnabled(m_position > 0);
  if (m_redoAction != nullptr) m_redoAction->setEnabled(m_position < snapshotCount() - 1);
}

void TGridUndoRedo::DoValidateEntry(GridModel& grid, int col, int row, const std::string& oldValue,
                                    std::string& newValue) {
  if (m_suspended) return;
  // The former handler runs first because it may alter newValue: if it puts the old value back,
  // the comparison below finds no change and no snapshot is taken.
  if (m_oldValidateEntry) m_oldValidateEntry(grid, col, row, oldValue, newValue);
  if (oldValue != newValue) TakeSnapshot();
}

void TGridUndoRedo::DoColRowDeleted(GridModel& grid, bool isColumn, int fromIndex, int toIndex) {
  if (m_suspended) return;
  if (m_oldColRowDeleted) m_oldColRowDeleted(grid, isColumn, fromIndex, toIndex);
  if (!m_restoring) TakeSnapshot();
}

void TGridUndoRedo::DoColRowInserted(GridModel& grid, bool isColumn, int fromIndex, int toIndex) {
  if (m_suspended) return;
  if (m_oldColRowInserted) m_oldColRowInserted(grid, isColumn, fromIndex, toIndex);
  if (!m_restoring) TakeSnapshot();
}

void TGridUndoRedo::HookGridEvents() {
  // Hooking twice would save this object's own handlers as the former ones, and each event would
  // then call itself without end.
  if (m_grid == nullptr || m_hooked) return;
  m_oldValidateEntry = m_grid->OnValidateEntry;
  m_oldColRowDeleted = m_grid->OnColRowDeleted;
  m_oldColRowInserted = m_grid->OnColRowInserted;
  m_grid->OnValidateEntry = [this](GridModel& g, int c, int r, const std::string& o, std::string& n) {
    DoValidateEntry(g, c, r, o, n);
  };
  m_grid->OnColRowDeleted = [this](GridModel& g, bool isCol, int f, int t) { DoColRowDeleted(g, isCol, f, t); };
  m_grid->OnColRowInserted = [this](GridModel& g, bool isCol, int f, int t) { DoColRowInserted(g, isCol, f, t); };
  m_hooked = true;
}

// Writes the saved handlers back over whatever the grid has now. Two histories on one grid must
// therefore be detached in the reverse order of attaching.
void TGridUndoRedo::UnhookGridEvents() {
  if (m_grid == nullptr || !m_hooked) return;
  m_grid->OnValidateEntry = m_oldValidateEntry;
  m_grid->OnColRowDeleted = m_oldColRowDeleted;
  m_grid->OnColRowInserted = m_oldColRowInserted;
  m_hooked = false;
}

// ---- slots ----------------------------------------------------------------------------

TGridUndoRedo* Create_GridUndoRedo_Slot(int slot, GridModel& grid, model::GridAction* undoAction,
                                        model::GridAction* redoAction) {
  if (!validSlot(slot)) return nullptr;
  // The old history must go before the new one is built. Otherwise the new one would save the old
  // one's handlers as the former ones, and the assignment below would then destroy the old
  // history, whose unhooking would cut the new one off from the grid.
  Free_GridUndoRedo_Slot(slot);
  auto& s = itemAt(tablesState().GRID_UNDO_SLOTS, slot);
  // The slot number doubles as the check table, so the history in slot 2 saves the error codes of
  // table 2.
  s = std::make_unique<TGridUndoRedo>(grid, slot, undoAction, redoAction);
  return s.get();
}

int Check_GridUndoRedo_Slot(int slot) {
  return validSlot(slot) && itemAt(tablesState().GRID_UNDO_SLOTS, slot) ? slot : -1;
}

int Free_GridUndoRedo_Slot(int slot) {
  if (validSlot(slot)) itemAt(tablesState().GRID_UNDO_SLOTS, slot).reset();
  return slot;
}

namespace {

TGridUndoRedo* historyOf(GridModel& grid, const char* routine) {
  const int slot = model::GetGridIndViaTag(&grid);
  if (Check_GridUndoRedo_Slot(slot) < 0) {
    os::logError(std::string(routine) + ": у таблицы " + grid.name() + " нет истории изменений");
    return nullptr;
  }
  return itemAt(tablesState().GRID_UNDO_SLOTS, slot).get();
}

}  // namespace

void UndoRedoGridSystem_OFF(GridModel& grid) {
  TGridUndoRedo* h = historyOf(grid, "UndoRedoGridSystem_OFF");
  if (h == nullptr) return;
  // Suspension is a flag, not a counter: after two OFF calls a single ON resumes recording.
  if (h->suspended()) os::ShowMessage_and_LOG("PARITYCHECK ERROR UndoRedoGridSystem_OFF :" + grid.name());
  h->setSuspended(true);
}

void UndoRedoGridSystem_ON(GridModel& grid) {
  TGridUndoRedo* h = historyOf(grid, "UndoRedoGridSystem_ON");
  if (h == nullptr) return;
  if (!h->suspended()) os::ShowMessage_and_LOG("PARITYCHECK ERROR UndoRedoGridSystem_ON :" + grid.name());
  h->setSuspended(false);
}

void Free_All_GridUndoRedo_Slots_At_Exit() {
  // Must come first, because the destructors run by the resets below read this flag.
  tablesState().UndoRedo_GridsAlive = false;
  for (auto& s : tablesState().GRID_UNDO_SLOTS) s.reset();
}

// ---- the service the table commands use ----------------------------------------------------

namespace {

class SlotUndoService : public model::GridUndoService {
 public:
  void createSlot(int slot, GridModel& grid, model::GridAction* undo, model::GridAction* redo) override {
    Create_GridUndoRedo_Slot(slot, grid, undo, redo);
  }
  void freeSlot(int slot) override { Free_GridUndoRedo_Slot(slot); }
  bool hasSlot(int slot) const override { return Check_GridUndoRedo_Slot(slot) >= 0; }
  void undo(int slot) override {
    if (hasSlot(slot)) itemAt(tablesState().GRID_UNDO_SLOTS, slot)->Undo();
  }
  void redo(int slot) override {
    if (hasSlot(slot)) itemAt(tablesState().GRID_UNDO_SLOTS, slot)->Redo();
  }
  void suspend(GridModel& grid) override { UndoRedoGridSystem_OFF(grid); }
  void resume(GridModel& grid) override { UndoRedoGridSystem_ON(grid); }
  // Works during a suspension too, as TakeSnapshot does not look at m_suspended; a command can
  // thus silence the events of its single steps and record the result once.
  void record(GridModel& grid) override {
    const int slot = model::GetGridIndViaTag(&grid);
    if (hasSlot(slot)) itemAt(tablesState().GRID_UNDO_SLOTS, slot)->TakeSnapshot();
  }
};

}  // namespace

void installGridUndoRedoService() {
  // Static, so the address handed to the model stays valid after this function returns.
  static SlotUndoService service;
  model::setGridUndoService(&service);
}

}  // namespace vz::tables
