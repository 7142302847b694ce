/*
 * Builds output lines with blanks between the items and takes such text apart again into typed
 * variables, after Fortran's list-directed rules. On the writing side each call appends to one
 * growing string, and a flag remembers whether the last item was a text. On the reading side each
 * typed read fetches one item from a shared tokenizer and then converts it. The tokenizer keeps
 * the position, the pending repeats and the slash state, so the order of the reads decides which
 * item a target gets.
 */
#include "kernel/frame/free_format.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace vz::kernel::frame {

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

namespace {

// Never cuts: a string of 7 characters with w = 6 comes back whole, so no digit is lost but
// everything after it on the line shifts right.
std::string padLeft(const std::string& s, std::size_t w) {
  return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}

}  // namespace

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string freeReal(float v) { return " " + editListReal(v, true, 16, 9, 2); }
std::string freeReal8(double v) { return " " + editListReal(v, false, 25, 17, 3); }
#pragma GCC diagnostic pop

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
FreeLine& FreeLine::int2(std::int32_t v) {
  m_line += " " + padLeft(editInteger(v, 0), 6);
  m_lastWasText = false;
  return *this;
}
#pragma GCC diagnostic pop

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
FreeLine& FreeLine::int4(std::int64_t v) {
  m_line += " " + padLeft(editInteger(v, 0), 11);
  m_lastWasText = false;
  return *this;
}
#pragma GCC diagnostic pop

FreeLine& FreeLine::real(float v) {
  m_line += freeReal(v);
  m_lastWasText = false;
  return *this;
}

FreeLine& FreeLine::real8(double v) {
  m_line += freeReal8(v);
  m_lastWasText = false;
  return *this;
}

FreeLine& FreeLine::logical(bool v) {
  m_line += v ? " T" : " F";
  m_lastWasText = false;
  return *this;
}

FreeLine& FreeLine::text(std::string_view s) {
  // The flag starts as false, so a first text gets its blank too. The texts "ab" and "cd" followed
  // by a true logical give " abcd T".
  if (!m_lastWasText) m_line += ' ';
  m_line += s;
  m_lastWasText = true;
  return *this;
}

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

namespace {

bool isBlankChar(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isSeparator(char c) { return isBlankChar(c) || c == ',' || c == '/'; }

// The sign is taken off here because std::from_chars refuses a leading "+". The whole token must
// be used up, so "12x" and "1.5" fail, as do a lone sign and a magnitude beyond long long; v then
// stays untouched.
bool parseInteger(const std::string& t, long long& v) {
  std::size_t s = 0;
  bool neg = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    neg = t[0] == '-';
    s = 1;
  }
  if (s >= t.size()) return false;
  long long x = 0;
  auto [p, ec] = std::from_chars(t.data() + s, t.data() + t.size(), x);
  if (ec != std::errc() || p != t.data() + t.size()) return false;
  v = neg ? -x : x;
  return true;
}

std::string upper(std::string t) {
  for (char& c : t)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return t;
}

// Fortran's real forms: 1, 1., .5, 1.5e3, 1.5d3, 1.5+3, and Inf / NaN.
#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
bool parseReal(const std::string& t, double& v) {
  const std::string u = upper(t);
  std::size_t i = 0;
  bool neg = false;
  if (i < u.size() && (u[i] == '+' || u[i] == '-')) neg = u[i++] == '-';
  const std::string rest = u.substr(i);
  if (rest == "INF" || rest == "INFINITY") {
    v = neg ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return true;
  }
  if (rest == "NAN") {
    v = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  std::string mant;
  bool point = false, any = false;
  // A second point ends the loop and is then refused as no exponent mark, so "1.2.3" fails.
  for (; i < u.size(); ++i) {
    const char c = u[i];
    if (c >= '0' && c <= '9') {
      mant += c;
      any = true;
    } else if (c == '.' && !point) {
      mant += c;
      point = true;
    } else {
      break;
    }
  }
  if (!any) return false;
  std::string txt = mant;
  if (i < u.size()) {
    // A letter is skipped, but a bare sign is left for parseInteger. "1.5D3" and "1.5+3" therefore
    // both become "1.5e3", the spelling std::from_chars knows. "1.5E" fails because its exponent
    // is empty.
    if (u[i] == 'E' || u[i] == 'D' || u[i] == 'Q') ++i;
    else if (u[i] != '+' && u[i] != '-') return false;
    long long e = 0;
    if (!parseInteger(u.substr(i), e)) return false;
    // 100000 is far outside a double's range, so for a mantissa of ordinary length the clamp does
    // not change the outcome, infinity or zero.
    if (e > 100000) e = 100000;
    if (e < -100000) e = -100000;
    txt += "e" + std::to_string(e);
  }
  double x = 0.0;
  auto [p, ec] = std::from_chars(txt.data(), txt.data() + txt.size(), x);
  if (ec == std::errc::result_out_of_range) {
    // Beyond the range of a double: infinity or zero, by the exponent's sign.
    x = txt.find("e-") != std::string::npos ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (ec != std::errc() || p != txt.data() + txt.size()) {
    return false;
  }
  v = neg ? -x : x;
  return true;
}
#pragma GCC diagnostic pop

}  // namespace

FreeReader::FreeReader(std::string_view input) : m_in(input) {}

// The next item: a value (text and whether it was quoted), an empty item (also
// every item after "/"), or the end of the input.
FreeReader::Tok FreeReader::next(std::string& text, bool& quoted) {
  // Copies still owed by an earlier r* are handed out before more input is scanned; m_pos already
  // stands behind the repeated item.
  if (m_repeatLeft > 0) {
    --m_repeatLeft;
    text = m_repeatText;
    quoted = m_repeatQuoted;
    return m_repeatNull ? Tok::Null : Tok::Value;
  }
  if (m_slash) return Tok::Null;  // after "/" every target keeps its value
  while (m_pos < m_in.size() && isBlankChar(m_in[m_pos])) ++m_pos;
  if (m_pos >= m_in.size()) return Tok::End;
  const char c = m_in[m_pos];
  if (c == '/') {
    // m_pos stays on the slash; from now on the flag alone answers every call, so the end of the
    // input is no longer reported.
    m_slash = true;
    return Tok::Null;
  }
  if (c == ',') {
    // A comma where an item should begin: the item is empty.
    ++m_pos;
    m_first = false;
    return Tok::Null;
  }
  m_first = false;
  quoted = false;
  text.clear();
  int repeat = 0;
  // r*: a repeat count in front of the value.
  {
    // Digits are a repeat count only when "*" follows them directly; otherwise m_pos has not moved
    // and they are read as the value itself.
    std::size_t p = m_pos;
    while (p < m_in.size() && m_in[p] >= '0' && m_in[p] <= '9') ++p;
    if (p > m_pos && p < m_in.size() && m_in[p] == '*') {
      long long r = 0;
      std::from_chars(m_in.data() + m_pos, m_in.data() + p, r);
      // r is still 0 for "0*5" and for a count too large for long long; the token, star included,
      // is then read as an ordinary value.
      if (r > 0) {
        // The cap keeps the cast within int.
        repeat = static_cast<int>(std::min<long long>(r, 1000000));
        m_pos = p + 1;
      }
    }
  }
  bool isNull = false;
  // "2*,5" gives two empty items and then 5: the comma right after the star shows that no value
  // belongs to the count.
  if (repeat > 0 && (m_pos >= m_in.size() || isSeparator(m_in[m_pos]))) {
    isNull = true;
  } else if (m_pos < m_in.size() && (m_in[m_pos] == '\'' || m_in[m_pos] == '"')) {
    const char q = m_in[m_pos++];
    quoted = true;
    // Blanks, commas and slashes are plain text in here. 'it''s' yields it's, and without a
    // closing quote the text runs to the end of the input and still counts as a value.
    while (m_pos < m_in.size()) {
      const char ch = m_in[m_pos++];
      if (ch == q) {
        if (m_pos < m_in.size() && m_in[m_pos] == q) {
          text += q;
          ++m_pos;
          continue;
        }
        break;
      }
      if (ch == '\n' || ch == '\r') continue;  // a quoted text goes on over a line end
      text += ch;
    }
  } else {
    while (m_pos < m_in.size() && !isSeparator(m_in[m_pos])) text += m_in[m_pos++];
  }
  // The separator after the value: blanks and at most one comma.
  while (m_pos < m_in.size() && isBlankChar(m_in[m_pos])) ++m_pos;
  // Taking just one comma is what makes empty items work. In "1,,2" the first comma goes with the
  // 1, the second is met at the start of the next call and returns Null, and the 2 follows.
  if (m_pos < m_in.size() && m_in[m_pos] == ',') ++m_pos;
  if (repeat > 1) {
    // This call delivers the first copy itself, so "3*7" stores 2 more.
    m_repeatLeft = repeat - 1;
    m_repeatText = text;
    m_repeatQuoted = quoted;
    m_repeatNull = isNull;
  }
  return isNull ? Tok::Null : Tok::Value;
}

namespace {

// The range is checked in long long before the cast, so 40000 for a 16-bit target is reported as
// kReadBadValue instead of wrapping to a negative number.
template <class T>
int readIntegerItem(FreeReader::Tok tok, const std::string& t, T& v) {
  if (tok == FreeReader::Tok::End) return kReadEnd;
  if (tok == FreeReader::Tok::Null) return kReadOk;
  long long x = 0;
  if (!parseInteger(t, x)) return kReadBadValue;
  if (x < std::numeric_limits<T>::min() || x > std::numeric_limits<T>::max()) return kReadBadValue;
  v = static_cast<T>(x);
  return kReadOk;
}

}  // namespace

int FreeReader::read(std::int16_t& v) {
  std::string t;
  bool q = false;
  const Tok tok = next(t, q);
  return readIntegerItem(tok, t, v);
}

int FreeReader::read(std::int32_t& v) {
  std::string t;
  bool q = false;
  const Tok tok = next(t, q);
  return readIntegerItem(tok, t, v);
}

int FreeReader::read(std::int64_t& v) {
  std::string t;
  bool q = false;
  const Tok tok = next(t, q);
  return readIntegerItem(tok, t, v);
}

int FreeReader::read(double& v) {
  std::string t;
  bool q = false;
  const Tok tok = next(t, q);
  if (tok == Tok::End) return kReadEnd;
  if (tok == Tok::Null) return kReadOk;
  double x = 0;
  // A quoted item is a text here, so even '1.5' in quotes is refused.
  if (q || !parseReal(t, x)) return kReadBadValue;
  v = x;
  return kReadOk;
}

int FreeReader::read(float& v) {
  // Starts from v because an empty item also reports kReadOk with x unchanged; the line below the
  // read then writes the old value back.
  double x = v;
  const int st = read(x);
  if (st == kReadOk) v = static_cast<float>(x);
  return st;
}

int FreeReader::read(std::string& v) {
  std::string t;
  bool q = false;
  const Tok tok = next(t, q);
  if (tok == Tok::End) return kReadEnd;
  if (tok == Tok::Null) return kReadOk;
  v = t;
  return kReadOk;
}

int FreeReader::read(bool& v) {
  std::string t;
  bool q = false;
  const Tok tok = next(t, q);
  if (tok == Tok::End) return kReadEnd;
  if (tok == Tok::Null) return kReadOk;
  std::size_t i = 0;
  if (i < t.size() && t[i] == '.') ++i;
  // Clearing bit 0x20 turns a small ASCII letter into its capital. Nothing after this letter is
  // looked at, so ".true." and "Tx" both read as true.
  const char c = i < t.size() ? static_cast<char>(t[i] & ~0x20) : ' ';
  if (q || (c != 'T' && c != 'F')) return kReadBadValue;
  v = c == 'T';
  return kReadOk;
}

int FreeReader::read(const ReadTarget& target) {
  return std::visit(
      [this](auto* p) -> int {
        // A null target skips one item: reading it as a string accepts a value of any kind, while
        // the end of the input is still reported.
        if (p == nullptr) {
          std::string dummy;
          return read(dummy);
        }
        return read(*p);
      },
      target);
}

// Stops at the first status other than kReadOk. "5 x 7" into three integers sets the first to 5,
// returns kReadBadValue for the second and never reaches the third.
int readFree(std::string_view input, const std::vector<ReadTarget>& targets) {
  FreeReader r(input);
  for (const auto& t : targets) {
    const int st = r.read(t);
    if (st != kReadOk) return st;
  }
  return kReadOk;
}

}  // namespace vz::kernel::frame
