#include "workbench/shell/ui/shell_ui_state.h"

#include "workbench/board/board_state.h"
#include "workbench/board/ui/ktm_window.h"
#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/shell/ui/board_commands.h"
#include "workbench/shell/ui/main_window.h"

#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace vz::shell::ui {
namespace {

TEST(ShellUiState, ResetBringsBackAFreshObject) {
  ShellUiState& st = shellUiState();
  st.CURRENT_HelpContext = 120;
  st.HELP_File = "/tmp/VORTENA.chm";
  st.ICONS_Accepted = true;
  st.LOGO_StartTick = 123456789;
  st.SYSTEM_OfficeSettings = "VORTENAINTERNAL";
  st.SYSTEM_OfficeKind = 1;
  EXPECT_FALSE(shellUiState() == ShellUiState{});
  resetShellUiState();
  EXPECT_TRUE(shellUiState() == ShellUiState{});
  EXPECT_EQ(shellUiState().LOGO_MinShowMs, LOGO_DefaultMinShowMs);
  EXPECT_EQ(shellUiState().SYSTEM_OfficeSettings, "SYSTEMOFFICE");
}

// Each moved member on its own: changed, the state differs from a fresh one;
// reset, it equals one again.
TEST(ShellUiState, EveryMovedMemberIsReset) {
  vz::dialogs::testing::testApp();
  QTabWidget pages;
  const std::vector<std::pair<const char*, std::function<void(ShellUiState&)>>> changes = {
      {"help pages", [&pages](ShellUiState& s) { s.HELP_Pages = &pages; }},
      {"seam", [](ShellUiState& s) { s.MainWindow_Seams.Show_KTM_Form = [] {}; }},
      {"batch argc", [](ShellUiState& s) { s.Batch_Argc = 2; }},
      {"batch argv", [](ShellUiState& s) { s.Batch_Argv[0] = s.Batch_Arg0; }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    resetShellUiState();
    change(shellUiState());
    EXPECT_FALSE(shellUiState() == ShellUiState{});
    resetShellUiState();
    EXPECT_TRUE(shellUiState() == ShellUiState{});
  }
  EXPECT_EQ(&mainWindowSeams(), &shellUiState().MainWindow_Seams);
}

// The help pages are watched, not owned: the member turns null when they go,
// and then equals a fresh state without a reset.
TEST(ShellUiState, HelpPagesTurnNullWhenTheyGo) {
  vz::dialogs::testing::testApp();
  resetShellUiState();
  {
    QTabWidget pages;
    shellUiState().HELP_Pages = &pages;
    EXPECT_FALSE(shellUiState() == ShellUiState{});
  }
  EXPECT_TRUE(shellUiState().HELP_Pages.isNull());
  EXPECT_TRUE(shellUiState() == ShellUiState{});
}

// A reset frees the board window through the board, so the board keeps no pointer to it.
TEST(ShellUiState, ResetFreesTheBoardWindow) {
  vz::dialogs::testing::testApp();
  resetShellUiState();
  Board_Window();
  ASSERT_TRUE(shellUiState().Board_KTM);
  EXPECT_EQ(vz::board::boardState().frm_KTM, shellUiState().Board_KTM.get());
  resetShellUiState();
  EXPECT_FALSE(shellUiState().Board_KTM);
  EXPECT_EQ(vz::board::boardState().frm_KTM, nullptr);
  EXPECT_TRUE(shellUiState() == ShellUiState{});
}

TEST(ShellUiState, InstalledObjectIsTheOneReachedUntilUninstalled) {
  resetShellUiState();
  ShellUiState own;
  installShellUiState(&own);
  shellUiState().ICONS_Mode = -1;
  EXPECT_EQ(&shellUiState(), &own);
  EXPECT_EQ(own.ICONS_Mode, -1);
  installShellUiState(nullptr);
  EXPECT_NE(&shellUiState(), &own);
  EXPECT_EQ(shellUiState().ICONS_Mode, 1);
}

}  // namespace
}  // namespace vz::shell::ui
