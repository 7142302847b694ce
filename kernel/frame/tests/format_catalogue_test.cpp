#include "kernel/frame/format_catalogue.h"

#include "kernel/frame/format_keys.h"
#include "kernel/frame/text_lib.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vz::kernel::frame {
namespace {

class FormatCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clearFOUTFormats();
    setPrintMsgMode(1);
    setPrintSinks(
        {[this](std::string_view l) { log.emplace_back(l); }, [this](std::string_view l) { msg.emplace_back(l); }});
  }
  void TearDown() override {
    setPrintSinks({});
    setPrintMsgMode(0);
    clearFOUTFormats();
  }
  std::string write(const std::string& name, const std::string& content) {
    const auto path = std::filesystem::path(::testing::TempDir()) / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }
  std::vector<std::string> log, msg;
};

TEST_F(FormatCatalogueTest, GroupHeaderAndJoinedTextLines) {
  const std::string path = write("cat1.fmt",
                                 "@LEVEL 7\n"
                                 "F0050#  rest of the header is not read\n"
                                 "(1x,'Chains \n"
                                 "found',I4)   \n"
                                 "@LEVEL13\n"
                                 "F  12#\r\n"
                                 "(1x,A)\r\n");
  ASSERT_EQ(LoadFOUTFormats(path), 0) << FOUTErrorText();
  EXPECT_EQ(FOUTFormatCount(), 2);
  // The blank that ends the first line, inside the quoted text, is lost.
  EXPECT_EQ(FOUT(7, 50), "(1x,'Chainsfound',I4)");
  EXPECT_EQ(FOUT_Line(7, 50, 12), fitWidth(" Chainsfound  12", 132));
  EXPECT_EQ(FOUT(13, 12), "(1x,A)");
  EXPECT_EQ(FOUT_Line(13, 12, "abc"), fitWidth(" abc", 132));
  // A format defined twice is found in its first definition.
  ASSERT_EQ(LoadFOUTFormats(write("cat1b.fmt", "@LEVEL1\nF0001#\n('a')\nF0001#\n('b')\n")), 0);
  EXPECT_EQ(FOUT(1, 1), "('a')");
}

TEST_F(FormatCatalogueTest, UnknownKeyGivesTheFallbackText) {
  EXPECT_EQ(FOUT(7, 50), "(1x, FOUT ERROR:           7 :          50)");
  EXPECT_FALSE(hasFOUT(7, 50));
  EXPECT_EQ(trimRight(FOUT_Line(7, 50, 1)), " FOUT ERROR:           7 :          50");
}

TEST_F(FormatCatalogueTest, FirstGivenValueIsFormatted) {
  const std::string path = write("cat2.fmt", "@LEVEL1\nF0001#\n(1x,I5,F8.2)\nF0002#\n(1x,'v=',F6.2)\n");
  ASSERT_EQ(LoadFOUTFormats(path), 0);
  const std::int32_t i = 42;
  const float r = 1.5f;
  EXPECT_EQ(trimRight(FOUT_Line(1, 1, nullptr, &i, &r)), "    42");  // the real is ignored
  EXPECT_EQ(trimRight(FOUT_Line(1, 2, nullptr, nullptr, &r)), " v=  1.50");
  EXPECT_EQ(trimRight(FOUT_Line(1, 2)), " v=");
  EXPECT_EQ(FOUT_Line(1, 2).size(), 132u);
  EXPECT_EQ(FOUT_Records(1, 1, {FmtValue::I(1), FmtValue::R(2.0f), FmtValue::I(3)}),
            (std::vector<std::string>{"     1    2.00", "     3"}));
}

TEST_F(FormatCatalogueTest, HeaderWithoutTextIsAnError) {
  const std::string path = write("cat3.fmt", "@LEVEL2\nF0016#\nF0017#\n(1x)\n");
  EXPECT_EQ(LoadFOUTFormats(path), 1);
  EXPECT_EQ(FOUTErrorText(), "err_FORMAT:@LEVEL:     2 Format:    16\r");
  EXPECT_EQ(FOUT(2, 17), "(1x)");
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies inside std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_F(FormatCatalogueTest, MoreThan200FormatsStopTheLoading) {
  std::string content = "@LEVEL1\n";
  for (int n = 1; n <= 201; ++n) content += "F" + std::to_string(1000 + n).substr(0, 4) + "#\n(1x)\n";
  const std::string path = write("cat4.fmt", content);
  EXPECT_EQ(LoadFOUTFormats(path), 1);
  EXPECT_EQ(FOUTErrorText(), "max_FORMATS:   200\r");
  EXPECT_EQ(FOUTFormatCount(), 200);
  EXPECT_TRUE(hasFOUT(1, 1200));
  EXPECT_FALSE(hasFOUT(1, 1201));
}
#pragma GCC diagnostic pop

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies inside std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_F(FormatCatalogueTest, TextLimits) {
  // Lines are read as their first 254 bytes.
  const std::string row(250, 'a');
  EXPECT_EQ(LoadFOUTFormats(write("cat5.fmt", "@LEVEL1\nF0001#\n" + row + "cut off here\n")), 0);
  EXPECT_EQ(FOUT(1, 1), row + "cut");

  std::string content = "@LEVEL1\nF0001#\n";
  for (int i = 0; i < 6; ++i) content += row + "\n";
  EXPECT_EQ(LoadFOUTFormats(write("cat5.fmt", content)), 1);
  EXPECT_EQ(FOUTErrorText(), "max_FOUT_Len:  1500\r");
  EXPECT_EQ(FOUT(1, 1).size(), 1320u);

  std::string big = "@LEVEL1\n";
  for (int n = 1; n <= 30; ++n) {
    big += "F" + std::to_string(n) + std::string(4 - std::to_string(n).size(), ' ') + "#\n";
    for (int i = 0; i < 5; ++i) big += row + "\n";
  }
  EXPECT_EQ(LoadFOUTFormats(write("cat6.fmt", big)), 1);
  EXPECT_EQ(FOUTErrorText(), "max_ALL_FMT:      32000\r");
  EXPECT_EQ(FOUTFormatCount(), 26);
  EXPECT_EQ(FOUT(1, 25).size(), 1250u);
}
#pragma GCC diagnostic pop

TEST_F(FormatCatalogueTest, MissingFile) {
  EXPECT_EQ(LoadFOUTFormats("/nonexistent/ZUROZAD13.FMT"), -1);
  EXPECT_EQ(FOUTErrorText(), "READ FILE ERROR: /nonexistent/ZUROZAD13.FMT");
}

TEST_F(FormatCatalogueTest, PrintRoutinesAndMessageMode) {
  printS("text  ");
  printS("   ");
  EXPECT_EQ(log, (std::vector<std::string>{" text", " "}));
  EXPECT_EQ(msg, (std::vector<std::string>{"text"}));
  setPrintMsgMode(0);
  printS("more");
  printS_MSG("never");
  printProgressLine(49);
  EXPECT_EQ(msg.size(), 1u);
  setPrintMsgMode(1);
  printS_MSG2("a", "b ");
  EXPECT_EQ(msg, (std::vector<std::string>{"text", "a", "b"}));
}

TEST_F(FormatCatalogueTest, DrawingMarks) {
  PrintTextDrawMark(-1);
  PrintCanvasDrawMark(0);
  PrintCanvasDrawMark(12);
  PrintTextDrawMark(0);
  EXPECT_EQ(log, (std::vector<std::string>{" $-1" + std::string(9, ' '), " @0", " @12" + std::string(9, ' '), " @0"}));
  EXPECT_TRUE(msg.empty());
}

// The shipped catalogue loads without errors and has the frame's own keys.
TEST_F(FormatCatalogueTest, ShippedCatalogueLoads) {
  const std::string path = std::string(VZ_SOURCE_DIR) + "/EXT/ZUROZAD13.FMT";
  ASSERT_EQ(LoadFOUTFormats(path), 0) << FOUTErrorText();
  for (auto [g, n] : std::vector<std::pair<int, int>>{{1, 5}, {7, 49}, {7, 66}, {7, 163}})
    EXPECT_TRUE(hasFOUT(g, n)) << g << "," << n;
  // The version banner that opens every report, the options echo and the
  // command titles: a missing one would put " FOUT ERROR:" into the report.
  std::vector<std::pair<int, int>> reportKeys{{1, 8},  {5, 3001}, {5, 3002}, {5, 3003}, {5, 3004},  {1, 6}, {1, 11},
                                              {1, 42}, {1, 106},  {1, 111},  {13, 19},  {13, 1019}, {7, 49}};
  for (int n = 11; n <= 17; ++n) reportKeys.push_back({13, n});
  for (int n = 20; n <= 26; ++n) reportKeys.push_back({13, n});
  for (int n = 99; n <= 106; ++n) reportKeys.push_back({13, n});
  for (auto [g, n] : reportKeys) EXPECT_TRUE(hasFOUT(g, n)) << g << "," << n;
  const std::vector<std::string> end =
      FOUT_Records(1, 5, {FmtValue::I(6), FmtValue::I(2), FmtValue::I(2026), FmtValue::I(9), FmtValue::I(5)});
  ASSERT_FALSE(end.empty());
  EXPECT_NE(end.back().find("06.02.2026"), std::string::npos) << end.back();
  EXPECT_NE(end.back().find("09:05"), std::string::npos) << end.back();
  // Every shipped text is a format the engine accepts.
  for (auto [g, n] : FOUTKeys()) {
    const EditFormat f = EditFormat::parse(FOUT(g, n));
    EXPECT_TRUE(f.ok()) << g << "," << n << ": " << cp866ToUtf8(f.error());
  }
}

// The start-up's list of the shipped keys is the catalogue's keys, no more
// and no fewer: a format added to the file and not to the list would go
// unchecked, one listed and not shipped would stop every run.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(FormatCatalogueTest, ShippedKeysAreTheCataloguesKeys) {
  namespace fs = std::filesystem;
  ASSERT_EQ(LoadFOUTFormats(std::string(VZ_SOURCE_DIR) + "/EXT/ZUROZAD13.FMT"), 0) << FOUTErrorText();
  std::set<std::pair<std::int32_t, std::int32_t>> shipped, listed;
  for (const auto& k : FOUTKeys()) shipped.insert(k);
  for (const auto& [g, n] : kShippedFormatKeys) listed.insert({g, n});
  EXPECT_EQ(shipped, listed);
  EXPECT_EQ(missingFOUTFormats(), "");
  // A catalogue without its last format, and one whose format is no format.
  const std::string whole = readText(std::string(VZ_SOURCE_DIR) + "/EXT/ZUROZAD13.FMT");
  const fs::path cut = fs::temp_directory_path() / "vz_fmt_cut.FMT";
  std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.rfind("\nF")) << "\n";
  ASSERT_EQ(LoadFOUTFormats(cut.string()), 0);
  const auto [lastGroup, lastNumber] = kShippedFormatKeys.back();
  EXPECT_EQ(cp866ToUtf8(missingFOUTFormats()), "нет формата " + std::to_string(lastGroup) + "," +
                                                   std::to_string(lastNumber) + ": файл обрезан или поврежден");
  std::ofstream(cut, std::ios::binary | std::ios::trunc) << "@LEVEL1\nF0008#\n(1x,'open\n";
  ASSERT_EQ(LoadFOUTFormats(cut.string()), 0);
  EXPECT_EQ(cp866ToUtf8(missingFOUTFormats()), "формат 1,8 испорчен: файл поврежден");
  fs::remove(cut);
}

}  // namespace
}  // namespace vz::kernel::frame
