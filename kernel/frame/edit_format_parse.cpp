// The parser of format texts: the item tree, with a Russian message naming the
// fault and its position when the text cannot be read.
#include "kernel/frame/edit_format_items.h"
#include "kernel/frame/int_indexed.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace vz::kernel::frame {

using detail::k866;

namespace {

// Reads a format text by recursive descent in one pass, with m_p as the only cursor. parse() takes
// the outer parentheses and hands the rest to parseList, which calls parseItem for each item; a
// group calls parseList again, so nested parentheses become nested Node children. Each finished
// node is appended to the group being filled, which keeps the items in text order. The first fault
// fills m_error and every level then returns false. An object serves one text, as the cursor and
// the error are not reset.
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
    // On failure m_error already holds the finished message, position included, so it is handed on
    // as it is.
    if (!parseList(root, outer)) {
      error = m_error;
      return false;
    }
    if (outer) {
      if (peek() != ')') return fail(error, "нет закрывающей скобки");
      // parseList stops on the closing parenthesis without taking it, so it is stepped over here.
      ++m_p;
    }
    skipBlanks();
    // With outer parentheses the format ends at the matching one: "(I4),(I5)" fails here, at the
    // comma.
    if (m_p < m_t.size()) return fail(error, "лишний текст после формата");
    return true;
  }

 private:
  bool fail(std::string& error, const char* what) {
    m_error = what;
    error = describe();
    return false;
  }
  // m_error holds the bare UTF-8 phrase only until describe() has wrapped it; afterwards it is the
  // complete message in code page 866.
  bool failHere(const char* what) {
    m_error = what;
    m_error = describe();
    return false;
  }
  std::string describe() const {
    // Only the fixed phrases are converted; the format text goes in byte for byte, cut to 200
    // bytes. The position shown counts from 1.
    return k866("Ошибка формата \"") + std::string(m_t.substr(0, 200)) + k866("\" в позиции ") +
           std::to_string(m_p + 1) + ": " + k866(m_error);
  }

  // Moves m_p past blanks even when the caller only looks, so afterwards m_t[m_p] is the character
  // returned. Quoted and H texts must therefore be read from m_t directly, or they would lose
  // their blanks.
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
    // False has two meanings, no digit here or a number too large; only the second sets m_error,
    // and v is unchanged in both.
    if (!digitAhead()) return false;
    long long x = 0;
    // Because blanks do not end a number, "F9.3 2X" without a comma reads as F9.32 followed by X.
    while (digitAhead()) {
      x = x * 10 + (m_t[m_p] - '0');
      // Tested after each digit, so x stays far below overflow and the result fits an int.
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
      // Commas are merely skipped, so they may be left out or doubled wherever the items can be
      // told apart without them.
      if (c == ',') {
        ++m_p;
        continue;
      }
      if (!parseItem(group)) return false;
    }
  }

  bool parseItem(Node& group) {
    // Bounds the recursion. The innermost item counts as a level, while the outer parentheses
    // taken by parse() do not.
    if (++m_depth > 50) return failHere("слишком глубокая вложенность скобок");
    const bool ok = parseItemInner(group);
    --m_depth;
    return ok;
  }

  bool parseItemInner(Node& group) {
    // -1 stands for no count; the branches below turn it into a repeat of 1 where a repeat makes
    // sense.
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
      // hasCount is tested instead of count, because "-1P" gives the same -1 as a missing number.
      if (!hasCount) return failHere("перед P нужен множитель");
      node.type = NType::Scale;
      node.n = count;
      group.children.push_back(std::move(node));
      return true;
    }
    if (negative) return failHere("знак допустим только перед P");
    // P has already returned, so 0P remains valid; 0X is allowed too and moves by nothing.
    if (count == 0 && c != 'X') return failHere("повторитель 0");
    if (c == 'H') {
      // nH: the next n characters as they are.
      ++m_p;
      if (count <= 0) return failHere("перед H нужна длина");
      // The length is checked before the copy. The characters are taken raw, so "3Ha,b" yields the
      // text "a,b", comma included.
      if (m_p + toSize(count) > m_t.size()) return failHere("текст H короче заявленного");
      node.type = NType::Literal;
      node.text = std::string(m_t.substr(m_p, toSize(count)));
      m_p += toSize(count);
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
        // TRn becomes the same Skip node as nX.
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
      // Plain S and SS both leave n at 0, signs off.
      group.children.push_back(std::move(node));
      return true;
    }
    if (c == 'B') {
      ++m_p;
      // BN and BZ are control items; B followed by anything else is a binary data field such as
      // B8.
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
        // A doubled quote adds one quote and goes on: 'it''s' gives it's, and '' alone gives an
        // empty text.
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
        // ES and EN are kept as the single letters S and N, which the checks below rely on.
        node.code = c2;
      }
    }
    const bool hasWidth = number(node.w);
    if (!m_error.empty()) return false;
    if (peek() == '.') {
      ++m_p;
      if (!number(node.d)) return failHere("после точки нужно число");
    }
    // An E straight after the digits is taken as the exponent length, so "E12.4 E10.3" needs its
    // comma: without it e becomes 10 and ".3" is rejected as an unknown item.
    if ((node.code == 'E' || node.code == 'S' || node.code == 'N' || node.code == 'G') && peekUp() == 'E') {
      ++m_p;
      if (!number(node.e) || node.e == 0) return failHere("после E нужна длина порядка");
    }
    switch (node.code) {
      case 'A':
        // A bare A is valid and keeps w at -1, which editText takes as the whole text.
        if (hasWidth && node.w == 0) return failHere("нулевая ширина A");
        if (node.d >= 0) return failHere("A не имеет дробной части");
        break;
      case 'L':
        if (!hasWidth) return failHere("для L нужна ширина");
        if (node.d >= 0) return failHere("L не имеет дробной части");
        break;
      case 'I':
      case 'B':
      case 'O':
      case 'Z':
        if (!hasWidth) return failHere("для целого нужна ширина");
        // I3.5 is refused, but I0.5 passes since width 0 grows with the number.
        if (node.d > node.w && node.w > 0) return failHere("число цифр больше ширины");
        break;
      case 'F':
        if (!hasWidth || node.d < 0) return failHere("для F нужны ширина и число знаков после точки");
        break;
      default:  // E, D, ES, EN, G
        if (!hasWidth || node.d < 0) return failHere("для E, D и G нужны ширина и число знаков");
        // G and ES may have no decimals: editGeneral turns d = 0 into an exponent form with one
        // digit, and editScientific accepts 0.
        if (node.code != 'G' && node.code != 'S' && node.d == 0) return failHere("для E и D нужен хотя бы один знак");
        if (node.w == 0 && node.code == 'G') return failHere("нулевая ширина G");
        break;
    }
    group.children.push_back(std::move(node));
    return true;
  }

  // A view, not a copy: the caller's text must outlive the parser.
  std::string_view m_t;
  std::size_t m_p = 0;
  int m_depth = 0;
  std::string m_error;
};

}  // namespace

bool detail::parseFormatItems(std::string_view text, Node& root, std::string& error) {
  Parser p(text);
  return p.parse(root, error);
}

EditFormat EditFormat::parse(std::string_view text) {
  // A run writes its lines with a few dozen format texts, most of them many
  // times: each text is parsed once, and its (unchangeable) item tree shared.
  static std::unordered_map<std::string, EditFormat> parsed;
  constexpr std::size_t kParsedLimit = 4096;
  // The key is the exact text, so "(I4)" and "( I4 )" are separate entries. Faulty texts are kept
  // as well and return the same error again.
  if (const auto it = parsed.find(std::string(text)); it != parsed.end()) return it->second;
  EditFormat f;
  auto root = std::make_shared<Node>();
  std::string err;
  if (!detail::parseFormatItems(text, *root, err)) {
    // The error must not be empty, since ok() tests just that; m_root stays null here and the
    // partly built tree is dropped.
    f.m_error = err.empty() ? k866("Ошибка формата") : err;
  } else {
    f.m_root = std::move(root);
  }
  // Once the table is full nothing is evicted: new texts still parse, but are parsed again on each
  // call.
  if (parsed.size() < kParsedLimit) parsed.emplace(std::string(text), f);
  return f;
}

}  // namespace vz::kernel::frame
