/*
 * Checks the conversions between UTF-8 and the single-byte pages 866 and 1251 by a round trip, by
 * fixed bytes and by a character that the target page lacks.
 */
#include "workbench/os/codepage.h"

#include <gtest/gtest.h>

using namespace vz::os;

namespace {
const std::string kAlphabet = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя";
}

TEST(CodePage, RussianAlphabetRoundTripsExactly) {
  for (CodePage cp : {CodePage::Cp866, CodePage::Cp1251}) {
    std::string err;
    auto narrow = convertCodePage(kAlphabet, CodePage::Utf8, cp, &err);
    ASSERT_TRUE(narrow) << err;
    // 33 letters in two cases, Ё and ё included.
    EXPECT_EQ(narrow->size(), 66u) << "one byte per letter";
    auto back = convertCodePage(*narrow, cp, CodePage::Utf8, &err);
    ASSERT_TRUE(back) << err;
    EXPECT_EQ(*back, kAlphabet);
  }
}

TEST(CodePage, KnownBytes) {
  EXPECT_EQ(utf8ToCp1251("Ж"), "\xC6");
  EXPECT_EQ(utf8ToCp866("Ж"), "\x86");
  // The expected literal is split because \x80 would otherwise take the 1 as another hex digit.
  EXPECT_EQ(utf8ToCp866("А1 z"),
            "\x80"
            "1 z");
}

TEST(CodePage, UnmappableCharacterIsAnErrorOrAReplacementNeverATruncation) {
  const std::string text = "до€после";  // the euro sign has no place in 866
  std::string err;
  EXPECT_FALSE(convertCodePage(text, CodePage::Utf8, CodePage::Cp866, &err));
  EXPECT_FALSE(err.empty());
  EXPECT_EQ(cp866ToUtf8(utf8ToCp866(text)), "до?после");
}
