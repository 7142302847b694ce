// A tag is the user's text and may hold a blank ("Шейка 1") or a
// parenthesis. Written bare, such a value would end at the blank and the
// whole record would be refused by the readers, so the dimension would be
// lost on the exchange import and on the board's save. The expected pairs
// are spelled out by hand.

#include "workbench/cad/expcad_dims.h"
#include "workbench/cad/tests/cad_test_env.h"
#include "workbench/model/dim_records.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/part_contour.h"
#include "workbench/model/part_records.h"

#include <algorithm>

using namespace vz::cad;
using namespace vz::cad::testing;
using namespace vz::model;

namespace {

struct TagCase {
  const char* tag;
  const char* pair;  ///< the pair as the line must hold it
};

const TagCase kTags[] = {
    {"Т1", "(\"TAG\" . Т1 )"},                // no blank: bare, as always
    {"Шейка 1", "(\"TAG\" . \"Шейка 1\" )"},  // a blank: quoted
    {"a(b)", "(\"TAG\" . \"a(b)\" )"},        // parentheses end a bare value too
    {"x\ty", "(\"TAG\" . \"x\ty\" )"},        // so does a tab
    {"о \"к\" 2", "(\"TAG\" . \"о к 2\" )"},  // the value's own quotes are dropped, as ever
    {"", "(\"TAG\" .  )"},                    // empty: bare and empty
};

std::string cellOf(const TRowValues& row, int col) {
  for (const auto& p : row)
    if (p.ColIndex == col) return p.CellText;
  return "<none>";
}

std::string withoutQuotes(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '"'), s.end());
  return s;
}

}  // namespace

struct RecordTags : CadGridsEnv {
  void SetUp() override {
    CadGridsEnv::SetUp();
    add(surf, {"", "1", "ЛВ", "1", "", "", "0", "0", "0", "10"});
    add(surf, {"", "2", "ПР", "1", "", "", "30", "0", "30", "10"});
  }
  void TearDown() override {
    for (auto& g : modelState().TABLE_GRIDS) g = nullptr;
    CadGridsEnv::TearDown();
  }
  static void add(GridModel& g, const std::vector<std::string>& cells) {
    const int r = g.rowCount();
    g.setRowCount(r + 1);
    for (std::size_t c = 0; c < cells.size(); ++c) g.setCell(static_cast<int>(c), r, cells[c]);
  }
};

TEST_F(RecordTags, ATagWithABlankIsQuotedAndTheRecordReadsWholeOnBothRoads) {
  const fs::path work = fs::path(modelState().CURRENT_VORz_Files.WorkDir);
  fs::create_directories(work);
  for (const TagCase& c : kTags) {
    SCOPED_TRACE(c.tag);
    TDimensionAndBienItemSet d;
    Init_DimensionAndBienItemSet(d);
    d.NOP = DRAWING_OPER, d.DTYPE = 3, d.NR = 1, d.KR = 2, d.DIR = 0, d.NOM = "30", d.ZNAK = 1, d.ROWID = 1;
    d.TAG = c.tag;
    // Both writers that carry a tag: the drawing line and the blank's line.
    for (const std::string& line : {MakeFLDstringTKRLine_from_ONE_DIMS(d), MakeFLDstringTKRLine_from_ONE_DIMS_for_ZAG_OPER(d)}) {
      EXPECT_NE(line.find(c.pair), std::string::npos) << line;
      ExpCADRecord rec;
      ASSERT_EQ(readExpCADRecord(line, rec), "") << line;
      EXPECT_EQ(rec.value("TAG"), withoutQuotes(c.tag));
      EXPECT_EQ(rec.value("NR"), "1");
      EXPECT_EQ(rec.value("KR"), "2") << "the pairs after the tag are read too";
      EXPECT_EQ(ClearStartEndQuotes(fld(line, "NOM")), "30");
    }

    // The exchange import: the CAD side hands the line back in its exchange file.
    const std::string exchange = (work / std::string(EXPCAD_FileName)).string();
    writeText(exchange, MakeFLDstringTKRLine_from_ONE_DIMS(d) + "\n");
    TGridValues rows;
    Load_TKR_Dims_From_expCAD_To_GridValues(rows, exchange, TKR_Column_List());
    ASSERT_EQ(rows.size(), 2u) << "the dimension and the closing empty row";
    EXPECT_EQ(cellOf(rows[0], 1), "1");
    EXPECT_EQ(cellOf(rows[0], 2), "2");
    EXPECT_EQ(cellOf(rows[0], 3), "30");

    // The board's road: the drawing table written into the dimension file
    // the board is built from, read whole by the record reader of the
    // board's save.
    tkr.setRowCount(1);
    add(tkr, {"", "1", "2", "30", "", "", "", c.tag});
    const std::string boardDim = (work / "board.DIM").string();
    ASSERT_EQ(Make_DIM_File_via_GTKR_GTTR(boardDim, false), 1);
    const std::string written = readText(boardDim);
    EXPECT_NE(written.find(c.pair), std::string::npos) << written;
    rows.clear();
    Load_TKR_Dims_From_expCAD_To_GridValues(rows, boardDim, TKR_Column_List());
    ASSERT_EQ(rows.size(), 2u) << written;
    EXPECT_EQ(cellOf(rows[0], 1), "1");
    EXPECT_EQ(cellOf(rows[0], 2), "2");
  }
  EXPECT_FALSE(dialogs.saw("не загружена")) << "no record refused";
}
