// The 3-D commands of the main window's menu "Визуализация моделей": their
// place, the part of the example project shown in OpenSCAD from its
// surfaces table, and the visualisation seam of the calculations.

#include "workbench/shell/ui/model_views_menu.h"

#include "workbench/cad/desktop_opener.h"
#include "workbench/cad/openscad_model.h"
#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/model/body_contours.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/model/settings_file.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/tests/program_folder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace vz::model;

// The desktop opener is swapped for a recorder, so triggering the 3-D command writes its file and
// hands over the name without starting another program. The test then checks the menu's entries,
// that name and the text of the file.
TEST(ModelViewsMenu, OpenSCADPartOfTheExampleFromItsTables) {
  const vz::shell::testing::ProgramFolder program("vz_model_views_");
  std::vector<std::string> opened;
  vz::cad::openSCADDocumentOpener() = [&opened](const std::string& f) {
    opened.push_back(f);
    return true;
  };
  {
    // The window has a block of its own so that it is destroyed before the hooks below are put
    // back.
    vz::shell::ui::Tfrm_vorMain window;
    const fs::path project = program.copyExampleProject();
    ASSERT_GE(window.Open_VORz_Project(project.string()), 0);
    vz::shell::ui::Add_Model_View_Commands(window);
    EXPECT_TRUE(static_cast<bool>(vz::shell::ui::mainWindowSeams().After_Kernod_Calc_Visualization));

    QMenu* models = nullptr;
    // The menu is found by its visible title; if no title matches, models stays null and the
    // assertion after the loop ends the test.
    for (QAction* a : window.menuBar()->actions())
      if (a->text() == QStringLiteral("Визуализация моделей")) models = a->menu();
    ASSERT_NE(models, nullptr);
    QStringList items;
    // Separators are written as "-", so one list comparison checks the entries, their order and
    // their grouping.
    for (QAction* a : models->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, (QStringList{"Граф размерных связей ДЕТАЛИ", "Граф размерных связей ЗАГОТОВКИ",
                                  "Улучшение пропорций контура детали", "Проверка топологии детали", "-",
                                  "3D-деталь в OpenSCAD"}));

    // Whatever main axis the opened project left is overwritten, so the command has to build the
    // part with none set.
    modelState().MainAxe_ID = NOT_SET_INT;
    // The last entry is the OpenSCAD command, as the list above expects; a new entry put after it
    // would be triggered instead.
    models->actions().back()->trigger();
    // Exactly one document must have been handed over. This is an assertion because opened[0] is
    // read next.
    ASSERT_EQ(opened, std::vector<std::string>{modelState().CURRENT_VORz_Files.WorkDir + "$3D_Чертеж.scad"});
    std::ifstream in(opened[0]);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("module ModuleSolid_1_DET(){"), std::string::npos);
    EXPECT_NE(text.str().find("//Имя файла проекта:" + project.string()), std::string::npos);

    const fs::path artefacts = fs::path(VZ_BIN_DIR).parent_path() / "artefacts";
    fs::create_directories(artefacts);
    window.show();
    models->popup(window.mapToGlobal(QPoint(0, 0)));
    // popup() returns at once, so the events are run to let the menu be laid out and painted
    // before it is grabbed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(models->grab().toImage().save(QString::fromStdString((artefacts / "menu_model_views.png").string())));
    models->hide();
  }
  // These hooks and lists belong to the process, not to the window. The recorder also refers to
  // the local vector, so it must not stay installed after the test.
  vz::cad::openSCADDocumentOpener() = vz::cad::openWithDesktopDefault;
  vz::shell::ui::mainWindowSeams().After_Kernod_Calc_Visualization = nullptr;
  vz::model::setOpenSCADBuilder(nullptr);
  vz::cad::Clear_OpenSCAD_Contour_Lists();
  clearContourSeqState();
}
