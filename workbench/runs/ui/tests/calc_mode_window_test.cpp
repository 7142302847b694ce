// The calculation-mode window on the screen: Esc and closing change no
// option and no row mark, "Установить " applies the ticks; the value
// columns follow their mode boxes.

#include "workbench/runs/ui/calc_mode_window.h"

#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/ui/options_controls.h"
#include "workbench/model/vorz_ini_file.h"
#include "workbench/os/codepage.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/runs/kernel_input_files.h"
#include "workbench/runs/runs_state.h"
#include "workbench/runs/tests/calc_mode_test_support.h"
#include "workbench/runs/ui/tests/window_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace vz::runs::ui {
namespace {

using namespace vz::model;
using vz::runs::testing::app;
using vz::runs::testing::artefact;

// The tables of the base are filled before the window is constructed over `st`, and the window
// goes before they are torn down. Tests read `st` after the run to see what a confirmation left
// there.
struct CalcModeWindowOnScreen : vz::runs::testing::CalcModeTables {
  Tfrm_calcmodeselect st;
  std::unique_ptr<CalcModeSelectWindow> w;
  void SetUp() override {
    app();
    CalcModeTables::SetUp();
    w = std::make_unique<CalcModeSelectWindow>(st);
  }
  void TearDown() override {
    w.reset();
    CalcModeTables::TearDown();
  }
  /// Runs the window; `onScreen` acts on it once it is shown.
  void run(const std::function<void()>& onScreen) {
    // `Execute_calcmodeselect` returns only when the window is left, so the action is queued
    // before it and runs from the window's own event loop. The callable is copied into the timer's
    // lambda, and `w` as its context drops the call if the window is gone.
    QTimer::singleShot(0, w.get(), [this, onScreen] {
      if (!w->isVisible()) QCoreApplication::processEvents();
      onScreen();
    });
    w->Execute_calcmodeselect();
  }
  // Takes places in the operation list, not operation numbers: `{0, 1}` means "005" and "010".
  // Ticks set earlier stay.
  void tick(const std::vector<int>& opers) {
    for (int i : opers) w->cgSelectOpers->setChecked(i, true);
  }
};

TEST_F(CalcModeWindowOnScreen, EscapeAndCloseChangeNothingConfirmApplies) {
  // A confirmation first: options and marks are set.
  run([&] {
    EXPECT_EQ(w->cgSelectOpers->items(), (QStringList{"005", "010", "015"}));
    tick({0, 1});
    w->cbErrorOff->setChecked(true);
    w->bbSetCalcMode->click();
  });
  // The option holds code page 866 bytes, so the UTF-8 literal is converted before comparing. In
  // the operations option each number carries a leading blank, the first one too.
  EXPECT_EQ(Option_Value(modelState().OPT_IND_CALCMODEINFO), vz::os::utf8ToCp866("<Номиналы>"));
  EXPECT_EQ(Option_Value(modelState().OPT_IND_CALCMODEOPERS), " 005 010");
  EXPECT_EQ(Option_Value(modelState().OPT_IND_ERROROFF), "1");
  // Two ticks mark three rows, as the first two rows both belong to "005" and the third to "010".
  // The fourth stays 0.
  EXPECT_EQ(marks(), (std::vector<std::int32_t>{1, 1, 1, 0}));

  // Escape after changing every tick, and closing the window, keep all of it.
  const std::function<void()> leave[] = {[&] { QTest::keyClick(w.get(), Qt::Key_Escape); }, [&] { w->close(); }};
  // Both ways of leaving run against the same confirmed values. Had either applied the ticks,
  // "015" would join the operations and the error option would no longer be "1".
  for (const auto& how : leave) {
    run([&] {
      w->cbTolFree->setChecked(true);
      w->cbErrorOff->setChecked(false);
      tick({2});
      how();
    });
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Option_Value(modelState().OPT_IND_CALCMODEINFO), vz::os::utf8ToCp866("<Номиналы>"));
    EXPECT_EQ(Option_Value(modelState().OPT_IND_CALCMODEOPERS), " 005 010");
    EXPECT_EQ(Option_Value(modelState().OPT_IND_ERROROFF), "1");
    EXPECT_EQ(marks(), (std::vector<std::int32_t>{1, 1, 1, 0}));
  }
}

TEST_F(CalcModeWindowOnScreen, ValueColumnsFollowTheirBoxesAndReachTheWriter) {
  installCalcModeSelectWindow(nullptr);
  run([&] {
    // The value grid is disabled until a value mode is ticked. Then just the column of that mode
    // opens for editing: column 1 here, while column 2 stays read-only.
    EXPECT_FALSE(w->sgSelectOpers->isEnabled());
    w->cbZminFree->setChecked(true);
    EXPECT_TRUE(w->sgSelectOpers->isEnabled());
    EXPECT_TRUE(w->sgSelectOpers->item(1, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(w->sgSelectOpers->item(1, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(w->sgSelectOpers->horizontalHeaderItem(1)->background().color(), QColor(0xC0, 0xDC, 0xC0));
    // List place 1 and grid row 1 are the same operation, "010", so its row turns white and the
    // unticked row 0 stays grey.
    tick({1});
    EXPECT_EQ(w->sgSelectOpers->item(1, 0)->background().color(), QColor(Qt::white));
    EXPECT_EQ(w->sgSelectOpers->item(0, 0)->background().color(), QColor(0xC0, 0xC0, 0xC0));
    // The leading blank is deliberate: the value must come back as "0.25" when asked for by
    // operation number.
    w->sgSelectOpers->item(1, 1)->setText(" 0.25");
    w->adjustSize();
    EXPECT_TRUE(w->grab().save(artefact("calc_mode_window.png")));
    w->bbSetCalcMode->click();
  });
  EXPECT_EQ(runsState().CALCMODE_Flags, CALCMODE_NOM + CALCMODE_ZMIN);
  EXPECT_EQ(st.Get_ZminFree_calcmodeselect("010"), "0.25");
  // Just the row of "010" is marked, now with 5, where the confirmation without a value mode gave
  // 1.
  EXPECT_EQ(marks(), (std::vector<std::int32_t>{0, 0, 5, 0}));
  // After uninstalling, the `Zmin` routine in the runs' state must be empty again, so nothing
  // there still leads to this window.
  uninstallCalcModeSelectWindow();
  EXPECT_FALSE(runsState().CalcModeOperValues.Zmin);
}

TEST_F(CalcModeWindowOnScreen, TheExampleTechnologyIsListedByOperation) {
  // The technology table of a shipped example, whose cells hold an
  // operation and its step ("005.1").
  auto ini = Open_VORz_IniFile_For_Read(std::string(VZ_SOURCE_DIR) + "/EXT/VORTENA.ETA");
  // Stops here if the example did not open, since the next line dereferences `ini`.
  ASSERT_TRUE(ini);
  ASSERT_TRUE(Load_DimsPARAM_T_To_Grid(ttr, *ini));
  Close_VORz_IniFile(ini);
  ASSERT_EQ(ttr.cell(1, 5), "005.1");
  // Capture starts before the run, so a complaint logged while the window reads the table is
  // caught too.
  vz::os::LogCapture log;
  run([this] {
    tick({1, 3});
    w->adjustSize();
    EXPECT_TRUE(w->grab().save(artefact("calc_mode_window_example.png")));
    w->bbSetCalcMode->click();
  });
  EXPECT_FALSE(log.contains("неверный номер технологической операции"));
  // A cell such as "005.1" is listed under its operation alone, "005". Places 1 and 3 of this list
  // are "005" and "015", which gives the option checked last.
  EXPECT_EQ(st.cgSelectOpers.Items, (std::vector<std::string>{"0", "005", "010", "015", "020"}));
  EXPECT_EQ(w->cgSelectOpers->items(), (QStringList{"0", "005", "010", "015", "020"}));
  EXPECT_EQ(Option_Value(modelState().OPT_IND_CALCMODEOPERS), " 005 015");
}

}  // namespace
}  // namespace vz::runs::ui
