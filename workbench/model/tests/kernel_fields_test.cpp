// The texts the preparation writes a number in for the kernel's fields of
// fixed width. Worked by hand: the kernel reads a nominal's number from its
// first 10 places after the kind letter is taken out, adding a point after
// the text when it holds none; without a point in those 10 places its reading
// has 4 implied decimals ("0000000119" is 0.0119). A deviation and an
// allowance are read from 7 places, a metric from 10. 12345678901 is the
// 32-bit real 12345678848 (11 digits); 1234567890 the real 1234567936.

#include "workbench/model/kernel_fields.h"

#include "workbench/model/markers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vz::model {
namespace {

struct TextCase {
  const char* typed;
  const char* written;  ///< nullptr: no form fits
};

TEST(KernelFields, ANominalIsWrittenSoThatTheKernelReadsTheNumberTyped) {
  // clang-format off
  const TextCase cases[] = {
      // read as typed already: kept, whatever its form
      {"120", "120"}, {"119.80", "119.80"}, {".5", ".5"}, {"D30h7", "D30h7"}, {"120h11", "120h11"},
      {"R15", "R15"}, {"-120", "-120"}, {"119.8 .. 120", "119.8 .. 120"}, {"119.8..120", "119.8..120"},
      {"20.0000000001", "20.0000000001"},  // its first 10 places read as the same real, 20
      {"*", "*"}, {"L*", "L*"}, {"b0.05", "b0.05"}, {"abc", "abc"}, {"", ""}, {"1234567.5", "1234567.5"},
      // read cut short from the first 10 places: the shortest form that reads as typed
      {"0000000119.8", "119.8"}, {"00000000120", "120"}, {"0000000000120", "120"},
      {"1.20000e+02", "120"}, {"1.200000E+02", "120"}, {"1e3", "1000"},
      {"D0000000030h7", "D30h7"}, {"-0000000120", "-120"}, {"L000000000120", "L120"},
      {"0000000119.8..120", "119.8..120"}, {"119.8..0000000000120", "119.8..120"},
      // no form of 10 places reads as typed
      {"12345678901", nullptr}, {"1234567890", nullptr}, {"D12345678901h7", nullptr}, {"1..12345678901", nullptr},
  };
  // clang-format on
  for (const TextCase& c : cases) {
    SCOPED_TRACE(std::string("«") + c.typed + "»");
    const std::optional<std::string> w = Kernel_Nominal_Text(c.typed);
    if (!c.written) {
      EXPECT_FALSE(w) << *w;
      continue;
    }
    ASSERT_TRUE(w);
    EXPECT_EQ(*w, c.written);
  }
}

TEST(KernelFields, ARealOfAFixedFieldIsWrittenInItsUsualFormOrTheShortestThatFits) {
  struct Case {
    double value;
    int width, decimals;
    const char* written;
  };
  // clang-format off
  const Case cases[] = {
      {0.1, 7, 4, "0.1000"}, {-0.021, 7, 4, "-0.0210"}, {0.0, 7, 4, "0.0000"},
      {-12.5, 7, 4, "-12.5"}, {-61.0, 7, 4, "-61."}, {12.34567, 7, 4, "12.3457"},
      {-12.34567, 7, 4, nullptr},
      {50.0, 10, 2, "50.00"}, {-11111.0, 10, 2, "-11111.00"}, {12345678.0, 10, 2, "12345678."},
      {-123456789.0, 10, 2, nullptr}, {123456789012.0, 10, 2, nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " in " + std::to_string(c.width));
    const std::optional<std::string> w = Kernel_Field_Text(c.value, c.width, c.decimals);
    if (!c.written) {
      EXPECT_FALSE(w) << *w;
      continue;
    }
    ASSERT_TRUE(w);
    EXPECT_EQ(*w, c.written);
  }
}

TEST(KernelFields, AnAllowanceKeepsItsTextUnlessItsFirstValueWouldBeReadCutShort) {
  // clang-format off
  const TextCase cases[] = {
      {"0.5", "0.5"}, {"0.3+0.2", "0.3+0.2"}, {"0.00001", "0.00001"}, {"123456", "123456"}, {"", ""},
      {"*", "*"}, {"-11111.0", "-11111."},
      {"000000.5", "0.5"}, {"000000.5+0.1", "0.5+0.1"}, {"0.50000000", "0.5"},
      {"1234567", nullptr}, {"0.123456", nullptr},
  };
  // clang-format on
  for (const TextCase& c : cases) {
    SCOPED_TRACE(std::string("«") + c.typed + "»");
    const std::optional<std::string> w = Kernel_Allowance_Text(c.typed);
    if (!c.written) {
      EXPECT_FALSE(w) << *w;
      continue;
    }
    ASSERT_TRUE(w);
    EXPECT_EQ(*w, c.written);
  }
}

TEST(KernelFields, TheFieldsAreThoseTheKernelReadsANumberFrom) {
  struct Case {
    int table, col, width;
    bool nominal;
  };
  const Case fields[] = {{GRID_TKR, 3, 10, true},  {GRID_TKR, 4, 7, false},  {GRID_TKR, 5, 7, false},
                         {GRID_TKR, 6, 10, false}, {GRID_TTR, 6, 10, true},  {GRID_TTR, 7, 7, false},
                         {GRID_TTR, 8, 7, false},  {GRID_TTR, 10, 7, false}, {GRID_TTR, 11, 10, false}};
  for (const Case& c : fields) {
    const TKernelNumberField* f = Kernel_Number_Field(c.table, c.col);
    ASSERT_NE(f, nullptr) << c.table << "/" << c.col;
    EXPECT_EQ(f->width, c.width);
    EXPECT_EQ(f->nominal, c.nominal);
  }
  EXPECT_EQ(Kernel_Number_Field(GRID_TKR, 7), nullptr);   // the tag
  EXPECT_EQ(Kernel_Number_Field(GRID_SURF, 6), nullptr);  // a coordinate goes to no fixed field of the kernel
}

}  // namespace
}  // namespace vz::model
