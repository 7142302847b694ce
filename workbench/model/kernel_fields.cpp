#include "workbench/model/kernel_fields.h"

#include "kernel/frame/edit_format.h"
#include "kernel/frame/grade_names.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/decoders.h"
#include "workbench/model/dim_names.h"
#include "workbench/model/markers.h"
#include "workbench/model/number_text.h"
#include "workbench/os/codepage.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace vz::model {

namespace {

namespace ki = vz::kernel::input;
namespace kf = vz::kernel::frame;

// The drawing's nominal, deviations and metric; the technology's runout
// value, nominal, deviations, allowance and metric: the numbers the writer
// of the kernel's tables puts into the kernel's fields; and the minimal
// allowance of each of the 13 stages of a stage-plan row (the plan table's
// columns 3, 5 ... 27), which the plan file holds in the kernel's layout.
constexpr TKernelNumberField kKernelNumberFields[] = {
    {GRID_TKR, 3, KERNEL_NOMINAL_PLACES, 0, TKernelRead::Nominal},
    {GRID_TKR, 4, 7, 4, TKernelRead::Fixed},
    {GRID_TKR, 5, 7, 4, TKernelRead::Fixed},
    {GRID_TKR, 6, 10, 2, TKernelRead::Free},
    {GRID_TTR, 3, 10, 4, TKernelRead::Runout},
    {GRID_TTR, 6, KERNEL_NOMINAL_PLACES, 0, TKernelRead::Nominal},
    {GRID_TTR, 7, 7, 4, TKernelRead::Fixed},
    {GRID_TTR, 8, 7, 4, TKernelRead::Fixed},
    {GRID_TTR, 10, 7, 4, TKernelRead::Allowance},
    {GRID_TTR, 11, 10, 2, TKernelRead::Free},
    {GRID_PLN, 3, 10, 2, TKernelRead::Plan},
    {GRID_PLN, 5, 10, 2, TKernelRead::Plan},
    {GRID_PLN, 7, 10, 2, TKernelRead::Plan},
    {GRID_PLN, 9, 10, 2, TKernelRead::Plan},
    {GRID_PLN, 11, 10, 2, TKernelRead::Plan},
    {GRID_PLN, 13, 10, 2, TKernelRead::Plan},
    {GRID_PLN, 15, 10, 2, TKernelRead::Plan},
    {GRID_PLN, 17, 10, 2, TKernelRead::Plan},
    {GRID_PLN, 19, 10, 2, TKernelRead::Plan},
    {GRID_PLN, 21, 10, 2, TKernelRead::Plan},
    {GRID_PLN, 23, 10, 2, TKernelRead::Plan},
    {GRID_PLN, 25, 10, 2, TKernelRead::Plan},
    {GRID_PLN, 27, 10, 2, TKernelRead::Plan},
};

/// The places the kernel reads an allowance's first value from.
constexpr int kAllowancePlaces = 7;
/// The places of the technology's allowance field.
constexpr int kAllowanceFieldPlaces = 11;
/// The most decimals a 32-bit real needs to be told apart from its neighbours.
constexpr int kMostDecimals = 45;
/// The most significant digits a 32-bit real needs.
constexpr int kMostDigits = 9;

/// The kernel's fixed-field read of `width` places with `decimals` implied decimals.
std::optional<float> readFixed(std::string_view field, int width, int decimals = 4) {
  float v = 0.0f;
  const std::string format = "(F" + std::to_string(width) + "." + std::to_string(decimals) + ")";
  if (kf::readFormatted(format, field, {&v}) != kf::kReadOk) return std::nullopt;
  return v;
}

/// The fixed forms of `value` with `decimals` digits, trailing zeros
/// dropped, in the order they are preferred: with a point and without
/// ("120." "120", or "120" "120." for a nominal, to which the kernel adds
/// the point), then without the leading zero (".5"). None when the form
/// with fewer decimals is the same number.
std::vector<std::string> fixedForms(double value, int decimals, bool bareFirst) {
  std::string s = formatFixed(value, decimals);
  std::vector<std::string> forms;
  if (decimals > 0) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') return forms;
    forms.push_back(s);
  } else if (bareFirst) {
    forms = {s, s + "."};
  } else {
    forms = {s + ".", s};
  }
  for (std::size_t i = 0, n = forms.size(); i < n; ++i) {
    const std::string& f = forms[i];
    const std::size_t zero = f[0] == '-' ? 1 : 0;
    if (f.size() > zero + 2 && f[zero] == '0' && f[zero + 1] == '.')
      forms.push_back(f.substr(0, zero) + f.substr(zero + 1));
  }
  return forms;
}

/// The forms of `value` with an exponent and `digits` significant digits:
/// the point after each of its digits or before them ("1.E10", "12.E9",
/// ".1E11"), then the same without a point ("1E10", for a free read).
std::vector<std::string> exponentForms(double value, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*E", digits - 1, value);
  const std::string s(buf);
  const std::size_t e = s.find('E');
  if (e == std::string::npos) return {};
  const bool minus = s[0] == '-';
  std::string mantissa;
  for (const char c : s.substr(0, e))
    if (c >= '0' && c <= '9') mantissa += c;
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  const int exponent = std::stoi(s.substr(e + 1));
  const int n = static_cast<int>(mantissa.size());
  std::vector<std::string> forms;
  const std::string sign = minus ? "-" : "";
  for (int p = 1; p <= n; ++p)
    forms.push_back(sign + mantissa.substr(0, static_cast<std::size_t>(p)) + "." +
                    mantissa.substr(static_cast<std::size_t>(p)) + "E" + std::to_string(exponent - (p - 1)));
  forms.push_back(sign + "." + mantissa + "E" + std::to_string(exponent + 1));
  forms.push_back(sign + mantissa + "E" + std::to_string(exponent - (n - 1)));
  return forms;
}

/// The form of `value` of at most `width` places that `reads` takes for
/// it: the fixed form with the fewest decimals that it reads so, else the
/// shortest form with an exponent; nothing when none of that width does.
/// The digits come from the number typed and from the 32-bit real it is:
/// the kernel's reader does not round every text to the nearest real, so
/// the digits of the real itself may read as it where the typed ones do not.
template <typename Reads>
std::optional<std::string> firstForm(double value, std::size_t width, bool bareFirst, Reads reads) {
  const double sources[] = {value, static_cast<double>(static_cast<float>(value))};
  for (int d = 0; d <= kMostDecimals; ++d) {
    bool fits = false;
    for (const double source : sources) {
      for (const std::string& f : fixedForms(source, d, bareFirst)) {
        if (f.size() > width) continue;
        fits = true;
        if (reads(f)) return f;
      }
    }
    // More decimals make no shorter text (a form the fewer decimals already
    // gave is no candidate again, and counts as fitting).
    if (!fits && !fixedForms(value, d, bareFirst).empty()) break;
  }
  std::optional<std::string> best;
  for (const double source : sources)
    for (int digits = 1; digits <= kMostDigits; ++digits)
      for (const std::string& f : exponentForms(source, digits))
        if (f.size() <= width && (!best || f.size() < best->size()) && reads(f)) best = f;
  return best;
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

/// What the kernel's nominal decoder reads from `text` (UTF-8), sign included.
std::optional<float> nominalReading(const std::string& text) {
  float factor = 0.0f, nominal = 0.0f;
  if (ki::DecodNom(os::utf8ToCp866(text), factor, nominal) != 1) return std::nullopt;
  return nominal;
}

/// The value a runout row's designation gives the kernel's runout reader:
/// the mark blanked among its first 12 places, the rest read as a nominal.
std::optional<float> runoutRowReading(const std::string& text) {
  std::string t = os::utf8ToCp866(text).substr(0, 12);
  for (const char* mark : {"B", "b", "\x81"}) {
    if (const std::size_t at = t.find(mark); at != std::string::npos) {
      t[at] = ' ';
      break;
    }
  }
  float factor = 0.0f, nominal = 0.0f;
  if (ki::DecodNom(t, factor, nominal) != 1) return std::nullopt;
  return nominal;
}

using NominalReading = std::optional<float> (*)(const std::string&);

/// One nominal (one bound of the limits form) with its first number made
/// the shortest form the kernel reads as the number the cell shows, sign
/// included, when it reads another; `prefix` stands before it in the text
/// the kernel reads (a runout mark).
std::optional<std::string> boundText(std::string_view bound, NominalReading reading, const std::string& before = {}) {
  std::size_t start = 0;
  while (start < bound.size() && !(bound[start] >= '0' && bound[start] <= '9') &&
         !(bound[start] == '.' && start + 1 < bound.size() && bound[start + 1] >= '0' && bound[start + 1] <= '9'))
    ++start;
  const std::size_t end = numberRunEnd(bound, start);
  if (end == start) return std::string(bound);
  const auto typed = parseReal(bound.substr(start, end - start));
  if (!typed) return std::string(bound);
  // Beyond the kernel's 32-bit real no form reads the number (its first 10
  // places would read another one).
  if (!std::isfinite(static_cast<float>(*typed))) return std::nullopt;
  // The cell shows the number with the sign written before it; the kernel
  // takes a "-" anywhere in the text for the sign, an exponent's as well.
  const std::string prefix = before + std::string(bound.substr(0, start));
  const bool minus = bound.substr(0, start).find('-') != std::string_view::npos;
  const float shown = static_cast<float>(minus ? -*typed : *typed);
  // The number the kernel reads up to the end of this one (a fit after it is read apart).
  const auto read = reading(prefix + std::string(bound.substr(start, end - start)));
  if (read && *read == shown) return std::string(bound);
  // A "+" before the number says nothing the kernel needs: a rewritten
  // number goes without it, which may leave it the place it needs.
  std::string kept(bound.substr(0, start));
  std::erase(kept, '+');
  const auto form = firstForm(*typed, KERNEL_NOMINAL_PLACES, true, [&](const std::string& f) {
    const auto r = reading(before + kept + f);
    return r && *r == shown;
  });
  if (form) return kept + *form + std::string(bound.substr(end));
  // A text the kernel cannot read at all in any form is its own check's (a
  // mark the reader drops, as the "#" of a chain's closing link, or no nominal).
  if (!read) return std::string(bound);
  return std::nullopt;
}

/// A runout row's designation ("b0.05", "bD0.1"): its value after the mark.
std::optional<std::string> runoutRowText(const std::string& t) {
  std::size_t at = t.find_first_of("Bb");
  std::size_t mark = 1;
  if (at == std::string::npos) {
    at = t.find("Б");
    mark = std::string_view("Б").size();
  }
  if (at == std::string::npos) return t;
  const std::string head = t.substr(0, at + mark);
  // A mark after a digit is no runout designation the engineer meant: the
  // kernel's reading of it stands, and the preparation warns of it.
  if (head.find_first_of("0123456789") != std::string::npos) return t;
  const auto value = boundText(std::string_view(t).substr(at + mark), runoutRowReading, head);
  if (!value) return std::nullopt;
  return head + *value;
}

bool sameReading(const std::optional<float>& read, float shown) { return read && *read == shown; }

}  // namespace

std::size_t Kernel_Allowance_Plus(std::string_view allowance) {
  for (std::size_t i = 1; i < allowance.size(); ++i)
    if (allowance[i] == '+' && allowance[i - 1] != 'e' && allowance[i - 1] != 'E') return i;
  return std::string_view::npos;
}

std::span<const TKernelNumberField> Kernel_Number_Fields() { return kKernelNumberFields; }

const TKernelNumberField* Kernel_Number_Field(int table, int col) {
  for (const TKernelNumberField& f : kKernelNumberFields)
    if (f.table == table && f.col == col) return &f;
  return nullptr;
}

std::optional<float> Kernel_Field_Reading(const TKernelNumberField& field, std::string_view text866) {
  switch (field.read) {
    case TKernelRead::Nominal: {
      float factor = 0.0f, nominal = 0.0f;
      if (ki::DecodNom(text866, factor, nominal) != 1) return std::nullopt;
      return nominal;
    }
    case TKernelRead::Fixed:
      // The writer puts the number at the right of its field.
      return readFixed(LeftPad(trimBlanks(text866), field.width), field.width);
    case TKernelRead::Free: {
      const float v = kf::StrToReal(text866);
      if (v == kf::kStrToRealError) return std::nullopt;
      return v;
    }
    case TKernelRead::Allowance: {
      float first = 0.0f, second = 0.0f;
      if (ki::DecodPlusValue(kf::trimBoth(kf::fitWidth(text866, 12)), first, second) != 1) return std::nullopt;
      return first;
    }
    case TKernelRead::Runout: {
      const auto v = readFixed(kf::fitWidth(text866, static_cast<std::size_t>(field.width)), field.width);
      if (!v) return std::nullopt;
      return std::fabs(*v);
    }
    case TKernelRead::Plan:
      // The plan reader's edit format for the allowance: F10.2.
      return readFixed(LeftPad(trimBlanks(text866), field.width), field.width, field.decimals);
  }
  return std::nullopt;
}

std::string Kernel_Plan_Allowance_Field(float zmin) {
  const TKernelNumberField& field = *Kernel_Number_Field(GRID_PLN, 3);
  return FloatToFixedStr(zmin, field.width, field.decimals);
}

std::optional<std::string> Kernel_Field_Text(double value, const TKernelNumberField& field) {
  if (!std::isfinite(value) || !std::isfinite(static_cast<float>(value))) return std::nullopt;
  const float shown =
      field.read == TKernelRead::Runout ? std::fabs(static_cast<float>(value)) : static_cast<float>(value);
  auto reads = [&](const std::string& s) { return sameReading(Kernel_Field_Reading(field, s), shown); };
  const auto width = static_cast<std::size_t>(field.width);
  // The plan file keeps its layout: the allowance has its one form there.
  if (field.read == TKernelRead::Plan) {
    const std::string written = Kernel_Plan_Allowance_Field(static_cast<float>(value));
    if (written.size() <= width && reads(written)) return written;
    return std::nullopt;
  }
  // The usual form where it fits and reads so: what the kernel has always been given.
  const std::string usual = formatFixed(value, field.decimals);
  if (usual.size() <= width && reads(usual)) return usual;
  return firstForm(value, width, field.read == TKernelRead::Nominal, reads);
}

std::optional<std::string> Kernel_Allowance_Text(std::string_view allowance) {
  const std::string t = trimBlanks(allowance);
  if (t.empty() || t.find('*') != std::string::npos) return std::string(allowance);
  const std::size_t plus = Kernel_Allowance_Plus(t);
  std::string first = trimBlanks(std::string_view(t).substr(0, plus));
  std::string second = plus == std::string::npos ? std::string() : trimBlanks(std::string_view(t).substr(plus + 1));
  const auto v1 = parseReal(first);
  const auto v2 = plus == std::string::npos ? std::optional<double>(0.0) : parseReal(second);
  // What is no number is the kernel's own check.
  if (!v1 || !v2 || !std::isfinite(static_cast<float>(*v1)) || !std::isfinite(static_cast<float>(*v2)))
    return std::string(allowance);
  const float s1 = static_cast<float>(*v1), s2 = static_cast<float>(*v2);
  auto whole = [&](const std::string& a, const std::string& b) { return plus == std::string::npos ? a : a + "+" + b; };
  auto decoded = [](const std::string& text, float& a, float& b) {
    return ki::DecodPlusValue(kf::trimBoth(kf::fitWidth(os::utf8ToCp866(text), 12)), a, b) == 1;
  };
  auto reads = [&](const std::string& text) {
    float a = 0.0f, b = 0.0f;
    return decoded(text, a, b) && a == s1 && b == s2;
  };
  if (reads(t)) return std::string(allowance);
  // A value the decoder refuses in every form (below 0, above 999) stays
  // for the kernel's own check, unless its 7 places would read another number.
  const bool refused = s1 < 0.0f || s1 > 999.0f || s2 < 0.0f || s2 > 999.0f;
  if (refused) {
    const auto asRead = [&](const std::string& f) {
      return sameReading(readFixed(f.find('.') == std::string::npos ? f + "." : f, kAllowancePlaces), s1);
    };
    if (first.size() <= static_cast<std::size_t>(kAllowancePlaces) && asRead(first)) return std::string(allowance);
    const auto form = firstForm(*v1, kAllowancePlaces, false, asRead);
    if (!form) return std::nullopt;
    return whole(*form, second);
  }
  if (float a = 0.0f, b = 0.0f; !(decoded(first, a, b) && a == s1)) {
    const auto form = firstForm(*v1, kAllowancePlaces, false, [&](const std::string& f) {
      float x = 0.0f, y = 0.0f;
      return decoded(f, x, y) && x == s1;
    });
    if (!form) return std::nullopt;
    first = *form;
  }
  if (!reads(whole(first, second))) {
    const std::size_t room = static_cast<std::size_t>(kAllowanceFieldPlaces) -
                             std::min<std::size_t>(first.size() + 1, kAllowanceFieldPlaces);
    const auto form = firstForm(*v2, room, false, [&](const std::string& f) { return reads(whole(first, f)); });
    if (!form) return std::nullopt;
    second = *form;
  }
  if (!reads(whole(first, second))) return std::nullopt;
  return whole(first, second);
}

std::optional<std::string> Kernel_Runout_Value_Text(std::string_view value) {
  const std::string t = trimBlanks(value);
  // A "*" takes the runout out of the calculation; what is no number is the kernel's own check.
  if (t.empty() || t.find('*') != std::string::npos) return std::string(value);
  const auto v = parseReal(t);
  if (!v || !std::isfinite(static_cast<float>(*v))) return std::string(value);
  const TKernelNumberField& field = *Kernel_Number_Field(GRID_TTR, 3);
  const float shown = std::fabs(static_cast<float>(*v));
  auto reads = [&](const std::string& s) { return sameReading(Kernel_Field_Reading(field, s), shown); };
  if (t.size() <= static_cast<std::size_t>(field.width) && reads(t)) return std::string(value);
  // The kernel reads the magnitude: a sign would only take a place.
  return firstForm(std::fabs(*v), static_cast<std::size_t>(field.width), true, reads);
}

std::optional<std::string> Kernel_Cell_Text(const TKernelNumberField& field, std::string_view text) {
  switch (field.read) {
    case TKernelRead::Nominal:
      return Kernel_Nominal_Text(text);
    case TKernelRead::Allowance:
      return Kernel_Allowance_Text(text);
    case TKernelRead::Runout:
      return Kernel_Runout_Value_Text(text);
    case TKernelRead::Fixed:
    case TKernelRead::Free:
    case TKernelRead::Plan:
      break;
  }
  const auto value = parseReal(trimBlanks(text));
  if (!value) return std::string(text);
  return Kernel_Field_Text(*value, field);
}

TKernelNominalParts Kernel_Nominal_Parts(std::string_view nominal, int gradeSystem) {
  TKernelNominalParts p;
  const std::string t = trimBlanks(nominal);
  // The kernel gets one code-page-866 byte a character, so the fit's place
  // in it is as many characters into the cell's text. The drawing's reader
  // takes a Latin "A" for the class letter "А" first.
  std::string t866 = os::utf8ToCp866(t);
  kf::LatinAToCyrillic(t866);
  int position = 0;
  std::size_t at = t.size();
  if (ki::FindFitLetter(gradeSystem, t866, position) > 0) {
    at = 0;
    for (int n = 0; n < position && at < t.size(); ++n) {
      ++at;
      while (at < t.size() && (static_cast<unsigned char>(t[at]) & 0xC0) == 0x80) ++at;
    }
  }
  p.head = t.substr(0, at);
  p.fit = t.substr(at);
  const std::size_t b = std::min(p.head.find_first_of("-+.0123456789"), p.head.size());
  p.letters = p.head.substr(0, b);
  p.number = p.head.substr(b);
  if (const auto written = Kernel_Nominal_Text(p.head)) p.value = nominalReading(*written);
  return p;
}

std::optional<std::string> Kernel_Nominal_Text(std::string_view nominal) {
  const std::string t = trimBlanks(nominal);
  // A "*" leaves the nominal to the kernel.
  if (t.find('*') != std::string::npos) return std::string(nominal);
  // A runout row is read by its own reader.
  if (Is_BIEN_Nom(t)) {
    const auto written = runoutRowText(t);
    if (written && *written == t) return std::string(nominal);
    return written;
  }
  const std::size_t dots = t.find("..");
  if (dots == std::string::npos) {
    const auto whole = boundText(t, nominalReading);
    if (whole && *whole == t) return std::string(nominal);
    return whole;
  }
  const auto low = boundText(std::string_view(t).substr(0, dots), nominalReading);
  const auto high = boundText(std::string_view(t).substr(dots + 2), nominalReading);
  if (!low || !high) return std::nullopt;
  const std::string both = *low + ".." + *high;
  if (both == t) return std::string(nominal);
  // The limits rewritten must still be limits to the kernel: with the lower
  // one not below the upper, its decoder would read the first 10 places as
  // one nominal.
  float factor = 0.0f, middle = 0.0f, upper = 0.0f, lower = 0.0f;
  if (ki::DecodRange(os::utf8ToCp866(both), factor, middle, upper, lower) != 1) return std::nullopt;
  return both;
}

}  // namespace vz::model
