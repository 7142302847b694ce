#pragma once
// The widget library's own texts in Russian: the open, save and export
// dialogs and the standard buttons of its boxes speak the program's language.

#include <string>

namespace vz::dialogs {

/// Installs the library's Russian translation into the running application
/// (once per application object). Returns the translation file loaded, or
/// an empty text when none was found (the library's texts stay English; the
/// log says which folder was searched).
std::string installQtRussianTranslation();

}  // namespace vz::dialogs
