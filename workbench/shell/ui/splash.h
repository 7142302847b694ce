#pragma once
// The splash window: shown at start-up while the windows are made and again
// by the About command, fading in (or out for a negative time).

#include <QWidget>

#include <cstdint>

class QLabel;
class QTimer;

namespace vz::shell::ui {

inline constexpr double LOGO_ScreenHeightShare = 0.33;

class Tfrm_logo : public QWidget {
 public:
  Tfrm_logo();
  QLabel* Image1 = nullptr;  ///< the splash picture
  QLabel* Image2 = nullptr;  ///< the second picture at the bottom
  QTimer* Timer1 = nullptr;
  void Timer1Timer();

 protected:
  void showEvent(QShowEvent* event) override;
};

/// Shows the splash (created when needed) for at least |ms| (1500 for 0).
void Show_Logo(int milliseconds);
/// Waits out the rest of the minimum time, or 1000 ms when it has passed.
void Wait_Logo();
void Free_Logo();
/// Milliseconds since an arbitrary start, monotonic.
std::int64_t tickCountMs();

}  // namespace vz::shell::ui
