// The main window on the example project with the built kernel behind it: a
// dimension calculation shown in the report pane, the kernel's message about
// a drawing row marking and selecting that cell, and every calculation fed
// to the comparison, which a good run enables. After a good run, stand-in
// kernels that are killed, end well without writing, or hang: the previous
// report stays, the box says what happened, and a hung kernel leaves the
// window alive, taking no command but the stop.

#include "graphview/graph_pick.h"
#include "workbench/dialogs/dialogs_state.h"
#include "workbench/dialogs/message_dialogs.h"
#include "workbench/dialogs/qt_presenter.h"
#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/model/cell_checks.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/os/dialog_service.h"
#include "workbench/runs/calculation_run.h"
#include "workbench/runs/ui/kernel_run_panel.h"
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
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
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
    k << "#!/bin/sh\n: > \"$2\"\n: > \"$1/VORTENA.ERR\"\necho half > \"$1/\\$TMR.TMP\"\necho half > \"$2\"\nkill -9 "
         "$$\n";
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

// A kernel message about a technological dimension: «Технология» comes to
// the front with the cell of the record's item current and marked (item 8,
// the upper deviation: column 7; record 1, the table row of the first
// technological dimension), wherever the user's cursor stood before.
TEST_F(MainWindow, AKernelMessageOfTheTechnologyBringsItsCellToTheFront) {
  m_window->resize(1200, 760);
  const fs::path bin = m_dir / "technology_message_bin";
  fs::create_directories(bin);
  {
    std::ofstream k(bin / "kernodLIN.exe");
    k << "#!/bin/sh\nprintf ' T301 Mal pripusk\\n\\032\\nT301\\n  8\\n  1\\n  0\\n' > \"$1/VORTENA.ERR\"\n"
         "printf ' Otchet\\n' > \"$2\"\nexit 243\n";
  }
  fs::permissions(bin / "kernodLIN.exe", fs::perms::owner_all);
  const std::string programDir = modelState().CURRENT_VORz_Files.ProgramDir;
  modelState().CURRENT_VORz_Files.ProgramDir = bin.string() + "/";
  GridModel* ttr = modelState().TABLE_GRIDS[GRID_TTR];
  ASSERT_NE(ttr, nullptr);
  ttr->setCurrent(2, 3);
  m_window->grids[GRID_TTR]->setCurrentIndex(m_window->grids[GRID_TTR]->gridModel()->index(3, 2));
  EXPECT_NE(m_window->acKernod_Execute(1), 0);
  modelState().CURRENT_VORz_Files.ProgramDir = programDir;
  const int row = modelState().CheckRowsArr[GRID_TTR][1];
  ASSERT_GE(row, 1);
  EXPECT_EQ(m_window->pcMain->currentIndex(), GRID_TTR);
  const QModelIndex current = m_window->grids[GRID_TTR]->currentIndex();
  EXPECT_EQ(current.row(), row);
  EXPECT_EQ(current.column(), 7);
  EXPECT_EQ(checkCode(GRID_TTR, 7, row), 13);
  QCoreApplication::processEvents();
  m_window->grab().toImage().save(
      QString::fromStdString((vz::shell::testing::artefactsDir() / "technology_message_window.png").string()));
}

// The row the board's «ХТО» makes ("2, 202, 0.5, 0.1, 0") without a
// technology row that gives surface 202: the kernel names the layer's row
// as a whole ("колонка 0"), and the window selects a cell of that row the
// user can edit, not the row-number column.
TEST_F(MainWindow, AKernelMessageAboutAWholeDrawingRowSelectsACellOfItTheUserCanEdit) {
  GridModel& tkr = *modelState().TABLE_GRIDS[GRID_TKR];
  const int row = tkr.rowCount();
  tkr.setRowCount(row + 1);
  const char* layer[] = {"", "2", "202", "0.5", "0.1", "0"};
  for (int c = 1; c <= 5; ++c) tkr.setCell(c, row, layer[c]);
  m_window->refreshGrids();
  EXPECT_NE(m_window->acKernod_Execute(1), 0);
  const auto& err = vz::model::modelState().LAST_Kernod_Error;
  ASSERT_EQ(err.Table, GRID_TKR);
  EXPECT_EQ(err.TableTag, "K265");
  EXPECT_EQ(err.Row, row) << "the layer's row";
  EXPECT_EQ(m_window->pcMain->currentIndex(), GRID_TKR);
  const QModelIndex current = m_window->grids[GRID_TKR]->currentIndex();
  EXPECT_EQ(current.row(), row);
  EXPECT_GE(current.column(), 1) << "not the row-number column";
  EXPECT_TRUE(current.flags() & Qt::ItemIsEditable);
  EXPECT_NE(checkCode(GRID_TKR, current.column(), row), 0) << "the selected cell is the marked one";
  m_window->grab().toImage().save(
      QString::fromStdString((vz::shell::testing::artefactsDir() / "layer_row_selected.png").string()));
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

namespace {

std::string fileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void saveShot(const QImage& image, const std::string& name) {
  image.save(QString::fromStdString((vz::shell::testing::artefactsDir() / name).string()));
}

/// Every box of the window's own dialogs, its text kept, grabbed and closed as it comes.
class BoxCloser {
 public:
  explicit BoxCloser(std::string shotName) : m_shotName(std::move(shotName)) {
    vz::dialogs::installQtDialogPresenter();
    m_timer.setInterval(20);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dlg || !dlg->isVisible()) return;
      std::string text;
      for (const QLabel* l : dlg->findChildren<QLabel*>()) text += l->text().toStdString() + "\n";
      boxes.push_back(text);
      saveShot(dlg->grab().toImage(), m_shotName + std::to_string(boxes.size()) + ".png");
      dlg->done(vz::os::mrClose);
    });
    m_timer.start();
  }
  ~BoxCloser() {
    m_timer.stop();
    vz::dialogs::uninstallQtDialogPresenter();
  }
  std::string said() const {
    std::string all;
    for (const std::string& b : boxes) all += b + "\n";
    return all;
  }
  std::vector<std::string> boxes;

 private:
  std::string m_shotName;
  QTimer m_timer;
};

/// After a good run of the real kernel (the report a failed run must keep),
/// a stand-in kernel in its place.
class MainWindowStandIn : public MainWindow {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainWindow::SetUp());
    m_window->resize(1200, 760);
    ASSERT_EQ(m_window->acKernod_Execute(1), 0);
    m_report = modelState().CURRENT_VORz_Files.ReportFile;
    m_previous = fileBytes(m_report);
    m_previousPage = m_window->rmRezults->toPlainText();
    ASSERT_FALSE(m_previous.empty());
    ASSERT_FALSE(m_previousPage.isEmpty());
    m_programDir = modelState().CURRENT_VORz_Files.ProgramDir;
  }
  void TearDown() override {
    modelState().CURRENT_VORz_Files.ProgramDir = m_programDir;
    MainWindow::TearDown();
  }
  void standInKernel(const std::string& body) {
    const fs::path bin = m_dir / "stand_in_bin";
    fs::create_directories(bin);
    std::ofstream(bin / "kernodLIN.exe") << "#!/bin/sh\n" << body << "\n";
    fs::permissions(bin / "kernodLIN.exe", fs::perms::owner_all);
    modelState().CURRENT_VORz_Files.ProgramDir = bin.string() + "/";
  }
  /// The four tables' cells, row by row.
  static std::vector<std::string> tableCells() {
    std::vector<std::string> cells;
    for (int t = 0; t < GRID_COUNT; ++t) {
      const GridModel& g = *modelState().TABLE_GRIDS[t];
      for (int r = 0; r < g.rowCount(); ++r)
        for (int c = 0; c < g.colCount(); ++c) cells.push_back(g.cell(c, r));
    }
    return cells;
  }
  std::string m_report, m_previous, m_programDir;
  QString m_previousPage;
};

}  // namespace

// A kernel that ends well and writes nothing leaves the last run's report
// where it was: that is no report of this run, and the box says so.
TEST_F(MainWindowStandIn, AKernelThatEndsWellWritingNothingGivesNoNewReport) {
  standInKernel("exit 0");
  BoxCloser closer("silent_kernel_box");
  EXPECT_NE(m_window->acKernod_Execute(1), 0);
  EXPECT_EQ(closer.boxes.size(), 1u) << closer.said();
  EXPECT_NE(closer.said().find("Ядро расчета завершилось без ошибки, но не оставило отчета."), std::string::npos)
      << closer.said();
  EXPECT_NE(
      closer.said().find("Новый расчет не оставил отчета: на странице «Результаты» оставлен отчет прежнего расчета"),
      std::string::npos)
      << closer.said();
  EXPECT_EQ(fileBytes(m_report), m_previous);
  EXPECT_EQ(m_window->rmRezults->toPlainText(), m_previousPage);
  saveShot(m_window->grab().toImage(), "silent_kernel_window.png");
}

// A kernel that hangs: the window goes on (its timers run and it repaints),
// shows the run and its stop, and takes no other command meanwhile: no second
// run, no key (neither the save's nor an edit's), no menu, no close. The stop
// ends the kernel; the box says the run was stopped, the previous report
// stays, and the unsaved edit stays in the window, unsaved.
TEST_F(MainWindowStandIn, AHungKernelLeavesTheWindowAliveTakingNoCommandButTheStop) {
  GridModel& drawing = *modelState().TABLE_GRIDS[GRID_TKR];
  const int lastRow = drawing.rowCount() - 1;
  drawing.setCell(drawing.colCount() - 1, lastRow, drawing.cell(drawing.colCount() - 1, lastRow) + " правка");
  SetProjectModified();
  const std::vector<std::string> edited = tableCells();
  const std::string savedProject = fileBytes(m_project);
  const fs::path started = m_dir / "hung_kernel_started";
  standInKernel("touch '" + started.string() + "'\nexec sleep 30");

  // Another window of the program (as the options or the board would be).
  QLineEdit other;
  other.show();
  BoxCloser closer("hung_kernel_box");
  bool sawRunning = false, stopped = false;
  QString runningText;
  const auto t0 = std::chrono::steady_clock::now();
  QTimer driver;
  driver.setInterval(20);
  QObject::connect(&driver, &QTimer::timeout, [&] {
    if (stopped) return;
    auto* panel = m_window->kernelRunPanel;
    if (!m_window->kernelRunning() || !fs::exists(started)) {
      if (m_window->kernelRunning() && std::chrono::steady_clock::now() - t0 > std::chrono::seconds(60)) {
        ADD_FAILURE() << "the stand-in kernel did not start";
        QTest::mouseClick(panel->stopButton(), Qt::LeftButton);
        stopped = true;
      }
      return;
    }
    sawRunning = true;
    runningText = panel->label()->text();
    EXPECT_TRUE(m_window->statusBar()->isVisible());
    EXPECT_TRUE(panel->stopButton()->isVisible());
    EXPECT_TRUE(panel->stopButton()->isEnabled());
    saveShot(m_window->grab().toImage(), "hung_kernel_running.png");
    // No second run, no keys, no menu, no close.
    EXPECT_EQ(m_window->acKernod_Execute(1), vz::runs::KERNOD_EXECUTE_FAILED);
    m_window->pcMain->setCurrentIndex(GRID_TKR);
    QTest::keyClick(m_window->grids[GRID_TKR], Qt::Key_S, Qt::ControlModifier);
    QTest::keyClicks(m_window->grids[GRID_TKR], "123");
    QTest::keyClick(m_window->grids[GRID_TKR], Qt::Key_Return);
    QTest::keyClick(m_window->grids[GRID_TKR], Qt::Key_Delete);
    QTest::mouseClick(m_window->menuBar(), Qt::LeftButton, {},
                      m_window->menuBar()->actionGeometry(m_window->menuBar()->actions().front()).center());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened while the kernel runs";
    EXPECT_FALSE(m_window->close());
    EXPECT_TRUE(m_window->isVisible());
    QTest::keyClicks(&other, "x");
    EXPECT_EQ(other.text(), QString()) << "another window took keys while the kernel runs";
    EXPECT_EQ(tableCells(), edited) << "a table changed while the kernel runs";
    // The stop.
    QTest::mouseClick(panel->stopButton(), Qt::LeftButton);
    EXPECT_FALSE(panel->stopButton()->isEnabled());
    saveShot(m_window->grab().toImage(), "hung_kernel_stopping.png");
    stopped = true;
  });
  driver.start();
  const int r = m_window->acKernod_Execute(1);
  driver.stop();
  EXPECT_NE(r, 0);
  ASSERT_TRUE(sawRunning) << "the window's event loop did not run while the kernel ran";
  EXPECT_TRUE(runningText.startsWith(QStringLiteral("Идет расчет «Размерный расчет»"))) << runningText.toStdString();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(90));
  EXPECT_FALSE(m_window->kernelRunning());
  EXPECT_FALSE(m_window->statusBar()->isVisible());
  QTest::keyClicks(&other, "x");
  EXPECT_EQ(other.text(), QStringLiteral("x")) << "the program takes its input again after the run";

  EXPECT_EQ(closer.boxes.size(), 1u) << closer.said();
  EXPECT_NE(closer.said().find("Расчет остановлен пользователем: ядро расчета прервано, нового результата нет."),
            std::string::npos)
      << closer.said();
  // (The box breaks the report's long name: the words before it are looked for.)
  EXPECT_NE(closer.said().find("На странице «Результаты» оставлен отчет прежнего расчета ("), std::string::npos)
      << closer.said();
  EXPECT_EQ(fileBytes(m_report), m_previous);
  EXPECT_EQ(m_window->rmRezults->toPlainText(), m_previousPage);
  EXPECT_EQ(tableCells(), edited);
  EXPECT_TRUE(modelState().PROJECT_MODIFIED);
  EXPECT_EQ(fileBytes(m_project), savedProject) << "the project was written during the run";
  saveShot(m_window->grab().toImage(), "hung_kernel_stopped.png");
}

// A run that does not end leaves the graphs it wrote, and no graph of the
// run before it: the pick window of «Загрузка графа размерных связей»
// offers this run's direction-0 graph alone, not the earlier run's
// direction-1 graph (nor its converted copy) beside it as the project's.
TEST_F(MainWindow, AfterAKilledRunNoGraphOfAnEarlierRunIsOffered) {
  ASSERT_EQ(m_window->acKernod_Execute(3), 0) << "«Расчет и генерация эскизов»";
  const std::string gv = modelState().KERNEL_WORK_FILES[kwfGV];
  ASSERT_TRUE(fs::exists(gv + "0"));
  ASSERT_TRUE(fs::exists(gv + "1"));
  // The earlier run's direction-1 graph as the pick window converted it.
  ASSERT_TRUE(vz::graphview::Convert_GV_File_To_UTF8(gv + "1", gv + "1U", "wZ", "ωZ"));

  // Technology row 14's «Конец» from 2 to 4, and a run whose kernel writes
  // its direction-0 graph and is killed before the next one.
  GridModel& technology = *modelState().TABLE_GRIDS[GRID_TTR];
  ASSERT_EQ(trimBlanks(technology.cell(5, 14)), "2");
  technology.setCell(5, 14, "4");
  const fs::path bin = m_dir / "killed_graph_bin";
  fs::create_directories(bin);
  {
    std::ofstream k(bin / "kernodLIN.exe");
    k << "#!/bin/sh\nprintf 'digraph G {\\n  \"6\" -> \"4\";\\n}\\n' > \"$1/VORTENA.GV0\"\nkill -9 $$\n";
  }
  fs::permissions(bin / "kernodLIN.exe", fs::perms::owner_all);
  const std::string programDir = modelState().CURRENT_VORz_Files.ProgramDir;
  modelState().CURRENT_VORz_Files.ProgramDir = bin.string() + "/";
  EXPECT_NE(m_window->acKernod_Execute(3), 0);
  modelState().CURRENT_VORz_Files.ProgramDir = programDir;

  std::vector<std::string> offered;
  vz::graphview::setGraphPickHook([&](const std::vector<vz::graphview::GraphFileItem>& items) {
    for (const auto& i : items) offered.push_back(fs::path(i.file).filename().string() + " " + i.caption);
    return vz::graphview::GraphPickChoice{};
  });
  m_window->acGraphVizExecute();
  vz::graphview::setGraphPickHook(nullptr);
  EXPECT_EQ(offered, (std::vector<std::string>{"VORTENA.GV0 Граф размерных связей по направлению 0"}))
      << ::testing::PrintToString(offered);
  EXPECT_FALSE(fs::exists(gv + "1U")) << "the earlier run's converted graph";
  std::ifstream in(gv + "0");
  const std::string graph((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(graph.find("\"6\" -> \"4\""), std::string::npos) << graph;
}
