#pragma once
// Little-endian fields of the binary office formats.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vz::office::le {

/// Appends the low 16 or 32 bits.
inline void put16(std::string& s, std::uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
inline void put32(std::string& s, std::uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}
/// Overwrites the field at `at`.
inline void set16(std::string& s, std::size_t at, std::uint32_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
inline void set32(std::string& s, std::size_t at, std::uint32_t v) {
  set16(s, at, v & 0xFFFF);
  set16(s, at + 2, v >> 16);
}
/// The field at `at`; 0 beyond the end.
inline std::uint16_t get16(std::string_view s, std::size_t at) {
  if (at + 2 > s.size()) return 0;
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8));
}
inline std::uint32_t get32(std::string_view s, std::size_t at) {
  return get16(s, at) | (static_cast<std::uint32_t>(get16(s, at + 2)) << 16);
}

}  // namespace vz::office::le
