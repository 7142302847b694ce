#include "workbench/dialogs/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace vz::dialogs {

namespace {

bool isFittedKind(const QWidget* w) {
  if (!w->isWindow()) return false;
  // Popups, tool tips and the splash place themselves; the desktop's own
  // widgets are not windows of ours.
  switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Tool:
      return true;
    default:
      return false;
  }
}

QSize frameOf(const QWidget* w) {
  QSize frame = w->frameGeometry().size() - w->size();
  // Before the window system has framed the window, its frame is unknown:
  // room for a title bar and borders is kept, unless it asked for none.
  if (frame.isEmpty() && !w->windowFlags().testFlag(Qt::FramelessWindowHint))
    frame = QSize(FRAME_RESERVE_WIDTH, FRAME_RESERVE_HEIGHT);
  return frame;
}

QScreen* screenOf(const QWidget* w) {
  if (QScreen* s = w->screen()) return s;
  return QGuiApplication::primaryScreen();
}

void applyGeometry(QWidget* w, const QRect& g) {
  // A window that cannot shrink as far keeps its least size: its own
  // layout decides that, and it is told where it lies.
  const QSize size = g.size().expandedTo(w->minimumSize());
  if (size != w->size()) w->resize(size);
  if (g.topLeft() != w->frameGeometry().topLeft()) w->move(g.topLeft());
}

class ScreenFitFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type t = event->type();
    if ((t == QEvent::Show || t == QEvent::Resize) && watched->isWidgetType()) {
      auto* w = static_cast<QWidget*>(watched);
      if (isFittedKind(w) && !m_busy && (t == QEvent::Show || w->isVisible())) {
        m_busy = true;
        fitIntoScreen(w);
        m_busy = false;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool m_busy = false;  ///< the fit's own resize is not fitted again
};

}  // namespace

QRect fitGeometry(const QRect& area, const QSize& frame, const QSize& design, const QPoint& at) {
  const QSize size(std::max(1, std::min(design.width(), area.width() - frame.width())),
                   std::max(1, std::min(design.height(), area.height() - frame.height())));
  const int x = std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width() - frame.width()));
  const int y =
      std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height() - frame.height()));
  return {QPoint(x, y), size};
}

bool fitIntoScreen(QWidget* window) {
  if (!window) return false;
  const QScreen* s = screenOf(window);
  if (!s) return false;
  const QRect area = s->availableGeometry();
  const QSize frame = frameOf(window);
  const QRect outer(window->frameGeometry().topLeft(), window->size() + frame);
  if (area.contains(outer)) return false;
  applyGeometry(window, fitGeometry(area, frame, window->size(), outer.topLeft()));
  return true;
}

void resizeWithinScreen(QWidget* window, const QSize& design) {
  if (!window) return;
  const QScreen* s = screenOf(window);
  if (!s || !window->isWindow()) {
    window->resize(design);
    return;
  }
  const QSize frame = frameOf(window);
  applyGeometry(window, fitGeometry(s->availableGeometry(), frame, design, window->frameGeometry().topLeft()));
}

void installScreenFit() {
  static ScreenFitFilter* filter = nullptr;
  if (filter || !qApp) return;
  filter = new ScreenFitFilter(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace vz::dialogs
