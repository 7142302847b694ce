/*
 * Runs an export choice in two steps: a format by radio button, then a file name in a save dialog.
 * Both end up in m_choice, which the caller reads once the dialog has closed with Accepted. The
 * file dialog sits behind a replaceable function that gets a SaveFileRequest and returns a name,
 * empty for a cancel. Nothing is written to disk here.
 */
#include "graphview/ui/graph_saveas_dialog.h"

#include <QFileDialog>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vz::graphview::ui {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

/// Qt writes a filter as "text (*.ext)"; ours is "text|*.ext".
QString qtFilter(const std::string& filter) {
  // "Графический файл .jpg|*.jpg" becomes "Графический файл .jpg (*.jpg)". A filter without a bar
  // is passed on unchanged.
  std::size_t bar = filter.find('|');
  if (bar == std::string::npos) return qs(filter);
  return qs(filter.substr(0, bar)) + " (" + qs(filter.substr(bar + 1)) + ")";
}

std::string realSaveFileDialog(QWidget* parent, const SaveFileRequest& r) {
  QFileDialog dialog(parent, "Сохранить как...", qs(r.directory), qtFilter(r.filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.selectFile(qs(r.fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front().toStdString();
}

// One function shared by all export dialogs of the process; the reference lets setSaveFileDialog
// exchange it.
SaveFileDialogFn& saveFileDialog() {
  static SaveFileDialogFn fn = realSaveFileDialog;
  return fn;
}

}  // namespace

// An empty function restores the real dialog, so the slot stays callable.
void setSaveFileDialog(SaveFileDialogFn fn) { saveFileDialog() = fn ? std::move(fn) : realSaveFileDialog; }

Tfrm_graphviz_saveas::Tfrm_graphviz_saveas(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle("Экспорт в файл");
  auto* layout = new QVBoxLayout(this);
  rg_Formats = new QGroupBox("Формат сохранения", this);
  auto* formatsLayout = new QVBoxLayout(rg_Formats);
  m_formatButtons = new QButtonGroup(this);
  for (std::size_t i = 0; i < GV_FORMATS.size(); ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(GV_FORMATS[i].data(), qsizetype(GV_FORMATS[i].size())), rg_Formats);
    // The id is the index in GV_FORMATS and is stored as selectedFormat, so the order of the
    // buttons must match that list.
    m_formatButtons->addButton(b, int(i));
    formatsLayout->addWidget(b);
  }
  m_formatButtons->button(m_choice.selectedFormat)->setChecked(true);
  // idClicked reports clicks, not changes made by setChecked, so the initial check above writes
  // nothing back.
  connect(m_formatButtons, &QButtonGroup::idClicked, this, [this](int id) { m_choice.selectedFormat = id; });
  layout->addWidget(rg_Formats);
  bb_SaveAs = new QPushButton("Сохранить &как ...", this);
  bb_SaveAs->setToolTip("Сохранить как...");
  connect(bb_SaveAs, &QPushButton::clicked, this, [this] { ac_FileSaveAsExecute(); });
  layout->addWidget(bb_SaveAs);
}

// Filled in at the moment of the click, so that name, filter and extension follow the format
// selected by then.
SaveFileRequest Tfrm_graphviz_saveas::ac_FileSaveAsBeforeExecute() {
  return {m_choice.ExportDir, m_choice.initialFileName(), m_choice.filter(), m_choice.defaultExt()};
}

void Tfrm_graphviz_saveas::ac_FileSaveAsAccept(const std::string& fileName) { m_choice.accept(fileName); }

void Tfrm_graphviz_saveas::ac_FileSaveAsExecute() {
  std::string chosen = saveFileDialog()(this, ac_FileSaveAsBeforeExecute());
  if (chosen.empty()) {
    // No file chosen: no export to a stale or empty name.
    reject();
    return;
  }
  // The name has to be in m_choice before accept() closes the dialog, because the caller reads the
  // result as soon as exec() returns.
  ac_FileSaveAsAccept(chosen);
  accept();
}

}  // namespace vz::graphview::ui
