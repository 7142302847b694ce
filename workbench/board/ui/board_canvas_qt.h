#pragma once
// The board's canvas on a Qt painter and its off-screen picture: colours
// are the toolkit's $00BBGGRR values, pen and brush styles map onto Qt's.

#include "workbench/board/board_target.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <memory>

namespace vz::board::ui {

QColor toQColor(TColor c);
TColor fromQColor(const QColor& c);

class QtBoardCanvas : public TBoardCanvas {
 public:
  explicit QtBoardCanvas(QPainter& painter) : m_painter(painter) {}
  void Line(int x1, int y1, int x2, int y2) override;
  void Polygon(const std::vector<TPoint>& pts) override;
  void Ellipse(int l, int t, int r, int b) override;
  void Rectangle(const TRect& r) override;
  void FillRect(const TRect& r) override;
  void TextRect(const TRect& r, const std::string& text) override;
  void TextOut(int x, int y, const std::string& text) override;
  int TextWidth(const std::string& text) override;

 private:
  void apply();
  QPainter& m_painter;
};

/// A picture with its canvas; the painter is opened when the canvas is first used.
class QtBoardBitmap : public TBoardBitmap {
 public:
  void SetSize(int width, int height) override;
  int Width() const override { return m_image.width(); }
  int Height() const override { return m_image.height(); }
  TBoardCanvas& Canvas() override;
  /// The picture as drawn so far (the painter is closed first).
  const QImage& Image();

 private:
  void close();
  QImage m_image{1, 1, QImage::Format_RGB32};
  std::unique_ptr<QPainter> m_painter;
  std::unique_ptr<QtBoardCanvas> m_canvas;
};

}  // namespace vz::board::ui
