/*
 * Computes a table-driven CRC-32 and folds UTF-8 text to lower case. The fold decodes one code
 * point, maps it and encodes it again, while a byte that does not decode is copied unchanged. The
 * CRC table and the locale handle are built on first use and then kept.
 */
#include "workbench/office/text_bytes.h"

#include "workbench/office/utf8_text.h"

#include <array>
#include <locale.h>
#include <wctype.h>

namespace vz::office {

namespace {

constexpr std::uint32_t kCrcPolynomial = 0xEDB88320u;

std::array<std::uint32_t, 256> makeCrcTable() {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? kCrcPolynomial ^ (c >> 1) : c >> 1;
    t[n] = c;
  }
  return t;
}

/// Lower case of one code point. The UTF-8 C locale knows the whole
/// Unicode case table; without it ASCII and Cyrillic still fold.
char32_t lowerCodePoint(char32_t c) {
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (utf8) return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), utf8));
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= 0x0410 && c <= 0x042F) return c + 32;
  // U+0401 becomes U+0451 here, 80 higher, while the main alphabet above moves by 32.
  if (c >= 0x0400 && c <= 0x040F) return c + 80;
  return c;
}

}  // namespace

std::uint32_t CRC32_Of_Bytes(const unsigned char* bytes, std::size_t count) {
  // The general formula also gives 0 for no bytes, and `bytes` is not touched.
  if (count == 0) return 0;
  static const auto table = makeCrcTable();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < count; ++i) crc = table[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::string utf8LowerCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const std::size_t len = decodeUtf8(text, i, cp);
    if (len == 0) {
      // Advancing by one byte lets decoding resume at the next possible sequence start.
      out += text[i++];
      continue;
    }
    appendUtf8(out, lowerCodePoint(cp));
    i += len;
  }
  return out;
}

}  // namespace vz::office
