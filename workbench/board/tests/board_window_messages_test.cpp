// The boxes of the board's operation list (add, remove, rename) say in words
// what is wrong: a message key shown as the text tells the user nothing.
#include "workbench/board/board_window.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

TEST(BoardWindowMessages, TheOperationListsBoxesAreSentencesNotKeys) {
  const struct {
    const char* name;
    const char* text;
  } messages[] = {
      {"too dense", vz::board::MSG_OPERS_TOO_BIG_DENSITY},
      {"drawing kept", vz::board::MSG_OPERS_PREVENT_ERASE_DETAIL},
      {"remove question", vz::board::MSG_DELETE_OPER_QUESTION},
      {"name taken", vz::board::MSG_RENAME_DOUBLE_NAME},
      {"out of sequence", vz::board::MSG_RENAME_NOT_OF_SEQUENCE},
      {"same name", vz::board::MSG_RENAME_SAME},
  };
  const std::regex key("_[A-Za-z]+_|^_|_$|==");
  const std::regex cyrillicWord("(\xD0[\x90-\xBF]|\xD1[\x80-\x8F]){3,}");
  for (const auto& m : messages) {
    SCOPED_TRACE(m.name);
    const std::string text = m.text;
    EXPECT_FALSE(std::regex_search(text, key)) << text;
    EXPECT_TRUE(std::regex_search(text, cyrillicWord)) << text;
    EXPECT_EQ(text.find("Плато КТМ"), std::string::npos) << "the caption is the box's, not the text's";
  }
}

}  // namespace
