/*
 * Writes small tables of dimension items to the record file in the work directory and checks the
 * text that comes back. A table built with `dim` goes through `write`, which calls the kernel's
 * writer and returns the lines, and `pair` cuts single fields out of them. Some fields come not
 * from the item but from global tables looked up by its row or surface numbers, so a test fills
 * those before it writes. The writer also changes the items it is given, which is why several
 * tests look at the table again afterwards.
 */
#include "kernel/contour/dim_record_file.h"

#include "kernel/contour/metrix.h"
#include "kernel/contour/tests/contour_fixture.h"
#include "kernel/frame/file_layer.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/input_tables.h"
#include "kernel/input/technology_tables.h"

#include <fstream>
#include <vector>

namespace vz::kernel::contour::testing {
namespace {

class DimRecordFile : public ContourTest {
 protected:
  void SetUp() override {
    ContourTest::SetUp();
    // The input tables are global: cone, order and first-operation entries set by one test would
    // otherwise show up in the records of the next.
    input::clearInputTables();
    frame::CommandCodeAsRead = 1;
  }
  void TearDown() override {
    input::clearInputTables();
    ContourTest::TearDown();
  }
  static dimItem dim(int row, int NR, int KR) {
    dimItem d;
    d.dKTOper = kPartDrawingOper;
    d.dType = 3;
    d.coordDir = 1;
    d.dName = "A" + std::to_string(row);
    d.Znak = 1;
    d.NR = static_cast<std::int16_t>(NR);
    d.KR = static_cast<std::int16_t>(KR);
    d.rdNOM = 40.0f;
    d.dBO = "+0.100";
    d.dHO = "-0.100";
    d.dIT = "12";
    d.IDTTRRAW = static_cast<std::int16_t>(row);
    return d;
  }
  // Takes the table by reference so that a test can see what the writer changed in it. A negative
  // `count` stands for the whole table; 0 is passed on as it is.
  std::vector<std::string> write(std::vector<dimItem>& table, int count = -1) {
    const std::string path = frame::WorkDir + kDimRecordFileName;
    {
      // The inner block ends the life of `f` before the path is opened again for reading.
      frame::KernelFile f;
      frame::OpenWriteFile(f, path);
      WriteItemPartDimsToFile(table, count < 0 ? static_cast<int>(table.size()) : count, kPartDrawingOper, f);
    }
    std::ifstream in(path);
    std::vector<std::string> r;
    for (std::string l; std::getline(in, l);) r.push_back(l);
    return r;
  }
  // Returns the text from behind the key up to the first closing parenthesis, padding included, so
  // that comparisons also check column widths. The search starts at the opening parenthesis and
  // quote, so METRIX does not match inside ABSMETRIX. A missing key gives "?".
  static std::string pair(const std::string& line, const std::string& key) {
    const std::string k = "(\"" + key + "\" . ";
    const auto at = line.find(k);
    if (at == std::string::npos) return "?";
    return line.substr(at + k.size(), line.find(')', at) - at - k.size());
  }
};

TEST_F(DimRecordFile, OneRecordInTheFixedLayout) {
  std::vector<dimItem> t = {dim(2, 1, 3)};
  // Both placements are written with one decimal: 28.85 appears as 28.9 in ten characters.
  t[0].METRIX = 28.85f;
  t[0].ABSMETRIX = 28.85f;
  const auto lines = write(t);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0],
            "  ((\"NOP\" .   -1000 )(\"DNAME\" . \"A2\"          )(\"DTYPE\" .       3 )(\"BIENBASE\" .  -11111 )"
            "(\"BIENVALUE\" .     0.000)(\"NR\" .       1 )(\"KR\" .       3 )(\"DIR\" .            0 )"
            "(\"NOM\" . \"40.00\"       )(\"ZNAK\" .       1 )(\"BO\" . \"+0.100\"    )(\"HO\" . \"-0.100\"    )"
            "(\"IT\" . \"12\"        )(\"SEQNO\" .       0 )(\"TMAR\" .       0 )(\"ZMIN\" . \"\"          )"
            "(\"METRIX\" .       28.9)(\"ABSMETRIX\" .       28.9)(\"DIMPREFIXED\" .       0 )(\"DWGNAME\" . \"\")"
            "(\"IDTTRRAW\" .       2 )(\"CMD\" .       1 )(\"MOD\" . CONTOUR))");
}

TEST_F(DimRecordFile, ValuesLayersAndOrder) {
  std::vector<dimItem> t = {dim(5, 205, 410), dim(3, 1, 2), dim(5, 7, 8), dim(1, 2, 3)};
  t[1].dIT = "  ";
  // Runout and order are looked up by the item's row number, here 3, and not by its place in the
  // table.
  rowRunoutBase(3) = 4;
  rowRunoutValue(3) = 0.25f;
  input::KKOPERNUM(3) = 2;
  const auto lines = write(t);
  ASSERT_EQ(lines.size(), 4u);
  std::vector<std::string> rows, nrs;
  for (const auto& l : lines) rows.push_back(pair(l, "IDTTRRAW")), nrs.push_back(pair(l, "NR"));
  EXPECT_EQ(rows, (std::vector<std::string>{"      1 ", "      3 ", "      5 ", "      5 "}));
  EXPECT_EQ(nrs,
            (std::vector<std::string>{"      2 ", "      1 ", "      5 ", "      7 "}));  // equal rows in table order
  // Layer offsets are gone in the file and in the table.
  EXPECT_EQ(pair(lines[2], "KR"), "     10 ");
  // The first item is still the one of row 5, so sorting does not reorder the caller's table,
  // while its 205 and 410 have become 5 and 10 in place.
  EXPECT_EQ(t[0].NR, 5);
  EXPECT_EQ(t[0].KR, 10);
  // A blank grade: two quotes and ten blanks; the runout and order of the row.
  EXPECT_EQ(pair(lines[1], "IT"), "\"\"          ");
  EXPECT_EQ(pair(lines[1], "BIENBASE"), "      4 ");
  EXPECT_EQ(pair(lines[1], "BIENVALUE"), "    0.250");
  EXPECT_EQ(pair(lines[1], "TMAR"), "      2 ");
  // Not placed: -11111.0 in ten characters.
  EXPECT_EQ(pair(lines[0], "METRIX"), "  -11111.0");
  EXPECT_EQ(pair(lines[0], "ABSMETRIX"), "  -11111.0");
  EXPECT_TRUE(write(t, 0).empty());
}

TEST_F(DimRecordFile, MarksOfConesFlaggedRowsAndTheFirstOperation) {
  std::vector<dimItem> t = {dim(1, 1, 3), dim(2, 1, 4)};
  // The cone entry names surface 3, the KR of the first item only; the second has KR 4 and row 2,
  // so it gets neither mark.
  input::CONE_SPEC(1) = 3;
  input::ConeSpecCount = 1;
  flaggedResultRows(1) = 1;
  flaggedResultRowsSize = 1;
  // The item's operation equals NOPDIR1, so its sequence number 4 is replaced by the not-set
  // value, in the file and in the table.
  t[1].dKTOper = 10;
  t[1].SEQNO = 4;
  input::NOPDIR1 = 10;
  const auto lines = write(t);
  EXPECT_EQ(pair(lines[0], "DNAME"), "\"**A1\"        ");  // cone mark and flagged row
  EXPECT_EQ(pair(lines[1], "DNAME"), "\"A2\"          ");
  EXPECT_EQ(pair(lines[1], "SEQNO"), " -11111 ");
  EXPECT_EQ(t[1].SEQNO, kNotSet);
}

// The whole block is sorted, also beyond the 400 records of a list of old.
TEST_F(DimRecordFile, ALargeBlockIsSortedWhole) {
  std::vector<dimItem> t;
  t.reserve(900);
  // Rows run down from 900 to 1, so each record has to move to the mirrored place.
  for (int i = 0; i < 900; ++i) t.push_back(dim(900 - i, 1, 2));
  const auto lines = write(t);
  ASSERT_EQ(lines.size(), 900u);
  for (int i = 0; i < 900; ++i) ASSERT_EQ(std::stoi(pair(lines[static_cast<std::size_t>(i)], "IDTTRRAW")), i + 1);
}

TEST_F(DimRecordFile, LayerOffsets) {
  struct Case {
    int in, out;
  };
  // A number loses its offset only when 1 to 199 remain: 399 gives 199 and 410 gives 10, but 200,
  // 400 and 600 stay whole. The result is both returned and stored in the argument.
  for (const Case c : std::vector<Case>{{5, 5}, {200, 200}, {205, 5}, {399, 199}, {400, 400}, {410, 10}, {600, 600}}) {
    std::int16_t s = static_cast<std::int16_t>(c.in);
    EXPECT_EQ(SurfNoXTOCOAT(s), c.out) << c.in;
    EXPECT_EQ(s, c.out);
  }
  std::int16_t s = 1005;
  EXPECT_EQ(SurfNoOffset(s, 1000), 5);
  // Taking off 1000 would leave 200, which is past the last surface number of a layer, so 1200
  // stays.
  s = 1200;
  EXPECT_EQ(SurfNoOffset(s, 1000), 1200);
}

}  // namespace
}  // namespace vz::kernel::contour::testing
