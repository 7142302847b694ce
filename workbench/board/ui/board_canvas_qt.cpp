/*
 * Draws the board's lines, shapes and text through a QPainter. Callers set the public Pen, Brush
 * and Font fields and then call a drawing method, which first copies those fields to the painter
 * through apply(). The bitmap pairs an image with a painter and canvas opened on first use;
 * resizing the image or reading it closes both, so a canvas reference taken earlier must not be
 * used afterwards.
 */
#include "workbench/board/ui/board_canvas_qt.h"

#include <QFontMetrics>
#include <QPolygon>

namespace vz::board::ui {

// Red sits in the low byte, so 0x00FF0000 is pure blue here, not red as in Qt's own RGB integers.
QColor toQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

TColor fromQColor(const QColor& c) {
  return static_cast<TColor>(c.red()) | (static_cast<TColor>(c.green()) << 8) | (static_cast<TColor>(c.blue()) << 16);
}

namespace {

Qt::PenStyle penStyle(TPenStyle s) {
  switch (s) {
    case psDash:
      return Qt::DashLine;
    case psDot:
      return Qt::DotLine;
    case psDashDot:
      return Qt::DashDotLine;
    case psDashDotDot:
      return Qt::DashDotDotLine;
    case psClear:
      return Qt::NoPen;
    case psSolid:
      break;
  }
  return Qt::SolidLine;
}

Qt::BrushStyle brushStyle(TBrushStyle s) {
  switch (s) {
    case bsClear:
      return Qt::NoBrush;
    case bsHorizontal:
      return Qt::HorPattern;
    case bsVertical:
      return Qt::VerPattern;
    case bsFDiagonal:
      return Qt::FDiagPattern;
    case bsBDiagonal:
      return Qt::BDiagPattern;
    case bsCross:
      return Qt::CrossPattern;
    case bsDiagCross:
      return Qt::DiagCrossPattern;
    case bsSolid:
      break;
  }
  return Qt::SolidPattern;
}

}  // namespace

// Pen, Brush and Font are plain fields that change without notice, hence the copy before each
// drawing. A font height of 0 or less keeps the painter's present font.
void QtBoardCanvas::apply() {
  QPen pen(toQColor(Pen.Color));
  pen.setWidth(std::max(Pen.Width, 0));
  pen.setStyle(penStyle(Pen.Style));
  pen.setCapStyle(Pen.FlatCaps ? Qt::FlatCap : Qt::RoundCap);
  m_painter.setPen(pen);
  m_painter.setBrush(QBrush(toQColor(Brush.Color), brushStyle(Brush.Style)));
  if (Font.Height > 0) {
    QFont f = m_painter.font();
    f.setPixelSize(Font.Height);
    m_painter.setFont(f);
  }
}

void QtBoardCanvas::Line(int x1, int y1, int x2, int y2) {
  apply();
  m_painter.drawLine(x1, y1, x2, y2);
}

void QtBoardCanvas::Polygon(const std::vector<TPoint>& pts) {
  apply();
  QPolygon poly;
  for (const TPoint& p : pts) poly << QPoint(p.X, p.Y);
  m_painter.drawPolygon(poly);
}

void QtBoardCanvas::Ellipse(int l, int t, int r, int b) {
  apply();
  // Right and bottom are exclusive on the board, but QRect's corner is inclusive: 0 to 10 becomes
  // 0 to 9, ten pixels wide.
  m_painter.drawEllipse(QRect(QPoint(l, t), QPoint(r - 1, b - 1)));
}

void QtBoardCanvas::Rectangle(const TRect& r) {
  apply();
  m_painter.drawRect(QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)));
}

void QtBoardCanvas::FillRect(const TRect& r) {
  m_painter.fillRect(QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)),
                     QBrush(toQColor(Brush.Color), brushStyle(Brush.Style)));
}

void QtBoardCanvas::TextRect(const TRect& r, const std::string& text) {
  apply();
  const QRect q(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
  m_painter.fillRect(q, toQColor(Brush.Color));
  // Qt draws text with the pen, so the font colour replaces it until the next apply().
  m_painter.setPen(toQColor(Font.Color));
  m_painter.drawText(q, Qt::AlignCenter, QString::fromStdString(text));
}

void QtBoardCanvas::TextOut(int x, int y, const std::string& text) {
  apply();
  const QFontMetrics fm(m_painter.font());
  const QString s = QString::fromStdString(text);
  if (Brush.Style != bsClear)
    m_painter.fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()), toQColor(Brush.Color));
  m_painter.setPen(toQColor(Font.Color));
  // The caller's y is the top of the text, while drawText expects the baseline.
  m_painter.drawText(x, y + fm.ascent(), s);
}

int QtBoardCanvas::TextWidth(const std::string& text) {
  apply();
  return QFontMetrics(m_painter.font()).horizontalAdvance(QString::fromStdString(text));
}

void QtBoardBitmap::close() {
  // The canvas refers to the painter and the painter to the image, so they go in that order.
  m_canvas.reset();
  if (m_painter) m_painter->end();
  m_painter.reset();
}

void QtBoardBitmap::SetSize(int width, int height) {
  close();
  // A zero size would give a null image, which no painter can open.
  m_image = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  m_image.fill(Qt::white);
}

TBoardCanvas& QtBoardBitmap::Canvas() {
  if (!m_painter) {
    m_painter = std::make_unique<QPainter>(&m_image);
    m_canvas = std::make_unique<QtBoardCanvas>(*m_painter);
  }
  return *m_canvas;
}

const QImage& QtBoardBitmap::Image() {
  close();
  return m_image;
}

}  // namespace vz::board::ui
