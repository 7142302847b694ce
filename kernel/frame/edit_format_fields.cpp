// The single fields of the record-format engine: integers in any of the four
// bases, fixed point, exponent forms, the general form, logicals and texts, each
// right-aligned in its width or asterisks when it does not fit.
#include "kernel/frame/edit_format_items.h"
#include "kernel/frame/int_indexed.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vz::kernel::frame {

using detail::editExponentScaled;
using detail::editIntegerBase;
using detail::editScientific;
using detail::rightAlign;

namespace {

std::string stars(int w) { return std::string(toSize(std::max(w, 0)), '*'); }

}  // namespace

std::string detail::rightAlign(const std::string& s, int w) {
  if (w <= 0) return s;
  if (static_cast<int>(s.size()) > w) return stars(w);
  return std::string(toSize(w) - s.size(), ' ') + s;
}

namespace {

std::string unsignedDigits(unsigned long long v, int base) {
  if (v == 0) return "0";
  std::string s;
  while (v) {
    const int d = static_cast<int>(v % static_cast<unsigned>(base));
    s += static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10);
    v /= static_cast<unsigned>(base);
  }
  std::reverse(s.begin(), s.end());
  return s;
}

}  // namespace

std::string detail::editIntegerBase(std::int64_t v, int w, int m, bool plus, int base) {
  const bool neg = v < 0 && base == 10;
  unsigned long long mag;
  if (base == 10) {
    mag = neg ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  } else {
    mag = static_cast<unsigned long long>(v);
    if (v < 0) mag &= 0xFFFFFFFFULL;  // the 32-bit pattern, as the kernel's integers are
  }
  std::string digits = unsignedDigits(mag, base);
  if (m == 0 && mag == 0) digits.clear();
  if (m > 0 && static_cast<int>(digits.size()) < m) digits.insert(0, toSize(m) - digits.size(), '0');
  std::string s = (neg ? "-" : (plus ? "+" : "")) + digits;
  if (w == 0) return s.empty() ? std::string("0") : s;
  return rightAlign(s, w);
}

namespace {

// Infinity and NaN as Fortran writes them.
std::string nonFinite(double v, int w, bool plus) {
  if (std::isnan(v)) {
    if (w == 0) return "NaN";
    return w < 3 ? stars(w) : rightAlign("NaN", w);
  }
  const bool neg = v < 0;
  const bool sign = neg || plus;
  if (w == 0) return std::string(neg ? "-" : (plus ? "+" : "")) + "Inf";
  if (w < 3 || (sign && w < 4)) return stars(w);
  std::string word = (w >= (sign ? 9 : 8)) ? "Infinity" : "Inf";
  if (sign) word = (neg ? "-" : "+") + word;
  return rightAlign(word, w);
}

std::string signText(double v, bool plus) { return std::signbit(v) ? "-" : (plus ? "+" : ""); }

}  // namespace

std::string editInteger(std::int64_t v, int w, int m, bool plus) { return editIntegerBase(v, w, m, plus, 10); }

std::string editFixed(double v, int w, int d, bool plus) {
  if (!std::isfinite(v)) return nonFinite(v, w, plus);
  if (d < 0 || d > 300) return stars(w);
  // glibc writes the exact binary value rounded to nearest, ties to even:
  // the same digits the Fortran run-time writes.
  char buf[700];
  std::snprintf(buf, sizeof buf, "%#.*f", d, std::fabs(v));
  std::string body = buf;
  const std::string sign = signText(v, plus);
  if (body.size() >= 2 && body[0] == '0' && body[1] == '.') {
    // The "0" before the point goes first when the field has no room for it.
    const bool roomForZero = w == 0 ? false : static_cast<int>(sign.size() + body.size()) <= w;
    if (!roomForZero && d > 0) body.erase(0, 1);
  }
  std::string s = sign + body;
  if (w == 0) return s;
  return rightAlign(s, w);
}

namespace {

// Significant digits (count n) and decimal exponent of |v| in the form
// 0.d1d2...dn x 10^exp, rounded to nearest with ties to even.
void decimalDigits(double v, int n, std::string& digits, int& exp10) {
  if (v == 0.0) {
    digits.assign(toSize(n), '0');
    exp10 = 0;
    return;
  }
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*e", n - 1, std::fabs(v));
  digits.clear();
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;
  exp10 = (*p == 'e') ? std::atoi(p + 1) + 1 : 1;
}

std::string exponentPart(int exp10, int e, char letter, bool minimal) {
  const int mag = std::abs(exp10);
  const char sign = exp10 < 0 ? '-' : '+';
  std::string digits = std::to_string(mag);
  if (minimal) return std::string(1, letter) + sign + digits;
  if (e < 0) {
    if (mag <= 99) return std::string(1, letter) + sign + (mag < 10 ? "0" : "") + digits;
    if (mag <= 999) return std::string(1, sign) + digits;
    return {};
  }
  if (static_cast<int>(digits.size()) > e) return {};
  return std::string(1, letter) + sign + std::string(toSize(e) - digits.size(), '0') + digits;
}

}  // namespace

// Ew.d with the scale factor k: -d < k <= 0 puts -k zeros after the point,
// 0 < k < d + 2 puts k digits before it.
std::string detail::editExponentScaled(double v, int w, int d, int e, char letter, bool plus, int k) {
  if (!std::isfinite(v)) return nonFinite(v, w, plus);
  if (d <= 0 || d > 300 || k <= -d || k >= d + 2) return stars(w);
  std::string digits;
  int exp10 = 0;
  const int significant = k > 0 ? d + 1 : d + k;
  decimalDigits(v, significant, digits, exp10);
  const std::string ex = exponentPart(v == 0.0 ? 0 : exp10 - k, e, letter, w == 0);
  if (ex.empty()) return stars(w);
  const std::string sign = signText(v, plus);
  std::string body;
  if (k > 0) {
    body = digits.substr(0, toSize(k)) + "." + digits.substr(toSize(k));
  } else {
    body = "0." + std::string(toSize(-k), '0') + digits;
  }
  std::string s = sign + body + ex;
  if (w == 0) return s;
  if (static_cast<int>(s.size()) > w && k <= 0) s = sign + body.substr(1) + ex;
  return rightAlign(s, w);
}

std::string editExponent(double v, int w, int d, int e, char letter, bool plus) {
  return editExponentScaled(v, w, d, e, letter, plus, 0);
}

// ESw.d: one digit before the point.
std::string detail::editScientific(double v, int w, int d, int e, bool plus) {
  if (!std::isfinite(v)) return nonFinite(v, w, plus);
  if (d < 0 || d > 300) return stars(w);
  std::string digits;
  int exp10 = 0;
  decimalDigits(v, d + 1, digits, exp10);
  const std::string ex = exponentPart(v == 0.0 ? 0 : exp10 - 1, e, 'E', w == 0);
  if (ex.empty()) return stars(w);
  std::string s = signText(v, plus) + digits.substr(0, 1) + "." + digits.substr(1) + ex;
  return w == 0 ? s : rightAlign(s, w);
}

// ENw.d: exponent a multiple of 3, one to three digits before the point.
std::string detail::editEngineering(double v, int w, int d, int e, bool plus) {
  if (!std::isfinite(v)) return nonFinite(v, w, plus);
  if (d < 0 || d > 300) return stars(w);
  std::string digits;
  int exp10 = 0;
  int lead = 1;
  if (v == 0.0) {
    digits.assign(toSize(d + 1), '0');
    exp10 = 1;
  } else {
    decimalDigits(v, d + 3, digits, exp10);  // first guess of the magnitude
    int k = exp10 - 1;                       // v = d.ddd x 10^k
    lead = ((k % 3) + 3) % 3 + 1;
    decimalDigits(v, d + lead, digits, exp10);
    if (exp10 - 1 != k) {  // rounding carried into a new decade
      k = exp10 - 1;
      lead = ((k % 3) + 3) % 3 + 1;
      decimalDigits(v, d + lead, digits, exp10);
    }
  }
  const int shownExp = v == 0.0 ? 0 : exp10 - lead;
  const std::string ex = exponentPart(shownExp, e, 'E', w == 0);
  if (ex.empty()) return stars(w);
  std::string s = signText(v, plus) + digits.substr(0, toSize(lead)) + "." + digits.substr(toSize(lead)) + ex;
  return w == 0 ? s : rightAlign(s, w);
}

namespace {

// Whether Gw.d writes the F form and with how many digits before the point:
// k = -1 for the E form. The limits are computed in the value's own
// precision, so a float exactly at a limit goes the same way as in the
// Fortran run-time.
int generalExponent(double v, bool isFloat, int d) {
  const double m = std::fabs(v);
  auto lim = [&](double x) { return isFloat ? static_cast<double>(static_cast<float>(x)) : x; };
  if (m == 0.0) return 0;
  const double r = 0.5;
  if (m < lim(0.1 - 0.1 * r * std::pow(10.0, -d)) || m >= lim(std::pow(10.0, d) - r)) return -1;
  int k = 0;
  for (k = 0; k <= d; ++k)
    if (m < lim(std::pow(10.0, k) - r * std::pow(10.0, k - d))) break;
  return k > d ? d : k;
}

}  // namespace

// Gw.d[Ee] of a real.
std::string detail::editGeneral(double v, bool isFloat, int w, int d, int e, bool plus) {
  if (!std::isfinite(v)) return nonFinite(v, w, plus);
  const int n = e < 0 ? 4 : e + 2;
  if (d == 0) return editExponent(v, w, 1, e, 'E', plus);
  const int k = generalExponent(v, isFloat, d);
  if (k < 0) return editExponent(v, w, d, e, 'E', plus);
  const int decimals = v == 0.0 ? d - 1 : d - k;
  std::string f = editFixed(v, w - n, decimals, plus);
  if (f.empty() || f[0] == '*') return stars(w);
  return f + std::string(toSize(n), ' ');
}

std::string editListReal(double v, bool isFloat, int w, int d, int e) {
  if (!std::isfinite(v)) return nonFinite(v, w, false);
  const int k = generalExponent(v, isFloat, d);
  if (k < 0) return editScientific(v, w, d - 1, e, false);
  const int decimals = v == 0.0 ? d - 1 : d - k;
  const int n = e + 2;
  std::string f = editFixed(v, w - n, decimals, false);
  if (f.empty() || f[0] == '*') return stars(w);
  return f + std::string(toSize(n), ' ');
}

std::string editText(std::string_view s, int w) {
  if (w < 0) return std::string(s);
  if (static_cast<int>(s.size()) >= w) return std::string(s.substr(0, toSize(w)));
  return std::string(toSize(w) - s.size(), ' ') + std::string(s);
}

}  // namespace vz::kernel::frame
