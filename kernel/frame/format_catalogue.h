#pragma once
// The format catalogue "ZUROZAD13.FMT" and the kernel's plain print routines.
//
// Catalogue file: "@LEVEL<n>" sets the current group; "F<nnnn>#" (number in
// columns 2-5, "#" in column 6) opens the format (group, number); every other
// line adds its text without trailing blanks to the format opened last, the
// lines joined without separator. Limits: 200 formats, 1320 bytes a format,
// 31999 bytes in all. Lines that cannot be used (text before the first header,
// a header or "@LEVEL" whose number cannot be read) are not counted as errors
// (the number then reads as 0).
//
// The print routines write through two line sinks that the start-up connects
// to the report (the log) and to the message file of the run; until then the
// log is standard output and the message file standard error.

#include "kernel/frame/edit_format.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vz::kernel::frame {

constexpr int kMaxFOUTFormats = 200;
constexpr int kMaxFOUTFormatLength = 1320;
constexpr int kMaxFOUTTextLength = 31999;
constexpr int kFOUTLineWidth = 132;
constexpr const char* kFormatCatalogueName = "ZUROZAD13.FMT";

/// Loads the catalogue (replacing what was loaded). 0 loaded; -1 the file
/// cannot be opened or read; 1..6 the number of errors found (see
/// FOUTErrorText).
std::int16_t LoadFOUTFormats(std::string_view path);
/// Why the catalogue loaded is not the whole shipped one: the first key of
/// kShippedFormatKeys it lacks, or the first whose text is no format (code
/// page 866). Empty when every key is there and reads.
std::string missingFOUTFormats();
/// The loader's messages, each ended by '\r' (at most 255 bytes).
const std::string& FOUTErrorText();
/// Empties the catalogue (start-up and test fixtures).
void clearFOUTFormats();
/// Number of formats loaded.
int FOUTFormatCount();
/// The keys loaded, in file order.
std::vector<std::pair<std::int32_t, std::int32_t>> FOUTKeys();

/// The format text of a key (without padding); for an unknown key
/// "(1x, FOUT ERROR: " + group in 11 columns + " : " + number in 11 + ")".
std::string FOUT(std::int32_t group, std::int32_t number);
/// True when the key is loaded.
bool hasFOUT(std::int32_t group, std::int32_t number);

/// The format of the key applied to no value / one value; the first line of
/// the output, blank-padded or cut to 132 bytes. For an unknown key (or a
/// catalogue text that is no format) the line shows " FOUT ERROR:" with the
/// key, so that the report names what is missing.
std::string FOUT_Line(std::int32_t group, std::int32_t number);
std::string FOUT_Line(std::int32_t group, std::int32_t number, std::string_view text);
std::string FOUT_Line(std::int32_t group, std::int32_t number, std::int32_t value);
std::string FOUT_Line(std::int32_t group, std::int32_t number, float value);
inline std::string FOUT_Line(std::int32_t group, std::int32_t number, const char* text) {
  return FOUT_Line(group, number, std::string_view(text));
}
inline std::string FOUT_Line(std::int32_t group, std::int32_t number, double value) {
  return FOUT_Line(group, number, static_cast<float>(value));
}
/// The optional values as the classic call takes them: the first given of
/// text, integer, real is formatted, the others are ignored.
std::string FOUT_Line(std::int32_t group, std::int32_t number, const std::string* text, const std::int32_t* integer,
                      const float* real);
/// All lines (records) that the key's format writes for a list of values,
/// exactly as the format writes them; for records and report tables.
std::vector<std::string> FOUT_Records(std::int32_t group, std::int32_t number, const FmtValues& values);

// --- print routines --------------------------------------------------------
struct PrintSinks {
  std::function<void(std::string_view)> log;      ///< one line to the report
  std::function<void(std::string_view)> message;  ///< one line to the message file
};
/// Connects the sinks; an empty function restores the default stream.
void setPrintSinks(PrintSinks sinks);
/// Whether printS_MSG writes (option PRINTMSGMODE not 0); the options reader sets it.
void setPrintMsgMode(int printMsgMode);
int printMsgMode();
/// A raw line to the log / message file, as given (no blank added).
void writeLogLine(std::string_view line);
void writeMessageLine(std::string_view line);

/// " " + trimmed text to the log; a text that is not blank also to printS_MSG.
void printS(std::string_view text);
void printS2(std::string_view a, std::string_view b);
void printS3(std::string_view a, std::string_view b, std::string_view c);
/// In message-file mode, the trimmed text as one line (no leading blank).
void printS_MSG(std::string_view text);
void printS_MSG2(std::string_view a, std::string_view b);
void printS_MSG3(std::string_view a, std::string_view b, std::string_view c);

/// The marks around drawings in the log: " $-1" + blanks to 12 bytes after
/// the mark for n = -1, " @0" for n = 0.
void PrintTextDrawMark(std::int32_t n);
void PrintCanvasDrawMark(std::int32_t n);

/// A progress line: FOUT_Line(7, number, ...) to printS_MSG.
void printProgressLine(std::int32_t number);
void printProgressLine(std::int32_t number, std::int32_t value);
void printProgressLine(std::int32_t number, std::string_view text);

}  // namespace vz::kernel::frame
