// A board dimension and its row of the technology table when the kernel's
// record carries no step of its own (step 0: the kernel's record of a row
// written without one), on the example shaft (the board built
// from the kernel's files of a real run, kept in tests/data/save_frame): the
// record fits the row of its surfaces whatever step the table gives, so the
// dimension editor shows the row's grade and minimal allowance, not the
// kernel's computed ones, and a save of the frame writes the edited nominal
// into that row, where it stands. A record whose step is another than the
// row's is not the row's.

#include "workbench/board/board_actions.h"
#include "workbench/board/board_procedures.h"
#include "workbench/board/board_state.h"
#include "workbench/board/board_window.h"
#include "workbench/board/dim_entity.h"
#include "workbench/board/surf_entity.h"
#include "workbench/board/tests/board_test_util.h"
#include "workbench/board/tests/board_window_test_util.h"
#include "workbench/board/tests/example_project.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/model/table_models.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace vz::board {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

const fs::path kData = testing::exampleData();

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

Rows rowsOf(const model::GridModel& g) {
  Rows rows;
  for (int r = 1; r < g.rowCount(); ++r) rows.push_back(g.rowCells(r));
  return rows;
}

class RecordStep : public testing::BoardTest {
 protected:
  RecordStep() { dir = testing::makeExampleProject("vz_record_step_", grids, project, {".CTR", ".OPT"}); }
  ~RecordStep() override {
    testing::freeBoardAndTables(window);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // The kernel's records, the one of 015.4 (1 -> 5, step 4) with its step
  // or as the kernel writes a row without one (step 0); the project in the
  // tables, the board from the files.
  void open(bool recordStep) {
    std::string dim = readAll(kData / "example.DIM");
    if (!recordStep) {
      const std::string was = "(\"SEQNO\" .       4 )";
      const std::size_t at =
          dim.find(was, dim.find("(\"NR\" .       1 )(\"KR\" .       5 )", dim.find("(\"NOP\" .      15 )")));
      ASSERT_NE(at, std::string::npos) << "the record of 015.4 has its step in the fixture";
      dim.replace(at, was.size(), "(\"SEQNO\" .       0 )");
    }
    std::ofstream(dir / "board" / "VORTENA.DIM", std::ios::binary) << dim;
    ASSERT_EQ(model::Read_ALL_Grids_and_Options_From_VORz_File(project), model::VORZ_OK);
    ASSERT_TRUE(Create_KTM_via_ProjectFiles(&window, (dir / "board" / "VORTENA").string(), false, false));
    SetSwapFileStem((dir / "swap").string());
  }

  void selectOperation15() {
    const auto& items = window.OperItems();
    const auto it = std::find(items.begin(), items.end(), "Оп. 0015");
    ASSERT_NE(it, items.end());
    window.SetOperIndex(static_cast<int>(it - items.begin()));
  }

  TvnvxEntDim* dimension(int nr, int kr) {
    for (TvnvxEntity* e : window.KTM_CurrentFrame->GetEntitiesOfClass(&TvnvxEntDim::ClassInfo))
      if (auto* d = static_cast<TvnvxEntDim*>(e);
          d->Surf1 && d->Surf2 && d->Surf1->SurfID == nr && d->Surf2->SurfID == kr)
        return d;
    return nullptr;
  }

  fs::path dir;
  std::string project;
  model::GridModel grids[model::GRID_COUNT];
  testing::TestWindow window;
};

// The example's row 015.4 gives grade 11 and Zmin 0.3; the kernel's record of
// it the computed "h" and 0.60.
TEST_F(RecordStep, ARecordWithoutAStepIsTheRowOfItsSurfacesWhateverStepTheTableGives) {
  struct Case {
    const char* what;
    bool recordStep;   // the record carries its step 4
    const char* step;  // the row's step cell
    bool tableRow;     // the record is the row's
  };
  const Case cases[] = {
      {"both with step 4", true, "015.4", true},
      {"the record without a step, the row 015.4", false, "015.4", true},
      {"the record without a step, the row 015.7", false, "015.7", true},
      {"the record's step 4, the row's 5", true, "015.5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(open(c.recordStep));
    model::GridModel& ttr = grids[model::GRID_TTR];
    int row = 0;
    for (int r = 1; r < ttr.rowCount(); ++r)
      if (ttr.cell(1, r) == "015.4") row = r;
    ASSERT_GT(row, 0);
    ttr.setCell(1, row, c.step);
    ASSERT_EQ(ttr.rowCells(row)[5], "5");
    Rows expected = rowsOf(ttr);
    expected[static_cast<std::size_t>(row - 1)][6] = "119.8";
    selectOperation15();
    TvnvxEntDim* dim = dimension(1, 5);
    ASSERT_NE(dim, nullptr);
    tables::TDimEditState shown;
    KtmActions().Dialogs.DimEdit = [&](tables::TDimEditState& form) {
      shown = form;
      form.edDimNom = "119.8";
      return true;
    };
    KtmActions().KTM_PopupEntity = dim;
    KtmActions().ac_EntityEditExecute();
    EXPECT_EQ(shown.edIT, c.tableRow ? "11" : "h");
    EXPECT_EQ(shown.edZmin, c.tableRow ? "0.3" : "0.60");
    EXPECT_FALSE(shown.computedIT);
    EXPECT_FALSE(shown.computedZmin);
    if (c.tableRow) {
      // The edited nominal goes into the row where it stands; nothing else changes.
      ASSERT_TRUE(window.actSaveCurrentOperExecute());
      EXPECT_EQ(rowsOf(ttr), expected);
    }
    Free_KTM(&window);
  }
}

}  // namespace
}  // namespace vz::board
