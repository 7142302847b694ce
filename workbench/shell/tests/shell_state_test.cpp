/*
 * Checks the one shared state object that the shell's accessors reach: what is written through it
 * can be read back, and a reset makes it equal to a newly built ShellState. The object outlives a
 * single test, so the cases reset it themselves or, in the last one, put an object of their own in
 * its place for a while.
 */
#include "workbench/shell/shell_state.h"

#include "workbench/shell/support_mail.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace vz::shell;

namespace {

TEST(ShellState, ResetBringsBackAFreshObject) {
  shellState().DialogMode_Runner = [] { return 7; };
  EXPECT_FALSE(shellState() == ShellState{});
  resetShellState();
  EXPECT_TRUE(shellState() == ShellState{});
  EXPECT_FALSE(shellState().DialogMode_Runner);
}

// Each member on its own: changed, the state differs from a fresh one; reset, it equals it again.
TEST(ShellState, EveryMemberIsResetToAFreshValue) {
  // The kernel step is changed by clearing it, because a fresh state already holds one, as the
  // last check of this test shows.
  const std::vector<std::pair<const char*, std::function<void(ShellState&)>>> changes = {
      {"batch services", [](ShellState& s) { s.Batch.execKernel = nullptr; }},
      {"board step", [](ShellState& s) { s.Batch.makeBoard = [](std::string&) { return true; }; }},
      {"notes text flag", [](ShellState& s) { s.Notes.TextChanged = true; }},
      {"notes picture", [](ShellState& s) { s.Notes.EncodedPicture = "iVBOR"; }},
      {"notes project", [](ShellState& s) { s.Notes.ProjectFile = "/tmp/x.VORz"; }},
      {"support reporter", [](ShellState& s) { s.SupportStatus_Reporter = [](const std::string&) {}; }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    resetShellState();
    change(shellState());
    EXPECT_FALSE(shellState() == ShellState{});
    resetShellState();
    EXPECT_TRUE(shellState() == ShellState{});
  }
  // The accessors of the moved members reach the state object.
  EXPECT_EQ(&batchServices(), &shellState().Batch);
  EXPECT_EQ(&notesState(), &shellState().Notes);
  // The loop ended with a reset, so these three steps come from a fresh state and not from a
  // change above.
  EXPECT_TRUE(batchServices().convertVORk && batchServices().loadAndPrepare && batchServices().execKernel);
}

TEST(ShellState, SupportReporterIsTheStatesMember) {
  resetShellState();
  std::string seen;
  Set_Support_Status_Reporter([&seen](const std::string& t) { seen = t; });
  ASSERT_TRUE(shellState().SupportStatus_Reporter);
  shellState().SupportStatus_Reporter("готово");
  EXPECT_EQ(seen, "готово");
  // The installed function holds a reference to the local text; the reset drops it before that
  // text goes out of scope.
  resetShellState();
  EXPECT_FALSE(shellState().SupportStatus_Reporter);
}

TEST(ShellState, InstalledObjectIsTheOneReachedUntilUninstalled) {
  resetShellState();
  ShellState own;
  installShellState(&own);
  shellState().DialogMode_Runner = [] { return 3; };
  EXPECT_EQ(&shellState(), &own);
  ASSERT_TRUE(own.DialogMode_Runner);
  EXPECT_EQ(own.DialogMode_Runner(), 3);
  // Must come before own is destroyed, or shellState() would go on reaching a dead object.
  installShellState(nullptr);
  EXPECT_NE(&shellState(), &own);
  EXPECT_FALSE(shellState().DialogMode_Runner);
}

}  // namespace
