#include "workbench/cad/expcad_dims.h"

#include "workbench/cad/cad_state.h"
#include "workbench/cad/expcad_import.h"
#include "workbench/cad/expcad_reader.h"
#include "workbench/cad/tests/cad_test_env.h"
#include "workbench/model/dim_records.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/model_state.h"

using namespace vz::cad;
using namespace vz::cad::testing;
using namespace vz::model;

namespace {

std::string line(int nop, const std::string& rest) {
  return "((\"NOP\" . " + std::to_string(nop) + " )" + rest + ")\n";
}

/// The drawing and operations 5, 10 and 15 with two dimensions of 10.
std::string exchangeText() {
  return line(-1000, "(\"DTYPE\" . 3 )(\"NOM\" . \"40\" )") +
         line(5, "(\"DTYPE\" . 3 )(\"DNAME\" . \"A05\" )(\"IDTTRRAW\" . 0 )") +
         line(10, "(\"DTYPE\" . 4 )(\"DNAME\" . \"T02X\" )(\"NOM\" . \"12\" )(\"KR\" . 3 )(\"IDTTRRAW\" . 0 )") +
         line(10, "(\"DTYPE\" . 205 )(\"DNAME\" . \"T03\" )(\"NOM\" . \"D7\" )(\"KR\" . 3 )") +
         line(15, "(\"DTYPE\" . 3 )(\"DNAME\" . \"A15\" )") + line(-10, "(\"DTYPE\" . 3 )(\"DNAME\" . \"K10\" )");
}

std::string cell(const TRowValues& row, int col) {
  for (const auto& p : row)
    if (p.ColIndex == col) return p.CellText;
  return "<none>";
}

}  // namespace

struct ExpCadDims : CadEnv {
  std::string exchange, dim;
  void SetUp() override {
    CadEnv::SetUp();
    exchange = modelState().CURRENT_VORz_Files.WorkDir + "VORTENA.expCAD";
    dim = modelState().KERNEL_WORK_FILES[kwfDIM];
  }
};

TEST_F(ExpCadDims, ReadingAnOperationTakesItsLinesOutOfTheExchangeFileOnly) {
  writeText(exchange, exchangeText());
  TGridValues rows;
  Load_Oper_Dims_From_expCAD_To_GridValues(rows, exchange, 10, {0, 5, 6}, true);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(cell(rows[0], 0), "TX") << "characters 2 and 3 of the name are dropped";
  EXPECT_EQ(cell(rows[1], 6), "D7") << "a nominal with its letter keeps it";
  EXPECT_EQ(cell(rows[0], 6), "D12") << "a diameter's bare number gets its letter";
  EXPECT_EQ(cell(rows[1], 5), "208") << "KR of a treated surface is shifted by the type";
  EXPECT_EQ(cell(rows[0], -1), "-65535");
  EXPECT_EQ(cell(rows[0], 1), "10");
  EXPECT_EQ(readText(exchange + ".BAK"), exchangeText());
  const std::string left = readText(exchange);
  EXPECT_NE(left.find("\"NOP\" . -1000"), std::string::npos);
  EXPECT_NE(left.find("\"NOP\" . 5 "), std::string::npos);
  EXPECT_NE(left.find("\"NOP\" . 15 "), std::string::npos);
  EXPECT_EQ(left.find("\"NOP\" . 10 "), std::string::npos);

  // A second read keeps the first backup, the only copy of the lines taken.
  Load_Oper_Dims_From_expCAD_To_GridValues(rows, exchange, -10, {0}, true);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(cell(rows[0], 1), "10K");
  EXPECT_EQ(readText(exchange + ".BAK"), left);
  EXPECT_EQ(readText(exchange + ".BAK1"), exchangeText());
}

// The nominal of a technology line as the table holds it: the letter of its
// type in front of a bare number, a letter already there kept, a linear
// dimension without one.
TEST_F(ExpCadDims, ATechnologyNominalCarriesTheLetterOfItsType) {
  struct Case {
    const char* pairs;
    const char* nominal;
  };
  const Case cases[] = {
      {"(\"NOM\" . \"30.000\" )(\"DTYPE\" . 4 )", "D30.000"},
      {"(\"NOM\" . \"15\" )(\"DTYPE\" . 5 )", "R15"},
      {"(\"NOM\" . \"D30\" )(\"DTYPE\" . 4 )", "D30"},
      {"(\"NOM\" . \"40.5\" )(\"DTYPE\" . 3 )", "40.5"},
      {"(\"NOM\" . \"\" )(\"DTYPE\" . 4 )", "D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pairs);
    writeText(dim, line(10, c.pairs));
    TGridValues rows;
    Load_Oper_Dims_From_expCAD_To_GridValues(rows, dim, 10, {6}, true);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(cell(rows[0], 6), c.nominal);
  }
}

TEST_F(ExpCadDims, TheKernelsDimensionFileFillsTheTechnologyTableAndStaysAsItIs) {
  GridModel ttr("GTTR", 19, 2);
  modelState().TABLE_GRIDS[GRID_TTR] = &ttr;
  writeText(dim, exchangeText());
  EXPECT_EQ(Replace_GTTR_From_expCAD_File(dim), 5);
  EXPECT_EQ(readText(dim), exchangeText());
  EXPECT_FALSE(fs::exists(dim + ".BAK"));
  EXPECT_EQ(ttr.cell(1, 1), "5");
  EXPECT_EQ(ttr.cell(12, 2), "T02X");
  EXPECT_EQ(ttr.cell(1, 5), "10K");
  EXPECT_EQ(Replace_GTTR_From_expCAD_File(dim), 5) << "a second load reads the same dimensions";
  writeText(dim, line(-1000, "(\"DTYPE\" . 3 )"));
  EXPECT_EQ(Replace_GTTR_From_expCAD_File(dim), -1);
  EXPECT_TRUE(dialogs.saw("NO IMPORT TTR DATA!!!"));
  modelState().TABLE_GRIDS[GRID_TTR] = nullptr;
}

TEST_F(ExpCadDims, DrawingLinesGiveTheirCellTexts) {
  const struct {
    std::string pairs;
    int col;
    std::string text;
  } cases[] = {
      {"(\"NOM\" . \"12\" )(\"DTYPE\" . 4 )(\"ZNAK\" . 0 )", 3, "-D12"},
      {"(\"NOM\" . \"12\" )(\"DTYPE\" . 7 )(\"ZNAK\" . 0 )", 3, "b12"},
      {"(\"NOM\" . \"12\" )(\"DTYPE\" . 4 )", 3, "-D12"},
      {"(\"NOM\" . \"12\" )(\"DTYPE\" . 4 )(\"ZNAK\" . 1 )", 3, "D12"},
      // The board writes the nominal as typed: a letter it has stays the only one.
      {"(\"NOM\" . \"D30h7\" )(\"DTYPE\" . 4 )(\"ZNAK\" . 1 )", 3, "D30h7"},
      {"(\"NOM\" . \"30h7\" )(\"DTYPE\" . 4 )(\"ZNAK\" . 1 )", 3, "D30h7"},
      {"(\"NOM\" . \"R15\" )(\"DTYPE\" . 5 )(\"ZNAK\" . 1 )", 3, "R15"},
      {"(\"KR\" . 3 )(\"DTYPE\" . 205 )", 2, "208"},
      // The first layer type and the coating: KR + type.
      {"(\"KR\" . 3 )(\"DTYPE\" . 200 )", 2, "203"},
      {"(\"KR\" . 5 )(\"DTYPE\" . 400 )", 2, "405"},
      {"(\"KR\" . 3 )(\"DTYPE\" . 150 )", 2, "3"},
      {"(\"BO\" . -11111.0 )(\"DTYPE\" . 3 )", 4, ""},
      {"(\"DNAME\" . \"*A1\" )(\"DTYPE\" . 3 )", 7, "*A1"},
  };
  for (const auto& c : cases) {
    writeText(exchange, line(-1000, c.pairs) + line(-1000, "(\"DTYPE\" . 77 )") + line(5, "(\"DTYPE\" . 3 )"));
    TGridValues rows;
    Read_TKR_Dims_From_expCAD_File(rows, exchange, TKR_Column_List(), false);
    ASSERT_EQ(rows.size(), 2u) << c.pairs << ": one row, runouts left out, then the empty row";
    EXPECT_EQ(cell(rows[0], c.col), c.text) << c.pairs;
    EXPECT_TRUE(rows[1].empty());
  }
  const std::string before = readText(exchange);
  TGridValues rows;
  Load_TKR_Dims_From_expCAD_To_GridValues(rows, exchange, TKR_Column_List());
  EXPECT_EQ(readText(exchange), before) << "the drawing read leaves the file itself";
  EXPECT_EQ(readText(exchange + ".BAK"), line(5, "(\"DTYPE\" . 3 )"));
  // The drawing command loads the exchange file's drawing lines into the
  // drawing table; a file without one loads nothing and says so.
  GridModel tkr("GTKR", 14, 3);
  tkr.setCell(7, 1, "old");
  modelState().TABLE_GRIDS[GRID_TKR] = &tkr;
  writeText(exchange, line(-1000, "(\"NOM\" . \"12\" )(\"DTYPE\" . 3 )(\"DNAME\" . \"A1\" )") +
                          line(-1000, "(\"NOM\" . \"30\" )(\"DTYPE\" . 3 )(\"DNAME\" . \"A2\" )"));
  ac_HARDload_from_expCAD_to_TKRExecute();
  std::vector<std::string> names;
  for (int r = 1; r < tkr.rowCount(); ++r) names.push_back(tkr.cell(7, r));
  EXPECT_EQ(std::count(names.begin(), names.end(), "A1"), 1) << ::testing::PrintToString(names);
  EXPECT_EQ(std::count(names.begin(), names.end(), "A2"), 1) << ::testing::PrintToString(names);
  EXPECT_EQ(std::count(names.begin(), names.end(), "old"), 0) << ::testing::PrintToString(names);
  EXPECT_FALSE(dialogs.saw("NO IMPORT TKR DATA!!!"));
  writeText(exchange, line(5, "(\"DTYPE\" . 3 )"));
  ac_HARDload_from_expCAD_to_TKRExecute();
  EXPECT_TRUE(dialogs.saw("NO IMPORT TKR DATA!!!"));
  modelState().TABLE_GRIDS[GRID_TKR] = nullptr;
}

TEST_F(ExpCadDims, TheImportWindowListsTheOperationsAsTextAndLoadsTheTickedOnes) {
  writeText(exchange, exchangeText());
  TexpCADImportForm& w = cadState().frm_load_expCAD_file;
  GridModel ttr("GTTR", 19, 2);
  EXPECT_EQ(Fill_expCAD_Opers_CheckGroup(w, &ttr, exchange), 3);
  EXPECT_EQ(w.Opers.Items, (std::vector<std::string>{"Все операции", "10", "15", "5"}))
      << "10K is left out: operation 10 is listed";
  expCAD_FormShow(w);
  w.Opers.Checked[2] = false;
  cgLoad_expCAD_ItemsClick(w.Opers, 2);
  EXPECT_FALSE(w.Opers.Checked[0]);
  EXPECT_EQ(Get_Ticked_expCAD_Opers(w), (std::vector<std::string>{"10", "5"}));
  w.Opers.Checked[0] = true;
  cgLoad_expCAD_ItemsClick(w.Opers, 0);
  EXPECT_EQ(Get_Ticked_expCAD_Opers(w), (std::vector<std::string>{"10", "15", "5"}));
  EXPECT_EQ(Get_Ticked_DimParam_Columns(w), (std::vector<int>{6, 7, 8, 9, 10, 11}));
  w.Params.Checked = {false, false, true, false, false, true};
  EXPECT_EQ(Get_Ticked_DimParam_Columns(w), (std::vector<int>{7, 8, 11}));
  // The columns of each group by its place; none past the six groups.
  EXPECT_EQ(Get_DimParam_Columns(1), std::vector<int>{6});
  EXPECT_EQ(Get_DimParam_Columns(5), std::vector<int>{11});
  EXPECT_TRUE(Get_DimParam_Columns(6).empty());
  EXPECT_TRUE(Get_DimParam_Columns(-1).empty());
  EXPECT_EQ(Fill_expCAD_Opers_CheckGroup(w, &ttr, exchange + "x"), -1);
}

// The parameter load of the import window: of the operations ticked, only
// the parameter groups ticked go into the rows the records name
// (IDTTRRAW); every other cell, and every row of an operation not ticked,
// stays as it was.
TEST_F(ExpCadDims, TheTickedParametersOfTheTickedOperationsGoIntoTheirRowsOnly) {
  GridModel ttr("GTTR", 19, 4);
  const std::vector<std::vector<std::string>> before = {
      {"", "005", "5", "", "5", "1", "124", "0.5", "-0.5", "14", "1.0", "", "A5"},
      {"", "010", "6", "", "6", "2", "D34", "0.4", "-0.7", "15", "0.8", "", "D10"},
      {"", "010", "1", "", "1", "5", "120", "0.2", "-0.2", "12", "0.5", "", "B10"},
  };
  for (int r = 0; r < 3; ++r)
    for (std::size_t c = 0; c < before[r].size(); ++c) ttr.setCell(static_cast<int>(c), r + 1, before[r][c]);
  modelState().TABLE_GRIDS[GRID_TTR] = &ttr;
  Set_TKR_TTR_Grids(nullptr, &ttr);
  const std::string values = "(\"BO\" . \"+0.300\" )(\"HO\" . \"-0.100\" )(\"IT\" . \"11\" )(\"ZMIN\" . \"0.25\" )";
  writeText(exchange, line(5, "(\"DTYPE\" . 3 )(\"NOM\" . \"125.000\" )" + values + "(\"IDTTRRAW\" . 1 )") +
                          line(10, "(\"DTYPE\" . 4 )(\"NOM\" . \"35.000\" )" + values + "(\"IDTTRRAW\" . 2 )") +
                          line(10, "(\"DTYPE\" . 3 )(\"NOM\" . \"121.000\" )" + values + "(\"IDTTRRAW\" . 3 )"));
  // The window's answer, with operation 10 and the nominal and the
  // deviations ticked.
  cadState().expCAD_ShowModal = [] {
    TexpCADImportForm& w = cadState().frm_load_expCAD_file;
    EXPECT_EQ(w.Opers.Items, (std::vector<std::string>{"Все операции", "10", "5"}));
    w.Opers.Checked = {false, true, false};
    w.Params.Checked = {false, true, true, false, false, false};
    return vz::os::mrYes;
  };
  acLoad_DimParamsVia_expCADfile_and_OperSelectDialog_Execute();
  cadState().expCAD_ShowModal = {};
  auto after = before;
  // The values as the records give them; a nominal gets its type's letter.
  after[1][6] = "D35.000", after[1][7] = "+0.300", after[1][8] = "-0.100";
  after[2][6] = "121.000", after[2][7] = "+0.300", after[2][8] = "-0.100";
  EXPECT_EQ(ttr.rowCount(), 4) << "no row added";
  for (int r = 0; r < 3; ++r)
    for (std::size_t c = 0; c < before[r].size(); ++c)
      EXPECT_EQ(ttr.cell(static_cast<int>(c), r + 1), after[r][c]) << "row " << r + 1 << ", column " << c;
  Set_TKR_TTR_Grids(nullptr, nullptr);
  clearTtrOperations();
  modelState().TABLE_GRIDS[GRID_TTR] = nullptr;
}

TEST_F(ExpCadDims, ApplyingOperationsReplacesTheirRowsAndEmptiesTheExchangeFile) {
  GridModel ttr("GTTR", 19, 4);
  ttr.setCell(1, 1, "5");
  ttr.setCell(12, 1, "old5");
  ttr.setCell(1, 2, "10");
  ttr.setCell(12, 2, "old10");
  modelState().TABLE_GRIDS[GRID_TTR] = &ttr;
  Set_TKR_TTR_Grids(nullptr, &ttr);
  writeText(exchange, line(-1000, "(\"DTYPE\" . 3 )") + line(10, "(\"DTYPE\" . 3 )(\"DNAME\" . \"N10\" )"));
  TexpCADImportForm& w = cadState().frm_load_expCAD_file;
  Get_expCAD_Opers_List(w, &ttr, exchange);
  Apply_expCAD_Opers_To_GTTR(w, {"10"});
  std::vector<std::string> names;
  for (int r = 1; r < ttr.rowCount(); ++r) names.push_back(ttr.cell(12, r));
  EXPECT_NE(std::find(names.begin(), names.end(), "N10"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "old10"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "old5"), names.end());
  EXPECT_EQ(readText(exchange), line(-1000, "(\"DTYPE\" . 3 )")) << "the drawing line stays";
  // The window's import of a file of one operation: the window is shown
  // and the operation ticked goes in. A file without one shows no window.
  int shown = 0;
  cadState().expCAD_ShowModal = [&shown] {
    ++shown;
    cadState().frm_load_expCAD_file.Opers.Checked = {false, true};
    return vz::os::mrYes;
  };
  acImport_AllDimsVia_expCADfile_and_OperSelectDialog_to_GTTR_Execute();
  EXPECT_EQ(shown, 0) << "the file holds the drawing line only";
  EXPECT_TRUE(dialogs.saw("NO IMPORT DATA!!!"));
  writeText(exchange, line(-1000, "(\"DTYPE\" . 3 )") + line(5, "(\"DTYPE\" . 3 )(\"DNAME\" . \"N05\" )"));
  acImport_AllDimsVia_expCADfile_and_OperSelectDialog_to_GTTR_Execute();
  cadState().expCAD_ShowModal = {};
  EXPECT_EQ(shown, 1);
  names.clear();
  for (int r = 1; r < ttr.rowCount(); ++r) names.push_back(ttr.cell(12, r));
  EXPECT_NE(std::find(names.begin(), names.end(), "N05"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "old5"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "N10"), names.end());
  Set_TKR_TTR_Grids(nullptr, nullptr);
  clearTtrOperations();
  modelState().TABLE_GRIDS[GRID_TTR] = nullptr;
}

// A record that cannot be read whole is left out with a message naming its
// line, in the technology and the drawing reads alike; values keep their
// text whole.
TEST_F(ExpCadDims, RecordsThatCannotBeReadWholeAreLeftOutByLine) {
  struct Case {
    const char* name;
    std::string record;  // line 2 of the file, between two good records
    const char* message;
    /// Bytes the kernel's own file holds in its code page: read there as
    /// 866, refused only in a file of the workbench's or the CAD side's.
    bool kernelCodePage = false;
  };
  const std::string nul(40, '\0');
  const Case cases[] = {
      {"operation no integer", "((\"NOP\" . 1x )(\"DTYPE\" . 3 ))", "NOP не целое число: 1x"},
      {"operation beyond 32 bits", "((\"NOP\" . 2147483648 )(\"DTYPE\" . 3 ))", "NOP не целое число: 2147483648"},
      {"record not closed", "((\"NOP\" . 10 )(\"DTYPE\" . 3 )", "запись не закрыта"},
      {"pair not closed", "((\"NOP\" . 10 )(\"DTYPE\" . 3 ", "пара ключа DTYPE не закрыта"},
      {"quote not closed", "((\"NOP\" . 10 )(\"NOM\" . \"12 ))", "значение ключа NOM не закрыто кавычкой"},
      {"a line of NUL bytes", nul, "запись не начинается с"},
      {"surface number beyond its ranges", "((\"NOP\" . 10 )(\"KR\" . 99999 ))", "KR = 99999 вне диапазона"},
      {"surface number no integer", "((\"NOP\" . 10 )(\"NR\" . 2.5 ))", "NR не целое число: 2.5"},
      // A number of 100,001 digits is quoted by its start and its length.
      {"surface number of 100,001 digits", "((\"NOP\" . 10 )(\"NR\" . 1" + std::string(100000, '0') + " ))",
       "NR не целое число: 1000000000000000000000000000000000000000… (всего знаков: 100001)"},
      {"bytes not UTF-8", "((\"NOP\" . 10 )(\"NOM\" . \"\xCF\xF0\xE8\" ))", "байты не в кодировке UTF-8", true},
  };
  const std::string first = line(10, "(\"DTYPE\" . 3 )(\"DNAME\" . \"T01\" )");
  const std::string last = line(10, "(\"DTYPE\" . 3 )(\"DNAME\" . \"T03\" )");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeText(dim, first + c.record + "\n" + last);
    TGridValues rows;
    vz::os::LogCapture log;
    Load_All_Opers_Dims_From_expCAD_To_GridValues(rows, dim, {12, 6}, true);
    if (c.kernelCodePage) {
      ASSERT_EQ(rows.size(), 3u);
      EXPECT_EQ(cell(rows[1], 6), "╧Ёш") << "CF F0 E8 in code page 866";
      EXPECT_FALSE(log.contains(std::string(c.message)));
    } else {
      ASSERT_EQ(rows.size(), 2u);
      EXPECT_EQ(cell(rows[0], 12), "T01");
      EXPECT_EQ(cell(rows[1], 12), "T03");
      EXPECT_TRUE(log.contains(std::string(c.message))) << c.message;
      EXPECT_TRUE(log.contains("строка 2 файла " + dim));
    }
    // The same record in the drawing read.
    std::string drawing = c.record;
    const auto at = drawing.find("\"NOP\" . 10 ");
    if (at != std::string::npos) drawing.replace(at, 11, "\"NOP\" . -1000 ");
    writeText(exchange, line(-1000, "(\"DTYPE\" . 3 )(\"NOM\" . \"5\" )") + drawing + "\n");
    vz::os::LogCapture log2;
    Read_TKR_Dims_From_expCAD_File(rows, exchange, {3}, false);
    ASSERT_EQ(rows.size(), 2u) << "the good record and the closing empty row";
    EXPECT_TRUE(log2.contains("строка 2 файла " + exchange));
    EXPECT_TRUE(log2.contains(std::string(c.message))) << c.message;
  }
  // Values keep their text: a bracket inside a quoted text and a nominal
  // longer than any scan limit.
  const std::string longNominal(300, '7');
  writeText(dim, line(10, "(\"DTYPE\" . 3 )(\"DNAME\" . \"A(1)\" )(\"NOM\" . \"" + longNominal + "\" )"));
  TGridValues rows;
  Load_All_Opers_Dims_From_expCAD_To_GridValues(rows, dim, {6, 12}, true);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(cell(rows[0], 12), "A(1)");
  EXPECT_EQ(cell(rows[0], 6), longNominal) << "the nominal whole";
}

// The kernel writes its records with blanks inside the pairs and a word as
// an unquoted value: they read as before.
TEST_F(ExpCadDims, TheKernelsRecordLayoutReadsWhole) {
  ExpCADRecord rec;
  EXPECT_EQ(readExpCADRecord("  ((\"NOP\" .   -1000 )(\"DNAME\" . \"\"            )(\"BIENVALUE\" .     0.000)"
                             "(\"MOD\" . CONTOUR))",
                             rec),
            "");
  EXPECT_EQ(rec.value("NOP"), "-1000");
  EXPECT_EQ(rec.value("DNAME"), "");
  EXPECT_EQ(rec.value("BIENVALUE"), "0.000");
  EXPECT_EQ(rec.value("MOD"), "CONTOUR");
  EXPECT_EQ(rec.value("NONE"), "");
  EXPECT_NE(readExpCADRecord("((\"NOP\" . 10 )) tail", rec), "");
}

// One drawing record more than the drawing read holds.
TEST_F(ExpCadDims, TheDrawingReadStopsAtItsCapacity) {
  std::string text;
  for (int i = 1; i <= EXPCAD_TKR_Capacity + 1; ++i)
    text += line(-1000, "(\"DTYPE\" . 3 )(\"NR\" . " + std::to_string(i % 4000) + " )");
  writeText(exchange, text);
  TGridValues rows;
  vz::os::LogCapture log;
  Read_TKR_Dims_From_expCAD_File(rows, exchange, {1}, false);
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(EXPCAD_TKR_Capacity) + 1) << "300 rows and the empty one";
  EXPECT_EQ(cell(rows[EXPCAD_TKR_Capacity - 1], 1), std::to_string(EXPCAD_TKR_Capacity));
  EXPECT_TRUE(log.contains("больше 300 размеров чертежа"));
}

// The computed values of a run go into the table's rows by operation and
// surfaces: the row numbers the records carry are from calculation time (a
// row deleted since shifts them), and only the computed columns change.
TEST_F(ExpCadDims, TheResultsOfARunGoIntoTheRowsOfTheirOperationAndSurfacesOnly) {
  GridModel ttr("GTTR", 19, 6);
  modelState().TABLE_GRIDS[GRID_TTR] = &ttr;
  const std::vector<std::vector<std::string>> before = {
      {"", "0", "", "", "1", "5", "124", "0.5", "-0.5", "14", "", "", "", "", "", "", "", "", ""},
      {"", "", "", "", "6", "2", "D34", "0.4", "-0.7", "15", "", "", "", "", "", "", "", "", ""},
      {"", "005.1", "5", "0.05", "5", "1", "122.5", "0", "-0.4", "12", "0.5", "12.5", "T1", "a.dwg", "1", "2", "c7",
       "3", "4"},
      {"*", "005.2", "1", "", "1", "5", "121", "0", "-0.4", "12", "0.5", "", "", "", "", "", "", "", ""},
      {"", "010.1", "6", "", "6", "2", "D31.2", "0", "-0.25", "12", "1.0", "", "", "", "", "", "", "", ""},
  };
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 19; ++c) ttr.setCell(c, r + 1, before[r][c]);
  const std::string rest = "(\"METRIX\" . -11111.0)(\"DWGNAME\" . \"VORTENA-Z\" )(\"BIENBASE\" . -11111 )";
  writeText(dim,
            line(-1000, "(\"DTYPE\" . 3 )(\"NR\" . 1 )(\"KR\" . 5 )(\"NOM\" . \"120.000\" )") +
                line(0,
                     "(\"DTYPE\" . 3 )(\"NR\" . 1 )(\"KR\" . 5 )(\"NOM\" . \"124.000\" )(\"BO\" . \"+0.500\" )"
                     "(\"HO\" . \"-0.500\" )(\"IT\" . \"14\" )(\"ZMIN\" . \"\" )(\"IDTTRRAW\" . 1 )" +
                         rest) +
                line(0,
                     "(\"DTYPE\" . 4 )(\"NR\" . 6 )(\"KR\" . 2 )(\"NOM\" . \"34.000\" )(\"BO\" . \"+0.400\" )"
                     "(\"HO\" . \"-0.700\" )(\"IT\" . \"+15\" )(\"IDTTRRAW\" . 2 )" +
                         rest) +
                line(5,
                     "(\"DTYPE\" . 3 )(\"NR\" . 5 )(\"KR\" . 1 )(\"NOM\" . \"122.500\" )(\"BO\" . \"\" )"
                     "(\"HO\" . \"-0.400\" )(\"IT\" . \"12\" )(\"ZMIN\" . \"1.00\" )(\"IDTTRRAW\" . 3 )" +
                         rest) +
                // the row the user commented out since the run
                line(5,
                     "(\"DTYPE\" . 3 )(\"NR\" . 1 )(\"KR\" . 5 )(\"NOM\" . \"121.000\" )(\"IT\" . \"+11\" )"
                     "(\"ZMIN\" . \"1.10\" )(\"IDTTRRAW\" . 4 )" +
                         rest) +
                // a row deleted since the run: its number was 5
                line(10, "(\"DTYPE\" . 3 )(\"NR\" . 9 )(\"KR\" . 8 )(\"NOM\" . \"7.000\" )(\"IDTTRRAW\" . 5 )" + rest) +
                line(10,
                     "(\"DTYPE\" . 4 )(\"NR\" . 6 )(\"KR\" . 2 )(\"NOM\" . \"31.200\" )(\"HO\" . \"-0.250\" )"
                     "(\"IT\" . \"+8\" )(\"ZMIN\" . \"-11111.00\" )(\"IDTTRRAW\" . 6 )" +
                         rest));
  EXPECT_EQ(Load_Kernel_Results_Into_GTTR(dim), 4);
  auto after = before;
  after[0][6] = "124.000", after[0][7] = "0.500", after[0][8] = "-0.500";
  after[1][6] = "D34.000", after[1][7] = "0.400", after[1][8] = "-0.700";
  after[2][6] = "122.500", after[2][7] = "0", after[2][8] = "-0.400", after[2][10] = "1.00";
  // The kernel computed no allowance for 010 (its not-set marker): the
  // user's own 1.0 stays.
  // Its grade "+8" marks a tolerance wider than grade 8's: no grade, the
  // row's own 12 stays.
  after[4][6] = "D31.200", after[4][8] = "-0.250";
  EXPECT_EQ(ttr.rowCount(), 6) << "no row added";
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 19; ++c) EXPECT_EQ(ttr.cell(c, r + 1), after[r][c]) << "row " << r + 1 << ", column " << c;
  EXPECT_TRUE(modelState().PROJECT_MODIFIED);

  // A file whose records no row takes changes nothing and says so.
  writeText(dim, line(10, "(\"DTYPE\" . 3 )(\"NR\" . 9 )(\"KR\" . 8 )(\"NOM\" . \"7.000\" )"));
  EXPECT_EQ(Load_Kernel_Results_Into_GTTR(dim), -1);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 19; ++c) EXPECT_EQ(ttr.cell(c, r + 1), after[r][c]) << "row " << r + 1 << ", column " << c;

  // A computed allowance below zero is no minimal allowance the next
  // calculation would take: the row's own allowance stays, the rest is taken.
  writeText(dim, line(5,
                      "(\"DTYPE\" . 3 )(\"NR\" . 5 )(\"KR\" . 1 )(\"NOM\" . \"123.530\" )(\"HO\" . \"-0.250\" )"
                      "(\"IT\" . \"11\" )(\"ZMIN\" . \"-0.03\" )(\"IDTTRRAW\" . 3 )" +
                          rest));
  EXPECT_EQ(Load_Kernel_Results_Into_GTTR(dim), 1);
  after[2][6] = "123.530", after[2][8] = "-0.250", after[2][9] = "11";
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 19; ++c) EXPECT_EQ(ttr.cell(c, r + 1), after[r][c]) << "row " << r + 1 << ", column " << c;
  modelState().TABLE_GRIDS[GRID_TTR] = nullptr;
}

// The kernel writes a computed deviation of 0 as no text: the cell takes
// "0", whatever the user had in it; a grade the kernel leaves without text
// is no grade of 0, the cell stays as it was (empty); a zero written out
// ("0.000") is taken as written. The cells are spelled out by hand.
TEST_F(ExpCadDims, AComputedZeroDeviationReplacesTheOldValueAndAnEmptyGradeStaysEmpty) {
  GridModel ttr("GTTR", 19, 4);
  modelState().TABLE_GRIDS[GRID_TTR] = &ttr;
  const std::vector<std::vector<std::string>> before = {
      {"", "005.1", "", "", "5", "1", "122.5", "0.1", "-0.3", "", "0.5", "", "", "", "", "", "", "", ""},
      {"", "005.2", "", "", "1", "3", "40", "0.2", "-0.2", "12", "0.4", "", "", "", "", "", "", "", ""},
      {"", "010.1", "", "", "6", "2", "D31", "0.05", "-0.05", "", "1.0", "", "", "", "", "", "", "", ""},
  };
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 19; ++c) ttr.setCell(c, r + 1, before[r][c]);
  writeText(dim, line(5,
                      "(\"DTYPE\" . 3 )(\"NR\" . 5 )(\"KR\" . 1 )(\"NOM\" . \"122.600\" )(\"BO\" . \"\" )"
                      "(\"HO\" . \"\" )(\"IT\" . \"\" )(\"ZMIN\" . \"0.50\" )(\"IDTTRRAW\" . 1 )") +
                     line(5,
                          "(\"DTYPE\" . 3 )(\"NR\" . 1 )(\"KR\" . 3 )(\"NOM\" . \"40.100\" )(\"BO\" . \"0.000\" )"
                          "(\"HO\" . \"\" )(\"IT\" . \"-11111\" )(\"ZMIN\" . \"0.40\" )(\"IDTTRRAW\" . 2 )") +
                     line(10,
                          "(\"DTYPE\" . 4 )(\"NR\" . 6 )(\"KR\" . 2 )(\"NOM\" . \"31.000\" )(\"BO\" . \"\" )"
                          "(\"HO\" . \"-0.100\" )(\"ZMIN\" . \"1.00\" )(\"IDTTRRAW\" . 3 )"));
  EXPECT_EQ(Load_Kernel_Results_Into_GTTR(dim), 3);
  auto after = before;
  after[0][6] = "122.600", after[0][7] = "0", after[0][8] = "0", after[0][10] = "0.50";
  after[1][6] = "40.100", after[1][7] = "0.000", after[1][8] = "0", after[1][10] = "0.40";
  after[2][6] = "D31.000", after[2][7] = "0", after[2][8] = "-0.100", after[2][10] = "1.00";
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 19; ++c) EXPECT_EQ(ttr.cell(c, r + 1), after[r][c]) << "row " << r + 1 << ", column " << c;
  modelState().TABLE_GRIDS[GRID_TTR] = nullptr;
}

// The sign mark of a drawing dimension as the drawing table gets it: 1 is a
// dimension in its own direction; a missing or blank mark reads as 0 and a
// text that is no integer as the reader's default 1. A mark other than 1
// puts a minus in front of the whole nominal, the type letter included; a
// runout's nominal takes none. Each cell text is written out by hand.
TEST_F(ExpCadDims, TheSignMarkOfADrawingDimensionGivesTheMinusOfItsNominal) {
  const struct {
    const char* name;  ///< the tag, to find the row
    const char* pairs;
    const char* nominal;  ///< «Номинальное значение» as the table shows it
  } cases[] = {
      {"S1", "(\"NOM\" . \"40.5\" )(\"DTYPE\" . 3 )(\"ZNAK\" . 1 )", "40.5"},
      {"S2", "(\"NOM\" . \"40.5\" )(\"DTYPE\" . 3 )(\"ZNAK\" . 0 )", "-40.5"},
      {"S3", "(\"NOM\" . \"40.5\" )(\"DTYPE\" . 3 )(\"ZNAK\" . -1 )", "-40.5"},
      {"S4", "(\"NOM\" . \"40.5\" )(\"DTYPE\" . 3 )(\"ZNAK\" . 2 )", "-40.5"},
      {"S5", "(\"NOM\" . \"40.5\" )(\"DTYPE\" . 3 )", "-40.5"},
      {"S6", "(\"NOM\" . \"40.5\" )(\"DTYPE\" . 3 )(\"ZNAK\" . \"\" )", "-40.5"},
      {"S7", "(\"NOM\" . \"40.5\" )(\"DTYPE\" . 3 )(\"ZNAK\" . \"   \" )", "-40.5"},
      {"S8", "(\"NOM\" . \"40.5\" )(\"DTYPE\" . 3 )(\"ZNAK\" . \"1\" )", "40.5"},
      {"S9", "(\"NOM\" . \"40.5\" )(\"DTYPE\" . 3 )(\"ZNAK\" . \"abc\" )", "40.5"},
      {"S10", "(\"NOM\" . \"40.5\" )(\"DTYPE\" . 3 )(\"ZNAK\" . \"0.0\" )", "40.5"},
      {"S11", "(\"NOM\" . \"40.5\" )(\"DTYPE\" . 3 )(\"ZNAK\" . \"-\" )", "40.5"},
      {"D1", "(\"NOM\" . \"30\" )(\"DTYPE\" . 4 )(\"ZNAK\" . \"\" )", "-D30"},
      {"D2", "(\"NOM\" . \"30\" )(\"DTYPE\" . 4 )(\"ZNAK\" . \"x1\" )", "D30"},
      {"R1", "(\"NOM\" . \"15\" )(\"DTYPE\" . 5 )", "-R15"},
      {"R2", "(\"NOM\" . \"15\" )(\"DTYPE\" . 5 )(\"ZNAK\" . 1 )", "R15"},
      {"T1", "(\"NOM\" . \"2\" )(\"DTYPE\" . 6 )(\"ZNAK\" . 0 )", "-T2"},
      {"T2", "(\"NOM\" . \"2\" )(\"DTYPE\" . 6 )(\"ZNAK\" . \"one\" )", "T2"},
      {"B1", "(\"NOM\" . \"0.05\" )(\"DTYPE\" . 7 )", "b0.05"},
  };
  std::string text;
  for (const auto& c : cases) text += line(-1000, std::string(c.pairs) + "(\"DNAME\" . \"" + c.name + "\" )");
  writeText(exchange, text);
  GridModel tkr("GTKR", 14, 3);
  modelState().TABLE_GRIDS[GRID_TKR] = &tkr;
  ac_HARDload_from_expCAD_to_TKRExecute();
  modelState().TABLE_GRIDS[GRID_TKR] = nullptr;
  EXPECT_FALSE(dialogs.saw("NO IMPORT TKR DATA!!!"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pairs);
    int found = 0;
    for (int r = 1; r < tkr.rowCount(); ++r)
      if (tkr.cell(7, r) == c.name) {
        ++found;
        EXPECT_EQ(tkr.cell(3, r), c.nominal);
      }
    EXPECT_EQ(found, 1) << c.name;
  }
}

// The grade the kernel found goes into «Квалитет» only as a grade: a mark
// of a tolerance wider ("+") or tighter ("-") than the found grade's, or of
// a lower limit below zero ("?-"), leaves the user's grade in the row. The
// allowance of a dimension the kernel's error file names in W398, W399 or
// W400 leaves the user's «Zmin»; the box names those rows. The error file
// is spelled in the kernel's code page byte by byte.
TEST_F(ExpCadDims, SignedGradesAndAllowancesBelowTheRequiredOneLeaveTheUsersCells) {
  const struct {
    const char* it;     ///< the kernel's "IT"
    const char* grade;  ///< «Квалитет» after the import (the row had 7)
  } grades[] = {{"+8", "7"}, {"-5", "7"}, {"?-", "7"}, {"15", "15"}, {"6", "6"}, {"", "7"}};
  for (const auto& c : grades) {
    GridModel ttr("GTTR", 19, 2);
    modelState().TABLE_GRIDS[GRID_TTR] = &ttr;
    const std::vector<std::string> row = {"", "020.1", "6", "", "6", "2", "D30", "0", "-0.008", "7", "0.1"};
    for (int col = 0; col < static_cast<int>(row.size()); ++col)
      ttr.setCell(col, 1, row[static_cast<std::size_t>(col)]);
    writeText(dim, line(20, std::string("(\"DTYPE\" . 4 )(\"NR\" . 6 )(\"KR\" . 2 )(\"NOM\" . \"30.000\" )"
                                        "(\"BO\" . \"\" )(\"HO\" . \"-0.008\" )(\"IT\" . \"") +
                                c.it + "\" )(\"ZMIN\" . \"0.10\" )(\"IDTTRRAW\" . 1 )"));
    EXPECT_EQ(Load_Kernel_Results_Into_GTTR(dim), 1) << c.it;
    EXPECT_EQ(ttr.cell(9, 1), c.grade) << c.it;
    EXPECT_EQ(ttr.cell(8, 1), "-0.008") << c.it;
    modelState().TABLE_GRIDS[GRID_TTR] = nullptr;
  }

  GridModel ttr("GTTR", 19, 6);
  modelState().TABLE_GRIDS[GRID_TTR] = &ttr;
  const std::vector<std::vector<std::string>> before = {
      {"", "010.3", "1", "", "1", "3", "40.5", "0", "-0.25", "12", "0.5"},
      {"", "015.4", "1", "", "1", "5", "120", "0", "-0.2", "11", "1.0"},
      {"", "015.3", "1", "", "1", "3", "40", "0.1", "-0.1", "11", ""},
      {"", "020.1", "6", "", "6", "2", "D30", "0", "-0.021", "7", "0.1"},
      {"", "015.5", "1", "", "1", "3", "40", "0.1", "-0.1", "11", "0.4"},
  };
  for (int r = 0; r < 5; ++r)
    for (int col = 0; col < 11; ++col) ttr.setCell(col, r + 1, before[r][col]);
  // The kernel names each record with the dimension's number in the run
  // after the direction's digit ("L1.5" is L5); "*" marks a repeated row.
  auto rec = [](int nop, const char* name, int nr, int kr, const char* zmin) {
    return line(nop, std::string("(\"DTYPE\" . 3 )(\"DNAME\" . \"") + name + "\" )(\"NR\" . " + std::to_string(nr) +
                         " )(\"KR\" . " + std::to_string(kr) +
                         " )(\"NOM\" . \"40.000\" )(\"BO\" . \"\" )(\"HO\" . \"-0.100\" )(\"IT\" . \"11\" )"
                         "(\"ZMIN\" . \"" +
                         zmin + "\" )");
  };
  writeText(dim, rec(10, "L1.5", 1, 3, "0.00") + rec(15, "L1.7", 1, 5, "0.60") + rec(15, "L1.6", 1, 3, "0.12") +
                     rec(20, "*D1.2", 6, 2, "0.05") + rec(15, "L1.8", 1, 3, "0.20"));
  // The first lines of the warnings, as the kernel writes them: «W398 Размер
  // L5 (1 - 3, оп. 10): припуск Z(   3/  10) меньше заданного:», then the
  // line of the values. A warning belongs to the dimension it names, its
  // surfaces in its order: L7 with 5 - 1 is no warning of L7 from 1 to 5,
  // L6 of operation 10 none of L6 of operation 15, and of the two rows of
  // operation 15 from 1 to 3 only L8 is named. W400 of D2 names a surface of
  // the heat-treatment layer (202), which the record gives as 2; numbers in
  // fields of their own width are read as well.
  const std::string razmer = "\x90\xa0\xa7\xac\xa5\xe0", op = "\xae\xaf.";
  const std::string pripusk = "\xaf\xe0\xa8\xaf\xe3\xe1\xaa",
                    menshe = "\xac\xa5\xad\xec\xe8\xa5";  // «припуск», «меньше»
  writeText(modelState().CURRENT_VORz_Files.WorkDir + "VORTENA.ERR",
            "W398 " + razmer + " L5 (1 - 3, " + op + " 10): " + pripusk + " Z(   3/  10) " + menshe + ":\n" +
                "  Zmin=0.000, Zmin+wZ=0.400, Z=0.500.\n" + "W398 " + razmer + " L7 (5 - 1, " + op + " 15): " +
                pripusk + " Z(   5/  15) " + menshe + ":\n" + "W398 " + razmer + " L6   (1 - 3, " + op + " 10): Z\n" +
                " W400 " + razmer + " D2   (     6 -    202, " + op + "     20): Z20.2\n" + "W398 " + razmer +
                " L8 (1 - 3, " + op + " 15): Z15.5\n" + "W398 " + razmer + " L9 (1 - 3, " + op + " 25): Z25.3\n");
  dialogs.texts.clear();
  EXPECT_EQ(Load_Kernel_Results_Into_GTTR(dim), 5);
  EXPECT_EQ(ttr.cell(10, 1), "0.5") << "010.3 named by W398 as L5: the user's allowance stays";
  EXPECT_EQ(ttr.cell(10, 2), "0.60") << "015.4 (L7 from 1 to 5) named by no warning: the computed allowance";
  EXPECT_EQ(ttr.cell(10, 3), "0.12") << "015.3 (L6 of operation 15) named by no warning";
  EXPECT_EQ(ttr.cell(10, 4), "0.1") << "020.1 named by W400 as D2";
  EXPECT_EQ(ttr.cell(10, 5), "0.4") << "015.5 named by W398 as L8";
  EXPECT_EQ(ttr.cell(6, 1), "40.000") << "the other computed cells are taken";
  EXPECT_TRUE(dialogs.saw("Расчетный припуск меньше заданного"));
  EXPECT_TRUE(dialogs.saw("10: 1 - 3 (0.00 < 0.5), 20: 6 - 2 (0.05 < 0.1), 15: 1 - 3 (0.20 < 0.4)."))
      << ::testing::PrintToString(dialogs.texts);
  EXPECT_FALSE(dialogs.saw("меньше нуля"));
  modelState().TABLE_GRIDS[GRID_TTR] = nullptr;
}

// A Cyrillic CAD file name in the kernel's records, in its code page:
// «раб.dwg» is E0 A0 A1 (whose bytes are UTF-8 as well, U+0821) and
// «вал.dwg» A2 A0 AB (no UTF-8), spelled here byte by byte. Every reader of
// the kernel's record file takes the record with its name, without a box;
// a record file of the workbench's own (UTF-8) keeps its text.
TEST_F(ExpCadDims, EveryReaderTakesTheKernelsRecordsInItsCodePage) {
  const struct {
    const char* bytes;  ///< DWGNAME as the file holds it
    const char* name;   ///< as the tables show it
  } names[] = {{"\xe0\xa0\xa1.dwg", "раб.dwg"}, {"\xa2\xa0\xab.dwg", "вал.dwg"}};
  for (const auto& n : names) {
    SCOPED_TRACE(n.name);
    const std::string dwg = std::string("(\"DWGNAME\" . \"") + n.bytes + "\" )";
    writeText(dim, line(-1000, "(\"DTYPE\" . 4 )(\"NR\" . 6 )(\"KR\" . 2 )(\"NOM\" . \"30.00\" )" + dwg) +
                       line(20,
                            "(\"DTYPE\" . 4 )(\"DNAME\" . \"D1.2\" )(\"NR\" . 6 )(\"KR\" . 2 )"
                            "(\"NOM\" . \"30.000\" )(\"IDTTRRAW\" . 1 )" +
                                dwg));
    dialogs.texts.clear();
    TGridValues rows;
    Read_TKR_Dims_From_expCAD_File(rows, dim, TKR_Column_List(), false);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(cell(rows[0], 8), n.name);
    Read_TTR_Columns_From_expCAD_File(rows, dim, {13, 12});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(cell(rows[0], 13), n.name);
    EXPECT_EQ(cell(rows[0], 12), "D1.2");
    Load_All_Opers_Dims_From_expCAD_To_GridValues(rows, dim, TTR_Column_List(), true);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(cell(rows[0], 13), n.name);
    ASSERT_EQ(Load_ALL_Dims_and_Biens_From_DIM_File(dim, false), 2);
    EXPECT_EQ(modelState().DIM_File_Set.at(1).DWGNAME.str(), n.name);
    EXPECT_EQ(modelState().DIM_File_Set.at(2).DWGNAME.str(), n.name);
    EXPECT_TRUE(dialogs.texts.empty()) << ::testing::PrintToString(dialogs.texts);

    // The board's own record file is UTF-8: read as it stands.
    const std::string own = modelState().CURRENT_VORz_Files.WorkDir + "SwapOperFrame.DIM";
    writeText(own,
              line(20, std::string("(\"DTYPE\" . 3 )(\"NR\" . 1 )(\"KR\" . 3 )(\"DWGNAME\" . \"") + n.name + "\" )"));
    ASSERT_EQ(Load_ALL_Dims_and_Biens_From_DIM_File(own, false), 1);
    EXPECT_EQ(modelState().DIM_File_Set.at(1).DWGNAME.str(), n.name);
  }
}
