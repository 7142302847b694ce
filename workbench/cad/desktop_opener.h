#pragma once
// Hands a written file to the desktop's default application for its type.
// The application is found the freedesktop way (the "mimeapps.list" defaults,
// then any application that declares the type) and started from its desktop
// file's "Exec" line: the field codes are removed and the words passed as an
// argument list, never through a shell, so no file or folder name can become
// a command. Without such an application "xdg-open" gets the file.

#include "workbench/os/state_slot.h"

#include <functional>
#include <string>
#include <vector>

namespace vz::cad {

/// Opens the file; false when nothing could be started.
using DocumentOpener = os::Hook<bool(const std::string& file)>;
/// The opener of the OpenSCAD models in the CAD state (tests replace it).
DocumentOpener& openSCADDocumentOpener();
/// The default opener.
bool openWithDesktopDefault(const std::string& file);

/// The argument list of a desktop file's "Exec" value for one file: the
/// value split into words by the desktop-entry quoting rules, "%f", "%F",
/// "%u", "%U" replaced by the file (once), "%%" by "%", the other field codes
/// dropped; the file is appended when no code took it. Empty for an empty
/// value or an unterminated quote.
std::vector<std::string> desktopExecArguments(const std::string& exec, const std::string& file);

/// The desktop file of the default application for a MIME type, searched in
/// the XDG configuration and data folders; empty when none is known.
std::string defaultDesktopFileForMime(const std::string& mime);

}  // namespace vz::cad
