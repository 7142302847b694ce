#pragma once
// Byte and text helpers the office codecs share with the result comparison:
// the CRC-32 of ZIP and a letter-case fold of UTF-8 texts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vz::office {

/// The standard reflected CRC-32 of ZIP and zlib; 0 for no bytes.
std::uint32_t CRC32_Of_Bytes(const unsigned char* bytes, std::size_t count);
/// The UTF-8 text with every letter in lower case (invalid bytes kept).
std::string utf8LowerCase(std::string_view text);

}  // namespace vz::office
