#pragma once
// Keeping every message box on the screen: a message may hold a user's cell
// of thousands of characters without a blank, or hundreds of lines. Its text
// is broken into lines that fit a width (between words where it can, inside
// a word that is wider than the line by itself), and the box is bounded by
// the screen's free area.

#include <QRect>
#include <QString>

class QFontMetrics;
class QWidget;

namespace vz::dialogs {

/// Pixels kept free between a box and the edges of the screen's free area.
inline constexpr int BOX_SCREEN_MARGIN = 16;
/// Room left above a box for the title bar the window manager draws.
inline constexpr int BOX_TITLE_RESERVE = 32;

/// The text with line breaks put in so that no line is wider than
/// `maxWidth` pixels: between words, and a word wider than that by itself
/// between its letters (never inside one letter's characters). Lines that
/// fit are kept as they are.
QString wrapTextToWidth(const QFontMetrics& metrics, const QString& text, int maxWidth);

/// The text with line breaks put only inside the words that are wider than
/// `maxWidth` pixels by themselves; a box that wraps at blanks on its own
/// then never grows wider than the line for a long word.
QString breakLongWords(const QFontMetrics& metrics, const QString& text, int maxWidth);

/// The free area of the screen a box is shown on: the screen of the active
/// window when there is one, else the primary screen; an empty rectangle
/// when there is no screen.
QRect boxScreenArea(const QWidget* box);

/// Moves the top-left corner of a box of `size` so that the box (and the
/// title bar above it) lies inside `area`, as near to `wanted` as it can.
QPoint keepBoxInArea(const QPoint& wanted, const QSize& size, const QRect& area);

}  // namespace vz::dialogs
