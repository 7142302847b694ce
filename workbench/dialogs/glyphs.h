#pragma once
// The pictures of the message dialogs, drawn by the program itself: the
// twelve button glyphs (colour and black-and-white lists, 20 x 20) and the
// picture of each dialog kind.

#include "workbench/os/dialog_service.h"

#include <QImage>
#include <QPixmap>

namespace vz::dialogs {

/// Glyph indexes of the button lists.
enum GlyphIndex : int {
  GLYPH_OK = 0,
  GLYPH_CANCEL = 1,
  GLYPH_HELP = 2,
  GLYPH_YES = 3,
  GLYPH_NO = 4,
  GLYPH_CLOSE = 5,
  GLYPH_ABORT = 6,
  GLYPH_RETRY = 7,
  GLYPH_IGNORE = 8,
  GLYPH_ALL = 9,
  GLYPH_NOTOALL = 10,
  GLYPH_YESTOALL = 11,
  GLYPH_COUNT = 12
};

inline constexpr int GLYPH_SIZE = 20;

/// One button glyph of the given list, scaled to `size` pixels.
QPixmap buttonGlyph(int index, bool color, int size);
/// The 48 x 48 picture of a dialog kind (none for the custom kind).
QImage dialogKindPicture(vz::os::TMsgDlgType kind);
/// Grey version with the weights 0.3 red, 0.59 green, 0.11 blue.
QImage greyScaled(const QImage& image);

}  // namespace vz::dialogs
