/*
 * Turns the converter's arguments into a DotConvCommand and judges from environment values whether
 * a window could appear. readDotConvCommand checks the parameters in order and returns at the
 * first failure with ok still false and message filled, so a caller must test ok before using the
 * other fields. displayAvailable is independent of it and works only on the strings it is given.
 */
#include "tools/dotconv/dotconv_command.h"

#include "graphview/graph_view.h"

#include <algorithm>
#include <filesystem>

namespace vz::tools::dotconv {

namespace {

/// Only a leading option letter is the option: "-o/tmp/x-out.png" keeps the
/// "-o" inside its path.
std::string withoutLeading(const std::string& s, std::string_view option) {
  return s.compare(0, option.size(), option) == 0 ? s.substr(option.size()) : s;
}

}  // namespace

std::string dotConvUsage(std::string_view programName) {
  std::string u = "Параметры запуска АНАЛОГИЧНО списку утилиты dot:\r";
  u += programName;
  u += " -Tfmt gfile.dot -ogfile.pdf\r";
  u += " -Tfmt        :Формат (bmp gif jpg pdf png svg tiff)\r";
  u += " gfile.dot    :входной DOT-файл В КОДИРОВКЕ UTF8!\r";
  u += " -ogfile.ext :выходной файл заданного Формата";
  return u;
}

bool displayAvailable(std::string_view platform, std::string_view display, std::string_view waylandDisplay) {
  if (platform.empty()) return !display.empty() || !waylandDisplay.empty();
  auto draws = [&](std::string_view name) {
    if (name == "xcb") return !display.empty();
    if (name.rfind("wayland", 0) == 0) return !waylandDisplay.empty();
    return !name.empty();
  };
  // One usable entry is enough. With no DISPLAY, "xcb;offscreen" (13 characters) first gives
  // "xcb", which fails; start becomes 4, find returns npos, min cuts it to 13, and "offscreen"
  // succeeds. An empty entry, as after a trailing ";", never counts.
  for (std::size_t start = 0; start <= platform.size();) {
    const std::size_t end = std::min(platform.find(';', start), platform.size());
    const std::string_view entry = platform.substr(start, end - start);
    if (draws(entry.substr(0, entry.find(':')))) return true;
    start = end + 1;
  }
  return false;
}

DotConvCommand readDotConvCommand(const std::vector<std::string>& args, std::string_view programName) {
  DotConvCommand c;
  // A missing parameter reads as empty, so both cases take the same failure path.
  auto param = [&](std::size_t i) { return i < args.size() ? args[i] : std::string(); };
  c.format = param(0);
  if (c.format.empty()) {
    c.message = dotConvUsage(programName);
    return c;
  }
  // Only a word containing "-T" is checked against GV_FORMATS; a bare word passes through as it
  // is.
  if (c.format.find("-T") != std::string::npos) {
    c.format = withoutLeading(c.format, "-T");
    const auto& formats = graphview::GV_FORMATS;
    if (std::find(formats.begin(), formats.end(), c.format) == formats.end()) {
      c.message = "vnvx_GraphViz_View: NOT FOUND FORMAT: \"" + param(0) + "\"";
      return c;
    }
  }
  c.dotFile = param(1);
  std::error_code ec;
  if (c.dotFile.empty() || !std::filesystem::exists(c.dotFile, ec)) {
    c.message = "vnvx_GraphViz_View: NOT FOUND FILE: \"" + c.dotFile + "\"";
    return c;
  }
  const std::string out = param(2);
  // A bare "-o" leaves exportFile empty, which means no file is wanted.
  if (out.compare(0, 2, "-o") == 0) c.exportFile = out.substr(2);
  c.ok = true;
  return c;
}

}  // namespace vz::tools::dotconv
