/*
 * Tests list-directed formatting and reading from both ends. FreeLine output is held against
 * recorded Fortran lines rebuilt from typed values, and readFree and FreeReader run on short texts
 * with status and targets checked together. The reading tests preload their targets, often with
 * -1, so that an item left alone can be told from one that was read.
 */
#include "kernel/frame/free_format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <string>
#include <vector>

namespace vz::kernel::frame {
namespace {

// The list-directed cases of the recorded Fortran output ("*" format).
TEST(FreeFormatOracle, WriterAgreesWithFortranListOutput) {
  std::ifstream in(std::string(VZ_TEST_DATA_DIR) + "/edit_format_oracle.txt", std::ios::binary);
  std::string line, values, expected;
  bool inCase = false;
  int checked = 0;
  // Checks the case collected so far. It returns at once when none is open and closes the case at
  // the end, so it can run at each header and once more after the loop.
  auto check = [&] {
    if (!inCase) return;
    FreeLine fl;
    std::size_t start = 0;
    // The values are split at ';'. Because of <=, an empty piece after a final ';' still counts as
    // an item.
    while (start <= values.size()) {
      std::size_t end = values.find(';', start);
      if (end == std::string::npos) end = values.size();
      const std::string item = values.substr(start, end - start);
      // A piece such as "i2:5" gives kind "i2" and value "5". Without a colon npos + 1 wraps to 0,
      // so the whole piece is the value and goes to text().
      const std::string k = item.substr(0, item.find(':')), v = item.substr(item.find(':') + 1);
      if (k == "i2") fl.int2(std::stoi(v));
      else if (k == "i4") fl.int4(std::stoll(v));
      else if (k == "r") {
        float x = 0;
        // from_chars ignores the locale, so the decimal point is read the same way on each
        // machine.
        std::from_chars(v.data(), v.data() + v.size(), x);
        fl.real(x);
      } else if (k == "d") {
        double x = 0;
        std::from_chars(v.data(), v.data() + v.size(), x);
        fl.real8(x);
      } else if (k == "l") fl.logical(v == "T");
      else fl.text(v);
      start = end + 1;
    }
    EXPECT_EQ(fl.line(), expected) << values;
    ++checked;
    inCase = false;
  };
  while (std::getline(in, line)) {
    // A header holds tab-separated fields after "@": the second is the format, the rest the
    // values. It also ends the case before it.
    if (line.rfind("@\t", 0) == 0) {
      check();
      const std::size_t a = line.find('\t', 2), b = line.find('\t', a + 1);
      inCase = line.substr(a + 1, b - a - 1) == "*";
      values = line.substr(b + 1);
      expected.clear();
    } else if (inCase) {
      expected = line;
    }
  }
  // No header follows the last case, so it is checked here.
  check();
  // Without this an unreadable file would pass with no case compared.
  EXPECT_GT(checked, 20);
}

TEST(FreeFormat, WriterLayout) {
  EXPECT_EQ(FreeLine().line(), " ");
  EXPECT_EQ(FreeLine().text("x=").int2(5).text("y").str(), " x=      5 y");
  EXPECT_EQ(FreeLine().int4(0).str(), "           0");
  EXPECT_EQ(FreeLine().text("ab  ").text("c").str(), " ab  c");
}

// Reading rules, as a Fortran list-directed READ from a text does.
TEST(FreeFormat, EmptyItemsAndSlashLeaveTargetsUnchanged) {
  struct Case {
    const char* text;
    int status;
    std::vector<std::int16_t> result;
  };
  // "2*3,2*" accounts for all four targets, two set to 3 and two skipped, so it ends Ok. "1,2,"
  // ends with End, because the last comma adds no empty item. In "1 2.5" the 1 read before the bad
  // value stays.
  const Case cases[] = {
      {"5 7", kReadEnd, {5, 7, -1, -1}},         {"1,,3", kReadEnd, {1, -1, 3, -1}},
      {"1,2/", kReadOk, {1, 2, -1, -1}},         {"2*3,2*", kReadOk, {3, 3, -1, -1}},
      {"1 2.5", kReadBadValue, {1, -1, -1, -1}}, {"40000", kReadBadValue, {-1, -1, -1, -1}},
      {" , 4 ,, 5", kReadOk, {-1, 4, -1, 5}},    {"1,2,", kReadEnd, {1, 2, -1, -1}},
      {"-5 +6\n7\n8 9", kReadOk, {-5, 6, 7, 8}}, {"", kReadEnd, {-1, -1, -1, -1}},
  };
  for (const auto& c : cases) {
    std::vector<std::int16_t> a(4, -1);
    const int st = readFree(c.text, {&a[0], &a[1], &a[2], &a[3]});
    EXPECT_EQ(st, c.status) << c.text;
    EXPECT_EQ(a, c.result) << c.text;
  }
}

TEST(FreeFormat, RealsTextsAndLogicals) {
  float x = -1, y = -1;
  // An exponent may lack its letter: "1+3" is 1 times 10 to the 3rd.
  EXPECT_EQ(readFree("1+3 .5e1", {&x, &y}), kReadOk);
  EXPECT_FLOAT_EQ(x, 1000.0f);
  EXPECT_FLOAT_EQ(y, 5.0f);
  EXPECT_EQ(readFree("2.5d-1,7", {&x, &y}), kReadOk);
  EXPECT_FLOAT_EQ(x, 0.25f);
  EXPECT_FLOAT_EQ(y, 7.0f);
  x = -1;
  // A comma alone is one empty item and succeeds, while a blank text holds no item and gives End.
  EXPECT_EQ(readFree(",", {&x}), kReadOk);
  EXPECT_FLOAT_EQ(x, -1.0f);
  EXPECT_EQ(readFree(" ", {&x}), kReadEnd);
  EXPECT_EQ(readFree("1.5.5", {&x}), kReadBadValue);
  EXPECT_EQ(readFree("abc", {&x}), kReadBadValue);
  EXPECT_FLOAT_EQ(x, -1.0f);

  std::string s = "zz";
  bool l = false;
  EXPECT_EQ(readFree("abc, .true.", {&s, &l}), kReadOk);
  EXPECT_EQ(s, "abc");
  EXPECT_TRUE(l);
  EXPECT_EQ(readFree("'a b', 'it''s' F", {&s, &s, &l}), kReadOk);
  EXPECT_EQ(s, "it's");
  EXPECT_FALSE(l);
  EXPECT_EQ(readFree("\"x,y\"", {&s}), kReadOk);
  EXPECT_EQ(s, "x,y");
  EXPECT_EQ(readFree("maybe", {&l}), kReadBadValue);

  std::int32_t big = 0;
  EXPECT_EQ(readFree("2147483647", {&big}), kReadOk);
  EXPECT_EQ(big, 2147483647);
  EXPECT_EQ(readFree("2147483648", {&big}), kReadBadValue);
}

TEST(FreeFormat, ReaderKeepsItsPlaceBetweenReads) {
  // The count in "3*2" must last over three separate reads, and the slash is noticed only by the
  // fifth, so the 9 is never taken.
  FreeReader r("10, 3*2 /9");
  std::int16_t a = 0, b = 0, c = 0, d = 0, e = 0;
  EXPECT_EQ(r.read(a), kReadOk);
  EXPECT_EQ(r.read(b), kReadOk);
  EXPECT_EQ(r.read(c), kReadOk);
  EXPECT_EQ(r.read(d), kReadOk);
  EXPECT_FALSE(r.slashSeen());
  EXPECT_EQ(r.read(e), kReadOk);  // after "/": unchanged
  EXPECT_TRUE(r.slashSeen());
  EXPECT_EQ(a, 10);
  EXPECT_EQ(b + c + d, 6);
  EXPECT_EQ(e, 0);
}

}  // namespace
}  // namespace vz::kernel::frame
