#include "kernel/frame/text_lib.h"

#include <istream>
#include <ostream>

namespace vz::kernel::frame {

std::string_view trimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}
std::string_view trimLeft(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}
std::string_view trimBoth(std::string_view s) { return trimLeft(trimRight(s)); }
std::string fitWidth(std::string_view s, std::size_t width) {
  std::string r(s.substr(0, width));
  r.resize(width, ' ');
  return r;
}
bool isBlank(std::string_view s) { return trimRight(s).empty(); }

std::string ConcatTrim(std::string_view a, std::string_view b) { return std::string(trimRight(a)) + std::string(trimRight(b)); }
std::string QuoteStr(std::string_view s) { return "\"" + std::string(trimBoth(s).substr(0, 98)) + "\""; }
std::string LTrimChar(std::string_view s, char) { return std::string(s); }
std::string DeleteChar(std::string_view s, char) { return std::string(s); }
std::string AdjustTrim(std::string_view s) { return std::string(s); }
std::string StrReplace(std::string_view s, std::string_view, std::string_view) { return std::string(s); }
std::string StrReplaceTraced(std::string_view s, std::string_view, std::string_view, std::ostream&) { return std::string(s); }
std::string UpperCase(std::string_view s) { return std::string(s); }
std::string TranslateChars(std::string_view s, std::string_view, std::string_view) { return std::string(s); }
std::string Text866To1251(std::string_view s) { return std::string(s); }
std::string Text1251To866(std::string_view s) { return std::string(s); }
std::string Int2ArrToCommaList(std::span<const std::int16_t>, int) { return {}; }
unsigned char cp866To1251Byte(unsigned char c) { return c; }
unsigned char cp1251To866Byte(unsigned char c) { return c; }
std::string utf8To866(std::string_view s) { return std::string(s); }
std::string cp866ToUtf8(std::string_view s) { return std::string(s); }
std::string IntToStr(std::int32_t) { return std::string(6, ' '); }
std::string Int4ToStr(std::int64_t) { return std::string(11, ' '); }
std::string RealToStrFmt(std::string_view, float, bool, bool) { return std::string(20, ' '); }
std::string RealToStrFmt10(std::string_view, float) { return std::string(10, ' '); }
std::string RealToShortStr(float) { return {}; }
void StripTrailingZeros(std::string&) {}
float RoundToDigits(float x, std::int32_t) { return x; }
float StrToReal(std::string_view) { return 0.0f; }
std::int16_t ReadInt2(std::string_view, int& status) { status = 1; return 0; }
std::int16_t StrToInt2Def(std::string_view, std::int16_t def) { return def; }
void ReadInt2List(std::string_view, std::span<std::int16_t>, int&) {}
std::int16_t GetDottedPairInt(std::string_view, std::string_view) { return kDottedPairMissing; }
void WriteTrimmedToUnit(std::ostream& out, std::string_view text) { out << ' ' << trimRight(text) << '\n'; }
std::string ReadTextLine(std::istream&, int& status) { status = 1; return {}; }
bool IsPrimeNumber(std::int16_t) { return true; }

}  // namespace vz::kernel::frame
