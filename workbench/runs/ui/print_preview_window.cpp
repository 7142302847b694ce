/*
 * Shows a printer's pages in a preview control and keeps a page label and an editable zoom box in
 * step with it. A document comes in through setPrinting, which builds a new control and hands its
 * paint requests to the stored painter. Zoom runs both ways: the box text is parsed and applied to
 * the control, and the control's real factor is written back as a percentage. The control is
 * replaced during the window's life, so its signals must be connected again for each new one.
 */
#include "workbench/runs/ui/print_preview_window.h"

#include "workbench/os/dialog_service.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace vz::runs::ui {

// The two mode names must match exactly, letter case included. Otherwise one trailing percent sign
// is dropped and the rest must be a whole number: "75%" and "75" give 75, while "7.5" and "501"
// give none.
std::optional<PreviewZoom> parsePreviewZoom(const QString& text) {
  const QString t = text.trimmed();
  if (t == QLatin1String("Page width")) return PreviewZoom{PreviewZoom::PageWidth, 0};
  if (t == QLatin1String("Full page")) return PreviewZoom{PreviewZoom::FullPage, 0};
  QString n = t;
  if (n.endsWith('%')) n.chop(1);
  bool ok = false;
  int v = n.toInt(&ok);
  // Zero lies below the range, so the next test refuses unreadable text together with numbers that
  // are too small.
  if (!ok) v = 0;
  if (v < 10 || v > 500) return std::nullopt;
  return PreviewZoom{PreviewZoom::Percent, v};
}

Tfrm_Preview::Tfrm_Preview(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Print Preview"));
  resize(800, 900);
  cmb = new QComboBox(this);
  cmb->setEditable(true);
  cmb->addItems({"200%", "150%", "100%", "75%", "50%", "25%", "10%", "Page width", "Full page"});
  Button1 = new QPushButton(QStringLiteral("Первый"), this);
  Button2 = new QPushButton(QStringLiteral("Предыдущий"), this);
  Button3 = new QPushButton(QStringLiteral("Следующий"), this);
  Button4 = new QPushButton(QStringLiteral("Последний"), this);
  Label1 = new QLabel(this);
  auto* top = new QHBoxLayout;
  top->addWidget(cmb);
  for (QPushButton* b : {Button1, Button2, Button3, Button4}) top->addWidget(b);
  top->addWidget(Label1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  // The control caches its page pictures; it is made anew for every printing object.
  rvpp = new QPrintPreviewWidget(this);
  layout->addWidget(rvpp, 1);
  followZoom();
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  // The activated signal comes from the user's choice and not from setCurrentText, so writing the
  // zoom back into the box does not start this handler again.
  connect(cmb, &QComboBox::activated, this, [this](int) { cmbExit(); });
  cmb->installEventFilter(this);
  // The editable box holds a line edit that is a widget of its own; a filter on the box alone
  // would miss events delivered to it.
  if (cmb->lineEdit()) cmb->lineEdit()->installEventFilter(this);
}

Tfrm_Preview::~Tfrm_Preview() {
  // Hiding the window on its way out takes the focus from the zoom box,
  // whose handlers would then reach a preview this window no longer has.
  cmb->removeEventFilter(this);
  if (cmb->lineEdit()) cmb->lineEdit()->removeEventFilter(this);
  QObject::disconnect(cmb, nullptr, this, nullptr);
  // The control is a child widget, deleted by the base class after this class's members, the
  // painter among them, are gone; its signals must not arrive here by then.
  QObject::disconnect(rvpp, nullptr, this, nullptr);
}

// The painter is stored before the preview is updated, because the update asks for the pages
// through it. The printer is not taken over and must outlive its use by the control; an empty
// painter draws nothing.
void Tfrm_Preview::setPrinting(QPrinter* printer, std::function<void(QPrinter*)> paint) {
  m_paint = std::move(paint);
  auto* fresh = new QPrintPreviewWidget(printer, this);
  // The layout hands back the item that held the old widget; it is ours to free.
  delete layout()->replaceWidget(rvpp, fresh);
  delete rvpp;
  rvpp = fresh;
  connect(rvpp, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) {
    if (m_paint) m_paint(p);
  });
  // The old control took its connections with it, so the new one has to be followed afresh.
  followZoom();
  rvpp->updatePreview();
  // Comes after the update, which produces the pages, so that the label shows the new document's
  // count.
  Button1Click();
}

void Tfrm_Preview::followZoom() {
  // The page is first shown fitted to the window, and a fitted page is
  // zoomed again by every change of the window's size: the box says the
  // zoom the page is shown at, not the one last chosen.
  connect(rvpp, &QPrintPreviewWidget::previewChanged, this, [this] { rvppZoomChanged(); });
  rvppZoomChanged();
}

void Tfrm_Preview::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Queued, so the zoom is read after this event has been handled and the preview control has had
  // its turn to refit the page. The call is dropped if the window is destroyed first.
  QMetaObject::invokeMethod(
      this, [this] { rvppZoomChanged(); }, Qt::QueuedConnection);
}

void Tfrm_Preview::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  QMetaObject::invokeMethod(
      this, [this] { rvppZoomChanged(); }, Qt::QueuedConnection);
}

int Tfrm_Preview::pageCount() const { return rvpp->pageCount(); }
int Tfrm_Preview::currentPage() const { return rvpp->currentPage(); }

void Tfrm_Preview::showPageNumber() {
  Label1->setText(QString::asprintf("%d of %d", rvpp->currentPage(), rvpp->pageCount()));
}

void Tfrm_Preview::Button1Click() {
  rvpp->setCurrentPage(1);
  showPageNumber();
}
void Tfrm_Preview::Button2Click() {
  // On page 1 nothing moves, and the label is simply written again; the next-page handler stops at
  // the last page in the same way.
  if (rvpp->currentPage() > 1) rvpp->setCurrentPage(rvpp->currentPage() - 1);
  showPageNumber();
}
void Tfrm_Preview::Button3Click() {
  if (rvpp->currentPage() < rvpp->pageCount()) rvpp->setCurrentPage(rvpp->currentPage() + 1);
  showPageNumber();
}
void Tfrm_Preview::Button4Click() {
  rvpp->setCurrentPage(rvpp->pageCount());
  showPageNumber();
}

// Applies the box text to the preview. Refused text brings a message and leaves both the zoom and
// the text as they are.
void Tfrm_Preview::cmbExit() {
  const std::optional<PreviewZoom> z = parsePreviewZoom(cmb->currentText());
  if (!z) {
    vz::os::MessageBox_Caption_and_LOG("Scale", "Please enter number from 10 to 500");
    return;
  }
  if (z->kind == PreviewZoom::PageWidth) rvpp->fitToWidth();
  else if (z->kind == PreviewZoom::FullPage) rvpp->fitInView();
  else rvpp->setZoomFactor(z->percent / 100.0);
  // Replaces the typed text or mode name by the zoom reached: "Page width" becomes a percentage
  // once applied.
  rvppZoomChanged();
}

void Tfrm_Preview::rvppZoomChanged() {
  if (!rvpp || !cmb) return;
  // Rounded to a whole percent: a factor of 0.756 shows as "76%".
  cmb->setCurrentText(QString::number(static_cast<int>(std::lround(rvpp->zoomFactor() * 100))) + "%");
}

// Leaving the box applies its text and lets the event go on. Return applies it too but is
// swallowed, since a dialog would otherwise take the key as a press of its default button.
bool Tfrm_Preview::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) cmbExit();
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return) {
    cmbExit();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace vz::runs::ui
