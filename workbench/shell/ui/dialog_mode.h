#pragma once
// The dialog mode of the workbench: the Qt application, the splash, the
// windows in their fixed order and the event loop until the main window closes.

namespace vz::shell::ui {

/// Runs the dialog mode for the project already named in the file-names
/// record; creates the application object when none exists. Returns the
/// exit status (0).
int runDialogMode(int argc, char** argv);

/// Installs runDialogMode as the start-up's dialog mode.
void installDialogMode(int argc, char** argv);

}  // namespace vz::shell::ui
