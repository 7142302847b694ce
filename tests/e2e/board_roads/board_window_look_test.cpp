// The board window and the dimension editor as the user sees them, on the
// example shaft after a real calculation with sketches: the board's real
// window built from the kernel's files and grabbed, the operation frame
// saved unedited and after one edit made in the real editor window (grabbed
// with the values the board hands it), the project written and compared,
// line by line, with the one opened. The pictures and the written projects
// are kept in the build's test-artefacts/board_roads to be looked at.

#include "workbench/board/board_actions.h"
#include "workbench/board/board_procedures.h"
#include "workbench/board/board_state.h"
#include "workbench/board/dim_entity.h"
#include "workbench/board/surf_entity.h"
#include "workbench/board/ui/ktm_window.h"
#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/table_models.h"
#include "workbench/model/ttr_operations.h"
#include "workbench/shell/ui/record_editor_windows.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
std::vector<std::string> technologyLines(const fs::path& p) {
  std::vector<std::string> out;
  bool in = false;
  for (const std::string& l : linesOf(p)) {
    if (!l.empty() && l[0] == '[') in = l == "[dimsPARAM.T]";
    else if (in && !l.empty() && l[0] != ';') out.push_back(l.substr(l.find('=') + 1));
  }
  return out;
}

TEST(BoardWindowLook, TheBoardAndTheEditorOverTheExampleShaft) {
  vz::dialogs::testing::testApp();
  const fs::path dir = fs::temp_directory_path() / ("vz_board_look_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "cfg");
  const fs::path project = dir / "P.VORz";
  fs::copy_file(fs::path(VZ_SOURCE_DIR) / "EXT" / "VORTENA.ETA", project);
  const std::string cmd = "cd " + quoted(dir.string()) + " && HOME=" + quoted((dir / "cfg").string()) +
                          " XDG_CONFIG_HOME=" + quoted((dir / "cfg").string()) + " TMPDIR=" +
                          quoted((dir / "cfg").string()) + " QT_QPA_PLATFORM=offscreen " +
                          quoted(std::string(VZ_BIN_DIR) + "/vortena-z") + " --load-prepare-tkr-ttr=" +
                          quoted(project.string()) + " --exec-kernod-silence=3 </dev/null >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  fs::create_directories(dir / "board");
  for (const char* ext : {".CTR", ".DIM", ".OPT"})
    fs::copy_file(dir / "VORz.tmp" / ("VORTENA" + std::string(ext)), dir / "board" / ("VORTENA" + std::string(ext)));
  const fs::path keep = fs::path(VZ_BIN_DIR).parent_path() / "test-artefacts" / "board_roads";
  fs::create_directories(keep);

  using namespace vz;
  model::resetModelState();
  model::Init_Options_At_Program_Start();
  model::GridModel grids[model::GRID_COUNT];
  for (int i = 0; i < model::GRID_COUNT; ++i) {
    model::setupTableGrid(grids[i], i);
    model::modelState().TABLE_GRIDS[static_cast<std::size_t>(i)] = &grids[i];
  }
  ASSERT_EQ(model::Read_ALL_Grids_and_Options_From_VORz_File(project.string()), model::VORZ_OK);
  auto window = std::make_unique<board::ui::Tfrm_KTM>();
  board::boardState().frm_KTM = window.get();
  ASSERT_TRUE(board::Create_KTM_via_ProjectFiles(window.get(), (dir / "board" / "VORTENA").string(), false, false));
  board::SetSwapFileStem((dir / "swap" / "VORTENA").string());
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
  board::Free_KTM(window.get());
  board::boardState().frm_KTM = nullptr;
  window.reset();
  model::clearTtrOperations();
  model::clearTableModels();
  model::resetModelState();
  fs::remove_all(dir);
}

}  // namespace
