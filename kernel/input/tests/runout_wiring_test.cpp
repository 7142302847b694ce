// The technology reader in runout mode: a base the drawing does not know is
// reported and dropped, and the blank's runouts leave their record lines.
#include "kernel/input/runout_technology.h"
#include "kernel/input/surface_kinds.h"
#include "kernel/input/tests/technology_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vz::kernel::input {
namespace {

class RunoutWiring : public testing::TechnologyTest {
 protected:
  void SetUp() override {
    TechnologyTest::SetUp();
    frame::Opt.PRINBIEN = 1;
    frame::Opt.AUTOGENERBIENBASE = 0;
    frame::FirstDirection = 0;
    writeTkr(testing::exampleShaftTkr());
  }
  bool has(const std::string& code) const {
    const auto c = codes();
    return std::find(c.begin(), c.end(), code) != c.end();
  }
  const testing::Msg* find(const std::string& code) const {
    for (const auto& m : messages)
      if (m.code == code) return &m;
    return nullptr;
  }
};

// A runout line without base that ends on an axis of the drawing is passed
// over: the axis is no surface a runout is measured at. The runout pass's
// surface list (1, 6, 5, 3, 2, 4) holds a face before the axis 6.
TEST_F(RunoutWiring, ARunoutLineEndingOnAnAxisIsPassedOver) {
  using testing::ttrLine;
  frame::FirstDirection = 1;
  const std::vector<std::string> lines = {ttrLine("", 6, 2, "", 0.0, 0.0, "", "", 6, "0.05"),
                                          ttrLine("", 6, 4, "", 0.0, 0.0, "", "", 6, "0.05"),
                                          ttrLine("10", 6, 2, "", 0.0, 0.0, "", "", 4, "0.02")};
  writeTtr(lines);
  readDirection(1);
  const int without = TTR_DIMS.NTTR;
  ASSERT_EQ(without, 3) << ::testing::PrintToString(codes());
  clearTechnologyTables();
  messages.clear();
  std::vector<std::string> withAxis = lines;
  withAxis.push_back(ttrLine("10", 2, 6, "", 0.0, 0.0, "", "", 0, "0.02"));
  writeTtr(withAxis);
  readDirection(1);
  EXPECT_EQ(TTR_DIMS.NTTR, without) << ::testing::PrintToString(codes());
}

TEST_F(RunoutWiring, ABaseOnNoDirectionIsWarnedAndTheBlanksRecordsAreMade) {
  using testing::ttrLine;
  writeTtr({ttrLine("", 1, 5, "", 0.0, 0.0, "", "", 1, "0.05"), ttrLine("", 1, 3, "", 0.0, 0.0, "", "", 7, "0.03"),
            ttrLine("10", 1, 5, "", 0.0, 0.0, "", "", 3, "0.02"), ttrLine("", 1, 3, "", 0.0, 0.0, "", "", 9, "0.02")});
  readDirection(0);
  const TtrDims& t = TTR_DIMS;
  ASSERT_EQ(t.NTTR, 4) << ::testing::PrintToString(codes());
  // Surface 7 is on no direction of the drawing: the blank's line names WZ01.
  const testing::Msg* wz = find("WZ01");
  ASSERT_NE(wz, nullptr) << ::testing::PrintToString(codes());
  EXPECT_EQ(wz->ints, (std::vector<int>{7, 3, 0}));
  EXPECT_EQ(wz->row, 2);
  EXPECT_EQ(wz->col, kTtrColBase);
  // Surface 9 in operation 10: WT01 with the operation.
  const testing::Msg* wt = find("WT01");
  ASSERT_NE(wt, nullptr) << ::testing::PrintToString(codes());
  EXPECT_EQ(wt->ints, (std::vector<int>{9, 3, 0, 10}));
  EXPECT_EQ(wt->row, 4);
  // The line of operation 10 without a known base takes the operation's base.
  for (int i = 1; i <= t.NTTR; ++i)
    if (t.NOP(i) == 10) {
      EXPECT_EQ(t.TH(i), 3) << i;
    }
  EXPECT_FALSE(has("T662")) << ::testing::PrintToString(codes());
  // The blank's two runouts have their record lines.
  EXPECT_EQ(NOPZAG, 0);
  ASSERT_EQ(NBIEN_DIM_LINES, 2);
  for (int i = 1; i <= 2; ++i) EXPECT_EQ(BIEN_DIM_LINES(i), blankRunoutRecordLine(i));
  EXPECT_NE(BIEN_DIM_LINES(1).find(R"(("DNAME" . "b1")"), std::string::npos) << BIEN_DIM_LINES(1);
  int withoutBase = 0;
  for (int i = 1; i <= 2; ++i)
    if (BIEN_DIM_LINES(i).find(R"(("DTYPE" .      77 )("NR" .       0 ))") != std::string::npos) ++withoutBase;
  EXPECT_EQ(withoutBase, 1);
  // After the reading the base candidates are gone again.
  EXPECT_EQ(existsBASESCount, 0);
}

// A runout value above 12 is refused at its cell (the field is read as F10.4:
// a value without a decimal point counts in ten-thousandths).
TEST_F(RunoutWiring, RunoutValuesUpToTwelve) {
  using testing::ttrLine;
  for (const auto& [value, bad] :
       {std::pair{"12.0", false}, {"12.5", true}, {"13.", true}, {"120000", false}, {"130000", true}, {"x", true}}) {
    clearTechnologyTables();
    writeTtr({ttrLine("", 1, 5, "", 0.0, 0.0, "", "", 1, "0.05"), ttrLine("", 1, 3, "", 0.0, 0.0, "", "", 1, value)});
    readDirection(0);
    const testing::Msg* m = find("T202");
    EXPECT_EQ(m != nullptr, bad) << value << ": " << ::testing::PrintToString(codes());
    if (m) {
      EXPECT_EQ((std::vector<int>{m->row, m->col}), (std::vector<int>{2, kTtrColRunout})) << value;
    }
  }
}

}  // namespace
}  // namespace vz::kernel::input
