#pragma once
// The windows module of the workbench: which command lines need it, and
// loading it from the program's own data folder.

#include <string>
#include <vector>

namespace vz::app {

/// The module's entry: the whole workbench with its windows, for the
/// program's argc and argv; returns the exit status.
using WindowsMain = int (*)(int argc, char** argv);
/// The name the entry is exported under.
inline constexpr const char* WINDOWS_MAIN_SYMBOL = "vz_windows_main";

/// False only for a line whose every parameter belongs to a batch step that
/// draws nothing ("--load-prepare-tkr-ttr", "--exec-kernod-silence",
/// "--covert-vork", in the forms "--name[=value]", "-name[=value]" and
/// "-name value"); an empty line opens the windows.
bool needsWindows(const std::vector<std::string>& params);

/// The module beside the running program (its folder from /proc/self/exe,
/// never from the command line or the environment): EXT/ + the module's name.
std::string windowsModulePath();

/// Loads the module and returns its entry; nullptr with the reason, in
/// Russian, when it cannot be loaded.
WindowsMain loadWindowsModule(std::string& why);

}  // namespace vz::app
