#pragma once
// The program's own number texts. Everything the workbench writes into its
// files (and into the kernel's) uses "." as decimal point whatever the user's
// locale, so nothing here goes through printf/strtod or the C/C++ locale:
// numbers are written with std::to_chars and read with std::from_chars.
// Also the small text, key=value and array helpers shared by the workbench.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vz::os {
class IniFile;
}

namespace vz::model {

using TIntArr = std::vector<std::int32_t>;
using TSingleArr = std::vector<float>;

/// The number and date format settings of the program (and, after
/// Restore_Program_FormatSettings, of the process).
struct TFormatSettings {
  int CurrencyFormat;
  int NegCurrFormat;
  char ThousandSeparator;
  char DecimalSeparator;
  int CurrencyDecimals;
  char DateSeparator;
  char TimeSeparator;
  char ListSeparator;
  std::string_view CurrencyString;
  std::string_view ShortDateFormat;
  std::string_view LongDateFormat;
  std::string_view TimeAMString;
  std::string_view TimePMString;
  std::string_view ShortTimeFormat;
  std::string_view LongTimeFormat;
  std::string_view ShortMonthNames[12];
  std::string_view LongMonthNames[12];
  std::string_view ShortDayNames[7];
  std::string_view LongDayNames[7];
  int TwoDigitYearCenturyWindow;
  bool operator==(const TFormatSettings&) const = default;
};

inline constexpr TFormatSettings PROGRAM_FormatSettings = {
    1,
    5,
    ',',
    '.',
    2,
    '.',
    ':',
    ',',
    "$",
    "dd.mm.yyyy",
    "dd\" \"mmmm\" \"yyyy",
    "AM",
    "PM",
    "hh:nn",
    "hh:nn:ss",
    {"Янв", "Фев", "Мар", "Апр", "Май", "Июн", "Июл", "Авг", "Сен", "Окт", "Ноя", "Дек"},
    {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
     "December"},
    {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
    {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
    50,
};

/// The process-wide default settings the routines below use. They start as
/// PROGRAM_FormatSettings; nothing but Restore_Program_FormatSettings changes them.
const TFormatSettings& processFormatSettings();
void Restore_Program_FormatSettings();

// ---- number to text -------------------------------------------------------

/// Picture formatting ("0" and "#" digits, "." decimal point, "," grouping,
/// "E+00" exponent, quoted literals, up to three ";"-separated sections for
/// positive, negative and zero values). Rounds half away from zero.
/// A value whose picture would leave no digit at all gives "0".
std::string FloatToStrVOR(double value, std::string_view picture = "#.##");

/// At least one digit before the point and exactly `decimals` after it
/// (decimals <= 0: no point); decimals above 51 are taken as 51.
std::string GetFloatStr(float value, int decimals = 2);

/// "%<width>.<decimals>f": fixed notation right-aligned in `width`. With
/// `plus` and a value above 0 the last blank becomes "+" (none when no blank).
std::string FloatToFixedStr(float value, int width, int decimals, bool plus = false);

/// Items 0..lastIndex joined by ", "; empty when lastIndex < 0. A lastIndex
/// beyond the array stops at its end.
std::string ArrToStr(const TIntArr& arr, int lastIndex);

/// Fixed notation with exactly `decimals` digits after the point (no grouping,
/// no padding), rounding half away from zero; the building block of the writers.
std::string formatFixed(double value, int decimals);

// ---- text to number -------------------------------------------------------

/// Strict readers: the whole text (blanks around it allowed) must be a number.
std::optional<double> parseReal(std::string_view text);
std::optional<std::int32_t> parseInt32(std::string_view text);

/// 0 for an empty or blank text; the default for a text that is not a number.
double GetFloatFromStr(std::string_view text, double defaultValue);
std::int32_t GetIntFromStr(std::string_view text, std::int32_t defaultValue);

/// Cuts at `separator`, trims each piece, skips pieces holding "*", reads the
/// rest as integers and stops at the first one that is not (or is 2147483647).
TIntArr StrToIntArr(std::string_view text, std::string_view separator = ",");

// ---- texts ----------------------------------------------------------------

std::string trimBlanks(std::string_view s);  ///< blanks and control characters at both ends

/// "12.500" -> "12.5", "12.000" -> "12", "100" stays "100".
std::string TrimTailingZerros(std::string_view s, std::string_view decimalMark = ".");
std::string LeftPad(std::string_view s, int width, char pad = ' ');
std::string _1(std::string_view s);  ///< first byte as a text
std::string GetKey(std::string_view line);
std::string GetValue(std::string_view line);
std::string GetValueByNameAndValue(std::string_view line, std::string_view defaultValue);
/// Empty fields of a comma list become blank fields: ",,," -> ", , ,".
std::string Expand_QUOTA_QUOTA(std::string_view s);
/// Lines joined with "+_EOL_+"; optionally converted to code page 866.
std::string ConversionStringListToStringWith_char13(const std::vector<std::string>& lines, bool to866 = false);
/// CR LF and lone CR become LF, optionally converted from 866; appended as one item.
void ConversionStringToStringList(std::string_view text, std::vector<std::string>& lines, bool from866 = false);

/// Upper-cases the Latin letters only; every other byte stays as it is.
std::string upperLatin(std::string_view s);
/// Cuts a UTF-8 text to at most `maxChars` characters, never inside a character.
std::string cutToChars(std::string_view s, std::size_t maxChars);

// ---- arrays ---------------------------------------------------------------

int AddToIntArr(TIntArr& arr, std::int32_t value);
int AddToSingleArr(TSingleArr& arr, float value);
/// The sorts take a count; a count beyond the arrays is cut to their length.
void SortIntArr(TIntArr& arr, int n);
void SortIntArrWithPairArr(TIntArr& arr, TIntArr& pair, int n);
void SortFloatArrWithIntArr(TSingleArr& arr, TIntArr& pair, int n);
void SortFloatArrGetIndexArr(TSingleArr& arr, TIntArr& index, int n);
/// Lowest index in [first, last] holding the value, or -65535; a last index of
/// -65535 means the array's end. Bounds are clamped to the array.
int IndexOfIntInArr(std::int32_t value, const TIntArr& arr, int first = 0, int last = -65535);
int IndexOfIntInArr_1based(std::int32_t value, const TIntArr& arr, int first = 0, int last = -65535);

// ---- Format: "%" [index ":"] ["-"] [width] ["." precision] type -------------------
// Types d u x (integers), f e g n m (reals; integers are taken too), s (texts);
// "*" takes a width or precision from the arguments; "%%" is "%". Always "." as
// decimal point. Width and precision of texts count characters, not bytes.

/// One argument of Format.
class FormatArg {
 public:
  FormatArg(int v) : m_value(static_cast<long long>(v)) {}
  FormatArg(long v) : m_value(static_cast<long long>(v)) {}
  FormatArg(long long v) : m_value(v) {}
  FormatArg(unsigned v) : m_value(static_cast<long long>(v)) {}
  FormatArg(double v) : m_value(v) {}
  FormatArg(float v) : m_value(static_cast<double>(v)) {}
  FormatArg(const char* v) : m_value(std::string(v ? v : "")) {}
  FormatArg(std::string v) : m_value(std::move(v)) {}
  FormatArg(std::string_view v) : m_value(std::string(v)) {}
  const std::variant<long long, double, std::string>& value() const { return m_value; }

 private:
  std::variant<long long, double, std::string> m_value;
};

/// The formatted text, or nullopt when the format does not fit its arguments
/// (`error`, when given, says why).
std::optional<std::string> tryFormat(std::string_view format, const std::vector<FormatArg>& args,
                                     std::string* error = nullptr);
/// The formatted text; on a format error "System Msg Format ERROR! ", a line
/// break and the unformatted format text (what the message routines show).
std::string Format(std::string_view format, const std::vector<FormatArg>& args);

// ---- messages that take a format (the dialog service with Format) -------------

int MessageDlgFmt_and_LOG(std::string_view format, const std::vector<FormatArg>& args, int kind, std::uint32_t buttons,
                          int seconds);
int ShowErrCodeMsgFmt_and_LOG(std::string_view format, const std::vector<FormatArg>& args, bool showCode);
int AskYesNoRetryMsgFmt(std::string_view format, const std::vector<FormatArg>& args);
/// Keeps a formatted message for later display (see the dialog service).
std::string VNVX_SET_LASTERROR(std::string_view format, const std::vector<FormatArg>& args, int kind = 1);

// ---- INI sections ---------------------------------------------------------

/// Erases `section` in the target and copies every key=value line of the
/// source's section into it; true when the source section had a line.
bool Copy_IniSection(std::string_view section, const os::IniFile& source, os::IniFile& target);

}  // namespace vz::model
