#pragma once
// The process-wide state of the board's Qt drawing in one object (see
// os/state_slot.h).

#include "workbench/board/board_target.h"
#include "workbench/os/state_slot.h"

#include <QPoint>

namespace vz::board::ui {

struct BoardUiState {
  /// Opens the popup of a label's entity at a screen point (set by the board window).
  os::Hook<void(TEntityLabel&, QPoint)> EntityLabelPopup;

  bool operator==(const BoardUiState&) const = default;
};

BoardUiState& boardUiState();
/// Back to a freshly constructed object.
void resetBoardUiState();
/// The program hands its own object; nullptr goes back to the library's own.
void installBoardUiState(BoardUiState* s);

}  // namespace vz::board::ui
