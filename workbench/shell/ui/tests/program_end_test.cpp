// The end of the program: "Проект → Выход" or closing the main window ends
// the dialog mode even while the board window or the comparison window is
// on screen; every other window goes with it and the log's last line is the
// finish line.

#include "workbench/board/ui/ktm_window.h"
#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/model/project_files.h"
#include "workbench/runs/ui/rezults_diff_window.h"
#include "workbench/runs/ui/runs_ui_state.h"
#include "workbench/shell/shell_state.h"
#include "workbench/shell/startup.h"
#include "workbench/shell/ui/board_commands.h"
#include "workbench/shell/ui/dialog_mode.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/shell_ui_state.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One way of ending the program. The other window is given as a function because it is asked for
// only while the program is running, not when the table of cases is built.
struct Case {
  const char* what;
  std::function<QWidget*()> otherWindow;  // shown before the end
  bool byExitCommand;                     // else the main window's close box
};

QWidget* boardWindow() { return &vz::shell::ui::Board_Window(); }
// Unlike the board's, this pointer can be null; the poll then asks again at its next tick.
QWidget* comparisonWindow() { return vz::runs::ui::runsUiState().frm_RezultsDiff; }

}  // namespace

// runWorkbench holds the thread until the program ends, so a timer plays the user from inside its
// event loop: it answers the first question, shows the other window, ends the program and notes
// what is still visible. The expectations are checked once runWorkbench has returned. Each case
// starts the program anew on its own folder.
TEST(ProgramEnd, TheMainWindowsEndClosesEveryWindowAndFinishesTheLog) {
  vz::dialogs::testing::testApp();
  const Case cases[] = {
      {"Выход with the board open", boardWindow, true},
      {"the close box with the board open", boardWindow, false},
      {"Выход with the comparison open", comparisonWindow, true},
      {"the close box with the comparison open", comparisonWindow, false},
  };
  const std::string savedTmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  // Taken before the loop changes TMPDIR. Read inside it, the second case's folder would lie below
  // the first one's, which has been removed by then.
  const fs::path base = fs::temp_directory_path();
  int n = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The process id keeps parallel runs apart and the counter keeps the cases apart: process 4321
    // uses vz_program_end_4321_0 to vz_program_end_4321_3.
    const fs::path dir = base / ("vz_program_end_" + std::to_string(::getpid()) + "_" +
                                                      std::to_string(n++));
    fs::remove_all(dir);
    fs::create_directories(dir / "tmp");
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    ::setenv("TMPDIR", (dir / "tmp").c_str(), 1);
    vz::model::Reset_VORz_Files_State();

    QWidget* other = nullptr;
    bool otherShown = false, ended = false, otherVisibleAfterEnd = true, stuck = false;
    int ticksAfterEnd = 0;
    QTimer poll;
    poll.setInterval(20);
    // Each tick takes at most one step and returns, so the event loop can carry out its effect
    // before the next one.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      // A fresh configuration folder: the first start's question is answered "Нет".
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
          for (QAbstractButton* b : box->buttons())
            if (b->text().startsWith(QStringLiteral("Нет"))) b->click();
          return;
        }
      auto* main = vz::shell::ui::shellUiState().frm_vorMain;
      // A missing or hidden main window means either that the start is not finished or that the
      // end has begun; the flag ended tells the two apart.
      if (!main || !main->isVisible()) {
        // Ticks are counted only after the end was asked for. At 20 ms each, more than 250 of them
        // is about five seconds, after which the loop is stopped by hand so that a failure does
        // not hang the test.
        if (ended && ++ticksAfterEnd > 250) {
          // The loop goes on after the end: record it and stop it here.
          stuck = true;
          QApplication::closeAllWindows();
          QCoreApplication::quit();
        }
        return;
      }
      if (!other) {
        other = k.otherWindow();
        if (!other) return;
        // The end waits for a later tick, so that the other window is really on screen by then.
        other->show();
        return;
      }
      // Noted before the end; otherwise a window that was never shown would pass the check that it
      // is gone.
      otherShown = other->isVisible();
      ended = true;
      if (k.byExitCommand) {
        // The command is found by its object name, so its caption can change without breaking the
        // test.
        auto* exit = main->findChild<QAction*>(QStringLiteral("mprj_Exit"));
        ASSERT_NE(exit, nullptr);
        exit->trigger();
      } else {
        main->close();
      }
      // Read in the same tick: the other window must already be hidden when trigger() or close()
      // returns, not at some later turn of the loop.
      otherVisibleAfterEnd = other->isVisible();
    });
    poll.start();
    char name[] = "vortena-z";
    char* argv[] = {name, nullptr};
    // The dialog mode has to be in place before runWorkbench, which is given no argc or argv
    // itself. The name is a writable array because argv holds char*, and the list ends with a null
    // as for main().
    vz::shell::ui::installDialogMode(1, argv);
    EXPECT_EQ(vz::shell::runWorkbench({}, "vortena-z", VZ_BIN_DIR), 0);
    vz::shell::resetShellState();
    poll.stop();

    EXPECT_TRUE(otherShown) << "the other window was on screen";
    EXPECT_FALSE(otherVisibleAfterEnd) << "it goes with the main window";
    EXPECT_FALSE(stuck) << "the program did not end with its main window";
    // The log lies below XDG_CONFIG_HOME, which points to this case's folder, so its last line can
    // only come from this run.
    std::ifstream log(dir / "vortena-z" / "VORTENA-Z-util.LOG");
    std::vector<std::string> lines;
    for (std::string l; std::getline(log, l);) lines.push_back(l);
    ASSERT_FALSE(lines.empty());
    // rfind with position 0 tests only the start of the line; what follows the colon is not
    // compared.
    EXPECT_EQ(lines.back().rfind("========================VORTENA DialogMode Finish: ", 0), 0u) << lines.back();
    vz::model::Reset_VORz_Files_State();
    fs::remove_all(dir);
  }
  // An empty saved value stands for a variable that was not set, so it is removed again rather
  // than set to an empty text.
  if (savedTmp.empty()) ::unsetenv("TMPDIR");
  else ::setenv("TMPDIR", savedTmp.c_str(), 1);
}
