// What the user reads instead of internal names, grabbed to pictures: the
// main window on the example with every tool button's caption, the boxes of
// the OpenSCAD and design-chain commands and the first-start note.

#include "workbench/cad/desktop_opener.h"
#include "workbench/dialogs/dialogs_state.h"
#include "workbench/dialogs/message_dialogs.h"
#include "workbench/dialogs/qt_presenter.h"
#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/settings_file.h"
#include "workbench/os/dialog_service.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/model_views_menu.h"
#include "workbench/shell/ui/tests/program_folder.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using vz::dialogs::TLazMessageDialog;

namespace {

fs::path artefact(const char* name) {
  const fs::path dir = fs::path(VZ_BIN_DIR).parent_path() / "artefacts";
  fs::create_directories(dir);
  return dir / name;
}

/// The text and the picture of the next modal box (an own dialog or the
/// platform's message box), closed with Escape.
struct Shot {
  std::string text;
  QImage image;
};
void grabNextDialog(Shot& shot, const char* file) {
  auto* timer = new QTimer();
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, &shot, file] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box || !box->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    if (auto* own = dynamic_cast<TLazMessageDialog*>(box)) shot.text = own->MsgLabel->text().toStdString();
    else if (auto* platform = qobject_cast<QMessageBox*>(box)) shot.text = platform->text().toStdString();
    shot.image = box->grab().toImage();
    shot.image.save(QString::fromStdString(artefact(file).string()));
    QTest::keyClick(box, Qt::Key_Escape);
  });
  timer->start();
}

QAction* menuAction(QMenuBar* bar, const QString& menu, const QString& item) {
  for (QAction* m : bar->actions())
    if (m->menu() && m->text().trimmed() == menu)
      for (QAction* a : m->menu()->actions())
        if (a->text() == item) return a;
  return nullptr;
}

}  // namespace

TEST(CaptionsScreenshots, ToolbarBoxesAndFirstStartNoteSayItInRussian) {
  const vz::shell::testing::ProgramFolder program("vz_captions_");
  vz::dialogs::Create_Dialogs_Container();
  vz::dialogs::installQtDialogPresenter();
  std::vector<std::string> opened;
  vz::cad::openSCADDocumentOpener() = [&opened](const std::string& f) {
    opened.push_back(f);
    return true;
  };
  {
    vz::shell::ui::Tfrm_vorMain window;
    ASSERT_GE(window.Open_VORz_Project(program.copyExampleProject().string()), 0);
    vz::shell::ui::Add_Model_View_Commands(window);
    window.resize(2400, 520);
    window.show();
    QCoreApplication::processEvents();
    const QImage shot = window.grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(artefact("main_window_captions.png").string())));
    const auto* bar = window.findChild<QToolBar*>(QStringLiteral("tbMain"));
    ASSERT_NE(bar, nullptr);
    for (const QAction* a : bar->actions()) {
      if (a->isSeparator()) continue;
      EXPECT_FALSE(QRegularExpression(QStringLiteral("^ac[A-Z_]")).match(a->text()).hasMatch())
          << a->text().toStdString();
    }

    // The OpenSCAD model of the example: no box with a routine's name and numbers.
    QAction* scad =
        menuAction(window.menuBar(), QStringLiteral("Визуализация моделей"), QStringLiteral("3D-деталь в OpenSCAD"));
    ASSERT_NE(scad, nullptr);
    Shot question;
    grabNextDialog(question, "box_openscad_question.png");
    scad->trigger();
    EXPECT_EQ(question.text.find("openSCAD_3D_Selta_TKR"), std::string::npos) << question.text;
    EXPECT_EQ(question.text.find("-11111"), std::string::npos) << question.text;
    // Without a contour the command says in Russian why no model was made.
    for (int k = 0; k < 5; ++k) vz::model::Set_Option_Value(vz::model::modelState().OPT_IND_CONTOUR_SEQ0 + k, "");
    Shot refusal;
    grabNextDialog(refusal, "box_openscad_no_contour.png");
    scad->trigger();
    EXPECT_EQ(refusal.text.rfind("3D-деталь в OpenSCAD не построена", 0), 0u) << refusal.text;

    // The example holds no closing link of a design chain.
    Shot chain;
    grabNextDialog(chain, "box_dimchain_no_closing_link.png");
    window.acCalcDimChainExecute();
    EXPECT_EQ(chain.text.rfind("Расчет конструкторской размерной цепи не выполнен.", 0), 0u) << chain.text;
    EXPECT_NE(chain.text.find("знаком @"), std::string::npos) << chain.text;
    EXPECT_EQ(chain.text.find("Tfrm_vorMain"), std::string::npos) << chain.text;
    window.close();
  }

  // The first-start note names the configuration menu's items as they are.
  Shot note;
  grabNextDialog(note, "box_first_start.png");
  vz::os::AskQuestionDlg_and_LOG(vz::model::FirstStartCaption, vz::model::FirstStartQuestion);
  EXPECT_NE(note.text.find("\"Конфигурация->Настройка вызова CAD-системы\""), std::string::npos) << note.text;
  EXPECT_NE(note.text.find("\"Конфигурация->Конфигурация системы\""), std::string::npos) << note.text;
  EXPECT_FALSE(note.image.isNull());

  vz::cad::openSCADDocumentOpener() = nullptr;
  vz::dialogs::uninstallQtDialogPresenter();
  vz::dialogs::Free_Dialogs_Container();
}
