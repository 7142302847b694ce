// The board's roads back into the project's tables, on each of the ten
// shipped examples: the example calculated with its operation sketches by
// the real programs (the workbench's batch mode and the kernel), its board
// built from the kernel's files by the workbench's own routines (no window),
// then one road taken: every frame saved without an edit, a save after a
// technology row was deleted, a dimension made on the board, a drawing
// nominal edited, an operation renamed. The tables afterwards are checked
// cell by cell against the tables before the road (the cells the road
// should change named by the test, with the texts it should give), and the
// project written from them is calculated again by the real programs: it
// ends with the exit status the project before the road ends with.

#include "board_open.h"
#include "workbench/board/board_actions.h"
#include "workbench/board/board_procedures.h"
#include "workbench/board/board_state.h"
#include "workbench/board/board_window.h"
#include "workbench/board/dim_entity.h"
#include "workbench/board/surf_entity.h"
#include "workbench/board/table_rows.h"
#include "workbench/board/tests/board_test_util.h"
#include "workbench/board/tests/board_window_test_util.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/markers.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/table_models.h"
#include "workbench/model/ttr_operations.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace vz::board {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

constexpr int kCalculation = 3;  // with the operation sketches, as the board needs

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// The project calculated by the workbench's batch mode in a folder of its
// own; its exit status.
int calculate(const fs::path& folder, const fs::path& project) {
  fs::create_directories(folder / "cfg");
  const fs::path p = folder / "P.VORz";
  if (project != p) fs::copy_file(project, p, fs::copy_options::overwrite_existing);
  const std::string cmd =
      "cd " + quoted(folder.string()) + " && HOME=" + quoted((folder / "cfg").string()) +
      " XDG_CONFIG_HOME=" + quoted((folder / "cfg").string()) + " TMPDIR=" + quoted((folder / "cfg").string()) +
      " QT_QPA_PLATFORM=offscreen " + quoted(std::string(VZ_BIN_DIR) + "/vortena-z") +
      " --load-prepare-tkr-ttr=" + quoted(p.string()) + " --exec-kernod-silence=" + std::to_string(kCalculation) +
      " </dev/null >" + quoted((folder / "out.txt").string()) + " 2>&1";
  const int st = std::system(cmd.c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

using testing::TestWindow;

class BoardRoads : public testing::BoardTest, public ::testing::WithParamInterface<const char*> {
 protected:
  BoardRoads() {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("vz_board_roads_" + std::string(GetParam()) + "_" + std::to_string(rd()));
    fs::create_directories(dir);
    original = dir / "original" / "P.VORz";
    fs::create_directories(original.parent_path());
    fs::copy_file(fs::path(VZ_SOURCE_DIR) / "EXT" / ("VORTENA." + std::string(GetParam())), original);
  }
  ~BoardRoads() override {
    testing::freeBoardAndTables(window);
    std::error_code ec;
    if (!std::getenv("VZ_KEEP_BOARD_ROADS")) fs::remove_all(dir, ec);
  }

  // The project into the tables, the board from the kernel's files of the
  // calculation of the original.
  void open(const fs::path& project) {
    Free_KTM(&window);
    model::clearTtrOperations();
    model::resetModelState();
    model::Reset_VORz_Files_State();
    model::Reset_Options_State();
    model::Init_Options_At_Program_Start();
    for (int i = 0; i < model::GRID_COUNT; ++i) {
      grids[i].setRowCount(2);
      grids[i].clearAllCells();
      model::setupTableGrid(grids[i], i);
      model::modelState().TABLE_GRIDS[static_cast<std::size_t>(i)] = &grids[i];
    }
    ASSERT_EQ(model::Read_ALL_Grids_and_Options_From_VORz_File(project.string()), model::VORZ_OK);
    ASSERT_TRUE(Create_KTM_via_ProjectFiles(&window, (dir / "board" / "VORTENA").string(), false, false));
    SetSwapFileStem((dir / "swap" / "VORTENA").string());
    fs::create_directories(dir / "swap");
    presenter.shown.clear();
  }

  std::vector<Rows> tables() {
    std::vector<Rows> t;
    for (int g : {model::GRID_SURF, model::GRID_TKR, model::GRID_TTR}) {
      Rows rows;
      for (int r = 1; r < grids[g].rowCount(); ++r) rows.push_back(grids[g].rowCells(r));
      t.push_back(std::move(rows));
    }
    return t;
  }

  fs::path write(const std::string& name) {
    const fs::path p = dir / name / "P.VORz";
    fs::create_directories(p.parent_path());
    EXPECT_GE(model::Write_ALL_Grids_and_Options_To_VORz_File(p.string()), 0);
    return p;
  }

  void select(int index) { window.SetOperIndex(index); }

  int frameIndex(std::int32_t nop) {
    for (int i = 0; i < window.KTM_Model->FrameCount(); ++i)
      if (window.KTM_Model->ModelFrame(i)->OperNum == nop) return i;
    return -1;
  }

  // The operation of each technology row as the test reads column 1.
  std::vector<int> operationsOf(const Rows& ttr) {
    std::vector<int> ops;
    int last = 0;
    for (const auto& row : ttr) {
      std::string s = row[1];
      s.erase(0, s.find_first_not_of(' '));
      if (!s.empty() && std::isdigit(static_cast<unsigned char>(s[0]))) last = std::atoi(s.c_str());
      ops.push_back(last);
    }
    return ops;
  }

  // The batch run's output of a calculation in the folder.
  std::string output(const std::string& name) {
    std::ifstream in(dir / name / "out.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The tables written and calculated, where the technology row `row` holds
  // a size left to the kernel ("D*", "L*"). A preparation that does not
  // take that form yet stops before the kernel ("Номинал размера не
  // является числом"): the kernel's verdict is then asked of a copy whose
  // cell gives the kernel the same values in a form the preparation takes,
  // the kind letter with 0 (the kernel's reader gives both the nominal 0
  // with the kind's factor). The status of the run that reached the kernel.
  int calculateLeftToKernel(const std::string& name, int row) {
    const int st = calculate(dir / name, write(name));
    if (output(name).find("Номинал размера не является числом") == std::string::npos) return st;
    const std::string cell = grids[model::GRID_TTR].cell(6, row);
    if (cell.size() != 2 || cell[1] != '*') return st;
    grids[model::GRID_TTR].setCell(6, row, cell.substr(0, 1) + "0");
    const int twin = calculate(dir / (name + "_kernel"), write(name + "_kernel"));
    grids[model::GRID_TTR].setCell(6, row, cell);
    lastOutput = output(name + "_kernel");
    return twin;
  }

  fs::path dir, original;
  model::GridModel grids[model::GRID_COUNT];
  TestWindow window;
  std::string lastOutput;
};

// The cells in which two sets of tables differ, as (table, row, column),
// with the text afterwards ("<none>" for a cell that is not there).
std::map<std::tuple<int, int, int>, std::string> differences(const std::vector<Rows>& a, const std::vector<Rows>& b) {
  std::map<std::tuple<int, int, int>, std::string> out;
  for (std::size_t t = 0; t < a.size(); ++t)
    for (std::size_t r = 0; r < std::max(a[t].size(), b[t].size()); ++r) {
      const std::size_t cols = std::max(r < a[t].size() ? a[t][r].size() : 0, r < b[t].size() ? b[t][r].size() : 0);
      for (std::size_t c = 0; c < cols; ++c) {
        const std::string x = r < a[t].size() && c < a[t][r].size() ? a[t][r][c] : "<none>";
        const std::string y = r < b[t].size() && c < b[t][r].size() ? b[t][r][c] : "<none>";
        if (x != y) out[{static_cast<int>(t), static_cast<int>(r), static_cast<int>(c)}] = y;
      }
    }
  return out;
}

constexpr int kTtr = 2, kTkr = 1;

TEST_P(BoardRoads, EveryRoadKeepsTheProjectWhole) {
  const int status = calculate(original.parent_path(), original);
  ASSERT_TRUE(fs::exists(dir / "original" / "VORz.tmp" / "VORTENA.CTR")) << "status " << status;
  ASSERT_TRUE(fs::exists(dir / "original" / "VORz.tmp" / "VORTENA.DIM"));
  // The kernel's files kept apart: opening a project clears its work folder.
  vz::board_roads_e2e::takeBoardFiles(dir / "original" / "VORz.tmp", dir);

  {
    SCOPED_TRACE("every frame saved without an edit");
    open(original);
    const auto before = tables();
    for (int i = 0; i < window.KTM_Model->FrameCount(); ++i) {
      SCOPED_TRACE(window.OperItems()[static_cast<std::size_t>(i)]);
      select(i);
      window.actSaveCurrentOperExecute();
    }
    EXPECT_EQ(differences(before, tables()), (std::map<std::tuple<int, int, int>, std::string>{}));
    EXPECT_EQ(calculate(dir / "unedited", write("unedited")), status);
  }

  // The operations with rows in the table (the blank's 0 left out), in order.
  open(original);
  const std::vector<int> ops = operationsOf(tables()[kTtr]);
  std::vector<int> operations;
  for (int op : ops)
    if (op > 0 && frameIndex(op) >= 0 && (operations.empty() || operations.back() != op)) operations.push_back(op);
  ASSERT_FALSE(operations.empty());

  {
    SCOPED_TRACE("a technology row deleted, then its operation's frame saved");
    const int op = operations.back();
    open(original);
    const std::vector<int> rowOps = operationsOf(tables()[kTtr]);
    int row = 0;
    for (std::size_t r = 0; r < rowOps.size(); ++r)
      if (rowOps[r] == op && grids[model::GRID_TTR].cell(0, static_cast<int>(r) + 1) != "*")
        row = static_cast<int>(r) + 1;
    ASSERT_GT(row, 0);
    // The last row of the operation: the next one starts another or ends the table.
    if (row + 1 < grids[model::GRID_TTR].rowCount() && grids[model::GRID_TTR].cell(1, row + 1).empty() &&
        !grids[model::GRID_TTR].cell(1, row).empty())
      grids[model::GRID_TTR].setCell(1, row + 1, grids[model::GRID_TTR].cell(1, row));
    grids[model::GRID_TTR].deleteRow(row);
    const auto before = tables();
    const int statusBefore = calculate(dir / "deleted_before", write("deleted_before"));
    select(frameIndex(op));
    window.actSaveCurrentOperExecute();
    EXPECT_EQ(differences(before, tables()), (std::map<std::tuple<int, int, int>, std::string>{}));
    EXPECT_EQ(calculate(dir / "deleted", write("deleted")), statusBefore);
  }

  {
    SCOPED_TRACE("a dimension taken off the board and made again with the palette");
    const int op = operations.front();
    open(original);
    select(frameIndex(op));
    TvnvxSurfs_and_DimsOperFrame* f = window.KTM_CurrentFrame;
    TvnvxEntDim* old = nullptr;
    for (TvnvxEntity* e : f->GetEntitiesOfClass(&TvnvxEntDim::ClassInfo)) {
      auto* d = static_cast<TvnvxEntDim*>(e);
      if (!old && d->DimType == NEW_DIM_TYPE && d->Surf1 && d->Surf2 && d->Surf1 != d->Surf2) old = d;
    }
    if (old) {
      const std::int32_t nr = old->Surf1->SurfID, kr = old->Surf2->SurfID;
      const std::string nom = old->Nom, bo = old->BO, ho = old->HO;
      // The row of that dimension: the test finds it by its surfaces among the operation's rows.
      const auto before = tables();
      const std::vector<int> rowOps = operationsOf(before[kTtr]);
      int row = -1;
      for (std::size_t r = 0; r < before[kTtr].size(); ++r)
        if (rowOps[r] == op && before[kTtr][r][0] != "*" && before[kTtr][r][4] == std::to_string(nr) &&
            before[kTtr][r][5] == std::to_string(kr))
          row = static_cast<int>(r);
      ASSERT_GE(row, 0);
      // The user types what the table gave the dimension taken off: its
      // values, its grade and its minimal allowance.
      const std::string it = before[kTtr][static_cast<std::size_t>(row)][9];
      const std::string zmin = before[kTtr][static_cast<std::size_t>(row)][10];
      f->RemoveEntity(old);
      TvnvxEntDim* made = f->AddDimension(f->FindSurfByID(nr), f->FindSurfByID(kr));
      ASSERT_NE(made, nullptr);
      KtmActions().Dialogs.DimEdit = [&](tables::TDimEditState& form) {
        form.edDimNom = nom;
        form.edDimBO = bo;
        form.edDimHO = ho;
        form.edIT = it;
        form.edZmin = zmin;
        return true;
      };
      KtmActions().KTM_PopupEntity = made;
      KtmActions().ac_EntityEditExecute();
      window.actSaveCurrentOperExecute();
      const auto after = tables();
      // The old row went, the new one is the operation's last, live, with
      // the surfaces and values typed; every other row is as it was.
      Rows expectedOthers = before[kTtr];
      expectedOthers.erase(expectedOthers.begin() + row);
      const std::vector<int> afterOps = operationsOf(after[kTtr]);
      int last = -1;
      for (std::size_t r = 0; r < after[kTtr].size(); ++r)
        if (afterOps[r] == op) last = static_cast<int>(r);
      ASSERT_GE(last, 0);
      const auto& made_row = after[kTtr][static_cast<std::size_t>(last)];
      EXPECT_EQ(made_row[0], "");
      EXPECT_EQ(made_row[4], std::to_string(nr));
      EXPECT_EQ(made_row[5], std::to_string(kr));
      EXPECT_EQ(made_row[9], it);
      EXPECT_EQ(made_row[10], zmin);
      // The operation as its other rows write it, with a step.
      std::string opText;
      for (std::size_t r = 0; r < before[kTtr].size() && opText.empty(); ++r)
        if (rowOps[r] == op && !before[kTtr][r][1].empty())
          opText = before[kTtr][r][1].substr(0, before[kTtr][r][1].find('.'));
      EXPECT_EQ(made_row[1].substr(0, opText.size() + 1), opText + ".") << made_row[1];
      for (const std::string& cell : made_row) EXPECT_EQ(cell.find("-11111"), std::string::npos) << cell;
      Rows afterOthers = after[kTtr];
      afterOthers.erase(afterOthers.begin() + last);
      EXPECT_EQ(afterOthers, expectedOthers);
      EXPECT_EQ(after[0], before[0]);
      EXPECT_EQ(after[1], before[1]);
      EXPECT_EQ(calculate(dir / "made", write("made")), status);
      KtmActions().Dialogs.DimEdit = nullptr;
    }
  }

  // A dimension of the first operation taken off the board and made again
  // with the palette between the same surfaces, saved without an edit; then
  // again with its allowance taken away in the editor. The row made holds
  // what the board knows (spelled out here from the tables: a diameter when
  // one surface is the axis, the size left to the kernel, the operation's
  // grade 14 and allowance 0.2, nothing of the board's own placement); the
  // project calculates as the original does; and a row the save names as
  // one a calculation stops at is one the kernel stops at. A length whose
  // start the editor then sets to its end surface is named at the save as a
  // dimension from a surface to itself, and the kernel refuses it so.
  int madeRoads = 0;
  for (const bool diameter : {false, true})
    for (const int road : {0, 1, 2}) {
      const bool withoutAllowance = road == 1, sameSurface = road == 2;
      if (sameSurface && diameter) continue;  // a diameter's own surface pair is the kernel's form
      SCOPED_TRACE(diameter ? "a diameter" : "a length");
      SCOPED_TRACE(withoutAllowance ? "made again with the palette, its allowance taken away"
                   : sameSurface    ? "made again with the palette, its start set to its end surface"
                                    : "a dimension taken off the board and made again with the palette, unedited");
      const int op = operations.front();
      open(original);
      select(frameIndex(op));
      TvnvxSurfs_and_DimsOperFrame* f = window.KTM_CurrentFrame;
      const auto before = tables();
      const std::vector<int> rowOps = operationsOf(before[kTtr]);
      // The operation's first row of a length (or of a diameter) between two
      // surfaces the frame shows, and its dimension on the board.
      int row = -1;
      TvnvxEntDim* old = nullptr;
      for (std::size_t r = 0; r < before[kTtr].size() && !old; ++r) {
        const auto& cells = before[kTtr][r];
        if (rowOps[r] != op || cells[0] == "*" || cells[4] == cells[5] || cells[6].empty()) continue;
        if (diameter ? cells[6][0] != 'D' : !std::isdigit(static_cast<unsigned char>(cells[6][0]))) continue;
        for (TvnvxEntity* e : f->GetEntitiesOfClass(&TvnvxEntDim::ClassInfo))
          if (TechnologyRowOfDimension(*static_cast<TvnvxEntDim*>(e), grids[model::GRID_TTR]) ==
              static_cast<int>(r) + 1)
            old = static_cast<TvnvxEntDim*>(e), row = static_cast<int>(r);
      }
      if (!old) continue;
      const auto& was = before[kTtr][static_cast<std::size_t>(row)];
      TvnvxEntSurf* s1 = f->FindSurfByID(std::atoi(was[4].c_str()));
      TvnvxEntSurf* s2 = f->FindSurfByID(std::atoi(was[5].c_str()));
      if (!s1 || !s2) continue;
      ++madeRoads;
      // The axis as the surfaces table gives it: type 4, shown as "ОСЬ".
      bool fromAxis = false;
      for (const auto& surf : before[0])
        if ((surf[1] == was[4] || surf[1] == was[5]) && (surf[2] == "4" || surf[2] == "ОСЬ")) fromAxis = true;
      f->RemoveEntity(old);
      TvnvxEntDim* made = f->AddDimension(s1, s2);
      ASSERT_NE(made, nullptr);
      if (withoutAllowance || sameSurface) {
        KtmActions().Dialogs.DimEdit = [sameSurface](tables::TDimEditState& form) {
          if (sameSurface) form.edSurfNR = form.edSurfKR;
          else form.edZmin.clear();
          return true;
        };
        KtmActions().KTM_PopupEntity = made;
        KtmActions().ac_EntityEditExecute();
        KtmActions().Dialogs.DimEdit = nullptr;
      }
      presenter.shown.clear();
      window.actSaveCurrentOperExecute();
      const auto after = tables();
      const std::vector<int> afterOps = operationsOf(after[kTtr]);
      // The new row: the one of the operation that the table did not have.
      Rows expectedOthers = before[kTtr];
      expectedOthers.erase(expectedOthers.begin() + row);
      const std::string start = sameSurface ? was[5] : was[4];
      int at = -1;
      for (std::size_t r = 0; r < after[kTtr].size() && at < 0; ++r)
        if (afterOps[r] == op && after[kTtr][r][4] == start && after[kTtr][r][5] == was[5]) at = static_cast<int>(r);
      ASSERT_GE(at, 0);
      std::vector<std::string> madeRow = after[kTtr][static_cast<std::size_t>(at)];
      // The operation as its other rows write it, with a step.
      const std::string step = madeRow[1];
      std::string opText;
      for (std::size_t r = 0; r < before[kTtr].size() && opText.empty(); ++r)
        if (rowOps[r] == op && !before[kTtr][r][1].empty())
          opText = before[kTtr][r][1].substr(0, before[kTtr][r][1].find('.'));
      EXPECT_EQ(step.substr(0, opText.size() + 1), opText + ".") << step;
      std::vector<std::string> expected(19);
      expected[1] = step;
      expected[4] = start;
      expected[5] = was[5];
      expected[6] = fromAxis ? "D*" : "L*";
      expected[9] = "14";
      expected[10] = withoutAllowance ? "" : "0.2";
      EXPECT_EQ(madeRow, expected);
      Rows afterOthers = after[kTtr];
      afterOthers.erase(afterOthers.begin() + at);
      EXPECT_EQ(afterOthers, expectedOthers);
      EXPECT_EQ(after[0], before[0]);
      EXPECT_EQ(after[1], before[1]);
      const bool named = presenter.saw(MSG_MADE_ROWS_LACK) && presenter.saw("строка " + std::to_string(at + 1) + " ");
      if (road == 0) {
        EXPECT_FALSE(named);
      }
      if (sameSurface) {
        EXPECT_TRUE(named);
        EXPECT_TRUE(presenter.saw("поверхности " + was[5] + "–" + was[5] +
                                  "): начальная и конечная поверхности совпадают (" + was[5] + ")"));
      }
      lastOutput.clear();
      const std::string name =
          std::string(diameter ? "diameter_" : "length_") + (withoutAllowance ? "made_without_allowance"
                                                             : sameSurface    ? "made_to_itself"
                                                                              : "made_unedited");
      const int st = calculateLeftToKernel(name, at + 1);
      const std::string out = lastOutput.empty() ? output(name) : lastOutput;
      if (named) {
        EXPECT_NE(out.find(sameSurface ? "T659" : "T145"), std::string::npos)
            << "the save named the row, the kernel took it: " << out;
      } else {
        EXPECT_EQ(st, status) << out;
      }
    }
  EXPECT_GT(madeRoads, 0) << "no dimension of the first operation was made again";

  {
    SCOPED_TRACE("a drawing nominal edited");
    open(original);
    select(0);
    const auto before = tables();
    TvnvxEntDim* dim = nullptr;
    for (TvnvxEntity* e : window.KTM_CurrentFrame->GetEntitiesOfClass(&TvnvxEntDim::ClassInfo)) {
      auto* d = static_cast<TvnvxEntDim*>(e);
      if (!dim && d->DimType == NEW_DIM_TYPE && std::atof(d->Nom.c_str()) > 1) dim = d;
    }
    ASSERT_NE(dim, nullptr);
    // The drawing row of that dimension, found by its end surface and nominal.
    int row = -1;
    for (std::size_t r = 0; r < before[kTkr].size(); ++r)
      if (before[kTkr][r][0] != "*" && before[kTkr][r][2] == std::to_string(dim->Surf2->SurfID) &&
          std::atof(before[kTkr][r][3].c_str()) == std::atof(dim->Nom.c_str()))
        row = static_cast<int>(r);
    ASSERT_GE(row, 0);
    const std::string was = before[kTkr][static_cast<std::size_t>(row)][3];
    KtmActions().Dialogs.DimEdit = [&](tables::TDimEditState& form) {
      form.edDimNom = was + "1";  // 40 -> 401 would be absurd: one more decimal instead
      if (was.find('.') == std::string::npos) form.edDimNom = was + ".01";
      return true;
    };
    const std::string typed = was.find('.') == std::string::npos ? was + ".01" : was + "1";
    KtmActions().KTM_PopupEntity = dim;
    KtmActions().ac_EntityEditExecute();
    window.actSaveCurrentOperExecute();
    EXPECT_EQ(differences(before, tables()),
              (std::map<std::tuple<int, int, int>, std::string>{{{kTkr, row, 3}, typed}}));
    KtmActions().Dialogs.DimEdit = nullptr;
    EXPECT_EQ(calculate(dir / "nominal", write("nominal")), status);
  }

  {
    // A fitted drawing nominal given another number keeps its fit, and the
    // deviations written for the old number are left for the fit to give.
    SCOPED_TRACE("a fitted drawing nominal edited");
    open(original);
    select(0);
    const auto before = tables();
    const std::regex fitted(R"(([A-Za-z]*)([0-9]+(\.[0-9]+)?)([A-Za-z]+[0-9]+))");
    int row = -1;
    std::smatch m;
    std::string nominal;
    for (std::size_t r = 0; r < before[kTkr].size() && row < 0; ++r)
      if (before[kTkr][r][0] != "*" && std::regex_match(nominal = before[kTkr][r][3], m, fitted) &&
          std::atof(m[2].str().c_str()) > 1)
        row = static_cast<int>(r);
    if (row >= 0) {
      const auto& was = before[kTkr][static_cast<std::size_t>(row)];
      TvnvxEntDim* dim = nullptr;
      for (TvnvxEntity* e : window.KTM_CurrentFrame->GetEntitiesOfClass(&TvnvxEntDim::ClassInfo)) {
        auto* d = static_cast<TvnvxEntDim*>(e);
        if (!dim && d->Surf2 && std::to_string(d->Surf2->SurfID) == was[2] &&
            std::atof(d->Nom.c_str()) == std::atof(m[2].str().c_str()))
          dim = d;
      }
      ASSERT_NE(dim, nullptr) << nominal;
      const std::string number = std::to_string(std::atoi(m[2].str().c_str()) + 1);
      KtmActions().Dialogs.DimEdit = [&](tables::TDimEditState& form) {
        form.edDimNom = number;
        return true;
      };
      KtmActions().KTM_PopupEntity = dim;
      KtmActions().ac_EntityEditExecute();
      window.actSaveCurrentOperExecute();
      std::map<std::tuple<int, int, int>, std::string> expected{{{kTkr, row, 3}, m[1].str() + number + m[4].str()}};
      for (int c : {4, 5})
        if (!was[static_cast<std::size_t>(c)].empty()) expected[{kTkr, row, c}] = "";
      EXPECT_EQ(differences(before, tables()), expected);
      KtmActions().Dialogs.DimEdit = nullptr;
      EXPECT_EQ(calculate(dir / "fitted", write("fitted")), status);
    }
  }

  {
    SCOPED_TRACE("the last operation renamed");
    open(original);
    const int op = operations.back();
    select(frameIndex(op));
    const auto before = tables();
    const int renamed = op + 1;
    std::map<std::tuple<int, int, int>, std::string> expected;
    const std::vector<int> rowOps = operationsOf(before[kTtr]);
    for (std::size_t r = 0; r < before[kTtr].size(); ++r) {
      const std::string& cell = before[kTtr][r][1];
      if (rowOps[r] != op || cell.empty()) continue;
      // The digits replaced, as many as there were, the step after them kept.
      const std::size_t b = cell.find_first_of("0123456789");
      const std::size_t e = cell.find_first_not_of("0123456789", b);
      const std::size_t n = (e == std::string::npos ? cell.size() : e) - b;
      std::string digits = std::to_string(renamed);
      while (digits.size() < n) digits.insert(0, "0");
      expected[{kTtr, static_cast<int>(r), 1}] = cell.substr(0, b) + digits + cell.substr(b + n);
    }
    ASSERT_FALSE(expected.empty());
    ASSERT_TRUE(window.actRenameOperEditButtonExecute(std::to_string(renamed)));
    EXPECT_EQ(differences(before, tables()), expected);
    EXPECT_EQ(calculate(dir / "renamed", write("renamed")), status);
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, BoardRoads,
                         ::testing::Values("ETA", "ETC", "ETF", "ETPR1", "ET3", "ETP", "ETK", "ETCONE", "ETADDSURF",
                                           "ET3D"));

}  // namespace
}  // namespace vz::board
