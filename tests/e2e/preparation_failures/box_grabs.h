#pragma once
// The program's own boxes caught while a window command runs: counted, the
// message label read, each box grabbed with the window beside it and closed.

#include "workbench/shell/ui/tests/program_folder.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <string>

namespace vz::testing {

struct GrabbedBoxes {
  int shown = 0;
  std::string label;  ///< the last box's message, its line breaks as blanks
};

/// Runs `command` while a timer looks for a modal box; each one found is
/// saved as <stem>_box.png (and the window as <stem>_window.png) in the
/// artefacts folder and closed.
template <typename Command>
GrabbedBoxes grabBoxesDuring(QWidget& window, const std::string& stem, Command&& command) {
  GrabbedBoxes got;
  QTimer poll;
  poll.setInterval(300);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      ++got.shown;
      if (const auto* msg = box->findChild<QLabel*>(QStringLiteral("MsgLabel"))) got.label = msg->text().toStdString();
      const auto dir = vz::shell::testing::artefactsDir();
      box->grab().save(QString::fromStdString((dir / (stem + "_box.png")).string()));
      window.grab().save(QString::fromStdString((dir / (stem + "_window.png")).string()));
      box->close();
    }
  });
  poll.start();
  command();
  poll.stop();
  QCoreApplication::processEvents();
  for (char& c : got.label)
    if (c == '\n') c = ' ';
  return got;
}

}  // namespace vz::testing
