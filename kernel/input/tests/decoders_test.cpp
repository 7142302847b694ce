/*
 * Checks how short table texts are turned into numbers and back: operation numbers, nominals with
 * a factor, ranges, fits with grades, plain values and roughness. Most tests walk a list of cases,
 * preset the outputs to -9 and add the text to the failure message, so an output the decoder
 * leaves alone can be recognised. Several decoders still write part of their outputs when they
 * refuse a text, and the cases fix that too. The options and the debug-line hook are global, so
 * the tests that set them put them back.
 */
#include "kernel/input/decoders.h"

#include "kernel/frame/grade_names.h"
#include "kernel/frame/options.h"
#include "kernel/frame/roughness_lists.h"
#include "kernel/input/dbf_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace vz::kernel::input {
namespace {

TEST(Decoders, OperationNumbers) {
  struct Case {
    std::string text;
    int flag, kk, op, sub;
  };
  // The byte escapes stand in a literal of their own because a hex escape takes in all the hex
  // digits after it: "\x8A20" would be one escape.
  const Case cases[] = {
      {"20", 1, 0, 20, 0},
      {"  20", 1, 0, 20, 0},
      {"20.1", 1, 0, 20, 1},
      {"\x8A"
       "20",
       1, 1, 20, 0},
      {"\xAA"
       "20",
       1, 1, 20, 0},
      {"20k", 1, 1, 20, 0},
      {"K20.3", 1, 1, 20, 3},
      {"*", 1, 0, 0, -9},
      {"", 1, 0, 0, -9},
      {"123456", 0, 0, 12345, 0},
      {"20.100", 0, 0, 20, 100},
      {"20.", 0, 0, 20, 0},
      {".5", 0, 0, 0, 0},
      {"-5", 0, 0, -5, 0},
      {"2x", 0, 0, 0, 0},
      {"9999", 1, 0, 9999, 0},
  };
  for (const Case& c : cases) {
    // "*" and "" return 1 and set op to 0 but leave sub at -9, so a caller must not count on sub
    // being written.
    int kk = -9, op = -9, sub = -9;
    EXPECT_EQ(DeCodNop(c.text, kk, op, sub), c.flag) << c.text;
    EXPECT_EQ(kk, c.kk) << c.text;
    // On a refused text op and sub are not compared, so 12345 for "123456" is not checked; kk is
    // compared either way.
    if (c.flag == 1) {
      EXPECT_EQ(op, c.op) << c.text;
      EXPECT_EQ(sub, c.sub) << c.text;
    }
  }
  // The number is right-aligned in four places and the result padded to ten; a zero sub number
  // drops the point as well.
  EXPECT_EQ(MakeNopText(20, 0), "  20      ");
  EXPECT_EQ(MakeNopText(20, 1), "  20.1    ");
  EXPECT_EQ(MakeNopText(5, 12), "   5.12   ");
  EXPECT_EQ(MakeBienName(7), "b7  ");
  EXPECT_EQ(MakeBienName(12), "b12 ");
}

TEST(Decoders, Nominals) {
  struct Case {
    std::string text;
    int flag;
    float factor, nominal;
  };
  // The prefix sets the factor: D gives 2, r gives -1, = and t give -2. A refused text keeps the
  // factor already found, so "D5Q" returns 0 with factor 2 and nominal 0.
  const Case cases[] = {
      {"D50", 1, 2, 50},       {"r5", 1, -1, 5},
      {"-L3", 1, 1, -3},       {"*", 1, 1, 0},
      {"D", 1, 2, 0},  // a diameter to be computed: no nominal yet
      {"", 1, 1, 0},           {"50", 1, 1, 50},
      {"=12.5", 1, -2, 12.5f}, {"t8", 1, -2, 8},
      {"C0.3", 1, 1, 0.3f},    {"12345678.12345", 1, 1, 12345678.0f},  // only the first 10 characters are read
      {"5x", 0, 1, 0},         {"D5Q", 0, 2, 0},
  };
  for (const Case& c : cases) {
    float factor = -9, nominal = -9;
    EXPECT_EQ(DecodNom(c.text, factor, nominal), c.flag) << c.text;
    EXPECT_FLOAT_EQ(factor, c.factor) << c.text;
    EXPECT_FLOAT_EQ(nominal, c.nominal) << c.text;
  }
  float factor = 0, nominal = 0, upper = 0, lower = 0;
  // The nominal is the middle of the bounds and the deviations are half the span: (10 + 10.2) / 2
  // = 10.1, with +0.1 and -0.1.
  EXPECT_EQ(DecodRange("10..10.2", factor, nominal, upper, lower), 1);
  EXPECT_FLOAT_EQ(nominal, 10.1f);
  // Floats near 10 lie about 1e-6 apart, so a small difference of two of them needs an absolute
  // tolerance.
  EXPECT_NEAR(upper, 0.1f, 1e-6);
  EXPECT_NEAR(lower, -0.1f, 1e-6);
  // Negative bounds run by growing magnitude: -20..-21 is accepted, while 10.2..10 is refused.
  EXPECT_EQ(DecodRange("D-20..-21", factor, nominal, upper, lower), 1);
  EXPECT_FLOAT_EQ(factor, 2.0f);
  EXPECT_FLOAT_EQ(nominal, -20.5f);
  EXPECT_EQ(DecodRange("10.2..10", factor, nominal, upper, lower), 0);
  EXPECT_EQ(DecodRange("10.2", factor, nominal, upper, lower), 0);
}

TEST(Decoders, NominalsWithFits) {
  struct Case {
    int system;
    std::string text;
    int flag;
    float nominal;
    int letter, grade;
  };
  // System 1 takes Latin fit letters, with capitals and small letters coded apart (h 1, H 2, js 3,
  // JS 4); system 2 takes the high-byte ones. Grade 01 comes out as -1, apart from grade 1, and in
  // system 2 the written 4 comes out as grade 6.
  const Case cases[] = {
      {1, "50H7", 1, 50, 2, 7},
      {1, "50js6", 1, 50, 3, 6},
      {1, "50h01", 1, 50, 1, -1},
      {1,
       "50\x80"
       "3",
       0, 0, 0, kNoFitOrGrade},
      {1, "50", 1, 50, -1, kNoFitOrGrade},
      {1, "D30JS9", 1, 30, 4, 9},
      {1, "50H18", 0, 50, 2, kNoFitOrGrade},
      {1, "50H", 1, 50, 2, kNoFitOrGrade},
      {2,
       "50\x80"
       "2\xA0",
       1, 50, 5, 3},
      {2,
       "50\x82"
       "4",
       1, 50, 6, 6},
      {2, "50H7", 0, 0, 0, kNoFitOrGrade},
  };
  for (const Case& c : cases) {
    float factor = 0, nominal = -9;
    int letter = -9, grade = -9;
    EXPECT_EQ(DecodNomFit(c.system, c.text, factor, nominal, letter, grade), c.flag) << c.text;
    if (c.flag == 1) {
      EXPECT_FLOAT_EQ(nominal, c.nominal) << c.text;
    }
    // Letter and grade are compared after a refusal too: "50H18" returns 0 but still leaves letter
    // 2.
    EXPECT_EQ(letter, c.letter) << c.text;
    EXPECT_EQ(grade, c.grade) << c.text;
  }
}

TEST(Decoders, FitAndGrade) {
  struct Case {
    int system;
    std::string text;
    int result, letter, grade;
  };
  // The result tells what was found: -1 nothing, -2 a letter, -3 a grade, -4 both, 0 a refusal.
  const Case cases[] = {
      {1, "H", -2, 2, kNoFitOrGrade},
      {1, "7", -3, kNoFitOrGrade, 7},
      {1, "H18", 0, 2, kNoFitOrGrade},
      {1, "h 11", -4, 1, 11},
      {1, "*", -1, kNoFitOrGrade, kNoFitOrGrade},
      {1, "", -1, kNoFitOrGrade, kNoFitOrGrade},
      {1,
       "\x80"
       "7",
       0, kNoFitOrGrade, kNoFitOrGrade},
      {2, "2\xA0", -3, kNoFitOrGrade, 3},
      {2, "2a", 0, kNoFitOrGrade, kNoFitOrGrade},
  };
  for (const Case& c : cases) {
    int letter = -9, grade = -9;
    EXPECT_EQ(DecodFitGrade(c.system, c.text, letter, grade), c.result) << c.text;
    EXPECT_EQ(letter, c.letter) << c.text;
    EXPECT_EQ(grade, c.grade) << c.text;
  }
  int letter = 0, grade = 0;
  EXPECT_EQ(DecodFitGrade2(1, "js7", letter, grade), -4);
  int position = -1;
  // The position is the index just after the leading digits, set even without a letter: for "40"
  // it is 2, the length of the text.
  EXPECT_EQ(FindFitLetter(1, "40", position), -1);
  EXPECT_EQ(position, 2);
  EXPECT_EQ(FindFitLetter(1, "40h7", position), 1);
  EXPECT_EQ(position, 2);
}

TEST(Decoders, FitLetterTexts) {
  std::string text;
  // The return value is the one MakeFitLetters takes as its second argument: -1 for h, 0 for js, 1
  // for the capital letter.
  EXPECT_EQ(FitLetterByCode(1, text), -1);
  EXPECT_EQ(text, "h ");
  EXPECT_EQ(FitLetterByCode(3, text), 0);
  EXPECT_EQ(text, "js");
  EXPECT_EQ(FitLetterByCode(5, text), 1);
  EXPECT_EQ(text, "\x80 ");
  EXPECT_EQ(FitLetterByCode(7, text), kNoFitOrGrade);
  EXPECT_EQ(text, "  ");

  frame::clearOptions();
  EXPECT_EQ(MakeFitLetters(7, 0), "js7 ");
  EXPECT_EQ(MakeFitLetters(11, -1), " h11");
  EXPECT_EQ(MakeFitLetters(7, 1), " H7 ");
  EXPECT_EQ(MakeFitLetters(7, 5), "  7 ");
  // Under this option grade 3 is written with the same two bytes that system 2 decodes to 3.
  frame::Opt.ISO_OCT = 2;
  EXPECT_EQ(MakeFitLetters(3, 1),
            " \x80"
            "2\xA0");
  EXPECT_EQ(MakeFitLetters(3, 0), "  2\xA0");
  frame::clearOptions();
}

TEST(Decoders, ValuesAndRoughness) {
  struct Case {
    std::string text;
    int flag;
    float value;
  };
  // Zero and negative entries are raised to 0.0001, which keeps a typed 0 apart from an empty
  // cell, which gives 0.
  const Case values[] = {{"0.3", 1, 0.3f}, {"3", 1, 3}, {"0", 1, 0.0001f}, {"-0.5", 1, 0.0001f},
                         {"", 1, 0},       {"*", 1, 0}, {"abc", 0, 0}};
  for (const Case& c : values) {
    float v = -9;
    EXPECT_EQ(DecodValue(c.text, v), c.flag) << c.text;
    EXPECT_FLOAT_EQ(v, c.value) << c.text;
  }
  struct PlusCase {
    std::string text;
    int flag;
    float first, second;
  };
  const PlusCase plus[] = {{"1.5+0.3", 1, 1.5f, 0.3f}, {"15+3", 1, 15, 3}, {"1000", 0, 0, 0}, {"", 1, 0, 0},
                           {"2.5", 1, 2.5f, 0},        {"1+x", 0, 1, 0}};
  for (const PlusCase& c : plus) {
    float a = -9, b = -9;
    EXPECT_EQ(DecodPlusValue(c.text, a, b), c.flag) << c.text;
    EXPECT_FLOAT_EQ(a, c.first) << c.text;
    EXPECT_FLOAT_EQ(b, c.second) << c.text;
  }
  std::string t = "Ra 1,6";  // the frame's decoder of roughness designations
  EXPECT_FLOAT_EQ(frame::DecodRZRA(t), 1.6f);
}

TEST(Decoders, TestDecodWritesBothSystems) {
  std::vector<std::string> lines;
  ReferenceDebugLine = [&](std::string_view line) { lines.emplace_back(line); };
  TestDecod();
  // The hook refers to the local list, so it is removed before the ASSERT, which would leave the
  // test on failure.
  ReferenceDebugLine = nullptr;
  ASSERT_EQ(lines.size(), 13u);
  // rfind with position 0 looks at the start only, so this is a prefix check.
  EXPECT_EQ(lines[0].rfind("  TestDecod()=", 0), 0u);
  EXPECT_NE(lines[3].find(" 20H7"), std::string::npos);
  EXPECT_NE(lines[3].find("iret:"), std::string::npos);
}

TEST(Decoders, TextRoutines) {
  std::string t = "ab,cd,ef";
  ReplaceFirst(t, ",", ".");
  EXPECT_EQ(t, "ab.cd,ef");
  // The trailing blank of the search text is ignored: "cd " finds "cd", and "x" is padded to those
  // two characters, so the text keeps its length.
  ReplaceFirst(t, "cd ", "x");
  EXPECT_EQ(t, "ab.x ,ef");
  BlankFirst(t, "ef");
  EXPECT_EQ(t, "ab.x ,  ");
  std::string s = "1*2*";
  EXPECT_TRUE(BlankAllStars(s));
  EXPECT_EQ(s, "1 2 ");
  EXPECT_FALSE(BlankAllStars(s));
}

}  // namespace
}  // namespace vz::kernel::input
