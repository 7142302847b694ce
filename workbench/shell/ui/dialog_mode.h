#pragma once
// The dialog mode of the workbench: the Qt application, the splash, the
// windows in their fixed order and the event loop until the main window closes.

namespace vz::shell::ui {

/// Said on standard error and in the log when there is no display for the windows.
inline constexpr const char* NO_DISPLAY_TEXT =
    "Оконный режим VORTENA недоступен: нет графического дисплея (переменные DISPLAY и WAYLAND_DISPLAY не заданы). "
    "Используйте пакетные параметры, например --load-prepare-tkr-ttr=ПРОЕКТ.VORz --exec-kernod-silence=1.";

/// True when the windows can be shown: a display is named, or a platform
/// plug-in is chosen explicitly (QT_QPA_PLATFORM, e.g. "offscreen").
bool displayAvailable();

/// Runs the dialog mode for the project already named in the file-names
/// record; creates the application object when none exists. Returns the
/// exit status: 0, or DIALOG_MODE_UNAVAILABLE when there is no display.
int runDialogMode(int argc, char** argv);

/// Installs runDialogMode as the start-up's dialog mode.
void installDialogMode(int argc, char** argv);

}  // namespace vz::shell::ui
