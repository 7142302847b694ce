#pragma once
// The command line of the DOT converter, read the way the "dot" tool reads
// its own: "-T" and a format, the DOT file (UTF-8), "-o" and an output file.

#include <string>
#include <string_view>
#include <vector>

namespace vz::tools::dotconv {

/// The status of every failure of the command line or of the libraries
/// (243 as the operating system reports it).
inline constexpr int DOTCONV_FAILED = -13;

/// What the command line asks, or the message that ends the program.
struct DotConvCommand {
  bool ok = false;
  std::string message;     ///< when not ok: the text shown before the end
  std::string format;      ///< GV_EXPORT_FORMAT
  std::string dotFile;     ///< GV_DOT_FILE
  std::string exportFile;  ///< GV_EXPORT_FILE, empty for none
};

/// The usage text; `programName` is the program's file name without folder.
std::string dotConvUsage(std::string_view programName);

/// Whether the GUI has a screen: the platform Qt is told to use (the
/// QT_QPA_PLATFORM value, a ";" list of tries, each with ":" options; empty
/// for the default) finds its display. X needs DISPLAY, Wayland
/// WAYLAND_DISPLAY; the others (offscreen, vnc ...) draw without one.
/// Without a screen Qt could not even start and would abort the program.
bool displayAvailable(std::string_view platform, std::string_view display, std::string_view waylandDisplay);

/// Reads parameters 1 to 3 (`args` without the program path).
DotConvCommand readDotConvCommand(const std::vector<std::string>& args, std::string_view programName);

}  // namespace vz::tools::dotconv
