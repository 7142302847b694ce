/*
 * Checks that resetting the shared UI state gives a default object, and that an installed object
 * receives the writes until nullptr uninstalls it.
 */
#include "workbench/board/ui/board_ui_state.h"

#include <gtest/gtest.h>

namespace vz::board::ui {
namespace {

TEST(BoardUiState, ResetBringsBackAFreshObject) {
  boardUiState().EntityLabelPopup = [](TEntityLabel&, QPoint) {};
  EXPECT_FALSE(boardUiState() == BoardUiState{});
  resetBoardUiState();
  EXPECT_TRUE(boardUiState() == BoardUiState{});
  EXPECT_FALSE(boardUiState().EntityLabelPopup);
}

TEST(BoardUiState, InstalledObjectIsTheOneReachedUntilUninstalled) {
  resetBoardUiState();
  BoardUiState own;
  installBoardUiState(&own);
  boardUiState().EntityLabelPopup = [](TEntityLabel&, QPoint) {};
  EXPECT_EQ(&boardUiState(), &own);
  EXPECT_TRUE(own.EntityLabelPopup);
  // `own` is a local, so it must be uninstalled before the test returns.
  installBoardUiState(nullptr);
  EXPECT_NE(&boardUiState(), &own);
  EXPECT_FALSE(boardUiState().EntityLabelPopup);
}

}  // namespace
}  // namespace vz::board::ui
