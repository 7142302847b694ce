#pragma once
// The main window's command for the results document: the report pane saved
// as RTF, the board's frames written as pictures, and the DOCX made through
// the results view window, then opened in the desktop's application for it
// or shown in the program's own window, as the office setting says.

#include "workbench/runs/ui/results_view_window.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vz::runs::ui {

class ReportView;

/// Office kinds of the workbench setting.
inline constexpr int OFFICE_KIND_SYSTEM = 0;    ///< "SYSTEMOFFICE"
inline constexpr int OFFICE_KIND_INTERNAL = 1;  ///< "VORTENAINTERNAL"

/// Writes every frame of the board as a picture named from the stem;
/// "alias=file" entries, none without a board. The board installs it.
using BoardPicturesWriter = std::function<std::unique_ptr<std::vector<std::string>>(const std::string& stem)>;
BoardPicturesWriter& boardPicturesWriter();
/// Opens a written document in the desktop's default application (tests replace it).
std::function<bool(const std::string& file)>& docxDocumentOpener();
/// Opens the file through `docxDocumentOpener`; when nothing on this
/// computer opens its type, says so with the file's path after `what` ("Таблицы
/// записаны в файл") instead of leaving the user waiting for a window.
void openDocumentOrTell(const std::string& file, const std::string& what);

/// False when the pane is empty, its RTF cannot be saved or no DOCX was made.
bool Save_RTF_and_Make_VORTENA_Rezult_DOCx_File(const ReportView& rmRezults, int officeKind);

namespace detail {
bool MakeVORTENA_Rezult_DOCx_FileWith_Or_WithOutDrawings(int officeKind, const std::string& rtfText,
                                                         const std::string& rtfFile,
                                                         const std::vector<std::string>& pictures);
}  // namespace detail

}  // namespace vz::runs::ui
