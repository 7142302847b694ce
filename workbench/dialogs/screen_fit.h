#pragma once
// Windows open inside the available area of the screen they open on: a
// window keeps its designed size where the screen has room for it, and is
// bounded by the area (less its frame) where it has not, so that no button,
// tab or status line lies beyond a laptop screen's edge. Its place moves
// only as far as the whole frame needs to lie inside the area.

#include <QRect>
#include <QSize>

class QWidget;

namespace vz::dialogs {

/// Frame room assumed for a window whose frame the window system has not
/// told yet (before its first mapping): a title bar and borders.
inline constexpr int FRAME_RESERVE_WIDTH = 16;
inline constexpr int FRAME_RESERVE_HEIGHT = 40;

/// The geometry (of the window without its frame) for a window of `design`
/// size whose frame adds `frame` and whose frame's top left is `at`: the size
/// bounded by the area less the frame, the place moved into the area.
QRect fitGeometry(const QRect& area, const QSize& frame, const QSize& design, const QPoint& at);

/// Fits a top-level window into the available area of its screen when its
/// frame does not lie inside it already; true when it was moved or resized.
bool fitIntoScreen(QWidget* window);

/// Resizes a top-level window to `design`, bounded by its screen as above.
void resizeWithinScreen(QWidget* window, const QSize& design);

/// Makes every top-level window and dialog of the application fit its
/// screen when it is shown, and when it grows beyond the screen while shown
/// (a window sized by what it has just loaded). Installed once by the program.
void installScreenFit();

}  // namespace vz::dialogs
