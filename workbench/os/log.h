#pragma once
// The workbench log: a plain text file, one line per call. Error lines begin
// "{ERR}", warnings "{WARN}". Before a file is named, lines go to stderr.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vz::os {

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
  LogCapture* m_previous;
};

}  // namespace vz::os
