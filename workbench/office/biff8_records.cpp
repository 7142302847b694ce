/*
 * Builds and parses pieces of a BIFF8 workbook stream: framed records, strings of one- or two-byte
 * characters, the shared string table, colours and sizes. For reading the table, readSst walks the
 * bodies of its record and continuations through a BodyCursor, which hides the joins. For writing,
 * sstRecords feeds the strings in order to an SstWriter, which cuts them into records and appends
 * an index of stream positions. Those positions are absolute, so the result must be placed exactly
 * at the position given to sstRecords. Nothing is kept between calls.
 */
#include "workbench/office/biff8_records.h"

#include "workbench/office/utf8_text.h"

#include <algorithm>
#include <cmath>

namespace vz::office::biff {

namespace {

/// Width of a digit of the 10-point default font, in millimetres.
constexpr double kDigitWidthMM = 1.94;
constexpr double kMMPerInch = 25.4;

/// A cursor over record bodies that reads across their ends.
class BodyCursor {
 public:
  // Keeps a reference only, so the vector must outlive the cursor.
  explicit BodyCursor(const std::vector<std::string>& bodies) : m_b(bodies) {}
  bool atBodyEnd() const { return m_i >= m_b.size() || m_at >= m_b[m_i].size(); }
  bool nextBody() {
    if (m_i >= m_b.size()) return false;
    ++m_i;
    m_at = 0;
    return m_i < m_b.size();
  }
  bool byte(std::uint8_t& v) {
    // A loop, not a single step, so that empty bodies are skipped.
    while (atBodyEnd())
      if (!nextBody()) return false;
    v = static_cast<std::uint8_t>(m_b[m_i][m_at++]);
    return true;
  }
  bool bytes(std::size_t n, std::string& out) {
    for (std::size_t k = 0; k < n; ++k) {
      std::uint8_t v = 0;
      if (!byte(v)) return false;
      out += static_cast<char>(v);
    }
    return true;
  }
  // Low byte first. The two bytes may lie in different bodies, since each goes through byte().
  bool u16(std::uint32_t& v) {
    std::uint8_t a = 0, b = 0;
    if (!byte(a) || !byte(b)) return false;
    v = a | (b << 8u);
    return true;
  }
  bool u32(std::uint32_t& v) {
    std::uint32_t a = 0, b = 0;
    if (!u16(a) || !u16(b)) return false;
    v = a | (b << 16);
    return true;
  }
  /// Characters of a string; a body that ends inside them is followed by
  /// one with a fresh flag byte.
  bool chars(std::size_t n, bool wide, std::u16string& out) {
    // Counts on `out` being empty at the start. A string that ends exactly with its body leaves
    // the loop before the check below, so no flag byte is taken from the next body, where other
    // data follows.
    while (out.size() < n) {
      if (atBodyEnd()) {
        if (!nextBody()) return false;
        std::uint8_t flag = 0;
        if (!byte(flag)) return false;
        // The width can change in mid-string: each continuation states its own.
        wide = (flag & 1) != 0;
        continue;
      }
      std::uint8_t lo = static_cast<std::uint8_t>(m_b[m_i][m_at++]), hi = 0;
      if (wide && !byte(hi)) return false;
      out += static_cast<char16_t>(lo | (hi << 8));
    }
    return true;
  }

 private:
  const std::vector<std::string>& m_b;
  std::size_t m_i = 0;
  std::size_t m_at = 0;
};

/// Builds SST and continuation records, keeping the string-index entries.
class SstWriter {
 public:
  // `streamPos` is where the first record's header will stand in the finished stream.
  explicit SstWriter(std::size_t streamPos) : m_pos(streamPos) {}

  void start(std::string head) { m_body = std::move(head); }
  std::size_t room() const { return MAX_RECORD_DATA - m_body.size(); }
  // The first record written is the table itself (0x00FC), later ones are continuations (0x003C).
  void flush() {
    m_out += record(m_first ? 0x00FC : 0x003C, m_body);
    m_first = false;
    m_body.clear();
  }
  void add(const XlsWorkbook::SstString& s, bool indexed) {
    const bool wide = std::any_of(s.chars.begin(), s.chars.end(), [](char16_t c) { return c > 0xFF; });
    const std::size_t head = 3 + (s.runs.empty() ? 0 : 2) + (s.ext.empty() ? 0 : 4);
    const std::size_t unit = wide ? 2 : 1;
    // The string's header and its first character must share a body, as a continuation flag byte
    // is expected only inside the characters. A wide string with runs and no extension needs 3 + 2
    // + 2 = 7 bytes here.
    if (room() < head + (s.chars.empty() ? 0 : unit)) flush();
    // Taken after the possible flush, so that it points at where the string really starts. With a
    // stream position of 1000 and the 8-byte table head, the first string gets 1000 + 0 + 4 + 8 =
    // 1012 and offset 12 in its record, the 4 header bytes included.
    if (indexed) m_index.push_back({m_pos + m_out.size() + 4 + m_body.size(), 4 + m_body.size()});
    put16(m_body, static_cast<std::uint32_t>(s.chars.size()));
    m_body += static_cast<char>((wide ? 0x01 : 0) | (s.ext.empty() ? 0 : 0x04) | (s.runs.empty() ? 0 : 0x08));
    if (!s.runs.empty()) put16(m_body, static_cast<std::uint32_t>(s.runs.size() / 4));
    if (!s.ext.empty()) put32(m_body, static_cast<std::uint32_t>(s.ext.size()));
    for (std::size_t k = 0; k < s.chars.size(); ++k) {
      // Testing for a whole character keeps both bytes of a wide one in the same record.
      if (room() < unit) {
        flush();
        m_body += static_cast<char>(wide ? 0x01 : 0x00);
      }
      m_body += static_cast<char>(s.chars[k] & 0xFF);
      if (wide) m_body += static_cast<char>(s.chars[k] >> 8);
    }
    for (std::size_t k = 0; k + 4 <= s.runs.size(); k += 4) {
      // A run of 4 bytes is never split, and a continuation that starts among runs or extension
      // bytes gets no flag byte, unlike one among characters.
      if (room() < 4) flush();
      m_body.append(s.runs, k, 4);
    }
    for (char c : s.ext) {
      if (room() < 1) flush();
      m_body += c;
    }
  }
  std::string finish(std::size_t bucket) {
    flush();
    std::string ext;
    put16(ext, static_cast<std::uint32_t>(bucket));
    for (const auto& [ib, cb] : m_index) {
      put32(ext, static_cast<std::uint32_t>(ib));
      put16(ext, static_cast<std::uint32_t>(cb));
      put16(ext, 0);
    }
    return m_out + record(0x00FF, ext);
  }

 private:
  std::size_t m_pos;
  std::string m_out;
  std::string m_body;
  bool m_first = true;
  std::vector<std::pair<std::size_t, std::size_t>> m_index;
};

}  // namespace

// The length field has 16 bits and nothing is split here, so longer data must be cut by the
// caller.
std::string record(std::uint16_t type, std::string_view data) {
  std::string r;
  put16(r, type);
  put16(r, static_cast<std::uint32_t>(data.size()));
  r += data;
  return r;
}

// On a truncated header or body returns false with `at` and `out` untouched; otherwise `at` moves
// to the next record.
bool readRecord(std::string_view stream, std::size_t& at, std::vector<XlsWorkbook::Record>& out) {
  if (at + 4 > stream.size()) return false;
  const std::uint16_t type = get16(stream, at);
  const std::size_t len = get16(stream, at + 2);
  if (at + 4 + len > stream.size()) return false;
  out.push_back({type, std::string(stream.substr(at + 4, len))});
  at += 4 + len;
  return true;
}

// `at` must stand on a BOF record (0x0809). Nested substreams raise the depth, so only the EOF
// (0x000A) matching the first BOF ends the search, with `at` just past it. After a false result
// `at` may have moved.
bool sheetSubstreamEnd(std::string_view stream, std::size_t& at) {
  if (at + 4 > stream.size() || get16(stream, at) != 0x0809) return false;
  int depth = 0;
  while (at + 4 <= stream.size()) {
    const std::uint16_t type = get16(stream, at);
    const std::size_t len = get16(stream, at + 2);
    if (at + 4 + len > stream.size()) return false;
    at += 4 + len;
    if (type == 0x0809) ++depth;
    if (type == 0x000A && --depth == 0) return true;
  }
  return false;
}

std::u16string utf8ToUtf16(std::string_view s) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    const std::size_t len = decodeUtf8(s, i, cp);
    if (len == 0) {
      // An undecodable byte becomes one "?" and decoding resumes at the next byte, so the loop
      // always advances.
      out += u'?';
      ++i;
      continue;
    }
    i += len;
    if (cp >= 0x10000) {
      // Surrogate pair: U+1F600 leaves 0xF600, which gives 0xD83D and 0xDE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string utf16ToUtf8(std::u16string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    // Only a high surrogate followed by a low one is joined; a lone one is passed on as it is.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[++i] - 0xDC00);
    appendUtf8(out, cp);
  }
  return out;
}

// Counts code points, not UTF-16 units, and cuts only before a lead byte, so no character is left
// in halves.
std::string utf8Prefix(std::string_view s, std::size_t maxChars) {
  std::size_t chars = 0, i = 0;
  while (i < s.size() && chars < maxChars) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    ++chars;
  }
  return std::string(s.substr(0, i));
}

std::string shortUnicodeString(std::string_view utf8) {
  std::u16string u = utf8ToUtf16(utf8);
  // The count is a single byte. "AB" is stored as 02 00 41 42, while one character above 0xFF
  // makes the whole string wide.
  if (u.size() > 255) u.resize(255);
  const bool wide = std::any_of(u.begin(), u.end(), [](char16_t c) { return c > 0xFF; });
  std::string d;
  d += static_cast<char>(u.size());
  d += static_cast<char>(wide ? 1 : 0);
  for (char16_t c : u) {
    d += static_cast<char>(c & 0xFF);
    if (wide) d += static_cast<char>(c >> 8);
  }
  return d;
}

std::string unicodeString(std::string_view utf8) {
  std::u16string u = utf8ToUtf16(utf8);
  if (u.size() > 0xFFFF) u.resize(0xFFFF);
  std::string d;
  put16(d, static_cast<std::uint32_t>(u.size()));
  d += '\x01';  // UTF-16: a number format is short
  for (char16_t c : u) put16(d, c);
  return d;
}

// With fewer than 3 bytes left `at` stays put. A string cut short by the end of the data yields
// the characters that are there.
std::u16string readUnicodeString(std::string_view data, std::size_t& at) {
  std::u16string out;
  if (at + 3 > data.size()) return out;
  const std::size_t n = get16(data, at);
  const bool wide = (static_cast<unsigned char>(data[at + 2]) & 1) != 0;
  at += 3;
  for (std::size_t k = 0; k < n && at + (wide ? 2 : 1) <= data.size(); ++k) {
    out += wide ? static_cast<char16_t>(get16(data, at)) : static_cast<char16_t>(static_cast<unsigned char>(data[at]));
    at += wide ? 2 : 1;
  }
  return out;
}

std::u16string readShortUnicodeString(std::string_view data, std::size_t& at) {
  std::u16string out;
  if (at + 2 > data.size()) return out;
  const std::size_t n = static_cast<unsigned char>(data[at]);
  const bool wide = (static_cast<unsigned char>(data[at + 1]) & 1) != 0;
  at += 2;
  for (std::size_t k = 0; k < n && at + (wide ? 2 : 1) <= data.size(); ++k) {
    out += wide ? static_cast<char16_t>(get16(data, at)) : static_cast<char16_t>(static_cast<unsigned char>(data[at]));
    at += wide ? 2 : 1;
  }
  return out;
}

// Appends to `out`, and on false the strings read so far remain in it. The count in the data is
// not used to reserve memory; a too large one ends at the first failed read.
bool readSst(const std::vector<std::string>& bodies, std::vector<XlsWorkbook::SstString>& out, std::uint32_t& total) {
  BodyCursor c(bodies);
  std::uint32_t unique = 0;
  if (!c.u32(total) || !c.u32(unique)) return false;
  for (std::uint32_t i = 0; i < unique; ++i) {
    std::uint32_t cch = 0, runs = 0, ext = 0;
    std::uint8_t flags = 0;
    if (!c.u16(cch) || !c.byte(flags)) return false;
    if ((flags & 0x08) && !c.u16(runs)) return false;
    if ((flags & 0x04) && !c.u32(ext)) return false;
    XlsWorkbook::SstString s;
    // The order is that of the stored bytes: characters, then 4 bytes per run, then the extension.
    if (!c.chars(cch, (flags & 1) != 0, s.chars) || !c.bytes(std::size_t{4} * runs, s.runs) || !c.bytes(ext, s.ext))
      return false;
    out.push_back(std::move(s));
  }
  return true;
}

std::string sstRecords(const std::vector<XlsWorkbook::SstString>& strings, std::uint32_t total, std::size_t streamPos) {
  // Strings per index entry: at least 8, and growing with the table so that the index stays within
  // 128 entries. 10000 strings give 10000 / 128 + 1 = 79, hence 127 entries.
  const std::size_t bucket = std::max<std::size_t>(8, strings.size() / 128 + 1);
  SstWriter w(streamPos);
  std::string head;
  put32(head, total);
  put32(head, static_cast<std::uint32_t>(strings.size()));
  w.start(head);
  for (std::size_t i = 0; i < strings.size(); ++i) w.add(strings[i], i % bucket == 0);
  return w.finish(bucket);
}

// The first byte lands in the lowest bits: FF 80 00 gives 0x0080FF. The caller ensures that three
// bytes exist at `at`.
vz::model::TColor rgbToColor(std::string_view data, std::size_t at) {
  return static_cast<unsigned char>(data[at]) | (static_cast<unsigned char>(data[at + 1]) << 8) |
         (static_cast<unsigned char>(data[at + 2]) << 16);
}

// Returns the body alone, without the record header. 0x112233 is stored as 33 22 11 00.
std::string paletteRecord(const std::vector<std::uint32_t>& palette) {
  std::string d;
  put16(d, static_cast<std::uint32_t>(palette.size()));
  for (std::uint32_t c : palette) {
    d += static_cast<char>(c & 0xFF);
    d += static_cast<char>((c >> 8) & 0xFF);
    d += static_cast<char>((c >> 16) & 0xFF);
    d += '\0';
  }
  return d;
}

// In 1/256 of a digit's width: 19.4 mm is 10 digits, so 2560. The clamp keeps the value within 16
// bits.
std::uint32_t colWidthUnits(double mm) {
  return static_cast<std::uint32_t>(std::clamp(std::lround(mm / kDigitWidthMM * 256.0), 0L, 65535L));
}

// 25.4 mm gives 1440; a zero or negative height becomes 1.
std::uint32_t rowHeightTwips(double mm) {
  return static_cast<std::uint32_t>(std::clamp(std::lround(mm / kMMPerInch * 1440.0), 1L, 8190L));
}

}  // namespace vz::office::biff
