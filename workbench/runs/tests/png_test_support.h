/*
 * Builds a PNG in memory before writing it: writeTestPng lays out the rows, wraps them as a zlib
 * stream and passes each part to pngChunk, which adds length and checksum.
 */
#pragma once
// Small PNG files for the result-document tests, written without any image
// library: grey pixels, stored (uncompressed) deflate blocks.

#include <cstdint>
#include <fstream>
#include <string>

namespace vz::runs::testing {

inline std::uint32_t pngCrc(const std::string& bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    // The mask is all ones when the low bit is set, else zero, so the polynomial applies only
    // then.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c ^ 0xFFFFFFFFu;
}

inline void putBE(std::string& s, std::uint32_t v) {
  for (int sh = 24; sh >= 0; sh -= 8) s += static_cast<char>((v >> sh) & 0xFF);
}

inline void pngChunk(std::string& out, const std::string& type, const std::string& data) {
  // The length counts the data alone; the checksum also covers the type.
  putBE(out, static_cast<std::uint32_t>(data.size()));
  const std::string body = type + data;
  out += body;
  putBE(out, pngCrc(body));
}

/// A `width` × `height` grey picture.
inline void writeTestPng(const std::string& file, std::uint32_t width, std::uint32_t height) {
  std::string raw;
  for (std::uint32_t y = 0; y < height; ++y) {
    // Filter byte 0 opens each row, making it width + 1 bytes.
    raw += '\0';
    raw += std::string(width, static_cast<char>(0x80 + (y % 64)));
  }
  std::string z = "\x78\x01";
  // Adler-32 of the uncompressed bytes, which must end the zlib stream.
  std::uint32_t a = 1, b = 0;
  for (unsigned char ch : raw) {
    a = (a + ch) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block's length has 16 bits: 70000 bytes make blocks of 65535 and 4465, the last
  // flagged final.
  for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    z += static_cast<char>(at + n >= raw.size() ? 1 : 0);
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z += raw.substr(at, n);
    if (raw.empty()) break;
  }
  putBE(z, (b << 16) | a);
  std::string ihdr;
  putBE(ihdr, width);
  putBE(ihdr, height);
  // The explicit length keeps the zero bytes, where a plain literal would stop.
  ihdr += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey
  std::string png = "\x89PNG\r\n\x1a\n";
  pngChunk(png, "IHDR", ihdr);
  pngChunk(png, "IDAT", z);
  pngChunk(png, "IEND", "");
  std::ofstream(file, std::ios::binary) << png;
}

}  // namespace vz::runs::testing
