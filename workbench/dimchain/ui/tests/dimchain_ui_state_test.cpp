/*
 * Checks who owns the method choice dialog: it lives in whichever state object is in force, and a
 * reset or a switch of objects changes what is reached.
 */
#include "workbench/dimchain/ui/dimchain_ui_state.h"

#include "workbench/dimchain/ui/calc_mode_dialog.h"

#include <gtest/gtest.h>

namespace vz::dimchain::ui {
namespace {

TEST(DimchainUiState, ResetFreesTheDialogAndGivesAFreshObject) {
  resetDimchainUiState();
  Tfrm_dimschain_askuser_calcmodeselect& form = frm_dimschain_askuser_calcmodeselect();
  EXPECT_EQ(dimchainUiState().AskCalcMode_Form.get(), &form);
  // Equality compares the owning pointers, so a state holding a dialog differs from a fresh one.
  EXPECT_FALSE(dimchainUiState() == DimchainUiState{});
  resetDimchainUiState();
  EXPECT_TRUE(dimchainUiState() == DimchainUiState{});
}

TEST(DimchainUiState, InstalledObjectIsTheOneReachedUntilUninstalled) {
  resetDimchainUiState();
  DimchainUiState own;
  installDimchainUiState(&own);
  frm_dimschain_askuser_calcmodeselect();
  EXPECT_TRUE(own.AskCalcMode_Form);
  // Must come before `own` leaves scope, or the installed pointer would dangle.
  installDimchainUiState(nullptr);
  EXPECT_FALSE(dimchainUiState().AskCalcMode_Form);
  own.AskCalcMode_Form.reset();
}

}  // namespace
}  // namespace vz::dimchain::ui
