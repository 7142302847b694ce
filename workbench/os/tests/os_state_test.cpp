/*
 * Checks that the settings, last message and log of vz::os live in one replaceable OsState object,
 * and that a copied Hook is set only when its source is. resetOsState returns the current object
 * to its defaults, and installOsState makes the routines work on another one. The installed
 * pointer is shared by the process, so a test that installs a local object goes back with nullptr
 * before that object is destroyed.
 */
#include "workbench/os/os_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>

using namespace vz::os;

namespace {

// Gives processMessages a value other than its default.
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
  const std::filesystem::path log =
      std::filesystem::temp_directory_path() / ("vz_os_state_test_" + std::to_string(::getpid()) + ".log");
  logOpen(log);
  // Held by pointer so that it is still alive during the reset and can be destroyed afterwards,
  // when the state no longer refers to it.
  auto capture = std::make_unique<LogCapture>();
  // Shows that the comparison notices the changes; without this the equality after the reset would
  // prove little.
  EXPECT_FALSE(osState() == OsState{});
  resetOsState();
  EXPECT_TRUE(osState() == OsState{});
  EXPECT_TRUE(logFile().empty()) << "the log file is closed and unnamed";
  EXPECT_EQ(osState().logCapture, nullptr);
  // The batch presenter holds nothing to compare: a reset state must fall back to its own.
  EXPECT_EQ(&currentDialogPresenter(), static_cast<DialogPresenter*>(&osState().batchPresenter))
      << "the batch presenter again";
  capture.reset();
  std::filesystem::remove(log);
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

TEST(OsState, TheLogFileAndItsCaptureLiveInTheInstalledObject) {
  resetOsState();
  const std::filesystem::path log =
      std::filesystem::temp_directory_path() / ("vz_os_state_log_test_" + std::to_string(::getpid()) + ".log");
  // A file left from before could spoil the size check at the end.
  std::filesystem::remove(log);
  OsState mine;
  installOsState(&mine);
  logOpen(log);
  {
    LogCapture capture;
    EXPECT_EQ(mine.logCapture, &capture);
    logLine("строка");
    EXPECT_TRUE(capture.contains("строка"));
  }
  EXPECT_EQ(mine.logCapture, nullptr);
  EXPECT_EQ(mine.logFile.file, log);
  EXPECT_TRUE(mine.logFile.out.is_open());
  // Must come before the library's object is put back, since logClose acts on the installed one.
  // Closing also flushes the line before its size is read.
  logClose();
  installOsState(nullptr);
  EXPECT_TRUE(osState().logFile == LogFileStream{}) << "the library's own object was not touched";
  // The captured line went to the file as well, with nothing added but the line feed.
  EXPECT_EQ(std::filesystem::file_size(log), std::string("строка\n").size());
  std::filesystem::remove(log);
}

TEST(StateHook, ACopyOfAHookIsSetExactlyWhenTheHookIs) {
  Hook<int(int)> empty;
  Hook<int(int)> set = [](int x) { return x + 1; };
  // Copies from non-const, const and moved-from sources alike: a copy of an
  // empty hook must stay empty rather than wrap it as a callable.
  Hook<int(int)> a = empty;
  Hook<int(int)> b = std::as_const(empty);
  Hook<int(int)> c;
  c = empty;
  // Starts set, so that assigning an empty hook has to drop the callable already held.
  Hook<int(int)> d = set;
  d = empty;
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_FALSE(c);
  EXPECT_FALSE(d);
  Hook<int(int)> e;
  e = set;
  Hook<int(int)> f = set;
  EXPECT_EQ(e(1), 2);
  EXPECT_EQ(f(2), 3);
  Hook<int(int)> g = std::move(f);
  EXPECT_EQ(g(3), 4);
}
