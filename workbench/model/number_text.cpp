/*
 * Converts numbers to text and back, and holds the small text, array and sort helpers that go with
 * that. Number output runs through a decimal digit string: a double becomes a Decimal, is rounded
 * there, and is then laid out as fixed, scientific, general or picture text. The separators and
 * the currency text come from the shared PROCESS_FormatSettings, read at the moment of each call,
 * so changing them alters later results. The printf-like tryFormat builds on the same routines,
 * and the message functions pass its text on to the dialog service.
 */
#include "workbench/model/number_text.h"
#include "workbench/model/cell_checks_nominal.h"

#include "workbench/model/int_index.h"
#include "workbench/model/model_state.h"
#include "workbench/os/codepage.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/ini_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace vz::model {

namespace {

// Declared ahead because FloatToStrVOR uses it for an empty picture; the body stands in a later
// unnamed namespace, which is the same namespace within one source file.
std::string general(double v, int precision);

// Control characters count as blanks along with the space. The cast keeps the bytes of UTF-8
// letters above 0x7F from comparing as negative and so as blank.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// A finite value as decimal digits: value = 0.d1d2..dn x 10^pointPos, i.e.
// the first `pointPos` digits stand before the decimal point.
struct Decimal {
  // The sign is kept apart from the digits, so rounding works on the magnitude alone and the
  // writers can drop the sign when nothing but zero is left.
  bool negative = false;
  std::string digits;  // no leading zeros; empty for zero
  // May be zero or negative for small values: 12.345 is "12345" with 2, 0.5 is "5" with 0, and
  // 0.05 is "5" with -1.
  int pointPos = 0;
};

Decimal toDecimal(double value) {
  Decimal d;
  // Infinity and NaN have no digits, so they become zero here; a caller that wants a text for them
  // must test the value before the call.
  if (!std::isfinite(value)) value = 0.0;
  if (value == 0.0) return d;
  d.negative = value < 0;
  // The shortest text that reads back as the same double: what a person would
  // have typed, so that 12.345 rounds the way the person expects.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
  auto e = s.find('e');
  std::string_view mant = s.substr(0, e);
  int exp10 = 0;
  // from_chars does not accept a leading "+", which to_chars writes for exponents of zero and
  // above, so that one character is stepped over.
  std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exp10);
  for (char c : mant)
    if (c != '.') d.digits.push_back(c);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  // The scientific text has one digit before its point while Decimal has none, hence the extra
  // one: 12.345 is written 1.2345e+01 and gets pointPos 2.
  d.pointPos = exp10 + 1;
  return d;
}

// Rounds half away from zero so that `decimals` digits stay after the point.
void roundDecimal(Decimal& d, int decimals) {
  if (d.digits.empty()) return;
  // Counts the digits that survive, which may be negative. A negative `decimals` rounds to the
  // left of the point, and general() uses that to round to significant digits.
  long keep = static_cast<long>(d.pointPos) + decimals;
  if (keep >= static_cast<long>(d.digits.size())) return;
  // The first digit lies more than one place behind the last one kept, so even a 9 there cannot
  // round up: 0.09 with no decimals is zero.
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  // Only the first dropped digit decides, which is exact because the digits are decimal: 1.005 to
  // two decimals gives 1.01, although the nearest double lies slightly below 1.005.
  bool up = at(d.digits, keep) >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    long i = keep - 1;
    for (; i >= 0; --i) {
      auto& c = at(d.digits, i);
      if (c == '9') {
        c = '0';
      } else {
        ++c;
        break;
      }
    }
    // The carry ran past the first digit, so the number gains a place: 9.96 to one decimal goes
    // from "99" to "100" with pointPos 2, which reads 10.0. With keep 0 the loop does not run at
    // all, and 0.5 becomes 1 the same way.
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.pointPos;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  // An empty digit string means zero, and its point position goes back to the value a fresh
  // Decimal has.
  if (d.digits.empty()) d.pointPos = 0;
}

bool isZero(const Decimal& d) { return d.digits.empty(); }

// Positions outside the stored digits read as "0". This restores the zeros that were stripped,
// both after the last digit and between the point and the first digit of a small value.
char digitAt(const Decimal& d, long i) {
  if (i < 0 || i >= static_cast<long>(d.digits.size())) return '0';
  return at(d.digits, i);
}

// 1200 is held as "12" with pointPos 4 and comes out as "1200". Callers supply the "0" themselves
// when they need one in front of the point.
std::string integerDigits(const Decimal& d) {
  std::string s;
  for (long i = 0; i < d.pointPos; ++i) s.push_back(digitAt(d, i));
  return s;  // empty below 1
}

// Starts at pointPos, which may be negative: 0.05 with three decimals reads positions -1, 0 and 1
// and gives "050". The value must already be rounded, since further digits are simply left out.
std::string fractionDigits(const Decimal& d, int decimals) {
  std::string s;
  for (int i = 0; i < decimals; ++i) s.push_back(digitAt(d, d.pointPos + i));
  return s;
}

std::string groupThousands(const std::string& intPart, char sep) {
  std::string out;
  int n = static_cast<int>(intPart.size());
  for (int i = 0; i < n; ++i) {
    out.push_back(at(intPart, i));
    // A separator follows a digit when a multiple of three digits is still to come, so "1234567"
    // is split after the 1 and after the 4, and nothing is added at the end.
    int left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out.push_back(sep);
  }
  return out;
}

// One section of a picture, analysed.
struct Picture {
  std::string prefix, suffix;  // literal text around the number
  int intPlaces = 0;           // digit places before the point
  // Everything from the first "0" to the point must be written, so "#,##0" has four places and a
  // minimum of one, while "0##" has a minimum of three.
  int minInt = 0;              // of them, from the first "0" on
  int fracPlaces = 0;          // digit places after the point
  // "0.0##" allows three places and demands one: 1.5 is written 1.5 and 1.2345 is written 1.235.
  int minFrac = 0;             // up to the last "0" after the point
  bool hasPoint = false;
  bool grouping = false;
  bool scientific = false;
  char expChar = 'E';
  bool expAlwaysSign = false;
  int expDigits = 0;
};

// Cuts a picture at ";" into at most three sections, for positive, negative and zero values. A ";"
// inside quotes is plain text, and the quotes stay in place because analyse() still has to
// recognise them.
std::vector<std::string> splitSections(std::string_view picture) {
  std::vector<std::string> sections(1);
  char quote = 0;
  for (char c : picture) {
    if (quote) {
      if (c == quote) quote = 0;
      sections.back().push_back(c);
    } else if (c == '"' || c == '\'') {
      quote = c;
      sections.back().push_back(c);
    } else if (c == ';') {
      // A third ";" ends the reading; whatever follows it is ignored.
      if (sections.size() == 3) break;
      sections.emplace_back();
    } else {
      sections.back().push_back(c);
    }
  }
  return sections;
}

// Reads one section from left to right. Literal text goes to the prefix until the first digit
// place or point and to the suffix from then on, so a literal standing between two places is
// written after the number.
Picture analyse(std::string_view sec) {
  Picture p;
  bool seenPlace = false;
  bool firstZeroSeen = false;
  int intZeroFrom = -1;
  std::size_t i = 0;
  std::string* lit = &p.prefix;
  while (i < sec.size()) {
    char c = sec[i];
    if (c == '"' || c == '\'') {
      auto end = sec.find(c, i + 1);
      // An unclosed quote takes the rest of the section as literal text.
      if (end == std::string_view::npos) end = sec.size();
      lit->append(sec.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    if (!p.scientific && (c == '0' || c == '#')) {
      seenPlace = true;
      lit = &p.suffix;
      if (!p.hasPoint) {
        if (c == '0' && !firstZeroSeen) {
          firstZeroSeen = true;
          intZeroFrom = p.intPlaces;
        }
        ++p.intPlaces;
      } else {
        ++p.fracPlaces;
        if (c == '0') p.minFrac = p.fracPlaces;
      }
    } else if (!p.scientific && c == '.' && !p.hasPoint) {
      p.hasPoint = true;
      seenPlace = true;
      lit = &p.suffix;
    } else if (!p.scientific && c == ',' && seenPlace && !p.hasPoint) {
      // The comma only switches grouping on and its position does not matter. A comma before the
      // first digit place or after the point is ordinary literal text.
      p.grouping = true;
    } else if (!p.scientific && seenPlace && (c == 'E' || c == 'e') && i + 1 < sec.size() &&
               (sec[i + 1] == '+' || sec[i + 1] == '-')) {
      // An "E" counts as an exponent only after a digit place and with a sign behind it; otherwise
      // it is literal. The zeros that follow give the least number of exponent digits, and later
      // "0" and "#" characters are literal.
      p.scientific = true;
      p.expChar = c;
      p.expAlwaysSign = sec[i + 1] == '+';
      i += 2;
      while (i < sec.size() && sec[i] == '0') {
        ++p.expDigits;
        ++i;
      }
      continue;
    } else {
      lit->push_back(c);
    }
    ++i;
  }
  // With the first "0" at place index 3 of four, as in "#,##0", the minimum is 4 - 3 = 1. Without
  // any "0" it stays 0, and 0.5 under "#.00" is written without a leading zero.
  if (intZeroFrom >= 0) p.minInt = p.intPlaces - intZeroFrom;
  return p;
}

// Writes the number alone first, then puts the literals around it. The sign is decided by `minus`
// and not by value.negative, because a section for negative values brings its own sign.
std::string formatWithPicture(const Decimal& value, const Picture& p, bool minus) {
  std::string number;
  Decimal d = value;
  if (p.scientific) {
    int intDigits = std::max(1, p.intPlaces);
    int exp10 = 0;
    if (!isZero(d)) {
      // Moves the point behind intDigits digits and keeps the shift as the exponent: 12345 under
      // "0.00E+00" has pointPos 5, so the exponent is 4 and the result 1.23E+04.
      exp10 = d.pointPos - intDigits;
      d.pointPos = intDigits;
      roundDecimal(d, p.fracPlaces);
      // 9.999 under "0.00E+00" rounds to 10.00; setting the point back and raising the exponent
      // gives 1.00E+01.
      if (d.pointPos > intDigits) {  // rounding carried into a new digit
        d.pointPos = intDigits;
        ++exp10;
      }
    }
    std::string ip = integerDigits(d);
    std::string fp = fractionDigits(d, p.fracPlaces);
    while (static_cast<int>(fp.size()) > p.minFrac && !fp.empty() && fp.back() == '0') fp.pop_back();
    if (ip.empty()) ip.assign(1, '0');
    number = ip;
    if (!fp.empty()) number += "." + fp;
    number.push_back(p.expChar);
    if (exp10 < 0) number.push_back('-');
    else if (p.expAlwaysSign) number.push_back('+');
    std::string e = std::to_string(std::abs(exp10));
    e = LeftPad(e, p.expDigits, '0');
    number += e;
  } else {
    roundDecimal(d, p.fracPlaces);
    std::string ip = integerDigits(d);
    // Padding comes before grouping, so the added zeros are grouped as well: 5 under "0,000"
    // becomes "0005" and then gets its separator after the first 0.
    ip = LeftPad(ip, p.minInt, '0');
    if (p.grouping) ip = groupThousands(ip, modelState().PROCESS_FormatSettings.ThousandSeparator);
    std::string fp = fractionDigits(d, p.fracPlaces);
    while (static_cast<int>(fp.size()) > p.minFrac && !fp.empty() && fp.back() == '0') fp.pop_back();
    // A picture of "#" places only would write nothing for a zero: a file
    // field must never be empty, so it stays "0".
    if (ip.empty() && fp.empty()) ip.assign(1, '0');
    number = ip;
    if (!fp.empty()) {
      number.push_back(modelState().PROCESS_FormatSettings.DecimalSeparator);
      number += fp;
    }
  }
  // Tests the rounded value, so -0.004 under "0.00" is written 0.00 without a sign. The sign
  // stands directly before the digits, behind any literal prefix.
  if (minus && !isZero(d)) number.insert(number.begin(), '-');
  return p.prefix + number + p.suffix;
}

}  // namespace

const TFormatSettings& processFormatSettings() { return modelState().PROCESS_FormatSettings; }
void Restore_Program_FormatSettings() { modelState().PROCESS_FormatSettings = PROGRAM_FormatSettings; }

std::string formatFixed(double value, int decimals) {
  // Must come before toDecimal, which would turn these values into zero.
  if (!std::isfinite(value)) return std::isnan(value) ? "Nan" : (value > 0 ? "+Inf" : "-Inf");
  decimals = std::clamp(decimals, 0, 60);
  Decimal d = toDecimal(value);
  roundDecimal(d, decimals);
  std::string ip = integerDigits(d);
  // Values below one have no integer digits, so the zero before the separator is added here.
  if (ip.empty()) ip.assign(1, '0');
  std::string out;
  if (d.negative && !isZero(d)) out.push_back('-');
  out += ip;
  if (decimals > 0) {
    out.push_back(modelState().PROCESS_FormatSettings.DecimalSeparator);
    out += fractionDigits(d, decimals);
  }
  return out;
}

// Picks the picture's section by the unrounded value: 0.001 uses the first section even if it is
// then written as zero. A missing or empty negative or zero section falls back to the first one.
std::string FloatToStrVOR(double value, std::string_view picture) {
  if (!std::isfinite(value)) return std::isnan(value) ? "Nan" : (value > 0 ? "+Inf" : "-Inf");
  if (picture.empty()) return general(value, 15);  // no picture: the plain general form
  auto sections = splitSections(picture);
  Decimal d = toDecimal(value);
  std::size_t which = 0;
  bool minus = d.negative;
  if (value == 0.0 && sections.size() >= 3 && !sections[2].empty()) {
    which = 2;
  } else if (value < 0 && sections.size() >= 2 && !sections[1].empty()) {
    which = 1;
    // The section itself shows that the value is negative: -2.5 under "0.0;(0.0)" becomes (2.5).
    minus = false;
  }
  Picture p = analyse(sections[which]);
  if (p.intPlaces == 0 && p.fracPlaces == 0 && !p.hasPoint && !p.scientific) {
    // A picture without digit places: the literal text alone, as a section for zero may be.
    return p.prefix + p.suffix;
  }
  return formatWithPicture(d, p, minus);
}

std::string GetFloatStr(float value, int decimals) {
  if (decimals <= 0) return FloatToStrVOR(value, "0");
  decimals = std::min(decimals, 51);
  return FloatToStrVOR(value, "0." + std::string(static_cast<std::size_t>(decimals), '0'));
}

std::string FloatToFixedStr(float value, int width, int decimals, bool plus) {
  width = std::clamp(width, 0, 1024);
  std::string s = formatFixed(value, decimals);
  s = LeftPad(s, width, ' ');
  if (plus && value > 0) {
    // The plus replaces the last padding blank, so the width is unchanged: 2.5 in width 6 with one
    // decimal goes from three blanks to two and a "+". If the number fills its field, no plus is
    // written.
    auto pos = s.rfind(' ');
    if (pos != std::string::npos) s[pos] = '+';
  }
  return s;
}

// lastIndex is inclusive and is cut to the end of the array; a negative one gives an empty text.
std::string ArrToStr(const TIntArr& arr, int lastIndex) {
  std::string out;
  int last = std::min(lastIndex, static_cast<int>(arr.size()) - 1);
  for (int i = 0; i <= last; ++i) {
    if (i > 0) out += ", ";
    out += std::to_string(at(arr, i));
  }
  return out;
}

std::string trimBlanks(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && isBlank(s[b])) ++b;
  while (e > b && isBlank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

// Accepts an optional sign, digits with at most one point, and an optional exponent that must have
// digits. "5." and ".5" pass; ".", "e5" and "1e" do not.
bool isRealText(std::string_view t) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  bool digits = false, point = false;
  for (; i < t.size(); ++i) {
    if (digit(t[i])) digits = true;
    else if (t[i] == '.' && !point) point = true;
    else break;
  }
  if (!digits) return false;
  if (i == t.size()) return true;
  if (t[i] != 'e' && t[i] != 'E') return false;
  ++i;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  if (i == t.size()) return false;
  for (; i < t.size(); ++i)
    if (!digit(t[i])) return false;
  return true;
}

std::optional<double> parseReal(std::string_view text) {
  std::string t = trimBlanks(text);
  std::string_view v = t;
  // Only digits, one point and an exponent: no "inf", "nan" or hex forms.
  if (!isRealText(v)) return std::nullopt;
  bool neg = false;
  // from_chars refuses a leading "+", so the sign is taken off by hand and applied to the result
  // at the end.
  if (v.front() == '+' || v.front() == '-') {
    neg = v.front() == '-';
    v.remove_prefix(1);
  }
  double r = 0;
  auto res = std::from_chars(v.data(), v.data() + v.size(), r, std::chars_format::general);
  // The whole text must be used up, and a number beyond the range of double is refused instead of
  // becoming infinite.
  if (res.ec != std::errc() || res.ptr != v.data() + v.size() || !std::isfinite(r)) return std::nullopt;
  return neg ? -r : r;
}

std::optional<std::int32_t> parseInt32(std::string_view text) {
  std::string t = trimBlanks(text);
  std::string_view v = t;
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  // A second "+" is refused here, and so is a text that is empty or consists of one "+". Digits
  // beyond 32 bits are refused by from_chars below.
  if (v.empty() || v.front() == '+') return std::nullopt;
  std::int32_t r = 0;
  auto res = std::from_chars(v.data(), v.data() + v.size(), r, 10);
  if (res.ec != std::errc() || res.ptr != v.data() + v.size()) return std::nullopt;
  return r;
}

// A blank text is 0, not the default; the default is returned only for text that cannot be read as
// a number.
double GetFloatFromStr(std::string_view text, double defaultValue) {
  if (trimBlanks(text).empty()) return 0.0;
  return parseReal(text).value_or(defaultValue);
}

// Follows the rule of GetFloatFromStr: blank gives 0 and unreadable text gives the default. A text
// with a fraction, such as "1.5", is unreadable here.
std::int32_t GetIntFromStr(std::string_view text, std::int32_t defaultValue) {
  if (trimBlanks(text).empty()) return 0;
  return parseInt32(text).value_or(defaultValue);
}

// Pieces containing "*" are skipped, while the first piece that is not an integer ends the
// reading: "1, 2*3, 4" gives 1 and 4, but "1, x, 3" and "1,,3" give only 1.
TIntArr StrToIntArr(std::string_view text, std::string_view separator) {
  TIntArr out;
  if (text.empty()) return out;
  if (separator.empty()) separator = ",";
  std::size_t pos = 0;
  while (true) {
    auto next = text.find(separator, pos);
    std::string piece =
        trimBlanks(text.substr(pos, next == std::string_view::npos ? std::string_view::npos : next - pos));
    if (piece.find('*') == std::string::npos) {
      auto v = parseInt32(piece);
      // The largest 32-bit value ends the list just as an unreadable piece does.
      if (!v || *v == std::numeric_limits<std::int32_t>::max()) break;
      out.push_back(*v);
    }
    if (next == std::string_view::npos) break;
    pos = next + separator.size();
  }
  return out;
}

// "12.500" becomes "12.5" and "12.000" becomes "12", losing its mark too. Text without the mark
// stays as it is, so the zeros of "100" are not touched.
std::string TrimTailingZerros(std::string_view s, std::string_view decimalMark) {
  std::string out(s);
  if (decimalMark.empty()) return out;
  auto mark = out.find(decimalMark);
  if (mark == std::string::npos) return out;
  std::size_t minLen = mark + decimalMark.size();
  while (out.size() > minLen && out.back() == '0') out.pop_back();
  if (out.size() == minLen) out.resize(mark);
  return out;
}

std::string LeftPad(std::string_view s, int width, char pad) {
  std::string out(s);
  // The width is measured in bytes, and a longer text is returned whole. A zero or negative width
  // adds nothing.
  if (width > static_cast<int>(out.size())) out.insert(0, static_cast<std::size_t>(width) - out.size(), pad);
  return out;
}

std::string _1(std::string_view s) { return s.empty() ? std::string() : std::string(1, s.front()); }

std::string GetKey(std::string_view line) {
  auto p = line.find('=');
  return std::string(p == std::string_view::npos ? line : line.substr(0, p));
}

std::string GetValue(std::string_view line) { return GetValueByNameAndValue(line, ""); }

// Splits at the first "=", so the value may contain further ones. The default is used only when
// there is no "="; "key=" gives an empty value.
std::string GetValueByNameAndValue(std::string_view line, std::string_view defaultValue) {
  auto p = line.find('=');
  return std::string(p == std::string_view::npos ? defaultValue : line.substr(p + 1));
}

namespace {
// `from` must not be empty, or the position would not advance and the loop would not end. Inserted
// text is not searched again.
std::string replaceAll(std::string_view s, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t pos = 0;
  while (true) {
    auto p = s.find(from, pos);
    if (p == std::string_view::npos) break;
    out.append(s.substr(pos, p - pos));
    out.append(to);
    pos = p + from.size();
  }
  out.append(s.substr(pos));
  return out;
}
}  // namespace

// One pass misses overlapping pairs: ",,," first becomes ", ,," and only the second pass separates
// the last two commas.
std::string Expand_QUOTA_QUOTA(std::string_view s) { return replaceAll(replaceAll(s, ",,", ", ,"), ",,", ", ,"); }

std::string ConversionStringListToStringWith_char13(const std::vector<std::string>& lines, bool to866) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += "+_EOL_+";
    out += lines[i];
  }
  return to866 ? os::utf8ToCp866(out) : out;
}

void ConversionStringToStringList(std::string_view text, std::vector<std::string>& lines, bool from866) {
  // The two-character line end goes first; otherwise each one would turn into two line feeds. The
  // text is then appended to `lines` as a single entry, and entries already there remain.
  std::string t = replaceAll(replaceAll(text, "\r\n", "\n"), "\r", "\n");
  lines.push_back(from866 ? os::cp866ToUtf8(t) : t);
}

std::string upperLatin(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string cutToChars(std::string_view s, std::size_t maxChars) {
  std::size_t chars = 0, i = 0;
  while (i < s.size()) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and the others start one. Stopping
    // only at a starting byte keeps the last character whole.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (chars == maxChars) break;
      ++chars;
    }
    ++i;
  }
  return std::string(s.substr(0, i));
}

int AddToIntArr(TIntArr& arr, std::int32_t value) {
  arr.push_back(value);
  // The new size is also the 1-based position of the value just added.
  return static_cast<int>(arr.size());
}

int AddToSingleArr(TSingleArr& arr, float value) {
  arr.push_back(value);
  return static_cast<int>(arr.size());
}

namespace {
template <class Key, class Pair>
void selectionSort(std::vector<Key>& a, Pair* pair, int n) {
  for (int i = 0; i + 1 < n; ++i) {
    // Finds the smallest element behind position i and swaps it in only if it is smaller. Equal
    // keys can still change places: in 2, 2, 1 the first 2 is swapped behind the second, and its
    // pair value moves with it.
    int m = i + 1;
    for (int k = i + 2; k < n; ++k)
      if (at(a, k) < at(a, m)) m = k;
    if (at(a, m) < at(a, i)) {
      std::swap(at(a, m), at(a, i));
      if (pair) std::swap(at(*pair, m), at(*pair, i));
    }
  }
}

// Limits the count to the elements present, so a negative or too large n is harmless to the sorts'
// indexing.
int clampCount(int n, std::size_t a) { return std::clamp(n, 0, static_cast<int>(a)); }
}  // namespace

void SortIntArr(TIntArr& arr, int n) { selectionSort<std::int32_t, TIntArr>(arr, nullptr, clampCount(n, arr.size())); }

void SortIntArrWithPairArr(TIntArr& arr, TIntArr& pair, int n) {
  selectionSort(arr, &pair, clampCount(n, std::min(arr.size(), pair.size())));
}

void SortFloatArrWithIntArr(TSingleArr& arr, TIntArr& pair, int n) {
  selectionSort(arr, &pair, clampCount(n, std::min(arr.size(), pair.size())));
}

void SortFloatArrGetIndexArr(TSingleArr& arr, TIntArr& index, int n) {
  n = clampCount(n, arr.size());
  if (index.size() < static_cast<std::size_t>(n)) index.resize(static_cast<std::size_t>(n));
  // The index holds 1-based positions in the unsorted array: sorting 3, 1, 2 leaves 2, 3, 1 in it.
  // Entries beyond n are left as they were.
  for (int k = 0; k < n; ++k) at(index, k) = k + 1;
  for (int j = 0; j < n; ++j)
    for (int k = 1; k < n - j; ++k) {
      if (nth(arr, k) > at(arr, k)) {
        std::swap(nth(arr, k), at(arr, k));
        std::swap(nth(index, k), at(index, k));
      }
    }
}

int IndexOfIntInArr(std::int32_t value, const TIntArr& arr, int first, int last) {
  int top = static_cast<int>(arr.size()) - 1;
  // The value -65535 as `last` means up to the end of the array; the same number is the answer
  // when nothing is found.
  if (last == -65535 || last > top) last = top;
  if (first < 0) first = 0;
  for (int i = first; i <= last; ++i)
    if (at(arr, i) == value) return i;
  return -65535;
}

int IndexOfIntInArr_1based(std::int32_t value, const TIntArr& arr, int first, int last) {
  // A `first` of 0 is taken like 1, and the -65535 mark must pass through unchanged to keep its
  // meaning.
  if (first != 0) --first;
  if (last != -65535) --last;
  int r = IndexOfIntInArr(value, arr, first, last);
  return r >= 0 ? r + 1 : -65535;
}

bool Copy_IniSection(std::string_view section, const os::IniFile& source, os::IniFile& target) {
  // The old section goes before the source is read, so the two must be different objects. If the
  // source has no lines, the target ends up without the section and the result is false.
  target.eraseSection(section);
  const auto lines = source.readSectionValues(section);
  for (const auto& line : lines) target.writeString(section, GetKey(line), GetValue(line));
  return !lines.empty();
}

// ---- Format -----------------------------------------------------------------

namespace {

struct FormatSpec {
  bool left = false;
  // -1 means not given, which lets each type choose its own default; a bare "." in the format sets
  // the precision to 0 instead.
  int width = -1;
  int precision = -1;
  char type = 0;
};

std::size_t countChars(std::string_view s) {
  std::size_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

std::string pad(std::string s, const FormatSpec& f) {
  // Counts characters and not bytes, so that text with two-byte Cyrillic letters still fills its
  // column correctly.
  const std::size_t n = countChars(s);
  if (f.width > 0 && n < static_cast<std::size_t>(f.width)) {
    std::string fill(static_cast<std::size_t>(f.width) - n, ' ');
    s = f.left ? s + fill : fill + s;
  }
  return s;
}

// Scientific text with `significant` digits: d.ddd, "E", sign, at least
// `expDigits` exponent digits; `alwaysSign` writes "+" for positive exponents.
std::string scientific(double v, int significant, int expDigits, bool alwaysSign, bool stripZeros) {
  Decimal d = toDecimal(v);
  significant = std::clamp(significant, 1, 40);
  int exp10 = 0;
  if (!isZero(d)) {
    // The exponent belongs to a form with one digit before the point: 1234.5 with three
    // significant digits has pointPos 4, so the exponent is 3 and the text 1.23E+003 with three
    // exponent digits.
    exp10 = d.pointPos - 1;
    d.pointPos = 1;
    roundDecimal(d, significant - 1);
    if (d.pointPos > 1) {
      d.pointPos = 1;
      ++exp10;
    }
  }
  std::string frac = fractionDigits(d, significant - 1);
  if (stripZeros)
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
  std::string out = d.negative && !isZero(d) ? "-" : "";
  out += integerDigits(d).empty() ? std::string(1, '0') : integerDigits(d);
  if (!frac.empty()) out += "." + frac;
  out.push_back('E');
  if (exp10 < 0) out.push_back('-');
  else if (alwaysSign) out.push_back('+');
  std::string e = std::to_string(std::abs(exp10));
  e = LeftPad(e, expDigits, '0');
  return out + e;
}

// Writes up to `precision` significant digits without trailing zeros; a precision outside 1 to 15
// is taken as 15. 0.0001 is still written plainly, while 0.00001 becomes 1E-5.
std::string general(double v, int precision) {
  if (precision <= 0 || precision > 15) precision = 15;
  Decimal d = toDecimal(v);
  if (isZero(d)) return "0";
  Decimal r = d;
  roundDecimal(r, precision - d.pointPos);
  // The rounded value decides: 999.6 with three digits rounds to 1000, which has four places, and
  // so becomes 1E3. The original value is passed on to avoid rounding twice.
  if (r.pointPos > precision || r.pointPos < -3) return scientific(v, precision, 0, false, true);
  std::string frac;
  for (long i = r.pointPos; i < static_cast<long>(r.digits.size()); ++i) frac.push_back(digitAt(r, i));
  std::string ip = integerDigits(r);
  std::string out = r.negative ? "-" : "";
  out += ip.empty() ? std::string(1, '0') : ip;
  if (!frac.empty()) out += "." + frac;
  return out;
}

std::string grouped(double v, int decimals) {
  std::string s = formatFixed(v, decimals);
  const bool neg = !s.empty() && s.front() == '-';
  if (neg) s.erase(0, 1);
  auto point = s.find('.');
  std::string out;
  if (neg) out.push_back('-');
  out += groupThousands(s.substr(0, point), modelState().PROCESS_FormatSettings.ThousandSeparator);
  if (point != std::string::npos) out.append(s, point, std::string::npos);
  return out;
}

std::string hexDigits(long long v, int precision) {
  unsigned long long u = static_cast<unsigned long long>(v);
  // A negative number that fits 32 bits is shown in 32 bits, so -1 gives FFFFFFFF and not sixteen
  // digits.
  if (v < 0 && v >= std::numeric_limits<std::int32_t>::min()) u &= 0xFFFFFFFFull;
  std::string s;
  do {
    s.insert(s.begin(), "0123456789ABCDEF"[u & 15]);
    u >>= 4;
  } while (u);
  s = LeftPad(s, precision, '0');
  return s;
}

}  // namespace

// Reads each specifier in the order index, "-", width, precision, type. Any mismatch ends the
// whole call with no result and, if asked for, a reason in `error`; surplus arguments are ignored.
std::optional<std::string> tryFormat(std::string_view format, const std::vector<FormatArg>& args, std::string* error) {
  std::string out;
  std::size_t next = 0;  // the argument the next specifier takes
  auto fail = [&](std::string why) -> std::optional<std::string> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  auto readNumber = [&](std::size_t& i, int& value) -> bool {  // digits or "*"
    if (i < format.size() && format[i] == '*') {
      ++i;
      if (next >= args.size() || !std::holds_alternative<long long>(args[next].value())) return false;
      // A "*" uses up an argument of its own, so the value to be written is the one after it. The
      // limits keep the width and precision within int.
      value = static_cast<int>(std::clamp(std::get<long long>(args[next++].value()), -100000LL, 100000LL));
      return true;
    }
    // No number here is not an error: `value` keeps what the caller put in it.
    if (i >= format.size() || !std::isdigit(static_cast<unsigned char>(format[i]))) return true;
    long long v = 0;
    while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) {
      v = std::min(v * 10 + (format[i] - '0'), 100000LL);
      ++i;
    }
    value = static_cast<int>(v);
    return true;
  };
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out.push_back(format[i]);
      continue;
    }
    ++i;
    if (i < format.size() && format[i] == '%') {
      out.push_back('%');
      continue;
    }
    FormatSpec f;
    // An index "n:" chooses the argument for this and the following specifiers.
    std::size_t j = i;
    while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) ++j;
    // Digits are an index only if ":" follows; otherwise i has not moved and they are read again
    // as the width. After "%1:d" a plain "%d" takes argument 2.
    if (j < format.size() && format[j] == ':' && j > i) {
      int idx = 0;
      std::from_chars(format.data() + i, format.data() + j, idx);
      next = static_cast<std::size_t>(idx);
      i = j + 1;
    }
    if (i < format.size() && format[i] == '-') {
      f.left = true;
      ++i;
    }
    if (!readNumber(i, f.width)) return fail("ширина не задана числом");
    if (i < format.size() && format[i] == '.') {
      ++i;
      f.precision = 0;
      if (!readNumber(i, f.precision)) return fail("точность не задана числом");
    }
    if (i >= format.size()) return fail("формат оборван после \"%\"");
    f.type = static_cast<char>(std::tolower(static_cast<unsigned char>(format[i])));
    if (next >= args.size()) return fail("не хватает аргументов");
    const auto& a = args[next++].value();
    const bool isInt = std::holds_alternative<long long>(a), isReal = std::holds_alternative<double>(a);
    const double real = isInt ? static_cast<double>(std::get<long long>(a)) : isReal ? std::get<double>(a) : 0.0;
    std::string text;
    switch (f.type) {
      case 'd':
      case 'u': {
        if (!isInt) return fail("аргумент для %d не целое число");
        long long v = std::get<long long>(a);
        // A negative value is written as its low 32 bits, so -1 becomes 4294967295.
        if (f.type == 'u' && v < 0) v = static_cast<long long>(static_cast<std::uint32_t>(v));
        // Subtracting in unsigned arithmetic gives the magnitude even of the smallest long long,
        // whose negation would overflow. The sign is added after the zero padding, so "%.3d"
        // writes -5 as -005.
        std::string digits = v < 0 ? std::to_string(0 - static_cast<unsigned long long>(v)) : std::to_string(v);
        digits = LeftPad(digits, f.precision, '0');
        text = (v < 0 ? "-" : "") + digits;
        break;
      }
      case 'x':
        if (!isInt) return fail("аргумент для %x не целое число");
        text = hexDigits(std::get<long long>(a), f.precision);
        break;
      case 'f':
      case 'e':
      case 'g':
      case 'n':
      case 'm':
        if (!isInt && !isReal) return fail("аргумент для числового формата не число");
        if (f.type == 'f') text = formatFixed(real, f.precision < 0 ? 2 : f.precision);
        else if (f.type == 'e') text = scientific(real, f.precision < 0 ? 15 : f.precision, 3, true, false);
        else if (f.type == 'g') text = general(real, f.precision);
        else if (f.type == 'n') text = grouped(real, f.precision < 0 ? 2 : f.precision);
        else
          text = grouped(real, f.precision < 0 ? modelState().PROCESS_FormatSettings.CurrencyDecimals : f.precision) +
                 std::string(modelState().PROCESS_FormatSettings.CurrencyString);
        break;
      case 's':
        if (!std::holds_alternative<std::string>(a)) return fail("аргумент для %s не текст");
        text = std::get<std::string>(a);
        // For text the precision is a maximum length in characters, not bytes.
        if (f.precision >= 0) text = cutToChars(text, static_cast<std::size_t>(f.precision));
        break;
      default:
        return fail(std::string("неизвестный формат \"%") + format[i] + "\"");
    }
    out += pad(std::move(text), f);
  }
  return out;
}

std::string Format(std::string_view format, const std::vector<FormatArg>& args) {
  if (auto s = tryFormat(format, args)) return *s;
  // Callers get a visible text in place of an error, with the unfilled format attached to show
  // which message failed.
  return "System Msg Format ERROR! \n" + std::string(format);
}

int MessageDlgFmt_and_LOG(std::string_view format, const std::vector<FormatArg>& args, int kind, std::uint32_t buttons,
                          int seconds) {
  // The number is limited to 0..4 before the cast, so an odd `kind` still gives one of five dialog
  // types.
  return os::MessageDlg_and_LOG(Format(format, args), static_cast<os::TMsgDlgType>(std::clamp(kind, 0, 4)), buttons,
                                seconds);
}

int ShowErrCodeMsgFmt_and_LOG(std::string_view format, const std::vector<FormatArg>& args, bool showCode) {
  auto text = tryFormat(format, args);
  // has_value() tells the dialog service whether the formatting worked, since the text alone no
  // longer shows it.
  return os::showFormattedErrCodeMsg(text ? *text : Format(format, args), text.has_value(), showCode);
}

int AskYesNoRetryMsgFmt(std::string_view format, const std::vector<FormatArg>& args) {
  return os::AskYesNoRetryMsg(Format(format, args));
}

std::string VNVX_SET_LASTERROR(std::string_view format, const std::vector<FormatArg>& args, int kind) {
  return os::VNVX_SET_LASTERROR(Format(format, args), static_cast<os::TMsgDlgType>(std::clamp(kind, 0, 4)));
}

// A comma counts as decimal only if it is the sole separator of its number and a digit follows:
// "1,5" qualifies, but "1,2,3", "1.234,5" and "10," do not. "1,5..2,5" yields both of its commas.
std::vector<std::size_t> decimalCommaPositions(std::string_view text) {
  std::vector<std::size_t> commas;
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  // A number is a run of digits, commas and points; the limits form's ".."
  // parts two numbers, each with a separator of its own.
  std::size_t i = 0;
  while (i < text.size()) {
    if (!isDigit(text[i]) && text[i] != ',' && text[i] != '.') {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && (isDigit(text[end]) || text[end] == ',' || text[end] == '.')) ++end;
    std::size_t from = i;
    while (from < end) {
      std::size_t to = text.find("..", from);
      // A ".." beyond this run belongs to a later number, so the current part then ends with the
      // run.
      if (to == std::string_view::npos || to >= end) to = end;
      std::size_t comma = std::string_view::npos, separators = 0;
      for (std::size_t k = from; k < to; ++k)
        if (text[k] == ',' || text[k] == '.') {
          ++separators;
          if (text[k] == ',') comma = k;
        }
      if (separators == 1 && comma != std::string_view::npos && comma + 1 < to && isDigit(text[comma + 1]))
        commas.push_back(comma);
      from = to == end ? end : to + 2;
    }
    i = end;
  }
  return commas;
}

std::string decimalCommasAsPoints(std::string_view text) {
  const std::vector<std::size_t> commas = decimalCommaPositions(text);
  std::string out;
  out.reserve(text.size() + commas.size());
  // The positions arrive in ascending order, so one forward index is enough to match them while
  // copying.
  std::size_t next = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (next < commas.size() && commas[next] == i) {
      ++next;
      // ",5" is 0.5, written with its zero.
      if (i == 0 || !(text[i - 1] >= '0' && text[i - 1] <= '9')) out.push_back('0');
      out.push_back('.');
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace vz::model
