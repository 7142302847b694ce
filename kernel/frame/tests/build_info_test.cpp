/*
 * Checks the framed block of build information that the kernel prints: its layout, its tool names
 * and where it is written. The tests compare bytes in code page 866, where a frame character takes
 * one byte, so string positions equal screen columns. The last test routes the global print sinks
 * into a vector and puts empty sinks back at the end.
 */
#include "kernel/frame/build_info.h"

#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/run_clock.h"
#include "kernel/frame/text_lib.h"

#include <gtest/gtest.h>

using namespace vz::kernel::frame;

namespace {
std::string u(std::string_view s) { return utf8To866(s); }
}  // namespace

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST(BuildInfo, FramedBoxInCodePage866) {
  const auto lines = buildInfoLines();
  ASSERT_EQ(lines.size(), 15u);
  std::string dashes;
  for (int i = 0; i < 65; ++i) dashes += u("─");
  EXPECT_EQ(lines.front(), " " + u("┌") + dashes + u("┐"));
  EXPECT_EQ(lines.back(), " " + u("└") + dashes + u("┘"));
  EXPECT_EQ(lines[8], u(" ├── Программное обеспечение, примененное при разработке системы ──┤"));
  EXPECT_EQ(lines[1], u(" │ Информация о версии сборки ядра системы (") + BuildDateText() + BuildTimeText() + ")" +
                          std::string(3, ' ') + u("│"));
  EXPECT_EQ(lines[4], u(" │   Контур  2.1.a Ларвиста") + std::string(40, ' ') + u("│"));
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    if (i == 8) continue;
    // A line has 68 bytes: a blank at 0, the left bar at 1, 65 inner columns and the right bar at
    // 67.
    ASSERT_EQ(lines[i].size(), 68u) << "line " << i;
    EXPECT_EQ(lines[i].substr(67), u("│")) << "line " << i;
    EXPECT_EQ(lines[i].substr(1, 1), u("│")) << "line " << i;
  }
}
#pragma GCC diagnostic pop

TEST(BuildInfo, ToolChainLinesNameTheRealCompilerAndBuildTool) {
  const auto lines = buildInfoLines();
  EXPECT_NE(lines[9].find(__VERSION__), std::string::npos);
  EXPECT_NE(lines[10].find("CMake 3."), std::string::npos);
  EXPECT_EQ(buildToolVersionText().find('?'), std::string::npos);
}

TEST(BuildInfo, WrittenToTheMessageFileOnlyInMessageMode) {
  std::vector<std::string> msg;
  PrintSinks sinks;
  sinks.log = [](std::string_view) {};
  sinks.message = [&](std::string_view l) { msg.emplace_back(l); };
  setPrintSinks(sinks);
  setPrintMsgMode(0);
  print_build_info();
  EXPECT_TRUE(msg.empty());
  setPrintMsgMode(1);
  print_build_info();
  EXPECT_EQ(msg, buildInfoLines());
  setPrintSinks({});
}
