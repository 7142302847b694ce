// The main window on the example project: editing with the cell check and
// undo, saving and the recent files, closing with unsaved edits, the option
// check of mode 1, and the version information from a stand-in kernel (the
// runs of the real kernel are end-to-end cases, tests/e2e/shell_window).

#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/tests/cell_typing.h"

#include "workbench/dialogs/message_dialogs.h"
#include "workbench/dialogs/qt_presenter.h"
#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/model/cell_checks.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/model/settings_file.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/runs/calculation_run.h"
#include "workbench/runs/ui/report_view.h"
#include "workbench/shell/ui/grid_view.h"
#include "workbench/shell/ui/tests/main_window_fixtures.h"
#include "workbench/shell/ui/tests/program_folder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace fs = std::filesystem;
using namespace vz::model;
using vz::shell::ui::Tfrm_vorMain;

namespace {

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

/// Field `field` (from 1) of entry `row` (from 1) of a table section of a
/// saved project ("[dimsPARAM]" holds the dimensions table, a row a line,
/// its cells separated by commas), without its blanks; empty when missing.
std::string savedField(const fs::path& project, const std::string& section, int row, int field) {
  std::istringstream in(readFile(project));
  bool inside = false;
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') {
      inside = line == "[" + section + "]";
      continue;
    }
    const auto eq = line.find('=');
    if (!inside || line.empty() || line.front() == ';' || eq == std::string::npos || ++n != row) continue;
    std::stringstream fields(line.substr(eq + 1));
    std::string f;
    for (int k = 1; std::getline(fields, f, ','); ++k)
      if (k == field) {
        const auto b = f.find_first_not_of(' ');
        return b == std::string::npos ? std::string() : f.substr(b, f.find_last_not_of(' ') - b + 1);
      }
    return {};
  }
  return {};
}

class MainWindow : public vz::shell::testing::ShownExampleWindow {
 protected:
  MainWindow() : ShownExampleWindow("vz_main_window_") {}
  /// Types a text into a cell of a grid as a user does, and waits until the
  /// editor has handed it to the table.
  void typeInto(int table, int col, int row, const char* text) {
    vz::shell::testing::typeIntoCell(*m_window, table, col, row, [&](QLineEdit* e) { QTest::keyClicks(e, text); });
  }
};

}  // namespace

TEST_F(MainWindow, EditMarksTheCellUndoRestoresItSaveClearsTheFlagAndRemembersTheFile) {
  GridModel& surfs = *modelState().TABLE_GRIDS[GRID_SURF];
  const std::string before = surfs.cell(1, 1);
  typeInto(GRID_SURF, 1, 1, "4200");
  EXPECT_EQ(surfs.cell(1, 1), "4200");
  EXPECT_EQ(checkCode(GRID_SURF, 1, 1), -2);
  EXPECT_EQ(surfs.paintCell(1, 1).Brush, clYellow);
  EXPECT_EQ(m_window->grids[GRID_SURF]->gridModel()->index(1, 1).data(Qt::BackgroundRole).value<QColor>(),
            QColor(255, 255, 0));
  EXPECT_TRUE(modelState().PROJECT_MODIFIED);

  QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
  QCoreApplication::processEvents();
  EXPECT_EQ(surfs.cell(1, 1), before);
  EXPECT_EQ(checkCode(GRID_SURF, 1, 1), 0);
  EXPECT_NE(surfs.paintCell(1, 1).Brush, clYellow);

  typeInto(GRID_SURF, 12, 2, "5");
  ASSERT_TRUE(m_window->acFileSaveExecute());
  EXPECT_FALSE(modelState().PROJECT_MODIFIED);
  m_window.reset();  // the recent files are written when the window goes
  const std::string cfg = readFile(fs::path(modelState().CURRENT_VORz_Files.ConfigDir) / std::string(SettingsFileName));
  EXPECT_NE(cfg.find("[OPENRECENT]"), std::string::npos) << cfg;
  EXPECT_NE(cfg.find("0=" + m_project.string()), std::string::npos) << cfg;
}

TEST_F(MainWindow, ClosingWithEditsAsksSaveDiscardOrCancel) {
  vz::dialogs::Create_Dialogs_Container();
  vz::dialogs::installQtDialogPresenter();
  using vz::dialogs::testing::pendingDialogHooks;
  // Each answer is installed before the close that asks, acts on the
  // question's own box once it is on the screen, and must have been used.
  auto answer = [](int result) {
    vz::dialogs::testing::whenDialogShown([result](vz::dialogs::TLazMessageDialog& dlg) {
      for (int i = 0; i < dlg.MsgButtonCount; ++i)
        if (dlg.MsgButtons[i]->property("modalResult").toInt() == result)
          QTest::mouseClick(dlg.MsgButtons[i], Qt::LeftButton);
    });
  };
  vz::os::LogCapture log;
  ASSERT_NO_FATAL_FAILURE(typeInto(GRID_TKR, 3, 1, "125"));
  ASSERT_TRUE(modelState().PROJECT_MODIFIED);
  std::vector<std::string> captions;
  vz::dialogs::testing::whenDialogShown([&](vz::dialogs::TLazMessageDialog& dlg) {
    for (int i = 0; i < dlg.MsgButtonCount; ++i) captions.push_back(dlg.MsgButtons[i]->text().toStdString());
    QTest::keyClick(&dlg, Qt::Key_Escape);
  });
  EXPECT_FALSE(m_window->close());  // Cancel: the window and the edit stay
  EXPECT_EQ(pendingDialogHooks(), 0) << "no question was asked";
  EXPECT_EQ(captions, (std::vector<std::string>{"Сохранить ", "Не сохранять ", "Отмена "}));
  EXPECT_TRUE(m_window->isVisible());
  EXPECT_EQ(modelState().TABLE_GRIDS[GRID_TKR]->cell(3, 1), "125");
  EXPECT_TRUE(log.contains("QUIT, but NOT SAVE!!!"));

  answer(vz::os::mrYes);  // Save writes the project and closes
  EXPECT_TRUE(m_window->close());
  EXPECT_EQ(pendingDialogHooks(), 0) << "no question was asked";
  EXPECT_FALSE(modelState().PROJECT_MODIFIED);
  // The cell's own field: the file also holds the project's folder, whose
  // name carries the process id, so a number may be anywhere in its text.
  EXPECT_EQ(savedField(m_project, "dimsPARAM", 1, 3), "125");
  // The header captions are the window's, not the project's.
  EXPECT_EQ(readFile(m_project).find("Верх. откл."), std::string::npos);

  m_window->show();
  ASSERT_NO_FATAL_FAILURE(typeInto(GRID_TKR, 3, 1, "126"));
  ASSERT_TRUE(modelState().PROJECT_MODIFIED);
  answer(vz::os::mrNo);  // Discard closes without writing
  EXPECT_TRUE(m_window->close());
  EXPECT_EQ(pendingDialogHooks(), 0) << "no question was asked";
  EXPECT_EQ(savedField(m_project, "dimsPARAM", 1, 3), "125") << "the discarded 126 is not written";
}

TEST_F(MainWindow, ChainAndTopologyCommandsSitInTheirMenusAndAreEnabled) {
  auto menuOf = [this](const QString& title) -> QMenu* {
    for (QAction* a : m_window->menuBar()->actions())
      if (a->text() == title) return a->menu();
    return nullptr;
  };
  QMenu* calc = menuOf(QStringLiteral("Расчет"));
  QMenu* models = menuOf(QStringLiteral("Визуализация моделей"));
  ASSERT_NE(calc, nullptr);
  ASSERT_NE(models, nullptr);

  // The chain calculation follows the five kernel calculations.
  const QList<QAction*> items = calc->actions();
  ASSERT_GT(items.size(), 5);
  EXPECT_EQ(items[5], m_window->acCalcDimChain);
  EXPECT_EQ(items[5]->text(), QStringLiteral("Расчет конструкторской размерной цепи"));
  EXPECT_TRUE(items[5]->isEnabled());
  EXPECT_EQ(items[5]->property("tag").toInt(), 7);

  ASSERT_TRUE(models->actions().contains(m_window->acCheckTopology));
  EXPECT_EQ(m_window->acCheckTopology->text(), QStringLiteral("Проверка топологии детали"));
  // No command shows its identifier to the user.
  for (const QAction* a : m_window->findChildren<QAction*>())
    EXPECT_FALSE(QRegularExpression(QStringLiteral("^ac[A-Z_]")).match(a->text()).hasMatch())
        << a->objectName().toStdString() << ": " << a->text().toStdString();
  for (const auto& [name, caption] : {std::pair{"acLoadOffice", "Загрузка результатов в редактор"},
                                      std::pair{"acExportToXLS", "Экспорт таблиц в XLS"}}) {
    const auto* a = m_window->findChild<QAction*>(QString::fromUtf8(name));
    ASSERT_NE(a, nullptr) << name;
    EXPECT_EQ(a->text(), QString::fromUtf8(caption)) << name;
  }
  EXPECT_TRUE(m_window->acCheckTopology->isEnabled());
  EXPECT_EQ(m_window->acCheckTopology->property("tag").toInt(), 6);

  const fs::path artefacts = vz::shell::testing::artefactsDir();
  for (auto [menu, name] : {std::pair{calc, "menu_calc.png"}, std::pair{models, "menu_models.png"}}) {
    menu->popup(m_window->mapToGlobal(QPoint(0, 0)));
    QCoreApplication::processEvents();
    EXPECT_FALSE(menu->grab().toImage().isNull());
    EXPECT_TRUE(menu->grab().toImage().save(QString::fromStdString((artefacts / name).string()))) << name;
    menu->hide();
  }
}

TEST_F(MainWindow, OutlineWithoutContourOptionDoesNotStartTheKernel) {
  const std::int32_t ix = Get_Option_Index("NOVARIL-TM", "CONTOUR_MAKE", modelState().vnvxOPTIONS);
  ASSERT_GE(ix, 0);
  Set_Option_Value(ix, "0");
  std::ofstream(modelState().CURRENT_VORz_Files.ReportFile) << "old report\n";
  EXPECT_NE(m_window->acKernod_Execute(2), 0);
  // No run took place: the previous report stays as it was, for its page.
  EXPECT_EQ(readFile(modelState().CURRENT_VORz_Files.ReportFile), "old report\n");
  const std::string cad = readFile(modelState().CURRENT_VORz_Files.CADErrFile);
  EXPECT_EQ(cad, "CAD-FILE=NUL\nCAD-ID=NUL\nERR-MSG=Not check CONTOUR_MAKE\n");
}

TEST_F(MainWindow, AFailedOpenKeepsTheOpenProject) {
  const std::string caption = m_window->windowTitle().toStdString();
  const std::string cell = modelState().TABLE_GRIDS[GRID_TKR]->cell(3, 3);
  EXPECT_LT(m_window->Open_VORz_Project((m_dir / "missing.VORz").string()), 0);
  EXPECT_EQ(m_window->windowTitle().toStdString(), caption);
  EXPECT_EQ(modelState().TABLE_GRIDS[GRID_TKR]->cell(3, 3), cell);
  EXPECT_EQ(modelState().CURRENT_VORz_Files.ProjectFile, m_project.string());
}

TEST_F(MainWindow, SelectionKeysRecentWarningAndAbout) {
  m_window->pcMain->setCurrentIndex(GRID_TKR);
  QCoreApplication::processEvents();
  auto* view = m_window->grids[GRID_TKR];
  GridModel& tkr = *modelState().TABLE_GRIDS[GRID_TKR];
  const std::string nominal = tkr.cell(3, 2);
  // Ctrl+C on one cell switches its "*" on and off.
  view->setCurrentIndex(view->gridModel()->index(2, 3));
  QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(tkr.cell(3, 2), nominal + "*");
  QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(tkr.cell(3, 2), nominal);
  // Delete on a range empties it and leaves its last cell selected.
  view->selectionModel()->select(QItemSelection(view->gridModel()->index(1, 4), view->gridModel()->index(2, 5)),
                                 QItemSelectionModel::ClearAndSelect);
  QTest::keyClick(view, Qt::Key_Delete);
  EXPECT_EQ(tkr.cell(4, 1), "");
  EXPECT_EQ(tkr.cell(5, 2), "");
  EXPECT_EQ(tkr.selection(), (TGridRect{5, 2, 5, 2}));
  EXPECT_TRUE(modelState().PROJECT_MODIFIED);

  vz::os::LogCapture log;
  m_window->openRecent(m_project.string());
  EXPECT_TRUE(log.contains("WARN The same file: " + m_project.string()));

  // The information run of a stand-in kernel: one line of its own, then the
  // workbench's version after it.
  const fs::path stand = m_dir / "stand-ins";
  fs::create_directories(stand);
  const fs::path kernel = stand / "kernodLIN.exe";
  std::ofstream(kernel) << "#!/bin/sh\n"
                           "if [ \"$3\" = /INFO ]; then echo 'VORTENA kernel stand-in' > \"$2.err\"; exit 0; fi\n"
                           "exit 1\n";
  fs::permissions(kernel, fs::perms::owner_all);
  modelState().CURRENT_VORz_Files.ProgramDir = stand.string() + "/";
  m_window->minfo_AboutClick();
  EXPECT_EQ(m_window->pcMain->currentIndex(), vz::shell::ui::PAGE_REZULT);
  ASSERT_GE(m_window->rmRezults->lines().size(), 2u);
  EXPECT_EQ(m_window->rmRezults->lines().front().text, "       VORTENA kernel stand-in");
  EXPECT_EQ(m_window->rmRezults->lines().back().text.rfind("     VORTENA-Z-u ver.13.9", 0), 0u);
}

TEST_F(MainWindow, ColumnDialogHidesAnUntickedColumnAndEscapeKeepsAll) {
  m_window->pcMain->setCurrentIndex(GRID_TKR);
  QCoreApplication::processEvents();
  GridModel& tkr = *modelState().TABLE_GRIDS[GRID_TKR];
  auto onDialog = [](std::function<void(QDialog&)> act) {
    auto* t = new QTimer();
    t->setInterval(20);
    QObject::connect(t, &QTimer::timeout, [t, act] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frm_grid_columns" && w->isVisible()) {
          t->stop();
          t->deleteLater();
          act(*static_cast<QDialog*>(w));
          return;
        }
    });
    t->start();
  };
  onDialog([](QDialog& d) {
    auto boxes = d.findChildren<QCheckBox*>();
    ASSERT_GE(boxes.size(), 6);
    boxes[5]->setChecked(false);  // column 6
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  Grid_ColsVisible();
  EXPECT_GT(tkr.colWidth(6), 0);
  onDialog([](QDialog& d) {
    d.findChildren<QCheckBox*>()[5]->setChecked(false);
    for (auto* b : d.findChildren<QPushButton*>())
      if (b->text() == "Да") b->click();
  });
  Grid_ColsVisible();
  m_window->grids[GRID_TKR]->applyColumnWidths();
  EXPECT_EQ(tkr.colWidth(6), 0);
  EXPECT_TRUE(m_window->grids[GRID_TKR]->isColumnHidden(6));
}

TEST_F(MainWindow, AnOlderProjectIsConvertedBesideItAndOpened) {
  const fs::path old = m_dir / "old.VORk";
  fs::copy_file(fs::path(VZ_SOURCE_DIR) / "tests/e2e/workbench/fixtures/old.VORk", old);
  m_window->acConvertVORkExecute(old.string());
  EXPECT_TRUE(fs::exists(m_dir / "old.VORz"));
  EXPECT_EQ(modelState().CURRENT_VORz_Files.ProjectFile, (m_dir / "old.VORz").string());
  EXPECT_NE(m_window->windowTitle().toStdString().find("old.VORz"), std::string::npos)
      << m_window->windowTitle().toStdString();
}

TEST_F(MainWindow, UndoAndRedoWaitForSomethingToUndoOnEveryPage) {
  // Right after the project is opened, on its first page and on every other table.
  for (int table = 0; table < GRID_COUNT; ++table) {
    m_window->pcMain->setCurrentIndex(table);
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_window->acUndo->isEnabled()) << "table " << table;
    EXPECT_FALSE(m_window->acRedo->isEnabled()) << "table " << table;
  }
  typeInto(GRID_SURF, 12, 2, "5");
  EXPECT_TRUE(m_window->acUndo->isEnabled());
  EXPECT_FALSE(m_window->acRedo->isEnabled());
  // Another table's history is its own; back on the edited one, the edit can be undone.
  m_window->pcMain->setCurrentIndex(GRID_TKR);
  QCoreApplication::processEvents();
  EXPECT_FALSE(m_window->acUndo->isEnabled());
  m_window->pcMain->setCurrentIndex(GRID_SURF);
  QCoreApplication::processEvents();
  EXPECT_TRUE(m_window->acUndo->isEnabled());
  m_window->acUndo->trigger();
  QCoreApplication::processEvents();
  EXPECT_FALSE(m_window->acUndo->isEnabled());
  EXPECT_TRUE(m_window->acRedo->isEnabled());
  // Opening the project again starts fresh histories: nothing to undo or redo.
  ASSERT_GE(m_window->Open_VORz_Project(m_project.string()), 0);
  QCoreApplication::processEvents();
  EXPECT_FALSE(m_window->acUndo->isEnabled());
  EXPECT_FALSE(m_window->acRedo->isEnabled());
}

TEST_F(MainWindow, AtItsDefaultSizeEveryToolbarCommandIsInSight) {
  m_window->resize(1200, 760);
  QCoreApplication::processEvents();
  int commands = 0;
  for (QToolBar* bar : m_window->findChildren<QToolBar*>()) {
    if (bar->parentWidget() != m_window.get()) continue;
    auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    EXPECT_FALSE(more && more->isVisible()) << bar->objectName().toStdString() << " overflows";
    for (QAction* a : bar->actions()) {
      if (a->isSeparator()) continue;
      ++commands;
      QWidget* w = bar->widgetForAction(a);
      ASSERT_TRUE(w) << a->text().toStdString();
      EXPECT_TRUE(w->isVisible()) << a->text().toStdString();
      EXPECT_LE(w->mapTo(m_window.get(), QPoint(w->width(), 0)).x(), m_window->width()) << a->text().toStdString();
    }
  }
  EXPECT_GE(commands, 10);
  EXPECT_TRUE(m_window->grab().save(
      QString::fromStdString((vz::shell::testing::artefactsDir() / "main_window_1200.png").string())));
}

TEST_F(MainWindow, EveryHeaderWordFitsItsColumn) {
  for (int table = 0; table < GRID_COUNT; ++table) {
    m_window->pcMain->setCurrentIndex(table);
    QCoreApplication::processEvents();
    auto* view = m_window->grids[table];
    for (int c = 0; c < view->model()->columnCount(); ++c) {
      if (view->isColumnHidden(c)) continue;
      const QModelIndex head = view->model()->index(0, c);
      const QVariant f = head.data(Qt::FontRole);
      const QFontMetrics fm(f.isValid() ? f.value<QFont>() : view->font());
      for (const QString& word :
           head.data().toString().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        EXPECT_LE(fm.horizontalAdvance(word) + 10, view->columnWidth(c))
            << "table " << table << " column " << c << ": " << word.toStdString();
    }
  }
  // The surfaces table heads its roughness column by what it holds.
  EXPECT_EQ(m_window->grids[GRID_SURF]->model()->index(0, 5).data().toString(), QStringLiteral("Шероховатость"));
  m_window->pcMain->setCurrentIndex(GRID_SURF);
  QCoreApplication::processEvents();
  EXPECT_TRUE(m_window->grab().save(
      QString::fromStdString((vz::shell::testing::artefactsDir() / "main_window_surfaces_headers.png").string())));
  m_window->pcMain->setCurrentIndex(GRID_TKR);
  QCoreApplication::processEvents();
  EXPECT_TRUE(m_window->grab().save(
      QString::fromStdString((vz::shell::testing::artefactsDir() / "main_window_headers.png").string())));
}

TEST_F(MainWindow, TechnologyNamesFitTheirColumnAndStayThroughUndo) {
  GridModel& ttr = *modelState().TABLE_GRIDS[GRID_TTR];
  auto* view = m_window->grids[GRID_TTR];
  const int rows = ttr.rowCount();
  ASSERT_GT(rows, 10);
  // The names a calculation writes into the first column, as the kernel's
  // dimension file gives them (not recorded in the history).
  auto nameOf = [](int r) { return std::string(r % 2 ? "L" : "D") + std::to_string(r); };
  for (int r = 1; r < rows; ++r)
    if (ttr.cell(0, r).find('*') == std::string::npos) ttr.setCell(0, r, nameOf(r));
  ttr.invalidate();
  m_window->pcMain->setCurrentIndex(GRID_TTR);
  QCoreApplication::processEvents();
  QFont bold = view->font();
  bold.setBold(true);
  const QFontMetrics fm(bold);
  for (int r = 1; r < rows; ++r) {
    const QString shown = view->model()->index(r, 0).data().toString();
    if (shown.startsWith('*')) continue;
    EXPECT_EQ(shown.toStdString(), nameOf(r) + " " + std::to_string(r));
    // On one line within the column and its margins.
    EXPECT_LE(fm.horizontalAdvance(shown) + 4, view->columnWidth(0)) << shown.toStdString();
  }
  EXPECT_TRUE(m_window->grab().save(
      QString::fromStdString((vz::shell::testing::artefactsDir() / "main_window_technology_names.png").string())));
  // An edit and its undo back to the first state: the names stay.
  int row = 1;
  while (ttr.cell(0, row).find('*') != std::string::npos) ++row;
  const std::string before = ttr.cell(6, row);
  typeInto(GRID_TTR, 6, row, "77.5");
  EXPECT_EQ(ttr.cell(6, row), "77.5");
  m_window->acUndo->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(ttr.cell(6, row), before);
  EXPECT_FALSE(m_window->acUndo->isEnabled()) << "back at the first state";
  EXPECT_EQ(view->model()->index(row, 0).data().toString().toStdString(),
            nameOf(row) + " " + std::to_string(row));
  m_window->acRedo->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(ttr.cell(6, row), "77.5");
  EXPECT_EQ(ttr.cell(0, row), nameOf(row));
}

TEST_F(MainWindow, TheNumberColumnNumbersTheRows) {
  auto* view = m_window->grids[GRID_TKR];
  const int rows = view->model()->rowCount();
  ASSERT_GT(rows, 2);
  EXPECT_EQ(view->model()->index(0, 0).data().toString(), QStringLiteral("№"));
  for (int r = 1; r < rows; ++r) {
    const QString shown = view->model()->index(r, 0).data().toString();
    EXPECT_TRUE(shown.endsWith(QString::number(r))) << r << ": " << shown.toStdString();
  }
  // A comment mark stays in sight before the number; the table keeps only the mark.
  modelState().TABLE_GRIDS[GRID_TKR]->setCell(0, 2, "*");
  EXPECT_EQ(view->model()->index(2, 0).data().toString(), QStringLiteral("* 2"));
  EXPECT_EQ(modelState().TABLE_GRIDS[GRID_TKR]->cell(0, 2), "*");
}

namespace {

/// Records every box's text and answers as a batch run does.
struct Recording : vz::os::BatchDialogPresenter {
  std::vector<std::string> texts;
  int showDialog(std::string_view c, std::string_view text, vz::os::TMsgDlgType k, vz::os::TMsgDlgButtons b,
                 int s) override {
    texts.emplace_back(text);
    return vz::os::BatchDialogPresenter::showDialog(c, text, k, b, s);
  }
  void showNotice(std::string_view c, std::string_view text) override {
    texts.emplace_back(text);
    vz::os::BatchDialogPresenter::showNotice(c, text);
  }
  int messageBox(std::string_view c, std::string_view text, int flags) override {
    texts.emplace_back(text);
    return vz::os::BatchDialogPresenter::messageBox(c, text, flags);
  }
};

}  // namespace

// The surface type's cell opens the pick list of the seven types; a type
// no calculation takes ("вал" typed in small letters, which the save
// writes as 0) is marked where it is typed, where the saved project is
// opened, and by the calculation, which refuses naming the cell before the
// kernel is started.
TEST_F(MainWindow, TheSurfaceTypeIsPickedFromItsListAndATypeNoCalculationTakesIsMarked) {
  auto* view = m_window->grids[GRID_SURF];
  GridModel& surfs = *modelState().TABLE_GRIDS[GRID_SURF];
  m_window->pcMain->setCurrentIndex(GRID_SURF);
  QCoreApplication::processEvents();
  view->setFocus();
  const int row = 2;
  const QModelIndex type = view->gridModel()->index(row, 2);
  view->setCurrentIndex(type);
  view->edit(type);
  QPointer<QComboBox> box = qobject_cast<QComboBox*>(view->indexWidget(type));
  ASSERT_NE(box, nullptr) << "the type column opens a pick list";
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  EXPECT_EQ(items, QStringList({"ЛВ", "ПР", "ВАЛ", "ОТВ", "ОСЬ", "ПОВ", "СТЫК"}));
  EXPECT_EQ(box->currentText().toStdString(), surfs.cell(2, row)) << "the list opens on the cell's type";
  box->showPopup();
  QCoreApplication::processEvents();
  m_window->grab().save(
      QString::fromStdString((vz::shell::testing::artefactsDir() / "surface_type_pick_list.png").string()));
  box->hidePopup();
  // Another column keeps the text editor.
  const QModelIndex number = view->gridModel()->index(row, 1);
  view->setCurrentIndex(number);
  view->edit(number);
  EXPECT_NE(qobject_cast<QLineEdit*>(view->indexWidget(number)), nullptr);
  QTest::keyClick(view->indexWidget(number), Qt::Key_Escape);
  QCoreApplication::processEvents();

  // Typed into the list's field: the text is taken exactly as typed, whichever
  // key ends the edit, and a text that is no type's literal is marked at once.
  const auto typeIntoList = [&](const QString& text, Qt::Key key) {
    view->setCurrentIndex(type);
    view->edit(type);
    box = qobject_cast<QComboBox*>(view->indexWidget(type));
    ASSERT_NE(box, nullptr);
    box->lineEdit()->selectAll();
    // Cyrillic letters as the keyboard gives them: key events carrying the text.
    for (const QChar ch : text) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(box->lineEdit(), &press);
      QApplication::sendEvent(box->lineEdit(), &release);
    }
    QTest::keyClick(box->lineEdit(), key);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->indexWidget(type) == nullptr; }, 5000));
    // Tab goes on to the next cell's editor: closed untouched.
    if (QWidget* next = view->indexWidget(view->currentIndex())) QTest::keyClick(next, Qt::Key_Escape);
    QCoreApplication::processEvents();
  };
  static QStringList qtWarnings;
  qtWarnings.clear();
  const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
    if (m.contains("commitData")) qtWarnings << m;
  });
  const struct {
    const char* typed;
    bool isType;
  } typed[] = {{"вал", false}, {"пр", false}, {"Лв", false}, {"ЛЕВ", false}, {" ОТВ", true}, {"ВАЛ", true}};
  for (const auto& t : typed)
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Enter}) {
      SCOPED_TRACE(std::string(t.typed) + (key == Qt::Key_Tab ? " Tab" : key == Qt::Key_Return ? " Return" : " Enter"));
      typeIntoList(QString::fromUtf8(t.typed), key);
      EXPECT_EQ(surfs.cell(2, row), t.typed);
      EXPECT_EQ(checkCode(GRID_SURF, 2, row), t.isType ? 0 : CHECK_BAD_SURF_TYPE);
      if (!t.isType) {
        EXPECT_EQ(surfs.paintCell(2, row).Brush, clYellow);
      }
    }
  qInstallMessageHandler(before);
  EXPECT_TRUE(qtWarnings.isEmpty()) << qtWarnings.join("\n").toStdString();
  typeIntoList(QStringLiteral("ЛЕВ"), Qt::Key_Return);
  // A text put into the cell otherwise (a paste, an older editor) is checked alike.
  surfs.editCell(2, row, "вал");
  EXPECT_EQ(checkCode(GRID_SURF, 2, row), CHECK_BAD_SURF_TYPE);

  // The calculation refuses at the cell, the kernel not started.
  Recording shown;
  vz::os::ScopedDialogPresenter scope{shown};
  EXPECT_NE(m_window->acKernod_Execute(1), 0);
  EXPECT_EQ(GetGridIndViaTag(modelState().CURRENT_Grid), GRID_SURF);
  EXPECT_EQ(m_window->pcMain->currentIndex(), GRID_SURF);
  EXPECT_EQ(view->currentIndex().row(), row);
  EXPECT_EQ(view->currentIndex().column(), 2);
  std::string said;
  for (const std::string& t : shown.texts) said += t + "\n";
  EXPECT_NE(said.find("Неверный тип поверхности"), std::string::npos) << said;
  EXPECT_NE(said.find("строка " + std::to_string(row)), std::string::npos) << said;
  EXPECT_EQ(said.find("K601"), std::string::npos) << said;
  m_window->grab().save(
      QString::fromStdString((vz::shell::testing::artefactsDir() / "surface_type_refused.png").string()));

  // Picked from the list: the mark goes.
  view->setCurrentIndex(type);
  view->edit(type);
  box = qobject_cast<QComboBox*>(view->indexWidget(type));
  ASSERT_NE(box, nullptr);
  box->setCurrentIndex(2);
  emit box->activated(2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->indexWidget(type) == nullptr; }, 5000));
  EXPECT_EQ(surfs.cell(2, row), "ВАЛ");
  EXPECT_EQ(checkCode(GRID_SURF, 2, row), 0);

  // Saved with «вал» the file holds 0, and opening it marks the cell.
  surfs.editCell(2, row, "вал");
  ASSERT_TRUE(m_window->acFileSaveExecute());
  EXPECT_EQ(savedField(m_project, "surfsPARAM", row, 1), "0");
  ASSERT_GE(m_window->Open_VORz_Project(m_project.string()), 0);
  EXPECT_EQ(checkCode(GRID_SURF, 2, row), CHECK_BAD_SURF_TYPE);
  EXPECT_EQ(surfs.cell(2, row), "???");
}

// The warnings of an open come once the window shows the opened project: its
// name in the caption, its tables in the pages. A project with a coordinate
// that is no number and an option written with a decimal comma gives both.
TEST_F(MainWindow, TheOpensWarningsComeOnceTheWindowShowsTheProject) {
  const fs::path p =
      m_program.copyExampleProjectWith("3=6 , 0 , 0 , Ra3.2, 40   ,", "3=6 , 0 , 0 , Ra3.2, nan  ,", "told.VORz");
  ASSERT_FALSE(p.empty());
  {
    std::string text = readFile(p);
    const std::size_t at = text.find("ZKPR=1.0\n");
    ASSERT_NE(at, std::string::npos);
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text.replace(at, 9, "ZKPR=1,2\n");
  }
  m_window->pcMain->setCurrentIndex(GRID_SURF);
  struct SeenAtTheBox : vz::os::BatchDialogPresenter {
    Tfrm_vorMain* window = nullptr;
    std::vector<std::pair<std::string, std::string>> boxes;  // the text and the caption shown with it
    int showDialog(std::string_view c, std::string_view text, vz::os::TMsgDlgType k, vz::os::TMsgDlgButtons b,
                   int s) override {
      boxes.emplace_back(std::string(text), window->windowTitle().toStdString());
      return vz::os::BatchDialogPresenter::showDialog(c, text, k, b, s);
    }
  } seen;
  seen.window = m_window.get();
  {
    vz::os::ScopedDialogPresenter scope{seen};
    ASSERT_GE(m_window->Open_VORz_Project(p.string()), 0);
  }
  ASSERT_EQ(seen.boxes.size(), 2u);
  EXPECT_NE(seen.boxes[0].first.find("числа, которые расчет не примет"), std::string::npos) << seen.boxes[0].first;
  EXPECT_NE(seen.boxes[1].first.find("ZKPR=1,2"), std::string::npos) << seen.boxes[1].first;
  for (const auto& [text, caption] : seen.boxes) EXPECT_NE(caption.find("told.VORz"), std::string::npos) << text;
}
