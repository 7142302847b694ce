#pragma once
// The help file of the main window and its help contexts.

#include <string>

class QTabWidget;

namespace vz::shell::ui {

/// The help file's name in the help folder.
inline constexpr const char* HELP_FileName = "VORTENA.chm";

/// Takes the help file when it exists and remembers the page control.
void Help_Init(const std::string& helpFile, QTabWidget* pages);
/// A help request: a known context (410 stands for the active page's)
/// becomes the current one and counts as handled; `callHelp` is cleared.
bool Help_Request(int command, int context, bool& callHelp);
bool isKnownHelpContext(int context);
/// The "Справка" command: opens the help file with the desktop's program,
/// or says that no help is installed.
void Help_Show();

}  // namespace vz::shell::ui
