/*
 * Holds the caller in a nested event loop until the kernel process has ended, while the rest of
 * the program takes no input. The wait first polls the kernel, then puts up an input gate that
 * lives as long as the call, shows the panel and lets a timer poll again. A click on the stop
 * button merely asks the kernel to stop; the loop is left when a poll reports the end. The text is
 * rebuilt from the kernel's elapsed time and stop flag on each refresh, so the panel keeps no
 * clock of its own.
 */
#include "workbench/runs/ui/kernel_run_panel.h"

#include "workbench/runs/kernel_wait.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace vz::runs::ui {

namespace {

// The text counts whole seconds, so this interval mainly sets how soon the kernel's end is
// noticed.
constexpr int kPollMs = 40;

/// Refuses the program's input while the kernel runs, but for the panel:
/// keys, clicks, the wheel, shortcuts, drops and a window's close.
class InputGate : public QObject {
 public:
  // The filter sits on the application object, so it sees the events of all windows; the gate's
  // lifetime is the span of the refusal.
  explicit InputGate(const QWidget* open) : m_open(open) { qApp->installEventFilter(this); }
  ~InputGate() override { qApp->removeEventFilter(this); }

 protected:
  // True swallows the event, false lets it go on to its receiver. Paint, timer and other unlisted
  // events pass, which keeps the windows drawn.
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Shortcut:
      case QEvent::ShortcutOverride:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::InputMethod:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TabletPress:
        return !insidePanel(watched);
      case QEvent::Close:
        // The window system's close (a window's own code is not stopped):
        // refused, so that whoever asked learns the window stays.
        if (!event->spontaneous()) return false;
        event->ignore();
        return true;
      default:
        return false;
    }
  }

 private:
  bool insidePanel(QObject* o) const {
    // The window (QWindow) of a widget gets the event first: it lets it pass
    // only for the widget it is meant for, which is then judged itself.
    if (o->isWindowType()) return true;
    // Climbs from the receiver to its parents: the stop button leads to the panel and passes. An
    // object that is neither a window nor a widget gives a null cast and counts as outside.
    for (auto* w = qobject_cast<QWidget*>(o); w; w = w->parentWidget())
      if (w == m_open) return true;
    return false;
  }
  const QWidget* m_open;
};

}  // namespace

// Whole seconds, cut and not rounded: 59999 ms gives "59 с", 125400 ms gives 125 s and so "2 мин
// 05 с". Hours are not split off: 3600 s reads "60 мин 00 с".
QString kernelRunStateText(const QString& what, long long elapsedMs, bool stopping) {
  const long long s = elapsedMs / 1000;
  QString time = s < 60 ? QStringLiteral("%1 с").arg(s)
                        : QStringLiteral("%1 мин %2 с").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
  const QString head =
      what.isEmpty() ? QStringLiteral("Работает ядро расчета") : QStringLiteral("Идет расчет «%1»").arg(what);
  if (stopping) return head + QStringLiteral(": расчет останавливается… (%1)").arg(time);
  return head + QStringLiteral(": %1. Остальные команды недоступны до конца расчета.").arg(time);
}

KernelRunPanel::KernelRunPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("KernelRunPanel"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(6, 2, 6, 2);
  m_label = new QLabel(this);
  m_label->setObjectName(QStringLiteral("KernelRunState"));
  QFont bold = m_label->font();
  bold.setBold(true);
  m_label->setFont(bold);
  m_stop = new QPushButton(QStringLiteral("Остановить расчет"), this);
  m_stop->setObjectName(QStringLiteral("KernelRunStop"));
  m_stop->setToolTip(QStringLiteral("Прервать работу ядра расчета: отчет прежнего расчета остается"));
  row->addWidget(m_label, 1);
  row->addWidget(m_stop);
}

void KernelRunPanel::showState(const KernelProcess& kernel) {
  m_label->setText(kernelRunStateText(m_what, kernel.elapsed().count(), kernel.stopRequested()));
}

void KernelRunPanel::wait(KernelProcess& kernel) {
  // A kernel that has already ended returns at once, without the panel flashing up.
  if (kernel.poll()) return;
  m_waiting = true;
  const InputGate gate(this);
  QApplication::setOverrideCursor(Qt::BusyCursor);
  // The stop click of an earlier run leaves the button disabled, and the panel is used again.
  m_stop->setEnabled(true);
  showState(kernel);
  show();
  m_stop->setFocus();
  QEventLoop loop;
  // The handler holds this call's kernel by reference, so the connection is kept and cut after the
  // loop; left in place, it would act on an earlier run's kernel at the next click.
  const auto stop = QObject::connect(m_stop, &QPushButton::clicked, this, [&] {
    kernel.stop();
    m_stop->setEnabled(false);
    showState(kernel);
  });
  QTimer poll;
  poll.setInterval(kPollMs);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (kernel.poll()) loop.quit();
    else showState(kernel);
  });
  poll.start();
  loop.exec();
  poll.stop();
  QObject::disconnect(stop);
  hide();
  QApplication::restoreOverrideCursor();
  m_waiting = false;
}

}  // namespace vz::runs::ui
