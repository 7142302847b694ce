// The main window on the example project with the built kernel behind it: a
// dimension calculation shown in the report pane, the kernel's message about
// a drawing row marking and selecting that cell, and every calculation fed
// to the comparison, which a good run enables.

#include "workbench/dialogs/dialogs_state.h"
#include "workbench/dialogs/message_dialogs.h"
#include "workbench/dialogs/qt_presenter.h"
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
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

// A kernel killed in the middle of a run leaves no report of its own: the
// results page keeps the previous run's report, the box says that the new
// run left none, and the files the killed kernel only emptied do not stay.
TEST_F(MainWindow, AKilledKernelKeepsThePreviousReportAndSaysSo) {
  m_window->resize(1200, 760);
  ASSERT_EQ(m_window->acKernod_Execute(1), 0);
  const std::string report = modelState().CURRENT_VORz_Files.ReportFile;
  ASSERT_TRUE(fs::exists(report));
  const auto readAll = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string previous = readAll(report);
  const QString previousPage = m_window->rmRezults->toPlainText();
  ASSERT_FALSE(previousPage.isEmpty());

  // A kernel that empties its report and error file, starts writing and is killed.
  const fs::path bin = m_dir / "killed_bin";
  fs::create_directories(bin);
  {
    std::ofstream k(bin / "kernodLIN.exe");
    k << "#!/bin/sh\n: > \"$2\"\n: > \"$1/VORTENA.ERR\"\necho half > \"$1/\\$TMR.TMP\"\necho half > \"$2\"\nkill -9 $$\n";
  }
  fs::permissions(bin / "kernodLIN.exe", fs::perms::owner_all);
  const std::string programDir = modelState().CURRENT_VORz_Files.ProgramDir;
  modelState().CURRENT_VORz_Files.ProgramDir = bin.string() + "/";

  // Every box is grabbed and closed as it comes.
  vz::dialogs::installQtDialogPresenter();
  std::vector<std::string> boxes;
  QTimer closer;
  closer.setInterval(20);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dlg || !dlg->isVisible()) return;
    std::string text;
    for (const QLabel* l : dlg->findChildren<QLabel*>()) text += l->text().toStdString() + "\n";
    boxes.push_back(text);
    dlg->grab().toImage().save(QString::fromStdString(
        (vz::shell::testing::artefactsDir() / ("killed_kernel_box" + std::to_string(boxes.size()) + ".png")).string()));
    dlg->done(vz::os::mrClose);
  });
  closer.start();
  EXPECT_NE(m_window->acKernod_Execute(1), 0);
  closer.stop();
  vz::dialogs::uninstallQtDialogPresenter();
  modelState().CURRENT_VORz_Files.ProgramDir = programDir;

  EXPECT_EQ(readAll(report), previous) << "the previous report was not kept";
  EXPECT_EQ(m_window->rmRezults->toPlainText(), previousPage) << "the results page changed";
  std::string said;
  for (const std::string& b : boxes) said += b + "\n";
  EXPECT_NE(said.find("прервано сигналом 9 (SIGKILL)"), std::string::npos) << said;
  EXPECT_NE(said.find("Новый расчет не оставил отчета: на странице «Результаты» оставлен отчет прежнего расчета"),
            std::string::npos)
      << said;
  // One box says it all: the bare code after it would only repeat its first line.
  EXPECT_EQ(boxes.size(), 1u) << said;
  const fs::path work = modelState().CURRENT_VORz_Files.WorkDir;
  EXPECT_FALSE(fs::exists(work / "VORTENA.ERR"));
  EXPECT_FALSE(fs::exists(work / "$TMR.TMP"));
  m_window->grab().toImage().save(
      QString::fromStdString((vz::shell::testing::artefactsDir() / "killed_kernel_window.png").string()));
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
