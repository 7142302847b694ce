/*
 * Checks the fixed-width item lines that are written to and read from files. ItemLine joins items
 * formatted by itemR32, itemI16 and itemI32, and ItemReader turns such lines back into doubles.
 * The tests cover exact column layout, refusal of values that are not finite, independence from
 * the locale, and a round trip in which each float comes back unchanged.
 */
#include "kernel/frame/item_file.h"

#include "kernel/frame/halt.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <sstream>

namespace vz::kernel::frame {
namespace {

TEST(ItemFile, RealsTakeSixteenPositionsWithNineDigits) {
  struct Case {
    float v;
    const char* text;
  };
  // Nine significant digits are shown. Zero and sizes from 0.1 up to below 1e9 are written plainly
  // with four blanks where the exponent would stand; others take an exponent, so 0.05 gives E-02
  // and 1.0e9 gives E+09.
  const Case cases[] = {
      {0.0f, "  0.00000000    "},      {1.0f, "  1.00000000    "},         {12.5f, "  12.5000000    "},
      {-11111.0f, " -11111.0000    "}, {0.5f, " 0.500000000    "},         {-0.5f, "-0.500000000    "},
      {0.1f, " 0.100000001    "},      {123456792.0f, "  123456792.    "}, {1.0e9f, "  1.00000000E+09"},
      {-2.5e10f, " -2.49999995E+10"},  {0.001f, "  1.00000005E-03"},       {-0.05f, " -5.00000007E-02"},
      {3.0e38f, "  3.00000001E+38"},   {50.0f, "  50.0000000    "},
  };
  for (const auto& c : cases) {
    auto t = itemR32(c.v);
    ASSERT_TRUE(t.has_value()) << c.v;
    EXPECT_EQ(*t, c.text) << c.v;
    EXPECT_EQ(t->size(), 16u);
  }
}

TEST(ItemFile, NonFiniteRealsNeverReachALine) {
  EXPECT_FALSE(itemR32(std::numeric_limits<float>::quiet_NaN()).has_value());
  EXPECT_FALSE(itemR32(std::numeric_limits<float>::infinity()).has_value());
  // itemR32 only reports the failure by an empty result; the line builder turns it into a stop.
  ItemLine line;
  EXPECT_THROW(line.r32(std::nanf("")), KernelStop);
}

TEST(ItemFile, IntegersAndSeparators) {
  // Widths 6 and 11 fit the longest values, -32768 and -2147483648.
  EXPECT_EQ(itemI16(5), "     5");
  EXPECT_EQ(itemI16(-11111), "-11111");
  EXPECT_EQ(itemI32(0), "          0");
  // One blank before each item, none between two texts; a line always begins with a blank.
  ItemLine line;
  line.i16(3).i32(1).text("AB").text("CD").r32(2.0f).text("X");
  EXPECT_EQ(line.str(), "      3           1 ABCD   2.00000000     X");
  EXPECT_EQ(ItemLine().str(), " ");
}

TEST(ItemFile, LocaleDoesNotChangeTheDecimalPoint) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // A later setlocale call may overwrite the returned text, so it is copied first.
  std::string saved = old ? old : "C";
  if (std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") == nullptr && std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
    GTEST_SKIP() << "no locale with a decimal comma installed";
  auto t = itemR32(12.5f);
  std::vector<double> v;
  bool ok = parseItemNumbers(" 12.5 3", v);
  // The locale is restored before the checks, so a failed assertion cannot leave the decimal comma
  // to later tests.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(*t, "  12.5000000    ");
  ASSERT_TRUE(ok);
  EXPECT_DOUBLE_EQ(v[0], 12.5);
}

TEST(ItemFile, WrittenLinesReadBackAsTheSameNumbers) {
  std::ostringstream out;
  // Nine digits are enough to restore a float exactly.
  writeItemLine(out, ItemLine().r32(50.0f).r32(-11111.0f).i16(-1000).i16(11));
  writeItemLine(out,
                ItemLine().i16(2).i32(0).i16(1).i16(6).i16(1).i16(0).i16(0).r32(0.1f).r32(1e-3f).r32(3e9f).r32(-7.25f));
  std::istringstream in(out.str());
  ItemReader r(in);
  std::vector<double> v;
  ASSERT_EQ(r.readRecord(4, v), ItemReadStatus::Ok);
  EXPECT_EQ(v, (std::vector<double>{50.0, -11111.0, -1000, 11}));
  ASSERT_EQ(r.readRecord(11, v), ItemReadStatus::Ok);
  // The text 0.100000001 read as a double is not the widened 0.1f, so the value is narrowed before
  // comparing.
  EXPECT_EQ(static_cast<float>(v[7]), 0.1f);
  EXPECT_EQ(static_cast<float>(v[8]), 1e-3f);
  EXPECT_EQ(static_cast<float>(v[9]), 3e9f);
  EXPECT_EQ(static_cast<float>(v[10]), -7.25f);
  EXPECT_EQ(r.readRecord(1, v), ItemReadStatus::End);
}

TEST(ItemFile, ReaderTakesCommasLineEndsAndFortranForms) {
  std::istringstream in("1, 2\n3 4 5\n+6.,.5 1.0D+02\nx 1\n");
  ItemReader r(in);
  std::vector<double> v;
  ASSERT_EQ(r.readRecord(3, v), ItemReadStatus::Ok);  // goes on over the line end, drops "4 5"
  EXPECT_EQ(v, (std::vector<double>{1, 2, 3}));
  // One line mixes a plus sign, numbers without digits on one side of the point, and a D exponent:
  // 1.0D+02 is 100.
  ASSERT_EQ(r.readLine(v), ItemReadStatus::Ok);
  EXPECT_EQ(v, (std::vector<double>{6.0, 0.5, 100.0}));
  EXPECT_EQ(r.readLine(v), ItemReadStatus::Bad);
  // Lines count from 1, and the bad line is included.
  EXPECT_EQ(r.lineNumber(), 4);
  // Only whole numbers within the given limits convert, so 7.5 fails and 40000 fails against the
  // 16-bit range.
  EXPECT_EQ(itemAsInt(7.0), 7);
  EXPECT_FALSE(itemAsInt(7.5).has_value());
  EXPECT_FALSE(itemAsInt(40000.0, -32768, 32767).has_value());
}

}  // namespace
}  // namespace vz::kernel::frame
