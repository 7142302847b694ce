/*
 * Checks the Fortran-style format engine in both directions: values edited into output lines, and
 * records read into variables. The main test replays recorded compiler answers from a data file;
 * loadOracle reads them, typedValue turns their text into typed values, and the lines written must
 * match exactly. The other tests cover what the recording does not: malformed formats, missing or
 * surplus values, non-finite numbers, field input and random format texts. Errors are expected as
 * return values, and a bad format must still end the call.
 */
#include "kernel/frame/edit_format.h"

#include "kernel/frame/text_lib.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace vz::kernel::frame {
namespace {

// --- the recorded answers of a standard Fortran compiler -------------------

struct OracleCase {
  // One recorded case: the value kind, the format text, the values joined by semicolons, and the
  // lines the compiler wrote for them.
  std::string kind, format, values;
  std::vector<std::string> lines;
};

// Empty parts are kept, so "a;;b" gives three parts and an empty text gives one. An empty value in
// a case thus holds its place.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t p = s.find(sep, start);
    out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return out;
}

std::vector<OracleCase> loadOracle() {
  std::ifstream in(std::string(VZ_TEST_DATA_DIR) + "/edit_format_oracle.txt", std::ios::binary);
  std::vector<OracleCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    // A header line is "@", a tab, then kind, format and values separated by tabs. The lines after
    // it, up to the next header, are the expected output, blank lines included. A header with too
    // few fields throws from at().
    if (line.rfind("@\t", 0) == 0) {
      const auto f = split(line, '\t');
      cases.push_back({f.at(1), f.at(2), f.at(3), {}});
    } else if (!cases.empty()) {
      cases.back().lines.push_back(line);
    }
  }
  return cases;
}

FmtValue typedValue(const std::string& kind, const std::string& v) {
  if (kind == "I" || kind == "i2" || kind == "i4") return FmtValue::I(std::stoll(v));
  if (kind == "R" || kind == "r") {
    // A single precision value is parsed straight into a float; going through double could round
    // it twice and change the last printed digit.
    float x = 0;
    std::from_chars(v.data(), v.data() + v.size(), x);
    return FmtValue::R(x);
  }
  if (kind == "D" || kind == "d") {
    double x = 0;
    std::from_chars(v.data(), v.data() + v.size(), x);
    return FmtValue::D(x);
  }
  if (kind == "L" || kind == "l") return FmtValue::L(v == "T");
  // Whatever is not a number or a logical kind is taken as text.
  return FmtValue::A(v);
}

TEST(EditFormatOracle, AgreesWithFortranForEveryRecordedCase) {
  const auto cases = loadOracle();
  // A data file that cannot be opened gives zero cases, and the loop below would then pass without
  // checking anything.
  ASSERT_GT(cases.size(), 100u);
  int checked = 0;
  for (const auto& c : cases) {
    if (c.format == "*") continue;  // list-directed cases: free_format_test
    FmtValues values;
    for (const auto& item : split(c.values, ';')) {
      // In a mixed case an item names its own kind, as in "I:5". The cut is at the first colon, so
      // a text value may hold colons itself.
      if (c.kind == "M") {
        const auto colon = item.find(':');
        values.push_back(typedValue(item.substr(0, colon), item.substr(colon + 1)));
      } else {
        values.push_back(typedValue(c.kind, item));
      }
    }
    const WriteResult r = writeFormatted(c.format, values);
    EXPECT_TRUE(r.ok()) << c.format << " " << c.values << ": " << r.error;
    EXPECT_EQ(r.lines, c.lines) << c.format << " with " << c.values;
    ++checked;
  }
  // Counted apart from the number of cases, because the list-directed ones are skipped.
  EXPECT_GT(checked, 100);
}

// --- what the kernel relies on beyond the recorded cases --------------------

TEST(EditFormat, FieldsOfTheKernelsOwnCases) {
  // Five digits do not fit four columns, so the field is filled with stars instead of a cut
  // number.
  EXPECT_EQ(formatLine("(I4)", {FmtValue::I(12345)}), "****");
  EXPECT_EQ(formatLine("(F8.3)", {FmtValue::R(1.5f)}), "   1.500");
  EXPECT_EQ(formatLine("(I6)", {FmtValue::I(7)}), "     7");
  std::string out;
  ASSERT_TRUE(editValue("I4", FmtValue::I(12345), out));
  EXPECT_EQ(out, "****");
  ASSERT_TRUE(editValue("A20", FmtValue::A("abc"), out));
  // A text shorter than its field is moved to the right: 17 blanks and three letters fill the 20
  // columns.
  EXPECT_EQ(out, std::string(17, ' ') + "abc");
  ASSERT_TRUE(editValue("A", FmtValue::A("abc  "), out));
  EXPECT_EQ(out, "abc  ");  // the whole text, trailing blanks included
}

TEST(EditFormat, OutputStopsBeforeTheFirstItemWithoutValue) {
  // Literal text up to the second I3 is still written; output ends there because no second value
  // was given.
  EXPECT_EQ(formatLine("(1x,'n=',I3,' m=',I3)", {FmtValue::I(1)}), " n=  1 m=");
  EXPECT_EQ(formatLine("(1x,'text only')", {}), " text only");
  EXPECT_EQ(formatLine("(' a',I3,' b')", {}), " a");
}

TEST(EditFormat, WrongKindOrBadFormatIsAClearErrorNotACrash) {
  std::string out = "unchanged";
  EXPECT_FALSE(editValue("I4", FmtValue::R(1.5f), out));
  EXPECT_FALSE(editValue("F8.3", FmtValue::I(1), out));
  EXPECT_FALSE(editValue("A5", FmtValue::I(1), out));
  EXPECT_FALSE(editValue("F8", FmtValue::R(1.0f), out));  // no digits after the point
  EXPECT_FALSE(editValue("Q4", FmtValue::I(1), out));
  // A failed edit leaves the caller's text untouched, so it can be shown or reused after an error.
  EXPECT_EQ(out, "unchanged");

  const char* bad[] = {
      "(I4",
      "(I4))",
      "('abc)",
      "(2(I3)",
      "(F)",
      "(E10)",
      "(1x, FOUT ERROR:           1 :           2)",
      "((((((((((((((((((((((((((((((((((((((((((((((((((((((I1))))))))))))))))))))))))))))))))))))))))))))))))))))))",
      "(I999999999)",
      "(0I3)",
      "(5H12)",
      "(T0,I1)"};
  for (const char* f : bad) {
    const EditFormat fmt = EditFormat::parse(f);
    EXPECT_FALSE(fmt.ok()) << f;
    EXPECT_NE(fmt.error().find(utf8To866("Ошибка формата")), std::string::npos) << f;
    const WriteResult r = writeFormatted(fmt, {FmtValue::I(1)});
    EXPECT_FALSE(r.ok());
    // A bad format still yields one line, so a caller that prints the result has something to
    // print.
    EXPECT_EQ(r.lines.size(), 1u);
  }
  // Values left and no data item to take them: an error, never an endless loop.
  EXPECT_FALSE(writeFormatted("('abc')", {FmtValue::I(1)}).ok());
  // When values are left, a format starts again from an earlier group. This one would produce "a"
  // and a new line forever without using up the value.
  EXPECT_FALSE(writeFormatted("(1x,2('a',/))", {FmtValue::I(1)}).ok());
  // Huge repeat counts end with an error instead of running for hours.
  EXPECT_FALSE(writeFormatted("(99999(99999(99999X)))", {}).ok());
  // 99999 times 99999 is almost ten thousand million repetitions, so the limit has to act while
  // the format runs, not after it.
  EXPECT_FALSE(writeFormatted("(99999(99999('abc')))", {}).ok());
  EXPECT_FALSE(writeFormatted("(99999(99999/))", {}).ok());
}

TEST(EditFormat, AFormatParsedAgainGivesTheSameFormat) {
  // A text is parsed once per run: the second parse of a good and of a bad
  // text gives what the first gave.
  for (const char* f : {"(1x,A,3I4)", "(2(I3,'x'),/,F6.2)", "(5H12)", "(I999999999)"}) {
    // The second parse gets a separate copy of the text, so its result cannot depend on the
    // address of the literal.
    const EditFormat a = EditFormat::parse(f), b = EditFormat::parse(std::string(f));
    EXPECT_EQ(a.ok(), b.ok()) << f;
    EXPECT_EQ(a.error(), b.error()) << f;
    const FmtValues v = {FmtValue::A("ab"), FmtValue::I(7), FmtValue::I(-3), FmtValue::I(12)};
    EXPECT_EQ(writeFormatted(a, v).lines, writeFormatted(b, v).lines) << f;
    EXPECT_EQ(writeFormatted(a, v).error, writeFormatted(b, v).error) << f;
  }
}

TEST(EditFormat, NonFiniteRealsFitTheirField) {
  const float inf = std::numeric_limits<float>::infinity();
  // The long word is used where it fits: eight columns for Infinity, nine with a minus sign.
  // Narrower fields get the short form, and two columns are too few even for NaN.
  EXPECT_EQ(editFixed(inf, 3, 0), "Inf");
  EXPECT_EQ(editFixed(inf, 8, 3), "Infinity");
  EXPECT_EQ(editFixed(-inf, 4, 1), "-Inf");
  EXPECT_EQ(editFixed(-inf, 9, 3), "-Infinity");
  EXPECT_EQ(editFixed(std::nan(""), 2, 1), "**");
  EXPECT_EQ(editExponent(std::nan(""), 10, 3), "       NaN");
}

TEST(EditFormat, ReadsFixedWidthFields) {
  std::int16_t h = 0, m = 0, s = 0, ms = 0;
  // The record splits by width into 09, 05, 07, a skipped point and 123.
  EXPECT_EQ(readFormatted("(I2,I2,I2,1x,I3)", "090507.123", {&h, &m, &s, &ms}), kReadOk);
  EXPECT_EQ(h, 9);
  EXPECT_EQ(m, 5);
  EXPECT_EQ(s, 7);
  EXPECT_EQ(ms, 123);

  std::int32_t y = 0, mo = 0, d = 0;
  EXPECT_EQ(readFormatted("(I4,I2,I2)", "20260206", {&y, &mo, &d}), kReadOk);
  EXPECT_EQ(y * 10000 + mo * 100 + d, 20260206);

  // Blanks are ignored, an empty field is 0, a short record is padded.
  std::int32_t a = -1, b = -1, c = -1;
  // The ten characters fill two fields: " 1 2 " reads as 12 and five blanks as 0. The third field
  // lies past the end of the record and reads as 0 too.
  EXPECT_EQ(readFormatted("(I5,I5,I5)", " 1 2      ", {&a, &b, &c}), kReadOk);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(readFormatted("(BZ,I5)", " 1 2 ", {&a}), kReadOk);
  EXPECT_EQ(a, 1020);  // blanks inside and after the digits are zeros

  // A real field without a point has implied decimals.
  float f1 = 0, f2 = 0, f3 = 0;
  // "1234" has no point, so F6.2 puts it two digits from the right: 12.34. In " -1.5 " the written
  // point counts and the implied decimals do not. The last field has nine of its ten characters
  // and is padded.
  EXPECT_EQ(readFormatted("(F6.2,F6.2,E10.3)", "  1234 -1.5   1.5E+02", {&f1, &f2, &f3}), kReadOk);
  EXPECT_FLOAT_EQ(f1, 12.34f);
  EXPECT_FLOAT_EQ(f2, -1.5f);
  EXPECT_FLOAT_EQ(f3, 150.0f);
  // "1.5+2" means 1.5 times ten to the power 2, which is 150; " 12" under F3.1 becomes 1.2.
  EXPECT_EQ(readFormatted("(F7.1,F3.1)", "  1.5+2 12", {&f1, &f2}), kReadOk);  // exponent without letter
  EXPECT_FLOAT_EQ(f1, 150.0f);
  EXPECT_FLOAT_EQ(f2, 1.2f);

  std::string t;
  bool flag = false;
  EXPECT_EQ(readFormatted("(A3,1X,L2)", "abc .T", {&t, &flag}), kReadOk);
  EXPECT_EQ(t, "abc");
  EXPECT_TRUE(flag);
}

TEST(EditFormat, BadFieldsAreReadErrors) {
  std::int16_t v = 5;
  std::string err;
  EXPECT_EQ(readFormatted("(I5)", "  1x ", {&v}, &err), kReadBadValue);
  EXPECT_FALSE(err.empty());
  EXPECT_EQ(readFormatted("(I6)", " 40000", {&v}), kReadBadValue);  // beyond 16 bits
  // 40000 is above 32767, the largest 16-bit value. The variable must keep its 5 and not take a
  // wrapped number.
  EXPECT_EQ(v, 5);
  float f = 0;
  EXPECT_EQ(readFormatted("(F5.1)", "1.2.3", {&f}), kReadBadValue);
  EXPECT_EQ(readFormatted("(I5", "1", {&v}), kReadBadFormat);
  std::int16_t w1 = 0, w2 = 0;
  // The slash asks for a second record and there is none. The value read before that point stays
  // stored.
  EXPECT_EQ(readFormatted("(I2/I2)", "12", {&w1, &w2}), kReadEnd);
  EXPECT_EQ(w1, 12);
}

// Random format texts and records made of the notation's own characters:
// every call ends with a result or an error, never a crash or an overrun.
TEST(EditFormat, RandomFormatsNeverCrash) {
  const std::string alphabet = "()IiFfEeDdGgLlAaXxTtSsPpBbNnZzHh0123456789.,'\"/:-+ ";
  // The seed is fixed, so a format that fails once fails again on the next run.
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    // The upper bits are used because the low bits of such a generator repeat after very few
    // steps.
    return (seed >> 16) & 0x7FFF;
  };
  const FmtValues values = {FmtValue::I(-12345), FmtValue::R(3.25f), FmtValue::A("text"), FmtValue::L(true),
                            FmtValue::D(-1e-300)};
  int parsed = 0;
  for (int n = 0; n < 3000; ++n) {
    std::string f = "(";
    const int len = static_cast<int>(next() % 24);
    for (int i = 0; i < len; ++i) f += alphabet[next() % alphabet.size()];
    f += ")";
    const EditFormat fmt = EditFormat::parse(f);
    if (fmt.ok()) ++parsed;
    const WriteResult r = writeFormatted(fmt, values);
    // This holds for texts that did not parse as well as for those that did.
    ASSERT_FALSE(r.lines.empty()) << f;
    std::int16_t a = 0;
    float b = 0;
    std::string c;
    bool d = false;
    // The status is not checked, since either outcome is fine; the call just has to return without
    // overrunning the four variables.
    readFormatted(fmt, {"12 3.5e1 abc T", "-7"}, {&a, &b, &c, &d});
  }
  // Makes sure that enough random texts are valid formats for the test to reach the writer and the
  // reader, not just the parser.
  EXPECT_GT(parsed, 100);
}

}  // namespace
}  // namespace vz::kernel::frame
