// One table of nominal texts, judged side by side by the preparation's check
// and by the kernel's own decoders, the way the kernel's drawing reader and
// technology reader call them. The verdicts in the table are worked out by
// hand from the kernel's reading rules (a kind letter L D R = T C P taken out
// once, "*" anywhere leaves the nominal to the kernel, a blank is 0, the
// value a number with at most one point, a fit letter of the project's grade
// system with a grade of that system, the limits "a..b" in the drawing only);
// the check and the decoders must each give the same verdict. A second table
// holds the deliberate departures: a Latin kind letter after a digit, which
// the kernel takes out of the number ("30d7" reads as 307), is refused by the
// check though the kernel reads a number.

#include "kernel/frame/grade_names.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/decoders.h"
#include "kernel/input/surface_kinds.h"
#include "workbench/model/cell_checks_nominal.h"
#include "workbench/model/kernel_fields.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

namespace ki = vz::kernel::input;
namespace kf = vz::kernel::frame;
using vz::model::IsNominalReadByKernel;
using vz::model::isNominalTakenByPreparation;
using vz::model::Kernel_Nominal_Text;
using vz::model::KernelGradeSystem;
using vz::model::nominalRefusalReason;
using vz::model::NominalTable;
using vz::model::runoutMarkAfterDigit;

constexpr int kIso = 1;
constexpr int kClasses = 2;

struct Case {
  const char* cell;   ///< as the cell holds it (UTF-8)
  const char* cp866;  ///< the bytes the kernel gets, spelled out; null: the same ASCII text
  bool drawingIso, drawingClasses, technologyIso, technologyClasses;
};

// clang-format off
const Case kCases[] = {
    // plain numbers and signs
    {"120",           nullptr, true,  true,  true,  true },
    {"40.5",          nullptr, true,  true,  true,  true },
    {"-40",           nullptr, true,  true,  true,  true },
    {"+40",           nullptr, true,  true,  true,  true },
    {"D-30",          nullptr, true,  true,  true,  true },
    {"1.5E2",         nullptr, true,  true,  true,  true },
    // every kind letter
    {"D30",           nullptr, true,  true,  true,  true },
    {"d30",           nullptr, true,  true,  true,  true },
    {"R5",            nullptr, true,  true,  true,  true },
    {"=20",           nullptr, true,  true,  true,  true },
    {"T20",           nullptr, true,  true,  true,  true },
    {"C0.5",          nullptr, true,  true,  true,  true },
    {"P0.02",         nullptr, true,  true,  true,  true },
    // left to the kernel: a kind letter alone, "*", blanks
    {"L",             nullptr, true,  true,  true,  true },
    {"D",             nullptr, true,  true,  true,  true },
    {"*",             nullptr, true,  true,  true,  true },
    {"L*",            nullptr, true,  true,  true,  true },
    {"D*",            nullptr, true,  true,  true,  true },
    {"L122.5*",       nullptr, true,  true,  true,  true },
    {"abc*",          nullptr, true,  true,  true,  true },
    {"",              nullptr, true,  true,  true,  true },
    {"   ",           nullptr, true,  true,  true,  true },
    // ISO fits: letter and grade, letter alone; a grade the system lacks; a pair of fits
    {"D30h7",         nullptr, true,  false, true,  false},
    {"50H7",          nullptr, true,  false, true,  false},
    {"40js12",        nullptr, true,  false, true,  false},
    {"40JS9",         nullptr, true,  false, true,  false},
    {"D30h",          nullptr, true,  false, true,  false},
    {"D30h18",        nullptr, false, false, false, false},
    {"50H7/g6",       nullptr, false, false, false, false},
    {"D30h7*",        nullptr, true,  true,  true,  true },
    {"30h7",          nullptr, true,  false, true,  false},
    {"30js6",         nullptr, true,  false, true,  false},
    {"-20.5H7",       nullptr, true,  false, true,  false},
    {"=13js12",       nullptr, true,  false, true,  false},
    // class fits: Cyrillic "А" 0x80, "В" 0x82, "а" 0xA0; a Latin "a"/"A" is
    // made Cyrillic by the drawing reader only
    {"20В3а",         "20\x82" "3\xA0", false, true, false, true },
    {"20В3a",         "20\x82" "3a",    false, true, false, false},
    {"20А5",          "20\x80" "5",     false, true, false, true },
    {"20A5",          nullptr,          false, true, false, false},
    {"20В11",         "20\x82" "11",    false, false, false, false},
    {"D10.5В3",       "D10.5\x82" "3",  false, true, false, true },
    // limits, the lower first: the drawing reads them, the technology does not
    {"119.8..120",    nullptr, true,  true,  false, false},
    {"122..123",      nullptr, true,  true,  false, false},
    {"-10..-10.2",    nullptr, true,  true,  false, false},
    {"120..119.8",    nullptr, false, false, false, false},
    {"10..10",        nullptr, false, false, false, false},
    {"10..x",         nullptr, false, false, false, false},
    // a bound of ten digits fills the reader's 10-character field before its
    // point can stand: the field's four implied decimals read 1234567890 as
    // 123456.789; the same ten characters first in the text are a nominal
    {"20000..1234567890",  nullptr, true,  true,  false, false},
    {"200000..1234567890", nullptr, false, false, false, false},
    {"1234567890..20000",  nullptr, true,  true,  true,  true },
    // runout rows of the drawing: the value after the mark
    {"b0.05",         nullptr, true,  true,  false, false},
    {"Б0.1",          "\x81" "0.1", true, true, false, false},
    {"bD0.1",         nullptr, true,  true,  false, false},
    {"bx",            nullptr, false, false, false, false},
    // garbage
    {"abc",           nullptr, false, false, false, false},
    {"12a.5",         nullptr, false, false, false, false},
    {"1.2.3",         nullptr, false, false, false, false},
    {"-",             nullptr, false, false, false, false},
    {"1e2",           nullptr, false, false, false, false},
    {"Ø30",           "?30",   false, false, false, false},  // no such letter in the kernel's code page
};
// clang-format on

/// The kernel's drawing reader on one designation: a runout row's value by
/// the runout reader, else the limits form, else a nominal with its fit.
bool kernelDrawingReads(std::string bytes, int system) {
  bytes = std::string(kf::trimRight(bytes));
  std::string plain, kind;
  float factor = 0, value = 0, upper = 0, lower = 0;
  if (ki::FindRunoutMark(bytes, plain, kind)) return ki::DecodNom(plain, factor, value) == 1;
  kf::LatinAToCyrillic(bytes);
  int letter = 0, grade = 0;
  return ki::DecodRange(bytes, factor, value, upper, lower) == 1 ||
         ki::DecodNomFit(system, bytes, factor, value, letter, grade) == 1;
}

/// The kernel's technology reader on one nominal: a nominal, else one with a fit.
bool kernelTechnologyReads(const std::string& bytes, int system) {
  const std::string s(kf::trimBoth(bytes));
  float factor = 0, value = 0;
  int letter = 0, grade = 0;
  return ki::DecodNom(s, factor, value) == 1 || ki::DecodNomFit(system, s, factor, value, letter, grade) == 1;
}

TEST(NominalForms, TheCheckAndTheKernelReadersAgreeCaseForCase) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string("\"") + c.cell + "\"");
    const std::string bytes = c.cp866 ? c.cp866 : c.cell;
    struct Judge {
      NominalTable table;
      int system;
      bool expected;
      const char* name;
    };
    const Judge judges[] = {{NominalTable::Drawing, kIso, c.drawingIso, "drawing, ISO"},
                            {NominalTable::Drawing, kClasses, c.drawingClasses, "drawing, classes"},
                            {NominalTable::Technology, kIso, c.technologyIso, "technology, ISO"},
                            {NominalTable::Technology, kClasses, c.technologyClasses, "technology, classes"}};
    for (const Judge& j : judges) {
      const bool kernel = j.table == NominalTable::Drawing ? kernelDrawingReads(bytes, j.system)
                                                           : kernelTechnologyReads(bytes, j.system);
      EXPECT_EQ(kernel, j.expected) << j.name << ": the kernel's decoders";
      EXPECT_EQ(IsNominalReadByKernel(c.cell, j.table, j.system), j.expected) << j.name << ": the workbench's check";
      // A text the preparation writes otherwise is judged in the next test.
      if (Kernel_Nominal_Text(c.cell) != std::optional<std::string>(c.cell)) continue;
      EXPECT_EQ(isNominalTakenByPreparation(c.cell, j.table, j.system), j.expected) << j.name << ": the preparation";
    }
  }
}

// The texts of the table whose number the kernel would read cut short from
// its 10 places, or not at all: the preparation writes them in the shortest
// form the kernel reads as the number typed, or refuses them when no form
// of 10 places is; the kernel's decoders then read what it writes. Worked by
// hand: 1e2 is 100; 1234567890 with its point is 11 places (the field reads
// its ten digits as 123456.789), but it is the 32-bit real 1234567936, which
// "1.234568E9" reads as (1234568000 lies halfway between it and the next
// real, 1234568064, and goes to the even one); 12345678901 is the real
// 12345678848, which needs 8 digits and no form of 10 places holds. Limits
// the kernel would not read as limits once written are refused.
TEST(NominalForms, ATextTheKernelWouldReadCutShortIsWrittenAsTypedOrRefused) {
  // clang-format off
  const struct {
    const char* cell;
    const char* written;  ///< null: refused
    bool drawing, technology;
  } cases[] = {
      {"1e2",                "100",   true, true },
      {"1234567890..20000",  nullptr, false, false},
      {"20000..1234567890",  "20000..1.234568E9", true, false},
      {"20000..12345678901", nullptr, false, false},
      {"0000000119.8..120",  "119.8..120", true, false},
      {"D0000000030h7",      "D30h7", true, true },
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.cell + "\"");
    const std::optional<std::string> written = Kernel_Nominal_Text(c.cell);
    if (!c.written) {
      EXPECT_FALSE(written) << *written;
    } else {
      ASSERT_TRUE(written);
      EXPECT_EQ(*written, c.written);
      EXPECT_EQ(kernelDrawingReads(*written, kIso), c.drawing) << "the kernel's drawing reader";
      EXPECT_EQ(kernelTechnologyReads(*written, kIso), c.technology) << "the kernel's technology reader";
    }
    EXPECT_EQ(isNominalTakenByPreparation(c.cell, NominalTable::Drawing, kIso), c.drawing);
    EXPECT_EQ(isNominalTakenByPreparation(c.cell, NominalTable::Technology, kIso), c.technology);
  }
}

// The kernel reads another number, the check refuses. Each text is read by
// the kernel in every table and system (no fit letter of either system in
// it, so the whole text is a nominal), the kind letter taken out wherever it
// stands; the value is worked by hand: "30d7" without its "d" is 307.
struct OtherNumber {
  const char* cell;
  char letter;        ///< the kind letter the sentence names
  float kernelValue;  ///< what the kernel's nominal decoder gives
};

// clang-format off
const OtherNumber kOtherNumbers[] = {
    {"30d7",  'd', 307.0f },  // the ISO shaft fit d7
    {"30D10", 'D', 3010.0f},  // the hole fit D10
    {"30r6",  'r', 306.0f },
    {"30p6",  'p', 306.0f },
    {"30t6",  't', 306.0f },
    {"30c11", 'c', 3011.0f},
    {"4L0.5", 'L', 40.5f  },  // a linear size written after its value
    {"1.5D2", 'D', 1.52f  },  // the exponent form of a Fortran reader
    {"4=0",   '=', 40.0f  },  // the kind mark "=" slipped between two digits
    {"30=5",  '=', 305.0f },
};
// clang-format on

TEST(NominalForms, AKindLetterAfterADigitIsRefusedWhereTheKernelReadsAnotherNumber) {
  for (const OtherNumber& c : kOtherNumbers) {
    SCOPED_TRACE(std::string("\"") + c.cell + "\"");
    float factor = 0, value = 0;
    ASSERT_EQ(ki::DecodNom(c.cell, factor, value), 1) << "the kernel reads a number";
    EXPECT_FLOAT_EQ(value, c.kernelValue);
    for (const NominalTable table : {NominalTable::Drawing, NominalTable::Technology})
      for (const int system : {kIso, kClasses}) {
        const bool kernel =
            table == NominalTable::Drawing ? kernelDrawingReads(c.cell, system) : kernelTechnologyReads(c.cell, system);
        EXPECT_TRUE(kernel) << "the kernel's reader, system " << system;
        EXPECT_TRUE(IsNominalReadByKernel(c.cell, table, system)) << "the check mirrors the kernel, system " << system;
        EXPECT_FALSE(isNominalTakenByPreparation(c.cell, table, system)) << "the preparation, system " << system;
      }
    const std::string why = nominalRefusalReason(c.cell);
    const std::string named =
        c.letter == '=' ? std::string("Знак «=»") : std::string("Латинская буква «") + c.letter + "»";
    EXPECT_NE(why.find(named + " после цифры в номинале «" + c.cell + "»"), std::string::npos) << why;
    EXPECT_NE(why.find("h, H, js, JS"), std::string::npos) << why;
    EXPECT_NE(why.find("кириллические А, В"), std::string::npos) << why;
  }
  // A nominal refused for another reason keeps the reason of its code.
  EXPECT_EQ(nominalRefusalReason("abc"), "Номинал размера не является числом");
}

/// The nominal the kernel's drawing reader gives a designation: a runout
/// row's value, the limits' middle, or a nominal with its fit; nothing when
/// it reads none.
std::optional<float> kernelDrawingValue(std::string bytes, int system) {
  bytes = std::string(kf::trimRight(bytes));
  std::string plain, kind;
  float factor = 0, value = 0, upper = 0, lower = 0;
  if (ki::FindRunoutMark(bytes, plain, kind)) {
    if (ki::DecodNom(plain, factor, value) != 1) return std::nullopt;
    return value;
  }
  kf::LatinAToCyrillic(bytes);
  if (ki::DecodRange(bytes, factor, value, upper, lower) == 1) return value;
  int letter = 0, grade = 0;
  if (ki::DecodNomFit(system, bytes, factor, value, letter, grade) != 1) return std::nullopt;
  return value;
}

// A number not written as numbers are written, which the kernel's
// fixed-field read yet takes: a sign after the digits begins an exponent
// there, so does a "Q", and a "-" anywhere makes the nominal negative. Each
// value is worked by hand from that reading (40.5-1 is 40.5E-1 = 4.05, made
// negative; 1.2-1..120 is the middle of -0.12 and 120 with the sign of the
// first, -(0.12 + 120) / 2; the runout value 0.5-1 is -0.05). The
// preparation refuses each where the kernel's reader of the table reads it,
// with the sentence of a nominal that is no number.
TEST(NominalForms, ANominalNotWrittenAsANumberIsRefusedThoughTheKernelReadsIt) {
  // clang-format off
  const struct {
    const char* cell;
    const char* cp866;  ///< null: the same ASCII text
    int system;
    bool technology;    ///< the technology's reader takes it too (with the same value)
    float kernelValue;  ///< the drawing reader's nominal
  } cases[] = {
      {"40.5-1",      nullptr, kIso,     true,  -4.05f  },
      {"120.5+1",     nullptr, kIso,     true,  1205.0f },
      {"1.2-1",       nullptr, kIso,     true,  -0.12f  },
      {"120.-1",      nullptr, kIso,     true,  -12.0f  },
      {"1.2+1",       nullptr, kIso,     true,  12.0f   },
      {"-40.5-1",     nullptr, kIso,     true,  -4.05f  },
      {"1.5Q2",       nullptr, kIso,     true,  150.0f  },
      {"L40.5-1",     nullptr, kIso,     true,  -4.05f  },
      {"-D1.2+1",     nullptr, kIso,     true,  -12.0f  },
      {"D30.-1h7",    nullptr, kIso,     true,  -3.0f   },
      {"40.5 - 1h11", nullptr, kIso,     true,  -4.05f  },
      {"D30.-1В3",    "D30.-1\x82" "3", kClasses, true, -3.0f},
      {"1.2-1..120",  nullptr, kIso,     false, -60.06f },
      {"119.8..120.5+1", nullptr, kIso,  false, 662.4f  },
      {"b0.5-1",      nullptr, kIso,     false, -0.05f  },
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.cell + "\"");
    const std::string bytes = c.cp866 ? c.cp866 : c.cell;
    const std::optional<float> value = kernelDrawingValue(bytes, c.system);
    ASSERT_TRUE(value) << "the kernel's drawing reader reads a number";
    EXPECT_FLOAT_EQ(*value, c.kernelValue);
    EXPECT_EQ(kernelTechnologyReads(bytes, c.system), c.technology) << "the kernel's technology reader";
    for (const NominalTable table : {NominalTable::Drawing, NominalTable::Technology}) {
      if (table == NominalTable::Technology && !c.technology) continue;
      EXPECT_TRUE(IsNominalReadByKernel(c.cell, table, c.system)) << "the check mirrors the kernel";
      EXPECT_FALSE(isNominalTakenByPreparation(c.cell, table, c.system)) << "the preparation";
      EXPECT_EQ(nominalRefusalReason(c.cell, table), "Номинал размера не является числом");
    }
  }
  // The forms a person writes stay, in either table where its reader takes
  // them: a sign before or after the kind letter, a point at either end, an
  // exponent after «e» or «E» (its own sign no sign of the nominal), blanks
  // around the number, its fit and the limits' «..», a runout row's mark
  // before its value.
  // clang-format off
  const struct {
    const char* cell;
    bool drawing, technology;
  } kept[] = {
      {"120",        true, true }, {"-120",         true, true }, {"+40",        true, true },
      {".5",         true, true }, {"5.",           true, true }, {"12e1",       true, true },
      {"1.2E+02",    true, true }, {"1200e-1",      true, true }, {"D300e-1h7",  true, true },
      {"-D30",       true, true }, {"D-30",         true, true }, {"D 30 h7",    true, true },
      {"1.2 E+02",   true, true }, {"120h12",       true, true }, {"L",          true, true },
      {"*",          true, true }, {"L40.5-1*",     true, true }, {"119.8..120", true, false},
      {"119.8 .. 120", true, false}, {"-10..-10.2", true, false}, {"b0.05",      true, false},
      {"bD0.1",      true, false},
      // a runout mark after a digit is warned of, its row read as the kernel reads it
      {"30B3",       true, false}, {"30bD",         true, false},
  };
  // clang-format on
  for (const auto& k : kept) {
    SCOPED_TRACE(std::string("\"") + k.cell + "\"");
    EXPECT_EQ(isNominalTakenByPreparation(k.cell, NominalTable::Drawing, kIso), k.drawing);
    EXPECT_EQ(isNominalTakenByPreparation(k.cell, NominalTable::Technology, kIso), k.technology);
  }
}

// A runout mark after a digit: the kernel's drawing reader takes the row for
// a runout (its mark test finds the letter), the preparation names the
// letter to warn of it. The documented runout designations begin with the
// mark; a Cyrillic "В" is no mark; the mark counts among the first 12
// characters only.
TEST(NominalForms, ARunoutMarkAfterADigitIsFoundAsTheKernelFindsTheMark) {
  // clang-format off
  const struct {
    const char* cell;
    const char* cp866;  ///< null: the same ASCII text
    const char* mark;   ///< expected: the mark as typed, "" for none
    bool runoutRow;     ///< the kernel's mark test
  } cases[] = {
      {"30B3",          nullptr,             "B", true },
      {"D30B3",         nullptr,             "B", true },
      {"30 b3",         nullptr,             "b", true },
      {"20Б3",          "20\x81" "3",        "Б", true },
      {"12345678901B",  nullptr,             "B", true },   // the twelfth character
      {"123456789012B", nullptr,             "",  false},   // the thirteenth
      {"b0.05",         nullptr,             "",  true },
      {"bD0.1",         nullptr,             "",  true },
      {"Б0.1",          "\x81" "0.1",        "",  true },
      {"D30В3",         "D30\x82" "3",       "",  false},   // the Cyrillic class letter
      {"D30h7",         nullptr,             "",  false},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.cell + "\"");
    std::string plain, kind;
    EXPECT_EQ(ki::FindRunoutMark(c.cp866 ? c.cp866 : c.cell, plain, kind), c.runoutRow);
    EXPECT_EQ(runoutMarkAfterDigit(c.cell), c.mark);
  }
}

// A drawing nominal whose runout mark stands after a digit ("D30B3", a Latin
// B typed for the class letter В): wherever the check refuses it, the
// reason names the letter, its reading as the runout mark and the letter
// meant, not only that the nominal is no number. The verdicts are the
// kernel's drawing reader's; the check must give the same.
TEST(NominalForms, ARefusedRunoutMarkAfterADigitIsNamedInTheReason) {
  for (const char* cell : {"D30B3", "30B3", "20 b3"})
    for (const int system : {kIso, kClasses}) {
      SCOPED_TRACE(std::string("\"") + cell + "\", system " + std::to_string(system));
      const bool kernel = kernelDrawingReads(cell, system);
      EXPECT_EQ(isNominalTakenByPreparation(cell, NominalTable::Drawing, system), kernel);
      if (kernel) continue;
      const std::string why = nominalRefusalReason(cell, NominalTable::Drawing);
      EXPECT_NE(why.find(std::string("в номинале «") + cell + "» буква «"), std::string::npos) << why;
      EXPECT_NE(why.find("знак биения"), std::string::npos) << why;
      EXPECT_NE(why.find("кириллическая «В»"), std::string::npos) << why;
    }
  // The technology reads no runout rows: its refusal says no runout.
  EXPECT_EQ(nominalRefusalReason("D30B3", NominalTable::Technology), "Номинал размера не является числом");
}

// A nominal whose fit is of one grade system only: its refusal names the fit
// as typed, from its first fit letter, and the system it belongs to. Which
// system reads it is the kernel's readers' answer; the fit is written by hand.
TEST(NominalForms, AFitOfTheOtherSystemIsNamedInTheRefusal) {
  const struct {
    const char* cell;
    const char* cp866;
    NominalTable table;
    const char* fit;
    int system;
  } cases[] = {
      {"D30h7", nullptr, NominalTable::Technology, "h7", kIso},
      {"40js12", nullptr, NominalTable::Drawing, "js12", kIso},
      {"-20.5H7 ", nullptr, NominalTable::Technology, "H7", kIso},
      {"20В3а",
       "20\x82"
       "3\xA0",
       NominalTable::Technology, "В3а", kClasses},
      {"D10.5В3",
       "D10.5\x82"
       "3",
       NominalTable::Drawing, "В3", kClasses},
      {"20А5",
       "20\x80"
       "5",
       NominalTable::Technology, "А5", kClasses},
      {"20A5", nullptr, NominalTable::Drawing, "A5", kClasses},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    const std::string bytes = c.cp866 ? c.cp866 : c.cell;
    const bool drawing = c.table == NominalTable::Drawing;
    for (const int system : {kIso, kClasses})
      EXPECT_EQ(drawing ? kernelDrawingReads(bytes, system) : kernelTechnologyReads(bytes, system), system == c.system);
    const std::string why = nominalRefusalReason(c.cell, c.table);
    const std::string named = std::string("посадка «") + c.fit + "» в номинале «" + c.cell + "» - посадка системы " +
                              (c.system == kIso ? "ISO" : "классов точности");
    EXPECT_NE(why.find(named), std::string::npos) << why;
  }
}

// The kind marks: the workbench keeps one list of them, and every byte is a
// mark for it exactly when the kernel's nominal decoder takes it for one. The
// kernel is asked from outside: a mark between two digits is taken out, so
// "5x5" reads as 55, while a doubled one leaves one behind and "5xx5" does
// not read as 55 (a blank, which the decoder drops wherever it stands, reads
// 55 both ways and is no mark).
TEST(NominalForms, TheKindMarksAreTheKernelDecodersMarksByteForByte) {
  auto readsAs55 = [](const std::string& text) {
    float factor = 0, value = 0;
    return ki::DecodNom(text, factor, value) == 1 && value == 55.0f;
  };
  std::string kernelMarks, workbenchMarks;
  for (int b = 1; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const bool kernel = readsAs55(std::string("5") + c + "5") && !readsAs55(std::string("5") + c + c + "5");
    SCOPED_TRACE("byte " + std::to_string(b));
    EXPECT_EQ(vz::model::isKernelKindMark(c), kernel);
    if (kernel) kernelMarks += c;
    if (vz::model::isKernelKindMark(c)) workbenchMarks += c;
    // The check reads the nominal as the kernel does, mark or none (ASCII:
    // the check takes UTF-8, the decoder code page 866).
    if (b < 128) {
      const std::string text = std::string("5") + c + "5";
      EXPECT_EQ(IsNominalReadByKernel(text, NominalTable::Technology, kIso), kernelTechnologyReads(text, kIso));
    }
  }
  // Written out by hand: the kernel's letters in either case, and "=".
  EXPECT_EQ(kernelMarks, "=CDLPRTcdlprt");
  EXPECT_EQ(workbenchMarks, kernelMarks);
  EXPECT_EQ(vz::model::kernelKindMarksText(), "L, D, R, =, T, C, P");
}

// The option as the kernel settles it: an integer read with blanks dropped;
// 1 and 2 stand, anything else is ISO.
TEST(NominalForms, TheGradeSystemIsSettledAsTheKernelSettlesIt) {
  const struct {
    const char* text;
    int system;
  } cases[] = {{"1", kIso}, {"2", kClasses}, {" 2 ", kClasses}, {"02", kClasses},
               {"0", kIso}, {"3", kIso},     {"", kIso},        {"OCT", kIso}};
  for (const auto& c : cases) EXPECT_EQ(KernelGradeSystem(c.text), c.system) << '"' << c.text << '"';
}

}  // namespace
