// The main window as the workbench shows it: its finished menu bar walked
// item by item against the menus the workbench promises, the tool bar's
// buttons, every command triggered once (questions answered, the kernel and
// the outside programs replaced by stand-ins) with a visible effect, and the
// board page that brings up the board window instead of itself.

#include "graphview/graph_pick.h"
#include "workbench/board/board_state.h"
#include "workbench/cad/cad_state.h"
#include "workbench/cad/desktop_opener.h"
#include "workbench/cad/openscad_model.h"
#include "workbench/cad/ui/cad_forms.h"
#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/model/body_contours.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/model/settings_file.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/runs/ui/report_view.h"
#include "workbench/runs/ui/result_docx_command.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/secondary_windows.h"
#include "workbench/shell/ui/shell_ui_state.h"
#include "workbench/shell/ui/system_config.h"
#include "workbench/shell/ui/tests/program_folder.h"
#include "workbench/shell/ui/version_info.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vz::model;
using namespace vz::shell::ui;
using vz::shell::testing::ProgramFolder;

namespace {

// The menu bar as the user finds it: one line per item, two blanks of
// indent per submenu level, "-" for a separator.
const std::vector<std::string> kMenuBar = {
    "Проект",
    "  Создать проект",
    "  О&ткрыть ...",
    "  Недавно открытые проекты",
    "  Импорт модели детали или сборки из Компас 3D",
    "  Сохранить",
    "  Сохранить &как ...",
    "  Выход",
    "Расчет",
    "  Размерный расчет",
    "  Облик детали",
    "  Расчет и генерация эскизов",
    "  Синтез этапов обработки",
    "  Расчет на основе этапов обработки",
    "  Расчет конструкторской размерной цепи",
    "  -",
    "  Параметры расчета",
    "  -",
    "  Загрузка результатов в редактор",
    "  Сравнение результатов расчетов",
    "  Загрузка графа размерных связей",
    "Визуализация моделей",
    "  Граф размерных связей ДЕТАЛИ",
    "  Граф размерных связей ЗАГОТОВКИ",
    "  Улучшение пропорций контура детали",
    "  Проверка топологии детали",
    "  -",
    "  3D-деталь в OpenSCAD",
    "  Селта детали с размерами на КТМ",
    "  Селта технологии механообработки на КТМ",
    "Интерфейс с CAD-системой",
    "  Передача сформированной модели в CAD-систему",
    "  Загрузка CAD-системы для формирования модели",
    "Конфигурация ",
    "  Конфигурация системы",
    "  -",
    "  Настройка вызова CAD-системы",
    "  Параметры графической раскладки протокола",
    "  Конфигурация системного принтера",
    "Информация",
    "  Справка",
    "  Краткий обзор функционала системы",
    "  -",
    "  Стандартные примеры",
    "    Эталонный пример VORTENA",
    "    Эталонный пример с контуром",
    "    Пример плоской пластины",
    "    Отрезка и обработка прутка",
    "    Пример детали с 3-мя контурами",
    "    Элементарный план обработки",
    "    Конструкторская сборочная цепь",
    "    Пример конической крышки",
    "    Пример с дополнительными поверхностями",
    "    3D-сборка из КОМПАС",
    "  -",
    "  Типовые ситуации",
    "  -",
    "  Техподдержка",
    "  Информация о версии",
    "  О системе \"VORTENA-Новарил ТМ\"",
};

// Items with a shortcut of their own.
const std::map<std::string, std::string> kShortcuts = {{"О&ткрыть ...", "Ctrl+O"},
                                                       {"Импорт модели детали или сборки из Компас 3D", "Ctrl+M"},
                                                       {"Сохранить", "Ctrl+S"},
                                                       {"Справка", "F1"}};

// The tool bar, in its order (object names; the comparison is a button of its own).
const std::vector<std::string> kToolBar = {"acCreate",
                                           "acFileOpen",
                                           "acFileSave",
                                           "acKernod_01",
                                           "acKernod_02",
                                           "acKernod_03",
                                           "acKernod_04",
                                           "acKernod_05",
                                           "tbCompareRezults",
                                           "ac_ShowOPTIONS",
                                           "acGrid_Undo",
                                           "acGrid_Redo",
                                           "acGrid_CommentRow",
                                           "acGrid_CommentCell",
                                           "acGrid_CopyInsertUpExecute",
                                           "acGrid_DelRow",
                                           "acGrid_InsertRow",
                                           "acGrid_ClearRow",
                                           "acGrid_ColsVisible",
                                           "acGraphViz_Lite",
                                           "acExportToXLS",
                                           "ac_TableRepository",
                                           "acSelta"};

// Commands that do nothing by design: the page set-up of the board's
// printer commands, and the tool button without a command.
const std::set<std::string> kNoEffect = {"Параметры графической раскладки протокола", "acSelta"};

// Goes depth first and appends to both vectors without clearing them, so a caller can collect
// several top menus into one list. A submenu's caption is followed at once by its own items: depth
// 1 gives two blanks of indent, depth 2 gives four.
void walk(const QMenu* menu, int depth, std::vector<std::string>& out, std::vector<QAction*>& leaves) {
  for (QAction* a : menu->actions()) {
    const std::string indent(static_cast<std::size_t>(2 * depth), ' ');
    out.push_back(indent + (a->isSeparator() ? std::string("-") : a->text().toStdString()));
    // An item that opens a submenu is listed but never becomes a leaf, even when the submenu is
    // empty. The leaves are therefore just the items that can be triggered as commands.
    if (a->menu()) walk(a->menu(), depth + 1, out, leaves);
    else if (!a->isSeparator()) leaves.push_back(a);
  }
}

/// Answers every question with Yes and counts what was said.
struct Answers : vz::os::BatchDialogPresenter {
  // Shared by the three overrides below, so questions, dialogs and notices all raise the same
  // count. Tests compare it before and after a command to see that the user was told something.
  int said = 0;
  int askQuestion(std::string_view, std::string_view, vz::os::TMsgDlgButtons) override {
    ++said;
    return vz::os::mrYes;
  }
  int showDialog(std::string_view, std::string_view, vz::os::TMsgDlgType, vz::os::TMsgDlgButtons, int) override {
    ++said;
    return vz::os::mrYes;
  }
  void showNotice(std::string_view, std::string_view) override { ++said; }
};

// The stream is a temporary that closes at the end of its statement, so the script is fully
// written before it becomes executable and nothing holds it open for writing when it is started.
// The permissions are replaced, not added to: only the owner keeps access.
void writeScript(const fs::path& file, const std::string& body) {
  std::ofstream(file) << "#!/bin/sh\n" << body;
  fs::permissions(file, fs::perms::owner_all);
}

// Builds the shell with its secondary windows, CAD forms and one open project, then takes it down
// again. The window belongs to m_window, while shellUiState() holds a plain pointer to it, so the
// two must be set and cleared together. The state behind these calls outlives a single test, which
// is why TearDown resets each piece that SetUp or a test body may have changed.
class MainMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    m_project = m_program.copyExampleProject();
    vz::cad::resetCadState();
    vz::cad::ui::Create_CAD_Forms();
    Create_Secondary_Windows();
    shellUiState().frm_SystemConfig = new Tfrm_SystemConfig();
    shellUiState().frm_registration_form = new Tfrm_registration_form();
    m_window = std::make_unique<Tfrm_vorMain>();
    shellUiState().frm_vorMain = m_window.get();
    // Finishes the menu bar on the constructed window. It comes before any test walks the menus,
    // since the expected list describes the completed bar.
    Complete_Main_Window_Menus(*m_window);
    // A fatal failure here skips the test body, but TearDown still runs, so it has to cope with a
    // SetUp that stopped at this point.
    ASSERT_GE(m_window->Open_VORz_Project(m_project.string()), 0);
    ClearProjectModified();
    m_window->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    // The window goes first, while the forms and shared state it may use still exist. The shared
    // pointer is cleared right after, because it would otherwise dangle.
    m_window.reset();
    shellUiState().frm_vorMain = nullptr;
    delete shellUiState().frm_registration_form;
    shellUiState().frm_registration_form = nullptr;
    delete shellUiState().frm_SystemConfig;
    shellUiState().frm_SystemConfig = nullptr;
    Free_Secondary_Windows();
    vz::cad::ui::Free_CAD_Forms();
    vz::cad::resetCadState();
    // The seams may hold lambdas that capture a test's local counters by reference. Those locals
    // are gone by now, so the lambdas must not stay for the next test.
    mainWindowSeams() = {};
    vz::model::setOpenSCADBuilder(nullptr);
    vz::cad::Clear_OpenSCAD_Contour_Lists();
    clearContourSeqState();
  }
  // Members are destroyed in reverse order: the presenter scope ends before the Answers object it
  // refers to, and the program folder goes last. The scope is also in force before SetUp runs, so
  // questions asked while the project opens are already answered.
  ProgramFolder m_program{"vz_main_menus_", ProgramFolder::Options::StartedFresh};
  fs::path m_project;
  std::unique_ptr<Tfrm_vorMain> m_window;
  Answers m_answers;
  vz::os::ScopedDialogPresenter m_scope{m_answers};
};

/// What a command could change: the user sees it or finds it on disk.
struct Effects {
  // One flat list of text, compared entry by entry. A changed value, a window that appears or
  // disappears, or a different order all make two snapshots unequal.
  std::vector<std::string> texts;
  bool operator==(const Effects&) const = default;
};

// Gives one line per regular file with path, size and time of last write, so a file rewritten with
// the same length still shows as changed through its time. If the folder cannot be opened, the
// result is an empty string instead of an exception.
std::string filesIn(const fs::path& dir) {
  std::ostringstream s;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file(ec))
      s << e.path().string() << ':' << e.file_size(ec) << ':' << e.last_write_time(ec).time_since_epoch().count()
        << '\n';
  return s.str();
}

}  // namespace

TEST_F(MainMenus, TheMenuBarHoldsEveryItemInItsPlace) {
  std::vector<std::string> shown;
  std::vector<QAction*> leaves;
  for (QAction* top : m_window->menuBar()->actions()) {
    shown.push_back(top->text().toStdString());
    // Must be fatal, since the next line walks this menu through its pointer.
    ASSERT_NE(top->menu(), nullptr) << top->text().toStdString();
    walk(top->menu(), 1, shown, leaves);
  }
  EXPECT_EQ(shown, kMenuBar);
  for (QAction* a : leaves) {
    const auto s = kShortcuts.find(a->text().toStdString());
    // Works in both directions: an item listed in kShortcuts must have exactly that shortcut, and
    // an item missing from it must have none. A stray shortcut fails as surely as a lost one.
    EXPECT_EQ(a->shortcut().toString().toStdString(), s == kShortcuts.end() ? "" : s->second)
        << a->text().toStdString();
  }
  // The recent projects are a submenu that is there from the start.
  ASSERT_NE(m_window->mRecent, nullptr);
  EXPECT_TRUE(m_window->mRecent->menuAction()->isEnabled());
  // The older projects are converted through their shortcut alone.
  EXPECT_EQ(m_window->acConvertVORk->shortcut().toString(), QStringLiteral("Ctrl+G"));
  // Qt fires an action's shortcut only if the action is attached to a widget. This one stands in
  // no menu, so the window itself has to hold it or Ctrl+G would do nothing.
  EXPECT_TRUE(m_window->actions().contains(m_window->acConvertVORk));

  std::vector<std::string> bar;
  for (QToolBar* row : m_window->findChildren<QToolBar*>())
    for (QAction* a : row->actions()) {
      QWidget* w = row->widgetForAction(a);
      // A widget placed directly on a tool bar is represented by an action without a name, so the
      // widget's own name is used; this is how tbCompareRezults gets into the list. Where the
      // action has a name, that name wins.
      const QString name = a->objectName().isEmpty() && w ? w->objectName() : a->objectName();
      bar.push_back(name.toStdString());
      // A readable caption or hint, never an identifier.
      const QString shown = w && w->toolTip().size() ? w->toolTip() : a->text();
      EXPECT_FALSE(shown.trimmed().isEmpty()) << name.toStdString();
      EXPECT_FALSE(shown.startsWith(QStringLiteral("ac"))) << name.toStdString() << ": " << shown.toStdString();
    }
  EXPECT_EQ(bar, kToolBar);
  EXPECT_FALSE(m_window->acSelta->isEnabled());

  // The window at its default size and every menu opened, as pictures.
  const fs::path artefacts = fs::path(VZ_BIN_DIR).parent_path() / "artefacts";
  fs::create_directories(artefacts);
  QCoreApplication::processEvents();
  EXPECT_TRUE(m_window->grab().save(QString::fromStdString((artefacts / "main_window_menus.png").string())));
  int n = 0;
  for (QAction* top : m_window->menuBar()->actions()) {
    QMenu* menu = top->menu();
    // popup() returns at once, unlike exec(), so the loop can go on to take the picture. The
    // events processed next let the menu be laid out and drawn first.
    menu->popup(m_window->mapToGlobal(m_window->menuBar()->actionGeometry(top).bottomLeft()));
    QCoreApplication::processEvents();
    const std::string name = "main_menu_" + std::to_string(++n) + ".png";
    EXPECT_TRUE(menu->grab().save(QString::fromStdString((artefacts / name).string()))) << name;
    menu->hide();
  }
  // The loop above opens only the top menus, so this submenu is opened separately for its picture.
  QMenu* examples = m_window->mEtalons;
  examples->popup(m_window->mapToGlobal(QPoint(0, 0)));
  QCoreApplication::processEvents();
  EXPECT_TRUE(examples->grab().save(QString::fromStdString((artefacts / "main_menu_examples.png").string())));
  examples->hide();
}

// Takes a snapshot of everything observable, triggers a command, takes another, and notes the
// command as idle if the two are equal. The replacements and the timer that answers modal windows
// must be in place before the first trigger, because a command may block in a dialog. The menu
// commands run first, then those that need a calculation, a recent project or a selected cell, and
// the exit last.
TEST_F(MainMenus, EveryCommandDoesWhatItSays) {
  // Lies inside the program folder on purpose of the snapshot: whatever the scripts write here,
  // such as another line in viewer.calls, changes the file listing and counts as an effect.
  const fs::path stand = m_program.dir() / "stand-ins";
  fs::create_directories(stand);
  // The kernel: a report, and the information file of its information run.
  writeScript(stand / "kernodLIN.exe",
              "if [ \"$3\" = /INFO ]; then echo 'VORTENA kernel stand-in' > \"$2.err\"; exit 0; fi\n"
              "printf 'Отчет расчета\\nстрока 2\\nстрока 3\\n' > \"$2\"\nexit 0\n");
  writeScript(stand / "vortena_graphvizLIN.exe", "echo \"$@\" >> \"$(dirname \"$0\")/viewer.calls\"\n");
  modelState().CURRENT_VORz_Files.ProgramDir = stand.string() + "/";
  vz::graphview::setGraphvizViewerDir(stand.string());
  std::ofstream(modelState().KERNEL_WORK_FILES[kwfGV]) << "digraph G { a -> b }\n";

  int outside = 0;  // every program or window the stand-ins stood in for
  vz::graphview::setGraphPickHook([&outside](const std::vector<vz::graphview::GraphFileItem>&) {
    ++outside;
    return vz::graphview::GraphPickChoice{true, 0, 0};
  });
  m_window->openDocument = [&outside](const std::string&) { ++outside; };
  const auto desktopDocx = vz::runs::ui::docxDocumentOpener();
  // The comma expression counts the call and then returns true, so the caller sees a successful
  // opening although no program was started.
  vz::runs::ui::docxDocumentOpener() = [&outside](const std::string&) { return ++outside, true; };
  vz::cad::openSCADDocumentOpener() = [&outside](const std::string&) { return ++outside, true; };
  auto& seams = mainWindowSeams();
  seams.Show_KTM_Form = [&outside] { ++outside; };
  seams.Show_Outline_TKR_On_KTM = [&outside] { return ++outside, true; };
  seams.Show_Outline_TTR_On_KTM = [&outside] { return ++outside, true; };

  // A modal window is answered: the file dialogs with a file, the others closed.
  const fs::path saveAs = m_program.dir() / "copy.VORz";
  const fs::path other = m_program.dir() / "other.VORz";
  // The file must exist before an open dialog is answered with it. The save target is deliberately
  // not created, so finding it at the end shows that saving under a new name wrote it.
  fs::copy_file(m_project, other);
  // Titles of the modal windows in the order they were met. The size enters the snapshot, so a
  // command that merely shows a dialog still has an effect, even if the dialog is rejected.
  std::vector<std::string> modals;
  int stuck = 0;
  QTimer closer;
  closer.setInterval(20);
  // A modal window runs its own event loop inside trigger(), and this timer keeps ticking there.
  // That is what lets the answer arrive while the triggering code below is still waiting.
  QObject::connect(&closer, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) return;
    // A window that will not take its answer fails the test instead of hanging it.
    if (!modals.empty() && modals.back() == w->windowTitle().toStdString() && ++stuck > 100) {
      // The first sight of a title leaves stuck at 0 and each repeat adds one, so the 101st repeat
      // in a row lands here, after about 101 x 20 ms, or two seconds. The failure is not fatal;
      // the window is still closed so that the blocked trigger() can return.
      ADD_FAILURE() << "the window does not take its answer: " << modals.back();
      if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
      else w->close();
      return;
    }
    // A different title means the previous window is gone, so the count of repeats starts again.
    if (modals.empty() || modals.back() != w->windowTitle().toStdString()) stuck = 0;
    modals.push_back(w->windowTitle().toStdString());
    if (auto* files = qobject_cast<QFileDialog*>(w)) {
      const QString title = files->windowTitle();
      if (title.startsWith(QStringLiteral("Импорт"))) return files->reject();
      // Only the save dialog gets the new name; any other file dialog that was not rejected above
      // gets the existing copy.
      const fs::path& answer = title == QStringLiteral("Сохранить как") ? saveAs : other;
      // Typed as a user types it: the dialog's own choice of its folder's
      // files may come after a selection made from outside.
      auto* typed = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (!typed) return files->reject();
      typed->setText(QString::fromStdString(answer.string()));
      // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call is
      // virtual, so the file dialog's own version still runs and takes the typed name.
      static_cast<QDialog*>(files)->accept();
    } else if (auto* d = qobject_cast<QDialog*>(w)) {
      d->reject();
    } else {
      w->close();
    }
  });
  closer.start();

  vz::os::LogCapture log;
  auto effects = [&] {
    Effects e;
    // The four counters are separated by blanks so that different values cannot read alike: 1 and
    // 12 give "1 12", while 11 and 2 give "11 2".
    e.texts.push_back(std::to_string(outside) + " " + std::to_string(m_answers.said) + " " +
                      std::to_string(modals.size()) + " " + std::to_string(log.lines().size()));
    e.texts.push_back(modelState().CURRENT_VORz_Files.ProjectFile + " " +
                      std::to_string(m_window->pcMain->currentIndex()));
    e.texts.push_back(filesIn(m_program.dir()));
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible())
        e.texts.push_back(w->metaObject()->className() + std::string(":") + w->objectName().toStdString());
    // Column widths are recorded along with the cell texts, so a command that only hides or
    // resizes columns is noticed too. Note that cell() takes the column before the row.
    for (int t = 0; t < GRID_COUNT; ++t) {
      const GridModel& g = *modelState().TABLE_GRIDS[static_cast<std::size_t>(t)];
      std::string cells;
      for (int r = 0; r < g.rowCount(); ++r)
        for (int c = 0; c < g.colCount(); ++c) cells += g.cell(c, r) + "|" + std::to_string(g.colWidth(c)) + ";";
      e.texts.push_back(cells);
    }
    return e;
  };
  std::vector<std::string> idle;
  // The fatal check leaves only this lambda, not the test, so a disabled command is reported and
  // the remaining ones still run. The second snapshot is taken after pending events, which lets
  // effects that arrive late count as well.
  auto run = [&](QAction* a, const std::string& name) {
    ASSERT_TRUE(a->isEnabled()) << name;
    const Effects before = effects();
    a->trigger();
    QCoreApplication::processEvents();
    if (effects() == before) idle.push_back(name);
  };

  std::vector<std::string> shown;
  std::vector<QAction*> leaves;
  // The leaves are gathered once, before anything is triggered, so entries that commands add to
  // the menus later are not visited by the loop.
  for (QAction* top : m_window->menuBar()->actions()) walk(top->menu(), 1, shown, leaves);
  QAction* quit = nullptr;
  for (QAction* a : leaves) {
    const std::string caption = a->text().toStdString();
    // Held back because it closes the window, which the remaining commands still need.
    if (caption == "Выход") quit = a;
    else if (caption == "Сравнение результатов расчетов") continue;  // after a calculation, below
    else run(a, caption);
  }
  // The comparison waits for a calculation; the recent entry for a save.
  ASSERT_GE(m_window->acKernod_Execute(1), 0);
  run(m_window->acCompareRezults, "Сравнение результатов расчетов");
  // Fatal because front() on an empty list is undefined.
  ASSERT_FALSE(m_window->mRecent->actions().isEmpty());
  run(m_window->mRecent->actions().front(), "recent entry");
  // The tool bar's own commands, on the drawing table, in an order where
  // each has something to act on: an edit comes before its undo.
  m_window->pcMain->setCurrentIndex(PAGE_TKR);
  QCoreApplication::processEvents();
  modelState().TABLE_GRIDS[GRID_TKR]->setCurrent(3, 2);
  // The selection covers the single cell that was just made current, so row and cell commands have
  // a definite target.
  modelState().TABLE_GRIDS[GRID_TKR]->setSelection({3, 2, 3, 2});
  const auto& table = m_window->tableActions();
  // Each index from 0 to 8 appears once. Entries 0 and 1 come only after the editing ones, since
  // they need a change to act on.
  for (int i : {2, 3, 4, 7, 6, 5, 0, 1, 8})
    run(table[static_cast<std::size_t>(i)], table[static_cast<std::size_t>(i)]->objectName().toStdString());
  run(m_window->acGraphViz_Lite, "acGraphViz_Lite");
  run(m_window->acExportToXLS, "acExportToXLS");
  run(m_window->ac_TableRepository, "ac_TableRepository");
  for (QAction* a : {m_window->acSelta})
    if (a->isEnabled()) run(a, a->objectName().toStdString());
    else idle.push_back(a->objectName().toStdString());
  run(quit, "Выход");
  EXPECT_FALSE(m_window->isVisible());
  closer.stop();

  // Compared as sets, so order does not matter, but both directions do: a command that loses its
  // effect fails, and so does one listed in kNoEffect that gains one.
  EXPECT_EQ(std::set<std::string>(idle.begin(), idle.end()), kNoEffect);
  // The converter's stand-in was started on the graphs; the project was saved under its new name.
  EXPECT_TRUE(fs::exists(stand / "viewer.calls"));
  EXPECT_TRUE(fs::exists(saveAs));

  // These hooks outlive the test, and the lambdas in them refer to its local counter, so they must
  // be replaced before the function returns. The seams are left to TearDown.
  vz::graphview::setGraphPickHook(nullptr);
  vz::graphview::setGraphvizViewerDir("");
  vz::runs::ui::docxDocumentOpener() = desktopDocx;
  vz::cad::openSCADDocumentOpener() = vz::cad::openWithDesktopDefault;
}

TEST_F(MainMenus, TheBoardPageBringsUpTheBoardAndTheTabsStayWhereTheyWere) {
  ASSERT_EQ(m_window->pcMain->count(), 6);
  EXPECT_EQ(m_window->pcMain->tabText(PAGE_PLATO_KTM), QStringLiteral("Плато КТМ"));
  EXPECT_EQ(m_window->pcMain->widget(PAGE_PLATO_KTM), m_window->tsPlatoKTM);
  m_window->tsPlatoKTM->resize(800, 300);
  EXPECT_TRUE(m_window->tsPlatoKTM->grab().save(QString::fromStdString(
      (fs::path(VZ_BIN_DIR).parent_path() / "artefacts" / "main_window_board_page.png").string())));
  int shown = 0;
  mainWindowSeams().Show_KTM_Form = [&shown] { ++shown; };
  for (int from : {int(PAGE_TTR), int(PAGE_REZULT)}) {
    m_window->pcMain->setCurrentIndex(from);
    QCoreApplication::processEvents();
    // A value different from the expected 5, set anew in each round, so the check below proves
    // that this very click set it and not the round before.
    vz::board::boardState().SkipNextMouseUp = -1;
    // Chosen as the user does: a click on its tab.
    m_window->pcMain->findChild<QTabBar*>()->setCurrentIndex(PAGE_PLATO_KTM);
    QCoreApplication::processEvents();
    // Choosing the board tab must leave the earlier page current; only the hook's count shows that
    // the board window was asked for.
    EXPECT_EQ(m_window->pcMain->currentIndex(), from);
    EXPECT_EQ(vz::board::boardState().SkipNextMouseUp, 5);
  }
  EXPECT_EQ(shown, 2);
  // Back on a table, its commands act on it again.
  EXPECT_EQ(modelState().CURRENT_Grid, nullptr);
  m_window->pcMain->setCurrentIndex(PAGE_TTR);
  m_window->pcMain->setCurrentIndex(PAGE_PLATO_KTM);
  // The detour over the board page must not lose the table: the grid set by the page before it
  // stays current.
  EXPECT_EQ(modelState().CURRENT_Grid, modelState().TABLE_GRIDS[GRID_TTR]);
  EXPECT_TRUE(m_window->tableActions()[2]->isEnabled());
}

TEST_F(MainMenus, TheResultsDocumentTheKernelGraphsAndTheOverviewReachTheirPrograms) {
  std::vector<std::string> opened;
  const auto desktopDocx = vz::runs::ui::docxDocumentOpener();
  vz::runs::ui::docxDocumentOpener() = [&opened](const std::string& f) { return opened.push_back(f), true; };
  m_window->openDocument = [&opened](const std::string& f) { opened.push_back(f); };
  std::vector<std::string> picked;
  vz::graphview::setGraphPickHook([&picked](const std::vector<vz::graphview::GraphFileItem>& items) {
    for (const auto& i : items) picked.push_back(i.file);
    return vz::graphview::GraphPickChoice{};
  });
  // A copy of the path, used both to write the graph and to check below that the picker was
  // offered this one file and nothing else.
  const std::string gv = modelState().KERNEL_WORK_FILES[kwfGV];
  std::ofstream(gv) << "digraph G { a -> b }\n";
  const fs::path ext = m_program.dir() / "EXT";
  fs::create_directories(ext);
  std::ofstream(ext / "VORTENA.pdf") << "%PDF-1.4\n";
  modelState().CURRENT_VORz_Files.EXTDir = ext.string() + "/";
  // Puts a report into the results view, so the document command has lines to work from without a
  // calculation being run.
  m_window->rmRezults->showLines(vz::runs::ui::plainReportLines({"Отчет", "строка"}, m_window->rmRezults->baseSize()));

  m_window->acLoadOffice->trigger();
  // Fatal because the next lines index into the list.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(fs::path(opened[0]).extension(), ".docx");
  EXPECT_TRUE(fs::exists(opened[0]));
  m_window->acGraphViz->trigger();
  EXPECT_EQ(picked, std::vector<std::string>{gv});
  m_window->acShowPresentation->trigger();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], (ext / "VORTENA.pdf").string());
  // Without the file the user is told so; nothing is opened.
  fs::remove(ext / "VORTENA.pdf");
  // Taken just before the trigger, since earlier commands in this test may already have raised the
  // shared count.
  const int said = m_answers.said;
  m_window->acShowPresentation->trigger();
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_GT(m_answers.said, said);

  vz::graphview::setGraphPickHook(nullptr);
  vz::runs::ui::docxDocumentOpener() = desktopDocx;
}
