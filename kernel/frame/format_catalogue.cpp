/*
 * Loads a text catalogue of edit formats, finds them by group and number, and turns values into
 * lines for a log and a message channel. LoadFOUTFormats fills one process-wide catalogue, a
 * joined text with entries that point into it, so it has to run before the lookups can find
 * anything. FOUT cuts a format's text out, writeKey parses it anew on each call and applies the
 * values, and an unknown key gives a line naming the key. The print routines hand lines to
 * installed sinks or, without them, to the standard streams.
 */
#include "kernel/frame/format_catalogue.h"

#include "kernel/frame/format_keys.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/text_lib.h"

#include <fstream>
#include <iostream>

namespace vz::kernel::frame {

namespace {

// One header of the catalogue. Positions are inclusive: after a first format of 10 bytes the next
// starts at 11. A format whose only lines are blank gets an end one below its start, which FOUT
// reads as empty text.
struct FormatEntry {
  std::int16_t group = 0;
  std::int16_t number = 0;
  int start = -1;  ///< 1-based position of the first byte in the text store, -1 until the text begins
  int end = -1;    ///< 1-based position of the last byte
};

struct Catalogue {
  std::vector<FormatEntry> entries;
  std::string text;   ///< texts of all formats, one after the other
  std::string error;  ///< loader messages, each ended by '\r'
};

Catalogue& store() {
  static Catalogue c;
  return c;
}

// Keeps the joined messages within 255 bytes: once they are full, later ones are cut off, though
// the loader still counts them.
void appendError(std::string& error, const std::string& message) {
  error = std::string(trimRight(error)) + message + '\r';
  if (error.size() > 255) error.resize(255);
}

// A text that does not read as a number counts as 0, whatever the reader left in the variable.
std::int16_t freeNumber(std::string_view text) {
  std::int16_t v = 0;
  FreeReader r(text);
  if (r.read(v) != kReadOk) v = 0;
  return v;
}

}  // namespace

void clearFOUTFormats() {
  Catalogue& c = store();
  c.entries.clear();
  c.text.clear();
  c.error.clear();
}

int FOUTFormatCount() { return static_cast<int>(store().entries.size()); }
const std::string& FOUTErrorText() { return store().error; }

// Keys come in file order, with duplicates and formats without text included.
std::vector<std::pair<std::int32_t, std::int32_t>> FOUTKeys() {
  std::vector<std::pair<std::int32_t, std::int32_t>> keys;
  for (const FormatEntry& e : store().entries) keys.emplace_back(e.group, e.number);
  return keys;
}

// Returns the number of errors found, or -1 when the file cannot be opened or read. Entries loaded
// before a format error stay usable; reading gives up at the sixth error.
std::int16_t LoadFOUTFormats(std::string_view path) {
  clearFOUTFormats();
  Catalogue& c = store();
  std::ifstream in{std::string(path), std::ios::binary};
  if (!in) {
    c.error = "READ FILE ERROR: " + std::string(trimRight(path));
    if (c.error.size() > 255) c.error.resize(255);
    return -1;
  }
  int errors = 0;
  std::int16_t group = 0;
  std::size_t running = 0;
  std::string raw;
  while (errors < 6 && std::getline(in, raw)) {
    // The stream is binary, so the CR of a CR LF line end is still there and would otherwise
    // become part of the format text.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const std::string_view line = std::string_view(raw).substr(0, 254);
    if (line.substr(0, 6) == "@LEVEL") {
      group = freeNumber(line.substr(6));
      continue;
    }
    if (line.size() >= 6 && line[0] == 'F' && line[5] == '#') {
      if (c.entries.size() >= toSize(kMaxFOUTFormats)) {
        ++errors;
        appendError(c.error, "max_FORMATS:" + editInteger(static_cast<std::int64_t>(c.entries.size()), 6));
        break;
      }
      c.entries.push_back({group, freeNumber(line.substr(1, 4)), -1, -1});
      continue;
    }
    const std::string_view t = trimRight(line);
    // Checked before the append, so the store never grows past the limit; the line that would
    // cross it is dropped whole and loading ends.
    if (running + t.size() > toSize(kMaxFOUTTextLength)) {
      ++errors;
      appendError(c.error, "max_ALL_FMT:" + editInteger(static_cast<std::int64_t>(running + t.size()), 11));
      break;
    }
    if (c.entries.empty()) continue;  // text before the first header belongs to no format
    FormatEntry& e = c.entries.back();
    // Only the first text line sets the start; further lines extend the same format, joined
    // without a separator and without their trailing blanks.
    if (e.start == -1) e.start = static_cast<int>(running) + 1;
    c.text += t;
    running += t.size();
    e.end = static_cast<int>(running);
    const int length = e.end - e.start + 1;
    // Counted again for each further line of the same format. The text is kept whole here and cut
    // to the limit in FOUT.
    if (length > kMaxFOUTFormatLength) {
      ++errors;
      appendError(c.error, "max_FOUT_Len:" + editInteger(length, 6));
    }
  }
  // A read error, unlike the end of the file, discards what was loaded, so that half a catalogue
  // is not used. The clearing also empties the error text, hence the message is set after it.
  if (in.bad()) {
    clearFOUTFormats();
    c.error = "READ FILE ERROR: " + std::string(trimRight(path));
    if (c.error.size() > 255) c.error.resize(255);
    return -1;
  }
  // Reports headers that no text line followed, within the same limit of six errors.
  for (const FormatEntry& e : c.entries) {
    if (errors >= 6) break;
    if (e.start != -1) continue;
    ++errors;
    appendError(c.error, "err_FORMAT:@LEVEL:" + editInteger(e.group, 6) + " Format:" + editInteger(e.number, 6));
  }
  return static_cast<std::int16_t>(errors);
}

namespace {

// With duplicate keys the first one in the file wins.
const FormatEntry* findEntry(std::int32_t group, std::int32_t number) {
  for (const FormatEntry& e : store().entries)
    if (e.group == group && e.number == number) return &e;
  return nullptr;
}

std::string fallbackText(std::int32_t group, std::int32_t number) {
  return "(1x, FOUT ERROR: " + editInteger(group, 11) + " : " + editInteger(number, 11) + ")";
}

}  // namespace

bool hasFOUT(std::int32_t group, std::int32_t number) { return findEntry(group, number) != nullptr; }

// Returns the first problem found, or an empty text when every shipped key is present and parses.
// Presence is tested first because FOUT answers a missing key with a fallback text.
std::string missingFOUTFormats() {
  for (const auto& [group, number] : kShippedFormatKeys) {
    const std::string key = std::to_string(group) + "," + std::to_string(number);
    if (!hasFOUT(group, number)) return utf8To866("нет формата " + key + ": файл обрезан или поврежден");
    if (!EditFormat::parse(FOUT(group, number)).ok()) return utf8To866("формат " + key + " испорчен: файл поврежден");
  }
  return {};
}

std::string FOUT(std::int32_t group, std::int32_t number) {
  const FormatEntry* e = findEntry(group, number);
  if (!e) return fallbackText(group, number);
  // Substr counts from 0: start 11 and end 30 give 20 bytes from offset 10.
  if (e->start < 1 || e->end < e->start) return {};
  const std::size_t len = std::min(toSize(e->end - e->start + 1), toSize(kMaxFOUTFormatLength));
  return store().text.substr(toSize(e->start - 1), len);
}

namespace {

WriteResult writeKey(std::int32_t group, std::int32_t number, const FmtValues& values) {
  const EditFormat fmt = EditFormat::parse(FOUT(group, number));
  if (!fmt.ok()) {
    // An unknown key, or a catalogue text that is no format: a line that
    // names the key instead of a silent blank.
    WriteResult r;
    r.lines.push_back(" FOUT ERROR: " + editInteger(group, 11) + " : " + editInteger(number, 11));
    r.error = fmt.error();
    return r;
  }
  return writeFormatted(fmt, values);
}

// Keeps the first record only, fitted to the line width; FOUT_Records returns all of them uncut.
// There must be at least one record for front().
std::string keyLine(std::int32_t group, std::int32_t number, const FmtValues& values) {
  return fitWidth(writeKey(group, number, values).lines.front(), kFOUTLineWidth);
}

}  // namespace

std::string FOUT_Line(std::int32_t group, std::int32_t number) { return keyLine(group, number, {}); }
std::string FOUT_Line(std::int32_t group, std::int32_t number, std::string_view text) {
  return keyLine(group, number, {FmtValue::A(text)});
}
std::string FOUT_Line(std::int32_t group, std::int32_t number, std::int32_t value) {
  return keyLine(group, number, {FmtValue::I(value)});
}
std::string FOUT_Line(std::int32_t group, std::int32_t number, float value) {
  return keyLine(group, number, {FmtValue::R(value)});
}
// The first non-null pointer decides, in the order text, integer, real; the others are ignored.
std::string FOUT_Line(std::int32_t group, std::int32_t number, const std::string* text, const std::int32_t* integer,
                      const float* real) {
  if (text) return FOUT_Line(group, number, std::string_view(*text));
  if (integer) return FOUT_Line(group, number, *integer);
  if (real) return FOUT_Line(group, number, *real);
  return FOUT_Line(group, number);
}

std::vector<std::string> FOUT_Records(std::int32_t group, std::int32_t number, const FmtValues& values) {
  return writeKey(group, number, values).lines;
}

// --- print routines ----------------------------------------------------------

namespace {

// An empty sink means standard output for the log and standard error for messages. Mode 0 silences
// printS_MSG, but not a direct writeMessageLine.
struct PrintState {
  PrintSinks sinks;
  int msgMode = 0;
};

PrintState& printState() {
  static PrintState s;
  return s;
}

}  // namespace

void setPrintSinks(PrintSinks sinks) { printState().sinks = std::move(sinks); }
void setPrintMsgMode(int mode) { printState().msgMode = mode; }
int printMsgMode() { return printState().msgMode; }

void writeLogLine(std::string_view line) {
  if (printState().sinks.log) printState().sinks.log(line);
  else std::cout << line << '\n';
}

void writeMessageLine(std::string_view line) {
  if (printState().sinks.message) printState().sinks.message(line);
  else std::cerr << line << '\n';
}

// A blank text still makes a log line but no message line.
void printS(std::string_view text) {
  writeLogLine(FreeLine().text(trimRight(text)).line());
  if (!isBlank(text)) printS_MSG(text);
}
void printS2(std::string_view a, std::string_view b) {
  printS(a);
  printS(b);
}
void printS3(std::string_view a, std::string_view b, std::string_view c) {
  printS(a);
  printS(b);
  printS(c);
}

void printS_MSG(std::string_view text) {
  if (printState().msgMode != 0) writeMessageLine(trimRight(text));
}
void printS_MSG2(std::string_view a, std::string_view b) {
  printS_MSG(a);
  printS_MSG(b);
}
void printS_MSG3(std::string_view a, std::string_view b, std::string_view c) {
  printS_MSG(a);
  printS_MSG(b);
  printS_MSG(c);
}

namespace {

// The mark is a 12-byte text: the mark letter and the number without its
// leading blanks; 0 closes the drawing with "@0".
void drawMark(char mark, std::int32_t n) {
  if (n == 0) {
    writeLogLine(FreeLine().text("@0").line());
    return;
  }
  // Width 11 holds the longest 32-bit number with its sign, so with the mark it just fits 12
  // bytes; '$' and 7 give "$7".
  const std::string text = std::string(1, mark) + std::string(trimLeft(editInteger(n, 11)));
  writeLogLine(FreeLine().text(fitWidth(text, 12)).line());
}

}  // namespace

void PrintTextDrawMark(std::int32_t n) { drawMark('$', n); }
void PrintCanvasDrawMark(std::int32_t n) { drawMark('@', n); }

// Progress texts are the formats of group 7; they go to the message channel only, and only while
// the message mode is not 0.
void printProgressLine(std::int32_t number) { printS_MSG(FOUT_Line(7, number)); }
void printProgressLine(std::int32_t number, std::int32_t value) { printS_MSG(FOUT_Line(7, number, value)); }
void printProgressLine(std::int32_t number, std::string_view text) { printS_MSG(FOUT_Line(7, number, text)); }

}  // namespace vz::kernel::frame
