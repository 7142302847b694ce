/*
 * Holds the board's shared state in one slot, made on first use, and takes it apart in a fixed
 * order. Frames and pick state still reach the state while they are freed, so a reset empties the
 * live object before the slot replaces it. A box that closes on its own is detached instead,
 * without clearing the frame list.
 */
#include "workbench/board/board_state.h"

#include "workbench/board/board_actions.h"
#include "workbench/board/color_sets.h"
#include "workbench/board/entity.h"
#include "workbench/board/line_entities.h"
#include "workbench/board/model_board.h"
#include "workbench/board/oper_frame.h"
#include "workbench/board/symbol_entities.h"

namespace vz::board {

namespace {

os::StateSlot<BoardState>& slot() {
  static os::StateSlot<BoardState> s;
  return s;
}

}  // namespace

// A class's place in this list is its entity kind, so reordering the entries renumbers the kinds.
std::vector<TEntityClassRef> GenericEntityClasses() {
  return {&TvnvxEntLineID::ClassInfo, &TvnvxEntTraceID::ClassInfo, &TvnvxEntCircleID::ClassInfo,
          &TvnvxEntCanvasFreeLineSetID::ClassInfo};
}

BoardState::BoardState() = default;
BoardState::BoardState(BoardState&&) noexcept = default;
BoardState& BoardState::operator=(BoardState&&) noexcept = default;
BoardState::~BoardState() { releaseBoard(); }

void BoardState::releaseBoard() {
  BoardScrollBox = nullptr;
  BoardCanvas = nullptr;
  OperFrames.clear();
  FrameWithoutBox = nullptr;
  SnapshotImage.reset();
  SelectionShape.reset();
  // Compared before the owner lets go, as the pointer would dangle afterwards; a pick state the
  // board does not own stays current.
  if (CURRENT_EventProc == BoardEventProc.get()) CURRENT_EventProc = nullptr;
  BoardEventProc.reset();
}

BoardState& boardState() { return slot().get(); }

void resetBoardState() {
  boardState().releaseBoard();
  // The board's own copies of the models, taken at the start of each build.
  clearModelBoardState();
  slot().reset();
}

void installBoardState(BoardState* s) { slot().install(s); }

float GetScreenFactor(int n) { return ScreenFactorOf(boardState().ScreenHeightPixels, n); }

void resetEntityClassRegistry() { boardState().EntityClassRegistry = GenericEntityClasses(); }

void DetachBoardScrollBox(TKtmScrollBox* box) {
  BoardState& st = boardState();
  if (!box || st.BoardScrollBox != box) return;
  if (st.CURRENT_EventProc == st.BoardEventProc.get()) st.CURRENT_EventProc = nullptr;
  st.BoardEventProc.reset();
  // The attached box keeps the current frame, so the frame is unset before the box pointer goes.
  SetCurrentFrame(nullptr, true);
  st.BoardScrollBox = nullptr;
  st.BoardCanvas = nullptr;
}

void clearBoardState() {
  resetBoardState();
  InstallBoardOptionHooks();
}

}  // namespace vz::board
