#pragma once
// The widget all frames of the board are drawn on, with what the board
// places over it: the entities' identifier labels (read-only fields the user
// can drag), the snapshot picture shown while a frame is panned, and the
// dotted outline of the current frame. Mouse events go to the board's pick
// state while it is hooked; the wheel and the paint go to the board.

#include "workbench/board/board_target.h"
#include "workbench/board/ui/board_canvas_qt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace vz::board::ui {

class BoardLabelEdit;

/// An identifier label over the board.
class QtEntityLabel : public TEntityLabel {
 public:
  QtEntityLabel(TvnvxEntity& owner, QWidget* parent);
  ~QtEntityLabel() override;
  int Left() const override;
  int Top() const override;
  void SetLeftTop(int left, int top) override;
  TColor Color() const override { return m_color; }
  void SetColor(TColor c) override;
  std::string Caption() const override;
  void SetCaption(const std::string& text) override;
  int Width() const override;
  int Height() const override;
  void SetBounds(int left, int top, int width, int height) override;
  bool IsVisible() const override { return m_visible; }
  void SetVisible(bool on) override;
  TColor FontColor() const override { return m_fontColor; }
  void SetFontColor(TColor c) override;
  int Cursor() const override { return m_cursor; }
  void SetCursor(int cursor) override;
  int MeasureText(const std::string& text) const override;
  void Release() override;
  QLineEdit* widget() const;

 private:
  void applyColours();
  QPointer<BoardLabelEdit> m_edit;
  TColor m_color = clWhite, m_fontColor = clBlack;
  bool m_visible = false;
  int m_cursor = board::crDefault;
};

class BoardSnapshotImage : public TSnapshotImage {
 public:
  explicit BoardSnapshotImage(QWidget* parent);
  ~BoardSnapshotImage() override;
  void SetBounds(int left, int top, int width, int height) override;
  void SetVisible(bool on) override;
  bool IsVisible() const override;
  void SetCursor(int cursor) override;
  TBoardBitmap& Bitmap() override { return m_bitmap; }
  QLabel* widget() const { return m_label; }

 private:
  QPointer<QLabel> m_label;
  QtBoardBitmap m_bitmap;
};

class BoardSelectionShape : public TSelectionShape {
 public:
  explicit BoardSelectionShape(QWidget* parent);
  ~BoardSelectionShape() override;
  void SetBounds(int left, int top, int width, int height) override;
  TRect BoundsRect() const override;
  void SetEnabled(bool on) override;
  void SetStyle(TColor brushColor, TPenStyle pen, TBrushStyle brush) override;
  QWidget* widget() const;

 private:
  class Outline;
  QPointer<Outline> m_widget;
};

class BoardBlinkTimer : public board::TBlinkTimer {
 public:
  BoardBlinkTimer();
  void SetInterval(int ms) override { m_timer.setInterval(ms); }
  void SetEnabled(bool on) override;
  bool Enabled() const override { return m_timer.isActive(); }

 private:
  QTimer m_timer;
};

class KtmScrollBoxWidget : public QWidget, public TKtmScrollBox {
 public:
  explicit KtmScrollBoxWidget(QWidget* parent = nullptr);
  ~KtmScrollBoxWidget() override;

  void SetCursor(int cursor) override;
  void SetFocus() override { setFocus(); }
  void SetPenWidth(int w) override { m_rubberWidth = w; }
  void InvertLine(int x1, int y1, int x2, int y2) override;
  int ClientWidth() const override { return width(); }
  int ClientHeight() const override { return height(); }
  TRect StoredBounds() const override;
  TRect DesktopRect() const override;
  TColor Color() const override;
  int Cursor() const override { return m_cursor; }
  int LabelFontHeight() const override;
  void Invalidate() override { update(); }
  /// Drawing happens in the paint handler only.
  TBoardCanvas* Canvas() override { return nullptr; }
  std::unique_ptr<board::TEntityLabel> CreateLabel(TvnvxEntity& owner) override;
  std::unique_ptr<TSnapshotImage> CreateSnapshotImage() override;
  std::unique_ptr<TSelectionShape> CreateSelectionShape() override;
  board::TBlinkTimer& BlinkTimer() override { return m_blinkTimer; }
  /// The rubber-band lines painted over the board now.
  int RubberLineCount() const { return static_cast<int>(m_rubber.size()); }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  struct RubberLine {
    int x1, y1, x2, y2;
  };
  std::vector<RubberLine> m_rubber;
  int m_rubberWidth = 1;
  int m_cursor = board::crDefault;
  QRect m_storedBounds{0, 0, 640, 480};
  BoardBlinkTimer m_blinkTimer;
};

/// The pick state's buttons and shift keys of a Qt mouse event.
board::TMouseButton toMouseButton(Qt::MouseButton b);
board::TShiftState toShiftState(Qt::KeyboardModifiers m, Qt::MouseButtons buttons);
Qt::CursorShape toCursorShape(int cursor);

}  // namespace vz::board::ui
