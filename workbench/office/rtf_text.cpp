/*
 * Converts styled lines to an RTF document and back. The writer finds the largest font size that
 * fits the page, builds the paragraphs, and only then emits the header, because the colour table
 * is filled while the paragraphs are made. The reader walks the bytes once: braces save and
 * restore a formatting state, control words change that state, and characters gather in a current
 * line that a paragraph mark closes. Unbalanced groups fail the whole read, so callers get either
 * every line or none. Both directions count colours from entry 0, which stands for no colour of
 * its own.
 */
#include "workbench/office/rtf_text.h"

#include "workbench/office/utf8_text.h"
#include "workbench/os/codepage.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

namespace vz::office {

using vz::model::TColor;

namespace {

// ---- writer -----------------------------------------------------------------------

int colorIndex(std::vector<TColor>& table, TColor c) {
  // The index is one-based because the writer leaves entry 0 of the colour table empty: the first
  // colour added gets 1, and a colour already in the table gives its old index again.
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i] == c) return static_cast<int>(i) + 1;
  table.push_back(c);
  return static_cast<int>(table.size());
}

/// RTF escapes of a UTF-8 text: the three specials, and every character
/// outside ASCII as a \u control word with "?" for readers that skip it.
std::string escapeText(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b == '\\' || b == '{' || b == '}') {
      out += '\\';
      out += static_cast<char>(b);
      continue;
    }
    // The blank after the word ends it and is not text; without it a following letter would be
    // read as part of the control word.
    if (b == '\t') {
      out += "\\tab ";
      continue;
    }
    if (b < 0x20) {
      // A raw control character (a report line may carry a stray carriage
      // return) is no text to a reader: keep it as a character code.
      out += "\\u" + std::to_string(b) + "?";
      continue;
    }
    if (b < 0x80) {
      out += static_cast<char>(b);
      continue;
    }
    char32_t cp = U'?';
    std::size_t len = decodeUtf8(s, i, cp);
    // A byte that does not decode becomes a question mark and is stepped over alone, so the text
    // after it is kept.
    if (len == 0) len = 1, cp = U'?';
    // The loop adds one more itself, so only the rest of the sequence is skipped here.
    i += len - 1;
    auto unit = [&out](unsigned u) {
      out += "\\u" + std::to_string(static_cast<int>(static_cast<std::int16_t>(u))) + "?";
    };
    if (cp >= 0x10000) {
      cp -= 0x10000;
      unit(0xD800 + (cp >> 10));
      unit(0xDC00 + (cp & 0x3FF));
    } else {
      unit(cp);
    }
  }
  return out;
}

// ---- reader -----------------------------------------------------------------------

/// Groups whose contents are no text of the document.
constexpr std::array<std::string_view, 22> kSkippedDestinations = {"fonttbl",
                                                                   "stylesheet",
                                                                   "info",
                                                                   "pict",
                                                                   "header",
                                                                   "footer",
                                                                   "headerl",
                                                                   "headerr",
                                                                   "footerl",
                                                                   "footerr",
                                                                   "object",
                                                                   "themedata",
                                                                   "datastore",
                                                                   "colorschememapping",
                                                                   "latentstyles",
                                                                   "listtable",
                                                                   "listoverridetable",
                                                                   "rsidtbl",
                                                                   "xmlnstbl",
                                                                   "generator",
                                                                   "fldinst",
                                                                   "filetbl"};

// What a group inherits and gives back: an opening brace saves a copy and the closing brace
// restores it. Since skip and colorTable are part of it, leaving a font or colour table needs no
// code of its own.
struct CharState {
  TColor color = RICH_DEFAULT_COLOR;
  TColor background = RICH_NO_BACKGROUND;
  int halfPoints = 2 * RICH_DEFAULT_SIZE;
  int uc = 1;  ///< characters that stand in for a \u character
  // Set for the rest of a group whose contents are not document text; nested groups inherit it
  // through the copy.
  bool skip = false;
  bool colorTable = false;
};

// A single pass over the document: run() dispatches on each character, controlWord() handles what
// follows a backslash, and addText() and endLine() build the result in lines. It holds only a
// view, so the caller's bytes must outlive it, and one object serves one run.
class RtfReader {
 public:
  explicit RtfReader(std::string_view rtf) : m_s(rtf) {}

  // False means a closing brace without an opening one, or a group still open at the end; lines
  // may then hold a partial result.
  bool run() {
    std::vector<CharState> stack;
    CharState st;
    int pendingSkip = 0;  // characters still to skip after a \u
    bool starDestination = false;
    while (m_i < m_s.size()) {
      const char c = m_s[m_i++];
      if (c == '{') {
        stack.push_back(st);
        starDestination = false;
        pendingSkip = 0;
      } else if (c == '}') {
        if (stack.empty()) return false;
        st = stack.back();
        stack.pop_back();
        pendingSkip = 0;
      } else if (c == '\\') {
        controlWord(st, pendingSkip, starDestination);
      } else if (c == '\r' || c == '\n') {
        // line breaks of the file are no text
      } else if (st.colorTable) {
        // Inside the colour table only the semicolon counts, as the end of an entry; other plain
        // characters are dropped.
        if (c == ';') colorEntryDone();
      } else if (pendingSkip > 0) {
        --pendingSkip;
      } else if (!st.skip) {
        addText(st, std::string(1, c));
      }
    }
    if (!stack.empty()) return false;
    // The document's last paragraph mark closes the last line.
    if (!m_line.empty() || m_lineStarted) endLine();
    return true;
  }

  std::vector<RichLine> lines;

 private:
  // Entered with the position just after the backslash. A non-letter there forms a one-character
  // control symbol; letters form a word with an optional number.
  void controlWord(CharState& st, int& pendingSkip, bool& starDestination) {
    if (m_i >= m_s.size()) return;
    const char c = m_s[m_i];
    if (!isAlpha(c)) {
      ++m_i;
      if (c == '\'') {
        const int v = hexByte();
        // Malformed hex digits add no text, and reading goes on after the last character taken.
        if (v < 0) return;
        if (pendingSkip > 0) {
          --pendingSkip;
        } else if (!st.skip && !st.colorTable) {
          addText(st, byteText(static_cast<unsigned char>(v)));
        }
      } else if (c == '*') {
        starDestination = true;
      } else if (c == '\n' || c == '\r') {
        // A backslash before a line break in the file counts as a paragraph mark, unlike a bare
        // line break.
        if (!st.skip) endLine();
      } else if (c == '~') {
        if (!st.skip) addText(st, "\xC2\xA0");
      } else if (c == '\\' || c == '{' || c == '}') {
        if (pendingSkip > 0) --pendingSkip;
        else if (!st.skip && !st.colorTable) addText(st, std::string(1, c));
      }
      return;
    }
    std::string word;
    while (m_i < m_s.size() && isAlpha(m_s[m_i])) word += m_s[m_i++];
    std::optional<int> param;
    if (m_i < m_s.size() && (m_s[m_i] == '-' || isDigit(m_s[m_i]))) {
      const bool neg = m_s[m_i] == '-';
      if (neg) ++m_i;
      long v = 0;
      while (m_i < m_s.size() && isDigit(m_s[m_i])) {
        // Further digits are consumed but no longer added once the value reaches 100000000, so it
        // stays at most 999999999 and fits an int.
        if (v < 100000000) v = v * 10 + (m_s[m_i] - '0');
        ++m_i;
      }
      param = static_cast<int>(neg ? -v : v);
    }
    // One blank after a control word is its delimiter and not text; a second blank would be kept.
    if (m_i < m_s.size() && m_s[m_i] == ' ') ++m_i;
    // The first control word after \* marks the group as skipped whatever its name, so this comes
    // before the list of known destinations.
    if (starDestination) {
      st.skip = true;
      starDestination = false;
      return;
    }
    for (std::string_view d : kSkippedDestinations)
      if (word == d) {
        st.skip = true;
        return;
      }
    if (word == "colortbl") {
      st.colorTable = true;
      return;
    }
    if (st.colorTable) {
      // A missing number counts as 0, and only the low byte is kept so that one channel cannot
      // spill into the next.
      const int v = param.value_or(0) & 0xFF;
      // Red sits in the low byte, green in the middle and blue on top: 255, 128, 0 gives 0x0080FF.
      // Each word replaces its own byte only, so the order of the three does not matter.
      if (word == "red") m_cur = (m_cur & 0xFFFF00u) | static_cast<TColor>(v);
      else if (word == "green") m_cur = (m_cur & 0xFF00FFu) | (static_cast<TColor>(v) << 8);
      else if (word == "blue") m_cur = (m_cur & 0x00FFFFu) | (static_cast<TColor>(v) << 16);
      // One channel is enough to make the entry a real colour; the others stay 0. Without this
      // flag black could not be told from an empty entry.
      m_curSet = true;
      return;
    }
    if (word == "ansicpg") m_codePage = param.value_or(1252);
    // From here on words change text or formatting, which a skipped group must not do.
    if (st.skip) return;
    if (word == "par" || word == "line" || word == "sect" || word == "page") {
      endLine();
    } else if (word == "tab") {
      addText(st, "\t");
    } else if (word == "u" && param) {
      unicodeUnit(st, *param);
      pendingSkip = st.uc;
    } else if (word == "uc") {
      st.uc = std::max(0, param.value_or(1));
    } else if (word == "cf") {
      // The index is resolved at once, so the colour table has to come before the text that uses
      // it.
      st.color = colorOf(param.value_or(0), RICH_DEFAULT_COLOR);
    } else if (word == "highlight" || word == "cb" || word == "chcbpat") {
      st.background = colorOf(param.value_or(0), RICH_NO_BACKGROUND);
    } else if (word == "fs") {
      st.halfPoints = param.value_or(2 * RICH_DEFAULT_SIZE);
    } else if (word == "plain") {
      st.color = RICH_DEFAULT_COLOR;
      st.background = RICH_NO_BACKGROUND;
      st.halfPoints = 2 * RICH_DEFAULT_SIZE;
    } else if (word == "emdash") {
      addText(st, "\xE2\x80\x94");
    } else if (word == "endash") {
      addText(st, "\xE2\x80\x93");
    } else if (word == "bullet") {
      addText(st, "\xE2\x80\xA2");
    }
  }

  static bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }

  // Reads two hex digits of either case and gives 0 to 255, or -1 at a wrong digit or the end of
  // input: "c6" is 12 * 16 + 6 = 198.
  int hexByte() {
    int v = 0;
    for (int k = 0; k < 2; ++k) {
      if (m_i >= m_s.size()) return -1;
      const char h = m_s[m_i++];
      const int d = isDigit(h)               ? h - '0'
                    : (h >= 'a' && h <= 'f') ? h - 'a' + 10
                    : (h >= 'A' && h <= 'F') ? h - 'A' + 10
                                             : -1;
      if (d < 0) return -1;
      v = v * 16 + d;
    }
    return v;
  }

  /// A byte of the document's code page as UTF-8 (1251 through iconv, other
  /// code pages read as Latin-1).
  std::string byteText(unsigned char b) const {
    if (b < 0x80) return std::string(1, static_cast<char>(b));
    if (m_codePage == 1251) return vz::os::cp1251ToUtf8(std::string(1, static_cast<char>(b)));
    std::string out;
    // In Latin-1 the byte value is the code point itself: 0xE9 becomes U+00E9.
    appendUtf8(out, b);
    return out;
  }

  void unicodeUnit(const CharState& st, int param) {
    // Undoes the signed form: -3 becomes 65533, which is U+FFFD.
    unsigned u = static_cast<unsigned>(param < 0 ? param + 65536 : param) & 0xFFFFu;
    if (u >= 0xD800 && u < 0xDC00) {
      m_highSurrogate = u;
      return;
    }
    char32_t cp = u;
    if (u >= 0xDC00 && u < 0xE000) {
      // A second half with no first half waiting is dropped, since it is no character by itself.
      if (!m_highSurrogate) return;
      // D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      cp = 0x10000 + ((m_highSurrogate - 0xD800) << 10) + (u - 0xDC00);
    }
    m_highSurrogate = 0;
    std::string out;
    appendUtf8(out, cp);
    addText(st, out);
  }

  TColor colorOf(int index, TColor none) const {
    // An index outside the table reads as no colour instead of failing the document.
    if (index < 0 || index >= static_cast<int>(m_colors.size())) return none;
    const auto& c = m_colors[static_cast<std::size_t>(index)];
    return c ? *c : none;
  }

  /// Entry 0 of the table is usually empty: the "auto" colour, read as none.
  void colorEntryDone() {
    m_colors.push_back(m_curSet ? std::optional<TColor>(m_cur) : std::nullopt);
    m_cur = 0;
    m_curSet = false;
  }

  // The first text of a line fixes the style of the whole line; later formatting changes in the
  // same line do not alter it. Half-points are halved with rounding down, so \fs21 gives 10.
  void addText(const CharState& st, const std::string& text) {
    if (!m_lineStarted) {
      m_style.color = st.color;
      m_style.background = st.background;
      m_style.size = st.halfPoints / 2;
      m_lineStarted = true;
    }
    m_line += text;
  }

  // A line without text gets the default style, because m_style still holds that of an earlier
  // line.
  void endLine() {
    RichLine l = m_lineStarted ? m_style : RichLine{};
    l.text = m_line;
    lines.push_back(std::move(l));
    m_line.clear();
    m_lineStarted = false;
  }

  std::string_view m_s;
  std::size_t m_i = 0;
  int m_codePage = 1252;
  std::vector<std::optional<TColor>> m_colors;
  TColor m_cur = 0;
  bool m_curSet = false;
  // The first half of a surrogate pair waiting for its second; 0 when none waits.
  unsigned m_highSurrogate = 0;
  std::string m_line;
  bool m_lineStarted = false;
  RichLine m_style;
};

}  // namespace

std::vector<std::string> richLineTexts(const std::vector<RichLine>& lines) {
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (const RichLine& l : lines) out.push_back(l.text);
  return out;
}

std::vector<RichLine> plainRichLines(const std::vector<std::string>& texts) {
  std::vector<RichLine> out;
  out.reserve(texts.size());
  for (const std::string& t : texts) out.push_back(RichLine{t});
  return out;
}

int RtfFittingSize(const std::vector<RichLine>& lines) {
  // A report is a table in a fixed-width font: a line wider than the page's
  // text is wrapped by the office program and its columns fall apart. The
  // widest line (trailing blanks hang in the margin) sets the largest size
  // at which every line fits; 0.601 em is a letter of Courier New.
  std::size_t widest = 0;
  for (const RichLine& l : lines) {
    std::size_t end = l.text.find_last_not_of(" \t\r");
    end = end == std::string::npos ? 0 : end + 1;
    // Counts characters and not bytes by leaving out UTF-8 continuation bytes: a two-byte Cyrillic
    // letter counts once. A tab counts as one character.
    const auto chars =
        static_cast<std::size_t>(std::count_if(l.text.begin(), l.text.begin() + static_cast<std::ptrdiff_t>(end),
                                               [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    widest = std::max(widest, chars);
  }
  // Twenty twips make a point: (11906 - 2 * 567) / 20 = 538.6 points of text width.
  const double textPt = (RTF_PAGE_WIDTH_TWIPS - 2 * RTF_PAGE_MARGIN_TWIPS) / 20.0;
  // Avoids a division by zero; the writer takes 0 as no limit.
  if (widest == 0) return 0;
  // Rounded down so the line still fits: 100 characters give 538.6 / 60.1 = 8.96, so 8. At 200
  // characters the result would be 4 and the minimum of 5 applies.
  return std::max(RTF_MIN_SIZE_PT, static_cast<int>(textPt / (static_cast<double>(widest) * 0.601)));
}

std::string writeRtf(const std::vector<RichLine>& lines, std::string_view fontName) {
  std::vector<TColor> colors;
  std::string body;
  const int fits = RtfFittingSize(lines);
  for (const RichLine& l : lines) {
    int size = l.size > 0 ? l.size : RICH_DEFAULT_SIZE;
    // The fitted size only shrinks lines: with a limit of 8 a line of 10 is set in 8, while a line
    // of 6 stays 6.
    if (fits > 0) size = std::min(size, fits);
    // Each paragraph resets the formatting first, so colours of one line do not carry over to the
    // next. \fs counts half-points, hence the doubling.
    body += "\\pard\\plain\\f0\\fs" + std::to_string(2 * size);
    if (l.color != RICH_DEFAULT_COLOR) body += "\\cf" + std::to_string(colorIndex(colors, l.color));
    if (l.background != RICH_NO_BACKGROUND) body += "\\highlight" + std::to_string(colorIndex(colors, l.background));
    // Ends the last control word; without it a line starting with "30" would turn \fs20 into
    // \fs2030.
    body += ' ';
    body += escapeText(l.text);
    body += "\\par\n";
  }
  std::string out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1{\\fonttbl{\\f0\\fmodern\\fcharset204 ";
  out += escapeText(fontName);
  // The lone semicolon is the empty entry 0, which makes the indices from colorIndex match the
  // entries that follow.
  out += ";}}\n{\\colortbl ;";
  for (TColor c : colors) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "\\red%u\\green%u\\blue%u;", c & 0xFFu, (c >> 8) & 0xFFu, (c >> 16) & 0xFFu);
    out += buf;
  }
  out += "}\n";
  // An A4 portrait page with narrow margins, the page the report is fitted to.
  out += "\\paperw" + std::to_string(RTF_PAGE_WIDTH_TWIPS) + "\\paperh" + std::to_string(RTF_PAGE_HEIGHT_TWIPS);
  for (const char* m : {"\\margl", "\\margr", "\\margt", "\\margb"}) out += m + std::to_string(RTF_PAGE_MARGIN_TWIPS);
  out += "\n";
  out += body;
  out += "}";
  return out;
}

std::vector<RichLine> readRtf(std::string_view rtf, bool* ok) {
  std::size_t start = 0;
  while (start < rtf.size() && (rtf[start] == ' ' || rtf[start] == '\r' || rtf[start] == '\n' || rtf[start] == '\t'))
    ++start;
  if (rtf.substr(start, 5) != "{\\rtf") {
    if (ok) *ok = false;
    return {};
  }
  RtfReader reader(rtf.substr(start));
  const bool good = reader.run();
  if (ok) *ok = good;
  if (!good) return {};
  // The move is explicit because a member of a local object would otherwise be copied on return.
  return std::move(reader.lines);
}

}  // namespace vz::office
