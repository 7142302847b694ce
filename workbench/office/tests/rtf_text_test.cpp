#include "workbench/office/rtf_text.h"

#include <gtest/gtest.h>

namespace vz::office {
namespace {

TEST(RtfText, WrittenLinesReadBackWithTheirStyle) {
  const std::vector<RichLine> lines = {
      {"Результаты расчета {A1}", 0x0000FF, RICH_NO_BACKGROUND, 12},
      {"", RICH_DEFAULT_COLOR, RICH_NO_BACKGROUND, 10},
      {"W400 back\\slash\ttab", 0x008000, 0x00FFFF, 8},
      {"𝔸 and plain", RICH_DEFAULT_COLOR, RICH_NO_BACKGROUND, 10},
      {"Нет\r  рисовать: Нет", RICH_DEFAULT_COLOR, RICH_NO_BACKGROUND, 10},
      {"", RICH_DEFAULT_COLOR, RICH_NO_BACKGROUND, 10},
  };
  const std::string rtf = writeRtf(lines);
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(rtf.find("Courier New"), std::string::npos);
  bool ok = false;
  EXPECT_EQ(readRtf(rtf, &ok), lines);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(readRtf(writeRtf({}), &ok).empty());
  EXPECT_TRUE(ok);
}

TEST(RtfText, ReadsForeignDocuments) {
  // Code-page escapes, \u with its stand-in, skipped destinations, a
  // line break and a last paragraph without its mark.
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
      "{\\colortbl;\\red255\\green0\\blue0;}{\\*\\generator Writer;}{\\info{\\title T}}"
      "\\pard\\cf1\\fs24 \\'d0\\'e0\\'e7\\'ec\\'e5\\'f0 10\\par\n"
      "{\\b \\u1040?\\u1041?}\\line x\\~y\\par\n"
      "last}";
  bool ok = false;
  const auto lines = readRtf(rtf, &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].text, "Размер 10");
  EXPECT_EQ(lines[0].color, 0x0000FFu);
  EXPECT_EQ(lines[0].size, 12);
  EXPECT_EQ(lines[1].text, "АБ");
  EXPECT_EQ(lines[2].text, "x\xC2\xA0y");
  EXPECT_EQ(lines[3].text, "last");
}

TEST(RtfText, RefusesWhatIsNoRtf) {
  for (const char* bad : {"plain text\nline", "", "{\\rtf1 open group {\\b x}", "{\\rtf1 x}}"}) {
    bool ok = true;
    EXPECT_TRUE(readRtf(bad, &ok).empty()) << bad;
    EXPECT_FALSE(ok) << bad;
  }
}

}  // namespace
}  // namespace vz::office
