// The result row of a control-card item: values in the card's scale, the
// report line with the "K" of the card, the negative operation and empty
// grade of its record, and the mark of a range below zero.
#include "kernel/tolerance/control_result_row.h"

#include "kernel/contour/part_tables.h"
#include "kernel/frame/closing_passes.h"
#include "kernel/frame/dispatch_state.h"
#include "kernel/input/control_card.h"
#include "kernel/tolerance/tests/tolerance_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace vz::kernel::tolerance {
namespace {

class ControlResultRow : public testing::ToleranceTest {
 protected:
  void SetUp() override {
    ToleranceTest::SetUp();
    contour::clearContourTables();
    frame::clearClosingStores();
    frame::Opt.NOMFORMATSIZE = 3;
    frame::CurrentDirection = 2;
    frame::ResultPrintSwitch = 1;
    frame::CommandCode = 0;
    frame::Opt.DIM_DATA = 0;
  }
  void TearDown() override {
    contour::clearContourTables();
    frame::clearClosingStores();
    ToleranceTest::TearDown();
  }
  // A diameter item of operation 15.1 between surfaces 2 and 4 at row `row`,
  // its values in the chain's (radius) scale.
  static int diameterItem(int row, float PK, float BOK, float HOK) {
    auto& kk = input::KK_TABLES;
    const int k = ++kk.IKK;
    kk.DrK(k) = 2;
    kk.NopK(k) = 15;
    kk.NopSubK(k) = 1;
    kk.THK(k) = 2;
    kk.TKK(k) = 4;
    kk.TTRk(k) = row;
    kk.PK(k) = PK;
    kk.BOK(k) = BOK;
    kk.HOK(k) = HOK;
    kk.TcoffK(k) = 2.0f;
    input::KK_ITEM_RECORDS(k).typeLetter = 'D';
    return k;
  }
};

TEST_F(ControlResultRow, ReportLineRecordAndResultLine) {
  const int k = diameterItem(12, 15.15f, 0.01f, -0.02f);
  detail::controlCardRow(k, 7, 0);
  const std::string r = report();
  EXPECT_NE(r.find("   15.1K       2    4          30.300 +0.020  -0.040"), std::string::npos) << r;
  const std::string record(frame::trimRight(frame::ResultDimLines(12)));
  EXPECT_EQ(record.rfind(" ((\"NOP\" .     -15 )", 0), 0u) << record;
  EXPECT_NE(record.find("(\"DNAME\" . \"D2.k1\""), std::string::npos) << record;
  EXPECT_NE(record.find("(\"IT\" . \"\""), std::string::npos) << record;
  EXPECT_NE(record.find("(\"NOM\" . \"30.300\""), std::string::npos) << record;
  const std::string line = frame::ResultTTPLines(12);
  EXPECT_EQ(line.rfind("  15.1K", 0), 0u) << line;
  EXPECT_NE(line.find("D2.k1"), std::string::npos) << line;
  EXPECT_EQ(frame::ResultTTPLineSet(12), 777);
}

// The dimension record is written unless the dimension data are asked for
// without the dimensions being made.
TEST_F(ControlResultRow, TheRecordFollowsTheDimensionOptions) {
  struct Case {
    int dimData, dimMake;
    bool written;
  } cases[] = {{0, 0, true}, {1, 0, false}, {1, 1, true}, {0, 1, true}};
  int row = 20;
  for (const Case& c : cases) {
    frame::Opt.DIM_DATA = c.dimData;
    frame::Opt.DIM_MAKE = c.dimMake;
    ++row;
    detail::controlCardRow(diameterItem(row, 15.15f, 0.01f, -0.02f), 7, 0);
    EXPECT_EQ(!frame::isBlank(frame::ResultDimLines(row)), c.written) << c.dimData << " " << c.dimMake;
  }
}

TEST_F(ControlResultRow, ARangeBelowZeroIsMarked) {
  const int k = diameterItem(13, 0.01f, 0.0f, -0.05f);
  detail::controlCardRow(k, 7, 0);
  const std::string r = report();
  EXPECT_NE(r.find("   15.1K       2    4 ?-"), std::string::npos) << r;
}

}  // namespace
}  // namespace vz::kernel::tolerance
