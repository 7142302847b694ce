/*
 * Checks the time and date functions, the closing lines of a run, the build stamp, a scaling
 * helper and the fixed-width readers of arguments and environment. A fake clock is installed as
 * the kernel clock and returns the same reading until a test changes it, which makes elapsed times
 * exact. Printed lines go through the sinks into two vectors, one for the report and one for
 * messages.
 */
#include "kernel/frame/run_clock.h"

#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/text_lib.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace vz::kernel::frame {
namespace {

class FakeClock : public KernelClock {
 public:
  ClockReading reading;
  ClockReading now() override { return reading; }
};

class RunClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = std::make_shared<FakeClock>();
    // The last three numbers are 123 milliseconds, a tick count of 5000 and 1000 ticks per second.
    clock->reading = {2026, 2, 6, 9, 5, 7, 123, 5000, 1000};
    setKernelClock(clock);
    setPrintSinks(
        {[this](std::string_view l) { log.emplace_back(l); }, [this](std::string_view l) { msg.emplace_back(l); }});
  }
  void TearDown() override {
    setKernelClock(nullptr);
    // The sinks capture this fixture, so they must be gone before it is destroyed.
    setPrintSinks({});
    clearFOUTFormats();
  }
  std::shared_ptr<FakeClock> clock;
  std::vector<std::string> log, msg;
};

TEST_F(RunClockTest, TimeOfDayAndDate) {
  std::int16_t h = 0, m = 0, s = 0, c = 0;
  GetTimeOfDay(h, m, s, c);
  EXPECT_EQ(h, 9);
  EXPECT_EQ(m, 5);
  EXPECT_EQ(s, 7);
  // 123 ms are cut to 12 hundredths.
  EXPECT_EQ(c, 12);
  std::int16_t y = 0, mo = 0, d = 0;
  GetDateYMD(y, mo, d);
  EXPECT_EQ(y, 2026);
  EXPECT_EQ(mo, 2);
  EXPECT_EQ(d, 6);
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_F(RunClockTest, RunEndLines) {
  ASSERT_EQ(LoadFOUTFormats(std::string(VZ_SOURCE_DIR) + "/EXT/ZUROZAD13.FMT"), 0);
  // The start has to be taken while the count is still 5000; then (6500 - 5000) / 1000 gives 1.50
  // s.
  takeRunClockStart();
  clock->reading.count = 6500;  // 1.5 s later
  PrintRunEnd();
  ASSERT_EQ(msg.size(), 1u);
  EXPECT_EQ(msg[0], " " + utf8To866("Время расчета:") + " 1.50     linux");
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("06.02.2026"), std::string::npos);
  EXPECT_NE(log.back().find("09:05"), std::string::npos);

  // The time field is five characters wide. 100.00 needs six, so it is filled with asterisks.
  EXPECT_EQ(runTimeLine(100.0f), " " + utf8To866("Время расчета:") + "*****     linux");
}
#pragma GCC diagnostic pop

TEST_F(RunClockTest, ScaleAndBuildStamp) {
  float n = 40, u = 0.2f, l = -0.1f;
  // The factor acts by its absolute value: -0.5 halves all three numbers, and each keeps its sign.
  ScaleNomBOHO(n, u, l, -0.5f);
  EXPECT_FLOAT_EQ(n, 20.0f);
  EXPECT_FLOAT_EQ(u, 0.1f);
  EXPECT_FLOAT_EQ(l, -0.05f);
  // The compiler pads a one-digit day with a blank, which becomes a zero. The result has eleven
  // characters including the trailing blank.
  EXPECT_EQ(buildDateFromCompilerDate("Feb  6 2026"), "06.02.2026 ");
  EXPECT_EQ(buildDateFromCompilerDate("Dec 15 2026"), "15.12.2026 ");
  // An unknown month does not fail; its first two letters stand in for the number.
  EXPECT_EQ(buildDateFromCompilerDate("Xyz 15 2026"), "15.Xy.2026 ");
  EXPECT_EQ(BuildDateText().size(), 11u);
  EXPECT_EQ(BuildTimeText().size(), 8u);
  EXPECT_EQ(BuildTimeText()[2], ':');
}

TEST_F(RunClockTest, ArgumentsAndEnvironment) {
  const char* argv[] = {"/opt/v/kernodLIN.exe", "/home/u/w", ""};
  setCommandLine(3, argv);
  // The result has exactly the width asked for: nine characters are padded to 12 here and cut to 4
  // below. An empty argument or an index out of range gives blanks.
  EXPECT_EQ(GetArgText(1, 12), "/home/u/w   ");
  EXPECT_EQ(GetArgText(1, 4), "/hom");
  EXPECT_EQ(GetArgText(2, 5), "     ");
  EXPECT_EQ(GetArgText(7, 5), "     ");
  EXPECT_EQ(GetArgText(-1, 3), "   ");
  setCommandLine(0, nullptr);
  ::setenv("VZ_H2_TEST_VAR", "abc", 1);
  EXPECT_EQ(trimRight(GetEnvText("VZ_H2_TEST_VAR")), "abc");
  // The value comes back padded to 1024 characters, so it must be trimmed before a comparison.
  EXPECT_EQ(GetEnvText("VZ_H2_TEST_VAR").size(), 1024u);
  EXPECT_TRUE(isBlank(GetEnvText("VZ_H2_NOT_SET_ANYWHERE")));
}

}  // namespace
}  // namespace vz::kernel::frame
