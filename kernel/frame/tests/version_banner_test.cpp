/*
 * Checks which banner lines a command and its module options select, the exact spacing of their
 * texts, and the report that comes out of PrintVersionBanner. The first two tests call
 * versionBannerLines directly and need no setup. The last one goes through global state, namely
 * the loaded formats, the print sinks, the options and CommandCode, so it sets these up before the
 * call and clears the formats, sinks and options afterwards.
 */
#include "kernel/frame/version_banner.h"

#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/options.h"
#include "kernel/frame/tests/run_fixture.h"
#include "kernel/frame/text_lib.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vz::kernel::frame;

namespace {

// Reduces each line to "group,number", so a mismatch prints as a readable list of keys such as
// "5,3001".
std::vector<std::string> keysOf(const std::vector<BannerLine>& lines) {
  std::vector<std::string> keys;
  keys.reserve(lines.size());
  for (const BannerLine& l : lines) keys.push_back(std::to_string(l.group) + "," + std::to_string(l.number));
  return keys;
}

}  // namespace

TEST(VersionBanner, LinesByCommandAndModules) {
  struct Case {
    const char* name;
    int command, contourMake, dimMake;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"calculation: the product line only", 0, 3, 1, {"1,8"}},
      {"sketches without modules: no blank line", 2, 0, 0, {"1,8", "5,3001"}},
      {"stage synthesis", 3, 0, 0, {"1,8", "5,3001", "5,3004", "0,0"}},
      {"stage board: contour and dimensions, no stage line", 5, 2, 1, {"1,8", "5,3001", "5,3002", "5,3003", "0,0"}},
      {"calculation on stages with all modules", 4, 1, 1, {"1,8", "5,3001", "5,3002", "5,3003", "5,3004", "0,0"}},
      {"command -1 counts as not 0", -1, 0, 0, {"1,8", "5,3001"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(keysOf(versionBannerLines(c.command, c.contourMake, c.dimMake)), c.keys) << c.name;
}

TEST(VersionBanner, ModuleTextsKeepTheirSpacing) {
  const auto lines = versionBannerLines(4, 1, 1);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].text, "VORTENA-Z 2003-2026 (linux)");
  EXPECT_EQ(lines[1].text, "Новарил ТМ 2003-2026 ядро 5.13.9 селта");
  EXPECT_EQ(lines[2].text, "Контур  2.1.a Ларвиста");
  EXPECT_EQ(lines[3].text, "Размеры 2.3.k Тревокс");
  EXPECT_EQ(lines[4].text, "Этапы   1.7.e Ольмерон");
  EXPECT_EQ(lines[5].text, " ");
}

TEST(VersionBanner, WrittenWithTheCatalogueFormats) {
  const fs::path dir = test_support::makeScratchDir("banner");
  const fs::path fmt = dir / "banner.fmt";
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before LoadFOUTFormats opens it.
  std::ofstream(fmt, std::ios::binary) << "@LEVEL1\nF0008#\n(1x,'== ',A)\n@LEVEL5\nF3001#\n(1x,A)\nF3004#\n(3x,A)\n";
  clearFOUTFormats();
  ASSERT_EQ(LoadFOUTFormats(fmt.string()), 0);
  std::vector<std::string> report;
  PrintSinks sinks;
  // The sink holds a reference to the local report, hence the reset to empty sinks before the test
  // returns. Lines arrive as 866 bytes and are turned back into UTF-8 for the comparison.
  sinks.log = [&](std::string_view l) { report.emplace_back(cp866ToUtf8(l)); };
  setPrintSinks(sinks);
  clearOptions();
  CommandCode = 3;
  PrintVersionBanner();
  setPrintSinks({});
  clearOptions();
  clearFOUTFormats();
  fs::remove_all(dir);
  const std::vector<std::string> expected = {
      " == VORTENA-Z 2003-2026 (linux)", " Новарил ТМ 2003-2026 ядро 5.13.9 селта", "   Этапы   1.7.e Ольмерон", " "};
  EXPECT_EQ(report, expected);
}
