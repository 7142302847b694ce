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

// The notes the base-variant phase left for the end of the command: the
// surfaces with more bases than a row holds, and the rows that filled up.
// The message texts are "WP06 ...: [A] / список баз dimBASES: [A] / мест
// [I6], последний список: [A]" and "WP07 ... (мест [I6]): [A] / [*]".
TEST_F(PlanReportTest, BaseWarningsAtTheEndOfTheCommand) {
  manyBasesCount = 2;
  manyBasesSurfText = "12,15,";
  frame::Opt.dimBASES = "3,5";
  manyBasesLastList = "3,5,7";
  fullBasesCount = 1;
  frame::AddListForERROUT[0] = frame::fitWidth("12,", frame::kAddListWidth);
  frame::AddListForERROUT[2] = frame::fitWidth("3,5,7,9", frame::kAddListWidth);
  ReportPLANwarnings();
  std::vector<std::string> lines;
  for (const std::string& l : log) lines.push_back(std::string(frame::trimRight(frame::cp866ToUtf8(l))));
  // Every text line is written after one blank; "~" closes a message. The
  // add list's first line comes shifted right by five.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       " WP06 Поверхности имеют больше баз, чем помещается: 12,15,",
                       "   список баз dimBASES: 3,5",
                       "   мест 100, последний список: 3,5,7",
                       "~",
                       " WP07 Списки баз заполнены (мест 100): 3,5,7,9",
                       "      12,",
                       "~",
                   }))
      << report();
  // The full rows are reported once; the list is emptied for the next command.
  EXPECT_EQ(fullBasesCount, 0);
  EXPECT_EQ(frame::AddListForERROUT[0], std::string(frame::kAddListWidth, ' '));
}

}  // namespace
}  // namespace vz::kernel::plan::testing
