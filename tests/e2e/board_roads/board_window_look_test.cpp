// The board window and the dimension editor as the user sees them, on the
// example shaft after a real calculation with sketches: the board's real
// window built from the kernel's files and grabbed, the operation frame
// saved unedited and after one edit made in the real editor window (grabbed
// with the values the board hands it), the project written and compared,
// line by line, with the one opened. The pictures and the written projects
// are kept in the build's test-artefacts/board_roads to be looked at.

#include "board_open.h"
#include "workbench/board/board_actions.h"
#include "workbench/board/board_procedures.h"
#include "workbench/board/board_state.h"
#include "workbench/board/dim_entity.h"
#include "workbench/board/entity_dialogs.h"
#include "workbench/board/surf_entity.h"
#include "workbench/board/ui/ktm_window.h"
#include "workbench/dialogs/dialogs_state.h"
#include "workbench/dialogs/qt_presenter.h"
#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/table_models.h"
#include "workbench/model/ttr_operations.h"
#include "workbench/shell/ui/board_commands.h"
#include "workbench/shell/ui/record_editor_windows.h"
#include "workbench/shell/ui/shell_ui_state.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

std::string quoted(const std::string& s) { return "'" + s + "'"; }

std::vector<std::string> linesOf(const fs::path& p) {
  std::ifstream in(p);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The values of the technology section's lines of a project file (the keys
// before "=" are the writer's numbering of the rows, not the user's data).
std::vector<std::string> sectionLines(const fs::path& p, const std::string& section) {
  std::vector<std::string> out;
  bool in = false;
  for (const std::string& l : linesOf(p)) {
    if (!l.empty() && l[0] == '[') in = l == section;
    else if (in && !l.empty() && l[0] != ';') out.push_back(l.substr(l.find('=') + 1));
  }
  return out;
}

std::vector<std::string> technologyLines(const fs::path& p) { return sectionLines(p, "[dimsPARAM.T]"); }

TEST(BoardWindowLook, TheBoardAndTheEditorOverTheExampleShaft) {
  vz::dialogs::testing::testApp();
  const fs::path dir = fs::temp_directory_path() / ("vz_board_look_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "cfg");
  const fs::path project = dir / "P.VORz";
  fs::copy_file(fs::path(VZ_SOURCE_DIR) / "EXT" / "VORTENA.ETA", project);
  const std::string cmd =
      "cd " + quoted(dir.string()) + " && HOME=" + quoted((dir / "cfg").string()) +
      " XDG_CONFIG_HOME=" + quoted((dir / "cfg").string()) + " TMPDIR=" + quoted((dir / "cfg").string()) +
      " QT_QPA_PLATFORM=offscreen " + quoted(std::string(VZ_BIN_DIR) + "/vortena-z") +
      " --load-prepare-tkr-ttr=" + quoted(project.string()) + " --exec-kernod-silence=3 </dev/null >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  vz::board_roads_e2e::takeBoardFiles(dir / "VORz.tmp", dir);
  const fs::path keep = fs::path(VZ_BIN_DIR).parent_path() / "test-artefacts" / "board_roads";
  fs::create_directories(keep);

  using namespace vz;
  model::GridModel grids[model::GRID_COUNT];
  std::unique_ptr<board::ui::Tfrm_KTM> window;
  ASSERT_NO_FATAL_FAILURE(board_roads_e2e::openBoard(dir, project, grids, window));
  window->resize(1366, 794);
  window->show();
  const auto& items = window->OperItems();
  const int op5 = static_cast<int>(std::find(items.begin(), items.end(), "Оп. 0005") - items.begin());
  ASSERT_LT(op5, static_cast<int>(items.size()));
  window->SetOperIndex(op5);
  QApplication::processEvents();
  EXPECT_TRUE(window->grab().save(QString::fromStdString((keep / "board_op5.png").string())));

  // Unedited save: the technology lines written are the opened ones.
  ASSERT_TRUE(window->actSaveCurrentOperExecute());
  ASSERT_GE(model::Write_ALL_Grids_and_Options_To_VORz_File((keep / "unedited.VORz").string()), 0);
  EXPECT_EQ(technologyLines(keep / "unedited.VORz"), technologyLines(project));

  // The editor of the dimension 5-1 as the board opens it: the table's
  // grade 12 and allowance 0.5; the nominal typed 122.4.
  board::TvnvxEntDim* dim = nullptr;
  for (board::TvnvxEntity* e : window->KTM_CurrentFrame->GetEntitiesOfClass(&board::TvnvxEntDim::ClassInfo))
    if (auto* d = static_cast<board::TvnvxEntDim*>(e); d->Surf1->SurfID == 5 && d->Surf2->SurfID == 1) dim = d;
  ASSERT_NE(dim, nullptr);
  board::KtmActions().Dialogs.DimEdit = [&](tables::TDimEditState& form) {
    shell::ui::Tfrm_DimEdit editor(window.get());
    editor.showState(form);
    editor.adjustSize();
    EXPECT_EQ(editor.edIT->text(), QString("12"));
    EXPECT_EQ(editor.edZmin->text(), QString("0.5"));
    EXPECT_TRUE(editor.grab().save(QString::fromStdString((keep / "dim_editor_op5.png").string())));
    editor.edDimNom->setText("122.4");
    editor.readState(form);
    return true;
  };
  board::KtmActions().KTM_PopupEntity = dim;
  board::KtmActions().ac_EntityEditExecute();
  ASSERT_TRUE(window->actSaveCurrentOperExecute());
  ASSERT_GE(model::Write_ALL_Grids_and_Options_To_VORz_File((keep / "edited.VORz").string()), 0);
  // One technology line differs: the edited dimension's, by its nominal.
  const auto was = technologyLines(project), is = technologyLines(keep / "edited.VORz");
  ASSERT_EQ(was.size(), is.size());
  for (std::size_t i = 0; i < was.size(); ++i) {
    if (was[i].rfind("005, 1, 5 ", 0) == 0) {
      std::string expected = was[i];
      expected.replace(expected.find("122.5"), 5, "122.4");
      EXPECT_EQ(is[i], expected);
    } else {
      EXPECT_EQ(is[i], was[i]) << i;
    }
  }
  board::KtmActions().Dialogs.DimEdit = nullptr;

  // The surface editor of surface 2 on the drawing as the board opens it:
  // the roughness the table holds (Ra0.8) is shown; "Ra1.6" typed, the
  // drawing saved and the project written: its surfaces section is the one
  // opened but for that roughness.
  window->SetOperIndex(0);
  board::TvnvxEntSurf* surf = window->KTM_CurrentFrame->FindSurfByID(2);
  ASSERT_NE(surf, nullptr);
  board::KtmActions().Dialogs.SurfEdit = [&](tables::TSurfEditState& form) {
    shell::ui::Tfrm_SurfEdit editor(window.get());
    editor.showState(form);
    editor.adjustSize();
    EXPECT_EQ(editor.edRaRz->text(), QString("Ra0.8"));
    EXPECT_TRUE(editor.grab().save(QString::fromStdString((keep / "surface_editor_roughness.png").string())));
    editor.edRaRz->setText("Ra1.6");
    editor.readState(form);
    return true;
  };
  board::KtmActions().KTM_PopupEntity = surf;
  board::KtmActions().ac_EntityEditExecute();
  board::KtmActions().Dialogs.SurfEdit = nullptr;
  ASSERT_TRUE(window->actSaveCurrentOperExecute());
  ASSERT_GE(model::Write_ALL_Grids_and_Options_To_VORz_File((keep / "roughness.VORz").string()), 0);
  std::vector<std::string> surfaces = sectionLines(project, "[surfsPARAM]");
  ASSERT_GE(surfaces.size(), 2u);
  ASSERT_NE(surfaces[1].find("Ra0.8"), std::string::npos);
  surfaces[1].replace(surfaces[1].find("Ra0.8"), 5, "Ra1.6");
  EXPECT_EQ(sectionLines(keep / "roughness.VORz", "[surfsPARAM]"), surfaces);

  board::Free_KTM(window.get());
  board::boardState().frm_KTM = nullptr;
  window.reset();
  model::clearTtrOperations();
  model::clearTableModels();
  model::resetModelState();
  fs::remove_all(dir);
}

// F1 in the board window the main window shows opens the help page the
// main window's board page opens, through the program the help opens with.
TEST(BoardWindowLook, F1OnTheBoardOpensTheBoardsHelpPage) {
  vz::dialogs::testing::testApp();
  using namespace vz;
  shell::ui::ShellUiState& st = shell::ui::shellUiState();
  st.HELP_File = (fs::path(VZ_SOURCE_DIR) / "EXT" / "HELP" / "VORTENA.html").string();
  std::vector<std::string> opened;
  st.HELP_Opener = [&opened](const std::string& page) {
    opened.push_back(page);
    return true;
  };
  board::ui::Tfrm_KTM& w = shell::ui::Board_Window();
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QTest::keyClick(&w, Qt::Key_F1);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(fs::path(opened[0]), fs::path(VZ_SOURCE_DIR) / "EXT" / "HELP" / "board.html");
  st.HELP_Opener = nullptr;
  st.HELP_File.clear();
  shell::ui::Free_Board_Window();
}

// The group dimensioning's refusals in the workbench's own message box, as
// the user sees them: a sentence that says what is wrong and names the
// surfaces, no message key. Grabbed to be looked at.
TEST(BoardWindowLook, TheGroupDimensioningRefusalsAreSentences) {
  vz::dialogs::testing::testApp();
  using namespace vz;
  dialogs::Create_Dialogs_Container();
  dialogs::installQtDialogPresenter();
  dialogs::dialogsState().DIALOGS_IconsSize = dialogs::dialogsState().CURRENT_IconsSize;
  const fs::path keep = fs::path(VZ_BIN_DIR).parent_path() / "test-artefacts" / "board_roads";
  fs::create_directories(keep);
  board::TMakeDimsDialog d;
  board::Reset_MakeDims(d, "Оп. 0010");
  board::Fill_MakeDims_Surfaces(d, {"1", "2", "3"}, {0, 1, 0});
  struct Case {
    int nr, kr;
    const char* file;
    const char* text;
  };
  const Case cases[] = {
      {0, 1, "make_dims_diff_dirs.png",
       "Размер не создан: его поверхности лежат в разных направлениях расчета: поверхность 1 — направление 0, "
       "поверхность 2 — направление 1.\nРазмер связывает только поверхности одного направления: выберите "
       "обрабатываемую поверхность среди доступных."},
      {2, 2, "make_dims_double.png",
       "Размер не создан: начало и конец размера — одна и та же поверхность (3).\nВыберите другую обрабатываемую "
       "поверхность."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string shown;
    bool grabbed = false;
    dialogs::testing::whenDialogShown([&](dialogs::TLazMessageDialog& dlg) {
      shown = dlg.MsgLabel->text().toStdString();
      grabbed = dlg.grab().save(QString::fromStdString((keep / c.file).string()));
      QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    // A box that would not be found is closed all the same: the test never blocks.
    QTimer::singleShot(10000, [] {
      if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    d.rgSurfNRIndex = c.nr;
    d.rgSurfKRIndex = c.kr;
    EXPECT_FALSE(board::bbMakeDimClick(d));
    EXPECT_TRUE(grabbed);
    // The box breaks a line wider than the screen at a blank: the words and
    // their order are the sentence's.
    const auto flat = [](std::string t) {
      std::replace(t.begin(), t.end(), '\n', ' ');
      return t;
    };
    EXPECT_EQ(flat(shown), flat(c.text));
    EXPECT_EQ(shown.find("_Make_"), std::string::npos);
  }
  dialogs::uninstallQtDialogPresenter();
  dialogs::Free_Dialogs_Container();
}

// The save of the drawing's frame in the workbench's own message box, as the
// user sees it: first the warning that the part itself is saved, then, the
// swap files being unwritable, the box that says nothing was saved and what
// to check. Sentences, no message key. Grabbed to be looked at.
TEST(BoardWindowLook, TheDrawingsSaveBoxesAreSentences) {
  vz::dialogs::testing::testApp();
  using namespace vz;
  const fs::path dir = fs::temp_directory_path() / ("vz_board_save_look_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path example = fs::path(VZ_SOURCE_DIR) / "workbench" / "board" / "tests" / "data" / "save_frame";
  for (const char* ext : {".CTR", ".DIM", ".OPT"})
    fs::copy_file(example / ("example" + std::string(ext)), dir / ("VORTENA" + std::string(ext)));
  const fs::path keep = fs::path(VZ_BIN_DIR).parent_path() / "test-artefacts" / "board_roads";
  fs::create_directories(keep);
  model::resetModelState();
  model::GridModel grids[model::GRID_COUNT];
  for (int i = 0; i < model::GRID_COUNT; ++i) {
    model::setupTableGrid(grids[i], i);
    model::modelState().TABLE_GRIDS[static_cast<std::size_t>(i)] = &grids[i];
  }
  auto window = std::make_unique<board::ui::Tfrm_KTM>();
  board::boardState().frm_KTM = window.get();
  ASSERT_TRUE(board::Create_KTM_via_ProjectFiles(window.get(), (dir / "VORTENA").string(), false, false));
  // A folder under a plain file cannot be made, not even by root.
  std::ofstream(dir / "plain") << "x";
  board::SetSwapFileStem((dir / "plain" / "tmp").string());
  window->SetOperIndex(0);
  ASSERT_EQ(window->OperIndex(), 0);

  dialogs::Create_Dialogs_Container();
  dialogs::installQtDialogPresenter();
  dialogs::dialogsState().DIALOGS_IconsSize = dialogs::dialogsState().CURRENT_IconsSize;
  // The sentences the user is to read, spelled out here.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"board_save_drawing_warning.png",
       "Сохраняется чертеж детали: таблица поверхностей и таблица «Чертеж» заполняются заново по поверхностям и "
       "размерам чертежа на плато. Размеры операций так не сохраняются: чтобы сохранить операцию, выберите ее в "
       "списке операций и нажмите «Сохранить»."},
      {"board_save_frame_not_saved.png",
       "Кадр не сохранен, таблицы проекта оставлены без изменений: служебные файлы плато не записаны. Проверьте "
       "свободное место на диске и права записи в каталог и сохраните кадр снова. Каталог: " +
           (dir / "plain" / "tmp").string()},
  };
  std::vector<std::string> shown;
  std::function<void(dialogs::TLazMessageDialog&)> grab = [&](dialogs::TLazMessageDialog& dlg) {
    const std::size_t n = shown.size();
    shown.push_back(dlg.MsgLabel->text().toStdString());
    if (n < expected.size()) {
      EXPECT_TRUE(dlg.grab().save(QString::fromStdString((keep / expected[n].first).string())));
    }
    dialogs::testing::whenDialogShown(grab);  // any further box is caught too, and counted
    QTest::keyClick(&dlg, Qt::Key_Escape);
  };
  dialogs::testing::whenDialogShown(grab);
  // Any other window that stops the save (the service's own box on the
  // failed write) is grabbed and closed: the test never blocks.
  int others = 0;
  QTimer closer;
  closer.setInterval(50);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || w == static_cast<QWidget*>(dialogs::dialogsState().CURRENT_LazMessageDialog)) return;
    w->grab().save(QString::fromStdString((keep / ("board_save_other_" + std::to_string(++others) + ".png")).string()));
    w->close();
  });
  closer.start();
  EXPECT_FALSE(window->actSaveCurrentOperExecute());
  closer.stop();
  ASSERT_EQ(shown.size(), expected.size());
  const auto flat = [](std::string t) {
    std::replace(t.begin(), t.end(), '\n', ' ');
    return t;
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(flat(shown[i]), flat(expected[i].second));
    EXPECT_EQ(shown[i].find("_OPERS_"), std::string::npos);
  }
  dialogs::uninstallQtDialogPresenter();
  dialogs::Free_Dialogs_Container();
  board::Free_KTM(window.get());
  board::boardState().frm_KTM = nullptr;
  window.reset();
  model::resetModelState();
  fs::remove_all(dir);
}

}  // namespace
