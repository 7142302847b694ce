/*
 * Keeps an Excel 97-2003 workbook in memory as a list of global records plus one finished record
 * stream per sheet, so that a book read from disk can take new sheets and be written again. Cell
 * formats, palette, sheet list and shared strings live in tables of their own; placeholder records
 * mark where they are expanded on writing. Adding a sheet turns its cells into records at once and
 * appends the formats and strings they need. Sheet streams refer to those two tables by index, so
 * entries may be appended but not removed or reordered.
 */
#include "workbench/office/biff8_workbook.h"

#include "workbench/office/biff8_records.h"
#include "workbench/office/ole_compound.h"
#include "workbench/office/text_bytes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vz::office {

// Accepts only text that a numeric cell can show again unchanged, and leaves the rest to be stored
// as text. "12.50" gives 12.5 with decimals 2, "12.5" gives 12.5 with decimals left as
// constructed, and "007", "1e5" and "+5" give nothing.
std::optional<XlsNumberText> xlsNumberOfText(std::string_view text) {
  std::size_t at = text.find_first_not_of(" \t");
  // Leading blanks and tabs are skipped; a trailing one is not, and makes the check that the whole
  // text was consumed fail.
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view t = text.substr(at);
  std::size_t i = t[0] == '-' ? 1 : 0;
  const std::size_t intFrom = i;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
  const std::size_t intDigits = i - intFrom;
  // A fraction may go without its integer zero (".5", "-.5"): the readers
  // take it as 0.5, and the office program shows it as such. A zero before
  // another digit marks an operation number ("005", "07.5"), which stays a text.
  const bool bareFraction = intDigits == 0 && i + 1 < t.size() && t[i] == '.' && t[i + 1] >= '0' && t[i + 1] <= '9';
  if ((intDigits == 0 && !bareFraction) || (intDigits > 1 && t[intFrom] == '0')) return std::nullopt;
  std::size_t fracDigits = 0;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++fracDigits;
    // "5." would be shown as "5".
    if (fracDigits == 0) return std::nullopt;
  }
  if (i != t.size()) return std::nullopt;
  // Zeros that end the fraction are shown by the format, not held.
  std::size_t held = t.size();
  // The loop needs no lower bound: the decimal point stands before the fraction and stops it, so
  // "3.00" is held as "3.".
  if (fracDigits > 0)
    while (t[held - 1] == '0') --held;
  // Digits count from the first one that is not zero: "0.0012" has 2, "1200" has 4.
  std::size_t significant = 0;
  bool leading = true;
  for (char c : t.substr(0, held))
    if (c >= '0' && c <= '9') {
      leading = leading && c == '0';
      if (!leading) ++significant;
    }
  // A double is sure to give back 15 significant decimal digits; a longer number could come back
  // with other digits.
  if (significant > 15) return std::nullopt;
  if (significant == 0 && t[0] == '-') return std::nullopt;  // "-0" and "-0.0" are shown without the sign
  XlsNumberText n;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n.value);
  // The range error still matters after the digit count: a fraction with hundreds of zeros before
  // its first other digit has few significant digits but is too small for a double.
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  if (fracDigits > 0 && t.back() == '0') n.decimals = static_cast<int>(fracDigits);
  return n;
}

using namespace biff;

namespace {

/// The colours of entries 8 .. 63 of the built-in palette, as $BBGGRR.
constexpr std::uint32_t kDefaultPalette[56] = {
    0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x000080, 0x008000,
    0x800000, 0x008080, 0x800080, 0x808000, 0xC0C0C0, 0x808080, 0xFF9999, 0x663399, 0xCCFFFF, 0xFFFFCC,
    0x660066, 0x8080FF, 0xCC6600, 0xFFCCCC, 0x800000, 0xFF00FF, 0x00FFFF, 0xFFFF00, 0x800080, 0x000080,
    0x808000, 0xFF0000, 0xFFCC00, 0xFFFFCC, 0xCCFFCC, 0x99FFFF, 0xFFCC99, 0xCC99FF, 0xFF99CC, 0x99CCFF,
    0xFF6633, 0xCCCC33, 0x00CC99, 0x00CCFF, 0x0099FF, 0x0066FF, 0x996666, 0x969696, 0x663300, 0x669933,
    0x003300, 0x003333, 0x003399, 0x663399, 0x993333, 0x333333};

// Palette numbers in records start here: m_palette[0] is colour 8 and m_palette[55] is colour 63.
constexpr int kFirstPaletteEntry = 8;
// The first format for cells, behind the 15 style formats 0 to 14. New sheets use it for
// unformatted cells, columns and rows, so a book needs at least 16 formats.
constexpr std::uint16_t kDefaultCellXf = 15;
/// The sheet's default column width (its DEFCOLWIDTH of 8 characters) in 1/256 of a character.
constexpr std::uint32_t kDefaultColWidthUnits = 8 * 256;
// Once the table is this long, cells with a new format get the default one instead.
constexpr std::size_t kMaxXfs = 4050;
// The longest cell text, in UTF-16 units; longer text is cut.
constexpr std::size_t kMaxLabel = 32767;

/// Placeholders in the kept global records: where the formats, the
/// palette, the sheet list and the shared strings go when written.
enum Placeholder : std::uint16_t { phXfs = 1, phPalette, phSheets, phSst, phFormats };

/// The first number format index a book may define; those below are built in.
constexpr std::uint16_t kFirstOwnNumberFormat = 164;
/// Built-in number format "0.00".
constexpr std::uint16_t kTwoDecimalsFormat = 2;
/// The most decimals a number format shows.
constexpr int kMaxDecimals = 30;

// The body of a substream's first record, without type and length. `kind` is 0x0005 for the book's
// globals and 0x0010 for a worksheet; 0x0600 is the version that fromStream() asks for.
std::string bofRecord(std::uint16_t kind) {
  std::string d;
  put16(d, 0x0600);
  put16(d, kind);
  put16(d, 0x0DBB);
  put16(d, 0x07CC);
  put32(d, 0x000000C1);
  put32(d, 0x00000006);
  return d;
}

std::string fontRecord(std::string_view name, double sizePt) {
  std::string d;
  // The height is in twentieths of a point, so 10 pt becomes 200. The clamp keeps the result
  // within 20 to 8180, well inside the 16-bit field.
  put16(d, static_cast<std::uint32_t>(std::lround(std::clamp(sizePt, 1.0, 409.0) * 20)));
  put16(d, 0);       // no italic, no strike-out
  put16(d, 0x7FFF);  // automatic colour
  put16(d, 400);     // normal weight
  put16(d, 0);
  d += '\0';  // no underline
  d += '\0';
  d += '\x01';  // Cyrillic character set
  d += '\0';
  d += shortUnicodeString(name);
  return d;
}

// `fill` is a palette number, with 0 for no background; 0 is free for this because palette numbers
// start at 8.
std::string xfRecord(bool style, const XlsCellFormat& f, std::uint8_t fill, std::uint16_t numberFormat = 0) {
  std::string d;
  put16(d, 0);  // font 0
  put16(d, numberFormat);
  put16(d, style ? 0xFFF5 : 0x0001);  // locked; a style has no parent
  std::uint8_t align = 0x20;          // bottom
  if (f.alignRight) align |= 0x03;
  if (f.wrap) align |= 0x08;
  d += static_cast<char>(align);
  d += '\0';
  d += '\0';
  // These bits read the opposite way in the two kinds: in a cell format a set bit means that its
  // own attribute counts rather than the style's, in a style a clear bit means that the attribute
  // is valid.
  d += static_cast<char>(style ? 0x00 : 0xFC);
  put32(d, 0);  // no borders
  // The pattern kind starts at bit 26, and 1 is a solid fill. A solid fill shows the pattern's
  // foreground colour, so the background asked for goes into the low seven bits below; 64 and 65
  // are the automatic colours.
  put32(d, fill ? (1u << 26) : 0u);
  put16(d, fill ? (fill | (64u << 7)) : (64u | (65u << 7)));
  return d;
}

// Formats with equal keys share one entry, so a new field of XlsCellFormat that changes the record
// must go in here too. Eight F digits stand for no background, which no 24-bit colour can equal:
// wrapped text with 3 decimals gives "10FFFFFFFF/3".
std::string formatKey(const XlsCellFormat& f) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%d%d%08X/%d", f.wrap, f.alignRight, f.background ? *f.background : 0xFFFFFFFFu,
                f.decimals);
  return buf;
}

/// The sheet substream moved from `oldPos` to `newPos`: the row index keeps
/// absolute stream positions, which move with it.
std::string relocatedSheet(std::string s, std::int64_t delta) {
  std::size_t at = 0;
  while (at + 4 <= s.size()) {
    const std::uint16_t type = get16(s, at);
    const std::size_t len = get16(s, at + 2);
    // A record that runs past the end stops the walk; what follows is copied unchanged.
    if (at + 4 + len > s.size()) break;
    // In the row index the positions start 12 bytes into the body, behind the fields for the row
    // range.
    if (type == 0x020B && len >= 16) {
      for (std::size_t p = at + 4 + 12; p + 4 <= at + 4 + len; p += 4) {
        const std::uint32_t v = get32(s, p);
        // Zero means that there is no position and must stay zero. The sum is signed because the
        // shift is negative on reading: for a sheet that began at 5000, 5300 becomes 300, and
        // writing it at 7000 makes that 7300.
        if (v) set32(s, p, static_cast<std::uint32_t>(static_cast<std::int64_t>(v) + delta));
      }
    }
    at += 4 + len;
  }
  return s;
}

}  // namespace

// The order of these records is the order in the file. The fonts go in behind the first three,
// which is why setDefaultFont() is called at this point.
XlsWorkbook::XlsWorkbook() {
  m_globals.push_back({0x0809, bofRecord(0x0005)});
  m_globals.push_back({0x0042, std::string("\xB0\x04", 2)});  // code page: UTF-16
  std::string window1;
  for (std::uint32_t v : {0x0000u, 0x0000u, 0x4000u, 0x2000u, 0x0038u, 0u, 0u, 1u, 600u}) put16(window1, v);
  m_globals.push_back({0x003D, window1});
  setDefaultFont("Arial", 10);
  m_globals.push_back({phFormats, {}});
  m_globals.push_back({phXfs, {}});
  // The length is passed because the bytes begin with a NUL, at which a plain literal would end.
  m_globals.push_back({0x0293, std::string("\x00\x80\x00\xFF", 4)});  // the Normal style
  m_globals.push_back({phPalette, {}});
  m_globals.push_back({phSheets, {}});
  m_globals.push_back({phSst, {}});
  // Fifteen styles come first so that the cell format pushed next gets index 15, kDefaultCellXf.
  for (int i = 0; i < 15; ++i) m_xfs.push_back(xfRecord(true, {}, 0));
  m_xfs.push_back(xfRecord(false, {}, 0));
  m_palette.assign(std::begin(kDefaultPalette), std::end(kDefaultPalette));
}

void XlsWorkbook::setDefaultFont(std::string_view name, double sizePt) {
  // Only a new workbook takes a font: a read one keeps its own.
  if (m_fromFile) return;
  // Without a font record yet, as in the constructor, the place is behind the three opening
  // records. Otherwise it is that of the first old font; nothing before it is erased, so the index
  // stays valid after the erase.
  std::size_t at = std::min<std::size_t>(3, m_globals.size());
  for (std::size_t i = 0; i < m_globals.size(); ++i)
    if (m_globals[i].type == 0x0031) {
      at = i;
      break;
    }
  m_globals.erase(std::remove_if(m_globals.begin(), m_globals.end(), [](const Record& r) { return r.type == 0x0031; }),
                  m_globals.end());
  // Four fonts: the default and the three that the built-in styles name.
  for (int i = 0; i < 4; ++i)
    m_globals.insert(m_globals.begin() + static_cast<std::ptrdiff_t>(at), Record{0x0031, fontRecord(name, sizePt)});
}

// Reads the whole file, takes the "Workbook" stream out of its compound container and parses that.
// Each failure returns nothing and names the file in `error`.
std::optional<XlsWorkbook> XlsWorkbook::fromFile(const std::string& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "не удалось открыть файл " + file;
    return std::nullopt;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string err;
  auto stream = readCompoundStream(bytes, "Workbook", &err);
  if (!stream) {
    if (error) *error = file + ": " + err + " (нужна книга Excel 97-2003)";
    return std::nullopt;
  }
  auto book = fromStream(*stream, &err);
  if (!book && error) *error = file + ": " + err;
  return book;
}

// Works in two passes: the global records are first collected up to their end record, then sorted
// into the tables, with a placeholder left where each table stood. Records it has no use for are
// kept as they are, so they survive a rewrite.
std::optional<XlsWorkbook> XlsWorkbook::fromStream(std::string_view s, std::string* error) {
  auto fail = [error](const std::string& text) -> std::optional<XlsWorkbook> {
    if (error) *error = text;
    return std::nullopt;
  };
  std::vector<Record> recs;
  std::size_t at = 0;
  if (!readRecord(s, at, recs) || recs[0].type != 0x0809 || recs[0].data.size() < 4 ||
      get16(recs[0].data, 0) != 0x0600 || get16(recs[0].data, 2) != 0x0005)
    return fail("книга не в формате BIFF8 (Excel 97-2003)");
  while (recs.back().type != 0x000A) {
    if (!readRecord(s, at, recs)) return fail("книга повреждена: список записей оборван");
    // A sheet's beginning before the list's end: the list lost its end, and
    // taking the sheet's records for the book's would write them twice.
    if (recs.back().type == 0x0809) return fail("книга повреждена: список записей без конца");
  }

  XlsWorkbook book;
  // Makes setDefaultFont() leave the fonts of this book alone.
  book.m_fromFile = true;
  book.m_globals.clear();
  book.m_xfs.clear();
  std::vector<std::string> sst;
  bool inSst = false, sawPalette = false;
  std::size_t lastStyle = 0;
  for (const Record& r : recs) {
    // A continuation record belongs to whatever precedes it. Only an unbroken run behind the
    // string table is collected with it; others fall through to the last branch and stay behind
    // their own record.
    const bool continuesSst = inSst && r.type == 0x003C;
    inSst = continuesSst || r.type == 0x00FC;
    if (r.type == 0x002F) return fail("книга защищена паролем");
    if (r.type == 0x00E0) {
      // The number formats a sheet added here go after those of the book.
      if (book.m_xfs.empty()) book.m_globals.push_back({phFormats, {}}), book.m_globals.push_back({phXfs, {}});
      // Read formats keep their order, so the format indexes inside the kept sheets stay right and
      // new formats only follow them.
      book.m_xfs.push_back(r.data);
    } else if (r.type == 0x0092) {
      book.m_globals.push_back({phPalette, {}});
      sawPalette = true;
      // The body is a 16-bit count and then four bytes per colour, three of them used. Colours
      // that a short record lacks come from the built-in palette.
      for (std::size_t k = 0; k < 56; ++k)
        book.m_palette[k] = 2 + 4 * k + 3 <= r.data.size() ? rgbToColor(r.data, 2 + 4 * k) : kDefaultPalette[k];
    } else if (r.type == 0x0085) {
      if (r.data.size() < 8) return fail("книга повреждена: запись листа");
      // One placeholder stands for the whole sheet list, at the place of its first entry.
      if (std::none_of(book.m_globals.begin(), book.m_globals.end(),
                       [](const Record& g) { return g.type == phSheets; }))
        book.m_globals.push_back({phSheets, {}});
      KeptSheet k;
      k.state = static_cast<std::uint8_t>(r.data[4]);
      k.kind = static_cast<std::uint8_t>(r.data[5]);
      std::size_t p = 6;
      k.name = utf16ToUtf8(readShortUnicodeString(r.data, p));
      const std::size_t pos = get32(r.data, 0);
      std::size_t end = pos;
      if (!sheetSubstreamEnd(s, end)) return fail("книга повреждена: лист \"" + k.name + "\"");
      // Row index positions are kept relative to the sheet's own start, so the sheet can be
      // written at another place. The end is looked up first because substr() throws on a start
      // beyond the stream.
      k.stream = relocatedSheet(std::string(s.substr(pos, end - pos)), -static_cast<std::int64_t>(pos));
      book.m_sheets.push_back(std::move(k));
    } else if (r.type == 0x00FC) {
      book.m_globals.push_back({phSst, {}});
      sst.push_back(r.data);
    } else if (continuesSst) {
      sst.push_back(r.data);
    } else if (r.type == 0x041E) {
      // The record itself stays among the globals and is written from there. The table entry only
      // lets numberFormatOf() find the format again and avoid its index.
      book.m_globals.push_back(r);
      if (r.data.size() >= 5) {
        std::size_t p = 2;
        book.m_numberFormats[get16(r.data, 0)] = readUnicodeString(r.data, p);
      }
    } else if (r.type == 0x00FF || r.type == 0x000A) {
      // the string index is rebuilt on writing; the end is written anew
    } else {
      book.m_globals.push_back(r);
      // Holds the place behind the last style record, not that record's index, so 0 can mean that
      // there was none.
      if (r.type == 0x0293 || r.type == 0x0892) lastStyle = book.m_globals.size();
    }
  }
  if (book.m_xfs.size() <= kDefaultCellXf) return fail("книга повреждена: нет форматов ячеек");
  if (!sawPalette)
    book.m_globals.insert(
        book.m_globals.begin() + static_cast<std::ptrdiff_t>(lastStyle ? lastStyle : book.m_globals.size()),
        Record{phPalette, {}});
  if (std::none_of(book.m_globals.begin(), book.m_globals.end(), [](const Record& g) { return g.type == phSheets; }))
    book.m_globals.push_back({phSheets, {}});
  if (sst.empty()) book.m_globals.push_back({phSst, {}});
  if (!sst.empty() && !readSst(sst, book.m_sst, book.m_sstTotal)) return fail("книга повреждена: таблица строк");
  // Strings with equal characters may occur more than once; emplace() keeps the first for lookups,
  // and the others stay in m_sst because kept sheets refer to them by index.
  for (std::size_t i = 0; i < book.m_sst.size(); ++i)
    book.m_sstIndex.emplace(book.m_sst[i].chars, static_cast<std::uint32_t>(i));
  return book;
}

std::vector<std::string> XlsWorkbook::sheetNames() const {
  std::vector<std::string> names;
  for (const KeptSheet& k : m_sheets) names.push_back(k.name);
  return names;
}

// Compares without regard to case, as Excel does for sheet names; -1 when there is no such sheet.
int XlsWorkbook::sheetIndex(std::string_view name) const {
  const std::string wanted = utf8LowerCase(name);
  for (std::size_t i = 0; i < m_sheets.size(); ++i)
    if (utf8LowerCase(m_sheets[i].name) == wanted) return static_cast<int>(i);
  return -1;
}

// Refuses to remove the last sheet, since a workbook must have one. The strings and formats of the
// removed sheet stay in their tables, so that the indexes in the other sheets still hold.
bool XlsWorkbook::removeSheet(std::string_view name) {
  const int i = sheetIndex(name);
  if (i < 0 || m_sheets.size() < 2) return false;
  m_sheets.erase(m_sheets.begin() + i);
  return true;
}

// Appends 1, 2 and so on until the name is free: with "Report" taken the result is "Report1". The
// base is cut again for each number, so that name and number together stay within the limit.
std::string XlsWorkbook::uniqueSheetName(std::string_view name) const {
  std::string base = utf8Prefix(name, XLS_MAX_SHEET_NAME);
  if (sheetIndex(base) < 0) return base;
  for (int n = 1;; ++n) {
    const std::string tail = std::to_string(n);
    std::string candidate = utf8Prefix(base, XLS_MAX_SHEET_NAME - tail.size()) + tail;
    if (sheetIndex(candidate) < 0) return candidate;
  }
}

// Returns the record's number for a colour, not the index into m_palette. New colours replace
// entry 63 first, then 62 and downwards; m_ownPaletteEntries makes a later colour pass over those
// already given out.
std::uint8_t XlsWorkbook::paletteIndexOf(vz::model::TColor c) {
  c &= 0xFFFFFF;
  for (std::size_t k = 0; k < m_palette.size(); ++k)
    if (m_palette[k] == c) return static_cast<std::uint8_t>(k + kFirstPaletteEntry);
  // A colour the palette lacks takes an entry from the end of the palette.
  int entry = 63;
  while (entry > kFirstPaletteEntry &&
         std::find(m_ownPaletteEntries.begin(), m_ownPaletteEntries.end(), entry) != m_ownPaletteEntries.end())
    --entry;
  m_ownPaletteEntries.push_back(entry);
  m_palette[static_cast<std::size_t>(entry - kFirstPaletteEntry)] = c;
  return static_cast<std::uint8_t>(entry);
}

std::uint16_t XlsWorkbook::xfIndexOf(const XlsCellFormat& f) {
  if (f == XlsCellFormat{}) return kDefaultCellXf;
  const std::string key = formatKey(f);
  if (auto it = m_ownXfs.find(key); it != m_ownXfs.end()) return it->second;
  // Checked before the colour is looked up, so that a format that is not added does not use up a
  // palette entry.
  if (m_xfs.size() >= kMaxXfs) return kDefaultCellXf;
  const std::uint8_t fill = f.background ? paletteIndexOf(*f.background) : 0;
  m_xfs.push_back(xfRecord(false, f, fill, f.decimals > 0 ? numberFormatOf(f.decimals) : 0));
  const auto index = static_cast<std::uint16_t>(m_xfs.size() - 1);
  m_ownXfs.emplace(key, index);
  return index;
}

// Finds or adds the format "0." with that many zeros, "0.000" for 3. `decimals` must be positive,
// which xfIndexOf() ensures; a negative count would turn into a huge length. A new format gets the
// index behind the highest in use: after 164 and 170 comes 171.
std::uint16_t XlsWorkbook::numberFormatOf(int decimals) {
  if (decimals == 2) return kTwoDecimalsFormat;
  std::u16string code = u"0.";
  code.append(static_cast<std::size_t>(std::min(decimals, kMaxDecimals)), u'0');
  std::uint16_t next = kFirstOwnNumberFormat;
  for (const auto& [index, text] : m_numberFormats) {
    if (text == code) return index;
    if (index >= next) next = static_cast<std::uint16_t>(index + 1);
  }
  m_numberFormats.emplace(next, code);
  // Only the indexes noted here are written at the formats placeholder; writing the whole table
  // would repeat the formats read from the file.
  m_addedFormats.push_back(next);
  return next;
}

std::uint32_t XlsWorkbook::sstIndexOf(const std::string& utf8) {
  std::u16string chars = utf8ToUtf16(utf8);
  // Cut before the lookup, so long texts that differ only behind the limit share one entry.
  if (chars.size() > kMaxLabel) chars.resize(kMaxLabel);
  // The table's header holds the number of uses beside the number of distinct strings, so a string
  // found again counts too.
  ++m_sstTotal;
  if (auto it = m_sstIndex.find(chars); it != m_sstIndex.end()) return it->second;
  m_sst.push_back({chars, {}, {}});
  const auto index = static_cast<std::uint32_t>(m_sst.size() - 1);
  m_sstIndex.emplace(std::move(chars), index);
  return index;
}

void XlsWorkbook::addSheet(const XlsSheet& sheet) {
  KeptSheet k;
  k.name = uniqueSheetName(sheet.name);
  // Must run before the sheet joins m_sheets: sheetStream() takes an empty list as the sign that
  // this is the first sheet, the one to be selected.
  k.stream = sheetStream(sheet);
  m_sheets.push_back(std::move(k));
}

// Writes the sheet's records in file order and, on the way, adds to the book's formats, palette
// and strings. Cells, columns and rows outside the format's limits are left out without an error.
std::string XlsWorkbook::sheetStream(const XlsSheet& s) {
  std::vector<const XlsCell*> cells;
  for (const XlsCell& c : s.cells)
    if (c.row >= 0 && c.row < XLS_MAX_ROWS && c.col >= 0 && c.col < XLS_MAX_COLS) cells.push_back(&c);
  // Records go by row, then by column. The stable sort leaves two cells at the same place in the
  // order in which they were given.
  std::stable_sort(cells.begin(), cells.end(), [](const XlsCell* a, const XlsCell* b) {
    return a->row != b->row ? a->row < b->row : a->col < b->col;
  });
  // With -1 as the start, an empty sheet gets 0 for both ends of the range below, which are one
  // past the last used row and column.
  int lastRow = -1, lastCol = -1;
  for (const XlsCell* c : cells) lastRow = std::max(lastRow, c->row), lastCol = std::max(lastCol, c->col);

  std::string out = record(0x0809, bofRecord(0x0010));
  out += record(0x0055, std::string("\x08\x00", 2));
  // One column record per column that has a width of its own or is hidden.
  std::set<int> described = s.hiddenCols;
  // The set joins both sources, so a hidden column with a width gets one record, and the records
  // come out in ascending column order.
  for (const auto& entry : s.colWidthsMM) described.insert(entry.first);
  for (const int col : described) {
    if (col < 0 || col >= XLS_MAX_COLS) continue;
    const auto width = s.colWidthsMM.find(col);
    const bool hidden = s.hiddenCols.count(col) != 0;
    std::string d;
    put16(d, static_cast<std::uint32_t>(col));
    put16(d, static_cast<std::uint32_t>(col));
    put16(d, width != s.colWidthsMM.end() ? colWidthUnits(width->second) : kDefaultColWidthUnits);
    put16(d, kDefaultCellXf);
    // 0x0002: a width of its own; 0x0001: hidden.
    put16(d, (width != s.colWidthsMM.end() ? 0x0002u : 0u) | (hidden ? 0x0001u : 0u));
    put16(d, 0);
    out += record(0x007D, d);
  }
  std::string dim;
  put32(dim, 0);
  put32(dim, static_cast<std::uint32_t>(lastRow + 1));
  put16(dim, 0);
  put16(dim, static_cast<std::uint32_t>(lastCol + 1));
  put16(dim, 0);
  out += record(0x0200, dim);
  for (const auto& [row, mm] : s.rowHeightsMM) {
    if (row < 0 || row >= XLS_MAX_ROWS) continue;
    std::string d;
    put16(d, static_cast<std::uint32_t>(row));
    put16(d, 0);
    put16(d, static_cast<std::uint32_t>(lastCol + 1));
    put16(d, rowHeightTwips(mm));
    put16(d, 0);
    put16(d, 0);
    put16(d, 0x0140);  // a height of its own
    put16(d, kDefaultCellXf);
    out += record(0x0208, d);
  }
  for (const XlsCell* c : cells) {
    std::string d;
    put16(d, static_cast<std::uint32_t>(c->row));
    put16(d, static_cast<std::uint32_t>(c->col));
    put16(d, xfIndexOf(c->format));
    if (c->kind == XlsCell::Number) {
      std::uint64_t bits = 0;
      // The number's IEEE bits are copied and written low half first, which gives the
      // little-endian double of the file.
      std::memcpy(&bits, &c->number, sizeof bits);
      put32(d, static_cast<std::uint32_t>(bits));
      put32(d, static_cast<std::uint32_t>(bits >> 32));
      out += record(0x0203, d);
    } else if (c->kind == XlsCell::Text && !c->text.empty()) {
      put32(d, sstIndexOf(c->text));
      out += record(0x00FD, d);
    } else {
      // Empty text also ends up here as a blank cell, which still carries its format.
      out += record(0x0201, d);
    }
  }
  const bool frozen = s.frozenRows > 0 || s.frozenCols > 0;
  std::string w2;
  // Only the first sheet of a workbook is the selected one.
  put16(w2, 0x00B6 | (m_sheets.empty() ? 0x0600 : 0) | (frozen ? 0x0108 : 0));
  put16(w2, 0);
  put16(w2, 0);
  put32(w2, 64);
  put16(w2, 0);
  put16(w2, 0);
  put32(w2, 0);
  out += record(0x023E, w2);
  if (frozen) {
    std::string p;
    // Split position as columns then rows, followed by the first row and column shown beyond it.
    // The last field is the active pane: 0 bottom right, 1 top right, 2 bottom left. Two frozen
    // rows and one column give 1, 2, 2, 1, 0.
    put16(p, static_cast<std::uint32_t>(s.frozenCols));
    put16(p, static_cast<std::uint32_t>(s.frozenRows));
    put16(p, static_cast<std::uint32_t>(s.frozenRows));
    put16(p, static_cast<std::uint32_t>(s.frozenCols));
    put16(p, s.frozenRows && s.frozenCols ? 0 : s.frozenRows ? 2 : 1);
    out += record(0x0041, p);
  }
  out += record(0x000A, {});
  return out;
}

std::string XlsWorkbook::workbookStream() const {
  // The sheet list holds the positions of the sheets, which follow the
  // globals: its entries are filled in once the globals are complete.
  std::string globals;
  std::vector<std::size_t> listEntryAt;
  for (const Record& r : m_globals) {
    switch (r.type) {
      case phFormats:
        for (const std::uint16_t index : m_addedFormats) {
          std::string d;
          put16(d, index);
          d += unicodeString(utf16ToUtf8(m_numberFormats.at(index)));
          globals += record(0x041E, d);
        }
        break;
      case phXfs:
        for (const std::string& xf : m_xfs) globals += record(0x00E0, xf);
        break;
      case phPalette:
        // An unchanged palette needs no record, since it equals the built-in one.
        if (!std::equal(m_palette.begin(), m_palette.end(), std::begin(kDefaultPalette)))
          globals += record(0x0092, paletteRecord(m_palette));
        break;
      case phSheets:
        for (const KeptSheet& k : m_sheets) {
          std::string d(4, '\0');
          d += static_cast<char>(k.state);
          d += static_cast<char>(k.kind);
          d += shortUnicodeString(k.name);
          // Points at the four zero bytes that open the entry's body, behind the 4-byte header of
          // type and length. It must be noted before the record is appended.
          listEntryAt.push_back(globals.size() + 4);
          globals += record(0x0085, d);
        }
        break;
      case phSst:
        // The string index holds absolute stream positions, so the size passed here must be final:
        // nothing may later be inserted before this point.
        globals += sstRecords(m_sst, m_sstTotal, globals.size());
        break;
      case 0x003D: {
        std::string w = r.data;
        if (w.size() >= 16) {
          const std::uint32_t count = static_cast<std::uint32_t>(m_sheets.size());
          // Bytes 10 and 12 hold the active and the first visible sheet, which may be gone after a
          // removal; byte 14 is the number of selected sheets.
          if (get16(w, 10) >= count) set16(w, 10, 0);
          if (get16(w, 12) >= count) set16(w, 12, 0);
          set16(w, 14, 1);
        }
        globals += record(r.type, w);
        break;
      }
      default:
        globals += record(r.type, r.data);
    }
  }
  globals += record(0x000A, {});
  std::string out = globals;
  for (std::size_t i = 0; i < m_sheets.size(); ++i) {
    // The current size is where the sheet will start, so it is stored just before the sheet is
    // appended. Both this and the shift of the row index overwrite in place, so no length changes.
    set32(out, listEntryAt[i], static_cast<std::uint32_t>(out.size()));
    out += relocatedSheet(m_sheets[i].stream, static_cast<std::int64_t>(out.size()));
  }
  return out;
}

// Writes a ".part" file beside the target and renames it over the target only when complete, so a
// failed write leaves an existing file as it was.
bool XlsWorkbook::saveToFile(const std::string& file, std::string* error) const {
  namespace fs = std::filesystem;
  const std::string bytes = writeCompoundFile({{"Workbook", workbookStream()}});
  const std::string part = file + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the check, because an error such as a full disk may show only when the buffer
    // is flushed.
    out.close();
    if (!out) {
      std::error_code ec;
      fs::remove(part, ec);
      if (error) *error = "не удалось записать файл " + file;
      return false;
    }
  }
  std::error_code ec;
  fs::rename(part, file, ec);
  if (ec) {
    fs::remove(part, ec);
    if (error) *error = "не удалось записать файл " + file;
    return false;
  }
  return true;
}

}  // namespace vz::office
