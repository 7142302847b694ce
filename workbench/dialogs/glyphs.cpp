/*
 * Paints the pictures of the message dialogs with QPainter, so no image files are needed. A button
 * glyph is stroked on a transparent 20 x 20 canvas with a single pen and scaled afterwards, so the
 * shape coordinates stay in that grid whatever size is asked for. The kind pictures use a fixed 48
 * x 48 canvas instead. The grey conversion works on a finished image and leaves the one passed in
 * unchanged.
 */
#include "workbench/dialogs/glyphs.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vz::dialogs {

namespace {

// Agreeing answers are green, refusing and closing ones red and help is blue; the rest (retry,
// ignore, all and an unknown index) share amber.
QColor glyphColor(int index) {
  switch (index) {
    case GLYPH_OK:
    case GLYPH_YES:
    case GLYPH_YESTOALL:
      return QColor(30, 140, 40);
    case GLYPH_CANCEL:
    case GLYPH_NO:
    case GLYPH_NOTOALL:
    case GLYPH_ABORT:
    case GLYPH_CLOSE:
      return QColor(190, 30, 30);
    case GLYPH_HELP:
      return QColor(30, 80, 190);
    default:
      return QColor(170, 110, 20);
  }
}

void drawCheck(QPainter& p) {
  QPainterPath path;
  path.moveTo(4, 10);
  path.lineTo(8, 15);
  path.lineTo(16, 5);
  p.drawPath(path);
}

void drawCross(QPainter& p) {
  p.drawLine(QPointF(5, 5), QPointF(15, 15));
  p.drawLine(QPointF(15, 5), QPointF(5, 15));
}

void drawGlyph(QPainter& p, int index) {
  switch (index) {
    case GLYPH_OK:
    case GLYPH_YES:
      drawCheck(p);
      break;
    case GLYPH_CANCEL:
    case GLYPH_NO:
      drawCross(p);
      break;
    case GLYPH_HELP:
      // Qt counts angles in sixteenths of a degree and a negative span runs clockwise. The hook
      // starts at the left, passes over the top and ends at the bottom (10, 11), where the stem
      // begins.
      p.drawArc(QRectF(6, 3, 8, 8), 180 * 16, -270 * 16);
      p.drawLine(QPointF(10, 11), QPointF(10, 13));
      p.drawPoint(QPointF(10, 16.5));
      break;
    case GLYPH_CLOSE:
      p.drawRect(QRectF(4, 4, 12, 12));
      drawCross(p);
      break;
    case GLYPH_ABORT:
      p.drawEllipse(QRectF(3, 3, 14, 14));
      p.drawLine(QPointF(6, 14), QPointF(14, 6));
      break;
    case GLYPH_RETRY:
      // The arc leaves a 60 degree gap on the right, from 330 to 30 degrees; the two lines form
      // the arrow head at its upper end.
      p.drawArc(QRectF(4, 4, 12, 12), 30 * 16, 300 * 16);
      p.drawLine(QPointF(15, 4), QPointF(15, 8));
      p.drawLine(QPointF(15, 8), QPointF(11, 8));
      break;
    case GLYPH_IGNORE:
      p.drawLine(QPointF(4, 10), QPointF(16, 10));
      p.drawLine(QPointF(12, 6), QPointF(16, 10));
      p.drawLine(QPointF(12, 14), QPointF(16, 10));
      break;
    case GLYPH_ALL:
      p.drawRect(QRectF(3, 3, 6, 6));
      p.drawRect(QRectF(11, 3, 6, 6));
      p.drawRect(QRectF(3, 11, 6, 6));
      p.drawRect(QRectF(11, 11, 6, 6));
      break;
    case GLYPH_NOTOALL:
      drawCross(p);
      p.drawLine(QPointF(3, 17), QPointF(17, 17));
      break;
    case GLYPH_YESTOALL:
      drawCheck(p);
      p.drawLine(QPointF(3, 18), QPointF(17, 18));
      break;
    default:
      break;
  }
}

void drawKind(QPainter& p, vz::os::TMsgDlgType kind) {
  using vz::os::TMsgDlgType;
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(30);
  p.setFont(f);
  QString mark;
  QColor fill;
  if (kind == TMsgDlgType::mtWarning) {
    QPainterPath tri;
    tri.moveTo(24, 3);
    tri.lineTo(46, 44);
    tri.lineTo(2, 44);
    tri.closeSubpath();
    p.setPen(QPen(QColor(120, 80, 0), 2));
    p.setBrush(QColor(250, 200, 40));
    p.drawPath(tri);
    p.setPen(Qt::black);
    // The text area starts at 12, not 0, to put the mark in the wide lower part of the triangle.
    p.drawText(QRectF(0, 12, 48, 34), Qt::AlignCenter, "!");
    return;
  }
  if (kind == TMsgDlgType::mtError) {
    fill = QColor(200, 30, 30);
    mark = "×";
  } else if (kind == TMsgDlgType::mtInformation) {
    fill = QColor(40, 100, 200);
    mark = "i";
  } else {
    // Confirmation and every kind not tested above end here as a question mark.
    fill = QColor(40, 150, 70);
    mark = "?";
  }
  p.setPen(QPen(fill.darker(140), 2));
  p.setBrush(fill);
  p.drawEllipse(QRectF(3, 3, 42, 42));
  p.setPen(Qt::white);
  p.drawText(QRectF(3, 3, 42, 42), Qt::AlignCenter, mark);
}

}  // namespace

QPixmap buttonGlyph(int index, bool color, int size) {
  QImage img(GLYPH_SIZE, GLYPH_SIZE, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  {
    // The inner block ends the painter before the image is scaled and replaced below.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(color ? glyphColor(index) : QColor(40, 40, 40), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    drawGlyph(p, index);
  }
  // A size of zero or less keeps the 20 x 20 picture.
  if (size > 0 && size != GLYPH_SIZE) img = img.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return QPixmap::fromImage(img);
}

QImage dialogKindPicture(vz::os::TMsgDlgType kind) {
  QImage img(48, 48, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  if (kind == vz::os::TMsgDlgType::mtCustom) return img;
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  drawKind(p, kind);
  return img;
}

QImage greyScaled(const QImage& image) {
  // The format without premultiplied alpha gives the true colour of half-transparent edge pixels,
  // so the weights apply to it directly.
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QRgb c = line[x];
      // The weights add up to 1, so the result stays within 0 to 255: (200, 30, 30) gives 60 +
      // 17.7 + 3.3 = 81.
      const int g = static_cast<int>(std::lround(0.3 * qRed(c) + 0.59 * qGreen(c) + 0.11 * qBlue(c)));
      line[x] = qRgba(g, g, g, qAlpha(c));
    }
  }
  return out;
}

}  // namespace vz::dialogs
