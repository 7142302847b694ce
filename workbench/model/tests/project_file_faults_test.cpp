#include "workbench/model/project_file_faults.h"

#include "workbench/model/model_readers.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/tests/project_test_dir.h"
#include "workbench/model/vork_convert.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace vz::model {
namespace {

class ProjectFileFaults : public testing::ProjectGridsTest {
 protected:
  ProjectFileFaults() : ProjectGridsTest("vz_faults_test_") {}
  static std::string example(const std::string& name) {
    return slurp((fs::path(VZ_SOURCE_DIR) / "EXT" / name).string());
  }
  /// The file line (from 1) of the first line that holds `piece`; 0 when none.
  static int lineOf(const std::string& text, const std::string& piece) {
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
      ++n;
      if (line.find(piece) != std::string::npos) return n;
    }
    return 0;
  }
};

/// A project edited by hand: one piece of an example's line rewritten.
struct HandEdit {
  const char* what;
  const char* example;
  const char* from;  ///< a piece of the line, unique in the file
  const char* to;
  std::string_view section;
  int table;
  int row, col;        ///< the table row and column of the number, counted by hand from the example
  const char* number;  ///< the number as written
  int openCode;        ///< the refusal of the open
};

// The rows and columns are those of the example's tables: the drawing's
// first row is 1-5 (nominal column 3, lower deviation column 5), the
// technology's column 1 holds operation.step, so that its nominal is column 6,
// its upper deviation 7 and Zmin 10; the surfaces' column 1 is the number,
// so that Y2 is column 9; the stage plan's second stage has its allowance in
// column 5.
const HandEdit kEdits[] = {
    {"a drawing nominal", "VORTENA.ETA", "00000000100010005= 1    , 5    , 120  ,",
     "00000000100010005= 1    , 5    , 119,8,", DIMS_Section, GRID_TKR, 1, 3, "119,8", OPEN_ERR_TKR},
    {"a surface coordinate", "VORTENA.ET3", "2=7 , 1 , 0 , Ra1.6 , 0 , 12 , 40 , 12 ,",
     "2=7 , 1 , 0 , Ra1.6 , 0 , 12 , 40 , 12,5 ,", SURFS_Section, GRID_SURF, 2, 9, "12,5", OPEN_ERR_SURF},
    {"a drawing lower deviation", "VORTENA.ETPR1", "00000000100010003= 1 , 3 , 80 , 0 , -0.3 ,",
     "00000000100010003= 1 , 3 , 80 , 0 , -0,3 ,", DIMS_Section, GRID_TKR, 1, 5, "-0,3", OPEN_ERR_TKR},
    {"a technology Zmin", "VORTENA.ETC", "00005000300070001=005, 1, 7, , 7, 1, 153, 0, -0.5, 12, 0.5,",
     "00005000300070001=005, 1, 7, , 7, 1, 153, 0, -0.5, 12, 0,5,", DIMS_T_Section, GRID_TTR, 3, 10, "0,5",
     OPEN_ERR_TTR},
    {"a technology nominal", "VORTENA.ETA", "00005000400050001=005, 1, 5    ,      , 5    , 1    , 122.5,",
     "00005000400050001=005, 1, 5    ,      , 5    , 1    , 122,5,", DIMS_T_Section, GRID_TTR, 5, 6, "122,5",
     OPEN_ERR_TTR},
    {"a blank's upper deviation", "VORTENA.ETF", "00000000100010002=000, , , , 1, 2, 104, 1.0,",
     "00000000100010002=000, , , , 1, 2, 104, 1,0,", DIMS_T_Section, GRID_TTR, 1, 7, "1,0", OPEN_ERR_TTR},
    {"a stage-plan allowance", "VORTENA.ETA",
     "0001=:          1          1         14 0.00          1         12       0.50",
     "0001=:          1          1         14 0.00          1         12       0,50", PLN_Section, GRID_PLN, 1, 5,
     "0,50", VORZ_OK},
};

TEST_F(ProjectFileFaults, AHandEditedDecimalCommaIsRefusedAtItsRow) {
  for (const HandEdit& e : kEdits) {
    SCOPED_TRACE(e.what);
    std::string text = example(e.example);
    const std::size_t at = text.find(e.from);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(text.find(e.from, at + 1), std::string::npos);
    text.replace(at, std::string_view(e.from).size(), e.to);
    const std::string file = path(std::string("edited_") + e.example);
    put(file, text);
    const int line = lineOf(text, e.to);

    // The open: refused, the row and the number named, the tables of the
    // project open before left as they were. The stage plan's cells are
    // separated by blanks: its comma moves nothing, the cell keeps it (and
    // its check marks it), and the calculation refuses it.
    const std::string good = path(e.example);
    put(good, example(e.example));
    ASSERT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(good), VORZ_OK);
    const auto rowBefore = m_grids[e.table].rowCells(e.row);
    vz::os::LogCapture log;
    EXPECT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(file), e.openCode);
    TSectionFault planFault;
    if (e.table == GRID_PLN) {
      EXPECT_EQ(trimBlanks(m_grids[GRID_PLN].cell(e.col, e.row)), e.number);
      auto ini = Open_VORz_IniFile_For_Read(file);
      ASSERT_TRUE(ini);
      // The road the calculation on the stages takes: the plan's cells as the open loaded them.
      planFault = Find_Plan_Cell_Fault(m_grids[GRID_PLN], file, ini.get());
      Close_VORz_IniFile(ini);
      Record_Section_Fault(planFault);
    }
    const TSectionFault& f = Last_Section_Fault();
    EXPECT_EQ(f.Section, e.section);
    EXPECT_EQ(f.Table, e.table);
    EXPECT_EQ(f.Row, e.row);
    EXPECT_EQ(f.Col, e.col);
    EXPECT_EQ(f.Line, line);
    EXPECT_NE(f.Message.find("раздел [" + std::string(e.section) + "], строка " + std::to_string(line) + " (строка " +
                             std::to_string(e.row) + " таблицы «"),
              std::string::npos)
        << f.Message;
    EXPECT_NE(f.Message.find(std::string("«") + e.number + "»"), std::string::npos) << f.Message;
    EXPECT_NE(f.Message.find("десятичн"), std::string::npos) << f.Message;
    EXPECT_TRUE(log.contains(f.Message));
    if (e.table == GRID_PLN) continue;
    EXPECT_EQ(m_grids[e.table].rowCells(e.row), rowBefore);

    // The readers the preparation uses refuse the section too.
    auto ini = Open_VORz_IniFile_For_Read(file);
    ASSERT_TRUE(ini);
    std::int32_t errCount = 0;
    if (e.table == GRID_SURF) {
      EXPECT_TRUE(Read_SurfsPARAM_To_TCTRlinesArr(*ini).empty());
    } else if (e.table == GRID_TKR) {
      EXPECT_TRUE(Read_DimsPARAM_To_TDimensionItemsSetArr(*ini, errCount).empty());
      EXPECT_NE(errCount, 0);
    } else if (e.table == GRID_TTR) {
      EXPECT_TRUE(Read_DimsPARAM_T_To_TDimensionItemsSetArr(*ini, errCount).empty());
      EXPECT_NE(errCount, 0);
    }
    EXPECT_EQ(Last_Section_Fault().Row, e.row);
    Close_VORz_IniFile(ini);
  }
}

// A stage-plan row of another count of values than the plan holds would be
// read shifted: the open refuses it naming its row (and the column of a
// number a blank split in two); an empty row and the example's rows stand.
// The example's plan row 1 holds 42 values; its stage-2 allowance is column 5.
TEST_F(ProjectFileFaults, AStagePlanRowOfAnotherCountOfValuesIsRefusedAtItsRow) {
  struct Case {
    const char* what;
    const char* from;
    const char* to;
    int col;
    const char* said;
  };
  const char* row1 = "0001=:          1          1         14 0.00          1         12       0.50     -10000";
  const Case cases[] = {
      {"a number split by a blank", row1,
       "0001=:          1          1         14 0.00          1         12       0 .50     -10000", 5,
       "43 значений вместо 42 - вероятно, пробел внутри числа «0 .50»"},
      {"a value dropped", row1, "0001=:          1          1         14 0.00          1         12     -10000", 0,
       "41 значений вместо 42"},
      {"an empty row", row1, "0001=:", -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = example("VORTENA.ETA");
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(text.find(c.from, at + 1), std::string::npos);
    const std::size_t end = text.find('\n', at);
    // The whole line is replaced for the empty row, its head only otherwise.
    text.replace(at, c.col < 0 ? end - at : std::string_view(c.from).size(), c.to);
    const std::string file = path("plan.VORz");
    put(file, text);
    Clear_Section_Fault();
    const int opened = Read_ALL_Grids_and_Options_From_VORz_File(file);
    if (c.col < 0) {
      EXPECT_EQ(opened, VORZ_OK) << Last_Section_Fault().Message;
      continue;
    }
    EXPECT_EQ(opened, OPEN_ERR_PLN);
    const TSectionFault& f = Last_Section_Fault();
    EXPECT_EQ(f.Table, GRID_PLN);
    EXPECT_EQ(f.Row, 1);
    EXPECT_EQ(f.Col, c.col);
    EXPECT_EQ(f.Line, lineOf(text, c.to));
    EXPECT_NE(f.Message.find("раздел [TABLPLN], строка " + std::to_string(f.Line) + " (строка 1 таблицы «Этапы»"),
              std::string::npos)
        << f.Message;
    EXPECT_NE(f.Message.find(c.said), std::string::npos) << f.Message;
  }
}

// Counted as written: a separator is a comma, and the trimmed line's empty
// last field still counts. Rows with as many fields as the save writes, or
// fewer, read as they always did when nothing tells a comma in them from a
// separator: a row of bare commas. (In a row of ", " a comma without its
// blank is told: comma_row_form_test.)
TEST_F(ProjectFileFaults, RowsUpToTheSavedFieldCountReadAsBefore) {
  struct Case {
    const char* value;
    int fields;
  };
  const Case counts[] = {{"", 1}, {"1", 1}, {"1,,3", 3}, {" 1    , 5    , 120  , 0    , -0.2 ,      ,", 7}, {",", 2}};
  for (const Case& c : counts) EXPECT_EQ(Comma_Field_Count(c.value), c.fields) << c.value;

  const std::string file = path("short.VORz");
  put(file,
      "[surfsPARAM]\n1=1 , 0 , 0 , Ra6.3, 0    , 0    , 0    , 15   ,      ,      ,      ,      , \n"
      "2=7, 1, 0, , 0, 15, 40, 15\n"
      // A surplus the readers drop unread, as the dimension-chain examples write it.
      "3=4, , , , , , , , , , , , , *\n"
      "[dimsPARAM]\n00000000100010002=1,2,119,8,0,-0.2\n"
      "*2= 1, 2, 40, 0, 0, , , , , , \n"
      "[dimsPARAM.T]\n00000000100010002=0, , , , 1, 2, 40, 0.5, -0.5, 14, , , , , , , , , \n"
      "[OPTIONS]\nLGAUSS=5\n");
  Clear_Section_Fault();
  EXPECT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(file), VORZ_OK);
  EXPECT_TRUE(Last_Section_Fault().empty()) << Last_Section_Fault().Message;
  // The short row of bare commas splits as it always did: 119 | 8 | 0 | -0.2.
  EXPECT_EQ(m_grids[GRID_TKR].cell(3, 1), "119");
  EXPECT_EQ(m_grids[GRID_TKR].cell(4, 1), "8");
  EXPECT_EQ(m_grids[GRID_TKR].cell(6, 1), "-0.2");
}

// Every shipped example, a project the old-project conversion makes and a
// project saved anew read without a fault, section by section.
TEST_F(ProjectFileFaults, NoShippedSavedOrConvertedProjectIsRefused) {
  std::vector<std::string> files;
  // Copies: an open makes the project's work folder beside it.
  for (const auto& e : fs::directory_iterator(fs::path(VZ_SOURCE_DIR) / "EXT"))
    if (const std::string name = e.path().filename().string(); name.starts_with("VORTENA.ET")) {
      files.push_back(path(name));
      fs::copy_file(e.path(), files.back());
    }
  ASSERT_EQ(files.size(), 10u);
  const std::string converted = path("old.VORz");
  ASSERT_TRUE(Convert_VORk_To_VORz_File(dataFile("project_old.VORk"), converted));
  files.push_back(converted);
  const std::string saved = path("saved.VORz");
  fs::copy_file(files[0], saved);
  ASSERT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(saved), VORZ_OK);
  ASSERT_GE(Write_ALL_Grids_and_Options_To_VORz_File(saved), 0);
  files.push_back(saved);
  for (const std::string& f : files) {
    SCOPED_TRACE(f);
    EXPECT_TRUE(Find_File_Damage(f).empty()) << Find_File_Damage(f).Message;
    auto ini = Open_VORz_IniFile_For_Read(f);
    ASSERT_TRUE(ini);
    for (std::string_view s : {SURFS_Section, DIMS_Section, DIMS_T_Section, PLN_Section}) {
      const TSectionFault fault = Find_Section_Fault(*ini, s);
      EXPECT_TRUE(fault.empty()) << fault.Message;
      // The saver's field count is the most any of these rows holds.
      for (const auto& [key, value] : ini->readSectionPairs(s)) {
        if (const int saved = Saved_Field_Count(s); saved > 0) {
          EXPECT_LE(Comma_Field_Count(value), saved) << key;
        }
      }
    }
    Close_VORz_IniFile(ini);
    EXPECT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(f), VORZ_OK);
  }
}

// A line of a table section that is neither a key with its value, a
// comment nor blank (its «=» lost) is passed over by the reader: its row is
// missing from the table, and a save would drop it for good. The open tells
// it, with its line and what it holds, and reads the rest. Lines counted by
// hand in the text below; a line of another section, a repeated section's
// line (the repeat is told) and a head without its «]» (the file's damage)
// are not told here.
TEST_F(ProjectFileFaults, ATableLineWithoutItsEqualsSignIsToldWithItsLine) {
  const std::string file = path("lost.VORz");
  const std::string text =
      "[COMMONDATA]\n"                                                                   // line 1
      "CODEPAGE UTF8\n"                                                                  // line 2: not a table section
      "[surfsPARAM]\n"                                                                   // line 3
      "; a comment\n"                                                                    // line 4
      "1=1 , 0 , 0 , Ra6.3, 0    , 0    , 0    , 15   ,      ,      ,      ,      , \n"  // line 5
      "\n"                                                                               // line 6
      "2 7 , 0 , 0 , Ra1.6, 0    , 15   , 120  , 15   ,      ,      ,      ,      , \n"  // line 7: «=» lost
      "3=6 , 0 , 0 , Ra6.3, 120  , 15   , 120  , 0    ,      ,      ,      ,      , \n"  // line 8
      "[dimsPARAM]\n"                                                                    // line 9
      "   00000000100010003 1, 3, 120, 0, -0.2\n"               // line 10: «=» lost, indented
      "[dimsPARAM.T]\n"                                         // line 11
      "*00000000100010003 0, , , , 1, 3, 123, 0.5, -0.5, 14\n"  // line 12: commented, «=» lost
      "[TABLPLN]\n"                                             // line 13
      "0001:          1          1         14 0.00\n"           // line 14: «=» lost
      "[surfsPARAM]\n"                                          // line 15: a repeat
      "4 7 , 0\n"                                               // line 16: not read at all
      "[OPTIONS]\n"                                             // line 17
      "LGAUSS=5\n";                                             // line 18
  put(file, text);
  const std::string head = "Файл проекта «" + file + "», раздел [";
  const std::vector<std::string> told = Project_File_Warnings(file);
  const std::vector<std::string> lost = {
      head +
          "surfsPARAM], строка 7: «2 7 , 0 , 0 , Ra1.6, 0    , 15   , 120  , 15   ,      ,      ,      ,      ,» - ни "
          "ключ со значением (в строке нет знака «=»), ни комментарий («;»): строка пропущена, ее нет в таблице "
          "«Поверхности», и сохранение проекта ее не запишет. Поставьте «=» между ключом строки и ее значениями.",
      head + "dimsPARAM], строка 10: «00000000100010003 1, 3, 120, 0, -0.2» - ни ключ со значением",
      head + "dimsPARAM.T], строка 12: «*00000000100010003 0, , , , 1, 3, 123, 0.5, -0.5, 14» - ни ключ",
      head + "TABLPLN], строка 14: «0001:          1          1         14 0.00» - ни ключ",
  };
  ASSERT_EQ(told.size(), lost.size() + 1) << ::testing::PrintToString(told);
  for (std::size_t i = 0; i < lost.size(); ++i) EXPECT_EQ(told[i].rfind(lost[i], 0), 0u) << told[i];
  EXPECT_NE(told[3].find("ее нет в таблице «Этапы»"), std::string::npos) << told[3];
  EXPECT_NE(told[4].find("раздел [surfsPARAM] повторяется в строке 15 (первый раз в строке 3)"), std::string::npos);

  // The open reads the rest: two surfaces, no drawing row, the technology's
  // and the plan's rows missing.
  EXPECT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(file), VORZ_OK) << Last_Section_Fault().Message;
  EXPECT_EQ(trimBlanks(m_grids[GRID_SURF].cell(1, 1)), "1");
  EXPECT_EQ(trimBlanks(m_grids[GRID_SURF].cell(1, 2)), "3");

  // A long line is shown cut, a line of 1251 as its letters.
  const std::string longValue(200, '7');
  put(file, "[dimsPARAM]\n00000000100010003 " + longValue + "\n[dimsPARAM.T]\n\xD0\xC1 1, 3\n[OPTIONS]\nLGAUSS=5\n");
  const std::vector<std::string> cut = Project_File_Warnings(file);
  ASSERT_EQ(cut.size(), 2u) << ::testing::PrintToString(cut);
  EXPECT_NE(cut[0].find("строка 2: «00000000100010003 " + std::string(80 - 18, '7') + "…» - "), std::string::npos)
      << cut[0];
  EXPECT_NE(cut[1].find("строка 4: «РБ 1, 3» - "), std::string::npos) << cut[1];

  // The examples hold no such line.
  for (const auto& e : fs::directory_iterator(fs::path(VZ_SOURCE_DIR) / "EXT"))
    if (const std::string name = e.path().filename().string(); name.starts_with("VORTENA.ET")) {
      EXPECT_TRUE(Project_File_Warnings(e.path().string()).empty()) << name;
    }
}

// A damaged project says what is damaged and where, at the open and at the
// readers the calculation uses, instead of a bare "no surface".
TEST_F(ProjectFileFaults, ADamagedProjectIsToldWithItsLine) {
  const std::string text = example("VORTENA.ETPR1");
  struct Damage {
    const char* what;
    std::string content;
    int line;                  ///< the line named, counted in the text below
    const char* reason;        ///< a piece of the reason
    std::string_view section;  ///< the section named ("" for a head)
  };
  // NUL bytes over the second surface line, its line end kept.
  std::string nul = text;
  const std::size_t second = nul.find("\n2=") + 1;
  const int secondLine = static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(second), '\n')) + 1;
  nul.replace(second, nul.find('\n', second) - second, std::string(nul.find('\n', second) - second, '\0'));
  std::string unclosed = text;
  unclosed.replace(unclosed.find("[surfsPARAM]"), 12, "[surfsPARAM");
  std::string crOnly = text;
  std::replace(crOnly.begin(), crOnly.end(), '\n', '\r');
  std::string innerCr = text;
  innerCr.insert(second + 2, "\r");  // after "2="
  const Damage damages[] = {
      {"NUL bytes in a surface line", nul, secondLine, "нулевые байты", SURFS_Section},
      {"a head without its bracket", unclosed, lineOf(text, "[surfsPARAM]"), "без закрывающей «]»", ""},
      // The file as a whole: one line to the reader.
      {"line ends of CR alone", crOnly, 0, "строки файла разделены одним знаком CR (возврат каретки) без LF", ""},
      {"a CR inside a surface line", innerCr, secondLine, "строка содержит знак CR (возврат каретки) без LF",
       SURFS_Section},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    const std::string file = path("damaged.VORz");
    put(file, d.content);
    EXPECT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(file), OPEN_ERR_DAMAGED);
    EXPECT_EQ(Last_Section_Fault().Line, d.line);
    EXPECT_EQ(Last_Section_Fault().Section, d.section);
    EXPECT_NE(Last_Section_Fault().Reason.find(d.reason), std::string::npos) << Last_Section_Fault().Message;
    auto ini = Open_VORz_IniFile_For_Read(file);
    ASSERT_TRUE(ini);
    EXPECT_TRUE(Read_SurfsPARAM_To_TCTRlinesArr(*ini).empty());
    EXPECT_EQ(Last_Section_Fault().Line, d.line);
    Close_VORz_IniFile(ini);
  }

  // Cut after the stage plan: no option line. The reason says where the file ends.
  const std::string cut = text.substr(0, text.find("[OPTIONS]"));
  const std::string file = path("cut.VORz");
  put(file, cut);
  // The last line that holds anything, counted by hand.
  const std::string held = cut.substr(0, cut.find_last_not_of("\n") + 1);
  const int lines = static_cast<int>(std::count(held.begin(), held.end(), '\n')) + 1;
  EXPECT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(file), OPEN_ERR_OPTIONS);
  EXPECT_NE(Last_Section_Fault().Message.find("нет разделов параметров расчета [OPTIONS] и [NOVARIL-TM]: файл "
                                              "кончается строкой " +
                                              std::to_string(lines) + " раздела [TABLPLN]"),
            std::string::npos)
      << Last_Section_Fault().Message;
  EXPECT_EQ(Last_Section_Fault().Message.find("по умолчанию"), std::string::npos);

  // A surfaces section of commented rows only.
  put(file, "[surfsPARAM]\n*1=1, 0\n*2=7, 1\n[OPTIONS]\nLGAUSS=5\n");
  auto ini = Open_VORz_IniFile_For_Read(file);
  ASSERT_TRUE(ini);
  EXPECT_TRUE(Read_SurfsPARAM_To_TCTRlinesArr(*ini).empty());
  EXPECT_NE(Last_Section_Fault().Message.find("все строки раздела закомментированы"), std::string::npos)
      << Last_Section_Fault().Message;
  Close_VORz_IniFile(ini);
}

// No surface in the surfaces section: the reason follows what the rows
// hold. Rows of nothing but a key (the work copy of the calculation writes
// each empty table row so, commented out, with the type 0) are an empty
// table, not rows the user commented out; the work copy stands for the
// project it was written from.
TEST_F(ProjectFileFaults, NoSurfaceIsToldByWhatTheRowsHoldAndForTheUsersProject) {
  const std::string project = path("user.VORz");
  put(project, example("VORTENA_VORz-u.INI"));
  ASSERT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(project), VORZ_OK);
  const std::string work = modelState().CURRENT_VORz_Files.WorkDir;
  ASSERT_FALSE(work.empty());
  fs::create_directories(work);
  struct Case {
    const char* what;
    const char* rows;
    bool inWorkCopy;
    const char* reason;
  };
  const Case cases[] = {
      {"no row", "", false, "раздел пуст: в таблице «Поверхности» нет ни одной поверхности."},
      {"the work copy of three empty rows",
       "*10000=0 ,    ,    ,      ,      ,      ,      ,      ,      ,      ,      ,      , \n"
       "*20000=0 ,    ,    ,      ,      ,      ,      ,      ,      ,      ,      ,      , \n"
       "*30000=0 ,    ,    ,      ,      ,      ,      ,      ,      ,      ,      ,      , \n",
       true, "раздел пуст: в таблице «Поверхности» нет ни одной поверхности."},
      {"surfaces commented out", "*1=1, 0, 0, Ra6.3, 0, 0, 0, 15\n*2=7, 1\n", false,
       "все строки раздела закомментированы"},
      {"one commented surface among empty rows", "*10000=0 ,  , \n*2=7, 1, 0, , 0, 15, 40, 15\n", true,
       "все строки раздела закомментированы"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = c.inWorkCopy ? work + "$VORTENA.TMP" : path("surfaces.VORz");
    put(file, std::string("[surfsPARAM]\n") + c.rows + "[OPTIONS]\nLGAUSS=5\n");
    auto ini = Open_VORz_IniFile_For_Read(file);
    ASSERT_TRUE(ini);
    EXPECT_TRUE(Read_SurfsPARAM_To_TCTRlinesArr(*ini).empty());
    Close_VORz_IniFile(ini);
    const std::string& message = Last_Section_Fault().Message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_EQ(message.rfind("Файл проекта «" + (c.inWorkCopy ? project : file) + "», раздел [surfsPARAM]: ", 0), 0u)
        << message;
  }
}

// A section of more rows than its table holds is refused with a reason the
// window's box and the batch line give alike: the counts, and the table.
#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_F(ProjectFileFaults, ASectionLongerThanItsTableIsToldWithItsCount) {
  struct Case {
    std::string_view section;
    int rows;
    const char* table;
  };
  const Case cases[] = {{SURFS_Section, 1601, "Поверхности"},
                        {DIMS_Section, 10004, "Чертеж"},
                        {DIMS_T_Section, 2000, "Технология"},
                        {PLN_Section, 1700, "Этапы"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section));
    std::string text = "[" + std::string(c.section) + "]\n";
    for (int i = 0; i < c.rows; ++i) text += "K" + std::to_string(i) + "=: 1, 3\n";
    const std::string file = path("long.VORz");
    put(file, text + "[OPTIONS]\nLGAUSS=5\n");
    EXPECT_LT(Read_ALL_Grids_and_Options_From_VORz_File(file), 0);
    EXPECT_EQ(Last_Section_Fault().Message,
              "Файл проекта «" + file + "», раздел [" + std::string(c.section) + "]: строк " + std::to_string(c.rows) +
                  ", таблица вмещает не более 1600: таблица «" + c.table + "» не прочитана.");
  }
}
#pragma GCC diagnostic pop

}  // namespace
}  // namespace vz::model

namespace vz::model {
namespace {

// The one rule for the stage plan's cells: the first cell of a row the plan
// takes whose text its column cannot read. The columns are those of the plan
// table: 1 the surface, 2k stage k's grade (an integer 0..17), 2k+1 its
// allowance (a number 0..10), 28 the part's grade, 29 the part's surface.
TEST(PlanCellFault, TheFirstCellThePlanCannotReadIsNamed) {
  struct Case {
    const char* what;
    int col;
    const char* text;
    int row, faultCol;   ///< 0, 0: no fault
    const char* reason;  ///< words the reason holds
  };
  const Case cases[] = {
      {"a decimal comma", 5, "0,50", 2, 5, "десятичная запятая (0.50)"},
      {"a text", 5, "xx", 2, 5, "«xx» не является числом (столбец принимает только числа с точкой)"},
      {"two points", 5, "0.0.0", 2, 5, "«0.0.0» не является числом"},
      {"a grade that is no integer", 4, "12.5", 2, 4, "«12.5» не является целым числом"},
      {"a grade beyond 17", 28, "25", 2, 28, "лежит вне допустимых значений столбца (от 0 до 17)"},
      {"an allowance beyond 10", 7, "10.5", 2, 7, "(от 0 до 10)"},
      {"a sound allowance", 5, "0.5", 0, 0, ""},
      {"an empty cell", 5, "", 0, 0, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    GridModel plan;
    ASSERT_TRUE(setupTableGrid(plan, GRID_PLN));
    plan.setRowCount(4);
    // Row 1 commented and row 3 without its surface hold texts the plan never takes.
    plan.setCell(0, 1, "*");
    plan.setCell(1, 1, "1");
    plan.setCell(5, 1, "xx");
    plan.setCell(1, 2, "2");
    plan.setCell(2, 2, "14");
    plan.setCell(4, 2, "12");
    plan.setCell(5, 2, "0.5");
    plan.setCell(5, 3, "yy");
    plan.setCell(k.col, 2, k.text);
    const TSectionFault f = Find_Plan_Cell_Fault(plan, "/p/x.VORz");
    EXPECT_EQ(f.Row, k.row);
    EXPECT_EQ(f.Col, k.faultCol);
    if (k.row == 0) {
      EXPECT_TRUE(f.empty()) << f.Message;
      continue;
    }
    EXPECT_EQ(f.Table, GRID_PLN);
    EXPECT_EQ(f.Section, "TABLPLN");
    EXPECT_NE(f.Reason.find(k.reason), std::string::npos) << f.Reason;
    EXPECT_EQ(f.Message.rfind("Файл проекта «/p/x.VORz», раздел [TABLPLN], строка 2 таблицы «Этапы», столбец " +
                                  std::to_string(k.faultCol),
                              0),
              0u)
        << f.Message;
  }
}

}  // namespace
}  // namespace vz::model
