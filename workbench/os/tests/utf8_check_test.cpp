#include "workbench/os/utf8_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace vz::os {
namespace {

// An independent reading of UTF-8: a chunk is a well-formed sequence when
// decoding it by its bit pattern and encoding the code point again gives the
// same bytes (which rules out overlong forms) and the code point is a
// scalar value.
std::string encode(std::uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += char(cp);
  } else if (cp < 0x800) {
    s += char(0xC0 | (cp >> 6));
    s += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += char(0xE0 | (cp >> 12));
    s += char(0x80 | ((cp >> 6) & 0x3F));
    s += char(0x80 | (cp & 0x3F));
  } else {
    s += char(0xF0 | (cp >> 18));
    s += char(0x80 | ((cp >> 12) & 0x3F));
    s += char(0x80 | ((cp >> 6) & 0x3F));
    s += char(0x80 | (cp & 0x3F));
  }
  return s;
}

bool wellFormedChunk(const std::string& chunk) {
  const std::size_t n = chunk.size();
  const auto b = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(chunk[i])); };
  static constexpr std::uint32_t leadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  static constexpr std::uint32_t leadBits[] = {0, 0x00, 0xC0, 0xE0, 0xF0};
  if (n < 1 || n > 4 || (b(0) & ~leadMask[n] & 0xFF) != leadBits[n]) return false;
  std::uint32_t cp = b(0) & leadMask[n];
  for (std::size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (b(i) & 0x3F);
  }
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  return encode(cp) == chunk;
}

// The first offset at which no well-formed chunk starts (UTF-8 is prefix
// free, so at most one length can fit there).
std::optional<std::size_t> firstInvalidByChunks(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t step = 0;
    for (std::size_t n = 1; n <= 4 && i + n <= text.size() && !step; ++n)
      if (wellFormedChunk(text.substr(i, n))) step = n;
    if (!step) return i;
    i += step;
  }
  return std::nullopt;
}

TEST(Utf8Text, EveryOneAndTwoByteTextAgreesWithTheChunkReading) {
  for (int a = 0; a < 256; ++a) {
    std::string one(1, char(a));
    ASSERT_EQ(firstInvalidUtf8(one), firstInvalidByChunks(one)) << a;
    for (int b = 0; b < 256; ++b) {
      std::string two{char(a), char(b)};
      ASSERT_EQ(firstInvalidUtf8(two), firstInvalidByChunks(two)) << a << " " << b;
    }
  }
}

TEST(Utf8Text, LongerTextsOverEveryLeadByteAgreeWithTheChunkReading) {
  // Every lead byte, followed by bytes at the edges of the ranges that
  // decide: ASCII, the continuation ranges and their ends, lead bytes.
  const unsigned char edges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2, 0xE0, 0xF4, 0xFF};
  for (int lead = 0; lead < 256; ++lead)
    for (unsigned char x : edges)
      for (unsigned char y : edges)
        for (unsigned char z : edges) {
          const std::string text{char(lead), char(x), char(y), char(z)};
          for (std::size_t n = 3; n <= 4; ++n) {
            const std::string t = text.substr(0, n);
            ASSERT_EQ(firstInvalidUtf8(t), firstInvalidByChunks(t)) << lead << " " << int(x) << " " << int(y);
          }
        }
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST(Utf8Text, EveryScalarValueIsAcceptedAndEverySurrogateRefused) {
  for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    const std::string s = "a" + encode(cp);
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    ASSERT_EQ(firstInvalidUtf8(s), surrogate ? std::optional<std::size_t>(1) : std::nullopt) << std::hex << cp;
  }
}
#pragma GCC diagnostic pop

}  // namespace
}  // namespace vz::os
