#include "workbench/model/kernel_fields.h"

#include "workbench/model/cell_checks_nominal.h"
#include "workbench/model/dim_names.h"
#include "workbench/model/markers.h"
#include "workbench/model/number_text.h"
#include "workbench/os/codepage.h"

#include <charconv>
#include <cmath>

namespace vz::model {

namespace {

// The drawing's nominal, deviations and metric; the technology's nominal,
// deviations, allowance (its first value) and metric.
constexpr TKernelNumberField kKernelNumberFields[] = {
    {GRID_TKR, 3, KERNEL_NOMINAL_PLACES, 0, true},
    {GRID_TKR, 4, 7, 4, false},
    {GRID_TKR, 5, 7, 4, false},
    {GRID_TKR, 6, 10, 2, false},
    {GRID_TTR, 6, KERNEL_NOMINAL_PLACES, 0, true},
    {GRID_TTR, 7, 7, 4, false},
    {GRID_TTR, 8, 7, 4, false},
    {GRID_TTR, 10, 7, 4, false},
    {GRID_TTR, 11, 10, 2, false},
};

/// The places the kernel reads an allowance's first value from.
constexpr int kAllowancePlaces = 7;

/// The most decimals a 32-bit real needs to be told apart from its neighbours.
constexpr int kMostDecimals = 45;

bool sameReal(double a, double b) { return static_cast<float>(a) == static_cast<float>(b); }

/// A text the kernel reads as a real from a fixed field: an explicit point
/// makes it read as written.
std::optional<double> readBack(const std::string& s) {
  double v = 0.0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

/// Fixed notation with `decimals` digits, its trailing zeros dropped but
/// its point kept ("120.", "119.8").
std::string shortFixed(double value, int decimals) {
  std::string s = formatFixed(value, decimals);
  if (s.find('.') == std::string::npos) return s + ".";
  while (s.back() == '0') s.pop_back();
  return s;
}

/// The shortest fixed form of `value` of at most `width` places that reads
/// back as the same 32-bit real: the first count of decimals that does is
/// the shortest, since fewer decimals make no longer text.
std::optional<std::string> shortestForm(double value, int width) {
  for (int d = 0; d <= kMostDecimals; ++d) {
    const std::string s = shortFixed(value, d);
    if (const auto back = readBack(s); back && sameReal(*back, value))
      return s.size() <= static_cast<std::size_t>(width) ? std::optional<std::string>(s) : std::nullopt;
  }
  return std::nullopt;
}

/// The magnitude of a number a person writes in a nominal, starting at
/// `at`: digits with at most one point, then an optional exponent. The
/// run's end; `at` itself when no number starts there.
std::size_t numberRunEnd(std::string_view t, std::size_t at) {
  auto digit = [&](std::size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
  std::size_t i = at;
  bool digits = false, point = false;
  for (; i < t.size(); ++i) {
    if (digit(i)) digits = true;
    else if (t[i] == '.' && !point && !(i + 1 < t.size() && t[i + 1] == '.')) point = true;
    else break;
  }
  if (!digits) return at;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    if (digit(j)) {
      while (digit(j)) ++j;
      i = j;
    }
  }
  return i;
}

/// What the kernel's nominal decoder reads from `text` (UTF-8).
std::optional<float> kernelReads(std::string_view text) { return Kernel_Nominal_Reading(os::utf8ToCp866(text)); }

/// One nominal (one bound of the limits form) with its first number made
/// the shortest form the kernel reads as typed, when it reads another.
std::optional<std::string> boundText(std::string_view bound) {
  std::size_t start = 0;
  while (start < bound.size() && !(bound[start] >= '0' && bound[start] <= '9') &&
         !(bound[start] == '.' && start + 1 < bound.size() && bound[start + 1] >= '0' && bound[start + 1] <= '9'))
    ++start;
  const std::size_t end = numberRunEnd(bound, start);
  if (end == start) return std::string(bound);
  const auto typed = parseReal(bound.substr(start, end - start));
  if (!typed || !std::isfinite(static_cast<float>(*typed))) return std::string(bound);
  // The number the kernel reads up to the end of this one (a fit after it
  // is read apart); the sign stands anywhere in the text and is no part of it.
  const std::string head(bound.substr(0, end));
  const auto read = kernelReads(head);
  if (read && std::fabs(*read) == static_cast<float>(*typed)) return std::string(bound);
  for (int d = 0; d <= kMostDecimals; ++d) {
    std::string form = formatFixed(*typed, d);
    if (d > 0) {
      while (form.back() == '0') form.pop_back();
      if (form.back() == '.') continue;  // the form without decimals came first
    }
    const std::string candidate = std::string(bound.substr(0, start)) + form;
    if (const auto read = kernelReads(candidate); read && std::fabs(*read) == static_cast<float>(*typed))
      return candidate + std::string(bound.substr(end));
    if (static_cast<int>(form.size()) > KERNEL_NOMINAL_PLACES) break;
  }
  // A text the kernel cannot read at all in any form is its own check's (a
  // mark the reader drops, as the "#" of a chain's closing link, or no nominal).
  if (!read) return std::string(bound);
  return std::nullopt;
}

}  // namespace

const TKernelNumberField* Kernel_Number_Field(int table, int col) {
  for (const TKernelNumberField& f : kKernelNumberFields)
    if (f.table == table && f.col == col) return &f;
  return nullptr;
}

std::optional<std::string> Kernel_Field_Text(double value, int width, int decimals) {
  if (!std::isfinite(value)) return std::nullopt;
  // The usual form where it fits: what the kernel has always been given.
  const std::string usual = formatFixed(value, decimals);
  if (usual.size() <= static_cast<std::size_t>(width)) return usual;
  const auto held = readBack(usual);
  if (!held) return std::nullopt;
  return shortestForm(*held, width);
}

std::optional<std::string> Kernel_Allowance_Text(std::string_view allowance) {
  const std::string t = trimBlanks(allowance);
  const std::size_t plus = t.find('+');
  const std::string first = trimBlanks(std::string_view(t).substr(0, plus));
  const auto value = parseReal(first);
  if (!value || first.find_first_of("eE") != std::string::npos) return std::string(allowance);
  // The kernel adds a point to a number without one, then reads 7 places.
  const bool point = first.find('.') != std::string::npos;
  if (first.size() <= static_cast<std::size_t>(point ? kAllowancePlaces : kAllowancePlaces - 1))
    return std::string(allowance);
  const auto form = shortestForm(*value, kAllowancePlaces);
  if (!form) return std::nullopt;
  return *form + (plus == std::string::npos ? std::string() : t.substr(plus));
}

std::optional<std::string> Kernel_Nominal_Text(std::string_view nominal) {
  const std::string t = trimBlanks(nominal);
  // A runout row is read by its own reader, and a "*" leaves the nominal to the kernel.
  if (t.find('*') != std::string::npos || Is_BIEN_Nom(t)) return std::string(nominal);
  const std::size_t dots = t.find("..");
  if (dots == std::string::npos) {
    const auto whole = boundText(t);
    if (whole && *whole == t) return std::string(nominal);
    return whole;
  }
  const auto low = boundText(std::string_view(t).substr(0, dots));
  const auto high = boundText(std::string_view(t).substr(dots + 2));
  if (!low || !high) return std::nullopt;
  const std::string both = *low + ".." + *high;
  return both == t ? std::string(nominal) : both;
}

}  // namespace vz::model
