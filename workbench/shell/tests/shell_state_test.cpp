#include "workbench/shell/shell_state.h"

#include <gtest/gtest.h>

using namespace vz::shell;

namespace {

TEST(ShellState, ResetBringsBackAFreshObject) {
  shellState().DialogMode_Runner = [] { return 7; };
  EXPECT_FALSE(shellState() == ShellState{});
  resetShellState();
  EXPECT_TRUE(shellState() == ShellState{});
  EXPECT_FALSE(shellState().DialogMode_Runner);
}

TEST(ShellState, InstalledObjectIsTheOneReachedUntilUninstalled) {
  resetShellState();
  ShellState own;
  installShellState(&own);
  shellState().DialogMode_Runner = [] { return 3; };
  EXPECT_EQ(&shellState(), &own);
  ASSERT_TRUE(own.DialogMode_Runner);
  EXPECT_EQ(own.DialogMode_Runner(), 3);
  installShellState(nullptr);
  EXPECT_NE(&shellState(), &own);
  EXPECT_FALSE(shellState().DialogMode_Runner);
}

}  // namespace
