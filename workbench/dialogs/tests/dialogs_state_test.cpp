/*
 * Checks that the shared dialogs state can be reset, replaced by another object and given back.
 * That state outlives a single test, so tests that install a local object reset first and
 * uninstall it before it goes out of scope.
 */
#include "workbench/dialogs/dialogs_state.h"

#include "workbench/os/dialog_service.h"

#include <gtest/gtest.h>

using namespace vz::dialogs;

namespace {

TEST(DialogsState, ResetBringsBackAFreshObject) {
  DialogsState& st = dialogsState();
  st.CURRENT_IconsSize = 48;
  st.PopUp_Frozen = true;
  st.PopUp_SavedCaption = "Внимание";
  // Shows that the comparison notices the changes; otherwise the equality after the reset would
  // prove nothing.
  EXPECT_FALSE(dialogsState() == DialogsState{});
  resetDialogsState();
  EXPECT_TRUE(dialogsState() == DialogsState{});
  EXPECT_EQ(dialogsState().CURRENT_IconsSize, 20);
  EXPECT_EQ(dialogsState().DIALOGS_IconsSize, 30);
}

TEST(DialogsState, InstalledObjectIsTheOneReachedUntilUninstalled) {
  resetDialogsState();
  DialogsState own;
  installDialogsState(&own);
  dialogsState().CURRENT_IconsSize = 32;
  EXPECT_EQ(&dialogsState(), &own);
  EXPECT_EQ(own.CURRENT_IconsSize, 32);
  // Null brings back the default object, which still holds 20 because the 32 was written to the
  // local one.
  installDialogsState(nullptr);
  EXPECT_NE(&dialogsState(), &own);
  EXPECT_EQ(dialogsState().CURRENT_IconsSize, 20);
}

TEST(DialogsState, TheWindowPresenterIsTheStateObjectsOwn) {
  resetDialogsState();
  DialogsState own;
  installDialogsState(&own);
  installQtDialogPresenter();
  // The presenter holds nothing to compare: what counts is which object the service reaches.
  EXPECT_EQ(&vz::os::currentDialogPresenter(), static_cast<vz::os::DialogPresenter*>(&own.qtPresenter));
  // Done while the local state is alive, since the service points into it.
  uninstallQtDialogPresenter();
  EXPECT_NE(&vz::os::currentDialogPresenter(), static_cast<vz::os::DialogPresenter*>(&own.qtPresenter));
  installDialogsState(nullptr);
  EXPECT_TRUE(dialogsState() == DialogsState{});
}

}  // namespace
