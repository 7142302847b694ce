/*
 * Composes the results document into m_doc, lays it out in a text editor and saves, prints or
 * previews what the editor then holds. InitMode_Names_and_Prepare_RVplato has to come first, since
 * it fills m_doc and the editor that the other steps read; FormShow then shows the window or
 * closes it. Saving goes through editedDocument, which turns the editor's text back into
 * paragraphs and takes the rest from m_doc. Printing and preview share one QPrinter and one page
 * painter, printDocument.
 */
#include "workbench/runs/ui/results_view_window.h"

#include "workbench/model/int_index.h"
#include "workbench/office/document_files.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/runs/ui/print_preview_window.h"

#include <QAbstractTextDocumentLayout>
#include <QFileDialog>
#include <QImage>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace vz::runs::ui {

namespace {

// The order matters: SaveAs casts an entry's position, counted from 1, to DocSaveKind, so an entry
// added or moved here changes which format is written.
const char* const kSaveFilters[] = {"Microsoft Word Documents (*.docx)",
                                    "RTF Files (*.rtf)",
                                    "Text (*.txt)",
                                    "Unicode Text (*.txt)",
                                    "HTML - with CSS (*.htm *.html)",
                                    "HTML - Simplified (*.htm *.html)"};

// TColor keeps red in the low byte and blue in the third: 0x0000FF is red, 0xFF0000 is blue.
// tColor packs the bytes the same way, so colours survive the trip through the editor.
QColor qColor(vz::model::TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
vz::model::TColor tColor(const QColor& c) {
  return static_cast<vz::model::TColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

bool havePrinter() { return !QPrinterInfo::availablePrinters().isEmpty(); }

// A cancelled dialog gives an empty name and 0. Otherwise the number is the filter's index plus
// one: the RTF entry gives 2, and a filter not found gives 0, which SaveAs rejects.
std::pair<std::string, int> askWithDialog(QWidget* parent) {
  QFileDialog d(parent, QStringLiteral("Сохранение/экспорт"));
  d.setAcceptMode(QFileDialog::AcceptSave);
  QStringList filters;
  for (const char* f : kSaveFilters) filters << QString::fromUtf8(f);
  d.setNameFilters(filters);
  d.setDefaultSuffix(QStringLiteral("rvf"));
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
  return {d.selectedFiles().front().toStdString(), static_cast<int>(filters.indexOf(d.selectedNameFilter())) + 1};
}

}  // namespace

// Leaves the window hidden. Both hooks get defaults that a caller may replace; the default
// openDocument does nothing, so a saved file opens only after an opener is installed.
Tfrm_Results_view::Tfrm_Results_view(QWidget* parent) : QWidget(parent, Qt::Window) {
  resize(900, 700);
  auto* bar = new QToolBar(this);
  auto button = [&](QToolButton*& b, const char* text, const char* hint) {
    b = new QToolButton(bar);
    b->setText(QString::fromUtf8(text));
    b->setToolTip(QString::fromUtf8(hint));
    bar->addWidget(b);
  };
  button(tbtnSaveAs, "Сохранить как", "Сохранить/экспортировать документ в популярном формате.");
  button(tbtnPrintPreview, "Просмотр", "Предварительный просмотр печати");
  button(tbtnPrint, "Печать", "Печать документа");
  button(tbtnPrinterConfig, "Принтер", "Настройка принтера");
  RichViewEdit1 = new QTextEdit(this);
  RichViewEdit1->setLineWrapMode(QTextEdit::NoWrap);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar);
  layout->addWidget(RichViewEdit1, 1);
  connect(tbtnSaveAs, &QToolButton::clicked, this, [this] { SaveAs(); });
  connect(tbtnPrintPreview, &QToolButton::clicked, this, [this] { tbtnPrintPreviewClick(); });
  connect(tbtnPrint, &QToolButton::clicked, this, [this] { tbtnPrintClick(); });
  connect(tbtnPrinterConfig, &QToolButton::clicked, this, [this] { tbtnPrinterConfigClick(); });
  askSaveFile = [this] { return askWithDialog(this); };
  openDocument = [](const std::string&) {};
  // Made invisible and minimised: only the internal-viewer mode shows it.
  setWindowState(Qt::WindowMinimized);
  hide();
}

// Defined here because the header only forward-declares QPrinter, and the unique_ptr needs the
// full type to delete it.
Tfrm_Results_view::~Tfrm_Results_view() = default;

// The picture list is cleared only after RVE_plato_FormCreate, which receives a pointer to it;
// from then on pictures are reached through m_doc.pictures. The editor is filled before the result
// is checked, so this happens on failure too.
std::string Tfrm_Results_view::InitMode_Names_and_Prepare_RVplato(bool viewMode, const std::string& RezultRTFfileName,
                                                                  const std::vector<std::string>& RezultPNGfileNameList,
                                                                  const std::string& PNGLayOut) {
  bViewMode = viewMode;
  sRezultRTFfileName = RezultRTFfileName;
  slRezultPNGfiles = RezultPNGfileNameList;
  sPNGLayOut = PNGLayOut;
  const std::string docx = office::withFileExtension(sRezultRTFfileName, ".docx");
  setWindowTitle(QString::fromStdString(docx));
  std::string result = RVE_plato_FormCreate(m_doc, sRezultRTFfileName, docx, &slRezultPNGfiles, sPNGLayOut);
  slRezultPNGfiles.clear();
  showDocument();
  if (result.empty()) {
    vz::os::AppMessageBox_and_LOG("MAKE DOCx ERROR!: " + docx);
    close();
  }
  return result;
}

// Needs bViewMode from InitMode_Names_and_Prepare_RVplato. The minimised state set by the
// constructor is cleared before show, or the window would come up minimised.
void Tfrm_Results_view::FormShow() {
  if (!bViewMode) {
    close();
    return;
  }
  setWindowState(Qt::WindowNoState);
  show();
}

void Tfrm_Results_view::showDocument() {
  QTextDocument* d = RichViewEdit1->document();
  d->clear();
  d->setDocumentMargin(m_doc.marginIn * DOC_PIXELS_PER_INCH);
  QTextCursor c(d);
  bool first = true;
  for (const DocParagraph& p : m_doc.paragraphs) {
    // A cleared document already has one empty block, which takes the first paragraph. Three
    // paragraphs therefore need two new blocks; a third would leave a blank line on top.
    if (!first) c.insertBlock();
    first = false;
    for (const DocRun& r : p.runs) {
      QTextCharFormat f;
      f.setFontFamilies({QString::fromStdString(r.font)});
      f.setFontFixedPitch(true);
      f.setFontPointSize(r.sizePt);
      // A default colour is left unset rather than written into the format, so editedDocument
      // finds no brush property and leaves the run's colour as DocRun initialises it.
      if (r.color != office::RICH_DEFAULT_COLOR) f.setForeground(qColor(r.color));
      if (r.background != office::RICH_NO_BACKGROUND) f.setBackground(qColor(r.background));
      if (r.bold) f.setFontWeight(QFont::Bold);
      f.setFontItalic(r.italic);
      c.insertText(QString::fromStdString(r.text), f);
    }
  }
  if (!m_doc.pictures) {
    RichViewEdit1->moveCursor(QTextCursor::Start);
    return;
  }
  const DocPictureTable& t = *m_doc.pictures;
  QTextTableFormat tf;
  tf.setBorder(2);
  tf.setCellPadding(2);
  tf.setCellSpacing(1);
  tf.setWidth(QTextLength(QTextLength::FixedLength, t.widthPx));
  c.movePosition(QTextCursor::End);
  QTextTable* table = c.insertTable(t.rows, t.columns, tf);
  for (int r = 0; r < t.rows; ++r) {
    for (int col = 0; col < t.columns; ++col) {
      // Cells are stored row by row: with 2 columns, row 1 column 0 is cell 2. A cell without a
      // file stays blank but keeps its place.
      const DocPicture& p = vz::model::at(t.cells, r * t.columns + col);
      if (p.file.empty()) continue;
      const QUrl url = QUrl::fromLocalFile(QString::fromStdString(p.file));
      d->addResource(QTextDocument::ImageResource, url, QImage(QString::fromStdString(p.file)));
      QTextImageFormat img;
      img.setName(url.toString());
      img.setWidth(p.widthPx);
      img.setHeight(p.heightPx);
      table->cellAt(r, col).firstCursorPosition().insertImage(img);
    }
  }
  RichViewEdit1->moveCursor(QTextCursor::Start);
}

// Starts from a copy of m_doc to keep the page sizes and pictures, then rebuilds the paragraphs
// from the editor. Each text fragment, a stretch with one format, becomes one run.
ResultDocument Tfrm_Results_view::editedDocument() const {
  ResultDocument doc = m_doc;
  doc.paragraphs.clear();
  QTextFrame* root = RichViewEdit1->document()->rootFrame();
  for (auto it = root->begin(); !it.atEnd(); ++it) {
    const QTextBlock b = it.currentBlock();
    if (!b.isValid()) continue;  // the picture table
    DocParagraph p;
    for (auto f = b.begin(); !f.atEnd(); ++f) {
      const QTextFragment frag = f.fragment();
      if (!frag.isValid() || frag.charFormat().isImageFormat()) continue;
      const QTextCharFormat cf = frag.charFormat();
      DocRun r;
      r.text = frag.text().toStdString();
      const QStringList families = cf.fontFamilies().toStringList();
      if (!families.isEmpty()) r.font = families.front().toStdString();
      if (cf.fontPointSize() > 0) r.sizePt = static_cast<int>(cf.fontPointSize());
      if (cf.hasProperty(QTextFormat::ForegroundBrush)) r.color = tColor(cf.foreground().color());
      if (cf.hasProperty(QTextFormat::BackgroundBrush)) r.background = tColor(cf.background().color());
      r.bold = cf.fontWeight() >= QFont::Bold;
      r.italic = cf.fontItalic();
      p.runs.push_back(std::move(r));
    }
    doc.paragraphs.push_back(std::move(p));
  }
  // The empty block Qt keeps after a table is not the report's.
  if (doc.pictures && !doc.paragraphs.empty() && doc.paragraphs.back().runs.empty() &&
      doc.paragraphs.size() > m_doc.paragraphs.size())
    doc.paragraphs.pop_back();
  return doc;
}

// Saves the editor's current text, not m_doc's. The range check guards the cast to DocSaveKind.
// After a failure the window stays open with the edits still in it; after a success it closes.
void Tfrm_Results_view::SaveAs() {
  const auto [file, kind] = askSaveFile ? askSaveFile() : std::pair<std::string, int>{};
  if (file.empty() || kind < 1 || kind > 6) return;
  setCursor(Qt::WaitCursor);
  std::string error;
  const bool ok = Save_Result_Document(editedDocument(), file, static_cast<DocSaveKind>(kind), &error);
  unsetCursor();
  if (!ok) {
    if (!error.empty()) vz::os::logError(error);
    vz::os::MessageBox_Caption_and_LOG("Сохранение", "Ошибка сохранения файла: " + file);
    return;
  }
  if (openDocument) openDocument(file);
  close();
}

QPrinter& Tfrm_Results_view::printer() {
  if (!m_printer) {
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Without a printer the pages go to PDF, so preview and output still work.
    if (!havePrinter()) m_printer->setOutputFormat(QPrinter::PdfFormat);
  }
  return *m_printer;
}

// Page size and margins are set before the paint rectangle is read, because it follows from them.
// The work is done on a clone, so the editor's own layout is not disturbed. Returns 0 when
// painting cannot start.
int Tfrm_Results_view::printDocument(QPrinter* p) const {
  p->setPageSize(QPageSize(QSizeF(m_doc.pageWidthIn, m_doc.pageHeightIn), QPageSize::Inch));
  p->setPageMargins(QMarginsF(m_marginMM, m_marginMM, m_marginMM, m_marginMM), QPageLayout::Millimeter);
  std::unique_ptr<QTextDocument> copy(RichViewEdit1->document()->clone());
  for (const DocPicture& pic : m_doc.pictures ? m_doc.pictures->cells : std::vector<DocPicture>{}) {
    if (pic.file.empty()) continue;
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(pic.file));
    copy->addResource(QTextDocument::ImageResource, url, QImage(QString::fromStdString(pic.file)));
  }
  copy->setDocumentMargin(0);
  // Laid out once on the printer's page body and painted page by page, so
  // the count given back is the count of pages printed.
  const QRectF body = p->pageLayout().paintRectPixels(p->resolution());
  copy->documentLayout()->setPaintDevice(p);
  copy->setPageSize(body.size());
  // The picture table is as wide as the editor's page; within wider print
  // margins the whole page is drawn smaller rather than cut at the edge.
  const double scale = std::min(1.0, body.width() / std::max(1.0, copy->idealWidth()));
  // Dividing by the scale makes the scaled page fill the body exactly: a body 4000 wide and a
  // document 5000 wide give 0.8, and a layout page of 5000.
  const QSizeF page(body.width() / scale, body.height() / scale);
  copy->setPageSize(page);
  const int pages = copy->pageCount();
  QPainter painter(p);
  if (!painter.isActive()) return 0;
  for (int i = 0; i < pages; ++i) {
    if (i > 0) p->newPage();
    painter.save();
    painter.scale(scale, scale);
    // Coming after the scale, the shift is in layout units: for i = 1 the document moves up by one
    // page height, which brings its second page to the top of the sheet.
    painter.translate(0, -i * page.height());
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = QRectF(0, i * page.height(), page.width(), page.height());
    copy->documentLayout()->draw(&painter, ctx);
    painter.restore();
  }
  return pages;
}

Tfrm_Preview& Tfrm_Results_view::previewWindow() {
  if (!m_preview) m_preview = new Tfrm_Preview(this);
  return *m_preview;
}

// printDocument reads m_marginMM, so the margin is set before the call. It stays at 2 for later
// previews, which start from the header's 20.
void Tfrm_Results_view::tbtnPrintClick() {
  if (!havePrinter()) return;
  QPrintDialog dialog(&printer(), this);
  dialog.setWindowTitle(tbtnPrint->toolTip());
  if (dialog.exec() != QDialog::Accepted) return;
  m_marginMM = 2;
  printer().setCopyCount(1);
  printer().setCollateCopies(false);
  printer().setDocName(QString::fromStdString(sRezultRTFfileName));
  printDocument(&printer());
}

void Tfrm_Results_view::tbtnPrinterConfigClick() {
  try {
    QPageSetupDialog dialog(&printer(), this);
    dialog.setWindowTitle(tbtnPrinterConfig->toolTip());
    dialog.exec();
  } catch (...) {
    vz::os::AppMessageBox_and_LOG("PRINT ERROR!");
  }
}

// Works without a printer too, since printer() then falls back to PDF output. The pages come from
// printDocument, so the preview and the print share one layout. With no pages the window is not
// opened.
void Tfrm_Results_view::tbtnPrintPreviewClick() {
  Tfrm_Preview& preview = previewWindow();
  preview.setPrinting(&printer(), [this](QPrinter* p) { printDocument(p); });
  if (preview.pageCount() >= 1) preview.exec();
}

}  // namespace vz::runs::ui
