// vortena-z without parameters: the dialog mode with a new temporary project,
// the splash, the main window, and the finish line once the window is closed.

#include "workbench/shell/ui/dialog_mode.h"

#include "workbench/dialogs/message_dialogs.h"
#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/model/project_files.h"
#include "workbench/os/dialog_service.h"
#include "workbench/shell/shell_state.h"
#include "workbench/shell/startup.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/shell_ui_state.h"
#include "workbench/shell/ui/splash.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// runWorkbench does not return until the main window is closed, so a timer started beforehand
// plays the user from inside the event loop: it answers the first-start question, notes the
// splash, then reads, grabs and closes the main window. What it saw is checked after the return,
// together with the configuration and log files left in the test's own folder.
TEST(DialogMode, StartWithoutParametersShowsSplashAndMainWindowAndFinishes) {
  vz::dialogs::testing::testApp();
  // The process id keeps test processes running side by side apart; a folder left under the same
  // id is cleared first.
  const fs::path dir = fs::temp_directory_path() / ("vz_dialog_mode_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "tmp");
  // An unset TMPDIR and an empty one are both kept as "", and both end up unset again.
  const std::string savedTmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  ::setenv("TMPDIR", (dir / "tmp").c_str(), 1);
  vz::model::Reset_VORz_Files_State();

  bool splashSeen = false;
  // The board window is one of the windows made while the splash is up.
  bool boardDuringSplash = false;
  std::string caption;
  int pages = 0;
  QTimer poll;
  poll.setInterval(20);
  // A fresh configuration folder: the first start asks about the outside
  // programs in its own dialog once the splash has gone.
  std::string firstStartText;
  bool askedWhileSplash = false;
  // The modal box is handled first and ends the tick, so the main window is not closed under an
  // open question.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
      firstStartText = box->text().toStdString();
      // Noted before the click, while the box is still up; a null frm_logo means the splash is
      // gone.
      askedWhileSplash = vz::shell::ui::shellUiState().frm_logo != nullptr;
      box->grab().toImage().save(QString::fromStdString(
          (fs::path(VZ_BIN_DIR).parent_path() / "artefacts" / "first_start_question.png").string()));
      // Without this click the question would stay open and the run would never end.
      for (QAbstractButton* b : box->buttons())
        if (b->text().startsWith(QStringLiteral("Нет"))) b->click();
      return;
    }
    if (vz::shell::ui::shellUiState().frm_logo && vz::shell::ui::shellUiState().frm_logo->isVisible()) {
      splashSeen = true;
      // Counted only while there is no main window yet, so a board made after it would not do.
      if (!vz::shell::ui::shellUiState().frm_vorMain && vz::shell::ui::shellUiState().Board_KTM)
        boardDuringSplash = true;
    }
    auto* main = vz::shell::ui::shellUiState().frm_vorMain;
    if (main && main->isVisible()) {
      // Caption and page count are copied out before the close, since the checks come after the
      // run. If the window never shows, they stay empty and 0 and the checks fail.
      caption = main->windowTitle().toStdString();
      pages = main->pcMain->count();
      QImage shot = main->grab().toImage();
      shot.save(QString::fromStdString(
          (fs::path(VZ_BIN_DIR).parent_path() / "artefacts" / "main_window_shell.png").string()));
      main->close();
    }
  });
  poll.start();
  char name[] = "vortena-z";
  char* argv[] = {name, nullptr};
  vz::shell::ui::installDialogMode(1, argv);
  EXPECT_EQ(vz::shell::runWorkbench({}, "vortena-z", VZ_BIN_DIR), 0);
  vz::shell::resetShellState();
  poll.stop();

  EXPECT_TRUE(splashSeen);
  EXPECT_TRUE(boardDuringSplash);
  EXPECT_NE(firstStartText.find("openSCAD и офисный пакет"), std::string::npos) << firstStartText;
  EXPECT_FALSE(askedWhileSplash) << "the question is not hidden under the splash";
  {
    std::ifstream cfg(dir / "vortena-z" / "VORTENA-Z-util.cfg");
    const std::string text{std::istreambuf_iterator<char>(cfg), {}};
    EXPECT_NE(text.find("VARNAME=START-СТАРТ"), std::string::npos) << text;
  }
  EXPECT_EQ(pages, 6);
  EXPECT_NE(caption.find("wZ"), std::string::npos) << caption;
  std::ifstream log(dir / "vortena-z" / "VORTENA-Z-util.LOG");
  std::vector<std::string> lines;
  for (std::string l; std::getline(log, l);) lines.push_back(l);
  // Also guards lines.back() below, which must not be called on an empty list.
  ASSERT_GE(lines.size(), 3u);
  std::smatch m;
  bool projectLine = false;
  std::string project;
  // The whole line has to match, and group 1 is the project's path, ending for example in
  // /wZ01234.VORz.
  for (const auto& l : lines)
    if (std::regex_match(l, m, std::regex(R"(VORTENA dialogMode Project: (.*/wZ\d{5}\.VORz))"))) {
      projectLine = true;
      project = m[1];
    }
  EXPECT_TRUE(projectLine);
  // rfind from position 0 is a "starts with" test; what follows the colon is left open.
  EXPECT_EQ(lines.back().rfind("========================VORTENA DialogMode Finish: ", 0), 0u) << lines.back();
  // The untouched start project is gone with the window.
  EXPECT_FALSE(project.empty() || fs::exists(project)) << project;

  vz::model::Reset_VORz_Files_State();
  if (savedTmp.empty()) ::unsetenv("TMPDIR");
  else ::setenv("TMPDIR", savedTmp.c_str(), 1);
  fs::remove_all(dir);
}

TEST(DialogMode, ADisplayIsNamedOrThePlatformChosen) {
  // `set` tells a variable that was empty from one that was absent, so each is put back as it was.
  struct Saved {
    const char* name;
    std::string value;
    bool set;
  };
  std::vector<Saved> saved;
  for (const char* v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* x = std::getenv(v);
    // The value is copied because the pointer from getenv need not survive the setenv and unsetenv
    // calls that follow.
    saved.push_back({v, x ? x : "", x != nullptr});
    ::unsetenv(v);
  }
  // With all three variables gone there is no display. The checks are EXPECT rather than ASSERT,
  // so the restoring loop runs even after a failure.
  EXPECT_FALSE(vz::shell::ui::displayAvailable());
  ::setenv("DISPLAY", ":7", 1);
  EXPECT_TRUE(vz::shell::ui::displayAvailable());
  ::unsetenv("DISPLAY");
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // DISPLAY has been removed again, so the platform's name alone has to give the answer.
  EXPECT_TRUE(vz::shell::ui::displayAvailable());
  for (const Saved& s : saved) {
    if (s.set) ::setenv(s.name, s.value.c_str(), 1);
    else ::unsetenv(s.name);
  }
}
