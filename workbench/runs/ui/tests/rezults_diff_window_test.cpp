/*
 * Drives the results comparison window through real Qt events and checks its grid, counters,
 * scroll bars, icons and font size. A test usually puts the saved text into diff.rmFile2.Lines,
 * then passes the current text to RezultsDiff_LoadCurrentRezult_And_Compare, which fills the
 * window's grid: current text in column 1, saved text in column 3. Geometry is read only after
 * show() and processEvents(), because layout and measuring happen there. The fixture's window and
 * the extra ones made in a loop share the same diff object, so the saved lines have to be set
 * again before each comparison.
 */
#include "workbench/runs/ui/rezults_diff_window.h"

#include "workbench/runs/runs_state.h"
#include "workbench/runs/ui/rezults_diff_grid.h"
#include "workbench/runs/ui/tests/window_test_support.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <tuple>

namespace vz::runs::ui {
namespace {

using vz::runs::testing::app;
using vz::runs::testing::artefact;

std::vector<ReportLine> report(std::initializer_list<const char*> texts) {
  std::vector<ReportLine> out;
  for (const char* t : texts) out.push_back(ReportLine{t});
  return out;
}

// Creates the application object as a side effect of being constructed, so that it can take a
// place in the fixture's member order.
struct AppFirst {
  AppFirst() { app(); }
};

// Member order matters: appFirst comes before w because a widget cannot be built without a
// QApplication, and diff comes before w because the window is constructed from it and must be
// destroyed first.
struct DiffWindow : ::testing::Test {
  AppFirst appFirst;
  TRezultsDiff diff;
  Tfrm_RezultsDiff w{diff};
  // Showing the window activates it, and a first activation would take
  // the current result as the saved one.
  void SetUp() override { runsState().RezultsDiff_FirstActivation = false; }
  // Undoes the flag set in SetUp for the next test. It runs before the members are destroyed, so
  // the window's destructor already meets the reset state.
  void TearDown() override { resetRunsState(); }
  // An index outside the model also reads as an empty string, so check the row count before taking
  // emptiness as a missing line.
  QString cell(int r, int c) const { return w.ResultGrid->model()->index(r, c).data().toString(); }
};

// Case and repeated spaces do not count as changes: "РАЗМЕР A3" and "Размер  A5" pair with their
// saved lines, which gives 5 equal and only A3a added.
TEST_F(DiffWindow, CurrentTextWithOneMoreMiddleLine) {
  diff.rmFile2.Lines = office::plainRichLines(
      {" Размер A1 = 10.00", " Размер A2 = 20.00", " Размер A3 = 30.00", " Размер A4 = 40.00", " Размер A5 = 50.00"});
  RezultsDiff_LoadCurrentRezult_And_Compare(
      &w, report({" Размер A1 = 10.00", " Размер A2 = 20.00", " РАЗМЕР A3 = 30.00", " Размер A3a = 35.00",
                  " Размер A4 = 40.00", " Размер  A5 = 50.00"}));
  w.resize(900, 300);
  w.show();
  app().processEvents();
  EXPECT_EQ(w.StatusBar1->panelText(0), " Равных: 5");
  EXPECT_EQ(w.StatusBar1->panelText(1), " Измененных: 0");
  EXPECT_EQ(w.StatusBar1->panelText(2), " Добавленных: 1");
  EXPECT_EQ(w.StatusBar1->panelText(3), " Удаленных: 0");
  // Five pairs plus the one added line make 6 rows; the test stops here on another count, since
  // the loop below reads rows 0 to 5.
  ASSERT_EQ(w.ResultGrid->model()->rowCount(), 6);
  int oneSided = 0;
  for (int r = 0; r < 6; ++r)
    if (cell(r, 2).isEmpty() && cell(r, 3).isEmpty()) {
      ++oneSided;
      EXPECT_EQ(cell(r, 1), " Размер A3a = 35.00");
    }
  EXPECT_EQ(oneSided, 1);
  EXPECT_EQ(w.ResultGrid->columnWidth(0), 20);
  EXPECT_EQ(w.ResultGrid->columnWidth(1), w.ResultGrid->columnWidth(3));
  // At a width of 900 the bound is 449, so the saved side's label has to start at 450 or further
  // right.
  EXPECT_GT(w.lblFile2->x(), w.width() / 2 - 1);

  // The first step lands on row 3, the added A3a, passing over row 2 where only the case differs.
  // The second reaches row 5, the line with the doubled space, although its pair is counted as
  // equal.
  w.NextChanges1Click();
  EXPECT_EQ(w.ResultGrid->currentIndex().row(), 3);
  w.NextChanges1Click();
  EXPECT_EQ(w.ResultGrid->currentIndex().row(), 5);
  w.PreviousChanges1Click();
  EXPECT_EQ(w.ResultGrid->currentIndex().row(), 3);
  EXPECT_TRUE(w.grab().save(artefact("rezults_diff_window.png")));
  // Every kind of row at once, for the eye.
  diff.rmFile2.Lines = office::plainRichLines({"A1 = 10", "A2 = 20", "A3 = 30", "A4 = 40", "A6 = 60", "A7 = 70"});
  RezultsDiff_LoadCurrentRezult_And_Compare(
      &w, report({"A1 = 10", "A2 = 25", "A3 = 30", "A3a = 35", "A4 = 40", "A5 = 50"}));
  app().processEvents();
  // One change is A2, 20 against 25; the other fits A5 paired with one of the two last saved
  // lines, A6 or A7.
  EXPECT_EQ(w.StatusBar1->panelText(1), " Измененных: 2");
  EXPECT_TRUE(w.grab().save(artefact("rezults_diff_window_kinds.png")));
}

TEST_F(DiffWindow, LinesWiderThanThePaneScrollSideways) {
  // The two text panes are equal, (grid client width - 80) / 2 each, at the
  // size the window opens with and at a small one; a line longer than its
  // pane is reached by that pane's own bar, and the other pane stays.
  const std::string wideText = " РЕЗУЛЬТАТЫ" + std::string(150, '-') + " конец строки";
  const std::string shortText = " Размер A1 = 10.00";
  struct Case {
    const char* name;
    QSize size;  // empty: the size the window opens with
    bool longCurrent, longSaved;
  };
  const Case cases[] = {
      {"rezults_diff_window_default.png", {}, true, false},
      {"rezults_diff_window_scrolled.png", {600, 300}, true, true},
      {"rezults_diff_window_saved_long.png", {1000, 600}, false, true},
      {"rezults_diff_window_short.png", {}, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A new window for each case, so the opening size is tested afresh and no scroll position
    // carries over.
    Tfrm_RezultsDiff win{diff};
    EXPECT_EQ(win.size(), QSize(1000, 600)) << "the size it opens with";
    diff.rmFile2.Lines = office::plainRichLines({shortText, k.longSaved ? wideText : shortText});
    RezultsDiff_LoadCurrentRezult_And_Compare(
        &win, report({shortText.c_str(), k.longCurrent ? wideText.c_str() : shortText.c_str()}));
    if (!k.size.isEmpty()) win.resize(k.size);
    win.show();
    app().processEvents();
    const int client = win.ResultGrid->viewport()->width();
    EXPECT_EQ(win.ResultGrid->columnWidth(0), 20);
    EXPECT_EQ(win.ResultGrid->columnWidth(2), 20);
    EXPECT_EQ(win.ResultGrid->columnWidth(1), (client - 80) / 2);
    EXPECT_EQ(win.ResultGrid->columnWidth(3), (client - 80) / 2);
    // The columns leave about 40 pixels spare: with a client width of 560 they take 20 + 240 + 20
    // + 240 = 520.
    EXPECT_FALSE(win.ResultGrid->horizontalScrollBar()->isVisible()) << "the grid itself fits its width";
    const QFontMetrics fm(win.ResultGrid->font());
    const int needed = fm.horizontalAdvance(QString::fromStdString(wideText));
    const int pane = (client - 80) / 2;
    // One long side is enough to show the bar, but only the long side's own bar is enabled; the
    // short side's has a range of 0.
    EXPECT_EQ(win.sbScrollCurrent->isVisible(), k.longCurrent || k.longSaved);
    EXPECT_EQ(win.sbScrollCurrent->isEnabled(), k.longCurrent);
    EXPECT_EQ(win.sbScrollSaved->isEnabled(), k.longSaved);
    for (auto [bar, other, isLong] : {std::tuple{win.sbScrollCurrent, win.sbScrollSaved, k.longCurrent},
                                      std::tuple{win.sbScrollSaved, win.sbScrollCurrent, k.longSaved}}) {
      if (!isLong) {
        EXPECT_EQ(bar->maximum(), 0);
        continue;
      }
      // Each bar lies under its own pane.
      EXPECT_EQ(bar->width(), pane);
      bar->setValue(bar->maximum());
      app().processEvents();
      EXPECT_GT(bar->value(), 0);
      // The scrolled distance is taken off the text's width: a 1300 pixel line in a 440 pixel pane
      // needs a value of at least 860.
      EXPECT_LE(needed - bar->value(), pane) << "the line's end within its pane";
      EXPECT_EQ(other->value(), 0) << "the other pane stays";
      // With both sides long the picture is taken here, while the current side's bar stands at its
      // end; the other cases are saved after the loop with the bars at 0.
      if (k.longCurrent && k.longSaved && bar == win.sbScrollCurrent) {
        EXPECT_TRUE(win.grab().save(artefact(k.name)));
      }
      // Back to the start, or the next pass would find this bar moved when it checks that the
      // other pane stays.
      bar->setValue(0);
    }
    if (!(k.longCurrent && k.longSaved)) {
      EXPECT_TRUE(win.grab().save(artefact(k.name)));
    }
  }
}

TEST_F(DiffWindow, LinesLoadedWhileHiddenAreMeasuredWhenShown) {
  // A hidden window leaves its lines unmeasured until it is shown again,
  // also when showing it again does not change its size.
  const std::string wideText = " РЕЗУЛЬТАТЫ" + std::string(150, '-') + " конец строки";
  const std::string shortText = " Размер A1 = 10.00";
  diff.rmFile2.Lines = office::plainRichLines({shortText});
  RezultsDiff_LoadCurrentRezult_And_Compare(&w, report({shortText.c_str()}));
  w.show();
  app().processEvents();
  // Proves the range is 0 before hiding, so a later range can only come from the lines loaded
  // while hidden.
  ASSERT_EQ(w.sbScrollCurrent->maximum(), 0);
  const QSize size = w.size();
  w.hide();
  app().processEvents();
  RezultsDiff_LoadCurrentRezult_And_Compare(&w, report({wideText.c_str()}));
  w.show();
  app().processEvents();
  // An equal size rules out a resize as the cause of the new measuring.
  ASSERT_EQ(w.size(), size);
  const QFontMetrics fm(w.ResultGrid->font());
  const int pane = w.ResultGrid->columnWidth(3);
  EXPECT_TRUE(w.sbScrollCurrent->isVisible());
  EXPECT_TRUE(w.sbScrollCurrent->isEnabled());
  // The bar's maximum is the furthest offset, and one pane's width is still visible beyond it, so
  // the two together must cover the text.
  EXPECT_GE(w.sbScrollCurrent->maximum() + pane, fm.horizontalAdvance(QString::fromStdString(wideText)))
      << "the bar reaches the line's end";
  EXPECT_EQ(w.sbScrollSaved->maximum(), 0);
}

TEST_F(DiffWindow, ShownButtonsCarryTheStylesPictures) {
  w.show();
  app().processEvents();
  const std::pair<QToolButton*, QStyle::StandardPixmap> buttons[] = {
      {w.sbPrevious, QStyle::SP_ArrowUp},
      {w.sbNext, QStyle::SP_ArrowDown},
      {w.sbLoadCurrentRezults, QStyle::SP_ArrowRight},
      {w.sbLoadRTFfileRezults, QStyle::SP_DialogOpenButton},
      {w.sbRTFfileSaveAs, QStyle::SP_DialogSaveButton},
      {w.sbCSVExport, QStyle::SP_FileDialogDetailedView},
      {w.sbDOCxRezultsDiff, QStyle::SP_FileIcon},
  };
  for (const auto& [button, icon] : buttons) {
    SCOPED_TRACE(button->objectName().toStdString());
    const QSize size = button->iconSize();
    // Two null images compare equal, so a missing icon is ruled out before the pixels are
    // compared.
    ASSERT_FALSE(button->icon().isNull());
    EXPECT_EQ(button->icon().pixmap(size).toImage(), w.style()->standardIcon(icon).pixmap(size).toImage());
  }
}

TEST_F(DiffWindow, ShiftWheelScrollsThePaneUnderThePointer) {
  const std::string wideText = " РЕЗУЛЬТАТЫ" + std::string(150, '-') + " конец строки";
  diff.rmFile2.Lines = office::plainRichLines({wideText});
  RezultsDiff_LoadCurrentRezult_And_Compare(&w, report({wideText.c_str()}));
  w.show();
  app().processEvents();
  // Marker column, current pane, second marker column, then 30 pixels into the saved pane: with
  // 440 pixel panes that is 510, where the saved pane starts at 480.
  const int rightPaneX = 20 + w.ResultGrid->columnWidth(1) + 20 + 30;
  QWheelEvent e(QPointF(rightPaneX, 5), QPointF(rightPaneX, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                Qt::ShiftModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w.ResultGrid->viewport(), &e);
  EXPECT_GT(w.sbScrollSaved->value(), 0);
  EXPECT_EQ(w.sbScrollCurrent->value(), 0);
}

// One notch of 120 with Ctrl changes the size by one, and without Ctrl by nothing. Twenty notches
// are more than the whole range of 5 to 16 needs: from 16 down, 11 reach the limit and the other 9
// must have no effect.
TEST_F(DiffWindow, CtrlWheelChangesTheFontWithinLimits) {
  auto wheel = [&](int delta, Qt::KeyboardModifiers mods) {
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(w.ResultGrid->viewport(), &e);
  };
  const int start = w.gridFontSize();
  wheel(120, Qt::ControlModifier);
  EXPECT_EQ(w.gridFontSize(), start + 1);
  wheel(120, Qt::NoModifier);
  EXPECT_EQ(w.gridFontSize(), start + 1);
  for (int i = 0; i < 20; ++i) wheel(120, Qt::ControlModifier);
  EXPECT_EQ(w.gridFontSize(), 16);
  for (int i = 0; i < 20; ++i) wheel(-120, Qt::ControlModifier);
  EXPECT_EQ(w.gridFontSize(), 5);
}

// Nothing is put into the saved side first, so the 2 equal lines can only come from the click
// copying "a" and "b" there and comparing again.
TEST_F(DiffWindow, TakingTheCurrentResultAsTheSavedOne) {
  RezultsDiff_LoadCurrentRezult_And_Compare(&w, report({"a", "b"}));
  w.sbLoadCurrentRezults->click();
  EXPECT_EQ(w.StatusBar1->panelText(0), " Равных: 2");
  EXPECT_EQ(w.lblFile2->text(), QString::fromUtf8(LBL_FILE2_CAPTION));
  EXPECT_EQ(office::richLineTexts(diff.rmFile2.Lines), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace vz::runs::ui
