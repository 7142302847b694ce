/*
 * Writes small project texts to a file, runs the surface, drawing and technological dimension
 * readers on them, and checks the records, the cell codes and the row maps. The readers return
 * their records and also leave results in modelState(), which checkCode and the Get_Surf_ lookups
 * then show. The technological tests read a surfaces table first, because a dimension's direction
 * comes from the surfaces read before it. A skipped line still counts as a table row, so a
 * record's index and its row can differ.
 */
#include "workbench/model/model_readers.h"

#include "workbench/model/cell_checks.h"
#include "workbench/model/model_state.h"
#include "workbench/model/project_files.h"
#include "workbench/model/tests/project_test_dir.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace vz::model {
namespace {

class ModelReadersTest : public testing::ProjectDirTest {
 protected:
  ModelReadersTest() : ProjectDirTest("vz_mread_test_") {}
  // Each call replaces the same p.VORz. The CODEPAGE line goes first so that Cyrillic cell texts
  // are read as UTF-8.
  std::unique_ptr<TVORz_IniFile> project(const std::string& content) {
    const std::string f = (m_root / "p.VORz").string();
    // The stream is a temporary: it closes at the end of this statement, so the text is on disk
    // before the file is opened for reading.
    std::ofstream(f, std::ios::binary) << "[COMMONDATA]\nCODEPAGE=UTF8\n" << content;
    return TVORz_IniFile::CreateForRead(f);
  }
};

TEST_F(ModelReadersTest, SurfacesWithTheirMarks) {
  auto ini = project(
      "[surfsPARAM]\n"
      "7=40, 3, 2, Ra1.6, 1.5, 2, 3, 4\n"
      "*8=7, 0\n"
      "9=5, 12, x, , abc\n"
      "10=, \n");
  const TCTRlinesArr s = Read_SurfsPARAM_To_TCTRlinesArr(*ini);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].sID, 7);
  EXPECT_EQ(s[0].sType, 40);
  EXPECT_EQ(s[0].coordDir, 3);
  EXPECT_EQ(s[0].sGroup, 2);
  EXPECT_EQ(s[0].sRough, "Ra1.6");
  EXPECT_FLOAT_EQ(s[0].x1, 1.5f);
  EXPECT_FLOAT_EQ(s[0].y2, 4.0f);
  EXPECT_EQ(s[0].sOper, DRAWING_OPER);
  EXPECT_EQ(s[0].sAttr, 1);
  // Line 3: unknown type 5 and direction 12 are marked at that line's cells.
  EXPECT_EQ(s[1].sType, 5);
  // The arguments are table, column, row. In this table the number before "=" is column 1, so the
  // type is column 2 and x1 column 6.
  EXPECT_EQ(checkCode(GRID_SURF, 2, 3), 2);
  EXPECT_EQ(s[1].coordDir, -100);
  EXPECT_EQ(checkCode(GRID_SURF, 3, 3), 3);
  // Unreadable cells leave marks in the record: "x" as a group gives -100, "abc" as a real gives
  // -11111.
  EXPECT_EQ(s[1].sGroup, -100);
  EXPECT_FLOAT_EQ(s[1].x1, -11111.0f);
  EXPECT_EQ(checkCode(GRID_SURF, 6, 3), CHECK_BAD_VALUE);
  // An empty direction counts as 0; an empty type is none.
  EXPECT_EQ(s[2].coordDir, 0);
  EXPECT_EQ(s[2].sType, -1);
  // The lookups go by surface number, not by index or row: 9 finds s[1].
  EXPECT_EQ(Get_Surf_Dir(7), 3);
  EXPECT_EQ(Get_Surf_Type(9), 5);
  EXPECT_EQ(Get_Surf_Dir(8), NOT_SET_INT);  // commented: not in the model
  // The last direction and the first one beyond.
  struct Dir {
    const char* text;
    std::int32_t coordDir;
    int code;
  };
  // "9" is kept with code 0, "10" becomes -100 with code 3, and "0" is a valid direction.
  for (const Dir& k : {Dir{"9", 9, 0}, Dir{"10", -100, 3}, Dir{"0", 0, 0}}) {
    SCOPED_TRACE(k.text);
    const TCTRlinesArr one =
        Read_SurfsPARAM_To_TCTRlinesArr(*project("[surfsPARAM]\n7=1, " + std::string(k.text) + "\n"));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].coordDir, k.coordDir);
    EXPECT_EQ(checkCode(GRID_SURF, 3, 1), k.code);
  }
  EXPECT_TRUE(Read_SurfsPARAM_To_TCTRlinesArr(*project("[OPTIONS]\nA=1\n")).empty());
  EXPECT_EQ(checkCode(GRID_SURF, 2, 3), 0);  // a new read starts clean
}

TEST_F(ModelReadersTest, DrawingDimensions) {
  auto ini = project(
      "[dimsPARAM]\n"
      "a= 1    , 6    , #80  , 0.1  , -0.1 , 12.5 , Р1   ,      , 3    , 4    , id\n"
      "*b= 2, 3, 40\n"
      "c= 5, , , \n"
      "d= 2, 3, @40\n"
      "e= x, 9, 30, 61.5\n"
      "f= 4, 5, 20, , , , , , , , " +
      std::string(60, 'c') + "\n");
  // Starts at -1, a count no read can give, so a reader that leaves it unset fails the check
  // below.
  std::int32_t errors = -1;
  vz::os::LogCapture log;
  const auto d = Read_DimsPARAM_To_TDimensionItemsSetArr(*ini, errors);
  // Of six lines three become records: b is commented out, c has no end surface or nominal, and d
  // has "@" before its nominal.
  ASSERT_EQ(d.size(), 3u);
  // Said with the table's name and the column's number as the user counts them.
  EXPECT_TRUE(log.contains("Текст ячейки длиннее 50 знаков сокращён: Таблица «Чертеж», строка 6, столбец 11"))
      << ::testing::PrintToString(log.lines());
  EXPECT_EQ(d[0].NR, 1);
  EXPECT_EQ(d[0].KR, 6);
  // The "#" of "#80" is not kept in the nominal.
  EXPECT_EQ(d[0].NOM, "80");
  EXPECT_EQ(d[0].BO, "0.1");
  EXPECT_FLOAT_EQ(d[0].METRIX, 12.5f);
  EXPECT_EQ(d[0].TAG, "Р1");
  EXPECT_FLOAT_EQ(d[0].DIMTEXTY, 4.0f);
  // This table has no operation column; the records get the drawing's constant.
  EXPECT_EQ(d[0].NOP, DRAWING_OPER);
  EXPECT_EQ(d[0].TMAR, 0);
  EXPECT_EQ(d[0].IDTTRRAW, 1);
  // Line 5: the start surface is no number (-300) and the deviation out of range.
  EXPECT_EQ(d[1].NR, -300);
  EXPECT_EQ(d[1].IDTTRRAW, 5);
  // Here the text before "=" is no column, unlike in the surfaces table: "x" is column 1 and 61.5
  // column 4.
  EXPECT_EQ(checkCode(GRID_TKR, 1, 5), CHECK_BAD_VALUE);
  EXPECT_EQ(checkCode(GRID_TKR, 4, 5), CHECK_BAD_RANGE);
  // A CAD identifier longer than the model keeps is cut, and its cell marked.
  EXPECT_EQ(d[2].CAD_ID.size(), 50u);
  EXPECT_EQ(checkCode(GRID_TKR, 11, 6), CHECK_CUT_TEXT);
  EXPECT_EQ(errors, 2);
  // Entry i is the table row of record i. CheckRowsArr holds the same rows from index 1, so d[1]
  // is at index 2 with row 5.
  EXPECT_EQ(modelState().TKR_Grid_Rows, TIntArr({1, 5, 6}));
  EXPECT_EQ(modelState().CheckRowsArr[GRID_TKR][1], 1);
  EXPECT_EQ(modelState().CheckRowsArr[GRID_TKR][2], 5);
  EXPECT_EQ(modelState().CheckRowsArr[GRID_TKR][3], 6);
}

TEST_F(ModelReadersTest, TechnologicalDimensionsWithDirectionsAndOperations) {
  // Only the state this read leaves is wanted: surfaces 5 and 6 lie in direction 1, surface 7 in
  // direction 2.
  Read_SurfsPARAM_To_TCTRlinesArr(*project("[surfsPARAM]\n5=7, 1\n6=1, 1\n7=6, 2\n"));
  auto ini = project(
      "[dimsPARAM.T]\n"
      "a=005, 2, 5    , 0.05 , 5    , 206  , 40   , 0.1  , -0.1 , 12   , 0.3  , 7.5  , t1\n"
      "b=010K, , , , 6, 7, 30\n"
      "*c=015, 1, , , 5, 6, 20\n"
      "d=, , , , , \n"
      "e=ABC, 1, , , 5, , 10\n");
  std::int32_t errors = -1;
  const auto t = Read_DimsPARAM_T_To_TDimensionItemsSetArr(*ini, errors);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].NOP, 5);
  EXPECT_EQ(t[0].SEQNO, 2);
  EXPECT_EQ(t[0].BIENBASE, 5);
  EXPECT_EQ(t[0].BIENVALUE, "0.05");
  EXPECT_EQ(t[0].NR, 5);
  EXPECT_EQ(t[0].KR, 206);  // the treatment layer of surface 6: same direction
  EXPECT_EQ(t[0].DIR, 1);
  EXPECT_EQ(t[0].NOM, "40");
  EXPECT_EQ(t[0].IT, "12");
  EXPECT_EQ(t[0].ZMIN, "0.3");
  EXPECT_FLOAT_EQ(t[0].METRIX, 7.5f);
  EXPECT_EQ(t[0].TAG, "t1");
  // The operation as written, with the leading zeros that NOP loses.
  EXPECT_EQ(t[0].unusedText, "005");
  // A control operation, between surfaces of two directions.
  EXPECT_EQ(t[1].NOP, -10);
  EXPECT_EQ(t[1].SEQNO, 0);
  // The direction of the start surface 6, although the end surface 7 lies in direction 2.
  EXPECT_EQ(t[1].DIR, 1);
  // No operation number: code 21; an empty end surface is 0 and not tested.
  EXPECT_EQ(t[2].NOP, NOT_SET_INT);
  EXPECT_EQ(checkCode(GRID_TTR, 1, 5), 21);
  EXPECT_EQ(t[2].KR, 0);
  EXPECT_EQ(t[2].IDTTRRAW, 5);
  // One for b, whose surfaces lie in two directions, and one for e, which has no operation number.
  EXPECT_EQ(errors, 2);
  // Row 3 is commented out and row 4 is empty, so the third record is row 5.
  EXPECT_EQ(modelState().TTR_Grid_Rows, TIntArr({1, 2, 5}));
  EXPECT_EQ(modelState().TTR_DimRowMap, modelState().TTR_Grid_Rows);
  EXPECT_EQ(modelState().CheckRowsArr[GRID_TTR][3], 5);
}

// Neighbouring columns hold different values, so reading one column too far to either side shows
// up.
TEST_F(ModelReadersTest, TechnologicalRecordTakesEveryFieldOfItsLine) {
  Read_SurfsPARAM_To_TCTRlinesArr(*project("[surfsPARAM]\n5=7, 1\n6=1, 1\n"));
  auto ini = project(
      "[dimsPARAM.T]\n"
      "a=015, 3, 6, 0.05, 5, 6, 40, 0.1, -0.2, 12, 0.3, 7.5, t1, part.dwg, 1.25, 2.5, cad-7, 3.75, 4.5\n");
  std::int32_t errors = -1;
  const auto t = Read_DimsPARAM_T_To_TDimensionItemsSetArr(*ini, errors);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(errors, 0);
  const TDimensionAndBienItemSet& r = t[0];
  struct Field {
    const char* name;
    std::string got;
    std::string want;
  };
  auto real = [](float v) { return std::to_string(v); };
  // Nineteen columns give 22 entries: the first fills both the operation text and its number, the
  // direction comes from the surfaces table, and the row from the line's place.
  const Field fields[] = {
      {"operation text", r.unusedText.str(), "015"},
      {"operation", std::to_string(r.NOP), "15"},
      {"step", std::to_string(r.SEQNO), "3"},
      {"runout base", std::to_string(r.BIENBASE), "6"},
      {"runout value", r.BIENVALUE.str(), "0.05"},
      {"surface 1", std::to_string(r.NR), "5"},
      {"surface 2", std::to_string(r.KR), "6"},
      {"direction", std::to_string(r.DIR), "1"},
      {"nominal", r.NOM.str(), "40"},
      {"upper deviation", r.BO.str(), "0.1"},
      {"lower deviation", r.HO.str(), "-0.2"},
      {"grade", r.IT.str(), "12"},
      {"least allowance", r.ZMIN.str(), "0.3"},
      {"metrix", real(r.METRIX), real(7.5f)},
      {"tag", r.TAG.str(), "t1"},
      {"CAD file", r.DWGNAME.str(), "part.dwg"},
      {"dimension text x", real(r.DIMTEXTX), real(1.25f)},
      {"dimension text y", real(r.DIMTEXTY), real(2.5f)},
      {"CAD identifier", r.CAD_ID.str(), "cad-7"},
      {"mark text x", real(r.TMARTEXTX), real(3.75f)},
      {"mark text y", real(r.TMARTEXTY), real(4.5f)},
      {"table row", std::to_string(r.IDTTRRAW), "1"},
  };
  for (const Field& f : fields) EXPECT_EQ(f.got, f.want) << f.name;
}

TEST_F(ModelReadersTest, TechnologicalDirectionTestTakesALayerSurfaceOnItsBase) {
  // Surfaces 5 and 6 share direction 1 and 7 has direction 2, so the expected errors follow from
  // the numbers alone.
  Read_SurfsPARAM_To_TCTRlinesArr(*project("[surfsPARAM]\n5=7, 1\n6=1, 1\n7=6, 2\n"));
  struct Case {
    const char* nr;
    const char* kr;
    int errors;  ///< 1: the two surfaces lie in different directions (or one is unknown)
  };
  // 205 and 405 are tested as surface 5, and 207 as surface 7, hence its error against 6. 605,
  // 1005 and 1006 get no such treatment and fail, though 5 and 6 share a direction.
  const Case cases[] = {
      {"6", "5", 0},    {"6", "205", 0},  {"6", "405", 0}, {"205", "6", 0}, {"405", "6", 0},
      {"6", "1005", 1}, {"1006", "5", 1}, {"6", "7", 1},   {"6", "207", 1}, {"6", "605", 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.nr) + " - " + k.kr);
    // The runout cells stay empty and the other cells are valid, so the direction test alone
    // decides the count.
    auto ini = project("[dimsPARAM.T]\na=005, 1, , , " + std::string(k.nr) + ", " + k.kr + ", 40\n");
    std::int32_t errors = -1;
    Read_DimsPARAM_T_To_TDimensionItemsSetArr(*ini, errors);
    EXPECT_EQ(errors, k.errors);
  }
}

}  // namespace
}  // namespace vz::model
