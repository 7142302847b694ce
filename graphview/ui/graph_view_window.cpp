/*
 * Shows a drawn graph in a scrollable window and passes copying, exporting and node presses on to
 * the model or the export dialog. The first show displays a drawing handed to the constructor or
 * has the model draw one; later shows draw again. showDrawing then decodes the model's bitmap into
 * m_picture, which display, clipboard and press handling share. Errors while drawing or exporting
 * are caught here and shown as messages, so they do not reach Qt's event loop.
 */
#include "graphview/ui/graph_view_window.h"

#include "graphview/graphview_state.h"
#include "graphview/ui/graph_saveas_dialog.h"
#include "workbench/dialogs/screen_fit.h"
#include "workbench/model/ui/standard_icons.h"
#include "workbench/os/dialog_service.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace vz::graphview::ui {

namespace {

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

std::string runningProgramPath() { return QCoreApplication::applicationFilePath().toStdString(); }

}  // namespace

void GraphImage::mousePressEvent(QMouseEvent* event) {
  // The label itself moves inside the scroll area, so its own coordinates already account for
  // scrolling.
  emit pressed(event->position().toPoint());
  QLabel::mousePressEvent(event);
}

// m_model is built from m_options, not from the parameter, which has been moved from by then. This
// relies on m_options being declared before m_model.
Tfrm_GraphVizualization::Tfrm_GraphVizualization(GraphViewOptions options, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_options(std::move(options)),
      m_model(std::make_unique<GraphVizualization>(m_options.libraries)) {
  buildWidgets();
  FormCreate();
  m_saveAs = new Tfrm_graphviz_saveas(this);
}

// Skips FormCreate because the libraries are already loaded. The model must not be null, as it is
// used without a check from the first show to the destructor.
Tfrm_GraphVizualization::Tfrm_GraphVizualization(std::unique_ptr<GraphVizualization> drawn, GraphViewOptions options,
                                                 QWidget* parent)
    : QWidget(parent, Qt::Window), m_options(std::move(options)), m_model(std::move(drawn)), m_drawnBeforeShow(true) {
  buildWidgets();
  m_saveAs = new Tfrm_graphviz_saveas(this);
}

void Tfrm_GraphVizualization::buildWidgets() {
  setWindowTitle(qs(GRAPH_VIEW_CAPTION));
  resize(948, 633);

  // The two buttons stand in a row of their own above the picture: laid
  // over it they hid the first letters of a graph title drawn at the top.
  auto* buttonRow = new QWidget(this);
  buttonRow->setFixedHeight(BUTTON_ROW_HEIGHT);
  auto* buttons = new QHBoxLayout(buttonRow);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(0);
  sb_CopyClippboard = new QToolButton(buttonRow);
  sb_CopyClippboard->setAutoRaise(true);
  sb_CopyClippboard->setIcon(vz::model::ui::standardIcon(style(), QStyle::SP_FileDialogContentsView));
  sb_CopyClippboard->setToolTip("Скопировать изображение в буфер обмена.");
  sb_CopyClippboard->setFixedSize(BUTTON_ROW_HEIGHT, BUTTON_ROW_HEIGHT);
  sb_ExportSaveAs = new QToolButton(buttonRow);
  sb_ExportSaveAs->setAutoRaise(true);
  sb_ExportSaveAs->setIcon(vz::model::ui::standardIcon(style(), QStyle::SP_DialogSaveButton));
  sb_ExportSaveAs->setToolTip("Сохранить файл в выбранном графическом формате.");
  sb_ExportSaveAs->setFixedSize(BUTTON_ROW_HEIGHT, BUTTON_ROW_HEIGHT);
  buttons->addWidget(sb_CopyClippboard);
  buttons->addWidget(sb_ExportSaveAs);
  buttons->addStretch(1);

  sb_Image = new QScrollArea(this);
  // The label keeps the size that showDrawing gives it, and scroll bars appear when it is larger
  // than the view.
  sb_Image->setWidgetResizable(false);
  sb_Image->setFrameShape(QFrame::NoFrame);
  img_GraphViz = new GraphImage;
  img_GraphViz->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  img_GraphViz->setMinimumSize(1, 1);
  // The scroll area takes ownership of the label, which was created without a parent.
  sb_Image->setWidget(img_GraphViz);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(buttonRow);
  layout->addWidget(sb_Image);

  connect(img_GraphViz, &GraphImage::pressed, this, [this](QPoint p) { img_GraphVizMouseDown(p); });
  connect(sb_CopyClippboard, &QToolButton::clicked, this, [this] { sb_CopyClippboardClick(); });
  connect(sb_ExportSaveAs, &QToolButton::clicked, this, [this] { sb_ExportSaveAsClick(); });
}

// The model is closed down while all members are still alive; m_model itself is destroyed after
// this body.
Tfrm_GraphVizualization::~Tfrm_GraphVizualization() { m_model->FormDestroy(); }

void Tfrm_GraphVizualization::FormCreate() {
  if (m_model->FormCreate(runningProgramPath(), m_options.loadAttempts)) return;
  // No Graphviz: the message is out; the program ends with its status.
  QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(CREATE_FAILED_STATUS); });
}

void Tfrm_GraphVizualization::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous show events come from the window system, for instance when a minimised window is
  // restored. They must not start a new drawing.
  if (!event->spontaneous()) FormShow();
}

void Tfrm_GraphVizualization::FormShow() {
  if (m_drawnBeforeShow) {
    // Cleared on the first show, so that the ready drawing is used once and the next show draws
    // the file again.
    m_drawnBeforeShow = false;
    showDrawing();
  } else {
    Draw_DOT_FILE();
  }
  if (m_options.bringToFront) {
    raise();
    activateWindow();
  }
}

void Tfrm_GraphVizualization::Draw_DOT_FILE() {
  try {
    m_model->Draw_DOT_FILE();
  } catch (const std::exception& e) {
    // The title follows the model even after a failure and is set before the message comes up. The
    // previous picture stays in place.
    setWindowTitle(qs(m_model->caption()));
    os::ShowMessage_and_LOG(e.what());
    return;
  }
  showDrawing();
}

void Tfrm_GraphVizualization::showDrawing() {
  setWindowTitle(qs(m_model->caption()));
  const std::string& bmp = m_model->bitmap();
  QImage image = QImage::fromData(reinterpret_cast<const uchar*>(bmp.data()), int(bmp.size()));
  // Data that cannot be decoded leaves m_picture and the window size alone; only the title has
  // changed.
  if (image.isNull()) return;
  m_picture = image;
  img_GraphViz->setPixmap(QPixmap::fromImage(image));
  // Needed because the scroll area does not resize its widget; without it a new picture would be
  // cut to the old size.
  img_GraphViz->resize(image.size());
  // As large as the drawing, but never beyond the screen's edge: a tall
  // graph is scrolled inside the window instead, with room for the bar.
  const QSize whole(image.width() + 13, BUTTON_ROW_HEIGHT + image.height() + 13);
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  vz::dialogs::resizeWithinScreen(this, whole);
  // A window cut in height gets a vertical bar that takes up width, so room for it is added: with
  // a 16 pixel bar, 413 becomes 429. The next line does the same for a horizontal bar when the
  // width was cut.
  if (height() < whole.height()) vz::dialogs::resizeWithinScreen(this, whole + QSize(bar, 0));
  if (width() < whole.width()) vz::dialogs::resizeWithinScreen(this, size() + QSize(0, bar));
}

void Tfrm_GraphVizualization::Export_DOT_FILE_To_Format(const std::string& fileName, const std::string& format) {
  try {
    m_model->Export_DOT_FILE_To_Format(fileName, format);
  } catch (const std::exception& e) {
    os::ShowMessage_and_LOG(e.what());
  }
  // Reached after success and failure alike, so the title matches the model in both cases.
  setWindowTitle(qs(m_model->caption()));
}

void Tfrm_GraphVizualization::img_GraphVizMouseDown(QPoint pixel) {
  // Graphviz pads the bitmap on every side; the plain layout's pixels start
  // inside that margin, so a press is moved by it before the search.
  QPoint margin;
  if (const TPTGraph* plain = m_model->PlainGraph(); plain && !m_picture.isNull())
    margin = QPoint((m_picture.width() - plain->WidthPx) / 2, (m_picture.height() - plain->HeightPx) / 2);
  const QPoint inLayout = pixel - margin;
  const TPTNode* node = m_model->nodeAtPixel(inLayout.x(), inLayout.y());
  // Keeps a copy of the name, not the node, so it stays valid after the graph is replaced. A press
  // beside the nodes clears it.
  m_lastPressed = node ? node->Name : std::string();
}

void Tfrm_GraphVizualization::sb_CopyClippboardClick() {
  // Without a picture the clipboard keeps what it holds.
  if (!m_picture.isNull()) QGuiApplication::clipboard()->setImage(m_picture);
}

void Tfrm_GraphVizualization::sb_ExportSaveAsClick() {
  // The same dialog object serves every export, so its choice is seeded anew from the shared state
  // before each run.
  m_saveAs->choice().seedFrom(graphviewState().GV_EXPORT_FILE);
  if (m_saveAs->exec() != QDialog::Accepted) return;
  Export_DOT_FILE_To_Format(m_saveAs->choice().ResultFileName, m_saveAs->choice().ResultFormat);
}

void Tfrm_GraphVizualization::keyPressEvent(QKeyEvent* event) {
  // A plain QWidget does not close on Escape as a QDialog does, so it is handled here; other keys
  // go to the base class.
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace vz::graphview::ui
