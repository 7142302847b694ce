// The board window's save of the frame shown back into the project's
// tables, on the example shaft: its project read into the tables, its board
// built from the kernel's files of a real run with sketches (kept in
// tests/data/save_frame), one dimension edited on the board as the popup's
// edit does it. The rows expected are read from the kernel's dimension file
// by the test's own reader, not by the workbench's.

#include "workbench/board/board_actions.h"
#include "workbench/board/board_procedures.h"
#include "workbench/board/board_state.h"
#include "workbench/board/board_window.h"
#include "workbench/board/dim_entity.h"
#include "workbench/board/entity_dialogs.h"
#include "workbench/board/surf_entity.h"
#include "workbench/board/table_rows.h"
#include "workbench/board/tests/board_test_util.h"
#include "workbench/board/tests/board_window_test_util.h"
#include "workbench/board/tests/example_project.h"
#include "workbench/cad/contour_sequences.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/markers.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/table_models.h"
#include "workbench/model/ttr_operations.h"
#include "workbench/model/work_folder_lock.h"
#include "workbench/os/log.h"
#include "workbench/runs/kernel_model.h"
#include "workbench/runs/model_preparation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

namespace vz::board {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

const fs::path kData = testing::exampleData();

using testing::TestWindow;

// ---- the test's own reading of the kernel's records and of the tables ----

struct Record {
  int nop = 0, nr = 0, kr = 0, seq = 0;
  double nom = 0, bo = 0, ho = 0;
};

std::string field(const std::string& line, const std::string& key) {
  const std::regex re("\\(\"" + key + "\" \\. *\"?([^\")]*)\"? *\\)");
  std::smatch m;
  return std::regex_search(line, m, re) ? m[1].str() : std::string();
}

// A cell or record text as a number: its letter prefix (D, R, ...) left out,
// an empty text 0.
double number(std::string s) {
  while (!s.empty() && (std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == ' ')) s.erase(0, 1);
  return s.empty() ? 0.0 : std::strtod(s.c_str(), nullptr);
}

std::vector<Record> kernelRecords(int nop) {
  std::vector<Record> out;
  std::ifstream in(kData / "example.DIM");
  for (std::string line; std::getline(in, line);) {
    Record r;
    r.nop = std::atoi(field(line, "NOP").c_str());
    if (r.nop != nop || std::atoi(field(line, "DTYPE").c_str()) == 7) continue;
    r.nr = std::atoi(field(line, "NR").c_str());
    r.kr = std::atoi(field(line, "KR").c_str());
    r.seq = std::atoi(field(line, "SEQNO").c_str());
    r.nom = number(field(line, "NOM"));
    r.bo = number(field(line, "BO"));
    r.ho = number(field(line, "HO"));
    out.push_back(r);
  }
  return out;
}

Rows rowsOf(const model::GridModel& g) {
  Rows rows;
  for (int r = 1; r < g.rowCount(); ++r) rows.push_back(g.rowCells(r));
  return rows;
}

bool blank(const std::vector<std::string>& row) {
  for (std::size_t c = 1; c < row.size(); ++c)
    if (!row[c].empty()) return false;
  return true;
}

// The data rows: the empty row a table ends with left out.
Rows dataRowsOf(const model::GridModel& g) {
  Rows rows = rowsOf(g);
  while (!rows.empty() && blank(rows.back())) rows.pop_back();
  return rows;
}

// The operation of each technology row as its column 1 reads: the number
// before any ".step"; an empty cell continues the row above.
std::vector<int> operationsOf(const Rows& rows) {
  std::vector<int> ops;
  int last = 0;
  for (const auto& row : rows) {
    std::string s = row.size() > 1 ? row[1] : std::string();
    s.erase(0, s.find_first_not_of(' '));
    if (!s.empty()) last = std::atoi(s.substr(0, s.find('.')).c_str());
    ops.push_back(last);
  }
  return ops;
}

// The rows of the other operations (blank rows left out), in table order.
Rows withoutOperation(const Rows& rows, int nop) {
  const std::vector<int> ops = operationsOf(rows);
  Rows out;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (ops[i] != nop && !blank(rows[i])) out.push_back(rows[i]);
  return out;
}

Rows ofOperation(const Rows& rows, int nop) {
  const std::vector<int> ops = operationsOf(rows);
  Rows out;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (ops[i] == nop && !blank(rows[i])) out.push_back(rows[i]);
  return out;
}

struct Columns {
  int nr, kr, nom, bo, ho;
};
constexpr Columns kTechnology{4, 5, 6, 7, 8};
constexpr Columns kDrawing{1, 2, 3, 4, 5};

// The example's axis. The table gives a diameter from the axis to its
// surface ("6, 2"), the kernel's record by its one surface ("2, 2"); a save
// keeps the table's pair of a dimension the user did not change.
constexpr int kAxis = 6;

bool sameEnds(const std::vector<std::string>& row, const Record& r, Columns c) {
  const int nr = std::atoi(row[c.nr].c_str()), kr = std::atoi(row[c.kr].c_str());
  return kr == r.kr && (nr == r.nr || (r.nr == r.kr && nr == kAxis));
}

// Every row holds one of the records, each record is held once.
void expectRowsHold(const Rows& rows, const std::vector<Record>& records, Columns c) {
  ASSERT_EQ(rows.size(), records.size());
  for (const Record& r : records) {
    SCOPED_TRACE(std::to_string(r.nr) + "-" + std::to_string(r.kr));
    int found = 0;
    for (const auto& row : rows) {
      if (!sameEnds(row, r, c)) continue;
      ++found;
      EXPECT_NEAR(number(row[c.nom]), r.nom, 1e-6);
      EXPECT_NEAR(number(row[c.bo]), r.bo, 1e-6);
      EXPECT_NEAR(number(row[c.ho]), r.ho, 1e-6);
    }
    EXPECT_EQ(found, 1);
  }
}

class SaveFrame : public testing::BoardTest {
 protected:
  SaveFrame() { dir = testing::makeExampleProject("vz_save_frame_", grids, project, {".CTR", ".DIM", ".OPT"}); }
  ~SaveFrame() override {
    testing::freeBoardAndTables(window);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // The project in the tables, the board from the kernel's files, the swap
  // files in the test's own folder.
  void open() {
    ASSERT_EQ(model::Read_ALL_Grids_and_Options_From_VORz_File(project), model::VORZ_OK);
    ASSERT_TRUE(Create_KTM_via_ProjectFiles(&window, (dir / "board" / "VORTENA").string(), false, false));
    SetSwapFileStem((dir / "swap").string());
    presenter.shown.clear();
  }

  // The frame's dimension between the two surfaces, edited as the popup's
  // edit command does it: the editor shown with its record, its values taken.
  void edit(int nr, int kr, const std::string& nom, const std::string& bo, const std::string& ho) {
    TvnvxEntDim* dim = nullptr;
    for (TvnvxEntity* e : window.KTM_CurrentFrame->GetEntitiesOfClass(&TvnvxEntDim::ClassInfo)) {
      auto* d = static_cast<TvnvxEntDim*>(e);
      if (d->Surf1 && d->Surf2 && d->Surf1->SurfID == nr && d->Surf2->SurfID == kr) dim = d;
    }
    ASSERT_NE(dim, nullptr);
    KtmActions().Dialogs.DimEdit = [&](tables::TDimEditState& form) {
      form.edDimNom = nom;
      form.edDimBO = bo;
      form.edDimHO = ho;
      return true;
    };
    KtmActions().KTM_PopupEntity = dim;
    KtmActions().ac_EntityEditExecute();
    ASSERT_EQ(dim->Nom, nom);
  }

  void select(const std::string& alias) {
    const auto& items = window.OperItems();
    const auto it = std::find(items.begin(), items.end(), alias);
    ASSERT_NE(it, items.end()) << alias;
    window.SetOperIndex(static_cast<int>(it - items.begin()));
  }

  void saveAndReopen() {
    ASSERT_GE(model::Write_ALL_Grids_and_Options_To_VORz_File(project), 0);
    for (auto& g : grids) g.setRowCount(2), g.clearAllCells();
    ASSERT_EQ(model::Read_ALL_Grids_and_Options_From_VORz_File(project), model::VORZ_OK);
  }

  model::GridModel& table(int i) { return grids[i]; }

  fs::path dir;
  std::string project;
  model::GridModel grids[model::GRID_COUNT];
  TestWindow window;
};

std::vector<Record> edited(std::vector<Record> records, int nr, int kr, double nom, double bo, double ho) {
  for (Record& r : records)
    if (r.nr == nr && r.kr == kr) r.nom = nom, r.bo = bo, r.ho = ho;
  return records;
}

TEST_F(SaveFrame, AnOperationFrameReplacesItsOperationsRowsOnly) {
  open();
  select("Оп. 0015");
  // A row of the operation the user has commented out: in no file of the board.
  model::GridModel& ttr = table(model::GRID_TTR);
  int last15 = 0;
  const std::vector<int> ops = operationsOf(rowsOf(ttr));
  for (std::size_t i = 0; i < ops.size(); ++i)
    if (ops[i] == 15) last15 = static_cast<int>(i) + 1;
  ASSERT_GT(last15, 0);
  ttr.insertRow(last15 + 1);
  const std::vector<std::string> commented = {"*", "015", "", "", "", "1", "2", "77", "0.3", "-0.3"};
  for (std::size_t c = 0; c < commented.size(); ++c) ttr.setCell(static_cast<int>(c), last15 + 1, commented[c]);
  const Rows before = rowsOf(table(model::GRID_TTR));
  ASSERT_EQ(ofOperation(before, 15).size(), 5u);
  edit(1, 5, "119.8", "", "-0.15");
  ASSERT_TRUE(window.actSaveCurrentOperExecute());
  EXPECT_FALSE(presenter.saw(MSG_OPERS_PREVENT_SAVE_DETAIL));
  EXPECT_FALSE(presenter.saw(MSG_FRAME_NOT_SAVED));
  EXPECT_TRUE(model::modelState().PROJECT_MODIFIED);
  const std::vector<Record> expected = edited(kernelRecords(15), 1, 5, 119.8, 0, -0.15);
  // The commented row stays with its operation, after the rows from the frame.
  auto fromFrame = [&](Rows rows) {
    const auto it = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r[0] == "*"; });
    EXPECT_NE(it, rows.end());
    if (it != rows.end()) {
      EXPECT_EQ(std::vector<double>({number((*it)[5]), number((*it)[6]), number((*it)[7]), number((*it)[9])}),
                std::vector<double>({1, 2, 77, -0.3}));
      EXPECT_EQ(it + 1, rows.end());
      rows.erase(it);
    }
    return rows;
  };
  const Rows after = rowsOf(table(model::GRID_TTR));
  expectRowsHold(fromFrame(ofOperation(after, 15)), expected, kTechnology);
  EXPECT_EQ(withoutOperation(after, 15), withoutOperation(before, 15));
  // Each row keeps its step within the operation: its record's transition,
  // after the operation as the table writes it.
  auto expectSteps = [&](const Rows& rows) {
    for (const Record& r : expected)
      for (const auto& row : rows)
        if (row[0] != "*" && sameEnds(row, r, kTechnology)) {
          EXPECT_EQ(row[1], "015." + std::to_string(r.seq));
        }
  };
  expectSteps(ofOperation(after, 15));
  // No position deviation without a technological base (the frame has none).
  for (const auto& row : ofOperation(after, 15))
    if (row[0] != "*") {
      EXPECT_EQ(row[3], "") << row[2];
    }
  // Values the board never had (a CAD id, a text position) stay empty cells.
  for (const auto& row : ofOperation(after, 15))
    for (const std::string& cell : row) EXPECT_EQ(cell.find("-11111"), std::string::npos) << cell;
  // The drawing and the surfaces are not the operation's to change.
  saveAndReopen();
  const Rows reopened = rowsOf(table(model::GRID_TTR));
  expectRowsHold(fromFrame(ofOperation(reopened, 15)), expected, kTechnology);
  expectSteps(ofOperation(reopened, 15));
  EXPECT_EQ(withoutOperation(reopened, 15), withoutOperation(before, 15));
}

TEST_F(SaveFrame, TheDrawingFrameRebuildsTheSurfacesAndTheDrawingTable) {
  open();
  select("Чертеж");
  // A surface and a drawing dimension the user has commented out: in no
  // file the board was built from.
  const std::vector<std::string> commentedSurface = {"*", "7", "ЛВ", "0", "0", "Ra1.6", "0", "0", "0", "5"};
  const std::vector<std::string> commentedDim = {"*", "1", "4", "80", "0.1", "-0.1"};
  for (auto [grid, cells] :
       {std::pair{model::GRID_SURF, &commentedSurface}, std::pair{model::GRID_TKR, &commentedDim}}) {
    model::GridModel& g = table(grid);
    g.setRowCount(g.rowCount() + 1);
    for (std::size_t c = 0; c < cells->size(); ++c) g.setCell(static_cast<int>(c), g.rowCount() - 1, (*cells)[c]);
  }
  const Rows surfacesBefore = dataRowsOf(table(model::GRID_SURF));
  const int surfaceRows = table(model::GRID_SURF).rowCount();
  const int drawingRows = table(model::GRID_TKR).rowCount();
  edit(1, 3, "40.5", "0.2", "-0.1");
  ASSERT_TRUE(window.actSaveCurrentOperExecute());
  // The drawing is saved after its warning.
  EXPECT_TRUE(presenter.saw(MSG_OPERS_PREVENT_SAVE_DETAIL));
  EXPECT_FALSE(presenter.saw(MSG_NO_IMPORT_TKR_DATA));
  const std::vector<Record> expected = edited(kernelRecords(-1000), 1, 3, 40.5, 0.2, -0.1);
  auto check = [&] {
    // No empty row is left for the project's writer to keep as a row of no
    // surface, and the commented rows stay, last.
    EXPECT_EQ(table(model::GRID_SURF).rowCount(), surfaceRows);
    EXPECT_EQ(table(model::GRID_TKR).rowCount(), drawingRows);
    Rows drawing = dataRowsOf(table(model::GRID_TKR));
    ASSERT_FALSE(drawing.empty());
    EXPECT_NE(drawing.back()[0].find('*'), std::string::npos);
    EXPECT_EQ(std::vector<double>({number(drawing.back()[3]), number(drawing.back()[4]), number(drawing.back()[5])}),
              std::vector<double>({80, 0.1, -0.1}));
    drawing.pop_back();
    expectRowsHold(drawing, expected, kDrawing);
    // The surfaces of the frame, each with its number, type, direction, end
    // points (in either order) and the roughness the board does not know.
    const Rows surfaces = dataRowsOf(table(model::GRID_SURF));
    ASSERT_EQ(surfaces.size(), surfacesBefore.size());
    for (const auto& old : surfacesBefore) {
      SCOPED_TRACE(old[1]);
      const auto it = std::find_if(surfaces.begin(), surfaces.end(), [&](const auto& r) { return r[1] == old[1]; });
      ASSERT_NE(it, surfaces.end());
      const auto& now = *it;
      EXPECT_EQ(now[2], old[2]);
      EXPECT_EQ(now[3], old[3]);
      EXPECT_EQ(now[5], old[5]);
      auto ends = [](const std::vector<std::string>& r) {
        std::pair<double, double> a{number(r[6]), number(r[7])}, b{number(r[8]), number(r[9])};
        return std::make_pair(std::min(a, b), std::max(a, b));
      };
      EXPECT_EQ(ends(now), ends(old));
    }
  };
  check();
  saveAndReopen();
  check();
}

TEST_F(SaveFrame, ASwapFileThatCannotBeWrittenLeavesTheTablesAsTheyWere) {
  open();
  // A folder under a plain file cannot be made, not even by root.
  const fs::path plain = dir / "plain";
  std::ofstream(plain) << "x";
  for (const char* alias : {"Чертеж", "Оп. 0010"}) {
    SCOPED_TRACE(alias);
    select(alias);
    SetSwapFileStem((plain / "tmp").string());
    std::vector<Rows> before;
    for (auto& g : grids) before.push_back(rowsOf(g));
    presenter.shown.clear();
    EXPECT_FALSE(window.actSaveCurrentOperExecute());
    // The drawing's save warns first that it rewrites the part; an
    // operation's does not.
    EXPECT_EQ(presenter.saw(MSG_OPERS_PREVENT_SAVE_DETAIL), std::string(alias) == "Чертеж");
    EXPECT_EQ(presenter.shown.back(), MSG_FRAME_NOT_SAVED + (plain / "tmp").string())
        << "the box names the folder the files could not go to";
    // Every box of the save is a sentence a user reads, no message key.
    for (const std::string& text : presenter.shown) {
      EXPECT_FALSE(std::regex_search(text, std::regex("[A-Za-z0-9]_[A-Z]|_[A-Z]+_|^_|_$"))) << text;
      EXPECT_TRUE(std::regex_search(text, std::regex("[а-яА-Я]"))) << text;
    }
    for (int i = 0; i < model::GRID_COUNT; ++i) EXPECT_EQ(rowsOf(grids[i]), before[static_cast<std::size_t>(i)]) << i;
  }
}

TEST_F(SaveFrame, AFrameWithoutDimensionsOfItsOperationLeavesTheTechnologyTable) {
  open();
  select("Оп. 0020");
  // The frame's number no longer names the operation its dimensions are written under.
  window.KTM_CurrentFrame->OperNum = 25;
  const Rows before = rowsOf(table(model::GRID_TTR));
  EXPECT_FALSE(window.actSaveCurrentOperExecute());
  EXPECT_TRUE(presenter.saw(MSG_NO_IMPORT_TTR_DATA));
  EXPECT_FALSE(presenter.saw(MSG_OPERS_PREVENT_SAVE_DETAIL));
  EXPECT_FALSE(presenter.saw(MSG_FRAME_NOT_SAVED));
  EXPECT_EQ(rowsOf(table(model::GRID_TTR)), before);
}

// An operation with two setups (transitions 0..3 and 4..9): each frame shows
// the records of its transitions and the one without a transition. Saving
// either frame replaces the operation's rows as a whole, so the records only
// the other setup shows must stay among them.
TEST_F(SaveFrame, ASetupsFrameKeepsTheRecordsOfTheOperationsOtherSetups) {
  const fs::path part = fs::path(VZ_TEST_DATA_DIR);
  for (const char* ext : {".CTR", ".DIM", ".OPT"})
    fs::copy_file(part / ("setups_part" + std::string(ext)), dir / ("setups" + std::string(ext)));
  model::GridModel& ttr = table(model::GRID_TTR);
  const std::vector<std::vector<std::string>> rows = {
      {"10", "1", "3", "40"}, {"", "2", "2", "D30"}, {"", "1", "3", "40"}, {"20", "1", "1", "0"}, {"", "1", "1", "0"}};
  ttr.setRowCount(static_cast<int>(rows.size()) + 1);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int row = static_cast<int>(r) + 1;
    ttr.setCell(1, row, rows[r][0]);
    for (int k = 0; k < 3; ++k) ttr.setCell(4 + k, row, rows[r][static_cast<std::size_t>(k) + 1]);
  }
  const Rows before = rowsOf(ttr);
  for (const char* alias : {"Оп. 0010", "Оп. 0010.A"}) {
    SCOPED_TRACE(alias);
    ASSERT_TRUE(Create_KTM_via_ProjectFiles(&window, (dir / "setups").string(), false, false));
    SetSwapFileStem((dir / "swap").string());
    select(alias);
    ASSERT_TRUE(window.actSaveCurrentOperExecute());
    std::multiset<std::tuple<int, int, double>> held;
    for (const auto& row : ofOperation(rowsOf(ttr), 10))
      held.insert({std::atoi(row[4].c_str()), std::atoi(row[5].c_str()), number(row[6])});
    EXPECT_EQ(held, (std::multiset<std::tuple<int, int, double>>{{1, 3, 40.0}, {1, 3, 40.0}, {2, 2, 30.0}}));
    EXPECT_EQ(withoutOperation(rowsOf(ttr), 10), withoutOperation(before, 10));
  }
  // Operation 20's dimensions end on surface 1, which its runout (base 2,
  // 0.02) measures: their rows keep that base and its deviation.
  select("Оп. 0020");
  ASSERT_TRUE(window.actSaveCurrentOperExecute());
  int dims = 0;
  for (const auto& row : ofOperation(rowsOf(ttr), 20)) {
    if (row[5] != "1" || row[4] != "1") continue;
    ++dims;
    EXPECT_EQ(row[2], "2");
    EXPECT_NEAR(number(row[3]), 0.02, 1e-9);
  }
  EXPECT_EQ(dims, 2);
}

std::string bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// What the kernel reads of the tables: the project written as the main
// window saves it and prepared for a calculation in a folder of its own; the
// drawing and technology tables of the kernel, byte for byte.
std::map<std::string, std::string> kernelInput(const fs::path& folder) {
  fs::create_directories(folder);
  const std::string file = (folder / "P.VORz").string();
  std::map<std::string, std::string> out;
  if (model::Write_ALL_Grids_and_Options_To_VORz_File(file) < 0) return out;
  model::Set_VORz_ProjectFileNames(file);
  const std::int32_t rc = runs::LOAD_AND_PPREPARE_KERNOD_MODEL(file, false);
  model::releaseWorkFolderLock();
  out["rc"] = std::to_string(rc);
  const auto& files = model::modelState().KERNEL_WORK_FILES;
  out["TKR"] = bytesOf(files[model::kwfTKR]);
  out["TTR"] = bytesOf(files[model::kwfTTR]);
  runs::Clear_Kernod_Model();
  return out;
}

// The judge of a save nobody asked for: every frame of the example's board
// saved in turn without an edit. The board was built from the kernel's
// records, which give every value in the kernel's own form (a diameter by
// its one surface, tolerance letters for the grade, no technological bases,
// computed allowances and positions); none of that may reach the tables.
// The kernel's input made from the tables afterwards is the one made before,
// byte for byte, and the tables hold the same cells, text for text.
TEST_F(SaveFrame, SavingEveryFrameUneditedChangesNothingTheCalculationReads) {
  open();
  ASSERT_FALSE(model::modelState().PROJECT_MODIFIED);
  const std::vector<Rows> before = {rowsOf(table(model::GRID_SURF)), rowsOf(table(model::GRID_TKR)),
                                    rowsOf(table(model::GRID_TTR))};
  const auto inputBefore = kernelInput(dir / "before");
  ASSERT_EQ(inputBefore.at("rc"), "0");
  ASSERT_FALSE(inputBefore.at("TTR").empty());
  const std::vector<std::string> items = window.OperItems();
  ASSERT_GT(items.size(), 2u);
  for (const std::string& alias : items) {
    SCOPED_TRACE(alias);
    select(alias);
    EXPECT_TRUE(window.actSaveCurrentOperExecute());
  }
  const std::vector<Rows> after = {rowsOf(table(model::GRID_SURF)), rowsOf(table(model::GRID_TKR)),
                                   rowsOf(table(model::GRID_TTR))};
  for (std::size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(i);
    // No empty row comes in among the data rows or after them.
    EXPECT_EQ(after[i].size(), before[i].size());
    EXPECT_EQ(after[i], before[i]);
  }
  // No table changed: closing the project asks nothing.
  EXPECT_FALSE(model::modelState().PROJECT_MODIFIED);
  const auto inputAfter = kernelInput(dir / "after");
  EXPECT_EQ(inputAfter.at("rc"), "0");
  EXPECT_EQ(inputAfter.at("TKR"), inputBefore.at("TKR"));
  EXPECT_EQ(inputAfter.at("TTR"), inputBefore.at("TTR"));
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// The positions of the differing cells of two tables of one shape.
std::set<std::pair<int, int>> differingCells(const Rows& a, const Rows& b) {
  std::set<std::pair<int, int>> cells;
  for (std::size_t r = 0; r < std::max(a.size(), b.size()); ++r)
    for (std::size_t c = 0; c < std::max(r < a.size() ? a[r].size() : 0, r < b.size() ? b[r].size() : 0); ++c) {
      const std::string x = r < a.size() && c < a[r].size() ? a[r][c] : "<none>";
      const std::string y = r < b.size() && c < b[r].size() ? b[r][c] : "<none>";
      if (x != y) cells.insert({static_cast<int>(r) + 1, static_cast<int>(c)});
    }
  return cells;
}

// One dimension edited on the board: after the save, the table differs from
// before in the cells of the values edited and nowhere else, and the
// kernel's input in that dimension's line alone.
TEST_F(SaveFrame, AnEditOfOneDimensionChangesOnlyItsCells) {
  struct Case {
    const char* alias;
    int grid, nr, kr;
    const char *nom, *bo, *ho;
    int row;  // the table row of the dimension
    std::set<std::pair<int, int>> cells;
    const char* kernelFile;
    std::size_t kernelLine;  // from 0: the drawing file starts with its two roots
  };
  const std::vector<Case> cases = {
      // 40 +0.1/-0.1 becomes 40.5 +0.2/-0.1: the lower deviation is as it was.
      {"Чертеж", model::GRID_TKR, 1, 3, "40.5", "0.2", "-0.1", 2, {{2, 3}, {2, 4}}, "TKR", 3},
      // 120 0/-0.2 becomes 119.8, lower -0.15; the upper one stays empty.
      {"Оп. 0015", model::GRID_TTR, 1, 5, "119.8", "", "-0.15", 13, {{13, 6}, {13, 8}}, "TTR", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alias);
    open();
    const Rows before = rowsOf(table(c.grid));
    const auto inputBefore = kernelInput(dir / (std::string(c.kernelFile) + "before"));
    select(c.alias);
    edit(c.nr, c.kr, c.nom, c.bo, c.ho);
    ASSERT_TRUE(window.actSaveCurrentOperExecute());
    const Rows after = rowsOf(table(c.grid));
    EXPECT_EQ(differingCells(before, after), c.cells);
    const auto& row = after[static_cast<std::size_t>(c.row - 1)];
    const int nomCol = c.grid == model::GRID_TKR ? 3 : 6;
    EXPECT_NEAR(number(row[nomCol]), std::atof(c.nom), 1e-9);
    EXPECT_NEAR(number(row[nomCol + 2]), std::atof(c.ho), 1e-9);
    const auto inputAfter = kernelInput(dir / (std::string(c.kernelFile) + "after"));
    const std::vector<std::string> was = linesOf(inputBefore.at(c.kernelFile)),
                                   is = linesOf(inputAfter.at(c.kernelFile));
    ASSERT_EQ(was.size(), is.size());
    for (std::size_t i = 0; i < was.size(); ++i)
      if (i == c.kernelLine) {
        EXPECT_NE(is[i], was[i]);
      } else {
        EXPECT_EQ(is[i], was[i]) << i;
      }
    Free_KTM(&window);
  }
}

// A row came into the technology table after the calculation that built the
// board: the rows the records' numbers name have moved on by one. An
// unedited save of a later operation still finds each dimension's own row
// and keeps the table's texts.
TEST_F(SaveFrame, RowsMovedSinceTheCalculationAreStillFound) {
  open();
  model::GridModel& ttr = table(model::GRID_TTR);
  ttr.insertRow(5);
  const std::vector<std::string> added = {"", "0", "", "", "3", "5", "80", "0.3", "-0.3", "14"};
  for (std::size_t c = 0; c < added.size(); ++c) ttr.setCell(static_cast<int>(c), 5, added[c]);
  const Rows before = rowsOf(ttr);
  select("Оп. 0015");
  ASSERT_TRUE(window.actSaveCurrentOperExecute());
  EXPECT_EQ(rowsOf(ttr), before);
}

// Dimensions the table has no row for (made on the board) come in with the
// board's values, their positions as the table prints them, to two
// decimals: the board's single-precision 144.3 is "144.3", not
// "144.300003051758", and a mark computed at 28.9000053 is "28.9".
TEST_F(SaveFrame, NewDimensionsTakeTheBoardsPositionsInTheTablesForm) {
  open();
  select("Оп. 0015");
  // Each dimension as one made on the board: no record of the tables; the
  // rows it replaces are the ones the frame was built with.
  for (TvnvxEntity* e : window.KTM_CurrentFrame->GetEntitiesOfClass(&TvnvxEntDim::ClassInfo)) {
    static_cast<TvnvxEntDim*>(e)->SourceRow = 0;
    static_cast<TvnvxEntDim*>(e)->BuiltRecord.clear();
  }
  ASSERT_TRUE(window.actSaveCurrentOperExecute());
  const Rows rows = ofOperation(rowsOf(table(model::GRID_TTR)), 15);
  ASSERT_EQ(rows.size(), 4u);
  for (const auto& row : rows)
    for (int col : {11, 14, 15, 16, 17, 18}) {
      const std::string& cell = row[static_cast<std::size_t>(col)];
      const std::size_t dot = cell.find('.');
      EXPECT_TRUE(dot == std::string::npos || cell.size() - dot - 1 <= 2) << col << " " << cell;
    }
  // The rows by their steps 015.1 .. 015.4: the diameters' marks at x 144.3
  // and 174.6, the 40's at y 28.9.
  EXPECT_EQ(std::vector<std::string>({rows[0][17], rows[1][17], rows[2][18], rows[3][11]}),
            std::vector<std::string>({"144.3", "174.6", "28.9", "-19.2"}));
  // A diameter keeps its letter: without it the row would be a length
  // between one surface and itself.
  EXPECT_EQ(std::vector<std::string>({rows[0][6], rows[1][6]}), std::vector<std::string>({"D30.3", "D20"}));
}

// An edit saved and then taken back on the board and saved again: the table
// is as it was before the first edit.
TEST_F(SaveFrame, AnEditTakenBackIsSavedToo) {
  open();
  const Rows before = rowsOf(table(model::GRID_TTR));
  select("Оп. 0015");
  edit(1, 5, "119.8", "", "-0.15");
  ASSERT_TRUE(window.actSaveCurrentOperExecute());
  ASSERT_NE(rowsOf(table(model::GRID_TTR)), before);
  edit(1, 5, "120", "", "-0.2");
  ASSERT_TRUE(window.actSaveCurrentOperExecute());
  EXPECT_EQ(rowsOf(table(model::GRID_TTR)), before);
}

// An operation copied on the board with its dimensions and saved: the new
// operation's rows are those of the operation copied, each with its step
// under the new number, padded with zeros like the table's other operations
// ("016.1") (the board's copies carry no grade number, base or allowance of
// their own; they are the original rows').
TEST_F(SaveFrame, ACopiedOperationTakesTheRowsOfTheOperationCopied) {
  open();
  fs::create_directories(fs::path(boardState().SwapFileStem).parent_path());
  TvnvxSurfs_and_DimsOperFrame* copy = window.KTM_Model->CloneOperFrame(15, 16, true);
  ASSERT_NE(copy, nullptr);
  window.KTM_CurrentFrame = copy;
  ASSERT_TRUE(window.actSaveCurrentOperExecute());
  const Rows rows = rowsOf(table(model::GRID_TTR));
  Rows expected = ofOperation(rows, 15);
  ASSERT_EQ(expected.size(), 4u);
  for (auto& row : expected) row[1].replace(0, 3, "016");
  EXPECT_EQ(ofOperation(rows, 16), expected);
}

// The board built from the project's own tables, as the main window's
// outline of the technology builds it before any calculation: every frame
// of the example (the drawing, the blank and the four operations), each
// with one dimension per row of its operation in the tables, and no
// dimension refused on the way.
TEST_F(SaveFrame, TheBoardFromTheTablesHasEveryOperationWithItsDimensions) {
  ASSERT_EQ(model::Read_ALL_Grids_and_Options_From_VORz_File(project), model::VORZ_OK);
  // The program installs the contour joining at its start.
  cad::Install_Contour_Seq_Routines();
  boardState().frm_KTM = &window;
  os::LogCapture log;
  const bool built = Make_KTM_via_Preprocessed_Project_CTR((dir / "board" / "VORTENA").string() + ".CTR", true);
  boardState().frm_KTM = nullptr;
  ASSERT_TRUE(built);
  for (const std::string& line : log.lines()) EXPECT_EQ(line.find("{ERR}"), std::string::npos) << line;
  EXPECT_EQ(window.OperItems(),
            std::vector<std::string>({"Чертеж", "Заг.0000", "Оп. 0005", "Оп. 0010", "Оп. 0015", "Оп. 0020"}));
  // The rows of each operation as the test reads the tables: the drawing's
  // under its own number, the technology's by their column 1.
  std::map<int, std::size_t> rowsPer;
  rowsPer[-1000] = dataRowsOf(table(model::GRID_TKR)).size();
  for (int op : operationsOf(dataRowsOf(table(model::GRID_TTR)))) ++rowsPer[op];
  ASSERT_EQ(rowsPer.size(), 6u);
  ASSERT_EQ(window.KTM_Model->FrameCount(), 6);
  for (int i = 0; i < window.KTM_Model->FrameCount(); ++i) {
    TvnvxSurfs_and_DimsOperFrame* frame = window.KTM_Model->ModelFrame(i);
    SCOPED_TRACE(frame->OperID);
    EXPECT_EQ(frame->GetEntitiesOfClass(&TvnvxEntDim::ClassInfo).size(), rowsPer[frame->OperNum]);
  }
}

// ---- the table's own rows and forms across a save ------------------------------

// The table row whose operation cell reads the text ("015.3"), 0 for none.
int rowOfStep(const model::GridModel& g, const std::string& text) {
  for (int r = 1; r < g.rowCount(); ++r)
    if (g.cell(1, r) == text) return r;
  return 0;
}

// The user changed the technology table after the calculation that built
// the board: the board still shows the records of then. An unedited save of
// the operation's frame leaves every cell as the user left it: a deleted row
// does not come back, a changed row is not doubled by the old record, and
// what the kernel is given is what it was given before the save.
TEST_F(SaveFrame, TableRowsChangedSinceTheCalculationStaySo) {
  struct Case {
    const char* name;
    std::function<void(model::GridModel&)> change;
  };
  const std::vector<Case> cases = {
      {"a row deleted", [](model::GridModel& g) { g.deleteRow(rowOfStep(g, "015.3")); }},
      {"the first row deleted", [](model::GridModel& g) { g.deleteRow(rowOfStep(g, "015.1")); }},
      {"a step changed", [](model::GridModel& g) { g.setCell(1, rowOfStep(g, "015.2"), "015.7"); }},
      {"an end surface changed", [](model::GridModel& g) { g.setCell(5, rowOfStep(g, "015.4"), "3"); }},
      {"a row commented out", [](model::GridModel& g) { g.setCell(0, rowOfStep(g, "015.2"), "*"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    model::GridModel& ttr = table(model::GRID_TTR);
    c.change(ttr);
    const Rows before = rowsOf(ttr);
    const auto inputBefore = kernelInput(dir / "before");
    select("Оп. 0015");
    EXPECT_TRUE(window.actSaveCurrentOperExecute());
    EXPECT_EQ(differingCells(before, rowsOf(ttr)), (std::set<std::pair<int, int>>{}));
    const auto inputAfter = kernelInput(dir / "after");
    EXPECT_EQ(inputAfter.at("rc"), inputBefore.at("rc"));
    EXPECT_EQ(inputAfter.at("TTR"), inputBefore.at("TTR"));
    Free_KTM(&window);
  }
}

// Rows of the operation the user has commented out stand where they stood
// among its rows after a save that rebuilds the operation (one dimension
// edited): the edit changes its two cells and nothing else moves.
TEST_F(SaveFrame, CommentedRowsKeepTheirPlaceAmongTheOperationsRows) {
  const std::vector<std::string> commented = {"*", "015", "", "", "1", "2", "77", "0.3", "-0.3"};
  for (const char* after : {"", "015.1", "015.2", "015.4"}) {
    SCOPED_TRACE(after);
    open();
    model::GridModel& ttr = table(model::GRID_TTR);
    // Before the first row of the operation, or after the row named.
    const int at = *after ? rowOfStep(ttr, after) + 1 : rowOfStep(ttr, "015.1");
    ttr.insertRow(at);
    for (std::size_t c = 0; c < commented.size(); ++c) ttr.setCell(static_cast<int>(c), at, commented[c]);
    const Rows before = rowsOf(ttr);
    const int edited = rowOfStep(ttr, "015.4");
    select("Оп. 0015");
    edit(1, 5, "119.8", "", "-0.15");
    ASSERT_TRUE(window.actSaveCurrentOperExecute());
    const Rows now = rowsOf(ttr);
    EXPECT_EQ(differingCells(before, now), (std::set<std::pair<int, int>>{{edited, 6}, {edited, 8}}));
    EXPECT_EQ(now[static_cast<std::size_t>(edited - 1)][6], "119.8");
    EXPECT_EQ(now[static_cast<std::size_t>(edited - 1)][8], "-0.15");
    Free_KTM(&window);
  }
}

// A dimension made on the board (the palette's pick of two surfaces, its
// "***" caption; group dimensioning with a name typed) is a live row of the
// operation the kernel reads: no comment mark, the operation as the table
// writes it with the next step of the frame's setup, the values typed (the
// palette's dimension the operation's grade and allowance besides), no
// grade letters or computed allowance, no not-set markers. The table's other
// rows stay as they were.
TEST_F(SaveFrame, ADimensionMadeOnTheBoardIsALiveRowOfItsOperation) {
  struct Case {
    const char* how;
    std::string name;                   // typed in group dimensioning; empty for the palette
    std::vector<std::string> expected;  // columns 0..10
  };
  const std::vector<Case> cases = {
      // The palette gives a new dimension the operation's grade and allowance.
      {"palette", "", {"", "015.5", "", "", "3", "5", "80", "0.1", "-0.1", "14", "0.2"}},
      {"group dimensioning", "L9", {"L9", "015.5", "", "", "3", "5", "80", "0.1", "-0.1", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    fs::copy_file(kData / "example.VORz", project, fs::copy_options::overwrite_existing);
    open();
    const Rows before = rowsOf(table(model::GRID_TTR));
    select("Оп. 0015");
    TvnvxSurfs_and_DimsOperFrame* f = window.KTM_CurrentFrame;
    if (c.name.empty()) {
      TvnvxEntDim* d = f->AddDimension(f->FindSurfByID(3), f->FindSurfByID(5));
      ASSERT_NE(d, nullptr);
      ASSERT_EQ(d->IDEdit->Caption(), NEW_DIM_CAPTION);
      edit(3, 5, "80", "0.1", "-0.1");
    } else {
      KtmActions().LinkTo_KTM_Form(&window);
      KtmActions().KTM_ActionFrame = f;
      KtmActions().Dialogs.DimEdit = [&](tables::TDimEditState& s) {
        s.edDimID = c.name;
        s.edDimNom = "80";
        s.edDimBO = "0.1";
        s.edDimHO = "-0.1";
        s.rgDimTypeIndex = 0;
        return true;
      };
      KtmActions().Dialogs.MakeDims = [&](TMakeDimsDialog& d) {
        const auto index = [&](const char* n) {
          return static_cast<int>(std::find(d.Items.begin(), d.Items.end(), n) - d.Items.begin());
        };
        d.rgSurfNRIndex = index("3");
        rgSurfNRClick(d);
        d.rgSurfKRIndex = index("5");
        d.cbAskDimParams = true;
        d.edOperZmin.clear();
        d.edOperIT.clear();
        EXPECT_TRUE(bbMakeDimClick(d));
        return true;
      };
      KtmActions().ac_MakeDimsExecute();
      KtmActions().Dialogs.MakeDims = nullptr;
      KtmActions().KTM_LinkedWindow = nullptr;
    }
    ASSERT_TRUE(window.actSaveCurrentOperExecute());
    for (int pass = 0; pass < 2; ++pass) {
      SCOPED_TRACE(pass == 0 ? "saved" : "reopened");
      const Rows now = rowsOf(table(model::GRID_TTR));
      const int r = rowOfStep(table(model::GRID_TTR), "015.5");
      ASSERT_GT(r, 0);
      const auto& row = now[static_cast<std::size_t>(r - 1)];
      // The project file keeps no names in the first column (they come with
      // a calculation): read again, the row has none, like every other.
      std::vector<std::string> expected = c.expected;
      if (pass == 1) expected[0].clear();
      EXPECT_EQ(std::vector<std::string>(row.begin(), row.begin() + 11), expected);
      for (const std::string& cell : row) EXPECT_EQ(cell.find('*'), std::string::npos) << cell;
      for (const std::string& cell : row) EXPECT_EQ(cell.find("-11111"), std::string::npos) << cell;
      // The new row follows the operation's rows; every other row is as it was.
      EXPECT_EQ(r, rowOfStep(table(model::GRID_TTR), "015.4") + 1);
      Rows others = now;
      others.erase(others.begin() + (r - 1));
      EXPECT_EQ(others, before);
      if (pass == 0) saveAndReopen();
    }
    Free_KTM(&window);
    KtmActions().Dialogs.DimEdit = nullptr;
  }
}

// A drawing nominal changed on the board keeps the fit the table gives with
// it ("D30h7" -> "D31h7"), and the deviations written for the old number
// go (the fit gives them); deviations the user changes win over the fit.
// The number is compared as the kernel reads it.
TEST_F(SaveFrame, ADrawingNominalKeepsItsFitUnlessTheDeviationsChange) {
  struct Case {
    const char* what;
    const char *nom, *bo, *ho;          // nullptr: as the board has it
    std::vector<std::string> expected;  // columns 3..5 of the row
    std::set<int> changed;
  };
  const std::vector<Case> cases = {
      {"nominal only", "31", nullptr, nullptr, {"D31h7", "", ""}, {3, 4, 5}},
      {"the same number", "30", nullptr, nullptr, {"D30h7", "0", "-0.021"}, {}},
      {"nominal and deviations", "31", "0", "-0.03", {"D31", "0", "-0.03"}, {3, 5}},
      // An exponent is the number's, not a fit: 300e-1 is 30, the same size.
      {"the same number with an exponent", "300e-1", nullptr, nullptr, {"D300e-1h7", "0", "-0.021"}, {3}},
      {"another number with an exponent", "3.1E+01", nullptr, nullptr, {"D3.1E+01h7", "", ""}, {3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open();
    model::GridModel& tkr = table(model::GRID_TKR);
    int row = 0;
    for (int r = 1; r < tkr.rowCount(); ++r)
      if (tkr.cell(3, r) == "D30h7") row = r;
    ASSERT_GT(row, 0);
    const Rows before = rowsOf(tkr);
    select("Чертеж");
    TvnvxEntDim* dim = nullptr;
    for (TvnvxEntity* e : window.KTM_CurrentFrame->GetEntitiesOfClass(&TvnvxEntDim::ClassInfo))
      if (auto* d = static_cast<TvnvxEntDim*>(e); d->Surf2 && d->Surf2->SurfID == 2) dim = d;
    ASSERT_NE(dim, nullptr);
    const std::string bo = c.bo ? c.bo : dim->BO, ho = c.ho ? c.ho : dim->HO;
    const int nr = dim->Surf1->SurfID;
    edit(nr, 2, c.nom, bo, ho);
    ASSERT_TRUE(window.actSaveCurrentOperExecute());
    const Rows now = rowsOf(tkr);
    std::set<std::pair<int, int>> cells;
    for (int col : c.changed) cells.insert({row, col});
    EXPECT_EQ(differingCells(before, now), cells);
    const auto& cellsNow = now[static_cast<std::size_t>(row - 1)];
    EXPECT_EQ(std::vector<std::string>(cellsNow.begin() + 3, cellsNow.begin() + 6), c.expected);
    Free_KTM(&window);
  }
}

// Renaming an operation from the board's operation list: every row of the
// operation takes the new number, each cell keeping its step and its zero
// padding (the table writes "015.3", the board's number is 15), a run of the
// operation's rows apart from the others too; the other rows stay. The
// expected texts are the old ones with their three digits replaced.
TEST_F(SaveFrame, RenamingAnOperationRenamesEveryRowKeepingStepsAndPadding) {
  struct Case {
    const char* alias;
    int oldNop;
    const char* text;    // typed
    const char* digits;  // as the table writes the new number
  };
  const std::vector<Case> cases = {{"Оп. 0015", 15, "16", "016"}, {"Оп. 0005", 5, " 7 ", "007"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alias);
    open();
    model::GridModel& ttr = table(model::GRID_TTR);
    // A row of the operation the user placed at the table's end.
    const int extra = ttr.rowCount();
    ttr.setRowCount(extra + 1);
    const std::string old3 = c.oldNop < 10 ? "00" + std::to_string(c.oldNop) : "0" + std::to_string(c.oldNop);
    for (auto [col, text] : std::vector<std::pair<int, std::string>>{{1, old3 + ".9"}, {4, "1"}, {5, "3"}, {6, "40"}})
      ttr.setCell(col, extra, text);
    Rows expected = rowsOf(ttr);
    std::set<int> renamed;
    for (std::size_t r = 0; r < expected.size(); ++r)
      if (expected[r][1].rfind(old3, 0) == 0) {
        expected[r][1] = c.digits + expected[r][1].substr(3);
        renamed.insert(static_cast<int>(r));
      }
    ASSERT_GE(renamed.size(), 2u);
    select(c.alias);
    presenter.shown.clear();
    EXPECT_TRUE(window.actRenameOperEditButtonExecute(c.text));
    EXPECT_EQ(rowsOf(ttr), expected);
    EXPECT_FALSE(presenter.saw("нет строк операции"));
    Free_KTM(&window);
  }
  // A frame the table has no rows of (a copy not saved yet): renamed on the
  // board, the table as it was, and the user is told.
  open();
  const Rows before = rowsOf(table(model::GRID_TTR));
  fs::create_directories(fs::path(boardState().SwapFileStem).parent_path());
  TvnvxSurfs_and_DimsOperFrame* copy = window.KTM_Model->CloneOperFrame(15, 16, true);
  ASSERT_NE(copy, nullptr);
  window.KTM_CurrentFrame = copy;
  presenter.shown.clear();
  EXPECT_TRUE(window.actRenameOperEditButtonExecute("17"));
  EXPECT_EQ(copy->OperNum, 17);
  EXPECT_EQ(rowsOf(table(model::GRID_TTR)), before);
  EXPECT_TRUE(presenter.saw("В таблице «Технология» нет строк операции 16"));
}

// The dimension editor opened from an operation's frame shows the grade and
// the minimal allowance the table gives (the board's record carries the
// kernel's computed ones); a value the table leaves to the calculation is
// shown as the kernel's and marked computed. The expected texts are the
// example project's own cells.
TEST_F(SaveFrame, TheDimensionEditorShowsTheTablesGradeAndAllowance) {
  struct Case {
    const char* alias;
    int nr, kr;
    const char* step;  // the row in the table
    bool clearGrade;   // the table's grade cell emptied first
    const char *it, *zmin;
    bool computedIT;
  };
  const std::vector<Case> cases = {
      {"Оп. 0005", 5, 1, "005.1", false, "12", "0.5", false},
      {"Оп. 0015", 1, 3, "015.3", false, "11", "0.15", false},
      {"Оп. 0010", 6, 2, "010.1", false, "12", "1.0", false},
      {"Оп. 0015", 1, 5, "015.4", true, nullptr, "0.3", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.alias) + " " + c.step);
    open();
    model::GridModel& ttr = table(model::GRID_TTR);
    const int row = rowOfStep(ttr, c.step);
    ASSERT_GT(row, 0);
    if (c.clearGrade) ttr.setCell(9, row, "");
    select(c.alias);
    TvnvxEntDim* dim = nullptr;
    for (TvnvxEntity* e : window.KTM_CurrentFrame->GetEntitiesOfClass(&TvnvxEntDim::ClassInfo))
      if (auto* d = static_cast<TvnvxEntDim*>(e); d->Surf2 && d->Surf2->SurfID == c.kr) dim = d;
    ASSERT_NE(dim, nullptr);
    tables::TDimEditState shown;
    KtmActions().Dialogs.DimEdit = [&](tables::TDimEditState& form) {
      shown = form;
      return false;
    };
    KtmActions().KTM_PopupEntity = dim;
    KtmActions().ac_EntityEditExecute();
    EXPECT_EQ(shown.edIT, c.it ? std::string(c.it) : dim->IT);
    EXPECT_EQ(shown.edZmin, c.zmin);
    EXPECT_EQ(shown.computedIT, c.computedIT);
    EXPECT_FALSE(shown.computedZmin);
    if (c.computedIT) {
      EXPECT_FALSE(dim->IT.empty());
    }
    Free_KTM(&window);
  }
}

// Every field of a technological dimension the user can change in the
// board's editor, each changed alone, saved and the project written and read
// again: the table differs from before in that field's cells and nowhere
// else, holding the value typed in the table's form.
TEST_F(SaveFrame, EveryDimensionFieldTheUserChangesComesBackThroughTheProject) {
  struct Case {
    const char* field;
    std::function<void(tables::TDimEditState&)> type;
    std::map<int, std::string> cells;  // column -> text of the row afterwards
  };
  const std::vector<Case> cases = {
      {"nominal", [](auto& f) { f.edDimNom = "40.4"; }, {{6, "40.4"}}},
      {"upper deviation", [](auto& f) { f.edDimBO = "0.12"; }, {{7, "0.12"}}},
      {"lower deviation", [](auto& f) { f.edDimHO = "-0.07"; }, {{8, "-0.07"}}},
      {"grade", [](auto& f) { f.edIT = "10"; }, {{9, "10"}}},
      {"minimal allowance", [](auto& f) { f.edZmin = "0.25"; }, {{10, "0.25"}}},
      {"all values",
       [](auto& f) { f.edDimNom = "39.5", f.edDimBO = "0", f.edDimHO = "-0.2", f.edIT = "13", f.edZmin = "0.4"; },
       {{6, "39.5"}, {7, "0"}, {8, "-0.2"}, {9, "13"}, {10, "0.4"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    fs::copy_file(kData / "example.VORz", project, fs::copy_options::overwrite_existing);
    open();
    const int row = rowOfStep(table(model::GRID_TTR), "015.3");
    ASSERT_GT(row, 0);
    Rows expected = rowsOf(table(model::GRID_TTR));
    for (const auto& [col, text] : c.cells)
      expected[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col)] = text;
    select("Оп. 0015");
    TvnvxEntDim* dim = nullptr;
    for (TvnvxEntity* e : window.KTM_CurrentFrame->GetEntitiesOfClass(&TvnvxEntDim::ClassInfo))
      if (auto* d = static_cast<TvnvxEntDim*>(e); d->Surf1->SurfID == 1 && d->Surf2->SurfID == 3) dim = d;
    ASSERT_NE(dim, nullptr);
    KtmActions().Dialogs.DimEdit = [&](tables::TDimEditState& form) {
      c.type(form);
      return true;
    };
    KtmActions().KTM_PopupEntity = dim;
    KtmActions().ac_EntityEditExecute();
    ASSERT_TRUE(window.actSaveCurrentOperExecute());
    saveAndReopen();
    const Rows now = rowsOf(table(model::GRID_TTR));
    EXPECT_EQ(differingCells(expected, now), (std::set<std::pair<int, int>>{}));
    EXPECT_EQ(now[static_cast<std::size_t>(row - 1)], expected[static_cast<std::size_t>(row - 1)]);
    Free_KTM(&window);
  }
}

// A dimension made with the palette and saved unedited: the row holds what
// the board knows of it and nothing else. A dimension from the axis is a
// diameter; its size is left to the calculation in the kernel's form with
// its kind letter; the operation's grade 14 and allowance 0.2; no base (the
// board shows none for the setup); no position or name of the board's own.
// A row that still lacks what a calculation needs is named at the save with
// what it lacks. The rows are spelled out by hand from the example's table:
// 010.2 (6-4) taken off leaves 010.1 and 010.3 in rows 7 and 8, the new
// 010.4 follows in row 9; the blank's row 3 machines surface 4 first.
TEST_F(SaveFrame, ADimensionMadeWithThePaletteIsWrittenWithWhatTheBoardKnows) {
  struct Case {
    const char* what;
    const char* alias;
    int takenOffKr, takenOffStep;  // 0: nothing taken off
    int nr, kr;
    std::function<void(tables::TDimEditState&)> edit;  // none: saved unedited
    int row;
    std::vector<std::string> expected;  // columns 0..18
    const char* message;                // the whole warning; nullptr: none
  };
  const std::vector<Case> cases = {
      {"a diameter from the axis",
       "Оп. 0010",
       4,
       2,
       6,
       4,
       nullptr,
       9,
       {"", "010.4", "", "", "6", "4", "D*", "", "", "14", "0.2", "", "", "", "", "", "", "", ""},
       nullptr},
      {"a length",
       "Оп. 0015",
       0,
       0,
       3,
       5,
       nullptr,
       14,
       {"", "015.5", "", "", "3", "5", "L*", "", "", "14", "0.2", "", "", "", "", "", "", "", ""},
       nullptr},
      {"the allowance taken away",
       "Оп. 0010",
       4,
       2,
       6,
       4,
       [](tables::TDimEditState& f) { f.edZmin.clear(); },
       9,
       {"", "010.4", "", "", "6", "4", "D*", "", "", "14", "", "", "", "", "", "", "", "", ""},
       "Размеры, созданные на плато, записаны в таблицу «Технология», но расчет остановится на этих строках:\n"
       "строка 9 (010.4, поверхности 6–4): не задан минимальный припуск Zmin, а поверхность 4 обрабатывается "
       "повторно.\n"
       "Исправьте эти строки в таблице или размеры на плато (параметры размера, удаление размера) и сохраните "
       "снова."},
      {"grade and allowance taken away",
       "Оп. 0015",
       0,
       0,
       3,
       5,
       [](tables::TDimEditState& f) { f.edZmin.clear(), f.edIT.clear(); },
       14,
       {"", "015.5", "", "", "3", "5", "L*", "", "", "", "", "", "", "", "", "", "", "", ""},
       "Размеры, созданные на плато, записаны в таблицу «Технология», но расчет остановится на этих строках:\n"
       "строка 14 (015.5, поверхности 3–5): не задан ни квалитет, ни оба отклонения; не задан минимальный припуск "
       "Zmin, а поверхность 5 обрабатывается повторно.\n"
       "Исправьте эти строки в таблице или размеры на плато (параметры размера, удаление размера) и сохраните "
       "снова."},
      // Its start set to its end surface in the editor: a row no calculation takes.
      {"a length from its end surface to itself",
       "Оп. 0015",
       0,
       0,
       3,
       5,
       [](tables::TDimEditState& f) { f.edSurfNR.assign(1, '5'); },
       14,
       {"", "015.5", "", "", "5", "5", "L*", "", "", "14", "0.2", "", "", "", "", "", "", "", ""},
       "Размеры, созданные на плато, записаны в таблицу «Технология», но расчет остановится на этих строках:\n"
       "строка 14 (015.5, поверхности 5–5): начальная и конечная поверхности совпадают (5).\n"
       "Исправьте эти строки в таблице или размеры на плато (параметры размера, удаление размера) и сохраните "
       "снова."},
      // Both deviations given: the tolerance is there, the grade is not needed.
      {"deviations instead of the grade",
       "Оп. 0015",
       0,
       0,
       3,
       5,
       [](tables::TDimEditState& f) { f.edIT.clear(), f.edDimBO = "0", f.edDimHO = "-0.3"; },
       14,
       {"", "015.5", "", "", "3", "5", "L*", "0", "-0.3", "", "0.2", "", "", "", "", "", "", "", ""},
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open();
    select(c.alias);
    TvnvxSurfs_and_DimsOperFrame* f = window.KTM_CurrentFrame;
    Rows expectedOthers = rowsOf(table(model::GRID_TTR));
    if (c.takenOffKr) {
      TvnvxEntDim* old = nullptr;
      for (TvnvxEntity* e : f->GetEntitiesOfClass(&TvnvxEntDim::ClassInfo))
        if (auto* d = static_cast<TvnvxEntDim*>(e); d->Surf2->SurfID == c.takenOffKr && d->SeqNo == c.takenOffStep)
          old = d;
      ASSERT_NE(old, nullptr);
      f->RemoveEntity(old);
      expectedOthers.erase(expectedOthers.begin() + (rowOfStep(table(model::GRID_TTR), "010.2") - 1));
    }
    TvnvxEntDim* made = f->AddDimension(f->FindSurfByID(c.nr), f->FindSurfByID(c.kr));
    ASSERT_NE(made, nullptr);
    if (c.edit) {
      KtmActions().Dialogs.DimEdit = [&](tables::TDimEditState& form) {
        c.edit(form);
        return true;
      };
      KtmActions().KTM_PopupEntity = made;
      KtmActions().ac_EntityEditExecute();
      KtmActions().Dialogs.DimEdit = nullptr;
    }
    presenter.shown.clear();
    ASSERT_TRUE(window.actSaveCurrentOperExecute());
    Rows now = rowsOf(table(model::GRID_TTR));
    ASSERT_GE(static_cast<int>(now.size()), c.row);
    EXPECT_EQ(now[static_cast<std::size_t>(c.row - 1)], c.expected);
    now.erase(now.begin() + (c.row - 1));
    EXPECT_EQ(now, expectedOthers);
    if (c.message) {
      EXPECT_EQ(presenter.shown, std::vector<std::string>{c.message});
    } else {
      EXPECT_FALSE(presenter.saw(MSG_MADE_ROWS_LACK));
    }
    Free_KTM(&window);
  }
}

// The same dimension made with group dimensioning without asking for its
// values (the dialog's pair: the name "*", the nominal "?", the dialog's
// allowance and grade): the row is the palette's, without the dialog's
// offset of 20 or a label position of 0 that nobody gave.
TEST_F(SaveFrame, ADimensionMadeByGroupDimensioningWithoutAskingIsWrittenAsThePalettes) {
  open();
  select("Оп. 0010");
  TvnvxSurfs_and_DimsOperFrame* f = window.KTM_CurrentFrame;
  Rows expectedOthers = rowsOf(table(model::GRID_TTR));
  TvnvxEntDim* old = nullptr;
  for (TvnvxEntity* e : f->GetEntitiesOfClass(&TvnvxEntDim::ClassInfo))
    if (auto* d = static_cast<TvnvxEntDim*>(e); d->Surf2->SurfID == 4 && d->SeqNo == 2) old = d;
  ASSERT_NE(old, nullptr);
  f->RemoveEntity(old);
  expectedOthers.erase(expectedOthers.begin() + (rowOfStep(table(model::GRID_TTR), "010.2") - 1));
  KtmActions().LinkTo_KTM_Form(&window);
  KtmActions().KTM_ActionFrame = f;
  KtmActions().Dialogs.MakeDims = [&](TMakeDimsDialog& d) {
    const auto index = [&](const char* n) {
      return static_cast<int>(std::find(d.Items.begin(), d.Items.end(), n) - d.Items.begin());
    };
    d.rgSurfNRIndex = index("6");
    rgSurfNRClick(d);
    d.rgSurfKRIndex = index("4");
    d.cbAskDimParams = false;
    EXPECT_TRUE(bbMakeDimClick(d));
    return true;
  };
  KtmActions().ac_MakeDimsExecute();
  KtmActions().Dialogs.MakeDims = nullptr;
  KtmActions().KTM_LinkedWindow = nullptr;
  presenter.shown.clear();
  ASSERT_TRUE(window.actSaveCurrentOperExecute());
  Rows now = rowsOf(table(model::GRID_TTR));
  EXPECT_EQ(now[8], (std::vector<std::string>{"", "010.4", "", "", "6", "4", "D*", "", "", "14", "0.2", "", "", "", "",
                                              "", "", "", ""}));
  now.erase(now.begin() + 8);
  EXPECT_EQ(now, expectedOthers);
  EXPECT_FALSE(presenter.saw("не хватает"));
}

// The surface editor shows the roughness the surfaces table holds; an edit
// reaches the table's roughness cell at the frame's save (on the drawing and
// on an operation's frame alike) and comes back through the project; an
// unedited field changes nothing. The texts shown are the example's own.
TEST_F(SaveFrame, TheSurfaceEditorShowsAndSavesTheTablesRoughness) {
  struct Case {
    const char* alias;
    int surface;
    const char* shown;
    const char* typed;  // nullptr: the field left as shown
  };
  const std::vector<Case> cases = {
      {"Чертеж", 2, "Ra0.8", "Ra1.6"},
      {"Оп. 0015", 4, "Ra3.2", "Rz20"},
      {"Оп. 0015", 3, "Ra3.2", nullptr},
      {"Чертеж", 5, "Ra6.3", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.alias) + " " + std::to_string(c.surface));
    fs::copy_file(kData / "example.VORz", project, fs::copy_options::overwrite_existing);
    open();
    const Rows before = rowsOf(table(model::GRID_SURF));
    const Rows tkr = rowsOf(table(model::GRID_TKR)), ttr = rowsOf(table(model::GRID_TTR));
    select(c.alias);
    TvnvxEntSurf* surf = window.KTM_CurrentFrame->FindSurfByID(c.surface);
    ASSERT_NE(surf, nullptr);
    std::string shown = "<not shown>";
    KtmActions().Dialogs.SurfEdit = [&](tables::TSurfEditState& form) {
      shown = form.edRaRz;
      if (c.typed) form.edRaRz = c.typed;
      return true;
    };
    KtmActions().KTM_PopupEntity = surf;
    KtmActions().ac_EntityEditExecute();
    KtmActions().Dialogs.SurfEdit = nullptr;
    EXPECT_EQ(shown, c.shown);
    ASSERT_TRUE(window.actSaveCurrentOperExecute());
    std::set<std::pair<int, int>> changed;
    if (c.typed) changed.insert({c.surface, 5});
    EXPECT_EQ(differingCells(before, rowsOf(table(model::GRID_SURF))), changed);
    saveAndReopen();
    const Rows after = rowsOf(table(model::GRID_SURF));
    EXPECT_EQ(after[static_cast<std::size_t>(c.surface - 1)][5], c.typed ? c.typed : c.shown);
    EXPECT_EQ(differingCells(before, after), changed);
    EXPECT_EQ(rowsOf(table(model::GRID_TKR)), tkr);
    if (c.alias == std::string("Чертеж")) {
      EXPECT_EQ(rowsOf(table(model::GRID_TTR)), ttr);
    }
    Free_KTM(&window);
  }
}

// Several fields of one row changed at once, in each table a save writes:
// the cells of the fields changed take the texts typed, and every other
// cell of that row and of the other rows keeps its text. The texts are
// spelled out by hand from the example's table.
TEST_F(SaveFrame, SeveralFieldsOfOneRowChangedAtOnceKeepEveryOtherCell) {
  struct Case {
    const char* what;
    const char* alias;
    int grid, nr, kr;  // kr 0: a new dimension made with the palette from nr to -nr
    std::function<void(tables::TDimEditState&)> edit;
    int row;
    std::map<int, std::string> cells;  // column -> text afterwards (a new row: every column)
  };
  const std::vector<Case> cases = {
      {"a drawing nominal and both deviations",
       "Чертеж",
       model::GRID_TKR,
       1,
       3,
       [](auto& f) { f.edDimNom = "40.5", f.edDimBO = "0.2", f.edDimHO = "-0.05"; },
       2,
       {{3, "40.5"}, {4, "0.2"}, {5, "-0.05"}}},
      {"a technology row's nominal, deviations, grade and allowance",
       "Оп. 0010",
       model::GRID_TTR,
       1,
       3,
       [](auto& f) { f.edDimNom = "40.7", f.edDimBO = "0.05", f.edDimHO = "-0.2", f.edIT = "11", f.edZmin = "0.6"; },
       9,
       {{6, "40.7"}, {7, "0.05"}, {8, "-0.2"}, {9, "11"}, {10, "0.6"}}},
      {"a technology row's deviations and allowance, its base kept",
       "Оп. 0005",
       model::GRID_TTR,
       1,
       5,
       [](auto& f) { f.edDimBO = "0.1", f.edDimHO = "-0.3", f.edZmin = "0.7"; },
       6,
       {{7, "0.1"}, {8, "-0.3"}, {10, "0.7"}}},
      {"a new row with every value at once",
       "Оп. 0015",
       model::GRID_TTR,
       1,
       0,
       [](auto& f) { f.edDimNom = "39.8", f.edDimBO = "0.05", f.edDimHO = "-0.05", f.edIT = "10", f.edZmin = "0.25"; },
       14,
       {{0, ""},
        {1, "015.5"},
        {2, ""},
        {3, ""},
        {4, "1"},
        {5, "3"},
        {6, "39.8"},
        {7, "0.05"},
        {8, "-0.05"},
        {9, "10"},
        {10, "0.25"},
        {11, ""},
        {12, ""},
        {13, ""},
        {14, ""},
        {15, ""},
        {16, ""},
        {17, ""},
        {18, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::copy_file(kData / "example.VORz", project, fs::copy_options::overwrite_existing);
    open();
    Rows expected = rowsOf(table(c.grid));
    const Rows surfaces = rowsOf(table(model::GRID_SURF));
    select(c.alias);
    TvnvxSurfs_and_DimsOperFrame* f = window.KTM_CurrentFrame;
    TvnvxEntDim* dim = nullptr;
    if (c.kr == 0) {
      dim = f->AddDimension(f->FindSurfByID(c.nr), f->FindSurfByID(3));
      expected.insert(expected.begin() + (c.row - 1), std::vector<std::string>(19));
    } else {
      for (TvnvxEntity* e : f->GetEntitiesOfClass(&TvnvxEntDim::ClassInfo))
        if (auto* d = static_cast<TvnvxEntDim*>(e); d->Surf1->SurfID == c.nr && d->Surf2->SurfID == c.kr) dim = d;
    }
    ASSERT_NE(dim, nullptr);
    for (const auto& [col, text] : c.cells)
      expected[static_cast<std::size_t>(c.row - 1)][static_cast<std::size_t>(col)] = text;
    KtmActions().Dialogs.DimEdit = [&](tables::TDimEditState& form) {
      c.edit(form);
      return true;
    };
    KtmActions().KTM_PopupEntity = dim;
    KtmActions().ac_EntityEditExecute();
    KtmActions().Dialogs.DimEdit = nullptr;
    ASSERT_TRUE(window.actSaveCurrentOperExecute());
    for (int pass = 0; pass < 2; ++pass) {
      SCOPED_TRACE(pass == 0 ? "saved" : "written and read again");
      const Rows now = rowsOf(table(c.grid));
      EXPECT_EQ(differingCells(expected, now), (std::set<std::pair<int, int>>{}));
      EXPECT_EQ(now, expected);
      EXPECT_EQ(rowsOf(table(model::GRID_SURF)), surfaces);
      if (pass == 0) saveAndReopen();
    }
    Free_KTM(&window);
  }
}

// A dimension made on the board without a grade and with one deviation only
// has no tolerance a calculation could take: the save's check of the rows
// names the row and says so. One with both deviations has its tolerance.
// The texts are spelled out by hand: the new row is row 14 (015.5), from
// surface 3 to 5; its allowance stays the operation's 0.2.
TEST_F(SaveFrame, AMadeDimensionWithoutAGradeAndWithOneDeviationIsNamedAtTheSave) {
  struct Case {
    const char* what;
    const char *bo, *ho;
    bool named;
  };
  const Case cases[] = {
      {"the upper deviation only", "0.1", "", true},
      {"the lower deviation only", "", "-0.3", true},
      {"both deviations", "0.1", "-0.3", false},
  };
  const std::string said = "строка 14 (015.5, поверхности 3–5): не задан ни квалитет, ни оба отклонения.";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open();
    select("Оп. 0015");
    TvnvxSurfs_and_DimsOperFrame* f = window.KTM_CurrentFrame;
    TvnvxEntDim* made = f->AddDimension(f->FindSurfByID(3), f->FindSurfByID(5));
    ASSERT_NE(made, nullptr);
    KtmActions().Dialogs.DimEdit = [&](tables::TDimEditState& form) {
      form.edIT.clear();
      form.edDimBO = c.bo;
      form.edDimHO = c.ho;
      return true;
    };
    KtmActions().KTM_PopupEntity = made;
    KtmActions().ac_EntityEditExecute();
    KtmActions().Dialogs.DimEdit = nullptr;
    presenter.shown.clear();
    window.actSaveCurrentOperExecute();
    EXPECT_EQ(presenter.saw(said), c.named) << (presenter.shown.empty() ? "" : presenter.shown.back());
    if (c.named) {
      EXPECT_TRUE(presenter.saw("строка 14 (015.5"));
      EXPECT_FALSE(presenter.saw("Zmin"));  // the allowance is there
    } else {
      EXPECT_FALSE(presenter.saw(MSG_MADE_ROWS_LACK));
    }
    Free_KTM(&window);
  }
}

// A roughness typed on the board for a surface whose row the user has taken
// out of the surfaces table since: the user is told which surface, and no
// cell of the table changes, its header row above all.
TEST_F(SaveFrame, ARoughnessForASurfaceTheTableNoLongerHasIsToldAndWritesNothing) {
  open();
  model::GridModel& surfaces = table(model::GRID_SURF);
  const int row = SurfaceRowOf(surfaces, 4);
  ASSERT_GT(row, 0);
  select("Оп. 0015");
  TvnvxEntSurf* surf = window.KTM_CurrentFrame->FindSurfByID(4);
  ASSERT_NE(surf, nullptr);
  KtmActions().Dialogs.SurfEdit = [&](tables::TSurfEditState& form) {
    form.edRaRz = "Rz20";
    return true;
  };
  KtmActions().KTM_PopupEntity = surf;
  KtmActions().ac_EntityEditExecute();
  KtmActions().Dialogs.SurfEdit = nullptr;
  surfaces.deleteRow(row);
  std::vector<std::vector<std::string>> before;
  for (int r = 0; r < surfaces.rowCount(); ++r) before.push_back(surfaces.rowCells(r));
  presenter.shown.clear();
  window.actSaveCurrentOperExecute();
  EXPECT_TRUE(presenter.saw(std::string(MSG_ROUGHNESS_NO_ROW) + "4."));
  std::vector<std::vector<std::string>> after;
  for (int r = 0; r < surfaces.rowCount(); ++r) after.push_back(surfaces.rowCells(r));
  EXPECT_EQ(after, before);
  for (const auto& cells : after)
    for (const std::string& cell : cells) EXPECT_NE(cell, "Rz20");
}

// A fit changed on the board is saved as the user typed it: the drawing's
// "D30h7" made "D31h7" by a new number, then given the fit h8 in place of
// h7, is "D31h8" (the letter of the diameter kept); the fit's deviations
// are the kernel's to take from the fit, so the cells stay empty.
TEST_F(SaveFrame, AFitChangedOnTheBoardIsSavedAsChanged) {
  open();
  model::GridModel& tkr = table(model::GRID_TKR);
  int row = 0;
  for (int r = 1; r < tkr.rowCount(); ++r)
    if (tkr.cell(3, r) == "D30h7") row = r;
  ASSERT_GT(row, 0);
  const Rows before = rowsOf(tkr);
  select("Чертеж");
  TvnvxEntDim* dim = nullptr;
  for (TvnvxEntity* e : window.KTM_CurrentFrame->GetEntitiesOfClass(&TvnvxEntDim::ClassInfo))
    if (auto* d = static_cast<TvnvxEntDim*>(e); d->Surf2 && d->Surf2->SurfID == 2) dim = d;
  ASSERT_NE(dim, nullptr);
  const int nr = dim->Surf1->SurfID;
  struct Step {
    const char* typed;
    std::vector<std::string> cells;  // columns 3..5 afterwards
  };
  const Step steps[] = {{"31", {"D31h7", "", ""}}, {"31h8", {"D31h8", "", ""}}, {"31h7", {"D31h7", "", ""}}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.typed);
    edit(nr, 2, s.typed, dim->BO, dim->HO);
    ASSERT_TRUE(window.actSaveCurrentOperExecute());
    const Rows now = rowsOf(tkr);
    const auto& cells = now[static_cast<std::size_t>(row - 1)];
    EXPECT_EQ(std::vector<std::string>(cells.begin() + 3, cells.begin() + 6), s.cells);
    std::set<std::pair<int, int>> changed;
    for (int col : {3, 4, 5}) changed.insert({row, col});
    EXPECT_EQ(differingCells(before, now), changed);
  }
}

// A surface changed on the board (its type) is rebuilt from the contour,
// but keeps what only the table gives it, its roughness above all: the
// table's "Rz10" (typed after the board was built), not the contour's
// "Ra0.8". The other surfaces' rows stay as they were.
TEST_F(SaveFrame, AChangedSurfaceKeepsTheRoughnessOfTheTable) {
  open();
  model::GridModel& surfaces = table(model::GRID_SURF);
  const int row = SurfaceRowOf(surfaces, 2);
  ASSERT_GT(row, 0);
  ASSERT_EQ(surfaces.cell(5, row), "Ra0.8");
  surfaces.setCell(5, row, "Rz10");
  surfaces.setCell(4, row, "3");  // a group of the table's own
  const Rows before = rowsOf(surfaces);
  select("Чертеж");
  TvnvxEntSurf* surf = window.KTM_CurrentFrame->FindSurfByID(2);
  ASSERT_NE(surf, nullptr);
  KtmActions().Dialogs.SurfEdit = [&](tables::TSurfEditState& form) {
    form.rgSurfTypeIndex = 3;  // ОТВ in place of ВАЛ
    return true;
  };
  KtmActions().KTM_PopupEntity = surf;
  KtmActions().ac_EntityEditExecute();
  KtmActions().Dialogs.SurfEdit = nullptr;
  ASSERT_TRUE(window.actSaveCurrentOperExecute());
  const Rows now = rowsOf(surfaces);
  const int at = SurfaceRowOf(surfaces, 2);
  ASSERT_GT(at, 0);
  EXPECT_EQ(surfaces.cell(2, at), "ОТВ");
  EXPECT_EQ(surfaces.cell(5, at), "Rz10");
  EXPECT_EQ(surfaces.cell(4, at), "3");
  Rows others = now, othersBefore = before;
  others.erase(others.begin() + (at - 1));
  othersBefore.erase(othersBefore.begin() + (row - 1));
  EXPECT_EQ(others, othersBefore);
}

// A surface the user did not touch on the board keeps its row as the table
// has it, even where the table's text no longer agrees with the contour the
// board was built from: the board's values are not written over the table's.
TEST_F(SaveFrame, AnUneditedSurfaceKeepsTheTablesPointsThoughTheContourDiffers) {
  open();
  model::GridModel& surfaces = table(model::GRID_SURF);
  const int row = SurfaceRowOf(surfaces, 4);
  ASSERT_GT(row, 0);
  // The board's contour has surface 4 from (40, 10) to (120, 10).
  ASSERT_EQ(model::trimBlanks(surfaces.cell(8, row)), "120");
  surfaces.setCell(8, row, "118.5");
  const Rows before = rowsOf(surfaces);
  select("Чертеж");
  ASSERT_TRUE(window.actSaveCurrentOperExecute());
  const int at = SurfaceRowOf(surfaces, 4);
  ASSERT_GT(at, 0);
  EXPECT_EQ(surfaces.cell(8, at), "118.5");
  EXPECT_EQ(rowsOf(surfaces), before);
}

}  // namespace
}  // namespace vz::board
