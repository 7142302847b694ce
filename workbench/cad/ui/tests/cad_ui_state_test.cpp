/*
 * Checks that the window state can be reset and swapped for another object.
 */
#include "workbench/cad/ui/cad_ui_state.h"

#include <gtest/gtest.h>

using namespace vz::cad::ui;

TEST(CadUiState, ResetGivesAFreshObject) {
  auto& st = cadUiState();
  // Only the pointers are compared; nothing is shown or freed here.
  st.frm_CADselect = reinterpret_cast<Tfrm_CADselect*>(&st);
  st.frm_CADexec = reinterpret_cast<Tfrm_CADexec*>(&st);
  EXPECT_FALSE(cadUiState() == CadUiState{});
  resetCadUiState();
  EXPECT_TRUE(cadUiState() == CadUiState{});
}

// A write made while mine is installed must stay in mine after nullptr brings the library's own
// object back, and must not show up there.
TEST(CadUiState, TheInstalledObjectIsTheOneReached) {
  resetCadUiState();
  CadUiState mine;
  installCadUiState(&mine);
  EXPECT_EQ(&cadUiState(), &mine);
  cadUiState().frm_CADexec = reinterpret_cast<Tfrm_CADexec*>(&mine);
  installCadUiState(nullptr);
  EXPECT_NE(mine.frm_CADexec, nullptr);
  EXPECT_TRUE(cadUiState() == CadUiState{}) << "the library's own object was not touched";
}
