#pragma once
// The help of the main window and its help contexts. The help is a folder of
// HTML pages, one per topic, opened by the desktop's browser: a Debian desktop
// has no viewer of compiled Windows help, and a browser shows a page at once.

#include <string>

class QTabWidget;

namespace vz::shell::ui {

/// The contents page of the help in the help folder.
inline constexpr const char* HELP_FileName = "VORTENA.html";

/// The desktop's opener of documents, which hands a help page to the browser.
inline constexpr const char* HELP_DesktopOpener = "xdg-open";
/// The first words of the box that tells a help page no program opened.
inline constexpr const char* HELP_NotOpenedText = "Справка не открыта: ни одна программа не открыла страницу ";

/// The help page of a help context (absolute value): the page of the table,
/// of the results or of the board, the contents page for any other context.
std::string helpTopicPage(int context);

/// Takes the help file when it exists and remembers the page control.
void Help_Init(const std::string& helpFile, QTabWidget* pages);
/// A help request: a known context (410 stands for the active page's)
/// becomes the current one and counts as handled; `callHelp` is cleared.
bool Help_Request(int command, int context, bool& callHelp);
bool isKnownHelpContext(int context);
/// The "Справка" command (F1): opens the help page of the active page with
/// the desktop's program (the contents page when that page is missing), or
/// says that no help is installed.
void Help_Show();
/// Opens the help page of one help context (the contents page when that
/// page is missing), as "Справка" does for the page in front.
void Help_Show_Topic(int context);

}  // namespace vz::shell::ui
