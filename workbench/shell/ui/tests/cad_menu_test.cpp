// The CAD commands in the main window's menus, and the CAD import command
// refused without a CAD program.

#include "workbench/shell/ui/cad_menu.h"

#include "workbench/cad/cad_exchange.h"
#include "workbench/cad/cad_state.h"
#include "workbench/cad/ui/cad_forms.h"
#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/model/settings_file.h"
#include "workbench/os/log.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/tests/program_folder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace vz::model;

namespace {

// Texts in the order of the actions, so an index in the list is a position in the menu and two
// indexes compare as places on the bar.
QStringList titles(const QList<QAction*>& actions) {
  QStringList t;
  for (QAction* a : actions) t << a->text().trimmed();
  return t;
}

// Null when no caption matches. The callers use the result directly, so a title has to equal the
// bar's text apart from outer blanks.
QMenu* menu(QMenuBar* bar, const QString& title) {
  for (QAction* a : bar->actions())
    if (a->text().trimmed() == title) return a->menu();
  return nullptr;
}

}  // namespace

TEST(CadMenu, TheCommandsSitInTheirMenusAndTheImportNeedsACadProgram) {
  const vz::shell::testing::ProgramFolder program("vz_cad_menu_");
  SetVORTENARegistryValueUTF8("CAD-system", "");
  vz::cad::resetCadState();
  // The forms are made before the window and freed after its block, so they are there whenever a
  // CAD command of the window runs.
  vz::cad::ui::Create_CAD_Forms();
  {
    vz::shell::ui::Tfrm_vorMain window;
    vz::shell::ui::Add_CAD_Menus(window);
    const QStringList bar = titles(window.menuBar()->actions());
    const int cad = bar.indexOf("Интерфейс с CAD-системой");
    // indexOf gives -1 for a missing title, which would pass the "less than" checks below; hence
    // the stop here.
    ASSERT_GE(cad, 0);
    EXPECT_LT(cad, bar.indexOf("Информация"));
    // The whole list is compared, so order and number count too; the trigger by index further down
    // relies on it.
    EXPECT_EQ(
        titles(menu(window.menuBar(), "Интерфейс с CAD-системой")->actions()),
        (QStringList{"Передача сформированной модели в CAD-систему", "Загрузка CAD-системы для формирования модели"}));
    const QStringList config = titles(menu(window.menuBar(), "Конфигурация")->actions());
    EXPECT_TRUE(config.contains("Настройка вызова CAD-системы"));
    // The first-start note names these two items.
    EXPECT_TRUE(config.contains("Конфигурация системы"));
    EXPECT_LT(cad, bar.indexOf("Конфигурация"));
    EXPECT_LT(bar.indexOf("Конфигурация"), bar.indexOf("Информация"));
    EXPECT_TRUE(config.contains("Параметры графической раскладки протокола"));
    EXPECT_TRUE(config.contains("Конфигурация системного принтера"));
    QMenu* configMenu = menu(window.menuBar(), "Конфигурация");
    // popup returns at once, unlike exec; the round of events then lets the menu be shown before
    // it is grabbed.
    configMenu->popup(window.mapToGlobal(QPoint(0, 0)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(configMenu->grab().toImage().save(
        QString::fromStdString((vz::shell::testing::artefactsDir() / "menu_config.png").string())));
    configMenu->hide();
    const QStringList project = titles(menu(window.menuBar(), "Проект")->actions());
    const int kompas = project.indexOf("Импорт модели детали или сборки из Компас 3D");
    // With -1 the next check would look for «Сохранить» at place 0 and could pass without the
    // import item.
    ASSERT_GE(kompas, 0);
    EXPECT_EQ(project.indexOf("Сохранить"), kompas + 1);

    // The capture has to exist before the trigger, whose messages are checked right after it.
    vz::os::LogCapture log;
    menu(window.menuBar(), "Интерфейс с CAD-системой")->actions()[1]->trigger();
    EXPECT_TRUE(log.contains("CAD-система не задана"));
    EXPECT_TRUE(log.contains("{ERR} mcad_importClick"));
  }
  vz::cad::ui::Free_CAD_Forms();
  vz::cad::resetCadState();
}
