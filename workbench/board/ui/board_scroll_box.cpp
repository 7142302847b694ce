/*
 * Provides the board's drawing widget and the small widgets laid over it, turning Qt events into
 * calls the board understands. Mouse events are converted to a button, shift state and point, then
 * go to the label's handlers or, while hooked, to the board's current pick state. Painting lends
 * the board a temporary canvas for the length of one paint event and then adds the rubber lines on
 * top. The overlay objects hold their widgets through QPointer, because the parent widget may
 * delete them first, so each use checks for null.
 */
#include "workbench/board/ui/board_scroll_box.h"

#include "workbench/board/board_state.h"
#include "workbench/board/entity.h"
#include "workbench/board/ui/board_ui_state.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>

namespace vz::board::ui {

// Any other button counts as left, including Qt's NoButton during a move; the move handlers
// therefore pass on only the shift state and the point.
board::TMouseButton toMouseButton(Qt::MouseButton b) {
  if (b == Qt::RightButton) return board::TMouseButton::mbRight;
  if (b == Qt::MiddleButton) return board::TMouseButton::mbMiddle;
  return board::TMouseButton::mbLeft;
}

// The mouse bits tell which buttons are held now. On release Qt has already taken the released
// button out, so letting go of the left one gives no ssLeft, and the handler must look at the
// button itself.
board::TShiftState toShiftState(Qt::KeyboardModifiers m, Qt::MouseButtons buttons) {
  board::TShiftState s = 0;
  if (m & Qt::ShiftModifier) s |= board::ssShift;
  if (m & Qt::AltModifier) s |= board::ssAlt;
  if (m & Qt::ControlModifier) s |= board::ssCtrl;
  if (buttons & Qt::LeftButton) s |= board::ssLeft;
  if (buttons & Qt::RightButton) s |= board::ssRight;
  if (buttons & Qt::MiddleButton) s |= board::ssMiddle;
  return s;
}

namespace {

/// A mouse event as the board's handlers take it: button, shift state and point.
struct TBoardMouse {
  board::TMouseButton button;
  board::TShiftState shift;
  int x, y;
};

// The point is relative to the widget that got the event: a label's handlers receive label
// coordinates, the scroll box's receive board coordinates.
TBoardMouse boardMouse(const QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  return {toMouseButton(e->button()), toShiftState(e->modifiers(), e->buttons()), p.x(), p.y()};
}

/// The board's pick state while the box hands it its mouse events, else none.
board::TEventProc* hookedPickState(bool hooked) { return hooked ? board::boardState().CURRENT_EventProc : nullptr; }

}  // namespace

Qt::CursorShape toCursorShape(int cursor) {
  return cursor == board::crHandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor;
}

// ---- labels -----------------------------------------------------------------------

/// The field itself: its mouse events go to the label's handlers.
class BoardLabelEdit : public QLineEdit {
 public:
  BoardLabelEdit(QtEntityLabel& label, QWidget* parent) : QLineEdit(parent), m_label(label) {}

 protected:
  // QLineEdit's own handler is not called, here or in the move and release, so dragging a label
  // does not select its text.
  void mousePressEvent(QMouseEvent* e) override {
    const TBoardMouse m = boardMouse(e);
    if (m_label.OnMouseDown) m_label.OnMouseDown(m_label, m.button, m.shift, m.x, m.y);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const TBoardMouse m = boardMouse(e);
    if (m_label.OnMouseMove) m_label.OnMouseMove(m_label, m.shift, m.x, m.y);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const TBoardMouse m = boardMouse(e);
    if (m_label.OnMouseUp) m_label.OnMouseUp(m_label, m.button, m.shift, m.x, m.y);
  }
  void keyPressEvent(QKeyEvent* e) override {
    // Keys without text, such as the arrows, go straight to the field, as does everything when no
    // handler is set.
    if (!m_label.OnKeyPress || e->text().isEmpty()) return QLineEdit::keyPressEvent(e);
    std::string key = e->text().toStdString();
    // The handler takes the key by reference and may change it: turning "7" into "8" inserts 8,
    // and a single zero character swallows the key. insert() works from code even though the field
    // is read-only to the user.
    m_label.OnKeyPress(m_label, key);
    if (key == std::string(1, '\0')) return;
    insert(QString::fromStdString(key));
  }
  void mouseDoubleClickEvent(QMouseEvent*) override {
    if (m_label.OnDblClick) m_label.OnDblClick(m_label);
  }
  void enterEvent(QEnterEvent*) override {
    if (m_label.OnMouseEnter) m_label.OnMouseEnter(m_label);
  }
  void leaveEvent(QEvent*) override {
    if (m_label.OnMouseLeave) m_label.OnMouseLeave(m_label);
  }
  void contextMenuEvent(QContextMenuEvent* e) override {
    // Never the field's own edit menu: the board's entity popup, when a window offers one.
    if (boardUiState().EntityLabelPopup) boardUiState().EntityLabelPopup(m_label, e->globalPos());
  }

 private:
  QtEntityLabel& m_label;
};

QtEntityLabel::QtEntityLabel(TvnvxEntity& owner, QWidget* parent)
    : TEntityLabel(owner), m_edit(new BoardLabelEdit(*this, parent)) {
  // Read-only and without focus, the field serves as a caption that can be dragged. It starts
  // hidden to agree with m_visible, which begins as false.
  m_edit->setReadOnly(true);
  m_edit->setFrame(false);
  m_edit->setAlignment(Qt::AlignCenter);
  m_edit->setContextMenuPolicy(Qt::DefaultContextMenu);
  m_edit->setFocusPolicy(Qt::NoFocus);
  m_edit->setTextMargins(0, 0, 0, 0);
  m_edit->setContentsMargins(0, 0, 0, 0);
  m_edit->hide();
  applyColours();
}

QtEntityLabel::~QtEntityLabel() { Release(); }

// May be called more than once; the destructor calls it again. deleteLater leaves the field alive
// until control is back in the event loop, so a label can be released from inside one of the
// field's own handlers.
void QtEntityLabel::Release() {
  if (!m_edit) return;
  m_edit->hide();
  m_edit->deleteLater();
  m_edit = nullptr;
}

QLineEdit* QtEntityLabel::widget() const { return m_edit.data(); }

void QtEntityLabel::applyColours() {
  if (!m_edit) return;
  QPalette p = m_edit->palette();
  p.setColor(QPalette::Base, toQColor(m_color));
  p.setColor(QPalette::Text, toQColor(m_fontColor));
  m_edit->setPalette(p);
  m_edit->setAutoFillBackground(true);
}

// After Release the position and size read 0 and the caption reads empty, while colours, cursor
// and visibility still answer from the members.
int QtEntityLabel::Left() const { return m_edit ? m_edit->x() : 0; }
int QtEntityLabel::Top() const { return m_edit ? m_edit->y() : 0; }
void QtEntityLabel::SetLeftTop(int left, int top) {
  if (m_edit) m_edit->move(left, top);
}
void QtEntityLabel::SetColor(TColor c) {
  m_color = c;
  applyColours();
}
void QtEntityLabel::SetFontColor(TColor c) {
  m_fontColor = c;
  applyColours();
}
std::string QtEntityLabel::Caption() const { return m_edit ? m_edit->text().toStdString() : std::string(); }
void QtEntityLabel::SetCaption(const std::string& text) {
  if (m_edit) m_edit->setText(QString::fromStdString(text));
}
int QtEntityLabel::Width() const { return m_edit ? m_edit->width() : 0; }
int QtEntityLabel::Height() const { return m_edit ? m_edit->height() : 0; }
void QtEntityLabel::SetBounds(int left, int top, int width, int height) {
  if (m_edit) m_edit->setGeometry(left, top, width, height);
}
void QtEntityLabel::SetVisible(bool on) {
  // Kept apart from the widget's own state, because Qt reports a child as not visible while its
  // parent is hidden.
  m_visible = on;
  if (m_edit) m_edit->setVisible(on);
}
void QtEntityLabel::SetCursor(int cursor) {
  m_cursor = cursor;
  if (m_edit) m_edit->setCursor(toCursorShape(cursor));
}
int QtEntityLabel::MeasureText(const std::string& text) const {
  if (!m_edit) return 0;
  return QFontMetrics(m_edit->font()).horizontalAdvance(QString::fromStdString(text));
}

// ---- snapshot and outline ------------------------------------------------------------

BoardSnapshotImage::BoardSnapshotImage(QWidget* parent) : m_label(new QLabel(parent)) {
  m_label->setScaledContents(false);
  m_label->hide();
}
// The pointer is null if the parent has already deleted the label, and deleting null does nothing.
BoardSnapshotImage::~BoardSnapshotImage() { delete m_label.data(); }
void BoardSnapshotImage::SetBounds(int left, int top, int width, int height) {
  if (m_label) m_label->setGeometry(left, top, width, height);
}
void BoardSnapshotImage::SetVisible(bool on) {
  if (!m_label) return;
  if (on) {
    // The picture is copied at this moment, so anything drawn on the bitmap later appears only
    // after the next SetVisible(true). Image() also closes the painter, which ends any canvas
    // reference the caller still holds. raise() then puts the picture above the labels, which are
    // its siblings.
    m_label->setPixmap(QPixmap::fromImage(m_bitmap.Image()));
    m_label->raise();
  }
  m_label->setVisible(on);
}
bool BoardSnapshotImage::IsVisible() const { return m_label && m_label->isVisible(); }
void BoardSnapshotImage::SetCursor(int cursor) {
  if (m_label) m_label->setCursor(toCursorShape(cursor));
}

class BoardSelectionShape::Outline : public QWidget {
 public:
  // Clicks pass through to whatever lies beneath, so the outline can cover a frame without
  // blocking it.
  explicit Outline(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
  TColor colour = clLime;
  TPenStyle pen = psDot;
  TBrushStyle brush = bsClear;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QtBoardCanvas c(p);
    // One colour serves pen and brush alike; with the default clear brush only the dotted border
    // is painted.
    c.Pen = {colour, 1, pen, false};
    c.Brush = {colour, brush};
    c.Rectangle({0, 0, width(), height()});
  }
};

// show() is needed because a child created after its parent is on screen stays hidden until told
// otherwise.
BoardSelectionShape::BoardSelectionShape(QWidget* parent) : m_widget(new Outline(parent)) { m_widget->show(); }
QWidget* BoardSelectionShape::widget() const { return m_widget.data(); }
BoardSelectionShape::~BoardSelectionShape() { delete m_widget.data(); }
void BoardSelectionShape::SetBounds(int left, int top, int width, int height) {
  if (m_widget) m_widget->setGeometry(left, top, width, height);
}
TRect BoardSelectionShape::BoundsRect() const {
  if (!m_widget) return {};
  const QRect g = m_widget->geometry();
  // Uses left plus width because QRect::right() is one less: left 10 and width 20 give 29 there,
  // while the board's exclusive edge is 30.
  return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}
// The outline never takes the mouse, whatever its enabled state.
void BoardSelectionShape::SetEnabled(bool on) {
  if (m_widget) m_widget->setEnabled(on);
}
void BoardSelectionShape::SetStyle(TColor brushColor, TPenStyle pen, TBrushStyle brush) {
  if (!m_widget) return;
  m_widget->colour = brushColor, m_widget->pen = pen, m_widget->brush = brush;
  m_widget->update();
}

BoardBlinkTimer::BoardBlinkTimer() {
  // The pick state is looked up at each tick and not captured, so it may be replaced or cleared
  // while the timer runs.
  QObject::connect(&m_timer, &QTimer::timeout, [] {
    if (board::boardState().CURRENT_EventProc) board::boardState().CURRENT_EventProc->BlinkTimerTick();
  });
}
void BoardBlinkTimer::SetEnabled(bool on) {
  if (on) m_timer.start();
  else m_timer.stop();
}

// ---- the scroll box ---------------------------------------------------------------------

KtmScrollBoxWidget::KtmScrollBoxWidget(QWidget* parent) : QWidget(parent) {
  // Without tracking Qt sends moves only while a button is down, and the pick state would not see
  // the pointer pass over the board.
  setMouseTracking(true);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  if (const QScreen* s = QGuiApplication::primaryScreen()) {
    // The height is stored before the factor is requested; with no screen both keep their earlier
    // values.
    board::boardState().ScreenHeightPixels = s->geometry().height();
    board::boardState().ScreenSizeFactor = board::GetScreenFactor(100);
  }
}

// Runs while the widget and its child fields still exist; QWidget's destructor deletes the
// children afterwards, and the labels' pointers then turn null.
KtmScrollBoxWidget::~KtmScrollBoxWidget() { board::DetachBoardScrollBox(this); }

void KtmScrollBoxWidget::SetCursor(int cursor) {
  m_cursor = cursor;
  setCursor(toCursorShape(cursor));
}

// Drawing a line twice takes it away again, as an inverting pen would. A
// line of no length paints nothing (the band's first erase, before the
// mouse has moved): kept, it would stay on the board as a dot.
void KtmScrollBoxWidget::InvertLine(int x1, int y1, int x2, int y2) {
  if (x1 == x2 && y1 == y2) return;
  // Only the same ends in the same order cancel a line: (0,0)-(5,5) followed by (5,5)-(0,0) leaves
  // two lines. Returning right after the erase matters, as the iterator is no longer valid.
  for (auto it = m_rubber.begin(); it != m_rubber.end(); ++it)
    if (it->x1 == x1 && it->y1 == y1 && it->x2 == x2 && it->y2 == y2) {
      m_rubber.erase(it);
      update();
      return;
    }
  m_rubber.push_back({x1, y1, x2, y2});
  update();
}

TRect KtmScrollBoxWidget::StoredBounds() const {
  return {m_storedBounds.left(), m_storedBounds.top(), m_storedBounds.left() + m_storedBounds.width(),
          m_storedBounds.top() + m_storedBounds.height()};
}

TRect KtmScrollBoxWidget::DesktopRect() const {
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  // With no screen at all a fixed size is returned, so callers get a rectangle that is not empty.
  const QRect g = s ? s->geometry() : QRect(0, 0, 1920, 1080);
  return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

TColor KtmScrollBoxWidget::Color() const { return fromQColor(palette().color(QPalette::Window)); }

int KtmScrollBoxWidget::LabelFontHeight() const {
  // A throwaway field supplies the font, so the height is known before any label exists.
  QLineEdit probe;
  return QFontMetrics(probe.font()).height();
}

std::unique_ptr<TEntityLabel> KtmScrollBoxWidget::CreateLabel(board::TvnvxEntity& owner) {
  return std::make_unique<QtEntityLabel>(owner, this);
}
std::unique_ptr<TSnapshotImage> KtmScrollBoxWidget::CreateSnapshotImage() {
  return std::make_unique<BoardSnapshotImage>(this);
}
std::unique_ptr<TSelectionShape> KtmScrollBoxWidget::CreateSelectionShape() {
  return std::make_unique<BoardSelectionShape>(this);
}

void KtmScrollBoxWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QtBoardCanvas canvas(painter);
  // The canvas lives on this function's stack, so the board may hold it only during OnPaint and
  // the earlier pointer must be put back before returning. A return added in between would leave
  // the board with a dead canvas.
  board::TBoardCanvas* previous = board::ExchangeBoardCanvas(&canvas);
  if (OnPaint) OnPaint();
  canvas.Pen = {clBlack, m_rubberWidth, board::psSolid, false};
  // The lines are repainted from the list each time, after the board, because a Qt repaint starts
  // from a fresh background.
  for (const RubberLine& l : m_rubber) canvas.Line(l.x1, l.y1, l.x2, l.y2);
  board::ExchangeBoardCanvas(previous);
}

void KtmScrollBoxWidget::mousePressEvent(QMouseEvent* e) {
  const TBoardMouse m = boardMouse(e);
  // A press, move or release is dropped when the hook is off or no pick state is set; the check is
  // made anew for each event.
  if (auto* pick = hookedPickState(PickStateHooked)) pick->ScrollBoxMouseDown(m.button, m.shift, m.x, m.y);
}

void KtmScrollBoxWidget::mouseMoveEvent(QMouseEvent* e) {
  const TBoardMouse m = boardMouse(e);
  if (auto* pick = hookedPickState(PickStateHooked)) pick->ScrollBoxMouseMove(m.shift, m.x, m.y);
}

void KtmScrollBoxWidget::mouseReleaseEvent(QMouseEvent* e) {
  const TBoardMouse m = boardMouse(e);
  if (auto* pick = hookedPickState(PickStateHooked)) pick->ScrollBoxMouseUp(m.button, m.shift, m.x, m.y);
}

void KtmScrollBoxWidget::wheelEvent(QWheelEvent* e) {
  if (!OnMouseWheel) return;
  const QPoint p = e->position().toPoint();
  // The delta is passed on as Qt gives it, usually 120 for one notch, and positive when the wheel
  // turns away from the user.
  OnMouseWheel(toShiftState(e->modifiers(), e->buttons()), e->angleDelta().y(), p.x(), p.y());
  e->accept();
}

void KtmScrollBoxWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Remembers the last geometry with an area: shrinking to a width of 0 leaves the earlier bounds
  // in StoredBounds().
  if (width() > 0 && height() > 0) m_storedBounds = geometry();
}

}  // namespace vz::board::ui
