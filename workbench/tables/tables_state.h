#pragma once
// The process-wide state of the table routines in one object (see
// os/state_slot.h): the grids' undo histories, the block copied last and the
// file that keeps the grids' column widths.

#include "workbench/os/state_slot.h"
#include "workbench/tables/grid_undo_redo.h"

#include <array>
#include <filesystem>
#include <memory>

namespace vz::tables {

struct TablesState {
  /// The five history slots (0..3 the tables, 4 unused), empty at start.
  std::array<std::unique_ptr<TGridUndoRedo>, GRID_UNDO_SLOT_COUNT> GRID_UNDO_SLOTS;
  /// True while the program runs; false at its end, so that the histories freed
  /// then do not touch their grids any more.
  bool UndoRedo_GridsAlive = true;
  /// The height - 1 and the leftmost column of the block copied last (Ctrl+C).
  int CopyBlock_ExtraRows = 0;
  int CopyBlock_LeftCol = 0;
  /// The settings file the grids' column widths are saved to and loaded from;
  /// empty until the program names it (then nothing is saved or loaded).
  std::filesystem::path GridColWidth_IniFileName;

  bool operator==(const TablesState&) const = default;
};

TablesState& tablesState();
/// Back to a freshly constructed object (the histories are freed).
void resetTablesState();
/// The program hands its own object; nullptr goes back to the library's own.
void installTablesState(TablesState* s);

}  // namespace vz::tables
