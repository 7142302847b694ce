#include "workbench/model/text_code_page.h"

#include "workbench/model/model_state.h"
#include "workbench/model/tests/project_test_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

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
  const Case cases[] = {
      {"UTF-8, 1251 current", kUtf8 + "\n", CP::_1251_, CP::UTF8_},
      {"UTF-8, 866 current", kUtf8 + "\n", CP::_866_, CP::UTF8_},
      {"1251, UTF-8 current", k1251 + "\n", CP::UTF8_, CP::_1251_},
      {"1251, 866 current", k1251 + "\n", CP::_866_, CP::_1251_},
      {"ASCII, UTF-8 current", "1=1, 0\n", CP::UTF8_, CP::_1251_},
      {"866, UTF-8 current", k866 + "\n", CP::UTF8_, CP::UTF8_},
      {"866, 866 current", k866 + "\n", CP::_866_, CP::_866_},
      {"one letter of each, UTF-8 current", "\x80\xC0\n", CP::UTF8_, CP::UTF8_},
      {"one letter of each, 1251 current", "\x80\xC0\n", CP::_1251_, CP::_1251_},
      // The lead byte D0 would be a 1251 letter: cut off, the text is UTF-8.
      {"UTF-8 cut inside a letter", kUtf8 + "\n2=\xD0", CP::_1251_, CP::UTF8_},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Unnamed_Old_Project_CodePage(c.text, c.current), c.read);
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
