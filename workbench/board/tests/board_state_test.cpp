/*
 * Checks the board's run-wide state object: a reset must leave it equal to a newly built
 * BoardState, and another object can be installed in its place. The tests reach the state through
 * boardState() and begin with resetBoardState(), because the object outlives a single test and may
 * still carry changes from an earlier one.
 */
#include "workbench/board/board_state.h"

#include "workbench/board/line_entities.h"
#include "workbench/board/model_board.h"
#include "workbench/board/oper_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vz::board {
namespace {

TEST(BoardState, ResetReleasesTheFramesAndBringsBackAFreshObject) {
  resetBoardState();
  BoardState& st = boardState();
  auto frame = std::make_unique<TvnvxEntityOperFrame>("-1000");
  TvnvxEntityOperFrame* raw = frame.get();
  st.OperFrames.push_back(std::move(frame));
  // The frame list owns the frame and this pointer only refers to it, so a reset has to clear
  // both; a pointer left behind would dangle.
  st.FrameWithoutBox = raw;
  st.BoardFramesState = FRAMES_ADDED;
  st.GlobalZoom = 2.5f;
  st.SwapFileStem = "/tmp/x/SwapOperFrame";
  st.CURRENT_ColorGamma[0] = 0x123456;
  st.KTM_SurfIDs[1] = {4, 7};
  st.EventProc_Data.Mode = _em_ED1_select;
  st.EventProc_Data.Action = [] {};
  st.KTM_ShowStatusPrompt = [](const std::string&) {};
  RegisterEntityClass(&TvnvxEntLineID::ClassInfo);  // already there: nothing added
  EXPECT_FALSE(boardState() == BoardState{});
  resetBoardState();
  EXPECT_TRUE(boardState() == BoardState{});
  EXPECT_TRUE(boardState().OperFrames.empty());
  EXPECT_EQ(boardState().SwapFileStem, SWAP_FILE_NAME);
  EXPECT_EQ(boardState().ScreenSizeFactor, GetScreenFactor(100));
  EXPECT_EQ(boardState().EntityClassRegistry.size(), 4u);
}

// The board's model copies and the cone collector, each on its own: changed,
// the state differs from a fresh one; reset, it equals one again.
TEST(BoardState, ModelCopiesAndConeCollectorAreReset) {
  // One member is changed per entry, so a failure names the member through the trace.
  const std::vector<std::pair<const char*, std::function<void(BoardState&)>>> changes = {
      {"contour copy",
       [](BoardState& s) {
         s.BoardCTRModel.OperIDs = {-1000, 5};
       }},
      {"contour extent", [](BoardState& s) { s.BoardCTRModel.MaxX = 120.5f; }},
      {"dimension count", [](BoardState& s) { s.BoardDIMModel.count = 3; }},
      {"dimension record", [](BoardState& s) { s.BoardDIMModel.at(2).NR = 17; }},
      {"cone count", [](BoardState& s) { s.Cone.count = 1; }},
      {"cone shift",
       [](BoardState& s) {
         s.Cone.shift = {0.6f, 0.8f};
       }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    resetBoardState();
    change(boardState());
    // The state must differ here first: a member that the equality ignores would otherwise pass
    // the check after the reset as well.
    EXPECT_FALSE(boardState() == BoardState{});
    resetBoardState();
    EXPECT_TRUE(boardState() == BoardState{});
  }
  // clearModelBoardState() empties the same members on its own.
  boardState().BoardCTRModel.SurfIDs = {1, 2};
  boardState().BoardDIMModel.count = 1;
  boardState().Cone.count = 2;
  clearModelBoardState();
  EXPECT_TRUE(boardState() == BoardState{});
}

TEST(BoardState, InstalledObjectIsTheOneReachedUntilUninstalled) {
  resetBoardState();
  BoardState own;
  // The object lives on this test's stack, so it has to be uninstalled before the function ends.
  installBoardState(&own);
  boardState().ScreenHeightPixels = 2000;
  EXPECT_EQ(&boardState(), &own);
  // The factor follows the installed object's height: 2000 pixels give 4.0 for 100.
  EXPECT_EQ(GetScreenFactor(100), 4.0f);
  // Null brings back the board's own object, whose height was not touched.
  installBoardState(nullptr);
  EXPECT_NE(&boardState(), &own);
  EXPECT_EQ(boardState().ScreenHeightPixels, DEFAULT_ScreenHeightPixels);
}

}  // namespace
}  // namespace vz::board
