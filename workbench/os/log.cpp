/*
 * Passes each log line to the live captures and to the log file, flushed at once. The stream, its
 * name and the innermost capture sit together in osState(), so installing another state object
 * switches all three.
 */
#include "workbench/os/log.h"

#include "workbench/os/os_state.h"

#include <cstdio>

namespace vz::os {

void logOpen(const std::filesystem::path& file) {
  LogFileStream& log = osState().logFile;
  // The old file is closed first because open() on a stream that is still open fails.
  log.out.close();
  log.file = file;
  log.out.open(file, std::ios::app | std::ios::binary);
}

void logClose() {
  LogFileStream& log = osState().logFile;
  log.out.close();
  log.file.clear();
}

const std::filesystem::path& logFile() { return osState().logFile.file; }

void logLine(std::string_view text) {
  LogCapture* capture = osState().logCapture;
  std::ofstream& out = osState().logFile.out;
  // Nested captures each see the line: a step that watches its own lines
  // must not hide them from a caller watching the whole run.
  for (LogCapture* c = capture; c; c = c->m_previous) c->m_lines.emplace_back(text);
  if (out.is_open()) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.put('\n');
    out.flush();
  } else if (!capture) {
    // Reached only with neither an open file nor a capture; the precision bounds the text, as a
    // string_view need not end in a zero byte.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  }
}

void logError(std::string_view text) { logLine("{ERR}" + std::string(text)); }
void logWarning(std::string_view text) { logLine("{WARN}" + std::string(text)); }

LogCapture::LogCapture() : m_state(&osState()), m_previous(osState().logCapture) { m_state->logCapture = this; }
LogCapture::~LogCapture() { m_state->logCapture = m_previous; }

bool LogCapture::contains(std::string_view fragment) const {
  for (const auto& l : m_lines)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace vz::os
