#pragma once
// The running state of a kernel run in a window: a line that says what is
// being calculated and for how long, and the button that stops it. While it
// waits, the event loop runs (the windows repaint), and every other input
// of the program is refused: no edit, save, second run or close reaches a
// window until the kernel has ended.

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace vz::runs {
class KernelProcess;
}

namespace vz::runs::ui {

class KernelRunPanel : public QWidget {
 public:
  explicit KernelRunPanel(QWidget* parent = nullptr);

  /// What is being calculated (a calculation command's caption); empty: the kernel as such.
  void setWhat(const QString& what) { m_what = what; }
  /// Returns once the kernel has ended; the stop button stops it.
  void wait(KernelProcess& kernel);
  /// True while wait() runs.
  bool waiting() const { return m_waiting; }

  QLabel* label() const { return m_label; }
  QPushButton* stopButton() const { return m_stop; }

 private:
  void showState(const KernelProcess& kernel);
  QLabel* m_label = nullptr;
  QPushButton* m_stop = nullptr;
  QString m_what;
  bool m_waiting = false;
};

/// The line the panel shows: "Идет расчет «…»: 1 мин 05 с" (or that the
/// stop was asked for).
QString kernelRunStateText(const QString& what, long long elapsedMs, bool stopping);

}  // namespace vz::runs::ui
