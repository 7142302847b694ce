#include "workbench/os/log.h"

#include <cstdio>
#include <fstream>

namespace vz::os {

namespace {
std::filesystem::path g_file;
std::ofstream g_out;
LogCapture* g_capture = nullptr;
}  // namespace

void logOpen(const std::filesystem::path& file) {
  g_out.close();
  g_file = file;
  g_out.open(file, std::ios::app | std::ios::binary);
}

void logClose() {
  g_out.close();
  g_file.clear();
}

const std::filesystem::path& logFile() { return g_file; }

void logLine(std::string_view text) {
  if (g_capture) g_capture->m_lines.emplace_back(text);
  if (g_out.is_open()) {
    g_out.write(text.data(), static_cast<std::streamsize>(text.size()));
    g_out.put('\n');
    g_out.flush();
  } else if (!g_capture) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  }
}

void logError(std::string_view text) { logLine("{ERR}" + std::string(text)); }
void logWarning(std::string_view text) { logLine("{WARN}" + std::string(text)); }

LogCapture::LogCapture() : m_previous(g_capture) { g_capture = this; }
LogCapture::~LogCapture() { g_capture = m_previous; }

bool LogCapture::contains(std::string_view fragment) const {
  for (const auto& l : m_lines)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace vz::os
