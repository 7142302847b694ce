// Reads board pictures and checks from their pixels that each frame's
// drawing lies inside the board area with a margin and fills it: no ink in a
// band along the area's borders, and the bounding box of the picture's ink
// at least the given share of the area's width or height (whichever binds).
// Every picture is checked on its own: each frame is fitted to its picture,
// so an operation that holds less than the others still fills its own. The
// board area is the picture less its bottom rows, which hold the dimension
// strip; the operation's title at the top right (on its cream background) is
// not part of the drawing.
//   vz_picture_check [--band N] [--strip N] [--fill F] picture.png...
// Prints one line per picture; exit status 1 when any fails.

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr QRgb kTitleBack = 0xFFFFFBF0;  // the picture title's background, $F0FBFF as #RRGGBB

bool isInk(QRgb p) { return (p & 0xFFFFFF) != 0xFFFFFF; }

bool isTitleBack(QRgb p) { return (p | 0xFF000000) == kTitleBack; }

// The title's box: the block of its background (and its text) that the
// picture writer puts at the top right, found from the rightmost piece of
// that background on the title's third row and grown left over its text and
// down over the rows that hold its background. The marks' labels share the background colour,
// so a box of all such pixels near the top would hide a mark drawn there.
QRect titleBox(const QImage& img) {
  const int row = 3;
  if (img.height() <= row) return {};
  int right = img.width() - 1;
  while (right >= 0 && !isTitleBack(img.pixel(right, row))) --right;
  if (right < 0) return {};
  int left = right;
  while (left > 0 && isInk(img.pixel(left - 1, row))) --left;
  // Down while a row of those columns still holds the background.
  const auto backInRow = [&](int y) {
    for (int x = left; x <= right; ++x)
      if (isTitleBack(img.pixel(x, y))) return true;
    return false;
  };
  int bottom = row;
  while (bottom + 1 < std::min(img.height(), 40) && backInRow(bottom + 1)) ++bottom;
  return QRect(QPoint(left, 0), QPoint(right, bottom)).adjusted(-1, 0, 1, 1);
}

}  // namespace

int main(int argc, char** argv) {
  int band = 8, strip = 110;
  double fill = 0.6;
  int failures = 0, files = 0;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--band") && i + 1 < argc) {
      band = std::atoi(argv[++i]);
      continue;
    }
    if (!std::strcmp(argv[i], "--strip") && i + 1 < argc) {
      strip = std::atoi(argv[++i]);
      continue;
    }
    if (!std::strcmp(argv[i], "--fill") && i + 1 < argc) {
      fill = std::atof(argv[++i]);
      continue;
    }
    ++files;
    const QImage img(QString::fromLocal8Bit(argv[i]));
    if (img.isNull()) {
      std::printf("FAIL %s: not a picture\n", argv[i]);
      ++failures;
      continue;
    }
    const int w = img.width(), h = img.height() - strip;
    const QRect title = titleBox(img);
    QRect ink;
    int inBand = 0;
    QRect firstInBand;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (title.contains(x, y) || !isInk(img.pixel(x, y))) continue;
        ink |= QRect(x, y, 1, 1);
        if (x < band || y < band || x >= w - band || y >= h - band) {
          if (!inBand++) firstInBand = QRect(x, y, 1, 1);
        }
      }
    std::string why;
    const double share = std::max(double(ink.width()) / w, double(ink.height()) / h);
    if (ink.isNull()) why = "no drawing";
    else if (inBand)
      why = std::to_string(inBand) + " pixels of ink in the border band, the first at (" +
            std::to_string(firstInBand.x()) + ", " + std::to_string(firstInBand.y()) + ")";
    else if (share < fill)
      why = "the drawing fills " + std::to_string(int(share * 100)) + " % of the area, less than " +
            std::to_string(int(fill * 100)) + " %";
    std::printf("%s %s: ink (%d, %d)-(%d, %d) spans %d x %d in %d x %d%s%s\n", why.empty() ? "ok" : "FAIL", argv[i],
                ink.left(), ink.top(), ink.right(), ink.bottom(), ink.width(), ink.height(), w, h,
                why.empty() ? "" : ": ", why.c_str());
    if (!why.empty()) ++failures;
  }
  if (!files) {
    std::printf("no pictures\n");
    return 1;
  }
  return failures ? 1 : 0;
}
