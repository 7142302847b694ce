#include "kernel/frame/kernel_ini.h"

#include "kernel/frame/edit_format.h"
#include "kernel/frame/file_read_stream.h"
#include "kernel/frame/ini_value.h"

#include <fstream>

namespace vz::kernel::frame {

namespace {

std::string g_lastPath;

std::string_view trimRight(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

bool isBlank(std::string_view s) { return trimRight(s).empty(); }

// One line of the file: ends at LF, CR or CR LF. False at the end of the file
// (or on a read error, which counts as the end).
bool readLine(std::istream& in, std::string& line) {
  line.clear();
  bool any = false;
  // The characters straight from the stream's buffer: a get() of the stream
  // for each would check the stream anew every time. The stream's state
  // ends as get() and peek() would leave it.
  if (!in.good()) {
    in.setstate(std::ios::failbit);
    return false;
  }
  std::streambuf& buf = *in.rdbuf();
  constexpr int kEnd = std::char_traits<char>::eof();
  for (;;) {
    const int c = buf.sbumpc();
    if (c == kEnd) {
      in.setstate(std::ios::eofbit | std::ios::failbit);
      return any;
    }
    any = true;
    if (c == '\n') return true;
    if (c == '\r') {
      const int next = buf.sgetc();
      if (next == '\n') buf.sbumpc();
      else if (next == kEnd) in.setstate(std::ios::eofbit);
      return true;
    }
    // A NUL would end a stored section early; it is no part of a text.
    line.push_back(c == 0 ? ' ' : static_cast<char>(c));
  }
}

// The name of a header line: the text between its "[" and its last non-blank
// character (the closing "]").
std::string_view headerName(std::string_view line) {
  const std::string_view t = trimRight(line);
  if (t.size() < 2) return {};
  return t.substr(1, t.size() - 2);
}

}  // namespace

long LoadIniSection(const std::string& path, std::string& stored, std::string_view section) {
  // The options file is read once for each of its sections: a plain file
  // comes from the copy of its bytes, anything else is opened as it is.
  FileReadStream source(path);
  std::istream& in = source.stream();
  if (!in) return -1;
  g_lastPath = path;
  const std::string_view wanted = trimRight(section);

  std::string text;
  std::string line;
  bool taking = true;  // lines before the first header are kept
  while (readLine(in, line)) {
    if (isBlank(line)) continue;
    const std::size_t semi = line.find(';');
    if (semi == 0) continue;
    if (semi != std::string::npos) line.resize(semi);
    if (!line.empty() && line[0] == '[') {
      taking = trimRight(headerName(line)) == wanted;
      if (taking) {
        text.push_back('\0');
        text.append(trimRight(line));
        text.push_back(kIniLineEnd);
      }
      continue;
    }
    if (!taking) continue;
    text.append(trimRight(line));
    text.push_back(kIniLineEnd);
  }
  const long count = static_cast<long>(text.size());
  text.push_back('\0');
  stored = std::move(text);
  return count;
}

const std::string& LastIniPath() { return g_lastPath; }

std::string GetIniString(std::string_view stored, std::string_view section, std::string_view key,
                         std::string_view def) {
  const std::string_view wanted = trimRight(section);
  // The first stored header of the section: it follows a NUL.
  std::size_t start = std::string_view::npos;
  for (std::size_t p = stored.find('\0'); p != std::string_view::npos; p = stored.find('\0', p + 1)) {
    const std::size_t end = stored.find(kIniLineEnd, p + 1);
    if (end == std::string_view::npos) break;
    if (trimRight(headerName(stored.substr(p + 1, end - p - 1))) == wanted) {
      start = end;  // the byte 255 before the first line of the section
      break;
    }
  }
  if (start == std::string_view::npos) return std::string(def);
  std::size_t sectionEnd = stored.find('\0', start);
  if (sectionEnd == std::string_view::npos) sectionEnd = stored.size();

  std::string pattern;
  pattern.push_back(kIniLineEnd);
  pattern.append(trimRight(key));
  pattern.push_back('=');
  const std::string_view body = stored.substr(start, sectionEnd - start);
  const std::size_t at = body.find(pattern);
  if (at == std::string_view::npos) return std::string(def);
  const std::size_t valueStart = at + pattern.size();
  std::size_t valueEnd = body.find(kIniLineEnd, valueStart);
  if (valueEnd == std::string_view::npos) valueEnd = body.size();
  return std::string(body.substr(valueStart, valueEnd - valueStart));
}

namespace {
// The first 20 characters of the value, or "*" when the key is missing.
std::string numberText(std::string_view stored, std::string_view section, std::string_view key) {
  std::string v = GetIniString(stored, section, key, "*");
  if (v.size() > 20) v.resize(20);
  return v;
}
}  // namespace

int GetIniInt(std::string_view stored, std::string_view section, std::string_view key, int def) {
  const std::string v = numberText(stored, section, key);
  if (trimRight(v) == "*") return def;
  std::int32_t value = 0;
  if (readFormatted("(I6)", v, {&value}) != kReadOk) return def;
  if (value < -32768 || value > 32767) return def;
  return static_cast<int>(value);
}

float GetIniReal(std::string_view stored, std::string_view section, std::string_view key, float def) {
  // A missing key reads as "*", which gives the default as the value "*" does.
  return readIniReal(GetIniString(stored, section, key, "*")).value_or(def);
}

}  // namespace vz::kernel::frame
