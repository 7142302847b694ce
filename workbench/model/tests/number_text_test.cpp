/*
 * Pins down how numbers, lists and INI sections are turned into text and read back, comparing each
 * result with a value written by hand. Most tests are tables or runs of single calls that need no
 * setup. Three reach outside the helpers: the locale test switches the process-wide locale and
 * puts it back, the INI test works in a temporary directory, and the message test captures the
 * log.
 */
#include "workbench/model/number_text.h"

#include "workbench/os/ini_file.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <locale>
#include <unistd.h>

using namespace vz::model;

TEST(NumberText, GetFloatStrCases) {
  struct Case {
    float v;
    int dec;
    const char* want;
  };
  // Halves round away from zero: -1.25 to one decimal gives -1.3 and 0.125 to two gives 0.13. A
  // negative value that rounds to zero loses its sign, so -0.004 gives 0.00, and a negative count
  // of decimals acts as 0.
  const Case cases[] = {
      {3.14159f, 2, "3.14"},    {2.0f, 3, "2.000"},   {7.6f, 0, "8"},           {12.5f, 2, "12.50"},
      {0.5f, 1, "0.5"},         {-0.004f, 2, "0.00"}, {-1.25f, 1, "-1.3"},      {0.125f, 2, "0.13"},
      {999.996f, 2, "1000.00"}, {-7.5f, -3, "-8"},    {1e7f, 2, "10000000.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetFloatStr(c.v, c.dec), c.want) << c.v << " " << c.dec;
  EXPECT_EQ(GetFloatStr(1.0f, 80).size(), 2u + 51u) << "at most 51 decimals";
  EXPECT_EQ(FloatToFixedStr(std::nanf(""), 5, 2), "  Nan");
}

TEST(NumberText, FloatToFixedStrCases) {
  EXPECT_EQ(FloatToFixedStr(12.5f, 8, 2, true), "  +12.50");
  // The text 12.50 fills the width of 5 exactly, so the plus is dropped; with width 8 above it
  // fits and two blanks are left.
  EXPECT_EQ(FloatToFixedStr(12.5f, 5, 2, true), "12.50");
  EXPECT_EQ(FloatToFixedStr(-1.0f, 6, 1, true), "  -1.0");
  EXPECT_EQ(FloatToFixedStr(12.5f, 8, 2), "   12.50");
  EXPECT_EQ(FloatToFixedStr(0.0f, 6, 2, true), "  0.00") << "zero takes no plus";
  EXPECT_EQ(FloatToFixedStr(3.0f, 0, 3), "3.000");
}

TEST(NumberText, PictureFormatting) {
  struct Case {
    double v;
    const char* pic;
    std::string want;
  };
  // A # digit vanishes when it has nothing to show, so 0.5 gives .5, yet a plain zero still gives
  // 0. Sections split by semicolons serve positive, negative and zero values in that order. A
  // double cannot hold 1e300 exactly, so the last row also requires zeros after the leading digit
  // instead of the binary expansion.
  const Case cases[] = {
      {12.5, "#.##", "12.5"},
      {12.0, "#.##", "12"},
      {-3.456, "#.##", "-3.46"},
      {0.5, "#.##", ".5"},
      {0.0, "#.##", "0"},
      {0.001, "#.##", "0"},
      {-0.001, "#.##", "0"},
      {1234567.891, "#,##0.00", "1,234,567.89"},
      {5.0, "000.0", "005.0"},
      {-5.0, "0.0;(0.0)", "(5.0)"},
      {0.0, "0.0;-0.0;\"ноль\"", "ноль"},
      {1234.5, "0.00E+00", "1.23E+03"},
      {0.000123, "0.0E-0", "1.2E-4"},
      {7.0, "\"L=\"0.0\" мм\"", "L=7.0 мм"},
      {2.5, "0", "3"},
      {-2.5, "0", "-3"},
      {0.25, "", "0.25"},
      {1e300, "0", "1" + std::string(300, '0')},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToStrVOR(c.v, c.pic), c.want) << c.v << " " << c.pic;
}

TEST(NumberText, WritersIgnoreTheUserLocale) {
  const char* names[] = {"ru_RU.UTF-8", "ru_RU.utf8"};
  const char* got = nullptr;
  for (const char* n : names)
    if ((got = std::setlocale(LC_ALL, n))) break;
  ASSERT_NE(got, nullptr) << "locale ru_RU.UTF-8 missing: run scripts/setup.sh";
  std::locale::global(std::locale(got));
  ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "the test locale must use a comma";

  EXPECT_EQ(GetFloatStr(12.5f, 2), "12.50");
  EXPECT_EQ(FloatToFixedStr(12.5f, 6, 2), " 12.50");
  EXPECT_EQ(FloatToStrVOR(12.5), "12.5");
  EXPECT_EQ(formatFixed(1234.5, 2), "1234.50");
  EXPECT_DOUBLE_EQ(GetFloatFromStr("1.5", -1), 1.5);
  EXPECT_DOUBLE_EQ(GetFloatFromStr("1,5", -1), -1) << "the comma is not our decimal point";
  Restore_Program_FormatSettings();
  EXPECT_DOUBLE_EQ(GetFloatFromStr("1.5", -1), 1.5);
  EXPECT_EQ(processFormatSettings().DecimalSeparator, '.');

  // The locale belongs to the whole process; left as Russian it would reach the tests that run
  // after this one.
  std::locale::global(std::locale::classic());
  std::setlocale(LC_ALL, "C");
}

TEST(NumberText, ReadingNumbers) {
  // Empty or blank text reads as 0; the second argument comes back only for text that is there but
  // is no valid number, including an overflow such as 1e999.
  EXPECT_DOUBLE_EQ(GetFloatFromStr("", 7), 0);
  EXPECT_DOUBLE_EQ(GetFloatFromStr("   ", 7), 0);
  EXPECT_DOUBLE_EQ(GetFloatFromStr(" -2.5e1 ", 7), -25);
  EXPECT_DOUBLE_EQ(GetFloatFromStr("+.5", 7), 0.5);
  for (const char* bad : {"abc", "1.2.3", "nan", "inf", "1e999", "0x10", "--1", "+-1", "1 2", "12,5", "+"})
    EXPECT_DOUBLE_EQ(GetFloatFromStr(bad, 7), 7) << bad;

  EXPECT_EQ(GetIntFromStr("", -11111), 0);
  EXPECT_EQ(GetIntFromStr(" 42 ", -11111), 42);
  EXPECT_EQ(GetIntFromStr("-42", -11111), -42);
  EXPECT_EQ(GetIntFromStr("+42", -11111), 42);
  // 2147483648 and -2147483649 lie one step outside the 32-bit range and count as no number
  // instead of wrapping.
  for (const char* bad : {"4.2", "x", "2147483648", "-2147483649", "12a", "++1"})
    EXPECT_EQ(GetIntFromStr(bad, -11111), -11111) << bad;
  EXPECT_EQ(GetIntFromStr(std::string(5000, '9'), -1), -1) << "an over-long text is no number";
}

TEST(NumberText, IntLists) {
  // An entry with a star is skipped and reading goes on, but the first entry that is no number
  // ends the list, so the 5 after x is lost. 2147483647 ends the list in the same way.
  EXPECT_EQ(StrToIntArr("1, 2,*3, x, 5"), (TIntArr{1, 2}));
  EXPECT_EQ(StrToIntArr(""), TIntArr{});
  EXPECT_EQ(StrToIntArr(" 4 ,*, 6"), (TIntArr{4, 6}));
  EXPECT_EQ(StrToIntArr("1,2147483647,3"), (TIntArr{1}));
  // The second argument is the last index to write, not a count: 1 gives two items, -1 gives none,
  // and 99 stops at the end of the array.
  EXPECT_EQ(ArrToStr({3, 1, 2}, 1), "3, 1");
  EXPECT_EQ(ArrToStr({3, 1, 2}, -1), "");
  EXPECT_EQ(ArrToStr({3, 1, 2}, 99), "3, 1, 2");
}

TEST(NumberText, TextHelpers) {
  EXPECT_EQ(TrimTailingZerros("12.500"), "12.5");
  EXPECT_EQ(TrimTailingZerros("12.000"), "12");
  EXPECT_EQ(TrimTailingZerros("0.0"), "0");
  EXPECT_EQ(TrimTailingZerros("100"), "100");
  EXPECT_EQ(TrimTailingZerros("10"), "10");
  EXPECT_EQ(LeftPad("7", 3, '0'), "007");
  EXPECT_EQ(LeftPad("1234", 3), "1234");
  EXPECT_EQ(_1("abc"), "a");
  EXPECT_EQ(_1(""), "");
  EXPECT_EQ(GetKey("NOP=10=x"), "NOP");
  EXPECT_EQ(GetValue("NOP=10=x"), "10=x");
  EXPECT_EQ(GetKey("plain"), "plain");
  EXPECT_EQ(GetValue("plain"), "");
  EXPECT_EQ(GetValueByNameAndValue("plain", "dflt"), "dflt");
  EXPECT_EQ(Expand_QUOTA_QUOTA("a,,,b"), "a, , ,b");
  EXPECT_EQ(Expand_QUOTA_QUOTA(",,"), ", ,");
  EXPECT_EQ(cutToChars("АБВГД", 3), "АБВ") << "never inside a character";
  EXPECT_EQ(upperLatin("15kк"), "15Kк");
}

TEST(NumberText, LineListConversions) {
  EXPECT_EQ(ConversionStringListToStringWith_char13({"a", "Б", "c"}), "a+_EOL_+Б+_EOL_+c");
  EXPECT_EQ(ConversionStringListToStringWith_char13({"Ж"}, true), "\x86");
  std::vector<std::string> lines{"first"};
  // The text joins the list as one new entry after "first", with each kind of line break turned
  // into \n and byte 0x86 decoded to Ж.
  ConversionStringToStringList("a\r\nb\rc\x86", lines, true);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "a\nb\ncЖ");
}

TEST(NumberText, Sorts) {
  TIntArr a{5, 3, 3, 1, 9}, pair{50, 30, 31, 10, 90};
  // The two 3s have different companions, 30 and 31, so the result also shows that equal keys keep
  // their order.
  SortIntArrWithPairArr(a, pair, 4);
  EXPECT_EQ(a, (TIntArr{1, 3, 3, 5, 9}));
  EXPECT_EQ(pair, (TIntArr{10, 30, 31, 50, 90}));

  TSingleArr f{2.5f, 0.5f, 1.5f};
  TIntArr idx;
  SortFloatArrGetIndexArr(f, idx, 3);
  EXPECT_EQ(f, (TSingleArr{0.5f, 1.5f, 2.5f}));
  EXPECT_EQ(idx, (TIntArr{2, 3, 1}));

  TIntArr b{3, 2, 1};
  SortIntArr(b, 100);  // a count beyond the array is cut, never an overrun
  EXPECT_EQ(b, (TIntArr{1, 2, 3}));
  TSingleArr g{3, 1};
  TIntArr gp{7};
  SortFloatArrWithIntArr(g, gp, 2);  // companion shorter: only what both hold
  EXPECT_EQ(g, (TSingleArr{3, 1}));
}

TEST(NumberText, IndexLookups) {
  const TIntArr a{4, 7, 4, 9};
  EXPECT_EQ(IndexOfIntInArr(4, a), 0);
  EXPECT_EQ(IndexOfIntInArr(4, a, 1), 2);
  EXPECT_EQ(IndexOfIntInArr(9, a, 0, 2), -65535);
  EXPECT_EQ(IndexOfIntInArr(4, a, 3, 1), -65535);
  EXPECT_EQ(IndexOfIntInArr(9, a, 0, 100), 3);
  EXPECT_EQ(IndexOfIntInArr_1based(4, a), 1);
  EXPECT_EQ(IndexOfIntInArr_1based(4, a, 2), 3);
  EXPECT_EQ(IndexOfIntInArr_1based(9, a, 1, 3), -65535);
  TIntArr grow;
  EXPECT_EQ(AddToIntArr(grow, 5), 1);
  TSingleArr sgrow;
  EXPECT_EQ(AddToSingleArr(sgrow, 1.5f), 1);
}

TEST(NumberText, CopyIniSection) {
  const auto dir = std::filesystem::temp_directory_path() / ("vz_copy_ini_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    // Each temporary stream closes at the end of its statement, so the files are complete on disk
    // before IniFile opens them.
    std::ofstream(dir / "src.ini") << "[NOTES]\nA=1\nB = x=y\n[OTHER]\nC=3\n";
    std::ofstream(dir / "dst.ini") << "[NOTES]\nOLD=9\n[KEEP]\nK=1\n";
  }
  vz::os::IniFile src(dir / "src.ini"), dst(dir / "dst.ini");
  EXPECT_TRUE(Copy_IniSection("NOTES", src, dst));
  vz::os::IniFile again(dir / "dst.ini");
  EXPECT_EQ(again.readSectionValues("NOTES"), (std::vector<std::string>{"A=1", "B=x=y"}));
  EXPECT_EQ(again.readString("KEEP", "K"), "1");
  EXPECT_FALSE(Copy_IniSection("ABSENT", src, dst));
  std::filesystem::remove_all(dir);
}

TEST(NumberText, PascalFormat) {
  struct Case {
    const char* fmt;
    std::vector<FormatArg> args;
    const char* want;
  };
  // For %e the precision counts significant digits, so %.3e gives -1.23E-004; for %s it counts
  // characters, not bytes. A star takes its width from the arguments, and 1: picks an argument by
  // its index from 0.
  const std::vector<Case> cases = {
      {"{E%d}Поверхность %s", {1001, "S5"}, "{E1001}Поверхность S5"},
      {"%5d|%-5d|%.3d", {42, 42, 7}, "   42|42   |007"},
      {"%f %.1f %.0f", {12.5, 12.25, 2.5}, "12.50 12.3 3"},
      {"%8.2f", {-3.14159}, "   -3.14"},
      {"%e", {1234.5}, "1.23450000000000E+003"},
      {"%.3e", {-0.000123}, "-1.23E-004"},
      {"%g %g %g", {0.5, 1e20, 100.0}, "0.5 1E20 100"},
      {"%n", {1234567.891}, "1,234,567.89"},
      {"%m", {5}, "5.00$"},
      {"%x %4x", {255, 10}, "FF    A"},
      {"%s|%6s|%-6s|%.2s", {"ab", "ab", "ab", "Жёлтый"}, "ab|    ab|ab    |Жё"},
      {"%*d", {4, 7}, "   7"},
      {"%1:s %0:s", {"a", "b"}, "b a"},
      {"100%%", {}, "100%"},
      {"%f", {3}, "3.00"},
  };
  for (const auto& c : cases) {
    std::string err;
    auto r = tryFormat(c.fmt, c.args, &err);
    ASSERT_TRUE(r) << c.fmt << ": " << err;
    EXPECT_EQ(*r, c.want) << c.fmt;
  }
  for (const char* bad : {"%d", "%s %s", "%q", "50%", "%5.", "%-"}) {
    std::string err;
    EXPECT_FALSE(tryFormat(bad, {std::string("x")}, &err)) << bad;
    EXPECT_FALSE(err.empty()) << bad;
  }
  EXPECT_EQ(Format("%d", {"x"}), "System Msg Format ERROR! \n%d");
}

TEST(NumberText, MessagesWithAFormat) {
  vz::os::LogCapture log;
  EXPECT_EQ(ShowErrCodeMsgFmt_and_LOG("{E%d}Нет поверхности %d", {1001, 50}, true), 6);
  EXPECT_EQ(ShowErrCodeMsgFmt_and_LOG("{E%d}%d%%", {5, 50}, true), 6);
  EXPECT_EQ(ShowErrCodeMsgFmt_and_LOG("{E%d}", {"x"}, true), 6);
  // Each call logs two lines, the first with the error code added, the second without it. The
  // {E1001} prefix is cut from the text to get that code. When formatting fails no code can be
  // taken, so both lines carry the same error text.
  const std::vector<std::string> want = {
      "Нет поверхности 50\nКод ошибки: 1001 mrRes= 6",
      "Нет поверхности 50 mrRes= 6",
      "50%\nКод ошибки: 5 mrRes= 6",
      "50% mrRes= 6",
      "System Msg Format ERROR! \n{E%d} mrRes= 6",
      "System Msg Format ERROR! \n{E%d} mrRes= 6",
  };
  EXPECT_EQ(log.lines(), want);
}
