#pragma once
// The kernel's own INI reader for its options file. `LoadIniSection` reads
// the file once and stores the lines of one named section into a single text;
// the getters then look keys up in that text. The rules are the kernel's own
// (they differ from the workbench's INI class):
//  - a line is cut at its first ";" (a ";" in the first column drops the
//    line), blank lines are skipped, trailing blanks never count;
//  - a section header starts in the first column and ends with "]";
//  - a key starts in the first column and is followed directly by "=";
//  - names and keys are matched byte for byte (case counts);
//  - the first occurrence of a key in the first copy of its section wins.
//
// Stored text layout: a kept header is stored as NUL, the header line and the
// byte 255; every other kept line as its text and the byte 255; one NUL ends
// the text. Lines before the first header are kept too (they belong to no
// section). Lines and values are kept whole: neither the store nor a value has
// a length limit, so a long option is never silently cut here.

#include <string>
#include <string_view>

namespace vz::kernel::frame {

/// Ends every stored line.
inline constexpr char kIniLineEnd = '\xFF';

/// Stores the lines of `section` of the file `path` (and the lines before its
/// first header) into `stored`. Returns the number of characters stored before
/// the ending NUL, or -1 when the file cannot be opened (then `stored` and the
/// remembered path are left as they were). A read error in the middle of the
/// file counts as its end.
long LoadIniSection(const std::string& path, std::string& stored, std::string_view section);

/// The path of the last file that LoadIniSection opened.
const std::string& LastIniPath();

/// The value of `key` in `section` of the stored text (whole, blanks after "="
/// included), or `def` when the section or the key is not there.
std::string GetIniString(std::string_view stored, std::string_view section, std::string_view key, std::string_view def);

/// The value read as a 16-bit integer (edit descriptor I6 over the first 20
/// characters: only the first 6 count, blanks inside are ignored). A missing
/// key, the value "*", an unreadable value or one outside -32768..32767 give
/// `def`; an empty value gives 0.
int GetIniInt(std::string_view stored, std::string_view section, std::string_view key, int def);

/// The value read as a 32-bit real (edit descriptor F19.4 over the first 20
/// characters; a value without "." gets ".0" so that it is not scaled by the
/// implied decimals). Missing, "*" or unreadable give `def`; empty gives 0.
float GetIniReal(std::string_view stored, std::string_view section, std::string_view key, float def);

}  // namespace vz::kernel::frame
