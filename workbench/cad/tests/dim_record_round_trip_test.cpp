// Dimension records written for the CAD side and read back the way the CAD
// exchange reads them: every record type (drawing, blank, operation, control
// operation; linear, diameter, runout, treated surface) and every field
// comes back with the value it was given, into the table columns the
// readers fill. The expected values are the ones set, written out by hand.

#include "workbench/cad/expcad_dims.h"
#include "workbench/cad/tests/cad_test_env.h"
#include "workbench/model/dim_records.h"
#include "workbench/model/part_records.h"

#include <cmath>
#include <map>
#include <optional>

using namespace vz::cad;
using namespace vz::cad::testing;
using namespace vz::model;

namespace {

// The base of the drawing cases, which copy it and change only what matters to them. Its ZNAK of
// -1 turns the nominal into "-25.5", so copies that expect no minus set it to 1.
TDimensionAndBienItemSet drawingRecord() {
  TDimensionAndBienItemSet d;
  d.NOP = -1000;
  d.DTYPE = 3;
  d.NR = 5;
  d.KR = 3;
  d.DIR = 0;
  d.NOM = "25.5";
  d.ZNAK = -1;
  d.BO = "0.1";
  d.HO = "-0.05";
  d.DNAME = "Размер А";
  d.TAG = "Т1";  // a tag holding a blank is written unquoted, which the CAD reader refuses
  // The real values here and in the operation record are exact in binary, so a difference on
  // reading back comes from the text between, not from the float.
  d.METRIX = 12.5f;
  d.DWGNAME = "чертеж вала.dwg";
  d.CAD_ID = "id-7";
  d.DIMTEXTX = 10.25f;
  d.DIMTEXTY = -3.5f;
  d.ROWID = 4;
  d.SEQNO = 0;
  d.TMAR = 2;
  return d;
}

// The number chooses the kind of record: 0 is the blank, a positive one an operation and a
// negative one its control operation, so -10 is read back as "10K".
TDimensionAndBienItemSet operationRecord(std::int32_t nop) {
  TDimensionAndBienItemSet d;
  d.NOP = nop;
  d.DTYPE = 4;
  d.NR = 6;
  d.KR = 2;
  d.DIR = 1;
  // The nominal already has its type's letter and must come back as "D31.2", not with a second D.
  d.NOM = "D31.2";
  d.ZNAK = 1;
  d.BO = "0";
  d.HO = "-0.25";
  d.IT = "12";
  d.ZMIN = "1.05";
  d.BIENBASE = 6;
  d.BIENVALUE = "0.03";
  // Fills two columns: 12 holds the name whole, 0 holds it without its second and third
  // characters, "D3".
  d.DNAME = "D1.3";
  d.METRIX = -7.5f;
  d.DWGNAME = "оп 10.dwg";
  d.CAD_ID = "c-10";
  d.DIMTEXTX = 1.5f;
  d.DIMTEXTY = 2.25f;
  d.TMARTEXTX = 3.75f;
  d.TMARTEXTY = -4.5f;
  d.SEQNO = 1;
  d.TMAR = 3;
  return d;
}

struct Case {
  const char* what;
  TDimensionAndBienItemSet record;
  bool drawing;                                  ///< written as a drawing line, else as an operation's
  // Only the columns listed are compared; the short cases name just those in which they differ
  // from the full ones.
  std::map<int, std::string> cells;              ///< table column -> text read back
  // Kept apart from the texts because the number of decimals written is not part of what is
  // tested.
  std::map<int, double> reals;                   ///< table column -> number read back
};

std::string cellOf(const TRowValues& row, int col) {
  for (const auto& p : row)
    if (p.ColIndex == col) return p.CellText;
  return "<none>";
}

}  // namespace

struct DimRecordRoundTrip : CadEnv {};

TEST_F(DimRecordRoundTrip, EveryRecordTypeAndFieldComesBackIntoItsColumn) {
  auto diameter = drawingRecord();
  diameter.DTYPE = 4, diameter.NR = 6, diameter.KR = 2, diameter.DIR = 1, diameter.NOM = "30", diameter.ZNAK = 1;
  auto runout = drawingRecord();
  runout.DTYPE = 7, runout.NOM = "0.05", runout.ZNAK = 1;
  auto treated = drawingRecord();
  // The surface column holds KR plus a shift taken from the type: 3 with type 205 gives 208, 3
  // with type 200 gives 203, while type 150 leaves the 3 alone.
  treated.DTYPE = 205, treated.KR = 3, treated.NOM = "0.2", treated.ZNAK = 1;
  auto type200 = treated;
  type200.DTYPE = 200;
  auto type150 = treated;
  type150.DTYPE = 150;
  auto quoted = drawingRecord();
  // A quote inside a value would end it early in the record line, so the name is expected back
  // without its quotes, as "a b.dwg".
  quoted.DWGNAME = "a \"b\".dwg", quoted.ZNAK = 1;
  auto blank = operationRecord(0);
  // The signed grade must survive as text, and the empty allowance must come back as an empty
  // cell.
  blank.IT = "+15", blank.ZMIN = "";
  auto coated = operationRecord(15);
  // The same shift in an operation's line: surface 5 with type 405 is read back as 410, and the
  // nominal gets no letter.
  coated.DTYPE = 405, coated.NR = 1, coated.KR = 5, coated.DIR = 0, coated.NOM = "0.02";
  const Case cases[] = {
      {"drawing, linear, negative",
       drawingRecord(),
       true,
       {{1, "5"}, {2, "3"}, {3, "-25.5"}, {4, "0.1"}, {5, "-0.05"}, {7, "Размер А"}, {8, "чертеж вала.dwg"},
        {11, "id-7"}},
       {{6, 12.5}, {9, 10.25}, {10, -3.5}}},
      {"drawing, diameter", diameter, true, {{1, "6"}, {2, "2"}, {3, "D30"}}, {}},
      {"drawing, runout", runout, true, {{3, "b0.05"}}, {}},
      {"drawing, treated surface", treated, true, {{2, "208"}, {3, "0.2"}}, {}},
      {"drawing, type 200: shifted", type200, true, {{2, "203"}}, {}},
      {"drawing, type 150: not shifted", type150, true, {{2, "3"}}, {}},
      {"drawing, quotes in the texts", quoted, true, {{8, "a b.dwg"}}, {}},
      {"operation",
       operationRecord(10),
       false,
       {{1, "10"}, {2, "6"}, {3, "0.03"}, {4, "6"}, {5, "2"}, {6, "D31.2"}, {7, "0"}, {8, "-0.25"}, {9, "12"},
        {10, "1.05"}, {0, "D3"}, {12, "D1.3"}, {13, "оп 10.dwg"}, {16, "c-10"}},
       {{11, -7.5}, {14, 1.5}, {15, 2.25}, {17, 3.75}, {18, -4.5}}},
      {"control operation", operationRecord(-10), false, {{1, "10K"}, {6, "D31.2"}}, {}},
      {"blank", blank, false, {{1, "0"}, {9, "+15"}, {10, ""}}, {}},
      {"operation, coated surface", coated, false, {{4, "1"}, {5, "410"}, {6, "0.02"}}, {}},
  };
  const std::string file = (fs::path(modelState().CURRENT_VORz_Files.WorkDir) / "round_trip.DIM").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string line = c.drawing ? MakeFLDstringTKRLine_from_ONE_DIMS(c.record)
                                       : MakeFLDstringTTRLine_from_ONE_DIMS(c.record);
    ExpCADRecord rec;
    // An empty answer means the line was read whole. Checking it first makes a malformed line fail
    // with its own message instead of as a missing row.
    ASSERT_EQ(readExpCADRecord(line, rec), "") << line;
    writeText(file, line + "\n");
    TGridValues rows;
    if (c.drawing) Read_TKR_Dims_From_expCAD_File(rows, file, TKR_Column_List(), false);
    else Read_TTR_Dims_From_expCAD_File(rows, file, TTR_Column_List(), {}, true);
    // The drawing read closes its rows with an empty one and the operation read does not, so the
    // count is 2 or 1; the record is in row 0 either way.
    ASSERT_GE(rows.size(), 1u) << line;
    for (const auto& [col, text] : c.cells) EXPECT_EQ(cellOf(rows[0], col), text) << "column " << col << "\n" << line;
    for (const auto& [col, value] : c.reals) {
      const std::string t = cellOf(rows[0], col);
      char* end = nullptr;
      const double v = std::strtod(t.c_str(), &end);
      EXPECT_TRUE(end != t.c_str() && std::fabs(v - value) < 1e-4) << "column " << col << ": " << t << "\n" << line;
    }
  }
}
