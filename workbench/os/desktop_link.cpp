/*
 * Recognises programs and links by the first bytes of a file and reads the command out of a
 * .desktop file. The detailed kind is found by a chain of signature tests, and the program-or-link
 * answer is a coarser grouping of that result. Failures come back as an empty string or as one of
 * the kinds for absent and unrecognised files.
 */
#include "workbench/os/desktop_link.h"

#include <array>
#include <cstring>
#include <fstream>
#include <string_view>

namespace vz::os {

namespace {

// Control characters are cut as well as blanks, so the CR of a CRLF line goes too. The unsigned
// casts keep UTF-8 bytes from comparing as negative and being trimmed.
std::string trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

bool sameAsciiNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

constexpr unsigned char kElf64[7] = {0x7F, 0x45, 0x4C, 0x46, 0x02, 0x01, 0x01};
constexpr unsigned char kWinLnk[7] = {0x4C, 0x00, 0x00, 0x00, 0x01, 0x14, 0x02};
// The 15-character "[Desktop Entry]" must therefore start at offset 6 or earlier to be recognised.
constexpr std::size_t kHeadSize = 21;

}  // namespace

std::string GetFileNameFromLink(const std::string& linkFileName) {
  std::ifstream in(linkFileName, std::ios::binary);
  if (!in) return "";
  std::string line, section;
  while (std::getline(in, line)) {
    const std::string t = trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '#') continue;
    if (t.front() == '[') {
      const auto close = t.find(']');
      // For "[Desktop Entry]" the bracket is at 14, so 13 characters are taken; without a bracket
      // the rest of the line is the name.
      section = trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      continue;
    }
    if (!sameAsciiNoCase(section, "Desktop Entry")) continue;
    const auto eq = t.find('=');
    if (eq == std::string::npos || !sameAsciiNoCase(trim(t.substr(0, eq)), "Exec")) continue;
    std::string value = trim(t.substr(eq + 1));
    // Only a pair enclosing the whole value is removed: "/opt/a" %f with a quoted path keeps its
    // quotes. The size test stops a lone quote from matching itself.
    if (value.size() >= 2 &&
        ((value.front() == '"' && value.back() == '"') || (value.front() == '\'' && value.back() == '\'')))
      value = value.substr(1, value.size() - 2);
    return value;
  }
  return "";
}

TwinEXE_linEXP_winLNK_linLNK Get_winEXE_linELF_winLNK_linDESKTOP_Kind(const std::string& fileName) {
  using K = TwinEXE_linEXP_winLNK_linLNK;
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return K::absent_;
  std::array<char, kHeadSize> head{};
  in.read(head.data(), head.size());
  if (static_cast<std::size_t>(in.gcount()) < kHeadSize) return K::badfile_;
  const std::string_view raw(head.data(), head.size());
  // The text ends at the first zero byte. The ELF signature has no zeros and can be compared
  // within it, while the shortcut signature has them and is compared with the raw head below.
  const std::string_view text = raw.substr(0, raw.find('\0'));
  if (text.rfind("MZ", 0) == 0 && head[4] == 3) return K::winEXE_;
  if (text.size() >= sizeof kElf64 && std::memcmp(text.data(), kElf64, sizeof kElf64) == 0) return K::linELF_;
  if (text.find("[Desktop Entry]") != std::string_view::npos) return K::linDESKTOP_;
  if (std::memcmp(head.data(), kWinLnk, sizeof kWinLnk) == 0) return K::winLNK_;
  return K::badfile_;
}

TAPP_LNK Get_APP_LNK_Kind(const std::string& fileName) {
  switch (Get_winEXE_linELF_winLNK_linDESKTOP_Kind(fileName)) {
    case TwinEXE_linEXP_winLNK_linLNK::winEXE_:
    case TwinEXE_linEXP_winLNK_linLNK::linELF_:
      return TAPP_LNK::APP_;
    case TwinEXE_linEXP_winLNK_linLNK::winLNK_:
    case TwinEXE_linEXP_winLNK_linLNK::linDESKTOP_:
      return TAPP_LNK::LNK_;
    default:
      return TAPP_LNK::unknown_;
  }
}

}  // namespace vz::os
