// The texts the preparation writes a number in for the kernel's fields of
// fixed width. Worked by hand: the kernel reads a nominal's number from its
// first 10 places after the kind letter is taken out, adding a point after
// the text when it holds none; without a point in those 10 places its reading
// has 4 implied decimals ("0000000119" is 0.0119); a "-" anywhere in the
// text makes it negative, the exponent's of "400.0e-1" too. A deviation and
// an allowance are read from 7 places, a metric from 10 in free form.
// 12345678901 is the 32-bit real 12345678848 (11 digits), which needs 8
// digits ("12345679.E3", 11 places); 9999999999 is the real 1e10 ("1.E10").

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

/// Each case's text as `write` gives it, or none.
template <std::size_t N, typename Write>
void expectWritten(const TextCase (&cases)[N], Write write) {
  for (const TextCase& c : cases) {
    SCOPED_TRACE(std::string("«") + c.typed + "»");
    const std::optional<std::string> w = write(c.typed);
    if (!c.written) {
      EXPECT_FALSE(w) << *w;
      continue;
    }
    ASSERT_TRUE(w);
    EXPECT_EQ(*w, c.written);
  }
}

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
      // a negative exponent read as the sign: the number without one
      {"400.0e-1", "40"}, {"1.2e-1", "0.12"}, {"1.2E-01", "0.12"}, {"-1.2e-1", "-1.2e-1"}, {"D4e-1h7", "D0.4h7"},
      {"1.2e-1..2", "0.12..2"}, {"b1.2e-1", "b0.12"}, {"-4E-1", "-0.4"},
      // beyond 10 digits: the exponent form that reads as the same real
      {"9999999999", "1.E10"}, {"1e38", "1.E38"}, {"1.E10", "1.E10"}, {"3.4e38", "3.4e38"},
      // no form of 10 places reads as typed
      {"12345678901", nullptr}, {"D12345678901h7", nullptr}, {"1..12345678901", nullptr},
  };
  // clang-format on
  expectWritten(cases, Kernel_Nominal_Text);
}

TEST(KernelFields, ARealOfAFixedFieldIsWrittenInItsUsualFormOrTheShortestThatFits) {
  struct Case {
    double value;
    int table, col;
    const char* written;
  };
  // clang-format off
  const Case cases[] = {
      // a deviation: 7 places, 4 implied decimals
      {0.1, GRID_TKR, 4, "0.1000"}, {-0.021, GRID_TKR, 5, "-0.0210"}, {0.0, GRID_TTR, 7, "0.0000"},
      {-12.5, GRID_TKR, 4, "-12.5"}, {-61.0, GRID_TKR, 4, "-61."}, {0.00001, GRID_TTR, 8, "0.00001"},
      // more decimals than four: never rounded, the form that holds them or none
      {-0.00004, GRID_TKR, 4, "-.00004"}, {-0.12345, GRID_TKR, 5, "-.12345"}, {-0.123456, GRID_TKR, 5, nullptr},
      {12.34567, GRID_TTR, 7, nullptr}, {-12.34567, GRID_TTR, 8, nullptr}, {0.000001, GRID_TKR, 4, ".000001"},
      // a metric: 10 places in free form
      {50.0, GRID_TKR, 6, "50.00"}, {-11111.0, GRID_TKR, 6, "-11111.00"}, {12345678.0, GRID_TTR, 11, "12345678."},
      {12.345, GRID_TKR, 6, "12.345"}, {-123456789.0, GRID_TKR, 6, "-123456789"},
      {123456789012.0, GRID_TKR, 6, "12345679E4"}, {1.2345678901234e-12, GRID_TKR, 6, nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " in column " + std::to_string(c.col));
    const std::optional<std::string> w = Kernel_Field_Text(c.value, *Kernel_Number_Field(c.table, c.col));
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
      {"*", "*"}, {"-11111.0", "-11111."}, {"0.50000000", "0.50000000"},
      {"000000.5", "0.5"}, {"000000.5+0.1", "0.5+0.1"}, {"0.123456", ".123456"},
      // an exponent or a sign the allowance decoder does not read so
      {"3e-1", "0.3"}, {"+5", "5."}, {"5e+1", "50."}, {"0.3+2e-1", "0.3+2e-1"},
      {"1234567", nullptr}, {"0.1234567", nullptr},
      // a first value of one figure: the "+" right after it joins the two
      {"5+00000000.1", "5+00000000.1"}, {"5+000000000.1", "5+0.1"},
  };
  // clang-format on
  expectWritten(cases, Kernel_Allowance_Text);
}

TEST(KernelFields, TheFieldsAreThoseTheKernelReadsANumberFrom) {
  struct Case {
    int table, col, width;
    TKernelRead read;
  };
  const Case fields[] = {{GRID_TKR, 3, 10, TKernelRead::Nominal},   {GRID_TKR, 4, 7, TKernelRead::Fixed},
                         {GRID_TKR, 5, 7, TKernelRead::Fixed},      {GRID_TKR, 6, 10, TKernelRead::Free},
                         {GRID_TTR, 3, 10, TKernelRead::Runout},    {GRID_TTR, 6, 10, TKernelRead::Nominal},
                         {GRID_TTR, 7, 7, TKernelRead::Fixed},      {GRID_TTR, 8, 7, TKernelRead::Fixed},
                         {GRID_TTR, 10, 7, TKernelRead::Allowance}, {GRID_TTR, 11, 10, TKernelRead::Free}};
  for (const Case& c : fields) {
    const TKernelNumberField* f = Kernel_Number_Field(c.table, c.col);
    ASSERT_NE(f, nullptr) << c.table << "/" << c.col;
    EXPECT_EQ(f->width, c.width);
    EXPECT_EQ(f->read, c.read);
  }
  // The stage plan's allowances: columns 3, 5 ... 27, one a stage; the
  // plan's grades and surfaces between them are integers.
  for (int col = 2; col <= 29; ++col) {
    const TKernelNumberField* f = Kernel_Number_Field(GRID_PLN, col);
    if (col % 2 == 0 || col > 27) {
      EXPECT_EQ(f, nullptr) << col;
      continue;
    }
    ASSERT_NE(f, nullptr) << col;
    EXPECT_EQ(f->width, 10);
    EXPECT_EQ(f->decimals, 2);
    EXPECT_EQ(f->read, TKernelRead::Plan);
  }
  EXPECT_EQ(Kernel_Number_Fields().size(), std::size(fields) + 13);
  EXPECT_EQ(Kernel_Number_Field(GRID_TKR, 7), nullptr);   // the tag
  EXPECT_EQ(Kernel_Number_Field(GRID_SURF, 6), nullptr);  // a coordinate goes to no fixed field of the kernel
}

TEST(KernelFields, ARunoutValueOfTheTechnologyIsWrittenSoThatItsTenPlacesReadIt) {
  // clang-format off
  const TextCase cases[] = {
      {"0.05", "0.05"}, {"*0.05", "*0.05"}, {"1.2e-1", "1.2e-1"}, {"-0.05", "-0.05"},
      {"0000000000.05", "0.05"}, {"12345678901", nullptr},
  };
  // clang-format on
  expectWritten(cases, Kernel_Runout_Value_Text);
}

TEST(KernelFields, ANominalIsPartedAtItsFitAsTheKernelPartsIt) {
  // Worked by hand: the kernel's fit letters are h, H, js, JS (ISO) and the
  // Cyrillic А, В (classes, a Latin A read as А in the drawing); an "E" or
  // "e" is no fit letter, so an exponent stays with the number.
  struct Case {
    const char* typed;
    int system;
    const char *letters, *number, *fit;
    std::optional<float> value;
  };
  // clang-format off
  const Case cases[] = {
      {"120", 1, "", "120", "", 120.0f},
      {"1.2E+02", 1, "", "1.2E+02", "", 120.0f},
      {"1200e-1", 1, "", "1200e-1", "", 120.0f},
      {"-1.2E+02", 1, "", "-1.2E+02", "", -120.0f},
      {"L1.20E+02", 1, "L", "1.20E+02", "", 120.0f},
      {"D30h7", 1, "D", "30", "h7", 30.0f},
      {"D300e-1h7", 1, "D", "300e-1", "h7", 30.0f},
      {"1.2E+02h11", 1, "", "1.2E+02", "h11", 120.0f},
      {"40js12", 1, "", "40", "js12", 40.0f},
      {"D30В3", 2, "D", "30", "В3", 30.0f},
      {"D30A3", 2, "D", "30", "A3", 30.0f},
      {"Ø30h7", 1, "Ø", "30", "h7", std::nullopt},  // the diameter mark is one character, two bytes
      {"D30h7", 2, "D", "30h7", "", std::nullopt},  // no class letter: the text is one nominal, which reads none
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("«") + c.typed + "»");
    const TKernelNominalParts p = Kernel_Nominal_Parts(c.typed, c.system);
    EXPECT_EQ(p.letters, c.letters);
    EXPECT_EQ(p.number, c.number);
    EXPECT_EQ(p.fit, c.fit);
    EXPECT_EQ(p.head, std::string(c.letters) + c.number);
    EXPECT_EQ(p.value, c.value);
  }
}

TEST(KernelFields, AStagePlanAllowanceIsTakenOnlyWhereItsTwoDecimalsHoldIt) {
  // Worked by hand: the plan file gives each allowance in 10 places with 2
  // decimals, which the kernel reads by F10.2; the cell's number must be the
  // 32-bit real of what stands there. 0.125 stands there as 0.13 (0.12 by
  // another rounding), 0.0004 as 0.00; 3e-1 is 0.30 and 0000000000.5 0.50.
  const TKernelNumberField& field = *Kernel_Number_Field(GRID_PLN, 7);
  // clang-format off
  const TextCase cases[] = {
      {"0.5", "      0.50"}, {"0.50", "      0.50"}, {"0.28", "      0.28"}, {"1.5", "      1.50"},
      {"10", "     10.00"}, {"0", "      0.00"}, {"3e-1", "      0.30"}, {"5E-1", "      0.50"},
      {"1.0E+01", "     10.00"}, {"0000000000.5", "      0.50"}, {"0.100000001", "      0.10"},
      {"-10000", " -10000.00"},
      {"0.125", nullptr}, {"0.0004", nullptr}, {"1.005", nullptr}, {"0.10000001", nullptr},
      {"1.25e-1", nullptr}, {"99999999", nullptr},
  };
  // clang-format on
  expectWritten(cases, [&](const char* t) { return Kernel_Cell_Text(field, t); });
  // The plan file's writer and the judge give one text.
  EXPECT_EQ(Kernel_Plan_Allowance_Field(0.5f), "      0.50");
  EXPECT_EQ(Kernel_Plan_Allowance_Field(-10000.0f), " -10000.00");
}

}  // namespace
}  // namespace vz::model
