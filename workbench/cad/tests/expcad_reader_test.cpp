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
  TGridValues rows = {{{5, "old"}}};
  vz::os::LogCapture log;
  Read_TTR_Columns_From_expCAD_File(rows, f, {12, 0});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][0].ColIndex, 12);
  EXPECT_EQ(rows[0][0].CellText, "T01");
  EXPECT_EQ(rows[0][1].CellText, "2");
  EXPECT_EQ(rows[0][2].ColIndex, 1);
  EXPECT_EQ(rows[0][2].CellText, "10");
  EXPECT_EQ(rows[1][2].CellText, "-11111");
  EXPECT_EQ(rows[2][2].CellText, "0") << "a line without NOP is operation 0";
  EXPECT_TRUE(log.contains("BAD expCAD val of: NOP = x1"));
  EXPECT_TRUE(log.contains("BAD expCAD val of: DTYPE = q"));
  EXPECT_EQ(readText(f), text) << "the file is not touched";
  Read_TTR_Columns_From_expCAD_File(rows, (dir / "none").string(), {12});
  EXPECT_TRUE(rows.empty());
}
