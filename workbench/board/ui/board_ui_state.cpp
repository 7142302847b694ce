/*
 * Holds the one BoardUiState in a function-local static slot, built on first use, so the three
 * functions act on the same object.
 */
#include "workbench/board/ui/board_ui_state.h"

namespace vz::board::ui {

namespace {

os::StateSlot<BoardUiState>& slot() {
  static os::StateSlot<BoardUiState> s;
  return s;
}

}  // namespace

BoardUiState& boardUiState() { return slot().get(); }
void resetBoardUiState() { slot().reset(); }
void installBoardUiState(BoardUiState* s) { slot().install(s); }

}  // namespace vz::board::ui
