#include "workbench/runs/calculation_run.h"

#include "workbench/model/cell_checks.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/part_records.h"
#include "workbench/model/project_files.h"
#include "workbench/os/codepage.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/runs/kernel_run_guard.h"
#include "workbench/runs/runs_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;
using namespace vz::runs;
using vz::model::modelState;

namespace {

void writeFile(const fs::path& p, const std::string& text) {
  std::ofstream f(p, std::ios::binary);
  f << text;
}

std::string readFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class CalculationRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("vz_calc_run_" + std::to_string(::getpid()));
    fs::remove_all(m_dir);
    fs::create_directories(m_dir / "bin");
    fs::create_directories(m_dir / "cfg");
    const char* old = std::getenv("XDG_CONFIG_HOME");
    m_oldConfig = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("XDG_CONFIG_HOME", (m_dir / "cfg").c_str(), 1);
    vz::model::Reset_VORz_Files_State();
    vz::model::clearAllCellChecks();
    vz::model::Init_VORz_Program_Folders((m_dir / "bin").string());
    vz::model::Set_VORz_ProjectFileNames((m_dir / "P.VORz").string());
    vz::model::modelState().TKR_Dims_Model.clear();
    vz::model::modelState().TTR_Dims_Model.clear();
  }
  void TearDown() override {
    if (m_savedServices) calculationServices() = *m_savedServices;
    vz::model::Reset_VORz_Files_State();
    vz::model::clearAllCellChecks();
    fs::remove_all(m_dir);
    if (m_oldConfig) ::setenv("XDG_CONFIG_HOME", m_oldConfig->c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
  }
  /// Options at their defaults, and the project's copy and preparation
  /// stood in for, as for a run on a work folder already prepared; the
  /// services are put back at the end of the test.
  void runOnPreparedFolder() {
    vz::model::Init_Options_At_Program_Start();
    vz::model::Reset_Options_To_Defaults(vz::model::modelState().vnvxOPTIONS);
    if (!m_savedServices) m_savedServices = calculationServices();
    calculationServices().writeProjectCopy = [](const std::string&) { return 0; };
    calculationServices().prepareModel = [](const std::string&, bool) { return 0; };
  }
  /// A kernel stand-in that records its arguments and ends with `status`.
  void fakeKernel(int status) {
    const fs::path k = m_dir / "bin" / "kernodLIN.exe";
    writeFile(k, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + (m_dir / "args.txt").string() + "\"\nexit " +
                     std::to_string(status) + "\n");
    fs::permissions(k, fs::perms::owner_all);
  }
  fs::path m_dir;
  std::optional<std::string> m_oldConfig;
  std::optional<CalculationServices> m_savedServices;
};

}  // namespace

TEST_F(CalculationRunTest, KernelArgumentsDropOneTrailingSeparatorAndAskInfoOnlyForModeMinusOne) {
  const std::string work = (m_dir / "VORz.tmp").string();
  EXPECT_EQ(modelState().CURRENT_VORz_Files.WorkDir, work + "/");
  EXPECT_EQ(kernelArguments(0), (std::vector<std::string>{work, (m_dir / "$VORTENA.REZ").string()}));
  EXPECT_EQ(kernelArguments(-1), (std::vector<std::string>{work, (m_dir / "$VORTENA.REZ").string(), "/INFO"}));
  modelState().CURRENT_VORz_Files.WorkDir = "/w/no-separator";
  EXPECT_EQ(kernelArguments(2)[0], "/w/no-separator");
  EXPECT_EQ(kernelExecutable(), (m_dir / "bin" / "kernodLIN.exe").string());
}

TEST_F(CalculationRunTest, KernelRunGivesItsExitStatusAndGetsExactlyTheTwoArguments) {
  fakeKernel(243);
  EXPECT_EQ(SILENCE_EXEC_KERNOD(2), 243);
  EXPECT_EQ(readFile(m_dir / "args.txt"),
            "2\n" + (m_dir / "VORz.tmp").string() + "\n" + (m_dir / "$VORTENA.REZ").string() + "\n");
  fakeKernel(0);
  EXPECT_EQ(SILENCE_EXEC_KERNOD(0), 0);
}

TEST_F(CalculationRunTest, KernelThatCannotStartGivesMinus13AndIsLogged) {
  vz::os::LogCapture log;
  EXPECT_EQ(SILENCE_EXEC_KERNOD(0), KERNOD_NOT_STARTED);
  EXPECT_TRUE(log.contains("{ERR} SILENCE_EXEC_KERNOD"));
}

TEST_F(CalculationRunTest, ExecMessagesByCode) {
  EXPECT_EQ(GET_EXEC_ERRMSG(-169), "err_LOAD_AND_PPREPARE_KERNOD_MODEL");
  EXPECT_EQ(GET_EXEC_ERRMSG(-13), "err_EXEC_KERNOD");
  EXPECT_EQ(GET_EXEC_ERRMSG(1), "err_CRITICAL_EXEC_KERNOD: 1");
  EXPECT_EQ(GET_EXEC_ERRMSG(7), "err_???????_EXEC_KERNOD");
  EXPECT_EQ(GET_EXEC_ERRMSG(-1, "Not check CONTOUR_MAKE"), "\xFFNot check CONTOUR_MAKE");
  EXPECT_EQ(runsState().LAST_Kernod_ExecMsg, "\xFFNot check CONTOUR_MAKE");
}

TEST_F(CalculationRunTest, OutlineModesNeedContourMaking) {
  vz::model::Init_Options_At_Program_Start();
  vz::model::Reset_Options_To_Defaults(vz::model::modelState().vnvxOPTIONS);
  EXPECT_EQ(Check_Calc_Base_Options_From_vnvxOpt(1), "\xFFNot check CONTOUR_MAKE");
  EXPECT_EQ(Check_Calc_Base_Options_From_vnvxOpt(0), "");
  const int i = vz::model::Get_Option_Index("NOVARIL-TM", "CONTOUR_MAKE", vz::model::modelState().vnvxOPTIONS);
  vz::model::Set_Option_Value(i, "1");
  EXPECT_EQ(Check_Calc_Base_Options_From_vnvxOpt(2), "");
  EXPECT_EQ(Check_Calc_Base_Options_From_vnvxOpt(5), "UnKnown OPTIONS ERROR");
  Write_Calc_Mode_To_Options(3);
  EXPECT_EQ(vz::model::Option_Value(
                vz::model::Get_Option_Index("NOVARIL-TM", "NOVARIL-TM_cmd", vz::model::modelState().vnvxOPTIONS)),
            "3");
}

TEST_F(CalculationRunTest, ErrorFileOfADrawingMessageNamesTheCellOfTheRecord) {
  // Two root lines in front of the dimensions; the first dimension came from table row 7.
  vz::model::modelState().CheckRowsArr[vz::model::GRID_TKR][0] = 2;
  vz::model::modelState().CheckRowsArr[vz::model::GRID_TKR][1] = 7;
  vz::model::TDimensionAndBienItemSet rec;
  rec.DWGNAME = "вал.dwg";
  rec.CAD_ID = "A1";
  vz::model::modelState().TKR_Dims_Model = {rec};
  const fs::path err = m_dir / "VORTENA.ERR";
  writeFile(err,
            vz::os::utf8ToCp866(" Предисловие\n K012 Неверный номинал\n  продолжение\n\x1A\nK012\n  5\n  3\n  0\n"));
  ASSERT_EQ(Read_VORTENA_ERR_File(err.string()), 1);
  EXPECT_EQ(modelState().LAST_Kernod_Error.Table, vz::model::GRID_TKR);
  EXPECT_EQ(modelState().LAST_Kernod_Error.Row, 7);
  EXPECT_EQ(modelState().LAST_Kernod_Error.Col, 3);
  EXPECT_EQ(modelState().LAST_Kernod_Error.MsgCopy, "K012 Неверный номинал\nпродолжение\n");
  EXPECT_EQ(modelState().LAST_Kernod_Error.TableTag, "K012");
  EXPECT_EQ(modelState().LAST_Kernod_Error.TagNumber, 1003);
  EXPECT_EQ(modelState().LAST_Kernod_Error.CADFile, "вал.dwg");
  EXPECT_EQ(modelState().LAST_Kernod_Error.CADId, "A1");
  EXPECT_EQ(describeKernelErrorAddress(), "таблица чертежных размеров, строка 7, колонка 3");
  // The next calculation's error file, missing or without a record, leaves
  // nothing of this error to be shown again: the message, the tag and the
  // drawing's file and item go, the cell goes back to the table's first.
  for (const fs::path& next : {m_dir / "none.ERR", err}) {
    if (next == err) writeFile(err, " W001 Предупреждение\n");
    Read_VORTENA_ERR_File(next.string());
    SCOPED_TRACE(next.string());
    EXPECT_EQ(modelState().LAST_Kernod_Error.Msg, "");
    EXPECT_EQ(modelState().LAST_Kernod_Error.MsgCopy, "");
    EXPECT_EQ(modelState().LAST_Kernod_Error.TableTag, "");
    EXPECT_EQ(modelState().LAST_Kernod_Error.TagNumber, 0);
    EXPECT_EQ(modelState().LAST_Kernod_Error.CADFile, "");
    EXPECT_EQ(modelState().LAST_Kernod_Error.CADId, "");
    EXPECT_EQ(modelState().LAST_Kernod_Error.Table, vz::model::GRID_TKR);
    EXPECT_EQ(modelState().LAST_Kernod_Error.Row, 1);
    EXPECT_EQ(modelState().LAST_Kernod_Error.Col, 1);
  }
}

// A message about a record as a whole (item 0: "колонка 0" in the kernel's
// words) or about an item the table has no column for points at a cell the
// user can edit, the row's first: column 0 only numbers the rows.
TEST_F(CalculationRunTest, AKernelMessageAboutATableRowPointsAtACellTheUserCanEdit) {
  struct Case {
    const char* code;
    int item;
    int table, col;
  };
  // The columns by the tables of kernel items: drawing items 1, 2, 5.. are
  // columns 1, 2, 3..; technology items 1..5 columns 1..5, 7.. columns 6...
  const Case cases[] = {
      {"K265", 0, vz::model::GRID_TKR, 1},  {"K012", 3, vz::model::GRID_TKR, 1}, {"K012", 4, vz::model::GRID_TKR, 1},
      {"K012", 2, vz::model::GRID_TKR, 2},  {"K012", 5, vz::model::GRID_TKR, 3}, {"K012", 16, vz::model::GRID_TKR, 1},
      {"T301", 0, vz::model::GRID_TTR, 1},  {"T301", 6, vz::model::GRID_TTR, 1}, {"T301", 5, vz::model::GRID_TTR, 5},
      {"T301", 10, vz::model::GRID_TTR, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " item " + std::to_string(c.item));
    vz::model::modelState().CheckRowsArr[vz::model::GRID_TKR][0] = 2;
    vz::model::modelState().CheckRowsArr[vz::model::GRID_TKR][1] = 7;
    vz::model::modelState().CheckRowsArr[vz::model::GRID_TTR][1] = 4;
    vz::model::modelState().TKR_Dims_Model = {vz::model::TDimensionAndBienItemSet{}};
    vz::model::modelState().TTR_Dims_Model = {vz::model::TDimensionAndBienItemSet{}};
    // The drawing's first dimension is record 3 (two root lines before it), the technology's record 1.
    const int record = c.table == vz::model::GRID_TKR ? 3 : 1;
    const fs::path err = m_dir / "VORTENA.ERR";
    writeFile(err, std::string(" ") + c.code + " Сообщение\n\x1A\n" + c.code + "\n " + std::to_string(c.item) + "\n " +
                       std::to_string(record) + "\n  0\n");
    ASSERT_EQ(Read_VORTENA_ERR_File(err.string()), 1);
    EXPECT_EQ(modelState().LAST_Kernod_Error.Table, c.table);
    EXPECT_EQ(modelState().LAST_Kernod_Error.Row, c.table == vz::model::GRID_TKR ? 7 : 4);
    EXPECT_EQ(modelState().LAST_Kernod_Error.Col, c.col);
  }
  // A root line of the drawing (no table row) keeps the kernel's numbers.
  writeFile(m_dir / "VORTENA.ERR", " K265 Сообщение\n\x1A\nK265\n 0\n 1\n  0\n");
  ASSERT_EQ(Read_VORTENA_ERR_File((m_dir / "VORTENA.ERR").string()), 1);
  EXPECT_EQ(modelState().LAST_Kernod_Error.Row, 1);
  EXPECT_EQ(modelState().LAST_Kernod_Error.Col, 0);
}

TEST_F(CalculationRunTest, ErrorFileOfATechnologyMessageTakesTheFirstTechnologicalRecord) {
  vz::model::modelState().CheckRowsArr[vz::model::GRID_TTR][1] = 4;
  vz::model::TDimensionAndBienItemSet rec;
  rec.DWGNAME = "op010.dwg";
  rec.CAD_ID = "T7";
  vz::model::modelState().TTR_Dims_Model = {rec};
  const fs::path err = m_dir / "VORTENA.ERR";
  writeFile(err, " T301 Мал припуск\n\x1A\nT301\n 10\n  1\n  0\n");
  ASSERT_EQ(Read_VORTENA_ERR_File(err.string()), 1);
  EXPECT_EQ(modelState().LAST_Kernod_Error.Table, vz::model::GRID_TTR);
  EXPECT_EQ(modelState().LAST_Kernod_Error.Row, 4);
  EXPECT_EQ(modelState().LAST_Kernod_Error.Col, 9);
  EXPECT_EQ(modelState().LAST_Kernod_Error.CADFile, "op010.dwg");
  EXPECT_EQ(modelState().LAST_Kernod_Error.CADId, "T7");
}

TEST_F(CalculationRunTest, ErrorFileWithoutMachineRecordOrMissing) {
  EXPECT_EQ(Read_VORTENA_ERR_File((m_dir / "none.ERR").string()), -1);
  // A file cut right after the record's marker (a full disk) holds no record.
  writeFile(m_dir / "VORTENA.ERR", " K012 Неверный номинал\n\x1A\n");
  EXPECT_EQ(Read_VORTENA_ERR_File((m_dir / "VORTENA.ERR").string()), 0);
  EXPECT_EQ(Get_Kernel_Stop_Message((m_dir / "VORTENA.ERR").string()), "");
  writeFile(m_dir / "VORTENA.ERR", " W001 Предупреждение\n");
  EXPECT_EQ(Read_VORTENA_ERR_File((m_dir / "VORTENA.ERR").string()), 0);
  EXPECT_EQ(modelState().LAST_Kernod_Error.Table, vz::model::GRID_TKR);
  EXPECT_EQ(modelState().LAST_Kernod_Error.Row, 1);
  EXPECT_EQ(modelState().LAST_Kernod_Error.Col, 1);
}

// Three lines whatever the message holds: CR LF, CR and a bare LF each become one blank.
TEST_F(CalculationRunTest, CadErrorFileHasThreeLinesInCodePage1251UnderOneName) {
  Clear_LAST_Kernod_Error();
  modelState().LAST_Kernod_Error.CADFile = "деталь.dwg";
  modelState().LAST_Kernod_Error.CADId = "NUL";
  modelState().LAST_Kernod_Error.MsgCopy = "строка 1\r\nстрока 2\rконец\nLF";
  postProc_VORTENA_Err_and_make_Kompas_Non_Address_Error_File("x");
  // The name the work-directory clean-up removes as well.
  EXPECT_EQ(modelState().CURRENT_VORz_Files.CADErrFile, modelState().CURRENT_VORz_Files.WorkDir + "VORTENA.err_CAD");
  EXPECT_EQ(readFile(modelState().CURRENT_VORz_Files.CADErrFile),
            vz::os::utf8ToCp1251("CAD-FILE=деталь.dwg\nCAD-ID=NUL\nERR-MSG=строка 1 строка 2 конец LF\n"));
  vz::model::Clear_VORz_TMP_WorkFiles();
  EXPECT_FALSE(fs::exists(modelState().CURRENT_VORz_Files.CADErrFile));
}

TEST_F(CalculationRunTest, ReportIsReadFromCodePage866WithoutItsControlLines) {
  const fs::path rep = m_dir / "rep.REZ";
  writeFile(rep, vz::os::utf8ToCp866(" Отчет   \n W предупреждение\n~\n@-2\n$1\n Конец  \n"));
  TRezultMemo memo;
  memo.Lines = {"old"};
  ASSERT_EQ(Load_REZ_File_To_RichMemo(memo, rep.string(), 0), 0);
  ASSERT_EQ(memo.Lines.size(), 3u);
  EXPECT_EQ(memo.Lines[0], " Отчет");
  EXPECT_EQ(memo.Lines[1], " W предупреждение");
  EXPECT_EQ(memo.Lines[2], "Конец " + vz::model::detail::GET_1string_VNVX_NAME_MIRSEL_AND_VERSION_UTF8());
  EXPECT_TRUE(memo.Visible);
  EXPECT_EQ(Load_REZ_File_To_RichMemo(memo, (m_dir / "none").string(), 1), -1);
  EXPECT_EQ(memo.Lines.size(), 3u);
}

TEST_F(CalculationRunTest, ReportKeywordsAtFirstOrSecondPosition) {
  std::string rest;
  EXPECT_EQ(Get_RezKeyWord_Code(" W400 x", &rest), 100);
  EXPECT_EQ(rest, "400 x");
  EXPECT_EQ(Get_RezKeyWord_Code("@-2", &rest), -10064);
  EXPECT_EQ(rest, "-2");
  EXPECT_EQ(Get_RezKeyWord_Code("~"), -10000);
  EXPECT_EQ(Get_RezKeyWord_Code("  E"), -1);
}

TEST_F(CalculationRunTest, OutlineWithoutContourMakingRunsNoKernelAndWritesTheCadErrorFile) {
  vz::model::Init_Options_At_Program_Start();
  vz::model::Reset_Options_To_Defaults(vz::model::modelState().vnvxOPTIONS);
  fakeKernel(0);
  TRezultMemo memo;
  EXPECT_EQ(Kernod_Execute(1, memo), KERNOD_EXECUTE_FAILED);
  EXPECT_FALSE(fs::exists(m_dir / "args.txt"));
  EXPECT_EQ(memo.Lines, (std::vector<std::string>{"Not check CONTOUR_MAKE"}));
  EXPECT_EQ(readFile(modelState().CURRENT_VORz_Files.CADErrFile),
            "CAD-FILE=NUL\nCAD-ID=NUL\nERR-MSG=Not check CONTOUR_MAKE\n");
  EXPECT_EQ(runsState().LAST_Kernod_Calc_Number, 1);
  EXPECT_EQ(vz::model::Option_Value(
                vz::model::Get_Option_Index("NOVARIL-TM", "NOVARIL-TM_cmd", vz::model::modelState().vnvxOPTIONS)),
            "1");
}

TEST_F(CalculationRunTest, KernelStopMarksTheCellTheErrorFileNames) {
  vz::model::Init_Options_At_Program_Start();
  vz::model::Reset_Options_To_Defaults(vz::model::modelState().vnvxOPTIONS);
  auto& services = calculationServices();
  const CalculationServices saved = services;
  std::string copied;
  services.writeProjectCopy = [&](const std::string& f) {
    copied = f;
    return 0;
  };
  services.prepareModel = [](const std::string&, bool drawingOnly) {
    // The preparation maps the first technological record to table row 2.
    vz::model::modelState().CheckRowsArr[vz::model::GRID_TTR][1] = 2;
    vz::model::modelState().TTR_Dims_Model.assign(1, vz::model::TDimensionAndBienItemSet{});
    return drawingOnly ? 1 : 0;
  };
  const fs::path k = m_dir / "bin" / "kernodLIN.exe";
  writeFile(k,
            "#!/bin/sh\nprintf ' T301 Мал припуск\\n\\032\\nT301\\n  8\\n  1\\n  0\\n' > \"$1/VORTENA.ERR\"\n"
            "printf ' Отчет\\n' > \"$2\"\nexit 243\n");
  fs::permissions(k, fs::perms::owner_all);
  TRezultMemo memo;
  EXPECT_EQ(Kernod_Execute(0, memo), KERNOD_EXECUTE_FAILED);
  EXPECT_EQ(copied, modelState().CURRENT_VORz_Files.WorkDir + "$VORTENA.TMP");
  EXPECT_EQ(runsState().LAST_Kernod_ExecMsg, "err_EXEC_KERNOD");
  // Item 8 of a technological record is table column 7.
  EXPECT_EQ(vz::model::checkCode(vz::model::GRID_TTR, 7, 2), 13);
  ASSERT_EQ(memo.Lines.size(), 1u);  // the report was loaded all the same
  services = saved;
}

namespace {

/// Keeps the texts of the own dialogs shown.
struct BoxRecorder : vz::os::BatchDialogPresenter {
  std::vector<std::string> boxes;
  int showDialog(std::string_view, std::string_view text, vz::os::TMsgDlgType, vz::os::TMsgDlgButtons, int) override {
    boxes.emplace_back(text);
    return vz::os::mrClose;
  }
};

}  // namespace

// The cell a kernel message points at, as the window gets it: the table of
// the message's letter becomes the current one, with the cell current (row
// and column) and marked. The kernel counts records and items; the cells
// are counted by hand from the preparation's row maps below (two root lines
// in front of the drawing records) and from the item maps of the tables
// (drawing: item 1 start, 2 end, 5 nominal, 6 upper, 7 lower deviation, 13
// CAD-id -> columns 1, 2, 3, 4, 5, 11; technology: item 4 start, 7 nominal,
// 8 upper deviation, 10 grade, 11 minimal allowance -> columns 4, 6, 7, 9,
// 10).
TEST_F(CalculationRunTest, AKernelMessageSelectsTheCellOfItsDimensionInItsTable) {
  using namespace vz::model;
  runOnPreparedFolder();
  calculationServices().prepareModel = [](const std::string&, bool) {
    auto& rows = modelState().CheckRowsArr;
    rows[GRID_TKR][0] = 2;  // root lines
    rows[GRID_TKR][1] = 3, rows[GRID_TKR][2] = 5, rows[GRID_TKR][3] = 8;
    rows[GRID_TTR][1] = 2, rows[GRID_TTR][2] = 4, rows[GRID_TTR][3] = 7, rows[GRID_TTR][4] = 11;
    modelState().TKR_Dims_Model.assign(3, TDimensionAndBienItemSet{});
    modelState().TTR_Dims_Model.assign(4, TDimensionAndBienItemSet{});
    return 0;
  };
  // The two tables as the window sets them up (12 and 19 columns).
  GridModel tkr, ttr;
  setupTableGrid(tkr, GRID_TKR);
  setupTableGrid(ttr, GRID_TTR);
  tkr.setRowCount(12);
  ttr.setRowCount(14);
  modelState().TABLE_GRIDS[GRID_TKR] = &tkr;
  modelState().TABLE_GRIDS[GRID_TTR] = &ttr;
  const struct {
    const char* code;
    int item, record;
    GridModel* grid;
    int table, col, row;
    bool marked = true;  ///< false: the record has no row, the cursor stays where the user left it
  } cases[] = {
      {"T301", 8, 1, &ttr, GRID_TTR, 7, 2},
      {"T302", 11, 4, &ttr, GRID_TTR, 10, 11},
      {"R210", 10, 3, &ttr, GRID_TTR, 9, 7},
      {"W400", 7, 2, &ttr, GRID_TTR, 6, 4},
      {"T305", 4, 3, &ttr, GRID_TTR, 4, 7},
      {"K012", 5, 3, &tkr, GRID_TKR, 3, 3},
      {"K013", 6, 4, &tkr, GRID_TKR, 4, 5},
      {"K014", 7, 5, &tkr, GRID_TKR, 5, 8},
      {"K015", 1, 4, &tkr, GRID_TKR, 1, 5},
      {"K016", 2, 5, &tkr, GRID_TKR, 2, 8},
      {"K017", 13, 5, &tkr, GRID_TKR, 11, 8},  // the table's last column
      // Record 5 of the technology has no row in the table: «Технология»
      // comes to the front with the cursor where the user left it.
      {"T306", 8, 5, &ttr, GRID_TTR, 13, 1, false},
  };
  const fs::path kernel = m_dir / "bin" / "kernodLIN.exe";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    writeFile(kernel, std::string("#!/bin/sh\nprintf ' ") + c.code + " Сообщение\\n\\032\\n" + c.code + "\\n  " +
                          std::to_string(c.item) + "\\n  " + std::to_string(c.record) +
                          "\\n  0\\n' > \"$1/VORTENA.ERR\"\nprintf ' Отчет\\n' > \"$2\"\nexit 243\n");
    fs::permissions(kernel, fs::perms::owner_all);
    // The user's cursor stands elsewhere in both tables, and the other table is current.
    tkr.setCurrent(10, 1);
    ttr.setCurrent(13, 1);
    modelState().CURRENT_Grid = c.grid == &tkr ? &ttr : &tkr;
    BoxRecorder recorder;
    vz::os::ScopedDialogPresenter scope(recorder);
    TRezultMemo memo;
    EXPECT_EQ(Kernod_Execute(0, memo), KERNOD_EXECUTE_FAILED);
    EXPECT_EQ(modelState().CURRENT_Grid, c.grid);
    EXPECT_EQ(c.grid->col(), c.col);
    EXPECT_EQ(c.grid->row(), c.row);
    EXPECT_EQ(checkCode(c.table, c.col, c.row), c.marked ? 13 : 0);
  }
  modelState().TABLE_GRIDS[GRID_TKR] = nullptr;
  modelState().TABLE_GRIDS[GRID_TTR] = nullptr;
  modelState().CURRENT_Grid = nullptr;
}

// A kernel ended by a signal: the shell's status 128 + the signal's number,
// said with the signal's name where the kernel's own faults and stops give one.
TEST(KernelEndNotice, TheSignalIsNamedByItsNumber) {
  const std::pair<int, const char*> cases[] = {
      {137, "ядро расчета прервано сигналом 9 (SIGKILL): расчет не закончен"},
      {143, "ядро расчета прервано сигналом 15 (SIGTERM): расчет не закончен"},
      {139, "ядро расчета прервано сигналом 11 (SIGSEGV): расчет не закончен"},
      {134, "ядро расчета прервано сигналом 6 (SIGABRT): расчет не закончен"},
      {135, "ядро расчета прервано сигналом 7: расчет не закончен"},
      {140, "ядро расчета прервано сигналом 12: расчет не закончен"},
      {192, "ядро расчета прервано сигналом 64: расчет не закончен"},  // the highest signal there is
      // exit statuses of a kernel that ended by itself: 128, and 193 past the signals
      {128, ""},
      {193, ""},
  };
  for (const auto& [status, text] : cases) EXPECT_EQ(kernelEndNotice(status), text) << status;
}

TEST_F(CalculationRunTest, BoxOfAStoppedRunShowsTheKernelsMessage) {
  runOnPreparedFolder();
  const auto u866 = [](const char* s) { return vz::os::utf8ToCp866(s); };
  // The kernel's error file as a stop leaves it: a warning, the stopping
  // message with a second line, the machine record (a message without a
  // table: row and column 0).
  const std::string errFile = u866(" W100 Предупреждение\n") + " GR90" +
                              u866(" Эскиз не может быть построен: контуры не заданы (CONTOUR_MAKE=1, ") +
                              u866("команда 2).\n") + u866("  Заданы 0 % последовательностей\n") +
                              "\x1A\nGR90\n  0\n  0\n  0\n";
  writeFile(m_dir / "err.txt", errFile);
  writeFile(m_dir / "rez.txt", u866(" Протокол\n"));
  // What a kernel that found the disk full says on its standard error, in
  // its code page.
  const std::string dim = m_dir.string() + "/VORTENA.DIM";
  writeFile(m_dir / "full.txt", u866(" kernodLIN: файл ") + dim + u866(" не записан: нет места на диске.\n"));
  const std::string report = kernelArguments(0)[1];
  struct Case {
    const char* script;
    std::string box;     // what the box says, its code line included
    std::string cutLog;  // the batch's report line when the report is cut
  };
  const Case cases[] = {
      // The disk full: the file and the reason, and the report named as cut.
      {"cp \"$HOME_DIR/rez.txt\" \"$2\"\ncat \"$HOME_DIR/full.txt\" >&2\nexit 28\n",
       "err_EXEC_KERNOD code: 28\nфайл " + dim +
           " не записан: нет места на диске.\nОтчет расчета неполон.\nКод ошибки: 65535",
       "{ERR}_EXEC_KERNOD_SILENCE_MODE_ REPORT CUT: " + report + " (отчет неполон: файл " + dim +
           " не записан: нет места на диске.)"},
      // Killed halfway through its report: no record, the signal says it.
      {"cp \"$HOME_DIR/rez.txt\" \"$2\"\nkill -9 $$\n",
       "err_EXEC_KERNOD code: 137\nядро расчета прервано сигналом 9 (SIGKILL): расчет не закончен\n"
       "Отчет расчета неполон.\nКод ошибки: 65535",
       "{ERR}_EXEC_KERNOD_SILENCE_MODE_ REPORT CUT: " + report +
           " (отчет неполон: ядро расчета прервано сигналом 9 (SIGKILL): расчет не закончен)"},
      {"cp \"$HOME_DIR/err.txt\" \"$1/VORTENA.ERR\"\ncp \"$HOME_DIR/rez.txt\" \"$2\"\nexit 243\n",
       "err_EXEC_KERNOD code: 243\nGR90 Эскиз не может быть построен: контуры не заданы (CONTOUR_MAKE=1, "
       "команда 2).\nЗаданы 0 % последовательностей\nКод ошибки: 65535",
       ""},
      // A kernel that ended without its error file and its report: the box
      // says that no report is there.
      {"rm -f \"$1/VORTENA.ERR\"\nexit 3\n",
       "err_EXEC_KERNOD code: 3\nНовый расчет не оставил отчета: " + report + "\nКод ошибки: 65535", ""},
  };
  for (const Case& k : cases) {
    const fs::path kernel = m_dir / "bin" / "kernodLIN.exe";
    writeFile(kernel, "#!/bin/sh\nHOME_DIR=\"" + m_dir.string() + "\"\n" + k.script);
    fs::permissions(kernel, fs::perms::owner_all);
    BoxRecorder recorder;
    vz::os::ScopedDialogPresenter scope(recorder);
    TRezultMemo memo;
    fs::remove(report);
    EXPECT_EQ(Kernod_Execute(0, memo), KERNOD_EXECUTE_FAILED);
    ASSERT_FALSE(recorder.boxes.empty());
    EXPECT_EQ(recorder.boxes.front(), k.box);
    if (!k.cutLog.empty()) {
      EXPECT_EQ(kernelReportLogLine(report), k.cutLog);
    } else {
      EXPECT_EQ(kernelReportLogLine(report).find(" CUT: "), std::string::npos);
    }
  }
  // A kernel that cannot start says nothing of an error file left by an
  // earlier run.
  writeFile(modelState().CURRENT_VORz_Files.KernelErrFile, errFile);
  fs::remove(m_dir / "bin" / "kernodLIN.exe");
  BoxRecorder recorder;
  vz::os::ScopedDialogPresenter scope(recorder);
  TRezultMemo memo;
  EXPECT_EQ(Kernod_Execute(0, memo), KERNOD_EXECUTE_FAILED);
  ASSERT_FALSE(recorder.boxes.empty());
  EXPECT_EQ(recorder.boxes.front().find("GR90"), std::string::npos) << recorder.boxes.front();
}

TEST_F(CalculationRunTest, ResultFilesOfTheLastCalculation) {
  vz::model::Init_Options_At_Program_Start();
  vz::model::Reset_Options_To_Defaults(vz::model::modelState().vnvxOPTIONS);
  const std::string stem = modelState().CURRENT_VORz_Files.WorkDir + "VORTENA";
  runsState().LAST_Kernod_Calc_Number = 3;
  EXPECT_EQ(getCTRorLTRmodelFileName(), stem + ".LTR");  // CONTOUR_MAKE "0"
  vz::model::Set_Option_Value(
      vz::model::Get_Option_Index("NOVARIL-TM", "CONTOUR_MAKE", vz::model::modelState().vnvxOPTIONS), "1");
  EXPECT_EQ(getCTRorLTRmodelFileName(), stem + ".CTR");
  runsState().LAST_Kernod_Calc_Number = 5;
  EXPECT_EQ(getCTRorLTRmodelFileName(true), stem + ".ETR");
  EXPECT_EQ(get_VORTENA_CTR_File_Extenison_Via_Calc_Context_CTR_LTR_ETR(), ".NON");
  EXPECT_EQ(get_VORTENA_CTR_File_Extenison_Via_Calc_Context_CTR_LTR_ETR(3), ".ETR");
  EXPECT_EQ(get_VORTENA_CTR_File_Extenison_Via_Calc_Context_CTR_LTR_ETR(0), ".LTR");
  runsState().LAST_Kernod_Calc_Number = 102;
  EXPECT_EQ(getCTRorLTRmodelFileName(), "");
  EXPECT_EQ(getDIMmodelFileName(), stem + ".DIM");
  EXPECT_EQ(getDIMmodelFileName(false), stem + ".KDM");
}

TEST_F(CalculationRunTest, KernelMessageWithoutATableRecordHasNoCellAddress) {
  writeFile(m_dir / "VORTENA.ERR", " E999 Внутренняя ошибка\n\x1A\nE999\n  0\n  0\n  0\n");
  ASSERT_EQ(Read_VORTENA_ERR_File((m_dir / "VORTENA.ERR").string()), 1);
  EXPECT_EQ(modelState().LAST_Kernod_Error.Row, 0);
  EXPECT_EQ(describeKernelErrorAddress(), "без адреса ячейки таблицы");
}

TEST_F(CalculationRunTest, ImportsAfterARunByMode) {
  vz::model::Init_Options_At_Program_Start();
  vz::model::Reset_Options_To_Defaults(vz::model::modelState().vnvxOPTIONS);
  auto& services = calculationServices();
  const CalculationServices saved = services;
  std::vector<std::string> calls;
  services.replaceTTRFromDIM = [&](const std::string& f) {
    calls.push_back("whole table from " + f);
    return 7;
  };
  services.importTTRResults = [&](const std::string& f) {
    calls.push_back("dim " + f);
    return 7;
  };
  services.loadKernelPLN = [&] {
    calls.push_back("pln");
    return -3;
  };
  services.loadKernelTTP = nullptr;
  EXPECT_EQ(After_Kernod_Execute_PostQuestion(0), 0);  // seven rows loaded: a success
  EXPECT_EQ(After_Kernod_Execute_PostQuestion(3), -3);
  EXPECT_EQ(After_Kernod_Execute_PostQuestion(4), -1);
  EXPECT_EQ(After_Kernod_Execute_PostQuestion(5), 0);
  EXPECT_EQ(After_Kernod_Execute_PostQuestion(9), 0);
  vz::model::Set_Option_Value(
      vz::model::Get_Option_Index("NOVARIL-TM", "GS_USESURFCOORDS", vz::model::modelState().vnvxOPTIONS), "0");
  EXPECT_EQ(After_Kernod_Execute_PostQuestion(1), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"dim " + modelState().CURRENT_VORz_Files.WorkDir + "VORTENA.DIM", "pln"}));
  services = saved;
}

// A run that leaves no report of its own keeps the previous one for the
// results page, and the box says that the new run left none; the files a
// killed kernel leaves empty or half-used do not stay.
TEST_F(CalculationRunTest, ARunWithoutAReportOfItsOwnKeepsThePreviousAndSaysSo) {
  runOnPreparedFolder();
  const std::string report = kernelArguments(0)[1];
  const std::string work = kernelArguments(0)[0];
  const std::string kept = "Протокол прежнего расчета\n";
  const struct {
    const char* name;
    const char* script;
    const char* firstLine;  ///< the box's first line
  } cases[] = {
      {"killed", ": > \"$2\"\n: > \"$1/VORTENA.ERR\"\necho x > \"$1/\\$TMR.TMP\"\necho half > \"$2\"\nkill -9 $$\n",
       "err_EXEC_KERNOD code: 137"},
      {"ended well without a report", ": > \"$2\"\nrm -f \"$2\"\nexit 0\n",
       "Ядро расчета завершилось без ошибки, но не оставило отчета."},
      {"ended well writing nothing", "exit 0\n", "Ядро расчета завершилось без ошибки, но не оставило отчета."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(work);
    writeFile(report, kept);
    const fs::path kernel = m_dir / "bin" / "kernodLIN.exe";
    writeFile(kernel, std::string("#!/bin/sh\n") + c.script);
    fs::permissions(kernel, fs::perms::owner_all);
    BoxRecorder recorder;
    vz::os::ScopedDialogPresenter scope(recorder);
    TRezultMemo memo;
    EXPECT_EQ(Kernod_Execute(0, memo), KERNOD_EXECUTE_FAILED);
    ASSERT_FALSE(recorder.boxes.empty());
    EXPECT_EQ(recorder.boxes.front().rfind(c.firstLine, 0), 0u) << recorder.boxes.front();
    EXPECT_NE(recorder.boxes.front().find("Новый расчет не оставил отчета: на странице «Результаты» оставлен отчет "
                                          "прежнего расчета (" +
                                          report + ")."),
              std::string::npos)
        << recorder.boxes.front();
    EXPECT_EQ(readFile(report), kept);
    EXPECT_FALSE(fs::exists(work + "/VORTENA.ERR")) << "an error file the kernel only emptied";
    EXPECT_FALSE(fs::exists(work + "/$TMR.TMP")) << "the killed kernel's scratch file";
  }
}

// A kernel that ended with status 0 but left no report, and no report of an
// earlier run to fall back on: the run fails, and the box says that the
// kernel ended well but left none, naming the report file. A kernel that
// wrote its report ends the run well, with no box. The texts are the ones
// the user reads, spelled out whole.
TEST_F(CalculationRunTest, AKernelEndingWellWithoutAReportIsToldSo) {
  runOnPreparedFolder();
  const std::string report = kernelArguments(0)[1];
  const std::string told =
      "Ядро расчета завершилось без ошибки, но не оставило отчета.\nНовый расчет не оставил "
      "отчета: " +
      report + "\nКод ошибки: 65535";
  const struct {
    const char* name;
    const char* script;
    std::int32_t result;
    std::string box;  ///< empty: no box
  } cases[] = {
      {"no report file", "exit 0\n", KERNOD_EXECUTE_FAILED, told},
      {"an empty report", ": > \"$2\"\nexit 0\n", KERNOD_EXECUTE_FAILED, told},
      {"a report of one line", "printf ' Протокол\\n' > \"$2\"\nexit 0\n", 0, ""},
      {"a report, and a failing status", "printf ' Протокол\\n' > \"$2\"\nexit 3\n", KERNOD_EXECUTE_FAILED,
       "err_EXEC_KERNOD code: 3\nКод ошибки: 65535"},
      // A failing kernel is told the same of a report it left empty or did not write.
      {"an empty report, and a failing status", ": > \"$2\"\nexit 3\n", KERNOD_EXECUTE_FAILED,
       "err_EXEC_KERNOD code: 3\nНовый расчет не оставил отчета: " + report + "\nКод ошибки: 65535"},
      {"no report, and a failing status", "exit 3\n", KERNOD_EXECUTE_FAILED,
       "err_EXEC_KERNOD code: 3\nНовый расчет не оставил отчета: " + report + "\nКод ошибки: 65535"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(report);
    fs::create_directories(kernelArguments(0)[0]);
    const fs::path kernel = m_dir / "bin" / "kernodLIN.exe";
    writeFile(kernel, std::string("#!/bin/sh\n") + c.script);
    fs::permissions(kernel, fs::perms::owner_all);
    BoxRecorder recorder;
    vz::os::ScopedDialogPresenter scope(recorder);
    TRezultMemo memo;
    EXPECT_EQ(Kernod_Execute(0, memo), c.result);
    if (c.box.empty()) {
      EXPECT_TRUE(recorder.boxes.empty()) << recorder.boxes.front();
    } else {
      ASSERT_FALSE(recorder.boxes.empty());
      EXPECT_EQ(recorder.boxes.front(), c.box);
    }
  }
  // The run removes a report it left empty; one that could not be removed
  // is no report either.
  writeFile(report, "");
  EXPECT_EQ(kernelReportNotice(), "Новый расчет не оставил отчета: " + report);
}
