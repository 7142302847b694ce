#pragma once
// The results view window: composes the results document (the RTF report
// and the board's sketches) and saves it as DOCX; in the internal-viewer
// mode it shows the document for viewing, editing, saving in other formats,
// printing and print preview.

#include "workbench/runs/result_document.h"
#include "workbench/runs/rezults_diff_export.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPrinter;
class QTextEdit;
class QToolButton;

namespace vz::runs::ui {

class Tfrm_Preview;

class Tfrm_Results_view : public QWidget {
 public:
  explicit Tfrm_Results_view(QWidget* parent = nullptr);
  ~Tfrm_Results_view() override;

  /// Composes the document and writes its DOCX; the file, empty on failure
  /// (then "MAKE DOCx ERROR!: " is shown and the window closes).
  std::string InitMode_Names_and_Prepare_RVplato(bool viewMode, const std::string& RezultRTFfileName,
                                                 const std::vector<std::string>& RezultPNGfileNameList,
                                                 const std::string& PNGLayOut);
  void FormShow();
  void SaveAs();
  void tbtnPrintClick();
  void tbtnPrinterConfigClick();
  void tbtnPrintPreviewClick();

  /// The document as the editor holds it now: the edited text, the pictures.
  ResultDocument editedDocument() const;
  /// Lays the document out on the printer's pages; the page count.
  int printDocument(QPrinter* printer) const;

  std::string sRezultRTFfileName;
  std::vector<std::string> slRezultPNGfiles;
  std::string sPNGLayOut;
  bool bViewMode = false;

  QTextEdit* RichViewEdit1 = nullptr;
  QToolButton* tbtnSaveAs = nullptr;
  QToolButton* tbtnPrintPreview = nullptr;
  QToolButton* tbtnPrint = nullptr;
  QToolButton* tbtnPrinterConfig = nullptr;

  /// The file and filter entry (1..6) the save dialog gives; empty file: cancelled.
  std::function<std::pair<std::string, int>()> askSaveFile;
  /// How a saved file is opened (the desktop's default application).
  OpenDocumentFn openDocument;
  /// The printing object: the selected printer, or PDF output without one.
  QPrinter& printer();
  Tfrm_Preview& previewWindow();

 private:
  void showDocument();
  ResultDocument m_doc;
  std::unique_ptr<QPrinter> m_printer;
  double m_marginMM = 20;
  Tfrm_Preview* m_preview = nullptr;
};

}  // namespace vz::runs::ui
