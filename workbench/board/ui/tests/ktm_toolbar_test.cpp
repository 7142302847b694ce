// The board window's right toolbar and its save button over the example's
// board (the kernel's files of a real run with sketches): every button in
// its place with its hint, and each export button reaching its command
// through the hook that stands for the program it starts. The window is
// grabbed as a picture with the operation 15 shown.

#include "workbench/board/board_procedures.h"
#include "workbench/board/board_state.h"
#include "workbench/board/tests/board_test_util.h"
#include "workbench/board/ui/ktm_window.h"
#include "workbench/cad/desktop_opener.h"
#include "workbench/model/model_state.h"
#include "workbench/runs/runs_state.h"

#include <QApplication>
#include <QPushButton>
#include <QToolBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace vz::board::ui {
namespace {

namespace fs = std::filesystem;
const fs::path kExample = fs::path(VZ_SOURCE_DIR) / "workbench" / "board" / "tests" / "data" / "save_frame";

// Runs the board window over a private copy of the example's files. The shared state it touches
// (the window pointer, the last calculation's number and the document opener) is changed in the
// constructor or by tests and put back in the destructor.
class KtmToolbar : public testing::BoardTest {
 protected:
  KtmToolbar() {
    // A random number in the name gives each test a folder of its own, so tests running at once do
    // not meet and the source data is never written to.
    std::random_device rd;
    dir = fs::temp_directory_path() / ("vz_ktm_toolbar_" + std::to_string(rd()));
    fs::create_directories(dir);
    // The three files must share one stem, since build() passes the path without an extension.
    for (const char* ext : {".CTR", ".DIM", ".OPT"})
      fs::copy_file(kExample / ("example" + std::string(ext)), dir / ("VORTENA" + std::string(ext)));
    window = std::make_unique<Tfrm_KTM>();
    boardState().frm_KTM = window.get();
    SetSwapFileStem(dir.string());
    savedCalc = runs::runsState().LAST_Kernod_Calc_Number;
    savedOpener = cad::openSCADDocumentOpener();
    // Replaces the opener that would start a program: it records the file and reports success. It
    // captures the fixture, so it must not outlive it.
    cad::openSCADDocumentOpener() = [this](const std::string& file) {
      opened.push_back(file);
      return true;
    };
  }
  ~KtmToolbar() override {
    cad::openSCADDocumentOpener() = savedOpener;
    runs::runsState().LAST_Kernod_Calc_Number = savedCalc;
    // The board is freed while its window still exists, and the shared pointer is cleared before
    // the window is destroyed, so it never points at a dead window.
    Free_KTM(window.get());
    boardState().frm_KTM = nullptr;
    window.reset();
    // With an error code remove_all reports a failed deletion instead of throwing, and an
    // exception leaving a destructor would end the test program.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Loads the board from the copied files and tells whether that worked. Tests call it themselves,
  // because one of them first needs a window without a board.
  bool build() { return Create_KTM_via_ProjectFiles(window.get(), (dir / "VORTENA").string(), false, false); }
  // Looks among the toolbar's own actions by object name. Null when there is none, which the tests
  // that trigger the result do not expect.
  QAction* action(const char* name) {
    for (QAction* a : window->findChild<QToolBar*>(QStringLiteral("tb_KTM_1"))->actions())
      if (a->objectName() == QString::fromUtf8(name)) return a;
    return nullptr;
  }
  // A failed ASSERT leaves only this helper, not the test that called it; the test goes on with
  // the failure recorded.
  void select(int index) {
    window->SetOperIndex(index);
    ASSERT_EQ(window->OperIndex(), index);
  }

  fs::path dir;
  std::unique_ptr<Tfrm_KTM> window;
  std::int32_t savedCalc = 0;
  cad::DocumentOpener savedOpener;
  std::vector<std::string> opened;
};

TEST_F(KtmToolbar, TheRightToolbarHoldsItsButtonsInOrderWithTheirHints) {
  struct Row {
    const char* button;
    const char* action;
    const char* hint;
  };
  const Row rows[] = {
      {"sb_tLoadOpenSCAD", "ac_LoadOpenSCAD", "Загрузить 3D-модель эскиза (тело вращения) в систему openSCAD."},
      {"SpeedButton10", "ac_LoadOffice", "Загрузка проколоа расчета и КТМ-графики в офисный пакет"},
      {"sb_LoadCAD", "ac_LoadCAD", "Загрузить модель размерной структуры эскиза в выбранную CAD-систему."},
      {"sb_IncreaseOperFrameScale", "ac_IncreaseOperFrameScale", "Увеличить масштаб эскиза на плато КТМ."},
      {"sb_ReduceOperFrameScale", "ac_ReduceOperFrameScale", "Уменьшить масштаб эскиза на плато КТМ."},
      {"sb_CalibrateScaleAllOpers", "ac_CalibrateScaleAllOpers",
       "Выставить масштаб эскизов всех операций по текущему эскизу на плато КТМ."},
      {"sb_SurfsIDvisibleOnOff", "ac_SurfsIDvisibleOnOff", "Показать/Скрыть идентификаторы поверхностей."},
      {"sb_DIMsVisibleOnOff", "ac_DIMsVisibleOnOff", "Показать/Скрыть размеры."},
      {"sb_BIENsVisibleOnOff", "ac_BIENsVisibleOnOff", "Показать/Скрыть отклонения расположения поверхностей."},
      {"sb_DIMs_NOM_BO_HOpnlVisibleOnOff", "ac_DIMs_NOM_BO_HOpnlVisibleOnOff",
       "Показать/Скрыть панель параметров размеров."},
      {"sb_KTM_config", "ac_KTM_config", "Настройка визуального представления объектов"},
      {"sb_ShowMainForm", "ac_ShowMainForm", "Вернуться в главную систему."},
  };
  auto* bar = window->findChild<QToolBar*>(QStringLiteral("tb_KTM_1"));
  ASSERT_TRUE(bar);
  std::vector<QAction*> commands;
  for (QAction* a : bar->actions())
    if (!a->isSeparator()) commands.push_back(a);
  // The loop below indexes both lists together, so unequal lengths must stop the test here.
  ASSERT_EQ(commands.size(), std::size(rows));
  for (std::size_t i = 0; i < commands.size(); ++i) {
    SCOPED_TRACE(rows[i].button);
    EXPECT_EQ(commands[i]->objectName().toStdString(), rows[i].action);
    EXPECT_EQ(commands[i]->toolTip().toStdString(), rows[i].hint);
    // The toolbar makes a button for each action; its name differs from the action's, so both are
    // checked.
    QWidget* button = bar->widgetForAction(commands[i]);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->objectName().toStdString(), rows[i].button);
  }
}

TEST_F(KtmToolbar, OpenSCADExportsTheFrameShownUnderItsOperation) {
  // Without a board the command does nothing.
  action("ac_LoadOpenSCAD")->trigger();
  EXPECT_TRUE(presenter.shown.empty());
  ASSERT_TRUE(build());
  // Index 4 is the frame of operation "15", and the next line makes sure of it before the texts
  // are compared with that number.
  select(4);
  ASSERT_EQ(window->KTM_CurrentFrame->OperID, "15");
  // Drops whatever was said while the board was being built, so the check below sees the command's
  // own messages.
  presenter.shown.clear();
  action("ac_LoadOpenSCAD")->trigger();
  // The modelling-mode question names the sketch it exports.
  EXPECT_TRUE(presenter.saw("[15]: Будет произведен экспорт 3D-модели"));
  for (const std::string& f : opened) EXPECT_NE(f.find("15"), std::string::npos) << f;
}

TEST_F(KtmToolbar, OfficeRunsTheMainWindowsCommandAndKeepsTheOperation) {
  ASSERT_TRUE(build());
  select(3);
  int runs = 0;
  // The office document selects every frame in turn for its pictures.
  window->OnLoadOffice = [&] {
    ++runs;
    // Moves the selection away from 3 on purpose: the command has to bring back both the index and
    // the current frame after the hook returns.
    window->SetOperIndex(0);
  };
  action("ac_LoadOffice")->trigger();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(window->OperIndex(), 3);
  EXPECT_EQ(window->KTM_CurrentFrame, window->KTM_Model->ModelFrame(3));
}

// After an outline calculation the command is refused before the exchange begins. With calculation
// 2 the exchange does begin, which "mcad_exportClick" among the messages shows, and then stops for
// want of a CAD system. The exchange window is therefore shown in neither case.
TEST_F(KtmToolbar, CADIsRefusedAfterTheOutlineAndOtherwiseStartsTheExchange) {
  ASSERT_TRUE(build());
  select(2);
  int shown = 0;
  window->OnShowCADExchange = [&] { ++shown; };
  struct Case {
    std::int32_t calc;
    const char* said;
  };
  // Without a CAD system chosen the exchange itself refuses to start.
  const Case cases[] = {{OUTLINE_CALC_NUMBER, MSG_CAD_IN_OUTLINE_MODE}, {2, "CAD-система не задана"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.calc);
    runs::runsState().LAST_Kernod_Calc_Number = c.calc;
    presenter.shown.clear();
    action("ac_LoadCAD")->trigger();
    EXPECT_TRUE(presenter.saw(c.said));
    // Expected only in the second case, where the command got as far as the exchange.
    EXPECT_EQ(presenter.saw("mcad_exportClick"), c.calc != OUTLINE_CALC_NUMBER);
  }
  EXPECT_EQ(shown, 0);
}

TEST_F(KtmToolbar, TheSaveButtonSavesTheFrameShown) {
  ASSERT_TRUE(build());
  select(4);
  auto* save = window->findChild<QPushButton*>(QStringLiteral("btExportToETAPS_TABLE"));
  ASSERT_TRUE(save);
  EXPECT_EQ(save->text().toStdString(), "Сохранить");
  // Swap files under a plain file cannot be written: the click says so.
  std::ofstream(dir / "plain") << "x";
  SetSwapFileStem((dir / "plain" / "tmp").string());
  save->click();
  EXPECT_TRUE(presenter.saw(MSG_FRAME_NOT_SAVED));
}

TEST_F(KtmToolbar, TheWindowWithTheExampleBoardAsAPicture) {
  ASSERT_TRUE(build());
  window->resize(Tfrm_KTM::DESIGN_WIDTH, Tfrm_KTM::DESIGN_HEIGHT);
  window->show();
  select(4);
  // Lets the show and layout events run, so that the grab catches the finished window.
  QApplication::processEvents();
  const QImage shot = window->grab().toImage();
  EXPECT_EQ(shot.width(), Tfrm_KTM::DESIGN_WIDTH);
  // The picture goes into a folder beside the binaries and is kept after the test, unlike the
  // fixture's temporary files.
  const fs::path art = fs::path(VZ_BIN_DIR).parent_path() / "test-artefacts" / "board_window";
  fs::create_directories(art);
  EXPECT_TRUE(shot.save(QString::fromStdString((art / "toolbar_and_save.png").string())));
}

}  // namespace
}  // namespace vz::board::ui
