// Two roads between the kernel's sketches and the tables, on the example
// shaft calculated with its sketches by the real programs:
// - the board's real dimension editor on the drawing's diameters with a fit
//   (Ø30 of «D30h7», Ø20 of «D20h9»): what it shows, what it takes and
//   refuses, the drawing frame saved into «Чертеж», the project written and
//   calculated again by the workbench's batch line;
// - a Cyrillic CAD file name in a technology row through «Расчет и генерация
//   эскизов» in the main window: no box, every row named, the board showing
//   the dimension with its name.
// Pictures and projects are kept in the build's test-artefacts/board_roads.

#include "board_open.h"
#include "tests/e2e/failure_boxes/box_texts.h"
#include "workbench/board/board_actions.h"
#include "workbench/board/board_procedures.h"
#include "workbench/board/board_state.h"
#include "workbench/board/dim_entity.h"
#include "workbench/board/surf_entity.h"
#include "workbench/board/ui/ktm_window.h"
#include "workbench/cad/cad_exchange.h"
#include "workbench/cad/contour_sequences.h"
#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/table_models.h"
#include "workbench/model/ttr_operations.h"
#include "workbench/os/dialog_service.h"
#include "workbench/runs/calculation_run.h"
#include "workbench/shell/ui/board_commands.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/record_editor_windows.h"
#include "workbench/shell/ui/tests/program_folder.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string quoted(const std::string& s) { return "'" + s + "'"; }

std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

/// Every box kept, every question answered with its default.
struct Boxes : vz::testing::Boxes {
  int askQuestion(std::string_view, std::string_view text, vz::os::TMsgDlgButtons) override {
    texts.emplace_back(text);
    return vz::os::mrYes;
  }
  bool said(const std::string& part) const {
    for (const std::string& t : texts)
      if (t.find(part) != std::string::npos) return true;
    return false;
  }
};

/// The drawing line of a project between two surfaces, its fields trimmed
/// (0 start, 1 end, 2 nominal, 3 upper and 4 lower deviation).
std::vector<std::string> drawingRow(const fs::path& project, int nr, int kr) {
  std::stringstream text(readBytes(project));
  bool in = false;
  for (std::string l; std::getline(text, l);) {
    if (!l.empty() && l[0] == '[') in = l == "[dimsPARAM]";
    if (!in || l.empty() || l[0] == ';' || l[0] == '[') continue;
    std::vector<std::string> f;
    std::stringstream v(l.substr(l.find('=') + 1));
    for (std::string x; std::getline(v, x, ',');) f.push_back(trimmed(x));
    if (f.size() > 4 && f[0] == std::to_string(nr) && f[1] == std::to_string(kr)) return f;
  }
  return {};
}

/// The workbench's batch line on a project, in a folder of its own: its exit status.
int batch(const fs::path& dir, const fs::path& project, int mode) {
  fs::create_directories(dir / "cfg");
  const std::string cmd = "cd " + quoted(dir.string()) + " && HOME=" + quoted((dir / "cfg").string()) +
                          " XDG_CONFIG_HOME=" + quoted((dir / "cfg").string()) +
                          " TMPDIR=" + quoted((dir / "cfg").string()) + " QT_QPA_PLATFORM=offscreen " +
                          quoted(std::string(VZ_BIN_DIR) + "/vortena-z") +
                          " --load-prepare-tkr-ttr=" + quoted(project.string()) +
                          " --exec-kernod-silence=" + std::to_string(mode) + " </dev/null >/dev/null 2>&1";
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

fs::path keepDir() {
  const fs::path keep = fs::path(VZ_BIN_DIR).parent_path() / "test-artefacts" / "board_roads";
  fs::create_directories(keep);
  return keep;
}

/// One input of the editor on a drawing diameter, and what the table then holds.
struct EditorCase {
  const char* name;
  int kr;               ///< the diameter's end surface: 2 is Ø30 («D30h7»), 4 Ø20 («D20h9»)
  const char* nominal;  ///< typed into «Номинальное значение»
  const char* lower;    ///< typed into «Нижнее отклонение»; nullptr: left as shown
  const char* box;      ///< part of the box «Установить» shows; empty: none
  bool taken;
  const char* caption;  ///< the board's name of the dimension after «Установить»
  const char* row[3];   ///< nominal, upper and lower deviation of the drawing row after the save
};

const EditorCase kEditorCases[] = {
    {"the_table_form", 2, "D30h7", nullptr, "", true, "Ø30h7", {"D30h7", "0", "-0.021"}},
    {"another_fit", 2, "30h6", nullptr, "", true, "Ø30h6", {"D30h6", "", ""}},
    // A number without a fit keeps the row's fit; the old size's deviations go.
    {"another_size", 4, "20,5", nullptr, "", true, "Ø20.5", {"D20.5h9", "", ""}},
    {"another_kind", 2, "R30", nullptr, "буква «R» задает вид размера «Радиальный»", false, "", {}},
    {"a_fits_deviation", 2, "30h7", "-0.03", "отклонения задает посадка", true, "Ø30h7", {"D30h7", "0", "-0.03"}},
};

}  // namespace

TEST(BoardFitAndNames, TheDimensionEditorOnADiameterWithAFit) {
  vz::dialogs::testing::testApp();
  using namespace vz;
  const fs::path dir = fs::temp_directory_path() / ("vz_board_fit_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path project = dir / "P.VORz";
  fs::copy_file(fs::path(VZ_SOURCE_DIR) / "EXT" / "VORTENA.ETA", project);
  ASSERT_EQ(batch(dir, project, 3), 0) << "«Расчет и генерация эскизов» by the batch line";
  vz::board_roads_e2e::takeBoardFiles(dir / "VORz.tmp", dir);
  const fs::path keep = keepDir();

  for (const EditorCase& c : kEditorCases) {
    SCOPED_TRACE(c.name);
    model::GridModel grids[model::GRID_COUNT];
    std::unique_ptr<board::ui::Tfrm_KTM> window;
    ASSERT_NO_FATAL_FAILURE(board_roads_e2e::openBoard(dir, project, grids, window));
    window->SetOperIndex(0);
    ASSERT_NE(window->KTM_CurrentFrame, nullptr);
    board::TvnvxEntDim* dim = nullptr;
    for (board::TvnvxEntity* e : window->KTM_CurrentFrame->GetEntitiesOfClass(&board::TvnvxEntDim::ClassInfo))
      if (auto* d = static_cast<board::TvnvxEntDim*>(e); d->Surf2->SurfID == c.kr) dim = d;
    ASSERT_NE(dim, nullptr);

    Boxes boxes;
    os::ScopedDialogPresenter scoped(boxes);
    bool shownAsTheTable = false, stayedOpen = false;
    // The real editor as the board opens it; the input typed, «Установить» clicked.
    board::KtmActions().Dialogs.DimEdit = [&](tables::TDimEditState& form) {
      shell::ui::Tfrm_DimEdit editor(window.get());
      editor.showState(form);
      editor.show();
      editor.adjustSize();
      const QString table = c.kr == 2 ? "30h7" : "20h9";
      shownAsTheTable = editor.edDimNom->text() == table && editor.rgDimType->checkedId() == 1;
      EXPECT_EQ(editor.edDimNom->text().toStdString(), table.toStdString()) << "the nominal with its fit";
      if (c.kr == 2 && c.taken && !c.lower) {
        EXPECT_TRUE(editor.grab().save(QString::fromStdString((keep / "dim_editor_fit_shown.png").string())));
      }
      editor.edDimNom->setText(QString::fromUtf8(c.nominal));
      if (c.lower) editor.edDimHO->setText(QString::fromUtf8(c.lower));
      for (QPushButton* b : editor.findChildren<QPushButton*>())
        if (b->text() == "Установить") b->click();
      editor.grab().save(QString::fromStdString((keep / ("dim_editor_" + std::string(c.name) + ".png")).string()));
      stayedOpen = editor.isVisible();
      editor.readState(form);
      return !stayedOpen;
    };
    board::KtmActions().KTM_PopupEntity = dim;
    board::KtmActions().ac_EntityEditExecute();
    board::KtmActions().Dialogs.DimEdit = nullptr;
    EXPECT_TRUE(shownAsTheTable);
    EXPECT_EQ(stayedOpen, !c.taken);
    if (*c.box) {
      EXPECT_TRUE(boxes.said(c.box)) << ::testing::PrintToString(boxes.texts);
    }
    if (c.taken) {
      EXPECT_EQ(dim->IDEdit ? dim->IDEdit->Caption() : std::string(), c.caption) << "the board's name of the dimension";
      ASSERT_TRUE(window->actSaveCurrentOperExecute());
      const fs::path saved = keep / ("fit_" + std::string(c.name) + ".VORz");
      ASSERT_GE(model::Write_ALL_Grids_and_Options_To_VORz_File(saved.string()), 0);
      const auto row = drawingRow(saved, 6, c.kr);
      ASSERT_FALSE(row.empty());
      EXPECT_EQ(row[2], c.row[0]);
      EXPECT_EQ(row[3], c.row[1]);
      EXPECT_EQ(row[4], c.row[2]);
      // The row saved is one the next calculation takes.
      EXPECT_EQ(batch(dir / ("again_" + std::string(c.name)), saved, 1), 0) << "the batch line calculates again";
    }
    board::Free_KTM(window.get());
    board::boardState().frm_KTM = nullptr;
    window.reset();
    model::clearTtrOperations();
    model::clearTableModels();
  }
  model::resetModelState();
  fs::remove_all(dir);
}

namespace {

/// The main window on the example shaft with «вал.dwg» in the CAD file of
/// row 020.1, the board and the joining of contours installed as the
/// program's start installs them.
class CyrillicCadFileName : public ::testing::Test {
 protected:
  CyrillicCadFileName() : m_program("vz_board_cad_name_") {}
  void SetUp() override {
    vz::shell::ui::Install_Board_Services();
    vz::cad::Install_Contour_Seq_Routines();
    vz::cad::Install_CAD_Exchange_Routines();
    m_project =
        m_program.copyExampleProjectWith("D30  , 0    , -0.021, 7    , 0.1  ,      ,      ,      ,",
                                         "D30  , 0    , -0.021, 7    , 0.1  ,      ,      , вал.dwg,", "shaft.VORz");
    ASSERT_FALSE(m_project.empty());
    vz::model::ClearProjectModified();
    m_window = std::make_unique<vz::shell::ui::Tfrm_vorMain>();
    ASSERT_GE(m_window->Open_VORz_Project(m_project.string()), 0);
    vz::shell::ui::Complete_Main_Window_Menus(*m_window);
  }
  void TearDown() override {
    m_window.reset();
    vz::shell::ui::Free_Board_Window();
    vz::shell::ui::mainWindowSeams() = {};
    vz::runs::calculationServices().replaceTTRFromDIM = nullptr;
    vz::runs::calculationServices().importTTRResults = nullptr;
    vz::dialogs::testing::cancelDialogHooks();
    vz::dialogs::Free_Dialogs_Container();
    vz::model::ClearProjectModified();
  }
  vz::shell::testing::ProgramFolder m_program;
  fs::path m_project;
  std::unique_ptr<vz::shell::ui::Tfrm_vorMain> m_window;
};

}  // namespace

TEST_F(CyrillicCadFileName, TheSketchesCalculationNamesEveryRowAndTheBoardShowsTheDimension) {
  Boxes boxes;
  vz::os::ScopedDialogPresenter scoped(boxes);
  ASSERT_EQ(m_window->acKernod_Execute(3), 0) << "«Расчет и генерация эскизов»";
  EXPECT_TRUE(boxes.texts.empty()) << ::testing::PrintToString(boxes.texts);
  // The kernel wrote the name in its code page; the tables show it in theirs.
  const std::string dim = readBytes(vz::model::modelState().KERNEL_WORK_FILES[vz::model::kwfDIM]);
  EXPECT_NE(dim.find("\xa2\xa0\xab.dwg"), std::string::npos) << "«вал.dwg» in code page 866";
  const vz::model::GridModel* g = vz::model::modelState().TABLE_GRIDS[vz::model::GRID_TTR];
  ASSERT_NE(g, nullptr);
  int rows = 0;
  for (int r = 1; r < g->rowCount(); ++r) {
    bool empty = true;
    for (int c = 1; c < g->colCount(); ++c) empty = empty && trimmed(g->cell(c, r)).empty();
    if (empty) continue;
    ++rows;
    EXPECT_FALSE(trimmed(g->cell(0, r)).empty()) << "row " << r << " named";
    if (trimmed(g->cell(1, r)) == "020.1") {
      EXPECT_EQ(trimmed(g->cell(13, r)), "вал.dwg");
    }
  }
  EXPECT_EQ(rows, 14);
  vz::board::ui::Tfrm_KTM& board = vz::shell::ui::Board_Window();
  const auto& items = board.OperItems();
  const auto op20 = std::find(items.begin(), items.end(), "Оп. 0020");
  ASSERT_NE(op20, items.end()) << ::testing::PrintToString(items);
  board.SetOperIndex(static_cast<int>(op20 - items.begin()));
  ASSERT_NE(board.KTM_CurrentFrame, nullptr);
  bool shown = false;
  for (vz::board::TvnvxEntity* e : board.KTM_CurrentFrame->GetEntitiesOfClass(&vz::board::TvnvxEntDim::ClassInfo))
    shown = shown || static_cast<vz::board::TvnvxEntDim*>(e)->DwgName == "вал.dwg";
  EXPECT_TRUE(shown) << "the board's dimension of 020.1 with its CAD file";
}
