// 4,000 random forms of numbers (signs, exponents, leading zeros, trailing
// points, a kind letter and a fit in a nominal), each typed into every field
// whose number the kernel reads from the workbench's tables. For each form
// the cell accepts, the kernel's own decoder, called on the text the
// preparation writes into the field as the kernel's readers call it, must
// give the 32-bit real the cell shows (read here by the C library, not by
// the workbench's reader); a form the cell refuses must have no text of the
// field's width that the decoder reads as that real (searched here from the
// real's shortest digits, apart from the preparation's own search).

#include "kernel/frame/edit_format.h"
#include "kernel/frame/grade_names.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/decoders.h"
#include "workbench/model/cell_checks_nominal.h"
#include "workbench/model/cell_texts.h"
#include "workbench/model/kernel_fields.h"
#include "workbench/model/markers.h"
#include "workbench/os/codepage.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

namespace ki = vz::kernel::input;
namespace kf = vz::kernel::frame;
using vz::model::GRID_TKR;
using vz::model::GRID_TTR;
using vz::model::TKernelNumberField;
using vz::model::TKernelRead;

constexpr int kIso = 1;
constexpr int kForms = 4000;

struct Form {
  std::string text;  ///< as typed into the cell
  double value;      ///< its number, read by the C library
};

/// A random number as a person may write it; a nominal may carry a kind
/// letter before it and a fit after it.
Form randomForm(std::mt19937& rng, bool nominal) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  std::string digits;
  const int count = 1 + pick(9);
  for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + pick(10));
  std::string number(static_cast<std::size_t>(pick(4) == 0 ? pick(5) : 0), '0');  // leading zeros
  const int point = pick(count + 2);                                              // count + 1: no point
  if (point <= count) {
    number += digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
  } else {
    number += digits;
  }
  if (pick(3) == 0) {
    number += pick(2) ? "e" : "E";
    const int sign = pick(3);
    if (sign == 1) number += "-";
    else if (sign == 2) number += "+";
    if (pick(4) == 0) number += "0";
    number += std::to_string(pick(40));
  }
  std::string sign;
  if (const int s = pick(4); s == 1) sign = "-";
  else if (s == 2) sign = "+";
  Form f;
  f.value = std::strtod((sign + number).c_str(), nullptr);
  f.text = sign + number;
  if (nominal) {
    if (pick(4) == 0) f.text = (pick(2) ? "D" : "L") + f.text;
    if (pick(5) == 0) f.text += "h7";
  }
  return f;
}

/// The real the kernel's decoder reads from `written` (UTF-8) in `field`,
/// called as the kernel's table readers call it; nothing when it refuses it.
std::optional<float> kernelReads(const TKernelNumberField& field, const std::string& written) {
  const std::string t = vz::os::utf8ToCp866(written);
  float factor = 0.0f, value = 0.0f, second = 0.0f, upper = 0.0f, lower = 0.0f;
  int letter = 0, grade = 0;
  switch (field.read) {
    case TKernelRead::Nominal: {
      if (field.table == GRID_TKR) {
        std::string d(kf::trimRight(t));
        kf::LatinAToCyrillic(d);
        if (ki::DecodRange(d, factor, value, upper, lower) == 1) return value;
        if (ki::DecodNomFit(kIso, d, factor, value, letter, grade) == 1) return value;
        return std::nullopt;
      }
      const std::string s(kf::trimBoth(t));
      if (ki::DecodNom(s, factor, value) == 1) return value;
      if (ki::DecodNomFit(kIso, s, factor, value, letter, grade) == 1) return value;
      return std::nullopt;
    }
    case TKernelRead::Fixed: {
      // The field as the writer puts it, at the right of its 7 places.
      std::string padded = written;
      if (padded.size() < 7) padded.insert(0, 7 - padded.size(), ' ');
      if (kf::readFormatted("(F7.4)", padded, {&value}) != kf::kReadOk) return std::nullopt;
      return value;
    }
    case TKernelRead::Free: {
      const float v = kf::StrToReal(t);
      if (v == kf::kStrToRealError) return std::nullopt;
      return v;
    }
    case TKernelRead::Allowance:
      if (ki::DecodPlusValue(kf::trimBoth(kf::fitWidth(t, 12)), value, second) != 1) return std::nullopt;
      return value;
    case TKernelRead::Runout:
      if (kf::readFormatted("(F10.4)", kf::fitWidth(t, 10), {&value}) != kf::kReadOk) return std::nullopt;
      return std::fabs(value);
    case TKernelRead::Plan: {
      // The plan reader's format (I10,13(2I10,F10.2),2I10): the allowance at
      // the right of its 10 places.
      std::string padded = written;
      if (padded.size() < 10) padded.insert(0, 10 - padded.size(), ' ');
      if (kf::readFormatted("(F10.2)", padded, {&value}) != kf::kReadOk) return std::nullopt;
      return value;
    }
  }
  return std::nullopt;
}

/// The value the cell shows, as the kernel's field holds it.
float shownValue(const TKernelNumberField& field, double value) {
  const float v = static_cast<float>(value);
  return field.read == TKernelRead::Runout ? std::fabs(v) : v;
}

/// Every text of the field's width made of the real's shortest digits
/// (fixed, or with an exponent and the point anywhere), each with and
/// without a point where that is another text.
std::vector<std::string> formsOfReal(float v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
  const std::string s(buf, r.ptr);
  const std::size_t e = s.find('e');
  std::string digits;
  for (const char c : s.substr(0, e))
    if (c != '.') digits += c;
  const int exponent = std::stoi(s.substr(e + 1));
  const std::string sign = std::signbit(v) ? "-" : "";
  const int n = static_cast<int>(digits.size());
  std::vector<std::string> out;
  // Fixed: the digits with the point after `exponent + 1` of them.
  const int whole = exponent + 1;
  std::string fixed;
  if (whole <= 0) fixed = "." + std::string(static_cast<std::size_t>(-whole), '0') + digits;
  else if (whole >= n) fixed = digits + std::string(static_cast<std::size_t>(whole - n), '0') + ".";
  else fixed = digits.substr(0, static_cast<std::size_t>(whole)) + "." + digits.substr(static_cast<std::size_t>(whole));
  out.push_back(sign + fixed);
  out.push_back(sign + "0" + fixed);
  if (fixed.back() == '.') out.push_back(sign + fixed.substr(0, fixed.size() - 1));
  for (int p = 0; p <= n; ++p) {
    const std::string m =
        digits.substr(0, static_cast<std::size_t>(p)) + "." + digits.substr(static_cast<std::size_t>(p));
    out.push_back(sign + m + "E" + std::to_string(exponent - (p - 1)));
  }
  out.push_back(sign + digits + "E" + std::to_string(exponent - (n - 1)));
  return out;
}

bool someFormReads(const TKernelNumberField& field, float shown) {
  if (field.read == TKernelRead::Plan) {
    // The plan file's layout holds the allowance in one form: 2 decimals.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(shown));
    const std::string f(buf);
    const auto r = kernelReads(field, f);
    return f.size() <= 10 && r && *r == shown;
  }
  for (const std::string& f : formsOfReal(shown)) {
    if (f.size() > static_cast<std::size_t>(field.width)) continue;
    const auto r = kernelReads(field, f);
    if (r && *r == shown) return true;
  }
  return false;
}

/// The decoder refuses the value in any form: the kernel's own check (an
/// allowance below 0 or above 999).
bool refusedByKernelInAnyForm(const TKernelNumberField& field, float shown) {
  return field.read == TKernelRead::Allowance && (shown < 0.0f || shown > 999.0f);
}

TEST(FieldForms, EveryAcceptedFormReachesTheKernelAsTheCellShowsIt) {
  std::mt19937 rng(102);
  const auto fields = vz::model::Kernel_Number_Fields();
  ASSERT_GE(fields.size(), 23u);  // the drawing's 4, the technology's 6, the plan's 13 allowances
  int accepted = 0, refused = 0, rewritten = 0;
  for (int i = 0; i < kForms; ++i) {
    const bool nominalForm = i % 2 == 0;
    const Form form = randomForm(rng, nominalForm);
    for (const TKernelNumberField& field : fields) {
      if (nominalForm != (field.read == TKernelRead::Nominal)) continue;
      SCOPED_TRACE("«" + form.text + "» in table " + std::to_string(field.table) + ", column " +
                   std::to_string(field.col));
      const bool tooLarge = std::fabs(form.value) > std::numeric_limits<float>::max();
      const std::string fault = vz::model::Number_Cell_Fault(field.table, field.col, form.text);
      bool takes = fault.empty();
      if (field.read == TKernelRead::Nominal)
        takes =
            takes &&
            vz::model::isNominalTakenByPreparation(
                form.text,
                field.table == GRID_TKR ? vz::model::NominalTable::Drawing : vz::model::NominalTable::Technology, kIso);
      const float shown = shownValue(field, form.value);
      if (!takes) {
        ++refused;
        EXPECT_TRUE(tooLarge || !someFormReads(field, shown))
            << "refused, though a form of the field reads it: «" << fault << "»";
        if (!fault.empty() && !tooLarge) {
          EXPECT_NE(fault.find(std::to_string(field.width) + " знаков"), std::string::npos) << fault;
        }
        continue;
      }
      ASSERT_FALSE(tooLarge);
      ++accepted;
      const auto written = vz::model::Kernel_Cell_Text(field, form.text);
      ASSERT_TRUE(written) << "accepted by the cell, but no text written";
      if (*written != form.text) ++rewritten;
      const auto read = kernelReads(field, *written);
      if (refusedByKernelInAnyForm(field, shown)) {
        EXPECT_FALSE(read) << "written «" << *written << "»";
        continue;
      }
      ASSERT_TRUE(read) << "written «" << *written << "»";
      EXPECT_EQ(*read, shown) << "written «" << *written << "»";
    }
  }
  // The forms reach each road: most are taken, some rewritten, a few refused.
  EXPECT_GT(accepted, kForms);
  EXPECT_GT(rewritten, 200);
  EXPECT_GT(refused, 50);
}

}  // namespace
