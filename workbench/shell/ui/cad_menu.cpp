/*
 * Extends an already built menu bar with the CAD exchange commands and the board's two printer
 * commands. Existing menus are found by their captions, and each new action is connected to a
 * small function that calls the CAD or board code when it is triggered. A missing project menu
 * means no import command, while a missing configuration menu is created. Each call adds new
 * entries, so a window needs just one call.
 */
#include "workbench/shell/ui/cad_menu.h"

#include "workbench/board/board_actions.h"
#include "workbench/cad/cad_import.h"
#include "workbench/cad/ui/cad_forms.h"
#include "workbench/shell/ui/main_window.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>

namespace vz::shell::ui {

namespace {

/// The top-level menu of that title (blanks around it ignored); null when none.
QMenu* findMenu(QMenuBar* bar, const QString& title) {
  // Both captions are trimmed, so a menu titled with a closing blank, like the configuration menu
  // made below, is still found. Plain actions without a submenu are passed over.
  for (QAction* a : bar->actions())
    if (a->menu() && a->text().trimmed() == title.trimmed()) return a->menu();
  return nullptr;
}

/// The action of a menu by its caption; null when none.
QAction* findAction(QMenu* menu, const QString& text) {
  // Unlike the menu search, this compares the whole caption exactly, blanks and shortcut
  // ampersands included.
  for (QAction* a : menu->actions())
    if (a->text() == text) return a;
  return nullptr;
}

void acLoad3DKompasDETAILExecute(Tfrm_vorMain& w) {
  const QString file =
      QFileDialog::getOpenFileName(&w, QStringLiteral("Импорт модели детали или сборки из Компас 3D"), QString(),
                                   QStringLiteral("Контур (*.CTR);;Конструкторская цепь (*.LTR)"));
  // A cancelled dialog gives an empty name; the project and the tables then stay as they are.
  if (file.isEmpty()) return;
  vz::cad::acLoad3DKompasDETAILAccept(file.toStdString());
  w.refreshGrids();
}

}  // namespace

void Add_CAD_Menus(Tfrm_vorMain& w) {
  QMenuBar* bar = w.menuBar();
  if (QMenu* project = findMenu(bar, QStringLiteral("Проект"))) {
    auto* kompas = new QAction(QStringLiteral("Импорт модели детали или сборки из Компас 3D"), &w);
    kompas->setObjectName(QStringLiteral("acLoad3DKompasDETAIL"));
    kompas->setShortcut(QKeySequence(QStringLiteral("Ctrl+M")));
    // The window is also the connection's context object, so the connection ends with it and the
    // captured reference is not used afterwards.
    QObject::connect(kompas, &QAction::triggered, &w, [&w] { acLoad3DKompasDETAILExecute(w); });
    // If the save action is not found, the null position makes Qt append the import at the end of
    // the menu.
    project->insertAction(findAction(project, QStringLiteral("Сохранить")), kompas);
  }
  QMenu* info = findMenu(bar, QStringLiteral("Информация"));
  QMenu* config = findMenu(bar, QStringLiteral("Конфигурация"));
  // The CAD menu stands before the configuration menu, both before the information menu.
  QAction* before = config ? config->menuAction() : info ? info->menuAction() : nullptr;
  // The menu bar does not take ownership of an inserted menu, so the window is made its parent and
  // deletes it.
  auto* cad = new QMenu(QStringLiteral("Интерфейс с CAD-системой"), &w);
  QObject::connect(cad->addAction(QStringLiteral("Передача сформированной модели в CAD-систему")), &QAction::triggered,
                   &w, [] { vz::cad::ui::mcad_exportClick(); });
  QObject::connect(cad->addAction(QStringLiteral("Загрузка CAD-системы для формирования модели")), &QAction::triggered,
                   &w, [] { vz::cad::ui::mcad_importClick(); });
  bar->insertMenu(before, cad);
  // The CAD menu already stands before the information menu; inserting the new menu at that same
  // place puts it between the two, which keeps the order CAD, configuration, information.
  if (!config) {
    config = new QMenu(QStringLiteral("Конфигурация "), &w);
    bar->insertMenu(info ? info->menuAction() : nullptr, config);
  }
  QAction* setup = config->addAction(QStringLiteral("Настройка вызова CAD-системы"));
  setup->setObjectName(QStringLiteral("mcfg_CAD"));
  QObject::connect(setup, &QAction::triggered, &w, [] { vz::cad::ui::mcfg_CADClick(); });
  // The board's two printer commands.
  QAction* page = config->addAction(QStringLiteral("Параметры графической раскладки протокола"));
  page->setObjectName(QStringLiteral("acPageSetupDialog"));
  // The board's actions are fetched at the click, not while the menu is built.
  QObject::connect(page, &QAction::triggered, &w, [] { vz::board::KtmActions().acPageSetupDialogExecute(); });
  QAction* printer = config->addAction(QStringLiteral("Конфигурация системного принтера"));
  printer->setObjectName(QStringLiteral("acPrinterSetupDialog"));
  QObject::connect(printer, &QAction::triggered, &w, [] { vz::board::KtmActions().acPrinterSetupDialogExecute(); });
}

}  // namespace vz::shell::ui
