#include "workbench/shell/batch_mode.h"

#include "workbench/model/cell_checks.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/part_records.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/work_folder_lock.h"
#include "workbench/os/codepage.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/runs/calculation_run.h"
#include "workbench/runs/runs_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace vz::shell;
using vz::model::modelState;

namespace {

std::string readFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class BatchModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const fs::path base = fs::temp_directory_path();
    m_dir = base / ("vz_batch_" + std::to_string(::getpid()));
    fs::remove_all(m_dir);
    fs::create_directories(m_dir / "bin" / "EXT");
    fs::create_directories(m_dir / "cfg");
    fs::create_directories(m_dir / "tmp");
    for (const char* name : {"XDG_CONFIG_HOME", "TMPDIR"}) {
      const char* v = std::getenv(name);
      m_env.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    ::setenv("XDG_CONFIG_HOME", (m_dir / "cfg").c_str(), 1);
    ::setenv("TMPDIR", (m_dir / "tmp").c_str(), 1);
    vz::model::Reset_VORz_Files_State();
    vz::model::clearAllCellChecks();
    vz::model::Init_VORz_Program_Folders((m_dir / "bin").string());
    // The shipped template: a template that is no project's is refused.
    fs::copy_file(fs::path(VZ_SOURCE_DIR) / "EXT" / "VORTENA_VORz-u.INI", modelState().CURRENT_VORz_Files.TemplateFile);
    // The project and the old project the steps are given: a step refuses
    // a name that is no readable file before it calls its routine, and an
    // old file with a fault of its own (the batch looks at it first): this
    // one has a frame root and an option, and no fault.
    std::ofstream(m_dir / "P.VORz") << "[OPTIONS]\nISO_OCT=0\n";
    std::ofstream(m_dir / "old.VORk") << "[SURFS]\nsurfsROOT=1\n\n[OPTIONS]\nLGAUSS=5\n";
    vz::model::modelState().TKR_Dims_Model.clear();
    vz::model::modelState().TTR_Dims_Model.clear();
    resetBatchServices();
    SetUp_fakes();
  }
  // Every step records itself instead of doing its work.
  void SetUp_fakes() {
    auto& s = batchServices();
    s.convertVORk = [this](const std::string& o, const std::string& n) {
      m_calls.push_back("convert " + o + " " + n);
      return m_convertOk;
    };
    s.loadAndPrepare = [this](const std::string& f, bool drawingOnly) {
      m_calls.push_back("prepare " + f + (drawingOnly ? " drawing" : " all"));
      return m_prepareResult;
    };
    s.execKernel = [this](int mode) {
      m_calls.push_back("exec " + std::to_string(mode));
      // As the kernel does, a report beside the project.
      if (m_kernelWritesReport) std::ofstream(modelState().CURRENT_VORz_Files.ReportFile) << " VORTENA\n";
      return m_kernelStatus;
    };
  }
  void TearDown() override {
    resetBatchServices();
    vz::model::Reset_VORz_Files_State();
    vz::model::clearAllCellChecks();
    fs::remove_all(m_dir);
    for (const auto& [name, value] : m_env) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }
  int run(std::vector<std::string> params, int* exitCode = nullptr) {
    TMain_Application app(std::move(params));
    const int r = app.Process_Command_Line_Options();
    if (exitCode) *exitCode = app.BatchExitCode;
    return r;
  }
  std::string p(const char* name) const { return (m_dir / name).string(); }

  fs::path m_dir;
  std::vector<std::pair<std::string, std::optional<std::string>>> m_env;
  std::vector<std::string> m_calls;
  bool m_convertOk = true;
  int m_prepareResult = 0;
  int m_kernelStatus = 0;
  bool m_kernelWritesReport = true;
};

}  // namespace

TEST(BatchOptionLookUp, FormsOfAConsoleApplication) {
  struct Case {
    std::vector<std::string> params;
    bool has;
    std::string value;
  };
  const Case cases[] = {
      {{"--covert-vork=a=b.VORk"}, true, "a=b.VORk"},
      {{"--covert-vork"}, true, ""},
      {{"--covert-vork="}, true, ""},
      {{"-covert-vork", "old.VORk"}, true, "old.VORk"},
      {{"-covert-vork", "--create-vorz=x"}, true, ""},
      {{"--covert-vork=first", "--covert-vork=last"}, true, "last"},
      {{"--covert-vorkx=1"}, false, ""},
      {{"---covert-vork=1"}, false, ""},
      {{"covert-vork=1"}, false, ""},
  };
  for (const Case& c : cases) {
    TMain_Application app(c.params);
    EXPECT_EQ(app.HasOption(OPT_COVERT_VORK), c.has) << c.params[0];
    EXPECT_EQ(app.GetOptionValue(OPT_COVERT_VORK), c.value) << c.params[0];
  }
}

TEST(BatchOptionLookUp, CalculationNumber) {
  EXPECT_EQ(calcNumberFromText("3"), 3);
  EXPECT_EQ(calcNumberFromText(" 5 "), 5);
  EXPECT_EQ(calcNumberFromText(""), 1);
  EXPECT_EQ(calcNumberFromText("abc"), 1);
  EXPECT_EQ(calcNumberFromText("2x"), 1);
}

TEST(BatchErrorReport, DimensionTextShowsFallBackNumbersAsWords) {
  vz::model::TDimensionAndBienItemSet rec;
  rec.NOP = -1000;
  rec.NR = -300;
  rec.KR = -200;
  rec.NOM = "20";
  EXPECT_EQ(detail::Make_DIM_str(rec), "Чертеж: НЕВЕРНЫЙ НОМЕР - НЕВЕРНОЕ ЗНАЧЕНИЕ(20)");
  rec.NOP = 10;
  rec.NR = 6;
  rec.KR = 2;
  rec.NOM = "D31";
  EXPECT_EQ(detail::Make_DIM_str(rec), "Оп. 0010: 6 - 2(D31)");
}

TEST_F(BatchModeTest, StepsRunInTheirFixedOrderWhateverTheCommandLine) {
  const std::vector<std::vector<std::string>> orders = {
      {"--exec-kernod-silence=3", "--load-prepare-tkr-ttr=" + p("P.VORz")},
      {"--load-prepare-tkr-ttr=" + p("P.VORz"), "--exec-kernod-silence=3"},
  };
  for (const auto& params : orders) {
    m_calls.clear();
    int code = 99;
    EXPECT_EQ(run(params, &code), -1);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(m_calls, (std::vector<std::string>{"prepare " + p("P.VORz") + " all", "exec 2"}));
    EXPECT_EQ(vz::runs::runsState().LAST_Kernod_Calc_Number, 2);
  }
}

TEST_F(BatchModeTest, OutlineModePreparesTheDrawingOnlyAndANonNumberRunsModeZero) {
  run({"--load-prepare-tkr-ttr=" + p("P.VORz"), "--exec-kernod-silence=2"});
  EXPECT_EQ(m_calls.front(), "prepare " + p("P.VORz") + " drawing");
  m_calls.clear();
  run({"--load-prepare-tkr-ttr=" + p("P.VORz"), "--exec-kernod-silence=many"});
  EXPECT_EQ(m_calls, (std::vector<std::string>{"prepare " + p("P.VORz") + " all", "exec 0"}));
}

TEST_F(BatchModeTest, FirstFailingStepDecidesTheCodeAndStopsTheRest) {
  m_prepareResult = 2;
  int code = 0;
  EXPECT_EQ(run({"--exec-kernod-silence=1", "--load-prepare-tkr-ttr=" + p("P.VORz"), "--write-ktm-png-silence"}, &code),
            -1);
  EXPECT_EQ(code, BATCH_LOAD_PREPARE);
  EXPECT_EQ(m_calls.size(), 1u);
  // The CAD error file is written for the CAD side, even when no cell is marked.
  EXPECT_TRUE(fs::exists(modelState().CURRENT_VORz_Files.CADErrFile));

  m_calls.clear();
  m_prepareResult = 0;
  m_kernelStatus = 243;
  EXPECT_EQ(run({"--load-prepare-tkr-ttr=" + p("P.VORz"), "--exec-kernod-silence", "--make-ktm-silence"}, &code),
            BATCH_EXEC_KERNOD);
  EXPECT_EQ(code, BATCH_EXEC_KERNOD);
}

TEST_F(BatchModeTest, ConversionSetsTheNewProjectAndAnEmptyValueStillFails) {
  vz::os::LogCapture log;
  int code = 0;
  EXPECT_EQ(run({"--covert-vork=" + p("old.VORk")}, &code), -1);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(m_calls, (std::vector<std::string>{"convert " + p("old.VORk") + " " + p("old.VORz")}));
  EXPECT_EQ(modelState().CURRENT_VORz_Files.ProjectFile, p("old.VORz"));
  EXPECT_TRUE(log.contains("_OPEN_OLD_VORk_TO_COVERTATION_TO_VORz_ GOOD!!! FILE IS READY: " + p("old.VORz")));

  m_calls.clear();
  EXPECT_EQ(run({"--covert-vork=", "--load-prepare-tkr-ttr=" + p("P.VORz")}, &code), BATCH_COVERT_VORK);
  EXPECT_EQ(code, BATCH_COVERT_VORK);
  EXPECT_TRUE(log.contains("_OPEN_OLD_VORk_TO_COVERTATION_TO_VORz_ ERROR!!! FILE IS ABSENT"));
  // No later step runs.
  EXPECT_EQ(m_calls, (std::vector<std::string>{}));
  // A name that is no readable file is refused before the conversion opens it.
  fs::create_directories(p("dir.VORk"));
  EXPECT_EQ(run({"--covert-vork=" + p("dir.VORk")}, &code), -1);
  EXPECT_EQ(code, BATCH_COVERT_VORK);
  EXPECT_EQ(m_calls, (std::vector<std::string>{}));
}

TEST_F(BatchModeTest, AnExistingProjectEndsProcessingInDialogMode) {
  std::ofstream(p("P.VORz")) << "[OPTIONS]\nISO_OCT=0\n";
  vz::os::LogCapture log;
  // No option of the line is looked at: not a step, not an unknown option.
  EXPECT_EQ(run({p("P.txt"), "--make-ktm-silence", "--bogus", "-bogus"}), 0);
  EXPECT_TRUE(m_calls.empty());
  EXPECT_EQ(modelState().CURRENT_VORz_Files.ProjectFile, p("P.VORz"));
  EXPECT_TRUE(log.contains("FILE EXISTS. DialogMode: " + p("P.VORz")));
  EXPECT_FALSE(log.contains("_MAKE_KTM_SILENCE_MODE_"));
  // A line that asks for a batch step opens no window, whatever project it names.
  int code = 0;
  EXPECT_EQ(run({p("P.txt"), "--load-prepare-tkr-ttr=" + p("P.VORz")}, &code), -1);
  EXPECT_EQ(code, BATCH_COMMAND_LINE);
  EXPECT_TRUE(m_calls.empty());
}

TEST_F(BatchModeTest, AMissingProjectIsMadeFromTheTemplateAsTemporaryStartProject) {
  EXPECT_EQ(run({p("new")}), 0);
  EXPECT_EQ(modelState().CURRENT_VORz_Files.ProjectFile, p("new.VORz"));
  EXPECT_EQ(readFile(p("new.VORz")), readFile(modelState().CURRENT_VORz_Files.TemplateFile));
  EXPECT_EQ(vz::model::Remembered_Temp_VORz_File(), p("new.VORz"));
}

TEST_F(BatchModeTest, CreateVorzNeverOverwritesAProject) {
  std::ofstream(p("mine.VORz")) << "my work";
  vz::os::LogCapture log;
  int code = 0;
  EXPECT_EQ(run({"--create-vorz=" + p("mine.VORz")}, &code), -1);
  EXPECT_EQ(code, BATCH_CREATE_VORZ);
  EXPECT_EQ(readFile(p("mine.VORz")), "my work");
  EXPECT_TRUE(log.contains("_CREATE_VORZ_PROJECT_ FILE EXISTS, NOT OVERWRITTEN: " + p("mine.VORz")));

  EXPECT_EQ(run({"--create-vorz=" + p("fresh.VORz"), "--make-ktm-silence"}, &code), 0);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(m_calls.empty());
  EXPECT_EQ(readFile(p("fresh.VORz")), readFile(modelState().CURRENT_VORz_Files.TemplateFile));
  // Beside a batch step the new project would open a window no script closes.
  EXPECT_EQ(run({"--create-vorz=" + p("other.VORz"), "--load-prepare-tkr-ttr=" + p("P.VORz")}, &code), -1);
  EXPECT_EQ(code, BATCH_COMMAND_LINE);
  EXPECT_FALSE(fs::exists(p("other.VORz")));
}

TEST_F(BatchModeTest, AMissingTemplateFailsTheStartProject) {
  fs::remove(modelState().CURRENT_VORz_Files.TemplateFile);
  vz::os::LogCapture log;
  int code = 0;
  EXPECT_EQ(run({}, &code), -1);
  EXPECT_EQ(code, BATCH_CREATE_VORZ);
  EXPECT_TRUE(log.contains("Шаблон нового проекта: файл программы " + modelState().CURRENT_VORz_Files.TemplateFile +
                           " поврежден (файл не найден). Это файл поставки программы, а не проекта: восстановите "
                           "папку EXT программы (установите ее заново). Проект "));
}

TEST_F(BatchModeTest, StepsOfLaterBuildsFailWithTheirOwnCodes) {
  const std::pair<const char*, int> cases[] = {{"--make-ktm-silence", BATCH_MAKE_KTM},
                                               {"--write-ktm-png-silence", BATCH_WRITE_KTM_PNG},
                                               {"--write-odt-rez-png-silence", BATCH_WRITE_ODT_REZ}};
  for (const auto& [opt, expected] : cases) {
    vz::os::LogCapture log;
    int code = 0;
    EXPECT_EQ(run({opt}), expected == BATCH_MAKE_KTM ? -1 : expected) << opt;
    run({opt}, &code);
    EXPECT_EQ(code, expected) << opt;
    // The document step is built; alone it fails for want of this run's report.
    if (expected == BATCH_WRITE_ODT_REZ) {
      EXPECT_TRUE(log.contains("Нет протокола расчета этого запуска")) << opt;
    } else {
      EXPECT_TRUE(log.contains("в этой сборке VORTENA не реализовано")) << opt;
    }
  }
}

// The CAD side reads one record of three lines: the first bad cell (by
// table, row, column) is in it, the others in the log.
TEST_F(BatchModeTest, CadErrorFileIsOneRecordOfTheFirstBadCellInCodePage1251) {
  using namespace vz::model;
  Set_VORz_ProjectFileNames(p("P.VORz"));
  TDimensionAndBienItemSet rec;
  rec.NOP = -1000;
  rec.NR = 1;
  rec.KR = 3;
  rec.NOM = "40";
  rec.DWGNAME = "вал.dwg";
  rec.CAD_ID = "h2";
  rec.IDTTRRAW = 2;  // the table row the record was read from
  modelState().TKR_Dims_Model = {TDimensionAndBienItemSet{}, rec};
  std::string bad = "0.1x";
  CheckGRIDsCell(bad, GRID_TKR, 4, 2);
  SetCheckGRIDsCellErrCode(11, 1, 2, GRID_TKR);
  // A marked row beyond the model names no record and is left out.
  SetCheckGRIDsCellErrCode(14, 1, 9, GRID_TKR);
  TMain_Application app({});
  vz::os::LogCapture log;
  app.Write_CAD_Error_File();
  const std::string text = vz::os::cp1251ToUtf8(readFile(modelState().CURRENT_VORz_Files.CADErrFile));
  EXPECT_EQ(text, "CAD-FILE=вал.dwg\nCAD-ID=h2\nERR-MSG=Чертеж: 1 - 3(40) 11: ???" +
                      modelState().CheckGRIDsCellsText.get(GRID_TKR, 1, 2) + "??? <" +
                      vz::model::detail::GET_GRID_PREPROC_ERR(11) + ">\n");
  EXPECT_TRUE(log.contains("не вошла в файл ячейка с ошибкой: Чертеж: 1 - 3(40) -1: ???0.1x??? <" +
                           vz::model::detail::GET_GRID_PREPROC_ERR(-1) + ">"));
}

namespace {

/// The shipped example with its drawing-dimension section replaced.
std::string exampleWithDims(const std::string& dims) {
  std::string text = readFile(std::string(VZ_SOURCE_DIR) + "/EXT/VORTENA.ETA");
  const std::size_t from = text.find("[dimsPARAM]");
  const std::size_t to = text.find("[dimsPARAM.T]");
  return text.substr(0, from) + "[dimsPARAM]\n" + dims + "\n" + text.substr(to);
}

}  // namespace

TEST_F(BatchModeTest, CadErrorFileNamesTheDimensionOfTheMarkedRow) {
  vz::model::Reset_Options_State();
  vz::model::Init_Options_At_Program_Start();
  resetBatchServices();  // the real preparation
  struct Case {
    const char* what;
    const char* before;  ///< lines ahead of the four dimensions
  };
  const Case cases[] = {{"a commented line", "*9=1, 5, 7\n"},
                        {"an empty line", "9=\n"},
                        {"an \"@\" line", "9=1, 5, @7\n"},
                        {"nothing", ""}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const std::string project = p("P.VORz");
    std::ofstream(project, std::ios::binary) << exampleWithDims(std::string(k.before) +
                                                                "1=1, 5, 120, 0, -0.2\n"
                                                                "2=1, 3, 40, 0.1, -0.1\n"
                                                                "3=6, 2, D30h7, abc, -0.021\n"
                                                                "4=6, 4, D20h9, 0, -0.052\n");
    int code = 0;
    EXPECT_EQ(run({"--load-prepare-tkr-ttr=" + project}, &code), -1);
    EXPECT_EQ(code, BATCH_LOAD_PREPARE);
    const std::string text = vz::os::cp1251ToUtf8(readFile(modelState().CURRENT_VORz_Files.CADErrFile));
    EXPECT_NE(text.find("ERR-MSG=Чертеж: 6 - 2(D30h7) -1: ???abc???"), std::string::npos) << text;
    EXPECT_EQ(text.find("D20h9"), std::string::npos) << text;
  }
}

TEST_F(BatchModeTest, PreparationClearsTheWorkFilesOfEarlierRuns) {
  const std::string project = p("P.VORz");
  std::ofstream(project) << "[OPTIONS]\nISO_OCT=0\n";
  const fs::path work = m_dir / "VORz.tmp";
  fs::create_directories(work);
  const char* stale[] = {"VORTENA.err_CAD", "VORTENA.ERR", "VORTENA.GV", "VORTENA.GV3", "VORTENA.GV7U",   "VORTENA.KDM",
                         "VORTENA.FRWLIST", "VORTENA.TKR", "old.BAK",    "old.TMP",     "$3D_sketch.scad"};
  for (const char* f : stale) std::ofstream(work / f) << "earlier run";
  std::ofstream(work / "VORTENA.PLN") << "plan";
  std::ofstream(m_dir / "$VORTENA.REZ") << "earlier report";
  EXPECT_EQ(run({"--load-prepare-tkr-ttr=" + project}), -1);
  for (const char* f : stale) EXPECT_FALSE(fs::exists(work / f)) << f;
  EXPECT_FALSE(fs::exists(m_dir / "$VORTENA.REZ"));
  EXPECT_TRUE(fs::exists(work / "VORTENA.PLN")) << "the stage plan stays";

  // A failed preparation leaves only its own error file, and that file
  // says the preparation failed (a stand-in that gives no reason of its own).
  std::ofstream(work / "VORTENA.GV") << "earlier run";
  m_prepareResult = 2;
  EXPECT_EQ(run({"--load-prepare-tkr-ttr=" + project}), -1);
  EXPECT_FALSE(fs::exists(work / "VORTENA.GV"));
  EXPECT_EQ(readFile(work / "VORTENA.err_CAD"),
            "CAD-FILE=NUL\nCAD-ID=NUL\nERR-MSG=" +
                vz::os::utf8ToCp1251("подготовка исходных данных ядра не выполнена: " + project) + "\n");
}

namespace {

/// The number of cells with a check code in the four tables.
int markedCells() {
  int n = 0;
  for (int t = 0; t < vz::model::GRID_COUNT; ++t)
    for (int c = 1; c <= vz::model::GRID_MaxCols; ++c)
      for (int r = 1; r <= vz::model::GRID_MaxRows; ++r)
        if (vz::model::checkCode(t, c, r) != 0) ++n;
  return n;
}

}  // namespace

TEST(ShippedProjects, ExampleAndTemplateLoadWithoutCellErrors) {
  using namespace vz::model;
  struct Expect {
    const char* file;
    int rows[GRID_COUNT];  ///< data rows of the four tables (the grid has one header row more)
  };
  const Expect cases[] = {{"VORTENA.ETA", {6, 4, 14, 6}}, {"VORTENA_VORz-u.INI", {3, 3, 3, 3}}};
  for (const Expect& e : cases) {
    Reset_VORz_Files_State();
    Reset_Options_State();
    Init_Options_At_Program_Start();
    clearAllCellChecks();
    GridModel grids[GRID_COUNT];
    for (int i = 0; i < GRID_COUNT; ++i) {
      setupTableGrid(grids[i], i);
      modelState().TABLE_GRIDS[static_cast<size_t>(i)] = &grids[i];
    }
    // A copy: opening brings a project's column style up to date and may write it.
    const fs::path copy = fs::temp_directory_path() / ("vz_shipped_" + std::to_string(::getpid()) + ".VORz");
    fs::copy_file(std::string(VZ_SOURCE_DIR) + "/EXT/" + e.file, copy, fs::copy_options::overwrite_existing);
    EXPECT_EQ(Read_Grids_and_Options_From_VORz_File(copy.string(), grids[0], grids[1], grids[2], grids[3]), 0)
        << e.file;
    EXPECT_EQ(markedCells(), 0) << e.file;
    for (int i = 0; i < GRID_COUNT; ++i) EXPECT_EQ(grids[i].rowCount() - 1, e.rows[i]) << e.file << " table " << i;
    if (std::string(e.file) == "VORTENA.ETA") {
      EXPECT_EQ(grids[GRID_TKR].cell(3, 3), "D30h7");
      EXPECT_EQ(grids[GRID_TTR].cell(1, 14), "020.1");
      EXPECT_EQ(grids[GRID_SURF].cell(2, 2), "ВАЛ");
      EXPECT_EQ(Option_Value(Get_Option_Index("NOVARIL-TM", "CONTOUR_MAKE", modelState().vnvxOPTIONS)), "1");
    }
    modelState().TABLE_GRIDS = {};
    modelState().CURRENT_Grid = nullptr;
    fs::remove(copy);
  }
  clearAllCellChecks();
  Reset_Options_State();
  Reset_VORz_Files_State();
}

TEST(BatchHelp, ListsEveryOptionOnALineOfItsOwnAndSaysWhichTakeAValue) {
  TMain_Application app({}, "/opt/vortena/bin/vortena-z");
  const std::string text = app.HelpText();
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Usage: vortena-z -h");
  struct Option {
    std::string_view name;
    const char* form;  ///< how the option's line begins
    const char* says;  ///< what the line says about its value
  };
  const Option options[] = {
      {OPT_COVERT_VORK, "  --covert-vork=", "со значением"},
      {OPT_CREATE_VORZ, "  --create-vorz=", "со значением"},
      {OPT_LOAD_PREPARE, "  --load-prepare-tkr-ttr=", "со значением"},
      {OPT_EXEC_KERNOD, "  --exec-kernod-silence=N", "со значением"},
      {OPT_MAKE_KTM, "  --make-ktm-silence ", "без значения"},
      {OPT_WRITE_KTM_PNG, "  --write-ktm-png-silence ", "не используется: файлы называются по имени проекта"},
      {OPT_WRITE_ODT_REZ, "  --write-odt-rez-png-silence ", "без значения"},
  };
  for (const Option& o : options) {
    SCOPED_TRACE(std::string(o.name));
    int found = 0;
    for (const std::string& l : lines)
      if (l.rfind(o.form, 0) == 0) {
        ++found;
        EXPECT_NE(l.find(o.says), std::string::npos) << l;
      }
    EXPECT_EQ(found, 1);
  }
  EXPECT_TRUE(
      std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("  -h, --help", 0) == 0; }));

  struct Ask {
    std::vector<std::string> params;
    bool help;
  };
  const Ask asks[] = {{{"-h"}, true},     {{"P.VORz", "--help"}, true},    {{"--help=1"}, false},
                      {{"-help"}, false}, {{"--make-ktm-silence"}, false}, {{}, false}};
  for (const Ask& a : asks) EXPECT_EQ(IsHelpRequest(a.params), a.help) << (a.params.empty() ? "" : a.params[0]);
}

// Every failing step leaves one line for the terminal: its option, the exit
// status and the reason the log gives, and where the log is.
TEST_F(BatchModeTest, AFailingStepSaysItsOptionStatusAndReason) {
  std::ofstream(p("mine.VORz")) << "my work";
  auto& s = batchServices();
  struct Case {
    const char* what;
    std::vector<std::string> params;
    std::function<void()> arrange;
    int status;
    std::string step;
    std::string reason;  ///< a fragment of the reason
  };
  const std::string project = p("P.VORz");
  int busyFd = -1;
  const Case cases[] = {
      {"empty conversion value", {"--covert-vork="}, [] {}, 30, "--covert-vork", "не указан старый файл проекта"},
      {"existing project",
       {"--create-vorz=" + p("mine.VORz")},
       [] {},
       10,
       "--create-vorz",
       "_CREATE_VORZ_PROJECT_ FILE EXISTS, NOT OVERWRITTEN: " + p("mine.VORz")},
      {"empty project",
       {"--load-prepare-tkr-ttr=" + project, "--exec-kernod-silence=1"},
       [&s, project] {
         s.loadAndPrepare = [project](const std::string&, bool) {
           vz::os::logLine("{ERR}OPEN SURF ERROR TCTRlinesArr: " + project);
           return -3;
         };
       },
       20,
       "--load-prepare-tkr-ttr",
       "OPEN SURF ERROR TCTRlinesArr: " + project},
      {"kernel stop",
       {"--load-prepare-tkr-ttr=" + project, "--exec-kernod-silence=1"},
       [&s] { s.execKernel = [](int) { return 243; }; },
       40,
       "--exec-kernod-silence",
       "err_EXEC_KERNOD code: 243"},
      {"board without sketch files",
       {"--make-ktm-silence"},
       [&s] { s.makeBoard = [](std::string&) { return true; }; },
       50,
       "--make-ktm-silence",
       "нет рабочих файлов ядра для технологической доски: "},
      {"board from an unprepared contour",
       {"--make-ktm-silence", "--write-ktm-png-silence"},
       [&s, this] {
         // The kernel's files are there; the contour pass fails but a board is built.
         vz::runs::runsState().LAST_Kernod_Calc_Number = 0;
         fs::create_directories(modelState().CURRENT_VORz_Files.WorkDir);
         for (int f : {vz::model::kwfOPT, vz::model::kwfDIM, vz::model::kwfLTR})
           std::ofstream(modelState().KERNEL_WORK_FILES[f]) << "x";
         s.makeBoard = [](std::string& reason) {
           reason = "BAD Preproc CTR Error!!!: контур не подготовлен";
           return true;
         };
         s.writeBoardPictures = [this](const std::string&) {
           m_calls.push_back("pictures");
           return std::make_unique<std::vector<std::string>>();
         };
       },
       50,
       "--make-ktm-silence",
       "BAD Preproc CTR Error!!!: контур не подготовлен"},
      {"pictures without a board",
       {"--write-ktm-png-silence"},
       [&s] { s.writeBoardPictures = [](const std::string&) { return nullptr; }; },
       60,
       "--write-ktm-png-silence",
       "нужен шаг --make-ktm-silence"},
      {"document without a report",
       {"--write-odt-rez-png-silence"},
       [] {},
       70,
       "--write-odt-rez-png-silence",
       "Нет протокола расчета этого запуска"},
      {"work folder held by another run",
       {"--load-prepare-tkr-ttr=" + project},
       [&busyFd] {
         vz::model::setWorkFolderLockWaitMs(0);
         const fs::path work = modelState().CURRENT_VORz_Files.WorkDir;
         fs::create_directories(work);
         // A descriptor of its own holds the lock as another process would.
         busyFd = ::open((work / std::string(vz::model::WORK_FOLDER_LOCK_NAME)).c_str(), O_RDWR | O_CREAT, 0666);
         ASSERT_GE(busyFd, 0);
         ASSERT_EQ(::flock(busyFd, LOCK_EX | LOCK_NB), 0);
       },
       20,
       "--load-prepare-tkr-ttr",
       "занята другим расчетом"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetBatchServices();
    SetUp_fakes();
    fs::remove_all(m_dir / "VORz.tmp");
    vz::model::Set_VORz_ProjectFileNames(project);
    c.arrange();
    m_calls.clear();
    TMain_Application app(c.params, "/usr/bin/vortena-z");
    EXPECT_LT(app.Process_Command_Line_Options(), 0) << "batch mode";
    EXPECT_EQ(app.BatchExitCode, -c.status);
    EXPECT_EQ(app.BatchErrorStep, c.step);
    const std::string line = app.BatchErrorLine("/c/VORTENA-Z-util.LOG");
    const std::string head =
        "vortena-z: ошибка шага " + c.step + " (код завершения " + std::to_string(c.status) + "): ";
    EXPECT_EQ(line.rfind(head, 0), 0u) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    const std::string tail = " (журнал: /c/VORTENA-Z-util.LOG)";
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << line;
    EXPECT_EQ(std::count(m_calls.begin(), m_calls.end(), "pictures"), 0) << "the failed board stops the pictures";
  }
  if (busyFd >= 0) ::close(busyFd);
  vz::model::releaseWorkFolderLock();
  vz::model::setWorkFolderLockWaitMs(vz::model::WORK_FOLDER_LOCK_WAIT_MS);
  // A run that failed nowhere has no such line.
  TMain_Application good({"--load-prepare-tkr-ttr=" + project, "--exec-kernod-silence=1"});
  resetBatchServices();
  SetUp_fakes();
  EXPECT_EQ(good.Process_Command_Line_Options(), -1);
  EXPECT_EQ(good.BatchErrorLine("/c/log"), "");
}

// What a step logs as an error or a warning, and what a window would have
// shown, reaches standard error: a step that went through as a warning, the
// failed one after its error line; the plain log lines do not.
TEST_F(BatchModeTest, EveryReasonAStepGivesReachesStandardError) {
  auto& s = batchServices();
  s.loadAndPrepare = [](const std::string&, bool) {
    vz::os::AppMessageBox_and_LOG("Ошибка в знаке номинала размера: 1 - 2 Номинал=5");
    vz::os::logLine("строка журнала без довода");
    return 0;
  };
  s.execKernel = [](int) {
    vz::os::ShowMessage_and_LOG("{ERR} Ядро расчета не принимает аргумент длиннее 259 байт");
    vz::os::logError("второй довод ядра");
    return 5;
  };
  TMain_Application app({"--load-prepare-tkr-ttr=" + p("P.VORz"), "--exec-kernod-silence=1"}, "vortena-z");
  EXPECT_EQ(app.Process_Command_Line_Options(), BATCH_EXEC_KERNOD);
  const std::vector<std::string> lines = app.BatchStderrLines("/c/log");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "vortena-z: предупреждение шага --load-prepare-tkr-ttr: Ошибка в знаке номинала размера: 1 - 2 Номинал=5");
  EXPECT_EQ(lines[1].rfind("vortena-z: ошибка шага --exec-kernod-silence (код завершения 40): ", 0), 0u) << lines[1];
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  for (const char* said : {"Ядро расчета не принимает аргумент длиннее 259 байт", "второй довод ядра",
                           "ядро расчета завершилось с ошибкой (err_EXEC_KERNOD code: 5)"}) {
    EXPECT_NE(all.find(said), std::string::npos) << said << "\n" << all;
    EXPECT_EQ(all.find(said), all.rfind(said)) << "said once: " << said << "\n" << all;
  }
  EXPECT_EQ(all.find("строка журнала без довода"), std::string::npos) << all;
  for (size_t i = 2; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind("  ", 0), 0u) << "a further reason: " << lines[i];
}

// A box's log lines end with its answer and show its code line; on the
// terminal a warning is the box's sentence alone, once, while the log keeps
// both lines as they were.
TEST_F(BatchModeTest, AWarningOnStandardErrorIsTheSentenceOfItsBox) {
  batchServices().loadAndPrepare = [](const std::string&, bool) {
    vz::os::ShowErrCodeMsg_and_LOG("{ERR} Стороны конуса 3 и 4 не составляют пары", true);
    vz::os::ShowErrCodeMsg_and_LOG("{E1001}Поверхности 1 и 2 разных направлений", true);
    return 0;
  };
  vz::os::LogCapture log;
  TMain_Application app({"--load-prepare-tkr-ttr=" + p("P.VORz"), "--exec-kernod-silence=1"}, "vortena-z");
  EXPECT_EQ(app.Process_Command_Line_Options(), -1);
  const std::vector<std::string> expected = {
      "vortena-z: предупреждение шага --load-prepare-tkr-ttr: Стороны конуса 3 и 4 не составляют пары",
      "vortena-z: предупреждение шага --load-prepare-tkr-ttr: Поверхности 1 и 2 разных направлений"};
  EXPECT_EQ(app.BatchStderrLines("/c/log"), expected);
  EXPECT_TRUE(log.contains("Стороны конуса 3 и 4 не составляют пары\nКод ошибки: 65535 mrRes= "));
  EXPECT_TRUE(log.contains("Поверхности 1 и 2 разных направлений mrRes= "));
}

// A kernel that ends well must have left its report; otherwise the run has
// no result and says so.
TEST_F(BatchModeTest, AKernelThatLeavesNoReportFailsItsStep) {
  m_kernelWritesReport = false;
  for (const bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "empty report" : "no report");
    fs::remove(modelState().CURRENT_VORz_Files.ReportFile);
    if (empty) {
      batchServices().execKernel = [](int) {
        std::ofstream(modelState().CURRENT_VORz_Files.ReportFile);
        return 0;
      };
    }
    TMain_Application app({"--load-prepare-tkr-ttr=" + p("P.VORz"), "--exec-kernod-silence=1"}, "vortena-z");
    EXPECT_EQ(app.Process_Command_Line_Options(), BATCH_EXEC_KERNOD);
    const std::string line = app.BatchErrorLine("");
    EXPECT_NE(line.find(std::string(empty ? "оставило пустой отчет " : "не записало отчет ") +
                        modelState().CURRENT_VORz_Files.ReportFile),
              std::string::npos)
        << line;
  }
}

// After a failed kernel run the batch's reason says that the report was not
// written exactly when the run left none of its own (none, or an empty one)
// and no earlier report was put back; with the earlier report back it says
// that instead, and a kernel that did not start says neither. The real start
// of the kernel runs, with a shell script standing in for the kernel.
TEST_F(BatchModeTest, AFailedRunSaysItsReportWasNotWrittenExactlyWhenItLeftNone) {
  batchServices().execKernel = [](int mode) { return vz::runs::SILENCE_EXEC_KERNOD(mode); };
  vz::model::Set_VORz_ProjectFileNames(p("P.VORz"));
  const std::string report = modelState().CURRENT_VORz_Files.ReportFile;
  const std::string notWritten = "; отчет расчета не записан: " + report;
  const std::string previousKept = "; новый расчет не оставил отчета, оставлен отчет прежнего расчета: " + report;
  const fs::path kernel = m_dir / "bin" / "kernodLIN.exe";
  const struct {
    const char* name;
    const char* script;       ///< empty: no kernel to start
    bool previous;            ///< a report stands when the kernel starts
    const std::string* said;  ///< the report's sentence, or none
  } cases[] = {
      {"no report", "exit 3\n", false, &notWritten},
      {"an empty report", ": > \"$2\"\nexit 3\n", false, &notWritten},
      {"a report", "printf ' Протокол\\n' > \"$2\"\nexit 3\n", false, nullptr},
      {"killed before its report", "kill -9 $$\n", false, &notWritten},
      {"no report, the earlier one back", "exit 3\n", true, &previousKept},
      {"an empty report, the earlier one back", ": > \"$2\"\nexit 3\n", true, &previousKept},
      {"a report of its own after an earlier one", "printf ' Протокол\\n' > \"$2\"\nexit 3\n", true, nullptr},
      {"no kernel to start", "", false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(report);
    fs::remove(kernel);
    fs::create_directories(modelState().CURRENT_VORz_Files.WorkDir);
    // The preparation clears the earlier run's report: one that stands when
    // the kernel starts is put there by the stand-in of the preparation.
    batchServices().loadAndPrepare = [&c, &report](const std::string&, bool) {
      if (c.previous) std::ofstream(report) << " Протокол прежнего расчета\n";
      return 0;
    };
    if (*c.script) {
      std::ofstream(kernel) << "#!/bin/sh\n" << c.script;
      fs::permissions(kernel, fs::perms::owner_all);
    }
    TMain_Application app({"--load-prepare-tkr-ttr=" + p("P.VORz"), "--exec-kernod-silence=1"}, "vortena-z");
    EXPECT_EQ(app.Process_Command_Line_Options(), BATCH_EXEC_KERNOD);
    const std::string line = app.BatchErrorLine("");
    for (const std::string* sentence : {&notWritten, &previousKept}) {
      const std::size_t at = line.find(*sentence);
      if (sentence == c.said) {
        // Said once, at the end of the reason.
        EXPECT_EQ(at, line.size() - sentence->size()) << line;
      } else {
        EXPECT_EQ(at, std::string::npos) << line;
      }
    }
  }
}

TEST_F(BatchModeTest, CommandLinesThatCannotRunAreRefusedBeforeAnyStep) {
  const std::string project = p("P.VORz");
  struct Case {
    std::vector<std::string> params;
    int status;  ///< 0: accepted
    std::string reason;
  };
  const Case cases[] = {
      {{"--load-prepare-tkr-ttr=" + project, "--exec-kernod-silence=0"}, 40, "=0 вне диапазона 1..5"},
      {{"--load-prepare-tkr-ttr=" + project, "--exec-kernod-silence=6"}, 40, "=6 вне диапазона 1..5"},
      {{"--load-prepare-tkr-ttr=" + project, "--exec-kernod-silence=-5"}, 40, "=-5 вне диапазона 1..5"},
      {{"--load-prepare-tkr-ttr=" + project, "--exec-kernod-silence=2147483648"}, 40, "вне диапазона 1..5"},
      {{"--load-prepare-tkr-ttr=" + project, "--exec-kernod-silence=99999999999"}, 40, "вне диапазона 1..5"},
      // 2^32 + 1 would wrap round to calculation 1 if narrowed.
      {{"--load-prepare-tkr-ttr=" + project, "--exec-kernod-silence=4294967297"}, 40, "вне диапазона 1..5"},
      {{"--exec-kernod-silence=1"}, 40, "нужен шаг --load-prepare-tkr-ttr=ФАЙЛ.VORz"},
      {{p("absent.VORz"), "--exec-kernod-silence"}, 40, "нужен шаг --load-prepare-tkr-ttr=ФАЙЛ.VORz"},
      {{"--bogus-option"}, 64, "неизвестный параметр --bogus-option; параметры пакетного режима: --covert-vork,"},
      {{"--load-prepare-tkr-ttr=" + project, "--exec-kernod=1"}, 64, "неизвестный параметр --exec-kernod=1"},
      {{"--Load-Prepare-Tkr-Ttr=" + project}, 64, "неизвестный параметр --Load-Prepare-Tkr-Ttr="},
      // What still runs: calculations 1 and 5, the one-dash forms, the widget library's options.
      {{"--load-prepare-tkr-ttr=" + project, "--exec-kernod-silence=1"}, 0, ""},
      {{"--load-prepare-tkr-ttr=" + project, "--exec-kernod-silence=5"}, 0, ""},
      {{"-load-prepare-tkr-ttr", project, "-exec-kernod-silence", "3"}, 0, ""},
      // A one-dash option's value is the option's, not a project to open in
      // the window: its calculation number is checked like the long form's.
      {{"-load-prepare-tkr-ttr", project, "-exec-kernod-silence", "7"}, 40, "=7 вне диапазона 1..5"},
      {{"--load-prepare-tkr-ttr=" + project, "-platform", "offscreen", "--style", "fusion", "-geometry", "800x600",
        "-display", ":0", "--reverse"},
       0,
       ""},
      // A batch run places every parameter or refuses the line: a value
      // after a blank, "-name=value", an unknown option of either form, a
      // parameter that is no option's value.
      {{"--load-prepare-tkr-ttr=" + project, "--exec-kernod-silence", "3"},
       64,
       "отделено пробелом («--exec-kernod-silence 3»): в форме с двумя минусами значение пишется после «=»: "
       "--exec-kernod-silence=3"},
      {{"--load-prepare-tkr-ttr", project}, 64, "значение пишется после «=»: --load-prepare-tkr-ttr=" + project},
      {{"-load-prepare-tkr-ttr=" + project, "-exec-kernod-silence=1"},
       64,
       "параметр -load-prepare-tkr-ttr=" + project +
           " записан с одним минусом и «=»: пишите --load-prepare-tkr-ttr=" + project},
      {{"--load-prepare-tkr-ttr=" + project, "-write-ktm-png-silence=x"}, 64, "пишите --write-ktm-png-silence=x"},
      {{"--load-prepare-tkr-ttr=" + project, "-bogus-opt", "3"}, 64, "неизвестный параметр -bogus-opt;"},
      {{"--load-prepare-tkr-ttr=" + project, "-unknown-one-dash"}, 64, "неизвестный параметр -unknown-one-dash;"},
      {{"--load-prepare-tkr-ttr=" + project, "3"}, 64, "параметр «3» не относится ни к одному параметру"},
      {{"--write-odt-rez-png-silence", "--make-ktm-silence", "x"}, 64, "параметр «x» не относится"},
      {{"--covert-vork=" + project, "--"}, 64, "неизвестный параметр --;"},
      {{project, "--load-prepare-tkr-ttr=" + project},
       64,
       "проект открывается в окне, только когда в командной строке нет пакетных параметров"},
  };
  std::ofstream(project) << "[OPTIONS]\nISO_OCT=0\n";
  for (const Case& c : cases) {
    std::string all;
    for (const std::string& a : c.params) all += a + " ";
    SCOPED_TRACE(all);
    vz::model::Reset_VORz_Files_State();
    vz::model::Init_VORz_Program_Folders((m_dir / "bin").string());
    fs::remove_all(m_dir / "VORz.tmp");
    m_calls.clear();
    TMain_Application app(c.params, "vortena-z");
    const int r = app.Process_Command_Line_Options();
    if (c.status == 0) {
      EXPECT_EQ(app.BatchExitCode, 0) << app.BatchErrorLine("");
      continue;
    }
    EXPECT_EQ(r, -1);
    EXPECT_EQ(app.BatchExitCode, -c.status);
    EXPECT_TRUE(m_calls.empty()) << "no step ran";
    EXPECT_EQ(modelState().CURRENT_VORz_Files.ProjectFile, "") << "no project was named";
    EXPECT_FALSE(fs::exists(m_dir / "VORz.tmp")) << "no work folder was made";
    const std::string line = app.BatchErrorLine("/c/log");
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    EXPECT_EQ(line.rfind(c.status == 64 ? "vortena-z: ошибка командной строки (код завершения 64): "
                                        : "vortena-z: ошибка шага --exec-kernod-silence (код завершения 40): ",
                         0),
              0u)
        << line;
  }
}

TEST_F(BatchModeTest, TheValueOfAWidgetLibraryOptionNamesNoProject) {
  // "-platform offscreen" must not make or open "offscreen.VORz".
  vz::os::LogCapture log;
  EXPECT_EQ(run({"-platform", "offscreen", "-style", "fusion", p("mine")}), 0);
  EXPECT_EQ(modelState().CURRENT_VORz_Files.ProjectFile, p("mine.VORz"));
  EXPECT_FALSE(log.contains("NONE OPTIONS: offscreen"));
  EXPECT_FALSE(log.contains("NONE OPTIONS: fusion"));
  EXPECT_FALSE(fs::exists("offscreen.VORz"));
}

TEST(BatchTerminalText, KernelCodePageTextBecomesUtf8) {
  // "Ошибка" in code page 866 (bytes from the code page's table) and in UTF-8.
  const std::string cp866 = "\x8E\xE8\xA8\xA1\xAA\xA0 K123";
  EXPECT_EQ(terminalText(cp866), "Ошибка K123");
  EXPECT_EQ(terminalText("Ошибка K123"), "Ошибка K123");
  EXPECT_EQ(terminalText("plain"), "plain");
}

// A preparation step without a project's name has no folder of its own to
// write in: it is refused with its reason, and the current folder stays as
// it was (no work folder, no lock, no CAD error file).
TEST_F(BatchModeTest, APreparationWithoutAProjectWritesNothingInTheCurrentFolder) {
  const fs::path cwd = m_dir / "cwd";
  fs::create_directories(cwd);
  const fs::path before = fs::current_path();
  fs::current_path(cwd);
  for (const char* option : {"--load-prepare-tkr-ttr", "--load-prepare-tkr-ttr="}) {
    SCOPED_TRACE(option);
    vz::os::LogCapture log;
    int code = 0;
    TMain_Application app({option, "--exec-kernod-silence=3"});
    EXPECT_EQ(app.Process_Command_Line_Options(), -1);
    code = app.BatchExitCode;
    EXPECT_EQ(code, BATCH_LOAD_PREPARE);
    EXPECT_EQ(app.BatchErrorReason, "не указан файл проекта (--load-prepare-tkr-ttr=ФАЙЛ.VORz)");
    EXPECT_EQ(m_calls, std::vector<std::string>{}) << "no step runs";
    EXPECT_TRUE(fs::is_empty(cwd)) << fs::begin(fs::directory_iterator(cwd))->path();
  }
  fs::current_path(before);
}
