#pragma once
// Helpers of the window tests: one application object for the executable,
// and actions run on the own dialog once it is on the screen (the
// application object must exist before an action is installed).

#include "workbench/dialogs/dialogs_state.h"
#include "workbench/dialogs/message_dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <qtestsupport_widgets.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace vz::dialogs::testing {

inline QApplication& testApp() {
  static int argc = 1;
  static char name[] = "vz_dialogs_tests";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

namespace detail {

/// One action waiting for the next own dialog to come on the screen. It
/// watches the application's show events instead of polling on a timer: a
/// dialog shown before the hook was installed (one left on the screen by a
/// count-down box, or an earlier test's) is never taken for it, and how long
/// the machine takes to build the box does not matter.
class DialogShownHook : public QObject {
 public:
  explicit DialogShownHook(std::function<void(TLazMessageDialog&)> action)
      : QObject(QCoreApplication::instance()), m_action(std::move(action)) {
    hooks().push_back(this);
    arm();
  }
  ~DialogShownHook() override {
    auto& all = hooks();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
  }
  /// Waiting for its dialog (not yet fired and not cancelled).
  bool pending() const { return m_armed || m_firing; }

  static std::vector<DialogShownHook*>& hooks() {
    static std::vector<DialogShownHook*> all;
    return all;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (m_armed && event->type() == QEvent::Show && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
      if (auto* dlg = dynamic_cast<TLazMessageDialog*>(watched)) {
        disarm();
        m_firing = true;
        // The show comes from inside exec() before its event loop runs: the
        // action goes to that loop as a posted call (no timer, no delay), so
        // that a button it clicks ends the dialog's own loop.
        QPointer<TLazMessageDialog> shown(dlg);
        QMetaObject::invokeMethod(
            this,
            [this, shown] {
              // As a user does: on the box once the window system has put it
              // on the screen and given it the focus, which it does after
              // the show, in events of its own.
              const QPointer<QObject> self(this);
              if (shown && shown->isVisible() && !shown->isActiveWindow())
                (void)QTest::qWaitForWindowActive(shown.data());
              if (!self) return;  // cancelled meanwhile
              m_firing = false;
              if (!shown || !shown->isVisible()) {
                arm();  // gone before its turn: wait for the next one
                return;
              }
              const auto action = m_action;
              deleteLater();
              action(*shown);
            },
            Qt::QueuedConnection);
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void arm() {
    if (m_armed) return;
    m_armed = true;
    QCoreApplication::instance()->installEventFilter(this);
  }
  void disarm() {
    if (!m_armed) return;
    m_armed = false;
    QCoreApplication::instance()->removeEventFilter(this);
  }

  std::function<void(TLazMessageDialog&)> m_action;
  bool m_armed = false;
  bool m_firing = false;
};

}  // namespace detail

/// Runs `action` once on the next own dialog shown after this call, from
/// inside the dialog's event loop. Install it before the command that shows
/// the dialog.
inline void whenDialogShown(const std::function<void(TLazMessageDialog&)>& action) {
  new detail::DialogShownHook(action);
}

/// How many actions of whenDialogShown still wait for their dialog.
inline int pendingDialogHooks() {
  int n = 0;
  for (const detail::DialogShownHook* h : detail::DialogShownHook::hooks()) n += h->pending() ? 1 : 0;
  return n;
}

/// Drops every action still waiting, so that none outlives its test and
/// answers a dialog of the next one in the same process.
inline void cancelDialogHooks() {
  const std::vector<detail::DialogShownHook*> all = detail::DialogShownHook::hooks();
  for (detail::DialogShownHook* h : all) delete h;
}

}  // namespace vz::dialogs::testing
