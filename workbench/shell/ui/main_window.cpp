#include "workbench/shell/ui/main_window.h"

#include "workbench/model/os/log.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/shell/ui/help.h"
#include "workbench/shell/ui/system_config.h"
#include "workbench/shell/ui/version_info.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QTabWidget>

namespace vz::shell::ui {

Tfrm_vorMain* frm_vorMain = nullptr;

namespace {

struct Page {
  const char* name;
  const char* caption;
  int helpContext;
};
constexpr Page kPages[] = {
    {"tsSURF", "Поверхности", -418},        {"tsTKR", "Чертеж", -411},
    {"tsTTR", "Технология", -412},          {"tsPLN", "Этапы обработки", -413},
    {"tsRezult", "Протокол расчета", -414},
};

}  // namespace

Tfrm_vorMain::Tfrm_vorMain() {
  setObjectName(QStringLiteral("frm_vorMain"));
  resize(1100, 720);
  pcMain = new QTabWidget(this);
  pcMain->setObjectName(QStringLiteral("pcMain"));
  for (const Page& p : kPages) {
    auto* page = new QWidget(pcMain);
    page->setObjectName(QString::fromUtf8(p.name));
    page->setProperty("helpContext", p.helpContext);
    pcMain->addTab(page, QString::fromUtf8(p.caption));
  }
  setCentralWidget(pcMain);

  QMenu* info = menuBar()->addMenu(QStringLiteral("Информация"));
  QAction* help = info->addAction(QStringLiteral("Справка"));
  help->setShortcut(QKeySequence(Qt::Key_F1));
  QObject::connect(help, &QAction::triggered, this, [] { Help_Show(); });
  QAction* version = info->addAction(QStringLiteral("Информация о версии"));
  QObject::connect(version, &QAction::triggered, this, [] {
    if (frm_registration_form) frm_registration_form->exec();
  });
  QAction* config = info->addAction(QStringLiteral("Системная конфигурация"));
  QObject::connect(config, &QAction::triggered, this, [] {
    if (frm_SystemConfig) frm_SystemConfig->exec();
  });

  Help_Init(vz::model::Incl(vz::model::CURRENT_VORz_Files.HelpDir) + HELP_FileName, pcMain);
  vz::model::MainForm_SetCaption = [this](const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
  };
}

Tfrm_vorMain::~Tfrm_vorMain() {
  vz::model::MainForm_SetCaption = nullptr;
  if (frm_vorMain == this) frm_vorMain = nullptr;
}

void Tfrm_vorMain::closeEvent(QCloseEvent* event) {
  vz::os::logLine("QUIT");
  // A start project made from the template and left untouched goes again.
  vz::model::Delete_Temp_VORz_File_If_Unchanged();
  event->accept();
}

}  // namespace vz::shell::ui
