#include "kernel/plan/plan_report.h"

#include "kernel/plan/tests/plan_fixture.h"

namespace vz::kernel::plan::testing {
namespace {

class PlanReportTest : public PlanTest {};

TEST_F(PlanReportTest, EmptyPlanIsTheFrameOfTheTable) {
  contour::DETAILsurfITsize = 0;
  PrintPLANtable();
  ASSERT_EQ(log.size(), 7u);
  EXPECT_EQ(log.front().substr(0, 4), " $-1");
  EXPECT_NE(frame::cp866ToUtf8(log[2]).find("Заг    |  MO1   |  TO1   |"), std::string::npos) << report();
  EXPECT_EQ(log[5], log[4]);  // the closing line is the heading's rule
  EXPECT_EQ(std::string(frame::trimRight(log.back())), " @0");
}

TEST_F(PlanReportTest, RowsShowEmptyCellsAndTheFinishedSurface) {
  planRows({12, 15});
  setCell(etZAG, 1, 12, 14, 0.0f);
  setCell(etM1, 1, 12, 12, 1.5f);
  setCell(etM2, 1, 12, 10, kEmptyAllowance);
  arrPLAN(etDET).IT(1) = 7;
  arrPLAN(etDET).IT(2) = 9;
  PrintPLANtable();
  ASSERT_EQ(log.size(), 9u);
  const std::string r1 = log[5];
  const std::string r2 = log[6];
  EXPECT_EQ(r1.substr(0, 36), "   12 14| 12 1.50|  -    -| 10    -|");
  EXPECT_EQ(r2.substr(0, 9), "   -   -|");
  EXPECT_EQ(r2.substr(r2.size() - 8), "  9   15");
  EXPECT_EQ(r1.size(), r2.size());
}

}  // namespace
}  // namespace vz::kernel::plan::testing
