#include "workbench/model/dim_records.h"

#include "workbench/model/model_state.h"
#include "workbench/model/table_models.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

using namespace vz::model;

namespace {

TDimensionAndBienItemSet freshDrawingDim() {
  TDimensionAndBienItemSet d;
  Init_DimensionAndBienItemSet(d);
  d.NOP = DRAWING_OPER;
  return d;
}

std::filesystem::path writeTemp(const std::string& name, const std::string& text) {
  auto p = std::filesystem::temp_directory_path() / ("vz_dimrec_" + name);
  std::ofstream(p, std::ios::binary) << text;
  return p;
}

}  // namespace

TEST(DimRecordLines, DrawingRecordFromInitialValues) {
  const std::string line = MakeFLDstringTKRLine_from_ONE_DIMS(freshDrawingDim());
  EXPECT_EQ(line.rfind("((\"NOP\" . -1000 )(\"BIENBASE\" . -11111 )(\"BIENVALUE\" . -11111.0 )", 0), 0u) << line;
  EXPECT_NE(line.find("(\"DNAME\" . \"-11111.0\" )"), std::string::npos);
  EXPECT_NE(line.find("(\"METRIX\" . -11111 )"), std::string::npos);
  EXPECT_EQ(line.substr(line.size() - 24), "(\"TMARTEXTY\" . -11111 ))") << line;
}

TEST(DimRecordLines, KeyListsAndValueForms) {
  auto d = freshDrawingDim();
  d.NOM = "50";
  d.BO = "0.05";
  d.METRIX = -2.5f;
  d.DIMTEXTX = 12.345f;
  d.DWGNAME = std::string(60, 'x');
  d.ROWID = 7;
  const std::string tkr = MakeFLDstringTKRLine_from_ONE_DIMS(d);
  EXPECT_NE(tkr.find("(\"METRIX\" . -2.5 )"), std::string::npos);
  EXPECT_NE(tkr.find("(\"DIMTEXTX\" . 12.35 )"), std::string::npos);
  EXPECT_NE(tkr.find("(\"DWGNAME\" . \"" + std::string(50, 'x') + "\" )"), std::string::npos);
  EXPECT_NE(tkr.find("(\"IDTTRRAW\" . 7 )"), std::string::npos);
  EXPECT_NE(tkr.find("(\"TAG\" . -11111.0 )"), std::string::npos);

  const std::string ttr = MakeFLDstringTTRLine_from_ONE_DIMS(d);
  EXPECT_NE(ttr.find("(\"IDTTRRAW\" . ???IDTTRRAW )"), std::string::npos);
  EXPECT_EQ(ttr.find("\"TAG\""), std::string::npos);

  const std::string zag = MakeFLDstringTKRLine_from_ONE_DIMS_for_ZAG_OPER(d);
  EXPECT_EQ(zag.rfind("((\"NOP\" . -1000 )(\"DTYPE\" . -11111 )(\"NR\"", 0), 0u);
  EXPECT_EQ(zag.find("BIENBASE"), std::string::npos);
}

TEST(DimRecordLines, FldReader) {
  const std::string line = "((\"NOM\" . 10) )(\"BO\" . \"0.05\" )(\"NR\" . 3 )(\"NR\" . 4 )(\"HO\" . )";
  EXPECT_EQ(fld(line, "NOM"), "10");
  EXPECT_EQ(fld(line, "BO"), "\"0.05\"");
  EXPECT_EQ(ClearStartEndQuotes(fld(line, "BO")), "0.05");
  EXPECT_EQ(fld(line, "NR"), "3");  // the first occurrence wins
  EXPECT_EQ(fld(line, "HO"), "");
  EXPECT_EQ(fld(line, "KR"), "");
  EXPECT_EQ(fld("(\"KR\" 5 )", "KR"), "");  // no "." after the key
  EXPECT_EQ(ClearStartEndQuotes("  \"a\"b\"  "), "ab");
}

TEST(DimRecordLines, QuotesInValuesCannotInjectPairs) {
  auto d = freshDrawingDim();
  d.NR = 3;
  d.KR = 12;
  d.DWGNAME = "a\" )(\"CAD-ID\" . \"EVIL";
  d.TAG = "t\"(\"NR\" . 99 )";
  const std::string line = MakeFLDstringTKRLine_from_ONE_DIMS(d);
  EXPECT_EQ(line.find("\"CAD-ID\" . \"EVIL"), std::string::npos) << line;
  EXPECT_EQ(ClearStartEndQuotes(fld(line, "CAD-ID")), "-11111.0");
  EXPECT_EQ(fld(line, "NR"), "3");
}

TEST(DimRecordLines, ColumnKeyMaps) {
  EXPECT_EQ(Get_FLD_Name_Via_TKR_Index(1), "NR");
  EXPECT_EQ(Get_FLD_Name_Via_TKR_Index(7), "DNAME");
  EXPECT_EQ(Get_FLD_Name_Via_TKR_Index(11), "CAD-ID");
  EXPECT_EQ(Get_FLD_Name_Via_TKR_Index(12), "");
  EXPECT_EQ(Get_FLD_Name_Via_TKR_Index(0), "");
  EXPECT_EQ(Get_FLD_Name_Via_TTR_Index_NORARZ(0), "IDTTRRAW");
  EXPECT_EQ(Get_FLD_Name_Via_TTR_Index_NORARZ(12), "DNAME");
  EXPECT_EQ(Get_FLD_Name_Via_TTR_Index_NORARZ(18), "TMARTEXTY");
  EXPECT_EQ(Get_FLD_Name_Via_TTR_Index_NORARZ(19), "");
  EXPECT_EQ(Get_FLD_Name_Via_TTR_Index_NORARZ(-1), "");
}

TEST(DimRecordFile, WrittenRecordReadsBack) {
  auto d = freshDrawingDim();
  d.NR = 3;
  d.KR = 12;
  d.DTYPE = 3;
  d.DIR = 0;
  d.NOM = "5 0h7";
  d.BO = "0.1";
  d.HO = "-0.1";
  d.IT = "h7";
  d.METRIX = 12.345f;
  d.DNAME = "a\"1";
  d.DIMTEXTX = 12.5f;
  d.DIMTEXTY = -3.0f;
  d.SEQNO = 0;
  d.TMAR = 4;
  d.ZNAK = 1;
  const std::string line = MakeFLDstringTKRLine_from_ONE_DIMS(d);
  // The third line is empty: reading stops there.
  auto p = writeTemp("back.DIM", line + "\n" + line + "\n\n" + line + "\n");
  ASSERT_EQ(Load_ALL_Dims_and_Biens_From_DIM_File(p.string(), false), 2);
  const auto& r = modelState().DIM_File_Set.at(1);
  EXPECT_EQ(r.NOP, -1000);
  EXPECT_EQ(r.NR, 3);
  EXPECT_EQ(r.KR, 12);
  EXPECT_EQ(r.DTYPE, 3);
  EXPECT_EQ(r.NOM, "50h7");
  EXPECT_EQ(r.BO, "0.1");
  EXPECT_EQ(r.HO, "-0.1");
  EXPECT_EQ(r.IT, "h7");
  EXPECT_EQ(r.DNAME, "a1");
  EXPECT_FLOAT_EQ(r.METRIX, 12.35f);
  EXPECT_FLOAT_EQ(r.DIMTEXTX, 12.5f);
  EXPECT_FLOAT_EQ(r.DIMTEXTY0, -3.0f);
  EXPECT_EQ(r.TMAR, 4);
  EXPECT_EQ(r.BIENBASE, -11111);
  EXPECT_EQ(modelState().DIM_File_First_Oper, -11111);
  std::filesystem::remove(p);
}

TEST(DimRecordFile, MissingFileAndDefaults) {
  EXPECT_EQ(Load_ALL_Dims_and_Biens_From_DIM_File("/nonexistent/x.DIM", false), 0);
  EXPECT_FLOAT_EQ(modelState().DIM_File_Set.minX, 22222.0f);
  // Missing keys take the defaults; a commented name drops the record.
  auto p = writeTemp("defaults.DIM",
                     "((\"NOP\" . 10 )(\"NR\" . 1 )(\"KR\" . 2 )(\"METRIX\" . 5 ))\n"
                     "((\"NOP\" . 10 )(\"DNAME\" . \"*x\" )(\"METRIX\" . 5 ))\n"
                     "((\"NOP\" . 10 )(\"NR\" . 2 )(\"KR\" . 1 )(\"DTYPE\" . 3 )(\"NOM\" . \"20\" ))\n");
  ASSERT_EQ(Load_ALL_Dims_and_Biens_From_DIM_File(p.string(), true), 2);
  const auto& a = modelState().DIM_File_Set.at(1);
  EXPECT_EQ(a.DTYPE, -11111);
  EXPECT_EQ(a.ZNAK, 0);
  EXPECT_EQ(a.BIENBASE, 0);
  EXPECT_FLOAT_EQ(a.DIMTEXTX, 0.0f);
  EXPECT_EQ(modelState().DIM_File_First_Oper, 10);
  // The second record has no METRIX: it takes that of the same surface pair.
  EXPECT_FLOAT_EQ(modelState().DIM_File_Set.at(2).METRIX, 0.0f);  // an absent METRIX reads as 0 (set)
  std::filesystem::remove(p);
}

TEST(DimRecordFile, TooManyRecordsFailsWithoutOverrun) {
  std::string text;
  for (int i = 0; i < 1601; ++i) text += "((\"NOP\" . -1000 )(\"METRIX\" . 1 ))\n";
  auto p = writeTemp("many.DIM", text);
  vz::os::LogCapture log;
  EXPECT_EQ(Load_ALL_Dims_and_Biens_From_DIM_File(p.string(), true), DIM_LOAD_CAPACITY_ERROR);
  EXPECT_EQ(modelState().DIM_File_Set.count, 1600);
  EXPECT_TRUE(log.contains("1600"));
  std::filesystem::remove(p);
}

TEST(SurfaceLookups, OnTheSurfacesModel) {
  resetModelState();
  auto& m = modelState().DETAIL_SURF_GRID_Model;
  m.Count = 2;
  m.SurfIDs[0] = 1;
  m.SurfDirs[0] = 1;
  m.SurfTypes[0] = 1;
  m.SurfIDs[1] = 2;
  m.SurfDirs[1] = 2;
  m.SurfTypes[1] = 7;
  m.X1[1] = 1.5f;
  m.Y1[1] = 2;
  m.X2[1] = 3;
  m.Y2[1] = -4.25f;
  EXPECT_EQ(Get_SurfIndex_Via_SurfID(2), 2);
  EXPECT_EQ(Get_SurfIndex_Via_SurfID(5), -11111);
  EXPECT_EQ(Get_SurfDir_Via_SurfID(5), -11111);
  EXPECT_FLOAT_EQ(Get_SurfLine_Via_SurfID(5).x1, -11111.0f);
  EXPECT_EQ(Set_SurfLine_Via_SurfID(5, TSegment{0, 0, 1, 1}), -11111);
  const auto lines = Make_CTR_SurfLines_via_DETAIL_SURF_GRID_Model();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1],
            "      2      2 -11111      7      1 -11111 -11111       1.5000           2.0000"
            "           3.0000          -4.2500");

  vz::os::LogCapture log;
  TDimensionAndBienItemsSetArr dims(3);
  dims[0].NR = 1, dims[0].KR = 2, dims[0].DIR = 9;
  dims[1].NR = 2, dims[1].KR = 2;
  dims[2].NR = 2, dims[2].KR = 77, dims[2].DIR = 9;
  Set_Dims_DIR_Via_Surfs(dims);
  EXPECT_EQ(dims[0].DIR, 9);
  EXPECT_EQ(dims[1].DIR, 2);
  EXPECT_EQ(dims[2].DIR, 9);
  EXPECT_TRUE(log.contains("ERR0 dim DIRs:1:1   2:2"));
  EXPECT_TRUE(log.contains("ERR1 dim DIRs:2:2   77:-11111"));
  resetModelState();
}

TEST(DimSetBounds, WidenedByDrawnDimensions) {
  auto p = writeTemp("bounds.DIM",
                     "((\"NOP\" . -1000 )(\"DTYPE\" . 3 )(\"NR\" . 1 )(\"KR\" . 2 )(\"METRIX\" . 5 ))\n"
                     "((\"NOP\" . -1000 )(\"DTYPE\" . 77 )(\"NR\" . 1 )(\"KR\" . 99 )(\"METRIX\" . 5 ))\n");
  ASSERT_EQ(Load_ALL_Dims_and_Biens_From_DIM_File(p.string(), true), 2);
  modelState().CTR_Contours_Model = TSurfAndCTRdef{};
  EXPECT_EQ(Calc_DIMs_BoundRect_via_CTR_Surfs(), -1);
  auto line = [](int id, int oper, float x1, float y1, float x2, float y2) {
    TCTRline l;
    l.sID = id;
    l.sOper = oper;
    l.x1 = x1, l.y1 = y1, l.x2 = x2, l.y2 = y2;
    return l;
  };
  // Two vertical faces at x = 0 and x = 40, 20 high; the dimension line 5 above.
  modelState().CTR_Contours_Model.SurfIDs = {1, 2};
  modelState().CTR_Contours_Model.Lines = {line(1, -1000, 0, 0, 0, 20), line(2, -1000, 40, 0, 40, 20),
                                           line(2, 5, 41, 0, 41, 20)};
  modelState().CTR_Contours_Model.MaxX = 50;
  EXPECT_EQ(Calc_DIMs_BoundRect_via_CTR_Surfs(), 0);
  EXPECT_FLOAT_EQ(modelState().DIM_File_Set.minX, 0.0f);
  EXPECT_FLOAT_EQ(modelState().DIM_File_Set.maxX, 40.0f);
  EXPECT_FLOAT_EQ(modelState().DIM_File_Set.maxY, 20.0f);
  // The board's picture spans both rectangles: the dimensions' 0..40 x 0..20
  // and the contour's -3..50 x -2..10 give -3..50 x -2..20.
  modelState().CTR_Contours_Model.MinX = -3;
  modelState().CTR_Contours_Model.MinY = -2;
  modelState().CTR_Contours_Model.MaxY = 10;
  float a = 0, b = 0, c = 0, d = 0;
  Get_CTR_and_DIMs_BoundRect(a, b, c, d);
  EXPECT_FLOAT_EQ(a, -3.0f);
  EXPECT_FLOAT_EQ(b, -2.0f);
  EXPECT_FLOAT_EQ(c, 50.0f);
  EXPECT_FLOAT_EQ(d, 20.0f);
  EXPECT_EQ(Get_CTRLine_Index_Via_SurfID_and_OperID(2, 5), 3);
  EXPECT_EQ(Get_CTRLine_Index_Via_SurfID_and_OperID(2, 7), -11111);
  EXPECT_FLOAT_EQ(Get_OperSurfLine_Via_SurfID_and_OperID(2, 5).x1, 41.0f);
  // A dimension to a surface the contour does not know.
  modelState().CTR_Contours_Model.SurfIDs = {1};
  EXPECT_EQ(Calc_DIMs_BoundRect_via_CTR_Surfs(), 1);
  resetModelState();
  std::filesystem::remove(p);
}

namespace {

// The test's own reader of a record line: pairs ("KEY" . value ), a value
// either in double quotes (to the next quote) or bare (to a blank, a tab or
// a parenthesis); nullopt when the line is not such a list of pairs.
std::optional<std::vector<std::pair<std::string, std::string>>> ownPairs(const std::string& line) {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::size_t i = 0;
  auto expect = [&](const std::string& s) {
    if (line.compare(i, s.size(), s) != 0) return false;
    i += s.size();
    return true;
  };
  if (!expect("(")) return std::nullopt;
  while (i < line.size() && line[i] == '(') {
    if (!expect("(\"")) return std::nullopt;
    const std::size_t keyEnd = line.find('"', i);
    if (keyEnd == std::string::npos) return std::nullopt;
    std::string key = line.substr(i, keyEnd - i);
    i = keyEnd + 1;
    if (!expect(" . ")) return std::nullopt;
    std::string value;
    if (i < line.size() && line[i] == '"') {
      const std::size_t end = line.find('"', i + 1);
      if (end == std::string::npos) return std::nullopt;
      value = line.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      const std::size_t end = line.find_first_of(" \t()", i);
      if (end == std::string::npos) return std::nullopt;
      value = line.substr(i, end - i);
      i = end;
    }
    if (!expect(" )")) return std::nullopt;
    pairs.emplace_back(std::move(key), std::move(value));
  }
  if (!expect(")") || i != line.size()) return std::nullopt;
  return pairs;
}

}  // namespace

// A value of a key written bare is quoted when it holds a character at which
// a reader ends a bare value (a blank, a tab, a parenthesis), so that the
// line reads back whole: every pair, the value as it was. Other bare values
// stay bare. The lines are spelled out by hand.
TEST(DimRecordLines, ABareValueThatWouldEndEarlyIsQuoted) {
  struct Case {
    std::string value;
    std::string line;
  };
  const Case cases[] = {
      {"a)b", "((\"NOP\" . 5 )(\"TAG\" . \"a)b\" )(\"KR\" . 3 ))"},
      {"x)", "((\"NOP\" . 5 )(\"TAG\" . \"x)\" )(\"KR\" . 3 ))"},
      {"(x", "((\"NOP\" . 5 )(\"TAG\" . \"(x\" )(\"KR\" . 3 ))"},
      {"Шейка 1", "((\"NOP\" . 5 )(\"TAG\" . \"Шейка 1\" )(\"KR\" . 3 ))"},
      {"a\tb", "((\"NOP\" . 5 )(\"TAG\" . \"a\tb\" )(\"KR\" . 3 ))"},
      {"Шейка", "((\"NOP\" . 5 )(\"TAG\" . Шейка )(\"KR\" . 3 ))"},
      {"-11111.0", "((\"NOP\" . 5 )(\"TAG\" . -11111.0 )(\"KR\" . 3 ))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string line = MakeFLDstringLine({Make_FLDS("NOP", 5), Make_FLDS("TAG", c.value), Make_FLDS("KR", 3)});
    EXPECT_EQ(line, c.line);
    const auto pairs = ownPairs(line);
    ASSERT_TRUE(pairs.has_value()) << line;
    EXPECT_EQ(*pairs, (std::vector<std::pair<std::string, std::string>>{{"NOP", "5"}, {"TAG", c.value}, {"KR", "3"}}));
  }
}

// A dimension of a layer (a treatment or a coating: types 200..398 and
// 400..598) has no line of its own to place: it takes no step and does not
// count when the steps of the other dimensions without a place are chosen.
// The two plain ones (20 and 10 apart by a ratio 2, not over 100) step by
// -2 from -2: 10 at -4, 20 at -6; a layer of 0.05 counted would make the
// ratio 400 and the step -1.
// A dimension of one operation without its line's place takes the place a
// later operation gives the same pair of surfaces (1-2 and 2-1 alike): the
// places are filled from the pairs once the whole file is read, and only
// what is left unset is stepped. Here operation 10's 1-2 takes 7 from
// operation 20's 2-1; 1-3 and operation 20's 3-4 have no pair with a place
// and get the stepped places, -4 and -6 by their nominals (steps of -2: the
// nominals lie within a ratio of 100).
TEST(DimRecordFile, APlaceOfALaterOperationsSamePairIsTakenBeforeTheStepping) {
  auto p = writeTemp("pairs.DIM",
                     "((\"NOP\" . 10 )(\"DIR\" . 1 )(\"NR\" . 1 )(\"KR\" . 2 )(\"DTYPE\" . 3 )(\"NOM\" . \"20\" )(\"METRIX\" . \"x\" ))\n"
                     "((\"NOP\" . 10 )(\"DIR\" . 1 )(\"NR\" . 1 )(\"KR\" . 3 )(\"DTYPE\" . 3 )(\"NOM\" . \"10\" )(\"METRIX\" . \"x\" ))\n"
                     "((\"NOP\" . 20 )(\"DIR\" . 1 )(\"NR\" . 2 )(\"KR\" . 1 )(\"DTYPE\" . 3 )(\"NOM\" . \"20\" )"
                     "(\"METRIX\" . 7 ))\n"
                     "((\"NOP\" . 20 )(\"DIR\" . 1 )(\"NR\" . 3 )(\"KR\" . 4 )(\"DTYPE\" . 3 )(\"NOM\" . \"15\" )"
                     "(\"METRIX\" . \"x\" ))\n");
  ASSERT_EQ(Load_ALL_Dims_and_Biens_From_DIM_File(p.string(), true), 4);
  EXPECT_FLOAT_EQ(modelState().DIM_File_Set.at(1).METRIX, 7.0f);
  EXPECT_FLOAT_EQ(modelState().DIM_File_Set.at(3).METRIX, 7.0f);
  // 1-3 (10) and 3-4 (15), by their nominals: the first two stepped places.
  EXPECT_FLOAT_EQ(modelState().DIM_File_Set.at(2).METRIX, -4.0f);
  EXPECT_FLOAT_EQ(modelState().DIM_File_Set.at(4).METRIX, -6.0f);
  std::filesystem::remove(p);
}

TEST(DimRecordFile, LayerDimensionsTakeNoPartInTheSteppedPlaces) {
  for (int layer : {200, 398, 400, 598}) {
    SCOPED_TRACE(layer);
    const std::string rec = "((\"NOP\" . 10 )(\"DIR\" . 1 )(\"METRIX\" . \"x\" )";
    auto p = writeTemp("layers.DIM", rec + "(\"NR\" . 1 )(\"KR\" . 2 )(\"DTYPE\" . 3 )(\"NOM\" . \"20\" ))\n" + rec +
                                         "(\"NR\" . 1 )(\"KR\" . 3 )(\"DTYPE\" . 3 )(\"NOM\" . \"10\" ))\n" + rec +
                                         "(\"NR\" . 4 )(\"KR\" . 5 )(\"DTYPE\" . " + std::to_string(layer) +
                                         " )(\"NOM\" . \"0.05\" ))\n");
    ASSERT_EQ(Load_ALL_Dims_and_Biens_From_DIM_File(p.string(), true), 3);
    EXPECT_FLOAT_EQ(modelState().DIM_File_Set.at(1).METRIX, -6.0f);
    EXPECT_FLOAT_EQ(modelState().DIM_File_Set.at(2).METRIX, -4.0f);
    EXPECT_FALSE(isSetReal(modelState().DIM_File_Set.at(3).METRIX));
    std::filesystem::remove(p);
  }
}
