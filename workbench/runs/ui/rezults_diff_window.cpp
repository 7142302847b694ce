/*
 * Shows two reports side by side in a four-column grid, line numbers in columns 0 and 2 and texts
 * in 1 and 3, and passes the user's commands to a TRezultsDiff that it does not own. Changes come
 * back through the comparison's OnChanged callback, which runs showComparison to reload the model,
 * widths, label and status bar. Each text pane has its own scroll bar, whose value becomes the
 * painter's text offset. Measuring the lines is put off while the window is hidden and done at its
 * Show event.
 */
#include "workbench/runs/ui/rezults_diff_window.h"

#include "workbench/runs/ui/result_docx_command.h"
#include "workbench/runs/ui/rezults_diff_grid.h"
#include "workbench/model/ui/standard_icons.h"
#include "workbench/runs/ui/runs_ui_state.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace vz::runs::ui {

namespace {

// Used both as the fixed height of the grid's rows and by visibleRows, so the two stay in step.
constexpr int kRowHeight = 18;
constexpr int kNumberColumnWidth = 20;
// Covers the two 20-pixel number columns and leaves 40 pixels spare: a viewport 1000 wide gives
// each text column (1000 - 80) / 2 = 460.
constexpr int kTextColumnsMargin = 80;
constexpr int kTextPad = 8;  // beyond a text column's longest line
constexpr int kGridFontPt = 8;

QString qs(const std::string& s) { return QString::fromStdString(s); }

/// The standard icon a tool button of the window shows.
constexpr const char* kIconProperty = "vz_standard_icon";

// The icon's number is only stored as a property here; setVisible later finds the buttons by that
// property and sets their pictures.
QToolButton* toolButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const char* hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromUtf8(name));
  // The picture is fetched when the window is first shown (setVisible).
  b->setProperty(kIconProperty, static_cast<int>(icon));
  b->setToolTip(QString::fromUtf8(hint));
  b->setAutoRaise(true);
  return b;
}

}  // namespace

std::vector<office::RichLine> richLinesOf(const std::vector<ReportLine>& lines) {
  std::vector<office::RichLine> out;
  out.reserve(lines.size());
  for (const ReportLine& l : lines) out.push_back({l.text, l.color, l.background, l.size});
  return out;
}

// With no window the comparison still runs, on the shared object that RezultsDiff() returns. The
// override cursor is a stack in Qt, so each set needs its own restore.
void RezultsDiff_LoadCurrentRezult_And_Compare(Tfrm_RezultsDiff* window, const std::vector<ReportLine>& source) {
  TRezultsDiff& diff = window ? window->diff() : RezultsDiff();
  // A long report takes a moment to compare: the hourglass shows it.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  diff.RezultsDiff_LoadCurrentRezult_And_Compare(richLinesOf(source));
  QApplication::restoreOverrideCursor();
}

// OnChanged is installed after buildControls because showComparison uses the model, grid and
// labels made there. The direct call at the end shows whatever the comparison already holds.
Tfrm_RezultsDiff::Tfrm_RezultsDiff(TRezultsDiff& diff, QWidget* parent) : QWidget(parent, Qt::Window), m_diff(diff) {
  setObjectName(QStringLiteral("frm_RezultsDiff"));
  setWindowTitle(QString::fromUtf8(REZULTS_DIFF_CAPTION));
  resize(1000, 600);
  openDocument = [](const std::string& file) { openDocumentOrTell(file, "Сравнение результатов записано в файл"); };
  buildControls();
  m_diff.OnChanged = [this] { showComparison(); };
  showComparison();
}

// The comparison can outlive this window and its callback captures this, so it is removed first.
// The shared window pointer is cleared only if it still points here, which leaves another window's
// entry alone.
Tfrm_RezultsDiff::~Tfrm_RezultsDiff() {
  m_diff.OnChanged = nullptr;
  if (runsUiState().frm_RezultsDiff == this) runsUiState().frm_RezultsDiff = nullptr;
}

void Tfrm_RezultsDiff::buildControls() {
  m_topPanel = new QWidget(this);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(2, 2, 2, 0);
  sbPrevious = toolButton(m_topPanel, "sbPrevious", QStyle::SP_ArrowUp, "Вернуться к предыдущему несовпадению");
  sbNext = toolButton(m_topPanel, "sbNext", QStyle::SP_ArrowDown, "Перейти к следующему несовпадению");
  sbLoadCurrentRezults = toolButton(m_topPanel, "sbLoadCurrentRezults", QStyle::SP_ArrowRight,
                                    "Загрузить результаты текущего расчета в репозиторий");
  sbLoadRTFfileRezults = toolButton(m_topPanel, "sbLoadRTFfileRezults", QStyle::SP_DialogOpenButton, "");
  sbRTFfileSaveAs = toolButton(m_topPanel, "sbRTFfileSaveAs", QStyle::SP_DialogSaveButton, "");
  sbCSVExport =
      toolButton(m_topPanel, "sbCSVExport", QStyle::SP_FileDialogDetailedView, "Экспорт сравнения в xls-файл");
  sbDOCxRezultsDiff = toolButton(m_topPanel, "sbDOCxRezultsDiff", QStyle::SP_FileIcon, "Экспорт сравнения в docx-файл");

  RTFfileOpen = new QAction(QStringLiteral("О&ткрыть ..."), this);
  RTFfileOpen->setObjectName(QStringLiteral("RTFfileOpen"));
  RTFfileOpen->setToolTip(QStringLiteral("Открыть RTF-файл результатов"));
  RTFfileOpen->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
  addAction(RTFfileOpen);
  QObject::connect(RTFfileOpen, &QAction::triggered, this, [this] {
    const QString f =
        QFileDialog::getOpenFileName(this, RTFfileOpen->toolTip(), {}, QStringLiteral(".RTF (*.RTF *.rtf)"));
    // An empty name means the dialog was cancelled, and the comparison is left as it was.
    if (!f.isEmpty()) m_diff.RTFfileOpenAccept(f.toStdString());
  });
  RTFfileSaveAs = new QAction(QStringLiteral("Сохранить &как ..."), this);
  RTFfileSaveAs->setObjectName(QStringLiteral("RTFfileSaveAs"));
  addAction(RTFfileSaveAs);
  QObject::connect(RTFfileSaveAs, &QAction::triggered, this, [this] {
    const auto [folder, name] = m_diff.RTFfileSaveAsBeforeExecute();
    QString f = QFileDialog::getSaveFileName(this, RTFfileSaveAs->text(), qs(folder + name),
                                             QStringLiteral("RTF-файл (*.RTF *.rtf)"));
    if (f.isEmpty()) return;
    // The ending is compared without regard to case: "run1" becomes "run1.RTF", while "run1.rtf"
    // stays as typed.
    if (!f.endsWith(QStringLiteral(".rtf"), Qt::CaseInsensitive)) f += QStringLiteral(".RTF");
    m_diff.RTFfileSaveAsAccept(f.toStdString());
  });
  // The two buttons keep their own pictures, not their actions' (none).
  sbLoadRTFfileRezults->setDefaultAction(RTFfileOpen);
  sbRTFfileSaveAs->setDefaultAction(RTFfileSaveAs);

  QObject::connect(sbPrevious, &QToolButton::clicked, this, [this] { PreviousChanges1Click(); });
  QObject::connect(sbNext, &QToolButton::clicked, this, [this] { NextChanges1Click(); });
  QObject::connect(sbLoadCurrentRezults, &QToolButton::clicked, this, [this] { m_diff.sbLoadCurrentRezultsClick(); });
  QObject::connect(sbCSVExport, &QToolButton::clicked, this, [this] { sbXLSExportClick(); });
  QObject::connect(sbDOCxRezultsDiff, &QToolButton::clicked, this, [this] { sbDOCxRezultsDiffClick(); });
  for (QToolButton* b : {sbPrevious, sbNext, sbLoadCurrentRezults, sbLoadRTFfileRezults, sbRTFfileSaveAs, sbCSVExport,
                         sbDOCxRezultsDiff})
    buttons->addWidget(b);
  buttons->addStretch();

  lblFile1 = new QLabel(QString::fromUtf8(LBL_FILE1_CAPTION), m_topPanel);
  lblFile1->setObjectName(QStringLiteral("lblFile1"));
  lblFile1->setToolTip(QStringLiteral("Результат выполненного в текущем сеансе расчета"));
  lblFile2 = new QLabel(QString::fromUtf8(LBL_FILE2_CAPTION), m_topPanel);
  lblFile2->setObjectName(QStringLiteral("lblFile2"));
  lblFile2->setToolTip(QStringLiteral("Ранее сохраненные результаты расчета"));
  auto* top = new QVBoxLayout(m_topPanel);
  top->setContentsMargins(0, 0, 0, 0);
  top->addLayout(buttons);
  // Keeps a free strip under the buttons for the two file labels. They are in no layout;
  // resizeEvent places them there by hand.
  top->addSpacing(lblFile1->sizeHint().height() + 2);
  m_topPanel->setFixedHeight(m_topPanel->sizeHint().height());

  ResultGrid = new QTableView(this);
  ResultGrid->setObjectName(QStringLiteral("ResultGrid"));
  m_model = new RezultsDiffTableModel(m_diff, ResultGrid);
  ResultGrid->setModel(m_model);
  m_painter = new RezultsDiffCellPainter(m_diff, ResultGrid);
  ResultGrid->setItemDelegate(m_painter);
  ResultGrid->horizontalHeader()->hide();
  ResultGrid->verticalHeader()->hide();
  ResultGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  ResultGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
  ResultGrid->horizontalHeader()->setMinimumSectionSize(1);
  ResultGrid->setShowGrid(false);
  ResultGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  ResultGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  ResultGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ResultGrid->setWordWrap(false);
  QFont f(QStringLiteral("Courier New"));
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  f.setPointSize(kGridFontPt);
  ResultGrid->setFont(f);
  // Wheel and resize events reach the viewport rather than this window. The viewport can also
  // change width by itself, when the vertical scroll bar appears or goes.
  ResultGrid->viewport()->installEventFilter(this);

  // The grid's columns always fit its width; the panes' own bars reach
  // the ends of long lines.
  ResultGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_barsRow = new QWidget(this);
  m_barsRow->setObjectName(QStringLiteral("pnlPaneBars"));
  sbScrollCurrent = new QScrollBar(Qt::Horizontal, m_barsRow);
  sbScrollCurrent->setObjectName(QStringLiteral("sbScrollCurrent"));
  sbScrollCurrent->setToolTip(QStringLiteral("Прокрутка строк текущего результата"));
  sbScrollSaved = new QScrollBar(Qt::Horizontal, m_barsRow);
  sbScrollSaved->setObjectName(QStringLiteral("sbScrollSaved"));
  sbScrollSaved->setToolTip(QStringLiteral("Прокрутка строк ранее сохраненного результата"));
  m_barsRow->setFixedHeight(sbScrollCurrent->sizeHint().height());
  // A lambda takes the column by a plain name: clang 14 cannot capture a
  // structured binding.
  for (const auto& scroll : {std::pair{sbScrollCurrent, 1}, std::pair{sbScrollSaved, 3}}) {
    const int col = scroll.second;
    QObject::connect(scroll.first, &QScrollBar::valueChanged, this, [this, col](int v) {
      // Only the painter's offset changes, not the grid's columns, so the other pane stays still.
      // The offset takes effect at the repaint that follows.
      m_painter->setTextOffset(col, v);
      ResultGrid->viewport()->update();
    });
  }

  StatusBar1 = new RezultsDiffStatusBar(m_diff, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_topPanel);
  layout->addWidget(ResultGrid, 1);
  layout->addWidget(m_barsRow);
  layout->addWidget(StatusBar1);
}

// The model is refreshed first because applyTextColumnWidths measures the rows it reports. The
// reset also drops the current row, so the next jump to a difference starts from row 0.
void Tfrm_RezultsDiff::showComparison() {
  m_model->refresh();
  ResultGrid->setColumnWidth(0, kNumberColumnWidth);
  ResultGrid->setColumnWidth(2, kNumberColumnWidth);
  applyTextColumnWidths();
  lblFile2->setText(qs(m_diff.lblFile2()));
  StatusBar1->update();
  ResultGrid->viewport()->update();
}

// The labels sit on the bottom edge of the top panel, the second one a little right of its middle.
// The second is at least half the panel wide, so a short name does not shrink it.
void Tfrm_RezultsDiff::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyTextColumnWidths();
  const int labelsY = m_topPanel->height() - lblFile1->sizeHint().height() - 1;
  lblFile1->move(0, labelsY);
  lblFile1->resize(lblFile1->sizeHint());
  lblFile2->move(m_topPanel->width() / 2 + sbLoadCurrentRezults->width() / 3, labelsY);
  lblFile2->resize(std::max(lblFile2->sizeHint().width(), m_topPanel->width() / 2), lblFile2->sizeHint().height());
}

void Tfrm_RezultsDiff::setVisible(bool visible) {
  // The buttons' pictures are decoded for a window that is shown, before its
  // layout is first worked out: most runs never open it.
  if (visible && !m_iconsSet) {
    m_iconsSet = true;
    for (QToolButton* b : m_topPanel->findChildren<QToolButton*>()) {
      const QVariant icon = b->property(kIconProperty);
      if (icon.isValid())
        b->setIcon(vz::model::ui::standardIcon(style(), static_cast<QStyle::StandardPixmap>(icon.toInt())));
    }
  }
  QWidget::setVisible(visible);
}

// When the Show event arrives Qt already reports the window as visible, so the postponed measuring
// gets past the isVisible check in applyTextColumnWidths.
bool Tfrm_RezultsDiff::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) m_diff.FormActivate();
  if (event->type() == QEvent::Show && m_textWidthsPending) applyTextColumnWidths();
  return QWidget::event(event);
}

// Handles the viewport's events before the grid does. Returning true keeps a wheel turn used for
// sideways scrolling or zooming from also scrolling the rows; other events go on to the grid.
bool Tfrm_RezultsDiff::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ResultGrid->viewport() && event->type() == QEvent::Resize) applyTextColumnWidths();
  if (watched == ResultGrid->viewport() && event->type() == QEvent::Wheel) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    // A sideways turn (or Shift with the wheel) scrolls the pane under the pointer.
    const int sideways = wheel->angleDelta().x() != 0               ? wheel->angleDelta().x()
                         : (wheel->modifiers() & Qt::ShiftModifier) ? wheel->angleDelta().y()
                                                                    : 0;
    if (!(wheel->modifiers() & Qt::ControlModifier) && sideways != 0) {
      const int col = ResultGrid->columnAt(static_cast<int>(wheel->position().x()));
      // Columns 0 and 1 belong to the current result's bar, 2 and 3 to the saved one's. A bar with
      // nothing to scroll leaves the event to the grid.
      if (QScrollBar* bar = paneBar(col <= 1 ? 1 : 3); bar && bar->maximum() > 0) {
        // One wheel notch is 120 units and moves three single steps: a delta of -120 adds 3 steps,
        // +120 takes them away. setValue keeps the result within the bar's range.
        bar->setValue(bar->value() - sideways / 120 * bar->singleStep() * 3);
        return true;
      }
    }
    if (wheel->modifiers() & Qt::ControlModifier) {
      QFont f = ResultGrid->font();
      f.setPointSize(TRezultsDiff::wheelFontSize(f.pointSize(), wheel->angleDelta().y()));
      ResultGrid->setFont(f);
      // The longest lines are wider or narrower in the new font, so the bars' ranges have to be
      // worked out again.
      applyTextColumnWidths();
      ResultGrid->viewport()->update();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void Tfrm_RezultsDiff::applyTextColumnWidths() {
  // The two texts share equally what the line numbers leave of the grid's
  // width. A line longer than its pane is not cut: the pane's own bar
  // scrolls it sideways, the other pane stays where it is.
  if (!m_barsRow) return;  // still being built
  // A hidden window measures nothing: its project's lines are measured
  // once, when it is shown.
  if (!isVisible()) {
    m_textWidthsPending = true;
    return;
  }
  m_textWidthsPending = false;
  const int text = std::max(0, (ResultGrid->viewport()->width() - kTextColumnsMargin) / 2);
  ResultGrid->setColumnWidth(1, text);
  ResultGrid->setColumnWidth(3, text);
  const QFontMetrics fm(ResultGrid->font());
  bool anyLong = false;
  // The bars are placed by hand under their columns. The columns start inside the grid's frame, so
  // the running x starts at the frame's width.
  int x = ResultGrid->frameWidth();
  for (int c = 0; c < 4; ++c) {
    const int width = ResultGrid->columnWidth(c);
    if (QScrollBar* bar = paneBar(c)) {
      int longest = 0;
      for (int r = 0; r < m_model->rowCount(); ++r)
        longest = std::max(longest, fm.horizontalAdvance(m_model->index(r, c).data().toString()) + kTextPad);
      // The range is what does not fit: a longest line of 700 pixels, padding included, in a
      // 460-pixel pane gives 0 to 240. A line that fits gives 0, and the bar is disabled.
      bar->setRange(0, std::max(0, longest - width));
      bar->setPageStep(std::max(1, width));
      bar->setSingleStep(std::max(1, fm.averageCharWidth()));
      bar->setEnabled(bar->maximum() > 0);
      bar->setGeometry(x, 0, width, m_barsRow->height());
      // Narrowing the range may have pulled the bar's value back, so the painter is given the
      // value that now holds.
      m_painter->setTextOffset(c, bar->value());
      anyLong = anyLong || bar->maximum() > 0;
    }
    x += width;
  }
  // One row carries both bars, so it is shown as soon as either pane has a line that does not fit.
  m_barsRow->setVisible(anyLong);
}

// Null for the number columns, which do not scroll; callers test for it.
QScrollBar* Tfrm_RezultsDiff::paneBar(int col) const {
  return col == 1 ? sbScrollCurrent : col == 3 ? sbScrollSaved : nullptr;
}

int Tfrm_RezultsDiff::gridFontSize() const { return ResultGrid->font().pointSize(); }

// Whole rows only: a viewport 450 pixels high holds 25. The minimum of 1 covers a grid too low for
// a single row.
int Tfrm_RezultsDiff::visibleRows() const { return std::max(1, ResultGrid->viewport()->height() / kRowHeight); }

// A row outside the table, such as -1, is ignored. The scroll position is set last because
// setCurrentIndex may scroll by itself to bring the row into view, and topRow has to win.
void Tfrm_RezultsDiff::jumpTo(const TGridJump& j) {
  if (j.row < 0 || j.row >= m_model->rowCount()) return;
  ResultGrid->selectRow(j.row);
  ResultGrid->setCurrentIndex(m_model->index(j.row, 1));
  ResultGrid->verticalScrollBar()->setValue(j.topRow);
}

// With no current cell the row is -1 and becomes 0. rowAt(0) gives the top visible row, or -1 on
// an empty grid, which also becomes 0.
void Tfrm_RezultsDiff::NextChanges1Click() {
  const int row = std::max(0, ResultGrid->currentIndex().row());
  jumpTo(m_diff.NextChanges1Click(row, ResultGrid->rowAt(0) < 0 ? 0 : ResultGrid->rowAt(0), visibleRows()));
}

void Tfrm_RezultsDiff::PreviousChanges1Click() {
  const int row = std::max(0, ResultGrid->currentIndex().row());
  jumpTo(m_diff.PreviousChanges1Click(row, ResultGrid->rowAt(0) < 0 ? 0 : ResultGrid->rowAt(0), visibleRows()));
}

// A font sized in pixels reports a point size of -1, so the grid's default of 8 is used instead.
// The screen's dots per inch are divided by 25.4: 96 gives about 3.78 pixels per millimetre.
// Without a usable screen, PixelsPerMM keeps its own defaults.
void Tfrm_RezultsDiff::sbXLSExportClick() {
  const QFont f = ResultGrid->font();
  const office::XlsFontSpec font{f.family().toStdString(),
                                 static_cast<double>(f.pointSizeF() > 0 ? f.pointSizeF() : kGridFontPt)};
  office::PixelsPerMM ppmm;
  if (const QScreen* s = screen(); s && s->physicalDotsPerInchX() > 0)
    ppmm = {s->physicalDotsPerInchX() / 25.4, s->physicalDotsPerInchY() / 25.4};
  vz::runs::sbXLSExportClick(m_diff, &font, ppmm, openDocument);
  showComparison();
}

// The window's title goes into the export along with the comparison, and the openDocument hook is
// the same one the table export uses, so replacing it changes both.
void Tfrm_RezultsDiff::sbDOCxRezultsDiffClick() {
  Make_RezultsDiff_DOCx(m_diff, windowTitle().toStdString(), openDocument);
}

}  // namespace vz::runs::ui
