// Which commas of a project-file row separate its values, and what every
// road that reads the rows does with a comma that separates nothing: the
// open into the tables, the readers of the calculation (the window's work
// copy and the batch line read through them) and the conversion of an old
// project. Rows written with ", " (the window's save, the conversion) tell a
// decimal comma or a comma inside a text from a separator whatever their
// field count; rows of bare commas cannot, and read as they always did.

#include "workbench/model/model_readers.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/project_file_faults.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/tests/project_test_dir.h"
#include "workbench/model/vork_convert.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace vz::model {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

// The positions are those of the commas in the texts as written (counted from 0).
TEST(CommaRowForm, ARowOfCommaAndBlankSeparatesOnlyThere) {
  struct Case {
    const char* value;
    bool commaBlank;
    std::size_t inner;
  };
  const Case cases[] = {
      {"1,5,120,0,-0.2", false, kNone},                      // bare commas: read as always
      {" 1    , 5    , 120  , 0    , -0.2 ,", true, kNone},  // as the save writes it, the last comma at the end
      {"1 , 5 , 119,8 , 0 , -0.2", true, 11},                // a decimal comma
      {"1, 2,, 3", true, kNone},                             // a run of commas before a blank: an empty value
      {"12,,15, 0", true, 2},                                // a run of commas inside a value
      {"1, 3, 12,,15, 0", true, 8},
      {"a,b", false, kNone},
      {"1, 2, a,b, 3", true, 7},    // a comma inside a text
      {"1 ,5 ,120", false, kNone},  // a blank before the comma makes no row of ", "
      {", , 7", true, kNone},
      {"1,\t5", true, kNone},  // a tab stands for the blank
      {"", false, kNone},
      {"1,5, 120", true, 1},  // one ", " makes the row one of ", "
      {"7 , 0 , 0 , Ra1.6, 0    , 15   , 120  , 12,5 ,      ,      ,      , ", true, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Is_Comma_Blank_Row(c.value), c.commaBlank);
    EXPECT_EQ(Inner_Comma_At(c.value), c.inner);
  }
  EXPECT_TRUE(Is_Separator_Comma("1, 2,, 3", 4));
  EXPECT_TRUE(Is_Separator_Comma("1, 2,, 3", 5));
  EXPECT_FALSE(Is_Separator_Comma("12,,15, 0", 3));
  EXPECT_TRUE(Is_Separator_Comma("1, 2,", 4));  // the last one, its blank trimmed by the file
  EXPECT_FALSE(Is_Separator_Comma("1, 2", 3));  // no comma there
}

class CommaRows : public testing::ProjectGridsTest {
 protected:
  CommaRows() : ProjectGridsTest("vz_comma_rows_test_") {}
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

// A small part written by hand as the window saves it: three surfaces, the
// drawing's length 1-3 and the blank's length 1-3.
constexpr const char* kSurfs1 = "1=1 , 0 , 0 , Ra6.3, 0    , 0    , 0    , 15   ,      ,      ,      ,      , ";
constexpr const char* kSurfs2 = "2=7 , 0 , 0 , Ra1.6, 0    , 15   , 120  , 15   ,      ,      ,      ,      , ";
constexpr const char* kSurfs3 = "3=6 , 0 , 0 , Ra6.3, 120  , 15   , 120  , 0    ,      ,      ,      ,      , ";
constexpr const char* kDims =
    "00000000100010003= 1    , 3    , 120  , 0    , -0.2 ,      ,      ,      ,      ,      , ";
constexpr const char* kDimsT = "00000000100010003=0, , , , 1, 3, 123, 0.5, -0.5, 14, , , , , , , , , ";

std::string project(const std::string& surf2, const std::string& dims, const std::string& dimsT) {
  return std::string("[surfsPARAM]\n") + kSurfs1 + "\n" + surf2 + "\n" + kSurfs3 + "\n[dimsPARAM]\n" + dims +
         "\n[dimsPARAM.T]\n" + dimsT + "\n[OPTIONS]\nLGAUSS=5\n";
}

// One row of a section changed by hand; what every road makes of it. The
// cells expected are counted by hand from the row: the drawing's columns are
// its fields, the surfaces' column 1 is the key (so that Y2, field 8, is
// column 9), the technology's column 1 holds fields 1 and 2 (so that field n
// is column n - 1).
struct RowCase {
  const char* what;
  int table;
  const char* row;  ///< the line that takes the place of the table's line
  // Refused: the column and the text named (col 0: the row is read).
  int col;
  const char* named;
  const char* said;  ///< a piece of the reason
  // Read: a cell of the table row and its text, and the same field as the preparation's reader keeps it.
  int cellCol;
  const char* cell;
};

const RowCase kRows[] = {
    // As the save writes them.
    {"a saved drawing row", GRID_TKR, " 1    , 3    , 119.8, 0    , -0.2 ,      ,      ,      ,      ,      , ", 0, "",
     "", 3, "119.8"},
    {"a saved row with a decimal comma and one field more", GRID_TKR,
     " 1    , 3    , 119,8, 0    , -0.2 ,      ,      ,      ,      ,      , ", 3, "119,8",
     "записано с десятичной запятой", 0, ""},
    // Short: a trailing field gone with the edit.
    {"a short drawing row with a decimal comma", GRID_TKR, " 1 , 3 , 119,8 , 0 , -0.2 , , , , , ", 3, "119,8",
     "записано с десятичной запятой", 0, ""},
    {"a short surfaces row with a decimal comma", GRID_SURF,
     "2=7 , 0 , 0 , Ra1.6, 0    , 15   , 120  , 12,5 ,      ,      ,      , ", 9, "12,5",
     "десятичный разделитель - точка (12.5)", 0, ""},
    {"a commented short row with a decimal comma", GRID_TKR, "*00000000100010003= 1, 3, 119,8, 0, -0.2", 3, "119,8",
     "десятичной запятой", 0, ""},
    // As the conversion of an old project writes them: ", " without widths.
    {"a converted drawing row", GRID_TKR, "00000000100010003=1, 3, 120, 0, -0.3", 0, "", "", 5, "-0.3"},
    {"a converted drawing row with a decimal comma", GRID_TKR, "00000000100010003=1, 3, 59,8, 0, -0.3", 3, "59,8",
     "(59.8)", 0, ""},
    {"a converted technology row with a decimal Zmin", GRID_TTR,
     "00005000100010003=005, 1, 1, , 1, 3, 60, 0, -0.3, 12, 1,0", 10, "1,0", "(1.0)", 0, ""},
    // A text with a comma, the row one field longer and its last field blank.
    {"a tag with a comma", GRID_TKR, " 1    , 3    , 120  , 0    , -0.2 ,      , a,b  ,      ,      ,      , ", 7,
     "a,b", "содержит запятую", 0, ""},
    {"a nominal of two commas", GRID_TKR, " 1, 3, 12,,15, 0, 0", 3, "12,,15", "содержит запятые", 0, ""},
    {"a CAD identifier with a comma, no number", GRID_TKR,
     " 1    , 3    , 120  , 0    , -0.2 ,      ,      ,      ,      ,      , 12,3 ", 11, "12,3",
     "содержит запятую - в файле проекта запятая разделяет ячейки строки, и текст с запятой прочитался бы как "
     "несколько ячеек; используйте другой знак",
     0, ""},
    {"a surface number with a comma", GRID_SURF, "2,5=7 , 0 , 0 , Ra1.6, 0    , 15   , 120  , 15   ,      , ", 1, "2,5",
     "номер поверхности", 0, ""},
    // Runs of commas before a blank leave empty values, as always.
    {"an empty value written as two commas", GRID_TKR, " 1, 3, 120, 0,, -0.2", 0, "", "", 6, "-0.2"},
    // Bare commas: nothing tells a separator there, read as always.
    {"a bare-comma row with a decimal comma", GRID_TKR, "00000000100010003=1,3,119,8,0,-0.2", 0, "", "", 3, "119"},
    {"a bare-comma row with a comma in its tag", GRID_TKR, "00000000100010003=1,3,120,0,-0.2,,a,b", 0, "", "", 8, "b"},
    // Bare commas, one field more than the save writes: the number split is
    // the one whose join leaves a row its columns read (joining «1,3» gives
    // no surface number, joining «120,0» a lower deviation 2 above the upper -0).
    {"a long bare-comma row with a split lower deviation", GRID_TKR, "00000000100010003=1,3,120,0,-0,2,,,,,,", 5,
     "-0,2", "вероятно, число «-0,2» записано с десятичной запятой", 0, ""},
    {"a long bare-comma row with a split nominal", GRID_TKR, "00000000100010003=1,3,119,8,0,-0.2,,,,,,", 3, "119,8",
     "вероятно, число «119,8» записано с десятичной запятой", 0, ""},
    // One field more than the table holds, the surplus blank, told where the
    // row parts from the table's shape. Two commas with nothing between in a
    // row of ", " (the save writes blanks between any two): the empty value
    // takes the upper deviation's place.
    {"a doubled comma in a saved row", GRID_TKR,
     " 1    , 3    , 120  ,, 0    , -0.2 ,      ,      ,      ,      ,      , ", 4, "120", "две запятые подряд", 0, ""},
    {"a doubled comma in a technology row", GRID_TTR,
     "00000000100010003=0, , , , 1, 3, 123,, 0.5, -0.5, 14, , , , , , , , , ", 7, "123", "две запятые подряд", 0, ""},
    // A number ended by its comma, before a blank value: read as 5.0 with
    // the lower deviation; as the rows stand, 5 with no lower deviation.
    {"a number ended by a comma in a saved row", GRID_TKR,
     " 1    , 3    , 120  , 5,   , -0.2 ,      ,      ,      ,      ,      , ", 4, "5,", "(5.0)", 0, ""},
    // Bare commas: of the commas whose join leaves a row its columns read,
    // the one whose deviations lie nearest zero, then the last. «,5»: 5,0
    // would leave the nominal empty and the deviations 5.0 | -0.2; «1,5»:
    // joining 40,1 gives the deviations 5 | -0.1; «0,3»: joining 11,0 gives a
    // grade that is no integer.
    {"a bare row's nominal written «,5»", GRID_TKR, "00000000100010003=1,3,,5,0,-0.2,,,,,,", 3, ",5", "(0.5)", 0, ""},
    {"a bare row's upper deviation written «1,5»", GRID_TKR, "00000000100010003=1,3,40,1,5,-0.1,,,,,,", 4, "1,5",
     "(1.5)", 0, ""},
    {"a bare row's Zmin written «0,3»", GRID_TTR, "00000000100010003=005,1,1,,1,3,120,0,-0.2,11,0,3,,,,,,,,", 10, "0,3",
     "(0.3)", 0, ""},
    // No number split: the row without its surplus reads, the surplus is
    // after the last column.
    {"a bare row one trailing comma too many", GRID_TKR, "00000000100010003=1,3,120,0,-0.2,,,,,,,", 11,
     "идентификатор CAD", "после последнего столбца лишняя запятая, лишнее поле пусто", 0, ""},
    {"a saved row one trailing comma too many", GRID_TKR,
     " 1    , 3    , 120  , 0    , -0.2 ,      ,      ,      ,      ,      ,      ,", 11, "идентификатор CAD",
     "лишнее поле пусто", 0, ""},
    {"a surplus that holds a value", GRID_TKR, "00000000100010003=1,3,120,0,-0.2,,,,,,,x", 11, "идентификатор CAD",
     "лишнее поле содержит «x»", 0, ""},
    // Fields of "*" alone after the last column, as the dimension-chain
    // examples write them: dropped unread, as always.
    {"a surplus of «*»", GRID_TKR, "00000000100010003=1,3,120,0,-0.2,,,,,,,*", 0, "", "", 5, "-0.2"},
};

std::string withRow(const RowCase& c) {
  const std::string row = c.row;
  if (c.table == GRID_SURF) return project(row, kDims, kDimsT);
  // A drawing row given without its key gets the table's.
  const std::string dims = row.find('=') == std::string::npos ? "00000000100010003=" + row : row;
  if (c.table == GRID_TKR) return project(kSurfs2, dims, kDimsT);
  return project(kSurfs2, kDims, row);
}

/// The field of the preparation's record that the case's cell becomes.
std::string preparedField(const RowCase& c) {
  const TDimensionAndBienItemsSetArr& d =
      c.table == GRID_TKR ? modelState().TKR_Dims_Model : modelState().TTR_Dims_Model;
  if (d.empty()) return "(none)";
  switch (c.cellCol) {
    case 3:
      return d[0].NOM.str();
    case 5:
      return d[0].HO.str();
    case 6:
      return FloatToStrVOR(d[0].METRIX, "0.##");
    case 8:
      return d[0].DWGNAME.str();
    default:
      return "?";
  }
}

TEST_F(CommaRows, EachRowFormIsReadOrRefusedAlikeAtTheOpenAndAtThePreparation) {
  const std::string good = path("good.VORz");
  put(good, project(kSurfs2, kDims, kDimsT));
  for (const RowCase& c : kRows) {
    SCOPED_TRACE(c.what);
    const std::string text = withRow(c);
    const std::string file = path("edited.VORz");
    put(file, text);
    ASSERT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(good), VORZ_OK);
    const std::vector<std::string> before = m_grids[c.table].rowCells(1);
    const std::string shown = c.table == GRID_SURF ? "2" : "1";  // the row counted in its table
    const int row = c.table == GRID_SURF ? 2 : 1;
    const int line = lineOf(text, c.row);

    // The open.
    const int opened = Read_ALL_Grids_and_Options_From_VORz_File(file);
    // The readers of the calculation, on the same file.
    auto ini = Open_VORz_IniFile_For_Read(file);
    ASSERT_TRUE(ini);
    std::int32_t errCount = 0;
    const TCTRlinesArr surfs = Read_SurfsPARAM_To_TCTRlinesArr(*ini);
    TSectionFault prepFault = Last_Section_Fault();
    if (prepFault.empty()) {
      modelState().TKR_Dims_Model = Read_DimsPARAM_To_TDimensionItemsSetArr(*ini, errCount);
      if (c.table == GRID_TKR) prepFault = Last_Section_Fault();
    }
    if (prepFault.empty()) {
      modelState().TTR_Dims_Model = Read_DimsPARAM_T_To_TDimensionItemsSetArr(*ini, errCount);
      prepFault = Last_Section_Fault();
    }
    Close_VORz_IniFile(ini);

    if (c.col == 0) {
      EXPECT_EQ(opened, VORZ_OK) << Last_Section_Fault().Message;
      EXPECT_TRUE(prepFault.empty()) << prepFault.Message;
      EXPECT_EQ(trimBlanks(m_grids[c.table].cell(c.cellCol, 1)), c.cell);
      if (c.table != GRID_SURF) {
        EXPECT_EQ(trimBlanks(preparedField(c)), c.cell);
      }
      continue;
    }
    EXPECT_LT(opened, 0);
    // The tables keep the project open before.
    EXPECT_EQ(m_grids[c.table].rowCells(1), before);
    for (const TSectionFault* f : {&prepFault}) {
      EXPECT_EQ(f->Table, c.table);
      EXPECT_EQ(f->Row, row);
      EXPECT_EQ(f->Col, c.col);
      EXPECT_EQ(f->Line, line);
      const std::string where = "Файл проекта «" + file + "», раздел [" +
                                std::string(c.table == GRID_SURF  ? "surfsPARAM"
                                            : c.table == GRID_TKR ? "dimsPARAM"
                                                                  : "dimsPARAM.T") +
                                "], строка " + std::to_string(line) + " (строка " + shown + " таблицы «";
      EXPECT_EQ(f->Message.rfind(where, 0), 0u) << f->Message;
      EXPECT_NE(f->Message.find(", столбец " + std::to_string(c.col) + " «"), std::string::npos) << f->Message;
      EXPECT_NE(f->Message.find(std::string("«") + c.named + "»"), std::string::npos) << f->Message;
      EXPECT_NE(f->Message.find(c.said), std::string::npos) << f->Message;
    }
    EXPECT_TRUE(surfs.empty() || c.table != GRID_SURF);
  }
}

// The old project's rows: refused before anything of the new file is
// written, with the old file's line and the table row and column the row
// would have become; rows of bare commas convert as they always did.
TEST_F(CommaRows, AnOldProjectsRowIsConvertedAsWrittenOrRefusedWithItsPlace) {
  const std::string base = slurp(dataFile("project_old.VORk"));
  struct Case {
    const char* what;
    const char* from;
    const char* to;
    const char* section;
    const char* table;
    int row, col;  ///< counted by hand in the old file; col 0: converted
    const char* named;
  };
  const Case cases[] = {
      // Old drawing fields: 1 and 2 the surfaces, 3 and 4 the kind and its text, 5 the nominal.
      {"an old nominal with a decimal comma", "b= 2, 3, LIN, x, 40h7, , , ", "b= 2, 3, LIN, x, 39,8, , , ", "dimsPARAM",
       "Чертеж", 2, 3, "39,8"},
      {"an old kind text with a comma", "b= 2, 3, LIN, x, 40h7", "b= 2, 3, LIN, x,y, 40h7", "dimsPARAM", "Чертеж", 2, 0,
       "x,y"},
      // Old technology field 7 is dropped; field 8 (the nominal) comes in column 6.
      {"an old technology nominal with a decimal comma", "0.2, -0.2, 12, 0.5", "0.2, -0.2, 12, 0,5", "dimsPARAM.T",
       "Технология", 1, 10, "0,5"},
      // One field more than the save writes once the conversion drops the old kind and its text.
      {"an old bare-comma row with a split nominal", "b= 2, 3, LIN, x, 40h7, , , ", "b=2,3,LIN,x,120,5,0,-0.2,,,,,,",
       "dimsPARAM", "Чертеж", 2, 3, "120,5"},
      {"an old surface coordinate with a decimal comma", "2=\xC2\xC0\xCB, 0, 1, Ra1.6, 0, 40, 80, 40",
       "2=\xC2\xC0\xCB, 0, 1, Ra1.6, 0, 40, 79,5, 40", "surfsPARAM", "Поверхности", 2, 8, "79,5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = base;
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(c.from).size(), c.to);
    const std::string old = path("edited.VORk"), out = path("edited.VORz");
    put(old, text);
    put(out, "[KEEP]\nA=1\n");
    // Even where the user lets it replace the file there, the row is refused first.
    EXPECT_FALSE(Convert_VORk_To_VORz_File(old, out, true));
    EXPECT_EQ(slurp(out), "[KEEP]\nA=1\n");
    const TSectionFault& f = Last_Section_Fault();
    const int line = lineOf(text, c.to);
    std::string where = "Файл проекта «" + old + "», раздел [" + c.section + "], строка " + std::to_string(line) +
                        " (строка " + std::to_string(c.row) + " таблицы «" + c.table + "»";
    if (c.col > 0) where += ", столбец " + std::to_string(c.col) + " «";
    else where += "): ";
    EXPECT_EQ(f.Message.rfind(where, 0), 0u) << f.Message;
    EXPECT_NE(f.Message.find(std::string("«") + c.named + "»"), std::string::npos) << f.Message;
  }
  // Bare commas: split at every comma, as always.
  std::string bare = base;
  // Its first drawing row ("РБ, ТЕКСТ" in the file's code page) written anew with bare commas.
  const std::string from = "a= 1, 6, \xD0\xC1, \xD2\xC5\xCA\xD1\xD2, 80, 0.1, -0.1, 12.5, \xD0\x31";
  const std::size_t at = bare.find(from);
  ASSERT_NE(at, std::string::npos);
  bare.replace(at, from.size(), "a=1,6,LIN,x,79,8,-0.1");
  const std::string old = path("bare.VORk"), out = path("bare.VORz");
  put(old, bare);
  ASSERT_TRUE(Convert_VORk_To_VORz_File(old, out)) << Last_Section_Fault().Message;
  EXPECT_NE(slurp(out).find("=1, 6, 79, 8, -0.1\n"), std::string::npos) << slurp(out);
}

// A row refused for its shape quotes the user's value by its start and
// length: a value of 100,001 digits before a doubled comma leaves a sentence
// of a few lines, not of 100 KB.
TEST_F(CommaRows, AHugeValueInARowRefusedForItsShapeIsQuotedByItsStart) {
  const std::string digits = "9" + std::string(100000, '0');
  const std::string start = "«9" + std::string(39, '0') + "…» (всего знаков: ";
  struct Case {
    std::string dims;
    std::string said;
  };
  const Case cases[] = {
      {" 1    , 3    , " + digits + ",, 0    , -0.2 ,      ,      ,      ,      ,      , ",
       "две запятые подряд после " + start + "100001)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    const std::string file = path("huge.VORz");
    put(file, project(kSurfs2, c.dims.find('=') == std::string::npos ? "00000000100010003=" + c.dims : c.dims, kDimsT));
    EXPECT_LT(Read_ALL_Grids_and_Options_From_VORz_File(file), 0);
    const std::string& said = Last_Section_Fault().Message;
    EXPECT_LT(said.size(), 2000u) << said.substr(0, 300);
    EXPECT_NE(said.find(c.said), std::string::npos) << said.substr(0, 600);
  }
}

}  // namespace
}  // namespace vz::model
