#include "workbench/os/codepage.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace vz::os {

const char* codePageName(CodePage cp) {
  switch (cp) {
    case CodePage::Cp866:
      return "CP866";
    case CodePage::Cp1251:
      return "CP1251";
    case CodePage::Utf8:
      break;
  }
  return "UTF-8";
}

namespace {

// Length of the source character starting at p, so that a lenient conversion
// skips a whole UTF-8 sequence, not one byte of it.
size_t sourceCharLength(const char* p, size_t left, CodePage from) {
  if (from != CodePage::Utf8 || left == 0) return 1;
  unsigned char c = static_cast<unsigned char>(*p);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  return n > left ? left : n;
}

// Runs iconv over the whole text; `lenient` replaces what cannot be converted.
std::optional<std::string> run(std::string_view text, CodePage from, CodePage to, bool lenient, char replacement,
                               std::string* error) {
  if (from == to && !lenient) return std::string(text);
  iconv_t cd = iconv_open(codePageName(to), codePageName(from));
  if (cd == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr): iconv_open's failure value
    if (error)
      *error = std::string("Преобразование кодировки недоступно: ") + codePageName(from) + " -> " + codePageName(to);
    return std::nullopt;
  }
  std::string out;
  out.reserve(text.size() * 2 + 8);
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char buf[1024];
  while (inLeft > 0) {
    char* o = buf;
    size_t oLeft = sizeof buf;
    size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    out.append(buf, static_cast<size_t>(o - buf));
    if (r != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: a character that has no mapping or is broken.
    if (!lenient) {
      if (error)
        *error = "Символ без соответствия в кодировке " + std::string(codePageName(to)) + " в позиции " +
                 std::to_string(text.size() - inLeft);
      iconv_close(cd);
      return std::nullopt;
    }
    size_t skip = sourceCharLength(in, inLeft, from);
    in += skip;
    inLeft -= skip;
    out.push_back(replacement);
  }
  char* o = buf;
  size_t oLeft = sizeof buf;
  iconv(cd, nullptr, nullptr, &o, &oLeft);
  out.append(buf, static_cast<size_t>(o - buf));
  iconv_close(cd);
  return out;
}

}  // namespace

std::optional<std::string> convertCodePage(std::string_view text, CodePage from, CodePage to, std::string* error) {
  return run(text, from, to, false, '?', error);
}

std::string convertCodePageOr(std::string_view text, CodePage from, CodePage to, char replacement) {
  auto r = run(text, from, to, true, replacement, nullptr);
  return r ? *r : std::string(text);
}

}  // namespace vz::os
