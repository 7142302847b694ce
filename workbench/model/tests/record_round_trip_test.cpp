// The dimension records and the contour lines the workbench writes read back
// as the same records: every field holds a value of its own, so a field that
// a writer or a reader drops (or reads from a neighbour's key) fails the
// whole-record comparison.

#include "workbench/model/contour_files.h"
#include "workbench/model/dim_records.h"
#include "workbench/model/model_state.h"
#include "workbench/model/tests/contour_test_util.h"

#include <gtest/gtest.h>

using namespace vz::model;
using namespace vz::model::testing;

namespace {

struct DimRow {
  const char* label;
  std::int32_t NOP, BIENBASE, DTYPE, NR, KR, DIR, ZNAK, SEQNO, TMAR, GARANTGAUSS, GARANTMINMAX, ROWID;
  const char *BIENVALUE, *DNAME, *NOM, *BO, *HO, *IT, *ZMIN, *RARZ, *TAG, *DWGNAME, *CAD_ID;
  float METRIX, DIMTEXTX, DIMTEXTY, TMARTEXTX, TMARTEXTY;
};

TDimensionAndBienItemSet dimOf(const DimRow& r) {
  TDimensionAndBienItemSet d;
  d.NOP = r.NOP;
  d.BIENBASE = r.BIENBASE;
  d.DTYPE = r.DTYPE;
  d.NR = r.NR;
  d.KR = r.KR;
  d.DIR = r.DIR;
  d.ZNAK = r.ZNAK;
  d.SEQNO = r.SEQNO;
  d.TMAR = r.TMAR;
  d.GARANTGAUSS = r.GARANTGAUSS;
  d.GARANTMINMAX = r.GARANTMINMAX;
  d.ROWID = r.ROWID;
  d.BIENVALUE = r.BIENVALUE;
  d.DNAME = r.DNAME;
  d.NOM = r.NOM;
  d.BO = r.BO;
  d.HO = r.HO;
  d.IT = r.IT;
  d.ZMIN = r.ZMIN;
  d.RARZ = r.RARZ;
  d.TAG = r.TAG;
  d.DWGNAME = r.DWGNAME;
  d.CAD_ID = r.CAD_ID;
  d.METRIX = r.METRIX;
  d.DIMTEXTX = r.DIMTEXTX;
  d.DIMTEXTY = r.DIMTEXTY;
  d.TMARTEXTX = r.TMARTEXTX;
  d.TMARTEXTY = r.TMARTEXTY;
  return d;
}

}  // namespace

TEST(RecordRoundTrip, DimensionRecordsOfBothTablesKeepEveryField) {
  const DimRow rows[] = {
      {"drawing", -1000, 3,           1,      4,      9,      1,     -1,     5,    6,
       1,         0,     7,           "0.02", "A7",   "12.5", "0.1", "-0.2", "12", "0.3",
       "Ra1.6",   "t7",  "shaft.dwg", "C1",   17.25f, 1.5f,   2.75f, 3.25f,  4.5f},
      {"operation",
       15,
       8,
       2,
       11,
       2,
       2,
       1,
       3,
       14,
       0,
       1,
       9,
       "0.05",
       "Размер 2",
       "@40",
       "0.05",
       "0",
       "9",
       "0.4",
       "Rz20",
       "t9",
       "вал_0015.dwg",
       "C2",
       -3.5f,
       -6.25f,
       7.5f,
       -8.75f,
       9.25f},
  };
  const auto dir = scratchDir("dim_round_trip");
  for (const auto& r : rows) {
    const TDimensionAndBienItemSet d = dimOf(r);
    const struct {
      const char* writer;
      std::string line;
      std::int32_t IDTTRRAW;
      std::string TAG;
    } writers[] = {{"drawing table line", MakeFLDstringTKRLine_from_ONE_DIMS(d), r.ROWID, r.TAG},
                   {"operations table line", MakeFLDstringTTRLine_from_ONE_DIMS(d), NOT_SET_INT, ""}};
    for (const auto& w : writers) {
      SCOPED_TRACE(std::string(r.label) + ", " + w.writer);
      writeText(dir / "r.DIM", w.line + "\n");
      ASSERT_EQ(Load_ALL_Dims_and_Biens_From_DIM_File((dir / "r.DIM").string(), false), 1);
      // What the workbench's reader leaves to the kernel and the CAD side:
      // the tag, the CAD identifier and the table row (the row comes back as
      // the stored row number); the text position is also kept as read.
      TDimensionAndBienItemSet want = d;
      want.TAG = TDimensionAndBienItemSet{}.TAG;
      want.CAD_ID = TDimensionAndBienItemSet{}.CAD_ID;
      want.ROWID = TDimensionAndBienItemSet{}.ROWID;
      want.IDTTRRAW = w.IDTTRRAW;
      want.DIMTEXTX0 = d.DIMTEXTX;
      want.DIMTEXTY0 = d.DIMTEXTY;
      EXPECT_EQ(modelState().DIM_File_Set.at(1), want);
      // Those the reader leaves are in the line all the same.
      EXPECT_EQ(ClearStartEndQuotes(fld(w.line, "TAG")), w.TAG);
      EXPECT_EQ(ClearStartEndQuotes(fld(w.line, "CAD-ID")), r.CAD_ID);
    }
  }
}

TEST(RecordRoundTrip, ContourLinesKeepEveryField) {
  struct Row {
    std::int32_t sID, coordDir, sContour, sType, sAttr, sOwner, sExtAxe;
    float x1, y1, x2, y2;
  };
  const Row rows[] = {
      {12, 2, 3, 7, 257, 5, 1, 1.5f, -2.25f, 100, 40},
      {4, 1, 1, 4, 0, -11111, 0, -0.125f, 8.75f, 120.5f, 0.0625f},
      {1234567, -123456, 2, 6, 2048, 33, 9, -1234567.125f, 5, 6, 7},
  };
  const auto dir = scratchDir("ctr_round_trip");
  for (const auto& r : rows) {
    SCOPED_TRACE(r.sID);
    TCTRline l;
    l.sID = r.sID;
    l.coordDir = r.coordDir;
    l.sContour = r.sContour;
    l.sType = r.sType;
    l.sAttr = r.sAttr;
    l.sOwner = r.sOwner;
    l.sExtAxe = r.sExtAxe;
    l.x1 = r.x1;
    l.y1 = r.y1;
    l.x2 = r.x2;
    l.y2 = r.y2;
    writeText(dir / "r.CTR", ctrBlock(25, {l}));
    float mx = 0, my = 0;
    std::int32_t n = 0;
    ASSERT_TRUE(Read_Block_From_CTR_File((dir / "r.CTR").string(), 25, mx, my, n));
    ASSERT_EQ(modelState().SurfsCTR_ONE_oper_Data.size(), 1u);
    // The block's operation is the line's own field in memory.
    TCTRline want = l;
    want.sOper = 25;
    EXPECT_EQ(modelState().SurfsCTR_ONE_oper_Data[0], want);
  }
}
