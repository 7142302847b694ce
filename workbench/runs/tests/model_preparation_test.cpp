#include "workbench/runs/model_preparation.h"

#include "workbench/model/cell_checks.h"
#include "workbench/model/cell_texts.h"
#include "workbench/model/model_state.h"
#include "workbench/model/pln_file.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/vorz_ini_file.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/runs/kernel_input_files.h"
#include "workbench/runs/runs_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

using namespace vz::model;
using namespace vz::runs;
namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(VZ_TEST_DATA_DIR) / "prep";

std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Preparation : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vz_prep_test_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Clear_Kernod_Model();
    clearAllCellChecks();
    Clear_PLN_Array();
    resetRunsState();
  }
  void TearDown() override {
    Clear_Kernod_Model();
    clearAllCellChecks();
    Clear_PLN_Array();
    fs::remove_all(dir);
  }
  // A copy of a fixture project in the test folder, its names derived as on opening.
  std::string project(const char* name) {
    const fs::path p = dir / name;
    fs::copy_file(kData / name, p);
    Set_VORz_ProjectFileNames(p.string());
    return p.string();
  }
  // The plan array as a save of the project from the stage-plan table fills it.
  void loadPlan(const std::string& file) {
    auto ini = Open_VORz_IniFile_For_Read(file);
    ASSERT_TRUE(ini);
    GridModel grid;
    setupTableGrid(grid, GRID_PLN);
    ASSERT_TRUE(Load_TABLPLN_To_Grid(grid, *ini));
    Close_VORz_IniFile(ini);
    ASSERT_EQ(Load_GPLN_Grid_To_PLN_Array(grid), 0);
  }
};

void compareWithGolden(const fs::path& produced, const char* goldenName) {
  const fs::path golden = kData / "golden" / goldenName;
  const std::string bytes = readBytes(produced);
  const char* bless = std::getenv("VZ_BLESS");
  if (bless && std::string(bless) == "1") {
    std::ofstream(golden, std::ios::binary) << bytes;
    return;
  }
  ASSERT_TRUE(fs::exists(golden)) << golden;
  EXPECT_EQ(bytes, readBytes(golden)) << goldenName;
}

}  // namespace

TEST_F(Preparation, ExampleProjectGivesTheGoldenKernelTables) {
  const std::string file = project("project.VORz");
  // The preparation reads the stage plan itself: a batch run has no table
  // grid that a save of the project would have copied into the plan array.
  ASSERT_EQ(LOAD_AND_PPREPARE_KERNOD_MODEL(file, false), 0);
  ASSERT_EQ(modelState().PLN_COUNT, 5);
  EXPECT_EQ(runsState().TKR_DimRoots, (TTKR_DimRoots{1, 6}));
  EXPECT_TRUE(fs::exists(modelState().KERNEL_WORK_FILES[kwfOPT]));
  compareWithGolden(modelState().KERNEL_WORK_FILES[kwfTKR], "VORTENA.TKR");
  compareWithGolden(modelState().KERNEL_WORK_FILES[kwfTTR], "VORTENA.TTR");
  compareWithGolden(modelState().KERNEL_WORK_FILES[kwfPLN], "VORTENA.PLN");
  // The kernel's contract test reads copies of these tables.
  const fs::path kernelData = fs::path(VZ_SOURCE_DIR) / "kernel/input/tests/data/input_contract";
  EXPECT_EQ(readBytes(kernelData / "example.TKR"), readBytes(modelState().KERNEL_WORK_FILES[kwfTKR]));
  EXPECT_EQ(readBytes(kernelData / "example.TTR"), readBytes(modelState().KERNEL_WORK_FILES[kwfTTR]));
}

// The plan of a project without plan rows is empty, whatever plan the array
// held before (the previous project's plan must not reach the kernel).
TEST_F(Preparation, ProjectWithoutPlanRowsGivesAnEmptyPlanFile) {
  const std::string file = project("project.VORz");
  loadPlan(file);
  ASSERT_EQ(modelState().PLN_COUNT, 5);
  std::string text = readBytes(file);
  const std::size_t section = text.find("[TABLPLN]");
  ASSERT_NE(section, std::string::npos);
  const std::size_t next = text.find("\n[", section);
  ASSERT_NE(next, std::string::npos);
  text.replace(section, next - section, "[TABLPLN]");
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  ASSERT_EQ(LOAD_AND_PPREPARE_KERNOD_MODEL(file, false), 0);
  EXPECT_EQ(modelState().PLN_COUNT, 0);
  EXPECT_EQ(readBytes(modelState().KERNEL_WORK_FILES[kwfPLN]), "");
}

TEST_F(Preparation, DimensionCycleMarksItsCells) {
  const std::string file = project("cycle.VORz");
  vz::os::LogCapture log;
  EXPECT_EQ(LOAD_AND_PPREPARE_KERNOD_MODEL(file, false), PREP_DIM_CHECK);
  EXPECT_TRUE(log.contains("{ERR}DIM CHECK AND HORIZSORT ERROR TKR TDimensionItemsSetArr: " + file));
  EXPECT_TRUE(runsState().TKR_DimRoots.empty());
  // Lines 1, 2 and 5 of the section (comment lines are not counted) hold 1-5, 1-3 and 3-5.
  for (int row : {1, 2, 5})
    for (int col : {1, 2}) EXPECT_EQ(checkCode(GRID_TKR, col, row), GRID_CODE_CYCLE) << row << "/" << col;
  EXPECT_EQ(checkCode(GRID_TKR, 1, 3), 0);
  EXPECT_FALSE(fs::exists(modelState().KERNEL_WORK_FILES[kwfTKR]));
}

TEST_F(Preparation, EmptyModelWritesEmptyTables) {
  const std::string file = project("empty.VORz");
  ASSERT_EQ(LOAD_AND_PPREPARE_KERNOD_MODEL(file, false), 0);
  EXPECT_TRUE(modelState().TKR_Dims_Model.empty());
  EXPECT_TRUE(runsState().TKR_DimRoots.empty());
  ASSERT_TRUE(fs::exists(modelState().KERNEL_WORK_FILES[kwfTKR]));
  EXPECT_EQ(fs::file_size(modelState().KERNEL_WORK_FILES[kwfTKR]), 0u);
  EXPECT_EQ(fs::file_size(modelState().KERNEL_WORK_FILES[kwfTTR]), 0u);
}

TEST_F(Preparation, MissingProjectAndDrawingOnly) {
  vz::os::LogCapture log;
  EXPECT_EQ(LOAD_AND_PPREPARE_KERNOD_MODEL((dir / "none.VORz").string(), false), PREP_NO_PROJECT);
  EXPECT_TRUE(log.contains("{ERR}OPEN VORz-FILE ERROR: "));
  const std::string file = project("project.VORz");
  modelState().TTR_Dims_Model.clear();
  ASSERT_EQ(LOAD_AND_PPREPARE_KERNOD_MODEL(file, true), 0);
  EXPECT_TRUE(modelState().TTR_Dims_Model.empty());  // not read with the drawing only
  EXPECT_EQ(fs::file_size(modelState().KERNEL_WORK_FILES[kwfTTR]), 0u);
}

TEST_F(Preparation, CommentedSurfacesTable) {
  const std::string file = project("nosurf.VORz");
  vz::os::LogCapture log;
  EXPECT_EQ(LOAD_AND_PPREPARE_KERNOD_MODEL(file, false), PREP_NO_SURFACES);
  EXPECT_TRUE(log.contains("{ERR}OPEN SURF ERROR TCTRlinesArr: " + file));
}

namespace {

/// The text of a fixture project with `lines` put right after a section head.
std::string withLinesIn(std::string text, const std::string& section, const std::string& lines) {
  const std::string head = "[" + section + "]\n";
  const std::size_t at = text.find(head);
  if (at != std::string::npos) text.insert(at + head.size(), lines);
  return text;
}

}  // namespace

TEST_F(Preparation, TableOverItsCapacityIsRefusedWholeAndNamed) {
  struct Case {
    const char* section;
    const char* line;  ///< one line of the section, "%d" standing for its number
    int result;
    const char* summary;
  };
  const Case cases[] = {
      {"surfsPARAM", "*%d=1, 0\n", PREP_NO_SURFACES, "{ERR}OPEN SURF ERROR TCTRlinesArr: "},
      {"dimsPARAM", "*%d=1, 2, 10\n", PREP_TKR_CELLS, "{ERR}OPEN DIM ERROR TKR TDimensionItemsSetArr: "},
      {"dimsPARAM.T", "*%d=0, , , , 1, 2, 10\n", PREP_DIM_CHECK, "{ERR}OPEN DIM ERROR TTR TDimensionItemsSetArr: "},
      {"TABLPLN", "*%d=:0\n", PREP_PLN_TABLE, "{ERR}OPEN PLN ERROR TABLPLN: "},
  };
  const std::string sound = readBytes(kData / "project.VORz");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.section);
    std::string lines;
    char buf[64];
    for (int n = 1; n <= SECTION_MaxRows + 1; ++n) {
      std::snprintf(buf, sizeof buf, k.line, n);
      lines += buf;
    }
    const fs::path p = dir / "big.VORz";
    std::ofstream(p, std::ios::binary) << withLinesIn(sound, k.section, lines);
    Set_VORz_ProjectFileNames(p.string());
    vz::os::LogCapture log;
    EXPECT_EQ(LOAD_AND_PPREPARE_KERNOD_MODEL(p.string(), false), k.result);
    EXPECT_TRUE(log.contains("[" + std::string(k.section) + "]: строк "));
    EXPECT_TRUE(log.contains(", таблица вмещает не более 1600"));
    EXPECT_TRUE(log.contains(k.summary + p.string()));
    std::string errors;
    for (const std::string& l : log.lines())
      if (l.find("{ERR}") != std::string::npos) errors += l + "\n";
    // The capacity line, the key line and the reason under it: no cell lines.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 3) << "a refused table floods no cell lines:\n" << errors;
  }
}

// A surface whose type is none of the seven codes (a "вал" typed in small
// letters is saved as 0) stops the preparation at the surface's own cell,
// before the kernel would stop at the first dimension of that surface
// ("неизвестный вид поверхности ???") naming a drawing row.
TEST_F(Preparation, ASurfaceTypeNoCalculationTakesIsRefusedAtItsCell) {
  const std::string sound = readBytes(kData / "project.VORz");
  struct Case {
    const char* type;
    bool refused;
  };
  // The older codes 9 and 12 are the types their literals name (ЛВ, ПР).
  const Case cases[] = {{"0", true},   {"5", true},  {"3", true}, {"9", false},
                        {"12", false}, {"6", false}, {"40", false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.type);
    std::string text = sound;
    // Surface 3 is the third line of the section.
    const std::size_t at = text.find("\n3=6 ,");
    ASSERT_NE(at, std::string::npos);
    text.replace(at + 3, 1, k.type);
    const fs::path p = dir / "type.VORz";
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    Set_VORz_ProjectFileNames(p.string());
    fs::remove(modelState().KERNEL_WORK_FILES[kwfTKR]);
    vz::os::LogCapture log;
    const int result = LOAD_AND_PPREPARE_KERNOD_MODEL(p.string(), false);
    if (!k.refused) {
      EXPECT_EQ(result, PREP_OK);
      EXPECT_EQ(checkCode(GRID_SURF, 2, 3), 0);
      continue;
    }
    EXPECT_EQ(result, PREP_SURF_TYPE);
    EXPECT_EQ(checkCode(GRID_SURF, 2, 3), CHECK_BAD_SURF_TYPE);
    const TPreparationFailure& why = lastPreparationFailure();
    EXPECT_EQ(why.Table, GRID_SURF);
    EXPECT_EQ(why.Row, 3);
    EXPECT_EQ(why.Col, 2);
    EXPECT_EQ(why.Reason, "Таблица «Поверхности», строка 3, столбец 2: Неверный тип поверхности");
    EXPECT_TRUE(log.contains("{ERR}OPEN SURF ERROR TCTRlinesArr: " + p.string()));
    EXPECT_FALSE(fs::exists(modelState().KERNEL_WORK_FILES[kwfTKR])) << "no kernel input is written";
  }
}

TEST_F(Preparation, OpeningNeverWritesTheProject) {
  modelState().CURRENT_VORz_Files.TemplateFile = std::string(VZ_SOURCE_DIR) + "/EXT/VORTENA_VORz-u.INI";
  std::string older = readBytes(kData / "project.VORz");
  older.replace(older.find("COLUMNSSTYLE=VORTENA-Z-u\n"), 25, "; the user's own remark\n");
  std::string holes = older;
  for (std::size_t i = 96; i < holes.size(); i += 97) holes[i] = '\0';
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {{"an empty file", ""},
                        {"8 KB of NUL bytes", std::string(8192, '\0')},
                        {"a NUL every 97 bytes", holes},
                        {"a sound project of the older style with a comment line", older}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const fs::path p = dir / "p.VORz";
    std::ofstream(p, std::ios::binary | std::ios::trunc) << k.bytes;
    Set_VORz_ProjectFileNames(p.string());
    LOAD_AND_PPREPARE_KERNOD_MODEL(p.string(), false);
    EXPECT_EQ(readBytes(p), k.bytes);
  }
}

TEST(ModelErrTexts, FallBackNumbersAsWords) {
  EXPECT_EQ(ReplaceModelErrCode("5: -300 - -200(20)"), "5: НЕВЕРНЫЙ НОМЕР - НЕВЕРНОЕ ЗНАЧЕНИЕ(20)");
  EXPECT_EQ(ReplaceModelErrCode("-100,-100"), "НЕВЕРНЫЙ НОМЕР,НЕВЕРНЫЙ НОМЕР");
}

TEST(DrawingTreeSort, ReversedNominalsAndDirections) {
  Clear_Kernod_Model();
  clearAllCellChecks();
  for (auto [id, dir] : {std::pair{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 1}}) {
    TCTRline s;
    s.sID = id;
    s.coordDir = dir;
    s.sType = SURF_LEFT;
    modelState().MainDETALUnicSurfList.push_back(s);
  }
  auto dim = [](int nr, int kr, const char* nom, int row) {
    TDimensionAndBienItemSet d;
    Init_DimensionAndBienItemSet(d);
    d.NR = nr;
    d.KR = kr;
    d.NOM = nom;
    d.IDTTRRAW = row;
    return d;
  };
  // 1 starts the most dimensions and is the root; 2-3, 4-5 and 6-3 are turned
  // round; 5-205 (a layer of 5, not in the surfaces) counts for direction 0.
  modelState().TKR_Dims_Model = {dim(1, 5, "10", 1),    dim(2, 3, "+0.5", 2), dim(4, 5, "-0.5", 3), dim(1, 3, "20", 4),
                                 dim(5, 205, "0.1", 5), dim(6, 3, "12", 6),   dim(7, 7, "Б0.1", 7)};
  TTKR_DimRoots roots;
  std::int32_t kind = -1;
  DimsTKR_Check_And_HorizSort(roots, kind);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(roots, (TTKR_DimRoots{1}));
  EXPECT_EQ(modelState().TKR_Dims_Model[1].NR, 3);
  EXPECT_EQ(modelState().TKR_Dims_Model[1].KR, 2);
  EXPECT_EQ(modelState().TKR_Dims_Model[1].NOM, "-0.5");
  EXPECT_EQ(modelState().TKR_Dims_Model[1].ZNAK, -1);
  EXPECT_EQ(modelState().TKR_Dims_Model[2].NOM, "0.5");
  EXPECT_EQ(modelState().TKR_Dims_Model[5].NOM, "-12");
  EXPECT_EQ(modelState().TKR_Dims_Model[0].NOM, "10");
  EXPECT_EQ(modelState().TKR_Dims_Model[0].ZNAK, 1);
  EXPECT_EQ(modelState().TKR_Dims_Model[4].ZNAK, 1);
  EXPECT_EQ(modelState().TKR_Dims_Model[6].ZNAK, -11111);  // a runout takes no part

  // Surfaces of different directions that are no layer partners.
  modelState().TKR_Dims_Model = {dim(1, 5, "12", 1), dim(5, 7, "20", 6)};
  DimsTKR_Check_And_HorizSort(roots, kind);
  EXPECT_EQ(kind, _gerr_Diff_dir_);
  EXPECT_EQ(checkCode(GRID_TKR, 1, 6), 11);
  EXPECT_EQ(checkCode(GRID_TKR, 2, 6), 11);
  Clear_Kernod_Model();
  clearAllCellChecks();
}

// A kernel input file that does not reach the disk whole (here a device that
// is always full) fails the preparation with a line naming it: the kernel
// must never run on an empty table that was reported as written.
TEST_F(Preparation, AFileThatIsNotWrittenWholeFailsThePreparation) {
  for (const int entry : {kwfOPT, kwfTKR, kwfTTR, kwfPLN}) {
    SCOPED_TRACE(entry);
    const std::string file = project("project.VORz");
    modelState().KERNEL_WORK_FILES[entry] = "/dev/full";
    vz::os::LogCapture log;
    EXPECT_NE(LOAD_AND_PPREPARE_KERNOD_MODEL(file, false), 0);
    EXPECT_TRUE(log.contains("{ERR}Входной файл ядра не записан, расчет не запускается: "));
    EXPECT_TRUE(log.contains("/dev/full")) << entry;
    EXPECT_TRUE(fs::exists("/dev/full"));  // a device is never removed as a cut file
    fs::remove(file);
  }
}

// What the project file holds that its reader would pass over is said in
// the log, with what was done instead; a refused table names its cell.
TEST_F(Preparation, ProjectDataPassedOverIsSaidInTheLog) {
  auto edited = [&](const std::function<void(std::string&)>& edit) {
    const std::string file = project("project.VORz");
    std::string text = readBytes(file);
    edit(text);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return file;
  };
  auto replace = [](std::string& text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  };
  {
    const std::string file = edited([&](std::string& t) {
      replace(t, "NOMFORMATSIZE=3", "NOMFORMATSIZE=100000");
      replace(t, "TABTKR=13", "TABTKR=2147483648");
      t += "[surfsPARAM]\n00000000100010001= 99\n";
    });
    vz::os::LogCapture log;
    ASSERT_EQ(LOAD_AND_PPREPARE_KERNOD_MODEL(file, false), 0);
    EXPECT_TRUE(log.contains("раздел [surfsPARAM] повторяется в строке"));
    EXPECT_TRUE(log.contains("(первый раз в строке 5): читается только первый, повтор пропущен"));
    EXPECT_TRUE(log.contains("[OPTIONS] NOMFORMATSIZE=100000 вне диапазона 1..3 окна «Параметры»: принято 3"));
    EXPECT_TRUE(log.contains("[OPTIONS] TABTKR=2147483648 вне диапазона 32-битного целого: ядру передано 13"));
    const std::string opt = readBytes(modelState().KERNEL_WORK_FILES[kwfOPT]);
    EXPECT_NE(opt.find("NOMFORMATSIZE=3"), std::string::npos);
    EXPECT_NE(opt.find("TABTKR=13"), std::string::npos);
    fs::remove(file);
  }
  {
    const std::string file = edited([&](std::string& t) { replace(t, "[OPTIONS]", "[OPTIONS-GONE]"); });
    vz::os::LogCapture log;
    LOAD_AND_PPREPARE_KERNOD_MODEL(file, false);
    EXPECT_TRUE(log.contains("нет раздела [OPTIONS]: параметры расчета этого раздела взяты по умолчанию"));
    fs::remove(file);
  }
  {
    const std::string file =
        edited([&](std::string& t) { replace(t, "00000000100010005= 1    ,", "00000000100010005= x    ,"); });
    vz::os::LogCapture log;
    EXPECT_EQ(LOAD_AND_PPREPARE_KERNOD_MODEL(file, false), PREP_TKR_CELLS);
    EXPECT_TRUE(log.contains("{ERR}OPEN DIM ERROR TKR TDimensionItemsSetArr: " + file + " (таблица «Чертеж», строка 1, столбец 1: "));
    fs::remove(file);
  }
  clearAllCellChecks();
  const std::string cycle = project("cycle.VORz");
  vz::os::LogCapture log;
  EXPECT_EQ(LOAD_AND_PPREPARE_KERNOD_MODEL(cycle, false), PREP_DIM_CHECK);
  EXPECT_TRUE(log.contains("{ERR}DIM CHECK AND HORIZSORT ERROR TKR TDimensionItemsSetArr: " + cycle +
                           " (таблица «Чертеж», строка 1, столбец 1: "));
}

namespace {

/// Keeps the text of every box shown.
struct BoxTexts : vz::os::BatchDialogPresenter {
  std::vector<std::string> texts;
  int showDialog(std::string_view, std::string_view text, vz::os::TMsgDlgType, vz::os::TMsgDlgButtons,
                 int) override {
    texts.emplace_back(text);
    return vz::os::mrOK;
  }
  int messageBox(std::string_view, std::string_view text, int) override {
    texts.emplace_back(text);
    return vz::os::mrOK;
  }
};

/// The shipped example with its surfaces replaced by a bushing (faces 1, 3
/// and 5 at x = 0, 35 and 60) and its drawing by the given rows.
std::string bushingProject(const std::vector<std::string>& drawingRows) {
  const std::string example = readBytes(fs::path(VZ_SOURCE_DIR) / "EXT" / "VORTENA.ETA");
  std::string text = example.substr(0, example.find("[surfsPARAM]"));
  text += "[surfsPARAM]\n"
          "1=1 , 0 , 0 , Ra6.3, 0    , 0    , 0    , 20   ,      ,      ,      ,      , \n"
          "2=7 , 1 , 0 , Ra3.2, 0    , 20   , 35   , 20   ,      ,      ,      ,      , \n"
          "3=6 , 0 , 0 , Ra3.2, 35   , 20   , 35   , 15   ,      ,      ,      ,      , \n"
          "4=7 , 1 , 0 , Ra3.2, 35   , 15   , 60   , 15   ,      ,      ,      ,      , \n"
          "5=6 , 0 , 0 , Ra6.3, 60   , 15   , 60   , 0    ,      ,      ,      ,      , \n"
          "6=4 , 1 , 0 ,      , 0    , 0    , 60   , 0    ,      ,      ,      ,      , \n\n"
          "[dimsPARAM]\n";
  int n = 1;
  for (const auto& r : drawingRows) text += std::to_string(n++) + "=" + r + ",      ,      ,      ,      ,      ,      \n";
  text += "\n";
  text += example.substr(example.find("[dimsPARAM.T]"));
  return text;
}

}  // namespace

TEST_F(Preparation, ADrawingDimensionWrittenAgainstThePartIsNamedBeforeTheKernelStarts) {
  const std::string sign = "Ошибка в знаке номинала размера: ";
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::string warning;  ///< the box's text; empty: no such box
  };
  const Case cases[] = {
      {"from the second face to the first", {"1, 5, 60, 0, -0.2", "5, 3, 25, 0.1, -0.1", "6, 2, D40, 0, -0.1"},
       sign + "5 - 3 Номинал=25"},
      {"the same dimension the right way", {"1, 5, 60, 0, -0.2", "3, 5, 25, 0.1, -0.1", "6, 2, D40, 0, -0.1"}, ""},
      {"reversed with its minus", {"1, 5, 60, 0, -0.2", "5, 3, -25, 0.1, -0.1", "6, 2, D40, 0, -0.1"}, ""},
      {"the overall length reversed", {"5, 1, 60, 0, -0.2", "3, 5, 25, 0.1, -0.1", "6, 2, D40, 0, -0.1"},
       sign + "5 - 1 Номинал=60"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path p = dir / "bushing.VORz";
    std::ofstream(p, std::ios::binary) << bushingProject(c.rows);
    Set_VORz_ProjectFileNames(p.string());
    BoxTexts boxes;
    {
      vz::os::ScopedDialogPresenter scoped(boxes);
      LOAD_AND_PPREPARE_KERNOD_MODEL(p.string(), false);
    }
    const auto found = std::find_if(boxes.texts.begin(), boxes.texts.end(),
                                    [&](const std::string& t) { return t.rfind(sign, 0) == 0; });
    if (c.warning.empty()) {
      EXPECT_EQ(found, boxes.texts.end()) << *found;
    } else {
      ASSERT_NE(found, boxes.texts.end());
      EXPECT_EQ(*found, c.warning);
    }
    Clear_Kernod_Model();
    clearAllCellChecks();
    resetRunsState();
  }
}

namespace {

/// The fixture project with one piece of it replaced; the piece must stand once.
std::string editedProject(const fs::path& dir, const std::string& from, const std::string& to) {
  std::string text = readBytes(kData / "project.VORz");
  const std::size_t at = text.find(from);
  if (at == std::string::npos || text.find(from, at + 1) != std::string::npos) return {};
  text.replace(at, from.size(), to);
  const fs::path p = dir / "edited.VORz";
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
  Set_VORz_ProjectFileNames(p.string());
  return p.string();
}

}  // namespace

// A number the calculation cannot take, written into the file by hand: the
// preparation (the batch line's and the window's) refuses it at its cell,
// with the sentence of the one rule of number cells, and writes no kernel
// input. The rows, columns and sentences are read off the fixture by hand.
TEST_F(Preparation, ANumberNoCalculationTakesIsRefusedAtItsCell) {
  struct Case {
    const char* name;
    const char* from;
    const char* to;
    int result, table, row, col;
    const char* reason;  ///< the start of the reason after the cell's place
  };
  // clang-format off
  const Case cases[] = {
      {"a blank inside a drawing nominal", "00000000100010005= 1    , 5    , 120  ,",
       "00000000100010005= 1    , 5    , 30 5 ,", PREP_TKR_CELLS, GRID_TKR, 1, 3, "пробел внутри числа «30 5»"},
      {"a blank before a decimal point", "00000000200010003= 1    , 3    , 40   ,",
       "00000000200010003= 1    , 3    , 4 .5 ,", PREP_TKR_CELLS, GRID_TKR, 2, 3, "пробел внутри числа «4 .5»"},
      {"a coordinate that is no number", "5=6 , 0 , 0 , Ra6.3, 120  ,", "5=6 , 0 , 0 , Ra6.3, nan  ,",
       PREP_SURF_NUMBER, GRID_SURF, 5, 6, "«nan» - не число"},
      {"an infinite coordinate", "5=6 , 0 , 0 , Ra6.3, 120  , 10   ,", "5=6 , 0 , 0 , Ra6.3, 120  , -inf ,",
       PREP_SURF_NUMBER, GRID_SURF, 5, 7, "«-inf» - не число"},
      {"a coordinate no real holds", "2=7 , 1 , 0 , Ra0.8, 0    , 15   , 40   ,",
       "2=7 , 1 , 0 , Ra0.8, 0    , 15   , 9e99 ,", PREP_SURF_NUMBER, GRID_SURF, 2, 8,
       "число «9e99» больше, чем вмещает вещественное поле ядра"},
      {"a blank inside a coordinate", "4=7 , 1 , 0 , Ra3.2, 40   , 10   , 120  ,",
       "4=7 , 1 , 0 , Ra3.2, 40   , 10   , 4 0  ,", PREP_SURF_NUMBER, GRID_SURF, 4, 8, "пробел внутри числа «4 0»"},
      {"a last coordinate that is no number", "1=1 , 0 , 0 , Ra6.3, 0    , 0    , 0    , 15   ,",
       "1=1 , 0 , 0 , Ra6.3, 0    , 0    , 0    , x15  ,", PREP_SURF_NUMBER, GRID_SURF, 1, 9,
       "Неверное значение в ячейке"},
      {"a drawing metric no real holds", "00000000200010003= 1    , 3    , 40   , 0.1  , -0.1 ,      ,",
       "00000000200010003= 1    , 3    , 40   , 0.1  , -0.1 , 9e99 ,", PREP_TKR_CELLS, GRID_TKR, 2, 6,
       "число «9e99» больше"},
      {"a drawing metric wider than the kernel's field", "00000000200010003= 1    , 3    , 40   , 0.1  , -0.1 ,      ,",
       "00000000200010003= 1    , 3    , 40   , 0.1  , -0.1 , -12345678901,", PREP_TKR_CELLS, GRID_TKR, 2, 6,
       "число «-12345678901» не помещается в поле ядра: расчет читает его из 10 знаков"},
      {"a drawing nominal no 10 places hold", "00000000100010005= 1    , 5    , 120  ,",
       "00000000100010005= 1    , 5    , 12345678901,", PREP_TKR_CELLS, GRID_TKR, 1, 3,
       "число «12345678901» не помещается в поле ядра: расчет читает его из 10 знаков"},
      {"a blank inside a technology nominal", "00000000100010005=0, ,      ,      , 1    , 5    , 124  ,",
       "00000000100010005=0, ,      ,      , 1    , 5    , 12 4 ,", PREP_DIM_CHECK, GRID_TTR, 1, 6,
       "пробел внутри числа «12 4»"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string p = editedProject(dir, c.from, c.to);
    ASSERT_FALSE(p.empty());
    fs::remove(modelState().KERNEL_WORK_FILES[kwfTKR]);
    vz::os::LogCapture log;
    EXPECT_EQ(LOAD_AND_PPREPARE_KERNOD_MODEL(p, false), c.result);
    const TPreparationFailure& why = lastPreparationFailure();
    EXPECT_EQ(why.Table, c.table);
    EXPECT_EQ(why.Row, c.row);
    EXPECT_EQ(why.Col, c.col);
    const std::string place = std::string("Таблица «") +
                              (c.table == GRID_SURF  ? "Поверхности"
                               : c.table == GRID_TKR ? "Чертеж"
                                                     : "Технология") +
                              "», строка " + std::to_string(c.row) + ", столбец " + std::to_string(c.col) + ": ";
    EXPECT_EQ(why.Reason.find(place + c.reason), 0u) << why.Reason;
    EXPECT_FALSE(fs::exists(modelState().KERNEL_WORK_FILES[kwfTKR])) << "no kernel input is written";
  }
  // A coordinate beyond its column's range is the column's mark, no refusal:
  // the part far from the origin calculates.
  const std::string far =
      editedProject(dir, "4=7 , 1 , 0 , Ra3.2, 40   , 10   , 120  ,", "4=7 , 1 , 0 , Ra3.2, 40   , 10   , 20000,");
  ASSERT_FALSE(far.empty());
  EXPECT_EQ(LOAD_AND_PPREPARE_KERNOD_MODEL(far, false), PREP_OK) << lastPreparationFailure().Reason;
  EXPECT_EQ(checkCode(GRID_SURF, 8, 4), CHECK_BAD_RANGE);
  // The limits form with blanks reads as it always has.
  const std::string limits =
      editedProject(dir, "00000000100010005= 1    , 5    , 120  ,", "00000000100010005= 1    , 5    , 119.8 .. 120,");
  ASSERT_FALSE(limits.empty());
  EXPECT_EQ(LOAD_AND_PPREPARE_KERNOD_MODEL(limits, false), PREP_OK) << lastPreparationFailure().Reason;
}

// A number wider than the kernel's field for it goes to the kernel in the
// shortest form that reads back as the same 32-bit real, what stands around
// it kept; the project keeps the text as typed. Lines and places are read off
// the fixture by hand: the drawing table starts with the roots 1 and 6, so
// its row 1 (1-5) is line 3 and its row 3 (6-2) line 5; the technology's
// row 1 (1-5, «124») is line 1, its row 4 (allowance 0.5) line 4.
TEST_F(Preparation, ANumberWiderThanItsKernelFieldGoesInItsShortestForm) {
  struct Case {
    const char* name;
    const char* from;
    const char* to;
    int file;   ///< kwfTKR or kwfTTR
    int line;   ///< from 1
    int place;  ///< the field's first place, from 1
    const char* field;
  };
  // clang-format off
  const Case cases[] = {
      {"a drawing nominal", "00000000100010005= 1    , 5    , 120  ,", "00000000100010005= 1    , 5    , 0000000119.8,",
       kwfTKR, 3, 15, "119.8                         "},
      {"a nominal in exponent form", "00000000100010005= 1    , 5    , 120  ,",
       "00000000100010005= 1    , 5    , 1.200000E+02,", kwfTKR, 3, 15, "120                           "},
      {"a diameter with its fit", "D30h7,", "D0000000030h7,", kwfTKR, 5, 15, "D30h7                         "},
      {"a lower deviation", "00000000100010005= 1    , 5    , 120  , 0    , -0.2 ,",
       "00000000100010005= 1    , 5    , 120  , 0    , -12.5,", kwfTKR, 3, 52, "  -12.5"},
      {"a drawing metric", "00000000100010005= 1    , 5    , 120  , 0    , -0.2 ,      ,",
       "00000000100010005= 1    , 5    , 120  , 0    , -0.2 , 12345678,", kwfTKR, 3, 59, " 12345678."},
      {"a technology nominal", "00000000100010005=0, ,      ,      , 1    , 5    , 124  ,",
       "00000000100010005=0, ,      ,      , 1    , 5    , 00000000124,", kwfTTR, 1, 35, "124        "},
      {"an allowance", "00005000400050001=005, 1, 5    ,      , 5    , 1    , 122.5, 0    , -0.4 , 12   , 0.5  ,",
       "00005000400050001=005, 1, 5    ,      , 5    , 1    , 122.5, 0    , -0.4 , 12   , 000000.5,", kwfTTR, 4, 64,
       "0.5        "},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string p = editedProject(dir, c.from, c.to);
    ASSERT_FALSE(p.empty());
    const std::string before = readBytes(p);
    ASSERT_EQ(LOAD_AND_PPREPARE_KERNOD_MODEL(p, false), PREP_OK) << lastPreparationFailure().Reason;
    std::istringstream table(readBytes(modelState().KERNEL_WORK_FILES[static_cast<std::size_t>(c.file)]));
    std::string line;
    for (int n = 0; n < c.line; ++n) ASSERT_TRUE(std::getline(table, line));
    const std::string field(c.field);
    ASSERT_GE(line.size(), static_cast<std::size_t>(c.place - 1) + field.size()) << line;
    EXPECT_EQ(line.substr(static_cast<std::size_t>(c.place - 1), field.size()), field) << line;
    EXPECT_EQ(readBytes(p), before) << "the project keeps the text as typed";
  }
}

// A fit of the grade system the project's options do not select: the
// refusal names the fit and the system, both ways round.
TEST_F(Preparation, AFitOfTheOtherSystemIsRefusedNamingTheFitAndTheSystem) {
  const std::string classes = editedProject(dir, "ISO_OCT=0", "ISO_OCT=2");
  ASSERT_FALSE(classes.empty());
  EXPECT_EQ(LOAD_AND_PPREPARE_KERNOD_MODEL(classes, false), PREP_TKR_CELLS);
  EXPECT_EQ(lastPreparationFailure().Row, 3);
  EXPECT_EQ(lastPreparationFailure().Col, 3);
  EXPECT_EQ(lastPreparationFailure().Reason,
            "Таблица «Чертеж», строка 3, столбец 3: Номинал размера не является числом в системе посадок проекта: "
            "посадка «h7» в номинале «D30h7» - посадка системы ISO, а параметры расчета проекта выбирают систему "
            "классов точности (ISO_OCT=2; ее посадки - кириллические А, В). Впишите посадку системы проекта или "
            "выберите в параметрах расчета систему ISO.");

  const std::string iso = editedProject(dir, "D30h7", "D30В3а");
  ASSERT_FALSE(iso.empty());
  EXPECT_EQ(LOAD_AND_PPREPARE_KERNOD_MODEL(iso, false), PREP_TKR_CELLS);
  EXPECT_EQ(lastPreparationFailure().Reason,
            "Таблица «Чертеж», строка 3, столбец 3: Номинал размера не является числом в системе посадок проекта: "
            "посадка «В3а» в номинале «D30В3а» - посадка системы классов точности, а параметры расчета проекта "
            "выбирают систему ISO (ISO_OCT не 2; ее посадки - h, H, js, JS). Впишите посадку системы проекта или "
            "выберите в параметрах расчета систему классов точности.");

  // A nominal that neither system reads keeps the plain sentence.
  const std::string neither = editedProject(dir, "D30h7", "D30x7");
  ASSERT_FALSE(neither.empty());
  EXPECT_EQ(LOAD_AND_PPREPARE_KERNOD_MODEL(neither, false), PREP_TKR_CELLS);
  EXPECT_EQ(lastPreparationFailure().Reason,
            "Таблица «Чертеж», строка 3, столбец 3: Номинал размера не является числом");
}

// Every shipped example opens with no number its cells refuse (no warning
// after the open), and the file the tables save from it gives the kernel the
// very drawing and technology tables the example gives: the rule of number
// cells takes nothing away from a sound project.
TEST_F(Preparation, EveryExampleAndItsSavedFileOpenWithoutANumberWarningAndPrepareAlike) {
  const char* examples[] = {"VORTENA.ET3",    "VORTENA.ET3D", "VORTENA.ETA", "VORTENA.ETADDSURF", "VORTENA.ETC",
                            "VORTENA.ETCONE", "VORTENA.ETF",  "VORTENA.ETK", "VORTENA.ETP",       "VORTENA.ETPR1"};
  GridModel grids[GRID_COUNT];
  for (int i = 0; i < GRID_COUNT; ++i) setupTableGrid(grids[i], i);
  for (const char* name : examples) {
    SCOPED_TRACE(name);
    const fs::path original = dir / (std::string(name) + ".VORz");
    fs::copy_file(fs::path(VZ_SOURCE_DIR) / "EXT" / name, original, fs::copy_options::overwrite_existing);
    clearAllCellChecks();
    ASSERT_EQ(Read_Grids_and_Options_From_VORz_File(original.string(), grids[GRID_SURF], grids[GRID_TKR],
                                                    grids[GRID_TTR], grids[GRID_PLN]),
              VORZ_OK);
    EXPECT_EQ(Number_Cell_Faults_Warning(), "");
    const fs::path saved = dir / (std::string(name) + ".saved.VORz");
    ASSERT_GE(Write_Grids_and_Options_To_VORz_File(saved.string(), grids[GRID_SURF], grids[GRID_TKR], &grids[GRID_TTR],
                                                   &grids[GRID_PLN], {true, true}),
              0);
    std::string inputs[2];
    int n = 0;
    for (const fs::path& p : {original, saved}) {
      Set_VORz_ProjectFileNames(p.string());
      ASSERT_EQ(LOAD_AND_PPREPARE_KERNOD_MODEL(p.string(), false), PREP_OK) << lastPreparationFailure().Reason;
      // The stage plan is left out: an empty plan section loads as the table's
      // empty rows, which the save writes as rows of "-10000", read by the
      // calculation on the stages alone.
      for (const int f : {kwfTKR, kwfTTR}) inputs[n] += readBytes(modelState().KERNEL_WORK_FILES[f]) + "\n--\n";
      ++n;
    }
    EXPECT_EQ(inputs[0], inputs[1]);
  }
}
