#include "kernel/frame/edit_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "kernel/frame/text_lib.h"

namespace vz::kernel::frame {

namespace {
// Messages are kernel texts: code page 866 like everything the kernel writes.
std::string k866(const std::string& utf8) { return utf8To866(utf8); }
}  // namespace

// ---------------------------------------------------------------------------
// Item tree
// ---------------------------------------------------------------------------

struct EditFormat::Node {
  enum class Type {
    Group,       ///< n( ... )
    Data,        ///< I, B, O, Z, F, E, D, G, L, A
    Literal,     ///< quoted text or nH
    Skip,        ///< nX, TRn
    TabTo,       ///< Tn
    TabLeft,     ///< TLn
    Slash,       ///< /
    Colon,       ///< :
    Sign,        ///< SP (1), SS / S (0)
    Blank,       ///< BN (0), BZ (1)
    Scale        ///< kP
  };
  Type type = Type::Group;
  int repeat = 1;
  char code = 0;  ///< data item letter; 'S' for ES, 'N' for EN
  int w = -1;     ///< width, -1 when not given
  int d = -1;     ///< digits after the point / minimum digits of I
  int e = -1;     ///< exponent digits
  int n = 0;      ///< count of X, T, TL, TR, P; flag of Sign and Blank
  std::string text;
  std::vector<Node> children;
};

using Node = EditFormat::Node;
using NType = Node::Type;

namespace {

class Parser {
 public:
  explicit Parser(std::string_view t) : m_t(t) {}

  bool parse(Node& root, std::string& error) {
    skipBlanks();
    root.type = NType::Group;
    root.repeat = 1;
    bool outer = false;
    if (peek() == '(') {
      ++m_p;
      outer = true;
    }
    if (!parseList(root, outer)) {
      error = m_error;
      return false;
    }
    if (outer) {
      if (peek() != ')') return fail(error, "нет закрывающей скобки");
      ++m_p;
    }
    skipBlanks();
    if (m_p < m_t.size()) return fail(error, "лишний текст после формата");
    return true;
  }

 private:
  bool fail(std::string& error, const char* what) {
    m_error = what;
    error = describe();
    return false;
  }
  bool failHere(const char* what) {
    m_error = what;
    m_error = describe();
    return false;
  }
  std::string describe() const {
    return k866("Ошибка формата \"") + std::string(m_t.substr(0, 200)) + k866("\" в позиции ") +
           std::to_string(m_p + 1) + ": " + k866(m_error);
  }

  char peek() {
    skipBlanks();
    return m_p < m_t.size() ? m_t[m_p] : '\0';
  }
  static char up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
  char peekUp() { return up(peek()); }
  void skipBlanks() {
    while (m_p < m_t.size() && (m_t[m_p] == ' ' || m_t[m_p] == '\t')) ++m_p;
  }
  bool digitAhead() {
    const char c = peek();
    return c >= '0' && c <= '9';
  }
  // Reads an unsigned number (blanks inside are ignored, as in Fortran).
  bool number(int& v) {
    if (!digitAhead()) return false;
    long long x = 0;
    while (digitAhead()) {
      x = x * 10 + (m_t[m_p] - '0');
      if (x > 100000) return failHere("слишком большое число в формате");
      ++m_p;
    }
    v = static_cast<int>(x);
    return true;
  }

  bool parseList(Node& group, bool closedByParen) {
    while (true) {
      const char c = peek();
      if (c == '\0') {
        if (closedByParen) return failHere("нет закрывающей скобки");
        return true;
      }
      if (c == ')') {
        if (!closedByParen) return failHere("лишняя закрывающая скобка");
        return true;
      }
      if (c == ',') {
        ++m_p;
        continue;
      }
      if (!parseItem(group)) return false;
    }
  }

  bool parseItem(Node& group) {
    if (++m_depth > 50) return failHere("слишком глубокая вложенность скобок");
    const bool ok = parseItemInner(group);
    --m_depth;
    return ok;
  }

  bool parseItemInner(Node& group) {
    int count = -1;
    bool negative = false;
    bool hasCount = false;
    if (peek() == '-' || peek() == '+') {
      negative = peek() == '-';
      ++m_p;
      if (!digitAhead()) return failHere("после знака ожидается число");
    }
    if (digitAhead()) hasCount = number(count);
    if (!m_error.empty()) return false;
    if (negative) count = -count;
    const char c = peekUp();
    Node node;
    if (c == '(') {
      ++m_p;
      node.type = NType::Group;
      node.repeat = count < 0 ? 1 : count;
      if (count == 0) return failHere("повторитель 0");
      if (!parseList(node, true)) return false;
      ++m_p;  // ')'
      group.children.push_back(std::move(node));
      return true;
    }
    if (c == '\'' || c == '"') {
      if (count >= 0) return failHere("повторитель перед текстом");
      return quoted(group);
    }
    if (c == 'P') {
      ++m_p;
      if (!hasCount) return failHere("перед P нужен множитель");
      node.type = NType::Scale;
      node.n = count;
      group.children.push_back(std::move(node));
      return true;
    }
    if (negative) return failHere("знак допустим только перед P");
    if (count == 0 && c != 'X') return failHere("повторитель 0");
    if (c == 'H') {
      // nH: the next n characters as they are.
      ++m_p;
      if (count <= 0) return failHere("перед H нужна длина");
      if (m_p + static_cast<std::size_t>(count) > m_t.size()) return failHere("текст H короче заявленного");
      node.type = NType::Literal;
      node.text = std::string(m_t.substr(m_p, static_cast<std::size_t>(count)));
      m_p += static_cast<std::size_t>(count);
      group.children.push_back(std::move(node));
      return true;
    }
    if (c == '/') {
      ++m_p;
      node.type = NType::Slash;
      node.repeat = count < 0 ? 1 : count;
      group.children.push_back(std::move(node));
      return true;
    }
    if (c == ':') {
      ++m_p;
      node.type = NType::Colon;
      group.children.push_back(std::move(node));
      return true;
    }
    if (c == 'X') {
      ++m_p;
      node.type = NType::Skip;
      node.n = count < 0 ? 1 : count;
      group.children.push_back(std::move(node));
      return true;
    }
    if (c == 'T') {
      ++m_p;
      const char c2 = peekUp();
      if (c2 == 'L' || c2 == 'R') {
        ++m_p;
        node.type = c2 == 'L' ? NType::TabLeft : NType::Skip;
      } else {
        node.type = NType::TabTo;
      }
      if (!number(node.n)) return failHere("после T, TL или TR нужно число");
      if (node.type == NType::TabTo && node.n < 1) return failHere("позиция T должна быть не меньше 1");
      node.repeat = count < 0 ? 1 : count;
      group.children.push_back(std::move(node));
      return true;
    }
    if (c == 'S') {
      ++m_p;
      const char c2 = peekUp();
      node.type = NType::Sign;
      if (c2 == 'P') {
        ++m_p;
        node.n = 1;
      } else if (c2 == 'S') {
        ++m_p;
      }
      group.children.push_back(std::move(node));
      return true;
    }
    if (c == 'B') {
      ++m_p;
      const char c2 = peekUp();
      if (c2 == 'N' || c2 == 'Z') {
        ++m_p;
        node.type = NType::Blank;
        node.n = c2 == 'Z' ? 1 : 0;
        group.children.push_back(std::move(node));
        return true;
      }
      return dataItem(group, 'B', count);
    }
    if (c == 'I' || c == 'O' || c == 'Z' || c == 'F' || c == 'E' || c == 'D' || c == 'G' || c == 'L' || c == 'A')
      return dataItem(group, (++m_p, c), count);
    return failHere("неизвестный элемент формата");
  }

  bool quoted(Node& group) {
    const char q = m_t[m_p++];
    Node node;
    node.type = NType::Literal;
    while (true) {
      if (m_p >= m_t.size()) return failHere("не закрыта кавычка");
      const char c = m_t[m_p++];
      if (c == q) {
        if (m_p < m_t.size() && m_t[m_p] == q) {
          node.text += q;
          ++m_p;
          continue;
        }
        break;
      }
      node.text += c;
    }
    group.children.push_back(std::move(node));
    return true;
  }

  bool dataItem(Node& group, char code, int count) {
    Node node;
    node.type = NType::Data;
    node.code = code;
    node.repeat = count < 0 ? 1 : count;
    if (code == 'E') {
      const char c2 = peekUp();
      if (c2 == 'S' || c2 == 'N') {
        ++m_p;
        node.code = c2;
      }
    }
    const bool hasWidth = number(node.w);
    if (!m_error.empty()) return false;
    if (peek() == '.') {
      ++m_p;
      if (!number(node.d)) return failHere("после точки нужно число");
    }
    if ((node.code == 'E' || node.code == 'S' || node.code == 'N' || node.code == 'G') && peekUp() == 'E') {
      ++m_p;
      if (!number(node.e) || node.e == 0) return failHere("после E нужна длина порядка");
    }
    switch (node.code) {
      case 'A':
        if (hasWidth && node.w == 0) return failHere("нулевая ширина A");
        if (node.d >= 0) return failHere("A не имеет дробной части");
        break;
      case 'L':
        if (!hasWidth) return failHere("для L нужна ширина");
        if (node.d >= 0) return failHere("L не имеет дробной части");
        break;
      case 'I': case 'B': case 'O': case 'Z':
        if (!hasWidth) return failHere("для целого нужна ширина");
        if (node.d > node.w && node.w > 0) return failHere("число цифр больше ширины");
        break;
      case 'F':
        if (!hasWidth || node.d < 0) return failHere("для F нужны ширина и число знаков после точки");
        break;
      default:  // E, D, ES, EN, G
        if (!hasWidth || node.d < 0) return failHere("для E, D и G нужны ширина и число знаков");
        if (node.code != 'G' && node.code != 'S' && node.d == 0) return failHere("для E и D нужен хотя бы один знак");
        if (node.w == 0 && node.code == 'G') return failHere("нулевая ширина G");
        break;
    }
    group.children.push_back(std::move(node));
    return true;
  }

  std::string_view m_t;
  std::size_t m_p = 0;
  int m_depth = 0;
  std::string m_error;
};

// ---------------------------------------------------------------------------
// Fields
// ---------------------------------------------------------------------------

std::string stars(int w) { return std::string(static_cast<std::size_t>(std::max(w, 0)), '*'); }

std::string rightAlign(const std::string& s, int w) {
  if (w <= 0) return s;
  if (static_cast<int>(s.size()) > w) return stars(w);
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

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

std::string editIntegerBase(std::int64_t v, int w, int m, bool plus, int base) {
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
  if (m > 0 && static_cast<int>(digits.size()) < m) digits.insert(0, static_cast<std::size_t>(m) - digits.size(), '0');
  std::string s = (neg ? "-" : (plus ? "+" : "")) + digits;
  if (w == 0) return s.empty() ? std::string("0") : s;
  return rightAlign(s, w);
}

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
    digits.assign(static_cast<std::size_t>(n), '0');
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
  return std::string(1, letter) + sign + std::string(static_cast<std::size_t>(e) - digits.size(), '0') + digits;
}

}  // namespace

namespace {

// Ew.d with the scale factor k: -d < k <= 0 puts -k zeros after the point,
// 0 < k < d + 2 puts k digits before it.
std::string editExponentScaled(double v, int w, int d, int e, char letter, bool plus, int k) {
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
    body = digits.substr(0, static_cast<std::size_t>(k)) + "." + digits.substr(static_cast<std::size_t>(k));
  } else {
    body = "0." + std::string(static_cast<std::size_t>(-k), '0') + digits;
  }
  std::string s = sign + body + ex;
  if (w == 0) return s;
  if (static_cast<int>(s.size()) > w && k <= 0) s = sign + body.substr(1) + ex;
  return rightAlign(s, w);
}

}  // namespace

std::string editExponent(double v, int w, int d, int e, char letter, bool plus) {
  return editExponentScaled(v, w, d, e, letter, plus, 0);
}

namespace {

// ESw.d: one digit before the point.
std::string editScientific(double v, int w, int d, int e, bool plus) {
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
std::string editEngineering(double v, int w, int d, int e, bool plus) {
  if (!std::isfinite(v)) return nonFinite(v, w, plus);
  if (d < 0 || d > 300) return stars(w);
  std::string digits;
  int exp10 = 0;
  int lead = 1;
  if (v == 0.0) {
    digits.assign(static_cast<std::size_t>(d + 1), '0');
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
  std::string s = signText(v, plus) + digits.substr(0, static_cast<std::size_t>(lead)) + "." +
                  digits.substr(static_cast<std::size_t>(lead)) + ex;
  return w == 0 ? s : rightAlign(s, w);
}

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

// Gw.d[Ee] of a real.
std::string editGeneral(double v, bool isFloat, int w, int d, int e, bool plus) {
  if (!std::isfinite(v)) return nonFinite(v, w, plus);
  const int n = e < 0 ? 4 : e + 2;
  if (d == 0) return editExponent(v, w, 1, e, 'E', plus);
  const int k = generalExponent(v, isFloat, d);
  if (k < 0) return editExponent(v, w, d, e, 'E', plus);
  const int decimals = v == 0.0 ? d - 1 : d - k;
  std::string f = editFixed(v, w - n, decimals, plus);
  if (f.empty() || f[0] == '*') return stars(w);
  return f + std::string(static_cast<std::size_t>(n), ' ');
}

}  // namespace

std::string editListReal(double v, bool isFloat, int w, int d, int e) {
  if (!std::isfinite(v)) return nonFinite(v, w, false);
  const int k = generalExponent(v, isFloat, d);
  if (k < 0) return editScientific(v, w, d - 1, e, false);
  const int decimals = v == 0.0 ? d - 1 : d - k;
  const int n = e + 2;
  std::string f = editFixed(v, w - n, decimals, false);
  if (f.empty() || f[0] == '*') return stars(w);
  return f + std::string(static_cast<std::size_t>(n), ' ');
}

std::string editText(std::string_view s, int w) {
  if (w < 0) return std::string(s);
  if (static_cast<int>(s.size()) >= w) return std::string(s.substr(0, static_cast<std::size_t>(w)));
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + std::string(s);
}

// ---------------------------------------------------------------------------
// Engine
// ---------------------------------------------------------------------------

EditFormat EditFormat::parse(std::string_view text) {
  EditFormat f;
  auto root = std::make_shared<Node>();
  Parser p(text);
  std::string err;
  if (!p.parse(*root, err)) {
    f.m_error = err.empty() ? k866("Ошибка формата") : err;
    return f;
  }
  f.m_root = std::move(root);
  return f;
}

namespace {

const char* kindName(FmtValue::Kind k) {
  switch (k) {
    case FmtValue::Kind::Int: return "целое";
    case FmtValue::Kind::Real:
    case FmtValue::Kind::Double: return "вещественное";
    case FmtValue::Kind::Text: return "текст";
    case FmtValue::Kind::Logical: return "логическое";
  }
  return "?";
}

}  // namespace

// Walks the item tree for writing or reading. Writing keeps a line buffer and
// a position; blanks from X and T moves appear only when something follows.
struct EditEngine {
  // common
  const FmtValues* values = nullptr;       // writing
  const std::vector<ReadTarget>* targets = nullptr;  // reading
  const std::vector<std::string>* records = nullptr;
  std::size_t next = 0;  // next value / target
  std::size_t itemCount() const { return values ? values->size() : targets->size(); }
  bool plus = false;
  bool blankZero = false;
  int scale = 0;
  std::string error;
  int status = kReadOk;
  bool stop = false;
  int dataSinceRevert = 0;

  // writing
  std::vector<std::string> lines;
  std::string line;
  std::size_t pos = 0;
  std::size_t leftTab = 0;  // position the last T/TL moved from (Fortran's left tab limit is the record start)

  // reading
  std::size_t record = 0;

  // Bounds of one call: nested repeat counts of items that take no value
  // ("99999(99999X)") must end with an error, not run for hours.
  static constexpr long kMaxSteps = 2000000;
  static constexpr std::size_t kMaxLine = 1000000;
  long steps = 0;

  void tooLong() {
    error = k866("Формат выводит слишком много: вывод прерван");
    status = kReadBadFormat;
    stop = true;
  }

  void put(const std::string& s) {
    if (pos + s.size() > kMaxLine) return tooLong();
    if (line.size() < pos) line.resize(pos, ' ');
    if (line.size() < pos + s.size()) line.resize(pos + s.size(), ' ');
    line.replace(pos, s.size(), s);
    pos += s.size();
  }
  void newLine() {
    if (values) {
      lines.push_back(line);
      line.clear();
    } else {
      ++record;
    }
    pos = 0;
  }

  bool runList(const std::vector<Node>& items, std::size_t from) {
    for (std::size_t i = from; i < items.size() && !stop; ++i) {
      const Node& it = items[i];
      if (it.type == NType::Group) {
        for (int r = 0; r < it.repeat && !stop; ++r) {
          if (++steps > kMaxSteps) tooLong();
          else runList(it.children, 0);
        }
      } else {
        const int reps = (it.type == NType::Data || it.type == NType::Slash || it.type == NType::Skip ||
                          it.type == NType::TabLeft || it.type == NType::TabTo)
                             ? it.repeat
                             : 1;
        for (int r = 0; r < reps && !stop; ++r) item(it);
      }
    }
    return !stop;
  }

  void item(const Node& it) {
    if (++steps > kMaxSteps) return tooLong();
    switch (it.type) {
      case NType::Group: break;
      case NType::Literal:
        if (values) put(it.text);
        else pos += it.text.size();
        break;
      case NType::Skip: pos += static_cast<std::size_t>(it.n); break;
      case NType::TabTo: pos = static_cast<std::size_t>(it.n - 1); break;
      case NType::TabLeft: pos = pos > static_cast<std::size_t>(it.n) ? pos - static_cast<std::size_t>(it.n) : 0; break;
      case NType::Slash: newLine(); break;
      case NType::Colon:
        if (next >= itemCount()) stop = true;
        break;
      case NType::Sign: plus = it.n == 1; break;
      case NType::Blank: blankZero = it.n == 1; break;
      case NType::Scale: scale = it.n; break;
      case NType::Data:
        if (next >= itemCount()) {
          stop = true;
          return;
        }
        ++dataSinceRevert;
        if (values) writeData(it, (*values)[next++]);
        else readData(it, (*targets)[next++]);
        break;
    }
  }

  void failKind(const Node& it, const FmtValue& v) {
    error = k866("Элемент формата ") + std::string(1, it.code == 'S' ? 'E' : it.code) +
            k866(" не может вывести значение ") + std::to_string(next) + " (" + k866(kindName(v.kind)) + ")";
    stop = true;
  }

  void writeData(const Node& it, const FmtValue& v) {
    using K = FmtValue::Kind;
    const bool isReal = v.kind == K::Real || v.kind == K::Double;
    switch (it.code) {
      case 'I': case 'B': case 'O': case 'Z': {
        if (v.kind != K::Int) return failKind(it, v);
        const int base = it.code == 'I' ? 10 : it.code == 'B' ? 2 : it.code == 'O' ? 8 : 16;
        put(editIntegerBase(v.i, it.w, it.d, plus, base));
        return;
      }
      case 'F':
        if (!isReal) return failKind(it, v);
        put(editFixed(scale == 0 ? v.r : v.r * std::pow(10.0, scale), it.w, it.d, plus));
        return;
      case 'E': case 'D':
        if (!isReal) return failKind(it, v);
        put(editExponentScaled(v.r, it.w, it.d, it.e, it.code, plus, scale));
        return;
      case 'S':
        if (!isReal) return failKind(it, v);
        put(editScientific(v.r, it.w, it.d, it.e, plus));
        return;
      case 'N':
        if (!isReal) return failKind(it, v);
        put(editEngineering(v.r, it.w, it.d, it.e, plus));
        return;
      case 'G':
        if (isReal) put(editGeneral(v.r, v.kind == K::Real, it.w, it.d, it.e, plus));
        else if (v.kind == K::Int) put(editIntegerBase(v.i, it.w, -1, plus, 10));
        else if (v.kind == K::Logical) put(rightAlign(v.b ? "T" : "F", it.w));
        else put(editText(v.s, it.w));
        return;
      case 'L':
        if (v.kind != K::Logical) return failKind(it, v);
        put(it.w > 0 ? std::string(static_cast<std::size_t>(it.w) - 1, ' ') + (v.b ? "T" : "F") : std::string());
        return;
      case 'A':
        if (v.kind != K::Text) return failKind(it, v);
        put(editText(v.s, it.w));
        return;
    }
  }

  // --- reading ---
  std::string field(std::size_t w) {
    std::string f;
    if (record < records->size()) {
      const std::string& rec = (*records)[record];
      if (pos < rec.size()) f = rec.substr(pos, w);
    }
    f.resize(w, ' ');
    pos += w;
    return f;
  }

  void readFail(int code, const std::string& what) {
    status = code;
    error = what;
    stop = true;
  }

  void readData(const Node& it, const ReadTarget& target) {
    if (record >= records->size()) return readFail(kReadEnd, k866("Конец данных при чтении по формату"));
    std::size_t w = it.w > 0 ? static_cast<std::size_t>(it.w) : 0;
    if (it.code == 'A' && it.w < 0) {
      if (auto* s = std::get_if<std::string*>(&target); s && *s && !(*s)->empty()) w = (*s)->size();
      else {
        const std::string& rec = (*records)[record];
        w = pos < rec.size() ? rec.size() - pos : 0;
      }
    }
    const std::string f = field(w);
    if (it.code == 'A') {
      if (auto* s = std::get_if<std::string*>(&target); s && *s) {
        **s = f;
        return;
      }
      return readFail(kReadBadValue, k866("Поле A читается только в текст"));
    }
    if (it.code == 'L') {
      std::size_t i = f.find_first_not_of(' ');
      if (i != std::string::npos && f[i] == '.') ++i;
      const char c = i < f.size() ? static_cast<char>(f[i] & ~0x20) : ' ';
      if (c != 'T' && c != 'F') return readFail(kReadBadValue, k866("Поле \"") + f + k866("\" не логическое значение"));
      if (auto* b = std::get_if<bool*>(&target); b && *b) {
        **b = c == 'T';
        return;
      }
      return readFail(kReadBadValue, k866("Поле L читается только в логическое значение"));
    }
    // Numeric field: blanks are dropped (BN) or are zeros (BZ).
    std::string t;
    const std::size_t first = f.find_first_not_of(' ');
    for (std::size_t i = 0; i < f.size(); ++i) {
      if (f[i] == ' ') {
        if (blankZero && first != std::string::npos && i > first) t += '0';
      } else {
        t += f[i];
      }
    }
    if (it.code == 'I' || it.code == 'B' || it.code == 'O' || it.code == 'Z') {
      const int base = it.code == 'I' ? 10 : it.code == 'B' ? 2 : it.code == 'O' ? 8 : 16;
      long long v = 0;
      if (!t.empty()) {
        std::size_t s = 0;
        bool neg = false;
        if (t[0] == '+' || t[0] == '-') {
          neg = t[0] == '-';
          s = 1;
        }
        if (s >= t.size()) return readFail(kReadBadValue, k866("Поле \"") + f + k866("\" не целое число"));
        auto [p, ec] = std::from_chars(t.data() + s, t.data() + t.size(), v, base);
        if (ec != std::errc() || p != t.data() + t.size())
          return readFail(kReadBadValue, k866("Поле \"") + f + k866("\" не целое число"));
        if (neg) v = -v;
      }
      return storeInt(target, v, f);
    }
    double v = 0.0;
    if (!t.empty() && !parseRealField(t, it.d < 0 ? 0 : it.d, v))
      return readFail(kReadBadValue, k866("Поле \"") + f + k866("\" не число"));
    storeReal(target, v, f);
  }

  static bool parseRealField(const std::string& t, int d, double& out) {
    std::size_t i = 0;
    bool neg = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
    std::string mant;
    bool point = false;
    int fracDigits = 0;
    bool any = false;
    for (; i < t.size(); ++i) {
      const char c = t[i];
      if (c >= '0' && c <= '9') {
        mant += c;
        any = true;
        if (point) ++fracDigits;
      } else if (c == '.' && !point) {
        point = true;
      } else {
        break;
      }
    }
    if (!any) return false;
    long exp = 0;
    if (i < t.size()) {
      char c = static_cast<char>(t[i] & ~0x20);
      if (c == 'E' || c == 'D' || c == 'Q') ++i;
      else if (t[i] != '+' && t[i] != '-') return false;
      if (i >= t.size()) return false;
      auto [p, ec] = std::from_chars(t.data() + i + (t[i] == '+' ? 1 : 0), t.data() + t.size(), exp);
      if (ec != std::errc() || p != t.data() + t.size()) return false;
    }
    const long scale = exp - (point ? fracDigits : d);
    const std::string txt = mant + "e" + std::to_string(scale);
    double v = 0.0;
    auto [p, ec] = std::from_chars(txt.data(), txt.data() + txt.size(), v);
    if (ec != std::errc() && ec != std::errc::result_out_of_range) return false;
    (void)p;
    out = neg ? -v : v;
    return true;
  }

  void storeInt(const ReadTarget& target, long long v, const std::string& f) {
    auto range = [&](long long lo, long long hi) {
      if (v < lo || v > hi) {
        readFail(kReadBadValue, k866("Число \"") + f + k866("\" вне допустимого диапазона"));
        return false;
      }
      return true;
    };
    if (auto* p = std::get_if<std::int16_t*>(&target)) {
      if (range(-32768, 32767) && *p) **p = static_cast<std::int16_t>(v);
    } else if (auto* p = std::get_if<std::int32_t*>(&target)) {
      if (range(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()) && *p)
        **p = static_cast<std::int32_t>(v);
    } else if (auto* p = std::get_if<std::int64_t*>(&target)) {
      if (*p) **p = v;
    } else if (auto* p = std::get_if<float*>(&target)) {
      if (*p) **p = static_cast<float>(v);
    } else if (auto* p = std::get_if<double*>(&target)) {
      if (*p) **p = static_cast<double>(v);
    } else {
      readFail(kReadBadValue, k866("Целое поле читается только в число"));
    }
  }

  void storeReal(const ReadTarget& target, double v, const std::string& f) {
    if (auto* p = std::get_if<float*>(&target)) {
      if (*p) **p = static_cast<float>(v);
    } else if (auto* p = std::get_if<double*>(&target)) {
      if (*p) **p = v;
    } else {
      readFail(kReadBadValue, k866("Вещественное поле \"") + f + k866("\" читается только в вещественное число"));
    }
  }

  // Runs the whole format with reversion.
  void run(const Node& root) {
    std::size_t revert = 0;
    for (std::size_t i = 0; i < root.children.size(); ++i)
      if (root.children[i].type == NType::Group) revert = i;
    dataSinceRevert = 0;
    runList(root.children, 0);
    while (!stop && next < itemCount()) {
      if (dataSinceRevert == 0) {
        error = k866("В формате нет элементов для оставшихся значений");
        status = kReadBadFormat;
        break;
      }
      dataSinceRevert = 0;
      newLine();
      runList(root.children, revert);
    }
    if (values) lines.push_back(line);
  }
};

WriteResult writeFormatted(const EditFormat& format, const FmtValues& values) {
  WriteResult r;
  if (!format.ok()) {
    r.lines.emplace_back();
    r.error = format.error();
    return r;
  }
  EditEngine e;
  e.values = &values;
  e.run(*format.root());
  r.lines = std::move(e.lines);
  r.error = std::move(e.error);
  if (r.lines.empty()) r.lines.emplace_back();
  return r;
}

WriteResult writeFormatted(std::string_view format, const FmtValues& values) {
  return writeFormatted(EditFormat::parse(format), values);
}

std::string formatLine(std::string_view format, const FmtValues& values) {
  WriteResult r = writeFormatted(format, values);
  if (!r.ok()) return r.error;
  return r.lines.front();
}

bool editValue(std::string_view descriptor, const FmtValue& value, std::string& out) {
  std::string f = "(";
  f += descriptor;
  f += ")";
  const EditFormat fmt = EditFormat::parse(f);
  if (!fmt.ok()) return false;
  WriteResult r = writeFormatted(fmt, {value});
  if (!r.ok()) return false;
  out = r.lines.front();
  return true;
}

int readFormatted(const EditFormat& format, const std::vector<std::string>& records,
                  const std::vector<ReadTarget>& targets, std::string* error) {
  if (!format.ok()) {
    if (error) *error = format.error();
    return kReadBadFormat;
  }
  EditEngine e;
  e.targets = &targets;
  e.records = &records;
  e.run(*format.root());
  if (error) *error = e.error;
  return e.status;
}

int readFormatted(std::string_view format, std::string_view record, const std::vector<ReadTarget>& targets,
                  std::string* error) {
  return readFormatted(EditFormat::parse(format), std::vector<std::string>{std::string(record)}, targets, error);
}

}  // namespace vz::kernel::frame
