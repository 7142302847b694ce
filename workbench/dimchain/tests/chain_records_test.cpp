// The record files of the chain module read back what it writes: a
// dimension record, a link of a chain sketch and a surface line of a sketch
// contour, each with every field set to a value of its own, so a field that
// the writer or the reader drops fails the whole-record comparison.

#include "workbench/dimchain/chain_sketch.h"
#include "workbench/dimchain/dimchain_state.h"
#include "workbench/dimchain/tests/chain_test_util.h"
#include "workbench/model/dim_records.h"

#include <sstream>

using namespace vz::dimchain;
using vz::dimchain::testing::ChainTest;

TEST_F(ChainTest, DimensionRecordRoundTripKeepsEveryField) {
  const struct {
    const char* label;
    std::int32_t NOP, DTYPE, NR, KR, DIR, ZNAK;
    const char *DNAME, *NOM, *BO, *HO, *IT;
    float METRIX;
    const char *DWGNAME, *CAD_ID;
  } rows[] = {
      {"drawing dimension", -1000, 3, 4, 9, 1, -1, "A7", "12.5", "0.1", "-0.2", "12", 17.25f, "shaft.dwg", "C1"},
      {"operation dimension", 15, 5, 11, 2, 2, 1, "Размер 2", "@40", "0.05", "0", "9", -3.5f, "вал_0015.dwg", "C2"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.label);
    T_DimensionItemSet d;
    d.NOP = r.NOP;
    d.DNAME = r.DNAME;
    d.DTYPE = r.DTYPE;
    d.NR = r.NR;
    d.KR = r.KR;
    d.DIR = r.DIR;
    d.NOM = r.NOM;
    d.ZNAK = r.ZNAK;
    d.BO = r.BO;
    d.HO = r.HO;
    d.IT = r.IT;
    d.METRIX = r.METRIX;
    d.DWGNAME = r.DWGNAME;
    d.CAD_ID = r.CAD_ID;
    const std::string line = MakeFLDstringTKRLine_from_ONE_DIMS(d);
    const std::string file = put("r.DIM", line + "\n");
    T_arrDimensionItemSet back;
    Load_Oper_Dims_From_DIM_File(file, r.NOP, back);
    ASSERT_EQ(back.size(), 1u);
    // What the record does not carry: the reader takes deviations as fixed
    // when either is given, the tag comes from its own key (not written
    // here) and the CAD identifier is written for the CAD side only.
    T_DimensionItemSet want = d;
    want.PrefixedTolerance = true;
    want.CAD_ID.clear();
    EXPECT_EQ(back[0], want);
    EXPECT_EQ(vz::model::ClearStartEndQuotes(vz::model::fld(line, "CAD-ID")), r.CAD_ID);
  }
}

TEST_F(ChainTest, SketchLinkRecordRoundTripKeepsEveryField) {
  const struct {
    const char* label;
    std::int32_t NR, KR, coef, DTYPE, dir;
    float nom, ES, EI;
    const char* name;
    bool closing;
    const char *NOM, *BO, *HO;
  } rows[] = {
      {"increasing link", 3, 8, 1, 2, 1, 25.5f, 0.125f, -0.25f, "A1", false, "25.500", "0.125", "-0.250"},
      {"decreasing link", 9, 4, -1, 6, 2, 7.75f, 0.5f, 0.375f, "F2", false, "-7.750", "0.500", "0.375"},
      {"closing link", 1, 5, 1, 3, 1, 40, 0.3f, -0.1f, "Z0", true, "@40.000", "0.300", "-0.100"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.label);
    T_DimensionChain link;
    link.NR = r.NR;
    link.KR = r.KR;
    link.coef = r.coef;
    link.DTYPE = r.DTYPE;
    link.nom = r.nom;
    link.ES = r.ES;
    link.EI = r.EI;
    link.name = r.name;
    dimchainState().sketch.inc = 0;
    dimchainState().sketch.dec = 0;
    std::ostringstream out;
    Write_DimsChain_DIM_Line(out, r.dir, link, r.closing);
    const float level = r.coef < 0 ? dimchainState().sketch.dec : dimchainState().sketch.inc;
    T_arrDimensionItemSet back;
    Load_Oper_Dims_From_DIM_File(put("s.DIM", out.str()), -1000, back);
    ASSERT_EQ(back.size(), 1u);
    T_DimensionItemSet want;
    want.NOP = -1000;
    want.DNAME = r.name;
    want.DTYPE = r.DTYPE;
    want.NR = r.NR;
    want.KR = r.KR;
    want.DIR = r.dir;
    want.NOM = r.NOM;
    want.ZNAK = r.coef;
    want.BO = r.BO;
    want.HO = r.HO;
    want.METRIX = level;
    want.TAG = r.name;
    want.PrefixedTolerance = true;
    EXPECT_EQ(back[0], want);
  }
}

TEST_F(ChainTest, SketchSurfaceLineRoundTripKeepsEveryField) {
  const struct {
    std::int32_t surf, dir, contour, type, defined, field6, lineNo;
    float X1, Y1, X2, Y2;
  } rows[] = {
      {12, 2, 3, 7, 257, 5, 1, 1.5f, -2.25f, 100, 40},
      {4, 1, 1, 4, 0, -11111, 0, -0.125f, 8.75f, 120.5f, 0.0625f},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.surf);
    T_SURFline s{r.surf, r.dir, r.contour, r.type, r.defined, r.field6, r.lineNo, r.X1, r.Y1, r.X2, r.Y2};
    std::ostringstream ctr;
    Write_CTR_operHeader_Line(ctr, 200, 50, 15, 1);
    Write_CTR_SurfLine(ctr, s);
    T_arrSURFlines back;
    TIntArr ids;
    Load_Oper_SURFlines_From_CTR_File(put("s.CTR", ctr.str()), 15, back, ids);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], s);
    EXPECT_EQ(ids, TIntArr{r.surf});
  }
}
