#include "workbench/shell/ui/shell_ui_state.h"

#include <gtest/gtest.h>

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
