#pragma once
// The workbench's secondary windows made for the dialog mode: the options
// window (filled from the options table and bound to it), the project
// notes, the table repository, the calculation-mode window and the support
// request, wired to each other and to the main window's commands.

class QWidget;

namespace vz::shell::ui {

/// Makes the windows (before the main window, which opens the start project into them).
void Create_Secondary_Windows();
/// Frees them again (after the main window).
void Free_Secondary_Windows();
/// The main window has closed for good: every other window still on screen
/// (the board, the comparison, ...) is closed, and a running event loop
/// ends, so that the program ends with its main window.
void Close_Other_Windows_And_End(QWidget* mainWindow);

}  // namespace vz::shell::ui
