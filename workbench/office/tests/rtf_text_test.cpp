#include "workbench/office/rtf_text.h"

#include "workbench/office/tests/office_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
  // line break, page and section breaks, a backslash before a line feed or
  // a carriage return (a paragraph mark as well), and a last paragraph
  // without its mark.
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
      "{\\colortbl;\\red255\\green0\\blue0;}{\\*\\generator Writer;}{\\info{\\title T}}"
      "\\pard\\cf1\\fs24 \\'d0\\'e0\\'e7\\'ec\\'e5\\'f0 10\\par\n"
      "{\\b \\u1040?\\u1041?}\\line x\\~y\\par\n"
      "p2\\page s2\\sect s3\\\nr\\\rlast}";
  bool ok = false;
  const auto lines = readRtf(rtf, &ok);
  ASSERT_TRUE(ok);
  std::vector<std::string> texts;
  for (const auto& l : lines) texts.push_back(l.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Размер 10", "АБ", "x\xC2\xA0y", "p2", "s2", "s3", "r", "last"}));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].color, 0x0000FFu);
  EXPECT_EQ(lines[0].size, 12);
}

// A text's background comes from any of the three words other programs
// write for it: \highlight, \cb and \chcbpat, each naming an entry of the
// colour table (here entry 1, red, $BBGGRR 0x0000FF); \plain takes it away.
TEST(RtfText, EachWordForABackgroundGivesIt) {
  for (const char* word : {"highlight", "cb", "chcbpat"}) {
    const std::string rtf = std::string("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\") + word +
                            "1 x\\par\\plain y\\par}";
    bool ok = false;
    const auto lines = readRtf(rtf, &ok);
    ASSERT_TRUE(ok) << word;
    ASSERT_EQ(lines.size(), 2u) << word;
    EXPECT_EQ(lines[0].background, 0x0000FFu) << word;
    EXPECT_EQ(lines[1].background, RICH_NO_BACKGROUND) << word;
  }
}

TEST(RtfText, RefusesWhatIsNoRtf) {
  for (const char* bad : {"plain text\nline", "", "{\\rtf1 open group {\\b x}", "{\\rtf1 x}}"}) {
    bool ok = true;
    EXPECT_TRUE(readRtf(bad, &ok).empty()) << bad;
    EXPECT_FALSE(ok) << bad;
  }
}

TEST(RtfText, AReportTableFitsThePageWhateverItsWidth) {
  // The widest line at the fitted size against A4's text width between 10 mm margins, 0.6 em a letter.
  for (std::size_t width : {40u, 96u, 132u, 170u}) {
    const std::vector<RichLine> lines = plainRichLines({"short", std::string(width, 'x') + "      "});
    const int size = RtfFittingSize(lines);
    const double textPt = (210.0 - 20.0) / 25.4 * 72;
    EXPECT_LE(width * 0.6 * size, textPt) << width;
    EXPECT_GT(width * 0.6 * (size + 1), textPt) << width;
    EXPECT_NE(writeRtf(lines).find("\\fs" + std::to_string(2 * std::min(size, RICH_DEFAULT_SIZE)) + " x"),
              std::string::npos);
  }
  EXPECT_EQ(RtfFittingSize(plainRichLines({"", "   "})), 0);
  EXPECT_EQ(RtfFittingSize(plainRichLines({std::string(400, 'x')})), RTF_MIN_SIZE_PT)
      << "never below the smallest size";
}

TEST(RtfText, TheOfficeProgramKeepsEveryReportLineWhole) {
  if (std::system("command -v soffice >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "LibreOffice or pdftotext is not installed";
  testing::ScratchDir dir;
  // The result table of a calculation: its header and rows as the report writes them.
  const std::vector<std::string> rows = {
      "  РЕЗУЛЬТАТЫ РАСЧЕТА ТЕХНОЛОГИЧЕСКИХ РАЗМЕРОВ",
      "  Операция   Пов. Пов. Размер  Номинал  Верхн.  Нижн.   Квалитет      Zmin      wZ       Zmax   НО Обозн.",
      "     0          1    5 L1      124.000 +0.500  -0.500    14/         1.000    0.400   2.300  -0.500 L1",
      "  Опер. Нач.  Кон.  Zmin        Zmax        Квалитет    Номинал     ВО          НО          Обозн." +
          std::string(10, ' ') + "x",
  };
  std::ofstream(dir.path("r.rtf"), std::ios::binary) << writeRtf(plainRichLines(rows));
  const std::string cmd = "cd '" + dir.dir() + "' && soffice -env:UserInstallation=file://" + dir.path("lo-profile") +
                          " --headless --convert-to pdf r.rtf >/dev/null 2>&1 && pdftotext -layout r.pdf r.txt";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(dir.path("r.txt"));
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> got;
  for (std::string l; std::getline(text, l);) {
    while (!l.empty() && (l.back() == ' ' || l.back() == '\f')) l.pop_back();
    got.push_back(l);
  }
  auto squeeze = [](std::string s) {
    std::string out;
    for (char c : s)
      if (c != ' ') out += c;
    return out;
  };
  for (const std::string& row : rows) {
    bool whole = false;
    for (const std::string& g : got) whole = whole || squeeze(g) == squeeze(row);
    EXPECT_TRUE(whole) << "wrapped: " << row << "\n" << text.str();
  }
}

}  // namespace
}  // namespace vz::office
