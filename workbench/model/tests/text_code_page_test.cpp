#include "workbench/model/text_code_page.h"

#include "workbench/model/model_state.h"
#include "workbench/model/tests/project_test_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vz::model {
namespace {

using CP = TProjectCodePage;

// «ЛВ, ВАЛ» written by hand in each code page: Л В А are CB C2 C0 in 1251,
// 8B 82 80 in 866, D0 9B D0 92 D0 90 in UTF-8.
const std::string kUtf8 = "1=\xD0\x9B\xD0\x92, \xD0\x92\xD0\x90\xD0\x9B";
const std::string k1251 = "1=\xCB\xC2, \xC2\xC0\xCB";
const std::string k866 = "1=\x8B\x82, \x82\x80\x8B";

TEST(TextCodePage, ThePlainCodePageOfATextIsToldByItsBytes) {
  struct Case {
    const char* what;
    std::string text;
    std::optional<CP> plain;
  };
  const Case cases[] = {
      {"ASCII alone", "1=1, 0, 0, Ra6.3", CP::UTF8_},
      {"UTF-8 letters", kUtf8, CP::UTF8_},
      {"1251 letters", k1251, CP::_1251_},
      {"866 letters", k866, CP::_866_},
      // 80 is a letter of 866 only, C0 one of 1251 only: one each tells nothing.
      {"one letter of each", "\x80\xC0", std::nullopt},
      // E0-EF are letters of both (р-я in 866, а-п in 1251): none tells.
      {"letters of both alone", "\xE0\xE5", std::nullopt},
      {"two of 1251 to one of 866", "\x80\xC0\xC1", CP::_1251_},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Plain_Text_CodePage(c.text), c.plain);
  }
}

TEST(TextCodePage, ALetterCutAtTheEndIsToldByItsBytes) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t cut;
  };
  const Case cases[] = {
      {"empty", "", 0},
      {"ASCII", "abc", 0},
      {"a whole letter", "a\xD0\x9B", 0},
      {"the lead of a letter of two", "a\xD0", 1},
      {"the lead of «€» (three)", "a\xE2", 1},
      {"two of «€»", "a\xE2\x82", 2},
      {"three of «😀» (four)", "a\xF0\x9F\x98", 3},
      {"a whole «😀»", "a\xF0\x9F\x98\x80", 0},
      {"a continuation byte alone", "a\x80", 0},
      {"C0 begins no character", "a\xC0", 0},
      {"F5 begins no character", "a\xF5", 0},
      {"E0 80 can only be an overlong form", "a\xE0\x80", 0},
      {"ED A0 can only be a surrogate", "a\xED\xA0", 0},
      // Only the end is looked at: a 1251 letter there may begin a UTF-8 one.
      {"a 1251 letter at the end", "\xD0\x9B\xCB", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Cut_UTF8_Tail(c.text), c.cut);
  }
}

// What an old file naming no code page is read in: the code page its text is
// plainly in when that is UTF-8 or 1251, whatever is current; 1251 for ASCII
// alone; the current one otherwise.
TEST(TextCodePage, AnOldFileNamingNoneIsReadInItsPlainCodePageWhateverIsCurrent) {
  struct Case {
    const char* what;
    std::string text;
    CP current;
    CP read;
  };
  // The lines judged are those of a section the conversion carries.
  const std::string head = "[surfsPARAM]\n";
  const Case cases[] = {
      {"UTF-8, 1251 current", kUtf8 + "\n", CP::_1251_, CP::UTF8_},
      {"UTF-8, 866 current", kUtf8 + "\n", CP::_866_, CP::UTF8_},
      {"1251, UTF-8 current", k1251 + "\n", CP::UTF8_, CP::_1251_},
      {"1251, 866 current", k1251 + "\n", CP::_866_, CP::_1251_},
      {"ASCII, UTF-8 current", "1=1, 0\n", CP::UTF8_, CP::_1251_},
      {"866, UTF-8 current", k866 + "\n", CP::UTF8_, CP::UTF8_},
      {"866, 866 current", k866 + "\n", CP::_866_, CP::_866_},
      {"one letter of each, UTF-8 current", "1=\x80\xC0\n", CP::UTF8_, CP::UTF8_},
      {"one letter of each, 1251 current", "1=\x80\xC0\n", CP::_1251_, CP::_1251_},
      // The lead byte D0 would be a 1251 letter: cut off, the text is UTF-8.
      {"UTF-8 cut inside a letter", kUtf8 + "\n2=\xD0", CP::_1251_, CP::UTF8_},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Unnamed_Old_Project_CodePage(head + c.text, c.current), c.read);
  }
}

// The lines that reach the new project are those judged: a comment, a head,
// a line without "=" or one of a section the conversion leaves behind tells
// nothing of the code page. Numbers count every line of the file.
TEST(TextCodePage, OnlyTheLinesAnOldProjectCarriesAreJudged) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::pair<int, std::string>> lines;
  };
  const std::string u8 = "\xD0\x9B\xD0\x92";  // «ЛВ» in UTF-8
  const std::string c1251 = "\xCB\xC2";       // «ЛВ» in 1251
  const Case cases[] = {
      {"a key of each carried section",
       "[surfsPARAM]\n1=" + u8 + "\n[dimsPARAM]\na=" + u8 + "\n[dimsPARAM.T]\nb=" + u8 + "\n[OPTIONS]\nT=" + u8 +
           "\n[NOVARIL-TM]\nN=" + u8 + "\n[SURFS]\nR=" + u8 + "\n",
       {{2, "1=" + u8}, {4, "a=" + u8}, {6, "b=" + u8}, {8, "T=" + u8}, {10, "N=" + u8}, {12, "R=" + u8}}},
      {"a comment, with or without blanks before it, a key in it or none",
       "[surfsPARAM]\n; " + c1251 + "\n  ;1=" + c1251 + "\n1=" + u8 + "\n",
       {{4, "1=" + u8}}},
      {"a head of letters, a line without a key",
       "[" + c1251 + "]\n1=" + c1251 + "\n[surfsPARAM]\n" + c1251 + "\n",
       {}},
      {"another section, then a carried one again",
       "[COMMONDATA]\nNOTE=" + c1251 + "\n[ surfspaRAM ]\n2=" + u8 + "\n",
       {{4, "2=" + u8}}},
      {"the byte-order mark and CR line ends", "\xEF\xBB\xBF[surfsPARAM]\r\n1=" + u8 + "\r\n", {{2, "1=" + u8}}},
      {"a letter cut at the end", "[surfsPARAM]\n1=" + u8 + "\xD0", {{2, "1=" + u8}}},
      {"a letter cut at the end of a comment", "[surfsPARAM]\n1=" + u8 + "\n;" + u8 + "\xD0", {{2, "1=" + u8}}},
      {"ASCII lines", "[surfsPARAM]\n1=1, 0\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::pair<int, std::string>> got;
    for (const TNumberedLine& l : Old_Project_Letter_Lines(c.text)) got.emplace_back(l.number, l.text);
    EXPECT_EQ(got, c.lines);
  }
}

// Lines of UTF-8 beside lines of 1251 or 866: the first of each kind.
TEST(TextCodePage, LinesOfTwoCodePagesAreFound) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::optional<std::pair<std::size_t, std::size_t>> mixed;
  };
  const Case cases[] = {
      {"UTF-8 alone", {kUtf8, kUtf8}, std::nullopt},
      {"1251 alone", {k1251, k1251}, std::nullopt},
      {"UTF-8, then 1251", {kUtf8, kUtf8, k1251}, std::make_pair(0, 2)},
      {"1251, then UTF-8, then 866", {k1251, k866, kUtf8}, std::make_pair(2, 0)},
      // «±» (C2 B1) is UTF-8 but no Cyrillic letter: 1251's «В±» reads so.
      {"a sign of UTF-8 beside 1251", {k1251, "1=\xC2\xB1"}, std::nullopt},
      {"a Cyrillic letter of UTF-8 from D3", {k1251, "1=\xD3\x98"}, std::make_pair(1, 0)},
      {"no line", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TNumberedLine> lines;
    for (const std::string& t : c.lines) lines.push_back({static_cast<int>(lines.size()) + 1, t});
    EXPECT_EQ(Mixed_CodePage_Lines(lines), c.mixed);
  }
}

// A comment in another code page does not turn the judgement of the file.
TEST(TextCodePage, ACommentDoesNotTellTheCodePageOfAnOldFile) {
  struct Case {
    const char* what;
    std::string text;
    CP read;
  };
  // «примечание» in 1251: of its letters only «ч» (F7) is 1251's alone, and
  // in UTF-8: D0 BF D1 80 ... whose leads D0/D1 are 1251 letters too.
  const std::string note1251 = "; 1=\xEF\xF0\xE8\xEC\xE5\xF7\xE0\xED\xE8\xE5\n";
  const std::string noteUtf8 = "; 1=\xD0\xBF\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x87\xD0\xB0\xD0\xBD\xD0\xB8\xD0\xB5\n";
  const Case cases[] = {
      {"UTF-8 body, 1251 comment", note1251 + "[surfsPARAM]\n" + kUtf8 + "\n", CP::UTF8_},
      {"1251 body, UTF-8 comment", noteUtf8 + "[surfsPARAM]\n" + k1251 + "\n", CP::_1251_},
      {"ASCII body, 1251 comment", "[surfsPARAM]\n" + note1251 + "1=1, 0\n", CP::_1251_},
      {"UTF-8 body, 1251 comment after the head", "[surfsPARAM]\n" + note1251 + kUtf8 + "\n", CP::UTF8_},
      {"UTF-8 body, 1251 line of another section", "[NOTES]\n" + k1251 + "\n[surfsPARAM]\n" + kUtf8 + "\n", CP::UTF8_},
  };
  for (const CP current : {CP::UTF8_, CP::_1251_})
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      EXPECT_EQ(Unnamed_Old_Project_CodePage(c.text, current), c.read);
    }
}

class OpenVORkFile : public testing::ProjectDirTest {
 protected:
  OpenVORkFile() : ProjectDirTest("vz_open_vork_") {}
};

// The file's own code page stands, an empty value names none, and a file
// that cannot be read keeps the current one.
TEST_F(OpenVORkFile, TheCodePageMadeCurrentIsTheFilesOwnOrTheOneItsTextIsIn) {
  struct Case {
    const char* what;
    std::string text;
    CP read;
  };
  const Case cases[] = {
      {"names 866", "[COMMONDATA]\nCODEPAGE=866\n[surfsPARAM]\n" + kUtf8 + "\n", CP::_866_},
      {"names none", "[surfsPARAM]\n" + k1251 + "\n", CP::_1251_},
      {"an empty name", "[COMMONDATA]\nCODEPAGE=\n[surfsPARAM]\n" + k1251 + "\n", CP::_1251_},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    modelState().CURRENT_Project_CodePage = CP::UTF8_;
    put(path("p.VORk"), c.text);
    const auto ini = Open_VORk_File_For_Read(path("p.VORk"));
    ASSERT_TRUE(ini);
    EXPECT_EQ(modelState().CURRENT_Project_CodePage, c.read);
  }
  modelState().CURRENT_Project_CodePage = CP::_866_;
  const auto none = Open_VORk_File_For_Read(path("none.VORk"));
  EXPECT_EQ(modelState().CURRENT_Project_CodePage, CP::_866_) << "no file, no text to judge";
}

}  // namespace
}  // namespace vz::model
