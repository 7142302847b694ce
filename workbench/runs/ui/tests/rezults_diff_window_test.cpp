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

namespace vz::runs::ui {
namespace {

using vz::runs::testing::app;
using vz::runs::testing::artefact;

std::vector<ReportLine> report(std::initializer_list<const char*> texts) {
  std::vector<ReportLine> out;
  for (const char* t : texts) out.push_back(ReportLine{t});
  return out;
}

struct AppFirst {
  AppFirst() { app(); }
};

struct DiffWindow : ::testing::Test {
  AppFirst appFirst;
  TRezultsDiff diff;
  Tfrm_RezultsDiff w{diff};
  // Showing the window activates it, and a first activation would take
  // the current result as the saved one.
  void SetUp() override { runsState().RezultsDiff_FirstActivation = false; }
  void TearDown() override { resetRunsState(); }
  QString cell(int r, int c) const { return w.ResultGrid->model()->index(r, c).data().toString(); }
};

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
  EXPECT_GT(w.lblFile2->x(), w.width() / 2 - 1);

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
  EXPECT_EQ(w.StatusBar1->panelText(1), " Измененных: 2");
  EXPECT_TRUE(w.grab().save(artefact("rezults_diff_window_kinds.png")));
}

TEST_F(DiffWindow, LinesWiderThanThePaneScrollSideways) {
  const std::string wideText = " РЕЗУЛЬТАТЫ" + std::string(150, '-') + " конец строки";
  const char* wide = wideText.c_str();
  diff.rmFile2.Lines = office::plainRichLines({" Размер A1 = 10.00", wide});
  RezultsDiff_LoadCurrentRezult_And_Compare(&w, report({" Размер A1 = 10.00", wide}));
  w.resize(600, 300);
  w.show();
  app().processEvents();
  const QFontMetrics fm(w.ResultGrid->font());
  const int needed = fm.horizontalAdvance(QString::fromStdString(wide));
  EXPECT_GE(w.ResultGrid->columnWidth(1), needed) << "the whole line in its column";
  EXPECT_GE(w.ResultGrid->columnWidth(3), needed);
  QScrollBar* bar = w.ResultGrid->horizontalScrollBar();
  EXPECT_EQ(w.ResultGrid->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  EXPECT_GT(bar->maximum(), 0) << "a bar to reach the lines' ends";
  EXPECT_TRUE(bar->isVisible());
  bar->setValue(bar->maximum());
  app().processEvents();
  EXPECT_TRUE(w.grab().save(artefact("rezults_diff_window_scrolled.png")));
}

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

TEST_F(DiffWindow, TakingTheCurrentResultAsTheSavedOne) {
  RezultsDiff_LoadCurrentRezult_And_Compare(&w, report({"a", "b"}));
  w.sbLoadCurrentRezults->click();
  EXPECT_EQ(w.StatusBar1->panelText(0), " Равных: 2");
  EXPECT_EQ(w.lblFile2->text(), QString::fromUtf8(LBL_FILE2_CAPTION));
  EXPECT_EQ(office::richLineTexts(diff.rmFile2.Lines), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace vz::runs::ui
