/*
 * Edits the kernel's blank-padded texts, converts them between UTF-8 and code pages 866 and 1251,
 * and turns numbers into texts and back. Most editing starts from trimRight, and several results
 * are held to the working length by cut. Numbers are written through the edit_format functions and
 * read through FreeReader, with fixed widths, blanks and trailing zeros handled here. Failures
 * come back as a status, a reserved value or a blank field, so callers have to test for them. The
 * conversion tables are constant and shared by both directions of a conversion only in the UTF-8
 * case.
 */
#include "kernel/frame/text_lib.h"

#include "kernel/frame/array_utils.h"
#include "kernel/frame/edit_format.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/int_indexed.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>
#include <utility>

namespace vz::kernel::frame {

namespace {

constexpr std::size_t kWorkLength = 20000;  // the library's working text length

// Bytes 128..255. The characters both code pages hold follow the published
// tables; box drawing and the other characters 1251 lacks get a look-alike
// (vertical bar, dash, bullet, plus-minus) or the ellipsis, and back.
constexpr unsigned char k866To1251[128] = {
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD0, 0xD1, 0xD2,
    0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5,
    0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0x85, 0x85, 0x85, 0xA6, 0x85, 0x85, 0x85, 0x85, 0x85,
    0x85, 0x85, 0x85, 0x85, 0x85, 0x85, 0x85, 0x85, 0x85, 0x85, 0x85, 0x85, 0x97, 0x85, 0x85, 0x85, 0x85, 0x85, 0x85,
    0x85, 0x85, 0x85, 0x85, 0x85, 0x85, 0x85, 0x85, 0x85, 0x85, 0x85, 0x85, 0x85, 0x85, 0x85, 0x85, 0x85, 0x85, 0x85,
    0x85, 0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF, 0xA8, 0xB8,
    0xAA, 0xBA, 0xAF, 0xBF, 0xA1, 0xA2, 0xB0, 0x95, 0xB7, 0xB1, 0xB9, 0xA4, 0x98, 0xA0,
};
constexpr unsigned char k1251To866[128] = {
    0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0,
    0xB0, 0xB0, 0xF9, 0xB0, 0xC5, 0xFE, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xFF, 0xF6, 0xF7, 0xB0, 0xFD, 0xB0,
    0xB3, 0x15, 0xF0, 0xB0, 0xF2, 0xB0, 0xB0, 0xB0, 0xB0, 0xF4, 0xF8, 0xFB, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xFA, 0xF1,
    0xFC, 0xF3, 0xB0, 0xB0, 0xB0, 0xB0, 0xF5, 0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B,
    0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E,
    0x9F, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF, 0xE0, 0xE1,
    0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF,
};

// Drops the bytes beyond the working length without telling the caller.
std::string cut(std::string s) {
  if (s.size() > kWorkLength) s.resize(kWorkLength);
  return s;
}

// The characters of bytes 128..255 of code page 866. The kernel converts
// its own texts on every message and report line, so it does so with this
// table rather than through iconv, whose code-page module would be looked up
// and loaded by every run.
constexpr char16_t k866ToUnicode[128] = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C,
    0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429,
    0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436,
    0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407,
    0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// Has no four-byte form: its input comes from k866ToUnicode, whose 16-bit values need at most
// three bytes. For 0x0410 the second branch gives 0xC0 | 0x10 = 0xD0, then 0x80 | 0x10 = 0x90.
void appendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

// The byte of code page 866 that shows u, or -1 when it has none.
int unicodeTo866(char32_t u) {
  if (u < 0x80) return static_cast<int>(u);
  // The index in the table is the byte minus 128, so the first match gives the byte directly:
  // 0x0401 stands at index 112 and yields 240.
  for (int i = 0; i < 128; ++i)
    if (k866ToUnicode[i] == u) return 128 + i;
  return -1;
}

// The character at the start of s when it is a whole, well-formed UTF-8
// sequence (no overlong form, no surrogate, nothing above U+10FFFF): its
// code and length; length 0 otherwise.
std::pair<char32_t, std::size_t> decodeUtf8(std::string_view s) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  // Reads the first byte unconditionally, so s must not be empty; the loop in utf8To866 guarantees
  // that.
  const unsigned char c = b(0);
  if (c < 0x80) return {c, 1};
  std::size_t n = 0;
  char32_t u = 0, least = 0;
  // Each branch takes the payload bits of the first byte and sets the smallest code that may use
  // this length. First bytes 0xC0 and 0xC1 are left out because they could only begin overlong
  // forms.
  if (c >= 0xC2 && c <= 0xDF) n = 2, u = c & 0x1F, least = 0x80;
  else if (c >= 0xE0 && c <= 0xEF) n = 3, u = c & 0x0F, least = 0x800;
  else if (c >= 0xF0 && c <= 0xF4) n = 4, u = c & 0x07, least = 0x10000;
  else return {0, 0};
  if (s.size() < n) return {0, 0};
  for (std::size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return {0, 0};
    // Each continuation byte adds six bits. For E2 84 96, u goes from 0x2 to 0x84 and then to
    // 0x2116.
    u = (u << 6) | (b(i) & 0x3F);
  }
  // Bytes of the right shape can still form a forbidden code: E0 80 80 passes the loop but gives
  // 0, which is below the 0x800 required for three bytes.
  if (u < least || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return {0, 0};
  return {u, n};
}

}  // namespace

std::string utf8To866(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  while (!s.empty()) {
    const auto [u, n] = decodeUtf8(s);
    const int byte = n > 0 ? unicodeTo866(u) : -1;
    if (byte >= 0) {
      out += static_cast<char>(byte);
      s.remove_prefix(n);
      continue;
    }
    // A character without a byte (or a broken sequence): '?' for it; a
    // broken sequence gives up as many bytes as its first byte announces.
    out += '?';
    const unsigned char c = static_cast<unsigned char>(s[0]);
    std::size_t skip = n;
    // A well-formed character without an 866 byte has n above 0, so its whole sequence becomes one
    // '?'. In a broken sequence the announced bytes go unchecked: E2 followed by "AB" loses both
    // letters too. The min below keeps a sequence cut off at the end of the text from removing
    // more than is left.
    if (skip == 0) skip = c < 0xC0 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    s.remove_prefix(std::min(skip, s.size()));
  }
  return out;
}

std::string cp866ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() * 2);
  for (const char ch : s) {
    // Plain char may be signed; without this cast a byte from 128 up could turn negative and index
    // outside the table.
    const unsigned char c = static_cast<unsigned char>(ch);
    appendUtf8(out, c < 0x80 ? char32_t(c) : char32_t(k866ToUnicode[c - 128]));
  }
  return out;
}

// --- helpers -----------------------------------------------------------------

std::string_view trimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}
std::string_view trimLeft(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}
// Like the two trims it combines, it returns a view into the caller's bytes, so the result must
// not outlive them.
std::string_view trimBoth(std::string_view s) { return trimLeft(trimRight(s)); }
std::string fitWidth(std::string_view s, std::size_t width) {
  std::string r(s.substr(0, width));
  r.resize(width, ' ');
  return r;
}
// Only the space counts as blank. A tab or a NUL byte makes a text non-blank, and so does the
// single NUL that ReadTextLine returns for a blank line.
bool isBlank(std::string_view s) { return trimRight(s).empty(); }

// --- text operations -----------------------------------------------------------

std::string ConcatTrim(std::string_view a, std::string_view b) {
  // Only trailing blanks go: "AB  " and " C " give "AB C", with the leading blank of b kept.
  std::string r(trimRight(a));
  r += trimRight(b);
  return cut(std::move(r));
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string QuoteStr(std::string_view s) { return "\"" + std::string(trimBoth(s).substr(0, 98)) + "\""; }
#pragma GCC diagnostic pop

std::string LTrimChar(std::string_view s, char c) {
  // Leading blanks stay unless c is itself a blank, so a run of c that stands behind a blank is
  // not removed.
  std::string_view t = trimRight(s);
  while (!t.empty() && t.front() == c) t.remove_prefix(1);
  return cut(std::string(t));
}

std::string DeleteChar(std::string_view s, char c) {
  std::string r;
  for (char ch : trimRight(s))
    if (ch != c) r += ch;
  return cut(std::move(r));
}

std::string AdjustTrim(std::string_view s) {
  const std::string_view t = trimLeft(s);
  return std::string(t) + std::string(s.size() - t.size(), ' ');
}

namespace {

std::string replaceLoop(std::string_view s, std::string_view search, std::string_view replacement,
                        std::ostream* trace) {
  std::string r = cut(std::string(s));
  // An empty search text would match at position 0 on every pass and insert the replacement again
  // and again.
  if (search.empty()) return r;
  // Bounded by the text's own length, so a replacement that contains the
  // search text can never loop for ever.
  const std::size_t limit = s.size();
  for (std::size_t n = 0; n < limit; ++n) {
    // Searching from the start lets a replacement form a new match: "aab" with "ab" replaced by
    // "b" becomes "ab" and then "b". When the replacement contains the search text, the limit ends
    // the loop: "ab" with "a" replaced by "aa" stops after two steps at "aaab".
    const std::size_t p = r.find(search);
    if (p == std::string::npos) break;
    r.replace(p, search.size(), replacement);
    r = cut(std::move(r));
    if (trace) *trace << ' ' << n + 1 << ' ' << trimRight(r) << '\n';
  }
  return r;
}

}  // namespace

std::string StrReplace(std::string_view s, std::string_view search, std::string_view replacement) {
  return replaceLoop(s, search, replacement, nullptr);
}

std::string StrReplaceTraced(std::string_view s, std::string_view search, std::string_view replacement,
                             std::ostream& trace) {
  return replaceLoop(s, search, replacement, &trace);
}

std::string UpperCase(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string TranslateChars(std::string_view s, std::string_view from, std::string_view to) {
  std::string r(s);
  // Stopping at the trimmed length leaves the padding alone even when `from` contains a blank. If
  // a byte occurs twice in `from`, its first position decides.
  const std::size_t n = trimRight(s).size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t p = from.find(r[i]);
    if (p != std::string_view::npos && p < to.size()) r[i] = to[p];
  }
  return r;
}

// Several 866 bytes share one 1251 byte, so a round trip through both functions need not return
// the starting byte: 0xB1 becomes 0x85, which comes back as 0xB0.
unsigned char cp866To1251Byte(unsigned char c) { return c < 128 ? c : k866To1251[c - 128]; }
unsigned char cp1251To866Byte(unsigned char c) { return c < 128 ? c : k1251To866[c - 128]; }

std::string Text866To1251(std::string_view s) {
  std::string r(trimRight(s));
  for (char& c : r) c = static_cast<char>(cp866To1251Byte(static_cast<unsigned char>(c)));
  return cut(std::move(r));
}

std::string Text1251To866(std::string_view s) {
  std::string r(trimRight(s));
  for (char& c : r) c = static_cast<char>(cp1251To866Byte(static_cast<unsigned char>(c)));
  return cut(std::move(r));
}

std::string Int2ArrToCommaList(std::span<const std::int16_t> values, int n) {
  std::string list;
  // A count of zero or less gives an empty list, and one beyond the span is clipped to its size.
  const std::size_t count = n <= 0 ? 0 : std::min<std::size_t>(toSize(n), values.size());
  for (std::size_t i = 0; i < count; ++i) {
    const std::string v(trimLeft(editInteger(values[i], 6)));
    // The comma is counted with the value it precedes. At 250 bytes "123" still fits, making 254,
    // while "1234" would make 255 and ends the list; later, shorter values are not tried.
    const std::size_t add = v.size() + (list.empty() ? 0 : 1);
    if (list.size() + add > 254) break;
    if (!list.empty()) list += ',';
    list += v;
  }
  return list;
}

// --- numbers to texts ------------------------------------------------------------

std::string IntToStr(std::int32_t v) { return editInteger(v, 6); }
std::string Int4ToStr(std::int64_t v) { return editInteger(v, 11); }

std::string RealToStrFmt(std::string_view descriptor, float x, bool blankZero, bool plus) {
  std::string blank(20, ' ');  // returned as it is on every early exit
  // Tested before any editing, so a near-zero value gives a blank field whatever the descriptor.
  if (blankZero && std::fabs(x) <= 4.0e-7f) return blank;
  std::string written;
  if (!editValue(descriptor, FmtValue::R(x), written) || written.size() > 20) return blank;
  if (written.find('.') == std::string::npos) return blank;
  if (plus) {
    // The sign takes the blank just before the number, so the width does not change: "   12.50"
    // becomes "  +12.50". A number starting in the first column gets no plus, and a negative one
    // keeps its minus.
    const std::size_t p = written.find_first_not_of(' ');
    if (p != std::string::npos && p > 0 && written[p] != '-') written[p - 1] = '+';
  }
  return fitWidth(written, 20);
}

std::string RealToStrFmt10(std::string_view descriptor, float x) {
  std::string written;
  if (!editValue(descriptor, FmtValue::R(x), written)) return std::string(10, ' ');
  // Unlike RealToStrFmt there is no test for a decimal point or for length: a text longer than 10
  // bytes loses its right end.
  return fitWidth(written, 10);
}

void StripTrailingZeros(std::string& t) {
  const std::size_t end = trimRight(t).size();
  // Without a decimal point the zeros are significant, so "100" must stay as it is.
  if (t.find('.') == std::string::npos || t.find('.') >= end) return;
  std::size_t e = end;
  while (e > 0 && t[e - 1] == '0') t[--e] = ' ';
  if (e > 0 && t[e - 1] == '.') t[e - 1] = ' ';
}

std::string RealToShortStr(float x) {
  std::string t(trimLeft(editFixed(x, 20, 6)));
  StripTrailingZeros(t);
  // trimRight returns a view into the temporary made by substr, and the outer std::string copies
  // it before that temporary is destroyed.
  return std::string(trimRight(t.substr(0, 20)));
}

float RoundToDigits(float x, std::int32_t n) {
  // The clamp keeps p between 1 and 10^9, powers of ten that float holds exactly. With x = -0.25
  // and n = 1, scaled is -2.5, std::round gives -3 and the result is -0.3.
  n = std::clamp(n, 0, 9);
  float p = 1.0f;
  for (int i = 0; i < n; ++i) p *= 10.0f;
  const float scaled = x * p;
  return std::round(scaled) / p;
}

// --- texts to numbers ----------------------------------------------------------------

float StrToReal(std::string_view s) {
  const std::string_view t = trimBoth(s);
  // Has to come before the separator test: a blank text means 0, and front() needs a non-empty
  // view.
  if (t.empty()) return 0.0f;
  if (t.front() == ',' || t.front() == '/') return kStrToRealError;  // only separators, no value
  float v = 0.0f;
  FreeReader r(t);
  // Infinities and NaN count as errors too, so a caller only has to compare with kStrToRealError.
  if (r.read(v) != kReadOk || !std::isfinite(v)) return kStrToRealError;
  return v;
}

std::int16_t ReadInt2(std::string_view s, int& status) {
  std::int16_t v = 0;
  FreeReader r(s);
  status = r.read(v);
  // Clears whatever a failed read may have left in v. A 0 that was really read differs from a
  // failure only by status.
  if (status != kReadOk) v = 0;
  return v;
}

std::int16_t StrToInt2Def(std::string_view s, std::int16_t def) {
  int status = 0;
  const std::int16_t v = ReadInt2(s, status);
  return status == 0 ? v : def;
}

void ReadInt2List(std::string_view s, std::span<std::int16_t> list, int& count) {
  // Entries the text does not reach keep this mark, and the count at the end of the text is
  // derived from it.
  std::fill(list.begin(), list.end(), kNoListValue);
  FreeReader r(s);
  int status = kReadOk;
  for (auto& entry : list) {
    status = r.read(entry);
    if (status != kReadOk) break;
  }
  // Still kReadOk means the loop ran through the whole list; text left over is ignored. An empty
  // list also lands here and gives 0.
  if (status == kReadOk) {
    count = static_cast<int>(list.size());
  } else if (status == kReadEnd) {
    // The text ended early, so the first unfilled entry gives the count. "5 7" read into four
    // entries leaves the mark at position 3, counted from 1, and count becomes 2.
    const int p =
        IsInSet(kNoListValue, std::span<const std::int16_t>(list.data(), list.size()), static_cast<int>(list.size()));
    count = p == 0 ? static_cast<int>(list.size()) : p - 1;
  }
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::int16_t GetDottedPairInt(std::string_view key, std::string_view record) {
  // The quotes keep a key from matching inside a longer one, but only up to eight bytes. Beyond
  // that the cut to 10 bytes drops the closing quote, and LONGKEYNAME is searched as a quote
  // followed by LONGKEYNA.
  const std::string search = ("\"" + std::string(trimBoth(key)) + "\"").substr(0, 10);
  const std::size_t k = record.find(search);
  if (k == std::string_view::npos) return kDottedPairMissing;
  // The dot is looked for from the key onwards and the parenthesis from the dot onwards, so
  // earlier pairs in the record do not interfere. In ("LEN" . 42) the value passed on is " 42",
  // whose leading blank the free-format reader skips.
  const std::size_t dot = record.find('.', k);
  if (dot == std::string_view::npos) return kDottedPairMissing;
  const std::size_t close = record.find(')', dot + 1);
  if (close == std::string_view::npos) return kDottedPairMissing;
  const std::string_view value = record.substr(dot + 1, std::min<std::size_t>(close - dot - 1, 10));
  return StrToInt2Def(value, kDottedPairBadValue);
}
#pragma GCC diagnostic pop

// --- lines on files ----------------------------------------------------------------------

void WriteTrimmedToUnit(std::ostream& out, std::string_view text) { out << ' ' << trimRight(text) << '\n'; }

std::string ReadTextLine(std::istream& in, int& status) {
  std::string line;
  if (!std::getline(in, line)) {
    // getline also fails at a plain end of file; only bad() tells a real read error from it. A
    // last line without a line end still counts as read, with status 0.
    status = in.bad() ? 2 : 1;
    return {};
  }
  status = 0;
  // Removed before the blank test, so a line holding only CR counts as blank.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kWorkLength) line.resize(kWorkLength);
  // The single NUL keeps a blank line distinct from the empty string returned when nothing was
  // read.
  if (isBlank(line)) return std::string(1, '\0');
  return line;
}

bool IsPrimeNumber(std::int16_t n) {
  if (n < 4) return true;
  // A composite number has a divisor no greater than its square root, so the search can stop
  // there. For 49 the limit is 7, which must itself be tried, hence the <= in the loop.
  const int limit = static_cast<int>(std::sqrt(static_cast<double>(n)));
  for (int d = 2; d <= limit; ++d)
    if (n % d == 0) return false;
  return true;
}

}  // namespace vz::kernel::frame
