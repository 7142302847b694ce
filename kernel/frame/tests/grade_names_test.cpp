/*
 * Checks that grade texts and their number codes map to each other in each system, and that class
 * codes give their fixed values, letters and texts. Lookups compare bytes, so a Latin "a" has to
 * go through LatinAToCyrillic before FindITIndex can match it. Codes out of range are tested too,
 * as they have defined fallbacks.
 */
#include "kernel/frame/grade_names.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vz::kernel::frame {
namespace {

TEST(GradeNames, FindITIndexInBothSystems) {
  struct Case {
    int system;
    std::string text;
    int status;
    int code;
  };
  // Code and text need not agree: in system 1 "01" is -1, and in system 2 "10" is 11 and "09" is
  // 19. A trailing blank does not matter, as "7 " shows.
  const Case cases[] = {
      {1, "01", 0, -1}, {1, "7", 0, 7},     {1, "7 ", 0, 7},    {1, "17", 0, 17}, {1, "0", 0, 0},
      {1, "18", 1, 99}, {2, "2\xA0", 0, 3}, {2, "3\xA0", 0, 5}, {2, "2a", 1, 99}, {2, "10", 0, 11},
      {2, "09", 0, 19}, {2, "6", 1, 99},    {3, "2\xA0", 0, 3},
  };
  for (const Case& c : cases) {
    // Rows with status 1 expect 99, the start value, so a failed lookup must not leave another
    // code behind.
    int status = -5, code = 99;
    FindITIndex(status, c.system, c.text, code);
    EXPECT_EQ(status, c.status) << c.system << " '" << c.text << "'";
    EXPECT_EQ(code, c.code) << c.system << " '" << c.text << "'";
  }
}

TEST(GradeNames, LatinAMakesClassNamesMatch) {
  std::string text = "2a";
  LatinAToCyrillic(text);
  EXPECT_EQ(text, "2\xA0");
  int status = 0, code = 0;
  FindITIndex(status, 2, text, code);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(code, 3);
  // Upper and lower case have separate target bytes, so the case of the letter survives.
  std::string upper = "3A";
  LatinAToCyrillic(upper);
  EXPECT_EQ(upper, "3\x80");
}

TEST(GradeNames, GetITName) {
  // Names are two characters wide, and an unknown code or system gives two blanks. Code 0 in
  // system 1 is blank too, although the text "0" reads as 0.
  EXPECT_EQ(GetITName(1, 0), "  ");
  EXPECT_EQ(GetITName(1, -1), "01");
  EXPECT_EQ(GetITName(1, 7), "7 ");
  EXPECT_EQ(GetITName(1, 17), "17");
  EXPECT_EQ(GetITName(1, 18), "  ");
  EXPECT_EQ(GetITName(2, 3), "2\xA0");
  EXPECT_EQ(GetITName(2, 11), "10");
  EXPECT_EQ(GetITName(2, 20), "  ");
  EXPECT_EQ(GetITName(5, 3), "  ");
}

TEST(GradeNames, RunoutClasses) {
  // Classes beyond either end take the end value: -3 gives 0.1 and 7 gives 0.5.
  EXPECT_FLOAT_EQ(GetHKLValue(-3), 0.1f);
  EXPECT_FLOAT_EQ(GetHKLValue(1), 0.2f);
  EXPECT_FLOAT_EQ(GetHKLValue(7), 0.5f);
  // Each text is twelve characters long. With class -1 the value itself is printed, and 123.00,
  // six characters, turns into five asterisks.
  EXPECT_EQ(BienClassText(0, 0.0f), "\x8A\xAB\xA0\xE1\xE1 H=0.1 ");
  EXPECT_EQ(BienClassText(2, 0.0f), "\x8A\xAB\xA0\xE1\xE1 L=0.5 ");
  EXPECT_EQ(BienClassText(-1, 0.3f), "0.30        ");
  EXPECT_EQ(BienClassText(-1, 123.0f), "*****       ");
}

TEST(GradeNames, SetBienBaseValue) {
  int cls = 2;
  float value = 0.3f;
  // Here the given 0.3 wins and the class is dropped to -1; in the next call class 2 wins and sets
  // 0.5.
  SetBienBaseValue(1, 1, cls, value);
  EXPECT_FLOAT_EQ(value, 0.3f);
  EXPECT_EQ(cls, -1);

  cls = 2;
  value = 0.3f;
  std::ostringstream debug;
  SetBienBaseValue(4, 0, cls, value, &debug);
  EXPECT_FLOAT_EQ(value, 0.5f);
  EXPECT_EQ(cls, 2);
  const std::string out = debug.str();
  EXPECT_NE(out.find("READ-  BIEN_BASE:"), std::string::npos);
  EXPECT_NE(out.find("RESET- BIEN_BASE:"), std::string::npos);
  EXPECT_NE(out.find("SETTED-BIEN_BASE:"), std::string::npos);

  cls = 1;
  value = 0.0f;  // no value given: the class value applies even in mode 1
  SetBienBaseValue(1, 1, cls, value);
  EXPECT_FLOAT_EQ(value, 0.2f);
  EXPECT_EQ(cls, 1);
}

TEST(GradeNames, PatronClasses) {
  EXPECT_EQ(CheckPatronClass(0), 0);
  EXPECT_EQ(CheckPatronClass(3), 3);
  // A class outside 0 to 3 counts as 3, on either side.
  EXPECT_EQ(CheckPatronClass(-1), 3);
  EXPECT_EQ(CheckPatronClass(4), 3);
  EXPECT_EQ(PatronClassLetter(0), "\x80");
  EXPECT_EQ(PatronClassLetter(1), "\x82");
  EXPECT_EQ(PatronClassLetter(2), "\x8F");
  EXPECT_EQ(PatronClassLetter(9), "\x8D");
  EXPECT_FLOAT_EQ(PatronClassBienValue(7), 0.08f);
  EXPECT_FLOAT_EQ(PatronClassBienValue(0), 0.02f);
  EXPECT_FLOAT_EQ(PatronClassBienValue(), 0.08f);
}

}  // namespace
}  // namespace vz::kernel::frame
