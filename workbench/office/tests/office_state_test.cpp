/*
 * Checks that the process-wide office state returns to its defaults on reset, and that messages
 * land in whichever object is installed.
 */
#include "workbench/office/office_state.h"

#include "workbench/office/odt_content.h"

#include <gtest/gtest.h>

using namespace vz::office;

// The inequality before the reset proves the edits registered, so the equality after it means
// something.
TEST(OfficeState, ResetGivesAFreshObject) {
  auto& st = officeState();
  AddODTMessage(ODT_MSG_WARNING, "Image file is not exists");
  st.ODT_MinImageSize = 5;
  st.ODT_FontName = "Liberation Mono";
  st.ODT_FontSize = 10;
  EXPECT_FALSE(officeState() == OfficeState{});
  resetOfficeState();
  EXPECT_TRUE(officeState() == OfficeState{});
  EXPECT_EQ(officeState().ODT_FontName, "Courier New");
  EXPECT_EQ(officeState().ODT_FontSize, 6);
}

// Resets first because messages left by an earlier test would fail the last check; nullptr brings
// back the library's own object before `mine` goes out of scope.
TEST(OfficeState, TheMessagesReachTheInstalledObject) {
  resetOfficeState();
  OfficeState mine;
  installOfficeState(&mine);
  AddODTMessage(ODT_MSG_ERROR, "Stop");
  AddODTMessage(ODT_MSG_INFO, "not kept");
  installOfficeState(nullptr);
  EXPECT_EQ(mine.ODT_Messages, "\nStop");
  EXPECT_TRUE(officeState().ODT_Messages.empty()) << "the library's own object was not touched";
}
