/*
 * Writes expCAD dimension records as text into a scratch folder, has
 * Read_TTR_Columns_From_expCAD_File turn them into grid rows, and checks both the rows and the
 * logged messages. One test mixes record kinds, a bad operation number and an absent file; the
 * other exceeds the reader's capacity by one record. LogCapture is created before the reads so
 * their messages can be searched.
 */
#include "workbench/cad/expcad_reader.h"

#include "workbench/model/tests/contour_test_util.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

using namespace vz::model;
using namespace vz::model::testing;
using namespace vz::cad;

TEST(ExpCadReader, TechnologicalLinesOnlyWithTheOperationLast) {
  const auto dir = scratchDir("expcad");
  const std::string f = (dir / "VORTENA.DIM").string();
  const std::string text =
      "((\"NOP\" . -1000 )(\"DTYPE\" . 3 )(\"DNAME\" . \"A1\" )(\"IDTTRRAW\" . 1 ))\n"
      "((\"NOP\" . 10 )(\"DTYPE\" . 3 )(\"DNAME\" . \"T01\" )(\"IDTTRRAW\" . 2 ))\n"
      "((\"NOP\" . 10 )(\"DTYPE\" . 7 )(\"DNAME\" . \"R1\" ))\n"
      "((\"NOP\" . 20 )(\"DTYPE\" . 77 )(\"DNAME\" . \"R2\" ))\n"
      "((\"NOP\" . x1 )(\"DTYPE\" . q )(\"DNAME\" . \"T02\" ))\n"
      "((\"DTYPE\" . 4 )(\"NOM\" . \"12\" ))\n";
  writeText(f, text);
  // The stale row shows that a read replaces the contents: two rows are expected afterwards, not
  // three.
  TGridValues rows = {{{5, "old"}}};
  vz::os::LogCapture log;
  // Two of the six records become rows: T01 (DTYPE 3, operation 10) and the last one (DTYPE 4, no
  // NOP). Operation -1000, DTYPE 7 and 77, and NOP x1 yield none.
  Read_TTR_Columns_From_expCAD_File(rows, f, {12, 0});
  ASSERT_EQ(rows.size(), 2u) << "the record with an unreadable operation is left out";
  EXPECT_EQ(rows[0][0].ColIndex, 12);
  EXPECT_EQ(rows[0][0].CellText, "T01");
  EXPECT_EQ(rows[0][1].CellText, "2");
  EXPECT_EQ(rows[0][2].ColIndex, 1);
  EXPECT_EQ(rows[0][2].CellText, "10");
  EXPECT_EQ(rows[1][2].CellText, "0") << "a line without NOP is operation 0";
  EXPECT_TRUE(log.contains("BAD expCAD val of: NOP = x1"));
  EXPECT_TRUE(log.contains("Запись размера не загружена (NOP не целое число: x1): строка 5 файла " + f));
  EXPECT_EQ(readText(f), text) << "the file is not touched";
  Read_TTR_Columns_From_expCAD_File(rows, (dir / "none").string(), {12});
  EXPECT_TRUE(rows.empty());
}

// One technological record more than the names read holds: the reader
// stops at its capacity and says so.
#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST(ExpCadReader, ANamesReadStopsAtItsCapacity) {
  const auto dir = scratchDir("expcad_cap");
  const std::string f = (dir / "VORTENA.DIM").string();
  std::string text;
  for (int i = 1; i <= EXPCAD_NamesReadCapacity + 1; ++i)
    text += "((\"NOP\" . 10 )(\"DTYPE\" . 3 )(\"DNAME\" . \"T" + std::to_string(i) + "\" ))\n";
  writeText(f, text);
  TGridValues rows;
  vz::os::LogCapture log;
  Read_TTR_Columns_From_expCAD_File(rows, f, {12});
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(EXPCAD_NamesReadCapacity));
  // The kept rows end at the capacity's own number, so the surplus record is the one dropped.
  EXPECT_EQ(rows.back()[0].CellText, "T" + std::to_string(EXPCAD_NamesReadCapacity));
  EXPECT_TRUE(log.contains("больше " + std::to_string(EXPCAD_NamesReadCapacity) + " технологических размеров"));
}
#pragma GCC diagnostic pop
