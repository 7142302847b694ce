#pragma once
// The kernel's text operations and its conversions between numbers and texts.
//
// Kernel texts are code page 866 bytes in std::string; widths are byte widths.
// The kernel's texts are blank-padded and trailing blanks never count, so the
// operations whose classic result is a long working text return it without
// its padding; the ones whose width shapes an output (IntToStr 6, Int4ToStr 11,
// RealToStrFmt 20, RealToStrFmt10 10, fitWidth) return exactly that width.
// Every number is written and read with "." whatever the locale.

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace vz::kernel::frame {

// --- small helpers of our own -------------------------------------------
/// The text without its trailing blanks.
std::string_view trimRight(std::string_view s);
/// The text without leading and trailing blanks.
std::string_view trimBoth(std::string_view s);
/// The text without its leading blanks.
std::string_view trimLeft(std::string_view s);
/// The text blank-padded or cut to exactly `width` bytes.
std::string fitWidth(std::string_view s, std::size_t width);
/// True when the text holds nothing but blanks.
bool isBlank(std::string_view s);

// --- text operations -----------------------------------------------------
std::string ConcatTrim(std::string_view a, std::string_view b);
/// Trimmed (both ends) text, at most 98 bytes of it, between double quotes.
std::string QuoteStr(std::string_view s);
/// Trimmed text without its leading run of c.
std::string LTrimChar(std::string_view s, char c);
/// Trimmed text with every c removed.
std::string DeleteChar(std::string_view s, char c);
/// Leading blanks moved to the end (same length).
std::string AdjustTrim(std::string_view s);
/// Repeatedly replaces the first occurrence of `search` (all of it, trailing
/// blanks included) by `replacement`, searching from the start each time; at
/// most as many replacements as the text has bytes (so it always ends).
std::string StrReplace(std::string_view s, std::string_view search, std::string_view replacement);
/// The same, writing each step to `trace`.
std::string StrReplaceTraced(std::string_view s, std::string_view search, std::string_view replacement,
                             std::ostream& trace);
/// a-z to A-Z; every other byte (Cyrillic of 866 included) unchanged.
std::string UpperCase(std::string_view s);
/// Within the trimmed part, each byte found in `from` becomes the byte at the
/// same position of `to` (kept when `to` is shorter). Same length as s.
std::string TranslateChars(std::string_view s, std::string_view from, std::string_view to);
/// Bytes 128..255 of the trimmed part through the kernel's 866 -> 1251 table.
std::string Text866To1251(std::string_view s);
/// Bytes 128..255 of the trimmed part through the kernel's 1251 -> 866 table.
std::string Text1251To866(std::string_view s);
/// The first n values written with "(I6)" without leading blanks, joined by
/// ","; the list stops before the value that would pass 254 bytes.
std::string Int2ArrToCommaList(std::span<const std::int16_t> values, int n);

/// The byte tables themselves (index = byte - 128).
unsigned char cp866To1251Byte(unsigned char c);
unsigned char cp1251To866Byte(unsigned char c);

/// Exact conversions between UTF-8 and code page 866 (glibc iconv) for the
/// kernel's own texts: what cannot be converted becomes '?'.
std::string utf8To866(std::string_view s);
std::string cp866ToUtf8(std::string_view s);

// --- numbers to texts ----------------------------------------------------
/// "(I6)": right-aligned in 6 bytes.
std::string IntToStr(std::int32_t v);
/// "(I11)": right-aligned in 11 bytes.
std::string Int4ToStr(std::int64_t v);
/// A 20-byte field: x written with "(" + descriptor + ")" in its first
/// columns; blank when blankZero is set and |x| <= 4.0e-7, or when the value
/// did not fit (no decimal point) or the descriptor cannot write a real;
/// with `plus`, a "+" in the column before the number when there is room.
std::string RealToStrFmt(std::string_view descriptor, float x, bool blankZero, bool plus);
/// 10 bytes: x written with "(" + descriptor + ")" (asterisks when too wide).
std::string RealToStrFmt10(std::string_view descriptor, float x);
/// x written with "(F20.6)" without leading blanks and trailing zeros
/// ("12.5", "12", "0", "-0"); 20 asterisks when it does not fit.
std::string RealToShortStr(float x);
/// Blanks the trailing zeros of a number text, then a trailing ".".
void StripTrailingZeros(std::string& numberText);
/// x * 10^n rounded half away from zero, divided by 10^n (n clipped to 0..9).
float RoundToDigits(float x, std::int32_t n);

// --- texts to numbers (free format) --------------------------------------
constexpr float kStrToRealError = 3.4028235e38f;  ///< StrToReal of a text that is not a number
constexpr std::int16_t kNoListValue = -32767;     ///< ReadInt2List: entry that got no value
constexpr std::int16_t kDottedPairMissing = -32767;
constexpr std::int16_t kDottedPairBadValue = -333;

/// 0 for a blank text; the value read in free format; kStrToRealError when the
/// text cannot be read (also when it holds no value at all, only separators).
float StrToReal(std::string_view s);
/// The integer read in free format; status 0 when read, otherwise not 0
/// (value is then 0).
std::int16_t ReadInt2(std::string_view s, int& status);
std::int16_t StrToInt2Def(std::string_view s, std::int16_t def);
/// Fills `list` from the text (integers separated by blanks or commas); every
/// entry is first set to kNoListValue. Returns the count read (the size of the
/// list when it was filled); on another read error `count` keeps its value.
void ReadInt2List(std::string_view s, std::span<std::int16_t> list, int& count);
/// Value of ("KEY" . value) in a record text; kDottedPairMissing when the key
/// or the delimiters are missing, kDottedPairBadValue when not an integer.
std::int16_t GetDottedPairInt(std::string_view key, std::string_view record);

// --- lines on files ------------------------------------------------------
/// The trimmed text as one free-format line (a leading blank) and a line end.
void WriteTrimmedToUnit(std::ostream& out, std::string_view text);
/// One line (at most 20000 bytes kept, CR/LF removed). status 0 read, 1 end of
/// file, 2 read error; an empty or blank line gives "\0" followed by nothing.
std::string ReadTextLine(std::istream& in, int& status);

bool IsPrimeNumber(std::int16_t n);

}  // namespace vz::kernel::frame
