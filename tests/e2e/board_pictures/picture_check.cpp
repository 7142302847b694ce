// Reads board pictures and checks from their pixels that the frame's drawing
// lies inside the board area with a margin and that the board fills it: no
// ink in a band along the area's borders, and the bounding box of the ink of
// all the pictures given (the frames of one board share its scale and
// origin, so an operation that holds less than the others draws smaller) at
// least the given share of the area's width or height, the box of each
// picture being printed. The board area is the picture less
// its bottom rows, which hold the dimension strip; the operation's title at
// the top right (on its cream background) is not part of the drawing.
//   vz_picture_check [--band N] [--strip N] [--fill F] picture.png...
// Prints one line per picture; exit status 1 when any fails.

#include <QColor>
#include <QImage>
#include <QRect>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr QRgb kTitleBack = 0xFFFFFBF0;  // the picture title's background, $F0FBFF as #RRGGBB

bool isInk(QRgb p) { return (p & 0xFFFFFF) != 0xFFFFFF; }

// The title's box: the bounding box of its background in the top rows.
QRect titleBox(const QImage& img) {
  QRect box;
  for (int y = 0; y < std::min(img.height(), 40); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) | 0xFF000000) == kTitleBack) box |= QRect(x, y, 1, 1);
  return box.isNull() ? box : box.adjusted(-1, -1, 1, 1);
}

}  // namespace

int main(int argc, char** argv) {
  int band = 8, strip = 110;
  double fill = 0.6;
  int failures = 0, files = 0;
  QRect all;
  int allW = 0, allH = 0;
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
    if (ink.isNull()) why = "no drawing";
    else if (inBand)
      why = std::to_string(inBand) + " pixels of ink in the border band, the first at (" +
            std::to_string(firstInBand.x()) + ", " + std::to_string(firstInBand.y()) + ")";
    all |= ink;
    allW = w, allH = h;
    std::printf("%s %s: ink (%d, %d)-(%d, %d) in %d x %d%s%s\n", why.empty() ? "ok" : "FAIL", argv[i], ink.left(),
                ink.top(), ink.right(), ink.bottom(), w, h, why.empty() ? "" : ": ", why.c_str());
    if (!why.empty()) ++failures;
  }
  if (!files) {
    std::printf("no pictures\n");
    return 1;
  }
  const bool fills = all.width() >= fill * allW || all.height() >= fill * allH;
  std::printf("%s all: ink (%d, %d)-(%d, %d) spans %d x %d of %d x %d\n", fills ? "ok" : "FAIL", all.left(), all.top(),
              all.right(), all.bottom(), all.width(), all.height(), allW, allH);
  if (!fills) ++failures;
  return failures ? 1 : 0;
}
