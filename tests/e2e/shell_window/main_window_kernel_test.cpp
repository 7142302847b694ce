// The main window on the example project with the built kernel behind it: a
// dimension calculation shown in the report pane, the kernel's message about
// a drawing row marking and selecting that cell, and every calculation fed
// to the comparison, which a good run enables.

#include "workbench/dialogs/message_dialogs.h"
#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/os/dialog_service.h"
#include "workbench/runs/ui/report_view.h"
#include "workbench/runs/ui/rezults_diff_window.h"
#include "workbench/runs/ui/runs_ui_state.h"
#include "workbench/shell/ui/grid_view.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/tests/main_window_fixtures.h"
#include "workbench/shell/ui/tests/program_folder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using namespace vz::model;
using vz::shell::ui::Tfrm_vorMain;

namespace {

using vz::shell::testing::Answering;

class MainWindow : public vz::shell::testing::ShownExampleWindow {
 protected:
  MainWindow() : ShownExampleWindow("vz_main_window_kernel_") {}
};

class MainWindowResults : public vz::shell::testing::ExampleResultsWindow {
 protected:
  MainWindowResults() : ExampleResultsWindow("vz_main_results_kernel_") {}
  Answering m_presenter;
  vz::os::ScopedDialogPresenter m_scoped{m_presenter};
};

}  // namespace

TEST_F(MainWindow, DimensionCalculationRunsTheKernelIntoTheReportPane) {
  m_window->resize(1200, 760);
  QImage shot = m_window->grab().toImage();
  EXPECT_FALSE(shot.isNull());
  shot.save(QString::fromStdString((vz::shell::testing::artefactsDir() / "main_window.png").string()));
  EXPECT_EQ(m_window->pcMain->count(), 6);
  EXPECT_GT(modelState().TABLE_GRIDS[GRID_TTR]->rowCount(), 10);

  const int r = m_window->acKernod_Execute(1);
  EXPECT_EQ(m_window->pcMain->currentIndex(), vz::shell::ui::PAGE_REZULT);
  EXPECT_TRUE(fs::exists(modelState().CURRENT_VORz_Files.ReportFile))
      << "the kernel wrote no report (result " << r << ")";
  EXPECT_GT(m_window->rmRezults->lines().size(), 5u);
  EXPECT_FALSE(m_window->rmRezults->toPlainText().isEmpty());
  m_window->rmRezults->resize(1000, 600);
  m_window->rmRezults->grab().toImage().save(
      QString::fromStdString((vz::shell::testing::artefactsDir() / "report_pane.png").string()));
  // An unknown calculation is no success.
  EXPECT_EQ(m_window->acKernod_Execute(9), -65535);
}

TEST_F(MainWindow, AKernelMessageOfTheDrawingMarksAndSelectsItsCell) {
  // An assembly chain without machining: the kernel names a drawing row.
  const fs::path chain = m_dir / "chain.VORz";
  fs::copy_file(fs::path(VZ_SOURCE_DIR) / "tests/e2e/examples/fixtures/chain_without_machining.VORz", chain);
  ASSERT_GE(m_window->Open_VORz_Project(chain.string()), 0);
  EXPECT_NE(m_window->acKernod_Execute(1), 0);
  const auto& err = vz::model::modelState().LAST_Kernod_Error;
  ASSERT_EQ(err.Table, GRID_TKR);
  EXPECT_EQ(err.TableTag.substr(0, 1), "K");
  const QModelIndex current = m_window->grids[GRID_TKR]->currentIndex();
  EXPECT_EQ(current.row(), err.Row);
  EXPECT_EQ(current.column(), err.Col);
}

TEST_F(MainWindowResults, EveryCalculationIsComparedAndAGoodOneEnablesTheComparison) {
  QMenu* calc = nullptr;
  for (QAction* a : m_window->menuBar()->actions())
    if (a->text() == QStringLiteral("Расчет")) calc = a->menu();
  ASSERT_NE(calc, nullptr);
  EXPECT_TRUE(calc->actions().contains(m_window->acCompareRezults));
  EXPECT_FALSE(m_window->acCompareRezults->isEnabled());
  ASSERT_NE(vz::runs::ui::runsUiState().frm_RezultsDiff, nullptr);
  m_window->acKernod_Execute(1);
  const auto& diff = vz::runs::ui::runsUiState().frm_RezultsDiff->diff();
  ASSERT_GT(m_window->rmRezults->lines().size(), 5u);
  EXPECT_EQ(diff.Lines1.size(), m_window->rmRezults->lines().size());
  EXPECT_EQ(diff.Lines1.front(), m_window->rmRezults->lines().front().text);
  EXPECT_TRUE(m_window->acCompareRezults->isEnabled());
  m_window->acCompareRezultsExecute(false);
  EXPECT_TRUE(vz::runs::ui::runsUiState().frm_RezultsDiff->isVisible());
  ASSERT_GE(m_window->Open_VORz_Project(m_project.string()), 0);
  EXPECT_FALSE(m_window->acCompareRezults->isEnabled());
}
