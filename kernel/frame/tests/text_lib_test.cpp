/*
 * Pins the exact results of the text helpers: numbers to text and back, rounding, string editing,
 * conversion between code pages 866, 1251 and UTF-8, line input and output, and a prime test.
 * Blanks and widths in the expected strings are part of what is checked, so a change of padding
 * fails as surely as a wrong digit. The tests share no state and may run in any order. The code
 * page comparison takes its expected values from the C library through throughIconv, while the
 * other tests use values written by hand.
 */
#include "kernel/frame/text_lib.h"

#include <gtest/gtest.h>

#include <iconv.h>
#include <random>
#include <sstream>
#include <vector>

namespace vz::kernel::frame {
namespace {

// The results are right-aligned in a fixed width, six columns for IntToStr and eleven for
// Int4ToStr. -32768 just fills its six; 1234567 needs seven, so the field is filled with asterisks
// instead of a cut number.
TEST(TextLib, IntegerTexts) {
  EXPECT_EQ(IntToStr(7), "     7");
  EXPECT_EQ(IntToStr(-32768), "-32768");
  EXPECT_EQ(Int4ToStr(-1), "         -1");
  EXPECT_EQ(Int4ToStr(2147483647), " 2147483647");
  EXPECT_EQ(IntToStr(1234567), "******");
}

TEST(TextLib, RealToStrFmt) {
  // Fills the seven columns of an F7 field up to the full result of 20 characters.
  const std::string b13(13, ' ');
  EXPECT_EQ(RealToStrFmt("F7.3", 0.0f, true, false), std::string(20, ' '));
  // With the third argument set, a value this close to zero is blanked just like an exact zero.
  EXPECT_EQ(RealToStrFmt("F7.3", 3.9e-7f, true, false), std::string(20, ' '));
  EXPECT_EQ(RealToStrFmt("F7.3", 0.0f, false, false), "  0.000" + b13);
  EXPECT_EQ(RealToStrFmt("F7.3", 0.0f, false, true), " +0.000" + b13);
  EXPECT_EQ(RealToStrFmt("F7.3", -1.5f, false, true), " -1.500" + b13);
  // 12345.60 needs eight columns and F7.2 has seven. This function answers an overflow with
  // blanks, while RealToStrFmt10 below answers with asterisks.
  EXPECT_EQ(RealToStrFmt("F7.2", 12345.6f, false, false), std::string(20, ' '));
  EXPECT_EQ(RealToStrFmt("F7.2", 12345.6f, false, true), std::string(20, ' '));
  EXPECT_EQ(RealToStrFmt("F9.3", 12.25f, true, true), "  +12.250" + std::string(11, ' '));
  EXPECT_EQ(RealToStrFmt("F5.3", 0.5f, false, true), "0.500" + std::string(15, ' '));  // no room for "+"
  EXPECT_EQ(RealToStrFmt("F7", 1.0f, false, false), std::string(20, ' '));  // a caller's fault: blank, no crash
  EXPECT_EQ(RealToStrFmt10("F5.2", 1.5f), " 1.50     ");
  EXPECT_EQ(RealToStrFmt10("F5.2", 100.0f), "*****     ");
}

TEST(TextLib, RealToShortStr) {
  // The sign of a tiny negative value survives although its digits do not.
  EXPECT_EQ(RealToShortStr(-0.0000001f), "-0");
  EXPECT_EQ(RealToShortStr(100.0f), "100");
  EXPECT_EQ(RealToShortStr(0.25f), "0.25");
  EXPECT_EQ(RealToShortStr(12.5f), "12.5");
  EXPECT_EQ(RealToShortStr(0.0f), "0");
  EXPECT_EQ(RealToShortStr(1e20f), std::string(20, '*'));
  std::string t = "10.500  ";
  // Works in place and keeps the length: the zeros removed become blanks, so the text still has 8
  // characters.
  StripTrailingZeros(t);
  EXPECT_EQ(t, "10.5    ");
}

TEST(TextLib, RoundToDigits) {
  EXPECT_FLOAT_EQ(RoundToDigits(1.234f, 2), 1.23f);
  // A half goes away from zero; rounding to even would give 2 here.
  EXPECT_FLOAT_EQ(RoundToDigits(2.5f, 0), 3.0f);
  EXPECT_FLOAT_EQ(RoundToDigits(-1.5f, 0), -2.0f);
  EXPECT_FLOAT_EQ(RoundToDigits(1.26f, -3), 1.0f);  // n below 0 taken as 0
  EXPECT_FLOAT_EQ(RoundToDigits(0.5f, 40), 0.5f);   // n above 9 taken as 9
}

TEST(TextLib, TextOperations) {
  EXPECT_EQ(QuoteStr("   "), "\"\"");
  EXPECT_EQ(QuoteStr("  ab c  "), "\"ab c\"");
  // The result is limited to 100 characters with both quotes, so 98 of the 120 remain and the
  // closing quote is never lost.
  EXPECT_EQ(QuoteStr(std::string(120, 'x')), "\"" + std::string(98, 'x') + "\"");
  EXPECT_EQ(StrReplace("a#13b", "#13", "\n"), "a\nb");
  EXPECT_EQ(StrReplace("aaa", "a", "aa"), "aaaaaa");  // bounded, never endless
  EXPECT_EQ(StrReplace("abc", "", "x"), "abc");
  EXPECT_EQ(ConcatTrim("ab  ", "cd  "), "abcd");
  EXPECT_EQ(LTrimChar("000120  ", '0'), "120");
  EXPECT_EQ(LTrimChar("000", '0'), "");
  EXPECT_EQ(DeleteChar("1 2 3   ", ' '), "123");
  // The leading blanks move to the end, so the length stays the same.
  EXPECT_EQ(AdjustTrim("  ab"), "ab  ");
  const std::string cyr = "\xA0\xA1 ab";  // "аб ab" in code page 866
  EXPECT_EQ(UpperCase(cyr), "\xA0\xA1 AB");
  // The two character sets pair up by position: a comma becomes a point, a semicolon a colon.
  EXPECT_EQ(TranslateChars("a,b;c  ", ",;", ".:"), "a.b:c  ");
  EXPECT_EQ(Int2ArrToCommaList(std::vector<std::int16_t>{1, -20, 300}, 3), "1,-20,300");
  const std::vector<std::int16_t> many(100, 12345);
  const std::string list = Int2ArrToCommaList(many, 100);
  EXPECT_LE(list.size(), 254u);
  // Each number takes five digits and a comma. 42 numbers give 42 * 6 - 1 = 251 characters; a 43rd
  // would make 257, above 254, so the list ends after a whole number.
  EXPECT_EQ(list.size(), 42 * 6 - 1);
}

TEST(TextLib, CodePageTables) {
  // "Привет" in 866 -> 1251 and back.
  const std::string t866 = utf8To866("Привет");
  EXPECT_EQ(t866, "\x8F\xE0\xA8\xA2\xA5\xE2");
  // Trailing blanks are dropped on the way to 1251.
  EXPECT_EQ(Text866To1251(t866 + "   "), "\xCF\xF0\xE8\xE2\xE5\xF2");
  EXPECT_EQ(Text1251To866("\xCF\xF0\xE8\xE2\xE5\xF2"), t866);
  EXPECT_EQ(cp866ToUtf8(t866), "Привет");
  // Yo, the look-alikes and the fallbacks of both directions.
  EXPECT_EQ(cp866To1251Byte(0xF0), 0xA8);
  EXPECT_EQ(cp866To1251Byte(0xB3), 0xA6);
  EXPECT_EQ(cp866To1251Byte(0xC5), 0x97);
  EXPECT_EQ(cp866To1251Byte(0xF9), 0x95);
  EXPECT_EQ(cp866To1251Byte(0xFB), 0xB1);
  EXPECT_EQ(cp866To1251Byte(0xFE), 0x98);
  EXPECT_EQ(cp866To1251Byte(0xC4), 0x85);
  EXPECT_EQ(cp1251To866Byte(0xA7), 0x15);
  EXPECT_EQ(cp1251To866Byte(0x80), 0xB0);
  EXPECT_EQ(cp1251To866Byte(0xB9), 0xFC);  // the numero sign
  // Counts the upper-half bytes that survive a trip to 1251 and back. 83 of 128 do, so text with
  // other characters, such as most box-drawing ones, must not be converted back and forth.
  int common = 0;
  for (int b = 128; b < 256; ++b)
    if (cp1251To866Byte(cp866To1251Byte(static_cast<unsigned char>(b))) == b) ++common;
  // The 77 shared characters, the five look-alike pairs, and 0xB0, which
  // both fallbacks meet.
  EXPECT_EQ(common, 77 + 5 + 1);
}

// The C library's converter, with '?' for each character it cannot take and
// as many bytes given up for a broken sequence as its first byte announces.
std::string throughIconv(std::string_view text, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return "iconv_open failed";  // NOLINT(performance-no-int-to-ptr)
  std::string out;
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  while (inLeft > 0) {
    char buf[256];
    char* o = buf;
    std::size_t oLeft = sizeof buf;
    const std::size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    // Output is taken before the result is looked at, because iconv may have converted a good
    // stretch before it stopped at a bad one.
    out.append(buf, static_cast<std::size_t>(o - buf));
    // A full buffer is no fault: the next pass goes on with an empty one. Past this line, the
    // input pointer stands at the sequence that could not be converted.
    if (r != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    out += '?';
    std::size_t skip = 1;
    const unsigned char c = static_cast<unsigned char>(*in);
    // 0xC3 announces 2 bytes, 0xE2 3 and 0xF0 4. 0xF8 fits no pattern and gives up 1, as does a
    // stray continuation byte or a byte of a single-byte code page.
    if (std::string_view(from) == "UTF-8" && c >= 0xC0)
      skip = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // In "a\xE2\x82" the lead byte announces 3 bytes but 2 are left; without this limit the
    // unsigned inLeft would wrap round and the loop would run past the text.
    skip = std::min(skip, inLeft);
    in += skip;
    inLeft -= skip;
  }
  iconv_close(cd);
  return out;
}

TEST(TextLib, CodePage866AgreesWithTheCLibrary) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(cp866ToUtf8(all), throughIconv(all, "UTF-8", "CP866"));
  // Unlike the trip through 1251, the one through UTF-8 loses nothing.
  EXPECT_EQ(utf8To866(cp866ToUtf8(all)), all);
  // Characters 866 lacks, broken and overlong sequences, surrogates, code
  // points beyond Unicode, sequences cut short.
  const std::vector<std::string> odd = {"€ 5",
                                        "Ёлка ∙ № ■",
                                        "\xC0\xAF"
                                        "A",
                                        "\xC3",
                                        "a\xE2\x82",
                                        "\xE2\x28\xA1"
                                        "bc",
                                        "\xED\xA0\x80"
                                        "x",
                                        "\xF4\x90\x80\x80"
                                        "y",
                                        "\xF0\x9F\x98\x80"
                                        "z",
                                        "\x80\xBF"
                                        "q",
                                        "\xF8\x88\x80\x80\x80"
                                        "w",
                                        "\xFE\xFF",
                                        "\xE0\x80\x80"
                                        "e",
                                        "\xF0\x80\x80\x80"
                                        "f",
                                        "\xC2\xA0\xC2\xB0\xC2\xB7",
                                        "\xE2\x94\x80\xE2\x95\xAC"};
  // For example, \xE2\x28\xA1 is given up as a whole, with the valid "(" inside it, and yields one
  // question mark before "bc".
  for (const std::string& s : odd) EXPECT_EQ(utf8To866(s), throughIconv(s, "CP866", "UTF-8")) << s;
  // Random bytes, weighted towards the lead and continuation bytes of UTF-8.
  std::mt19937 rng(866);
  // The generator has a fixed seed, so the k printed on a failure names the same byte string in
  // each run.
  const unsigned char pool[] = {'a',  ' ',  0x80, 0x81, 0x8F, 0x90, 0xA0, 0xBF, 0xC2, 0xC3, 0xD0, 0xD1, 0xE2,
                                0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xF8, 0xFF, 0x94, 0x95, 0x84, 0x96};
  for (int k = 0; k < 3000; ++k) {
    std::string s;
    const int n = 1 + static_cast<int>(rng() % 9);
    for (int i = 0; i < n; ++i) s += static_cast<char>(pool[rng() % sizeof pool]);
    ASSERT_EQ(utf8To866(s), throughIconv(s, "CP866", "UTF-8")) << k;
  }
}

TEST(TextLib, TextsToNumbers) {
  EXPECT_EQ(StrToReal("   "), 0.0f);
  EXPECT_FLOAT_EQ(StrToReal(" 12.5 "), 12.5f);
  EXPECT_FLOAT_EQ(StrToReal("1e3"), 1000.0f);
  // The number ends at the comma; what follows is ignored.
  EXPECT_FLOAT_EQ(StrToReal("-.5,7"), -0.5f);
  EXPECT_EQ(StrToReal("abc"), kStrToRealError);
  // Blank text counts as 0, but a comma with nothing before it is an error.
  EXPECT_EQ(StrToReal(" , "), kStrToRealError);
  EXPECT_EQ(StrToReal("1e60"), kStrToRealError);

  // Starts at a value no success leaves behind, so the 0 checked next must come from the call.
  int st = -5;
  EXPECT_EQ(ReadInt2(" 42", st), 42);
  EXPECT_EQ(st, 0);
  ReadInt2("4.5", st);
  EXPECT_NE(st, 0);
  ReadInt2("40000", st);
  EXPECT_NE(st, 0);
  ReadInt2("", st);
  EXPECT_NE(st, 0);
  EXPECT_EQ(StrToInt2Def("x", 9), 9);
  EXPECT_EQ(StrToInt2Def(" -7 ", 9), -7);

  std::vector<std::int16_t> a(4, 0);
  int count = -1;
  ReadInt2List("5 7", a, count);
  // The places the list does not fill are set to -32767, not left as they were.
  EXPECT_EQ(a, (std::vector<std::int16_t>{5, 7, -32767, -32767}));
  EXPECT_EQ(count, 2);
  ReadInt2List("1,2,3,4", a, count);
  EXPECT_EQ(count, 4);
  ReadInt2List("1,2,3,4,5", a, count);
  // The fifth value has no place in the array: it is dropped and the count stops at the array's
  // size.
  EXPECT_EQ(count, 4);
  count = 99;
  ReadInt2List("1,x", a, count);
  EXPECT_EQ(count, 99);  // a read error leaves the caller's count
  ReadInt2List("", a, count);
  EXPECT_EQ(count, 0);

  EXPECT_EQ(GetDottedPairInt("NR", "((\"NOP\" . 5)(\"NR\" . 12))"), 12);
  // Trailing blanks of the key do not count in the comparison.
  EXPECT_EQ(GetDottedPairInt("NR  ", "(\"NR\" . -3)"), -3);
  EXPECT_EQ(GetDottedPairInt("NR", "(\"KR\" . 12)"), kDottedPairMissing);
  EXPECT_EQ(GetDottedPairInt("NR", "(\"NR\" . x)"), kDottedPairBadValue);
  // A pair without its closing bracket is reported as missing, not as a bad value.
  EXPECT_EQ(GetDottedPairInt("NR", "(\"NR\" . 12"), kDottedPairMissing);
  EXPECT_EQ(GetDottedPairInt("NR", "(\"NR\" 12)"), kDottedPairMissing);
}

TEST(TextLib, LinesOnFiles) {
  std::ostringstream out;
  WriteTrimmedToUnit(out, "abc   ");
  WriteTrimmedToUnit(out, "   ");
  // Each line gets a leading blank, so a blank text still writes a line of one blank.
  EXPECT_EQ(out.str(), " abc\n \n");

  std::istringstream in("first\r\n\n   \nlast");
  int st = -1;
  EXPECT_EQ(ReadTextLine(in, st), "first");
  EXPECT_EQ(st, 0);
  // An empty or blank line comes back as a single zero byte, not as an empty string; a caller
  // testing for empty() would miss it.
  EXPECT_EQ(ReadTextLine(in, st), std::string(1, '\0'));
  EXPECT_EQ(st, 0);
  EXPECT_EQ(ReadTextLine(in, st), std::string(1, '\0'));
  // A last line without a line end is still read with status 0; only the next call reports the end
  // with 1.
  EXPECT_EQ(ReadTextLine(in, st), "last");
  EXPECT_EQ(st, 0);
  ReadTextLine(in, st);
  EXPECT_EQ(st, 1);
}

TEST(TextLib, IsPrimeNumber) {
  EXPECT_TRUE(IsPrimeNumber(3));
  // 1 passes as prime here, against the usual definition.
  EXPECT_TRUE(IsPrimeNumber(1));
  EXPECT_FALSE(IsPrimeNumber(4));
  EXPECT_TRUE(IsPrimeNumber(97));
  EXPECT_FALSE(IsPrimeNumber(32767));  // 7 x 31 x 151
}

}  // namespace
}  // namespace vz::kernel::frame
