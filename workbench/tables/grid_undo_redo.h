#pragma once
// The undo history of a table: a list of whole-table snapshots. Every change
// of the table appends a snapshot of the table after the change (with the
// table's cell error codes, so that undo and redo bring the marks back with
// the texts); undo and redo move a position through the list and write the
// snapshot there back into the grid.
//
// A history attaches itself to a grid by taking over three of its events
// (value committed, row deleted, row inserted) and passes each on to the
// handler the grid had before. Five slots hold one history each; the tables
// use the slot of their table index.

#include "workbench/model/cell_checks.h"
#include "workbench/model/grid_model.h"
#include "workbench/tables/int_index.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vz::tables {

class TGridUndoRedo {
 public:
  /// One row per grid row, row 0 first; each row its cells, column 0 first.
  using Snapshot = std::vector<std::vector<std::string>>;

  /// Attaches to the grid and takes snapshot 0 of it. `checkTable` is the
  /// plane of error codes saved with each snapshot (-1: none).
  TGridUndoRedo(model::GridModel& grid, int checkTable, model::GridAction* undoAction, model::GridAction* redoAction);
  /// Gives the grid its handlers back (unless the program is ending).
  ~TGridUndoRedo();
  TGridUndoRedo(const TGridUndoRedo&) = delete;
  TGridUndoRedo& operator=(const TGridUndoRedo&) = delete;

  /// Forgets the history and starts it again from the grid as it is.
  void Reset();
  /// Appends a snapshot of the grid (always at the end) and moves there.
  void TakeSnapshot();
  /// Writes snapshot `index` into the grid.
  void RestoreSnapshot(int index);
  void Undo();
  void Redo();
  /// Undo enabled exactly when the position is above 0, redo when it is below the last.
  void UpdateActions();

  void DoValidateEntry(model::GridModel& grid, int col, int row, const std::string& oldValue, std::string& newValue);
  void DoColRowDeleted(model::GridModel& grid, bool isColumn, int fromIndex, int toIndex);
  void DoColRowInserted(model::GridModel& grid, bool isColumn, int fromIndex, int toIndex);
  void HookGridEvents();
  void UnhookGridEvents();

  model::GridModel* grid() const { return m_grid; }
  int checkTable() const { return m_checkTable; }
  int position() const { return m_position; }
  int snapshotCount() const { return static_cast<int>(m_snapshots.size()); }
  const Snapshot& snapshot(int index) const { return itemAt(m_snapshots, index); }
  bool restoring() const { return m_restoring; }
  bool suspended() const { return m_suspended; }
  void setSuspended(bool on) { m_suspended = on; }

 private:
  using ValidateHandler = decltype(model::GridModel::OnValidateEntry);
  using ColRowHandler = decltype(model::GridModel::OnColRowDeleted);

  model::GridAction* m_undoAction;
  model::GridAction* m_redoAction;
  model::GridModel* m_grid;
  int m_checkTable;
  std::vector<Snapshot> m_snapshots;
  std::vector<model::TCheckCodeBlock> m_checkSnapshots;  ///< one per snapshot when m_checkTable != -1
  /// The last name seen in each row's column 0 (empty: none). The names
  /// there (the technology table's dimensions) come from the calculation,
  /// not from the user's edits, so undo and redo keep them; only the
  /// comment mark of column 0 is the user's and goes back and forth.
  std::vector<std::string> m_names;
  void rememberNames();
  int m_position = -1;
  bool m_restoring = false;
  bool m_suspended = false;
  bool m_hooked = false;
  ValidateHandler m_oldValidateEntry;
  ColRowHandler m_oldColRowDeleted;
  ColRowHandler m_oldColRowInserted;
};

inline constexpr int GRID_UNDO_SLOT_COUNT = 5;

/// Replaces the slot's history by a new one for the grid; null (and nothing
/// done) for a slot outside 0..4.
TGridUndoRedo* Create_GridUndoRedo_Slot(int slot, model::GridModel& grid, model::GridAction* undoAction,
                                        model::GridAction* redoAction);
/// The slot number when it holds a history, else -1.
int Check_GridUndoRedo_Slot(int slot);
/// Destroys the slot's history; returns the slot number.
int Free_GridUndoRedo_Slot(int slot);
/// Recording off and on again around a change that must not be recorded
/// (the slot of the grid's table); an unpaired call is reported.
void UndoRedoGridSystem_OFF(model::GridModel& grid);
void UndoRedoGridSystem_ON(model::GridModel& grid);
/// Program end: every history is destroyed without touching its grid.
void Free_All_GridUndoRedo_Slots_At_Exit();

/// Makes the table commands of the model use these slots.
void installGridUndoRedoService();

}  // namespace vz::tables
