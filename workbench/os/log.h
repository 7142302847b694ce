#pragma once
// The workbench log: a plain text file, one line per call. Error lines begin
// "{ERR}", warnings "{WARN}". Before a file is named, lines go to stderr.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace vz::os {

/// The log file of the process: its name and the stream open on it. Two
/// compare equal when they name the same file and both are open or both
/// closed (a stream has no value of its own to compare).
struct LogFileStream {
  std::filesystem::path file;
  std::ofstream out;
  friend bool operator==(const LogFileStream& a, const LogFileStream& b) {
    return a.file == b.file && a.out.is_open() == b.out.is_open();
  }
};

struct OsState;

/// Names the log file; later lines are appended to it.
void logOpen(const std::filesystem::path& file);
void logClose();
const std::filesystem::path& logFile();

void logLine(std::string_view text);
void logError(std::string_view text);    ///< "{ERR}" + text
void logWarning(std::string_view text);  ///< "{WARN}" + text

/// Collects the lines logged while it lives (for tests and for batch checks);
/// the lines still reach the log file.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& lines() const { return m_lines; }
  bool contains(std::string_view fragment) const;

 private:
  friend void logLine(std::string_view);
  std::vector<std::string> m_lines;
  /// The state object the capture was pushed on (the one to pop it from,
  /// even when another state object was installed meanwhile).
  OsState* m_state;
  LogCapture* m_previous;
};

}  // namespace vz::os
