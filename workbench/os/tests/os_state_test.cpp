#include "workbench/os/os_state.h"

#include <gtest/gtest.h>

using namespace vz::os;

namespace {

void noEvents() {}

}  // namespace

TEST(OsState, ResetGivesAFreshObject) {
  BatchDialogPresenter presenter;
  auto& st = osState();
  st.YesNoCancel_Captions[0] = "Сохранить";
  st.DEFAULT_DialogResult = mrNo;
  st.DIALOGS_Silenced = true;
  st.DIALOGS_CaptionOverride = "Заголовок";
  st.presenter = &presenter;
  st.processMessages = noEvents;
  VNVX_SET_LASTERROR("ошибка", TMsgDlgType::mtWarning);
  EXPECT_FALSE(osState() == OsState{});
  resetOsState();
  EXPECT_TRUE(osState() == OsState{});
  EXPECT_NE(&currentDialogPresenter(), static_cast<DialogPresenter*>(&presenter)) << "the batch presenter again";
  EXPECT_EQ(Show_and_Clear_LASTERROR(), mrYes) << "no message is kept";
}

TEST(OsState, TheRoutinesReachTheInstalledObject) {
  resetOsState();
  OsState mine;
  mine.DEFAULT_DialogResult = mrNo;
  installOsState(&mine);
  EXPECT_EQ(&osState(), &mine);
  EXPECT_EQ(AskYesNoMsg("Сохранить?"), mrNo);
  EXPECT_EQ(mine.LAST_DialogResult, mrNo);
  installOsState(nullptr);
  EXPECT_NE(&osState(), &mine);
  EXPECT_EQ(osState().LAST_DialogResult, mrNone) << "the library's own object was not touched";
  EXPECT_EQ(AskYesNoMsg("Сохранить?"), mrYes);
}
