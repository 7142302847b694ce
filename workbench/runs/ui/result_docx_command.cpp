/*
 * Makes the results document from the report shown in the pane, with the sketches of the same
 * calculation where they can be had. The lines become RTF text, the sketches become picture paths,
 * and both go to a results view that composes the document. Depending on the office kind, the
 * document is then opened by a desktop program or shown in the view itself. The hooks for writing
 * pictures and opening documents, and the one results view, live in the shared UI state, so a new
 * run replaces the earlier view.
 */
#include "workbench/runs/ui/result_docx_command.h"

#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/project_files.h"
#include "workbench/office/document_files.h"
#include "workbench/office/odt_content.h"
#include "workbench/office/office_utils.h"
#include "workbench/office/rtf_text.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/runs/result_documents.h"
#include "workbench/runs/rezults_page_layout.h"
#include "workbench/runs/ui/report_view.h"
#include "workbench/runs/ui/rezults_diff_window.h"
#include "workbench/runs/ui/runs_ui_state.h"

#include <QDesktopServices>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <filesystem>

namespace vz::runs::ui {

// False means that no program is set for the type or that the opener failed. If the query tool is
// absent, does not finish normally or runs out of time, the file is handed to the desktop anyway.
bool openInDesktopApplication(const std::string& file) {
  const QString path = QString::fromStdString(file);
  // The desktop's opener starts whether or not a program is set for the
  // file's type, and then fails out of sight: ask the desktop first.
  const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (!query.isEmpty()) {
    QProcess mime;
    mime.start(query,
               {QStringLiteral("query"), QStringLiteral("default"), QMimeDatabase().mimeTypeForFile(path).name()});
    // Blocks the calling thread for up to 10 seconds; an empty answer after a normal exit is what
    // counts as no program.
    if (mime.waitForFinished(10000) && mime.exitStatus() == QProcess::NormalExit &&
        mime.readAllStandardOutput().trimmed().isEmpty())
      return false;
  }
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// Returns a reference into the shared state, so assigning to the result installs the hook. The
// opener below works the same way.
BoardPicturesWriter& boardPicturesWriter() { return runsUiState().BoardPicturesWriter; }

std::function<bool(const std::string& file)>& docxDocumentOpener() { return runsUiState().DocxDocumentOpener; }

void openDocumentOrTell(const std::string& file, const std::string& what) {
  auto& open = docxDocumentOpener();
  // With no opener installed this returns silently; the message is for an opener that was tried
  // and failed.
  if (!open || open(file)) return;
  std::string type = vz::model::upperLatin(std::filesystem::path(file).extension().string());
  // Drops the dot, so the message can join the bare type to the word for files; a file without an
  // extension gets the general wording.
  if (!type.empty()) type.erase(0, 1);
  vz::os::ShowMessage_and_LOG(what + ":\n" + file + "\nно на этом компьютере нет программы, которая открывает " +
                              (type.empty() ? std::string("такие файлы") : type + "-файлы") +
                              ".\nОткройте его в офисном пакете сами.");
}

namespace {

constexpr const char* kWithoutSketchesQuestion =
    "\n\nСоздать документ с результатами без эскизов?\n«Да» - документ только с протоколом расчета;\n«Нет» - "
    "документ не создается: выполните «Расчет и генерация эскизов»,\nи документ получит эскизы этого расчета.";

// Clearing the pointer makes a repeated call harmless and keeps the shared state from pointing to
// a deleted view.
void freeResultsView() {
  delete runsUiState().frm_Results_view;
  runsUiState().frm_Results_view = nullptr;
}

}  // namespace

// False when the pane is empty, the user declines a document without sketches, or the document
// could not be made. The RTF file is named after the current project's base, so another run for
// that project writes to the same file.
bool Save_RTF_and_Make_VORTENA_Rezult_DOCx_File(const ReportView& rmRezults, int officeKind) {
  if (rmRezults.lines().empty()) return false;
  const std::string rtfText = office::writeRtf(richLinesOf(rmRezults.lines()));
  const std::string rtfFile = vz::model::modelState().CURRENT_VORz_Files.ProjectBase + ".rtf";
  // Stays null when there are no sketches to add, and the document is then made from the report
  // alone.
  std::unique_ptr<std::vector<std::string>> list;
  // The sketches stand beside the report only when they are the same
  // calculation's: the user either takes the report alone or builds the
  // board first. An empty board has no sketches to give.
  const std::uint64_t calculation = rmRezults.calculation();
  // A non-empty refusal is the text shown to the user. "Yes" goes on without calling the pictures
  // writer; any other answer ends here, before a file is written.
  if (const std::string refusal = boardPicturesRefusal(calculation); !refusal.empty()) {
    if (vz::os::AskYesNoMsg(refusal + std::string(kWithoutSketchesQuestion)) != vz::os::mrYes) return false;
  } else if (const BoardPicturesWriter& write = boardPicturesWriter();
             write && boardPicturesBelongToReport(calculation)) {
    list = write(vz::model::modelState().CURRENT_VORz_Files.ProjectBase);
  }
  std::vector<std::string> paths;
  if (list)
    for (const std::string& entry : *list) paths.push_back(office::picturePath(entry));
  return detail::MakeVORTENA_Rezult_DOCx_FileWith_Or_WithOutDrawings(officeKind, rtfText, rtfFile, paths);
}

namespace detail {

// Saves the RTF first and replaces the results view only after that, so a failed save leaves the
// earlier view in place. The new view has no parent: the shared state's pointer is its sole owner
// here.
bool MakeVORTENA_Rezult_DOCx_FileWith_Or_WithOutDrawings(int officeKind, const std::string& rtfText,
                                                         const std::string& rtfFile,
                                                         const std::vector<std::string>& pictures) {
  // The document is composed from this file: an older report left in it
  // must never become the results document.
  if (!office::Save_Text_To_File(rtfText, rtfFile, true)) {
    vz::os::ShowMessage_and_LOG("Не удалось сохранить протокол расчета: " + rtfFile);
    return false;
  }
  freeResultsView();
  Tfrm_Results_view* view = runsUiState().frm_Results_view = new Tfrm_Results_view();
  const std::string layout = GetPageAndPicturesLayOutStr();
  if (officeKind == OFFICE_KIND_SYSTEM) {
    const std::string made = view->InitMode_Names_and_Prepare_RVplato(false, rtfFile, pictures, layout);
    // For a desktop program the view is needed just to compose the file, so it is freed before the
    // outcome is checked; the returned path is a copy and stays usable.
    freeResultsView();
    // With no path returned, the name is derived from the RTF file for the message: "a.rtf" is
    // reported as "a.docx".
    const std::string docx = made.empty() ? office::withFileExtension(rtfFile, ".docx") : made;
    std::error_code ec;
    // A returned path is not enough, the file must exist too. The error code form reports a file
    // system failure as "not there" instead of throwing.
    if (made.empty() || !std::filesystem::exists(docx, ec)) {
      vz::os::ShowMessage_and_LOG("_VorNvxSignature\n" + docx +
                                  " _MakeVORTENA_Rezult_DOCx_FileWith_Or_WithOutDrawings");
      return false;
    }
    // A document written and never shown would leave the user waiting.
    if (auto& open = docxDocumentOpener(); open && !open(docx))
      vz::os::ShowMessage_and_LOG("Документ с результатами записан:\n" + docx +
                                  "\nно на этом компьютере нет программы, которая открывает DOCX-файлы.\n"
                                  "Откройте его в офисном пакете сами или выберите \"Встроенная система просмотра\" в "
                                  "\"Конфигурация->Конфигурация системы\".");
    // The document is written by now, so an opener that fails brings a message but not a false
    // result.
    return true;
  }
  if (officeKind == OFFICE_KIND_INTERNAL) {
    const std::string made = view->InitMode_Names_and_Prepare_RVplato(true, rtfFile, pictures, layout);
    if (made.empty()) return false;
    // Here the view is what the user looks at, so it stays alive until the next run frees it.
    view->FormShow();
  }
  return true;
}

}  // namespace detail

}  // namespace vz::runs::ui
