#pragma once
// Helpers of the window tests: one application object for the executable,
// and actions run on the own dialog once it is on the screen.

#include "workbench/dialogs/dialogs_state.h"
#include "workbench/dialogs/message_dialogs.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <functional>

namespace vz::dialogs::testing {

inline QApplication& testApp() {
  static int argc = 1;
  static char name[] = "vz_dialogs_tests";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

/// Runs `action` once on the current own dialog when it is visible.
inline void whenDialogShown(const std::function<void(TLazMessageDialog&)>& action, int pollMs = 20) {
  auto* timer = new QTimer();
  timer->setInterval(pollMs);
  QObject::connect(timer, &QTimer::timeout, [timer, action] {
    TLazMessageDialog* dlg = dialogsState().CURRENT_LazMessageDialog;
    if (!dlg || !dlg->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    action(*dlg);
  });
  timer->start();
}

}  // namespace vz::dialogs::testing
