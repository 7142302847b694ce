#pragma once
// What the board draws on and places over its picture, as small interfaces:
// the canvas all entities draw on, the identifier label of an entity, the
// scroll box the frames are shown in, the snapshot picture used while a frame
// is panned, the outline of the current frame and a popup menu. The windows
// implement them with widgets; without a window (batch runs, tests) the
// plain label below keeps its geometry and nothing is drawn.

#include "workbench/board/board_markers.h"
#include "workbench/board/board_pick_state.h"
#include "workbench/board/geom.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace vz::board {

static_assert(std::is_same_v<TColor, model::TColor>, "the board and the pick state share one colour type");

class TvnvxEntity;
class TvnvxEntityOperFrame;

enum TPenStyle { psSolid = 0, psDash, psDot, psDashDot, psDashDotDot, psClear };
enum TBrushStyle { bsSolid = 0, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

struct TPen {
  TColor Color = clBlack;
  int Width = 1;
  TPenStyle Style = psSolid;
  bool FlatCaps = false;
};
struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};
struct TFont {
  TColor Color = clBlack;
  int Height = 0;  ///< pixels; 0 the system font's own
};

/// The canvas all entities draw on: pen, brush and font are set first, the
/// figures are drawn with them.
class TBoardCanvas {
 public:
  virtual ~TBoardCanvas() = default;
  TPen Pen;
  TBrush Brush;
  TFont Font;
  virtual void Line(int x1, int y1, int x2, int y2) = 0;
  virtual void Polygon(const std::vector<TPoint>& pts) = 0;
  /// The ellipse inside the rectangle (l, t)-(r, b).
  virtual void Ellipse(int l, int t, int r, int b) = 0;
  /// An outlined (and, with a solid brush, filled) rectangle.
  virtual void Rectangle(const TRect& r) = 0;
  virtual void FillRect(const TRect& r) = 0;
  /// Text centred in the rectangle on an opaque background.
  virtual void TextRect(const TRect& r, const std::string& text) = 0;
  virtual void TextOut(int x, int y, const std::string& text) = 0;
  virtual int TextWidth(const std::string& text) = 0;
};

/// An off-screen picture with its own canvas.
class TBoardBitmap {
 public:
  virtual ~TBoardBitmap() = default;
  virtual void SetSize(int width, int height) = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual TBoardCanvas& Canvas() = 0;
};

/// A popup menu the windows give to labels; opaque here.
class TPopupMenu {
 public:
  virtual ~TPopupMenu() = default;
};

class TEntityLabel;
using TLabelMouseEvent = std::function<void(TEntityLabel&, board::TMouseButton, board::TShiftState, int, int)>;
using TLabelMoveEvent = std::function<void(TEntityLabel&, board::TShiftState, int, int)>;
using TLabelNotify = std::function<void(TEntityLabel&)>;

/// The identifier label of an entity: a small read-only field placed over
/// the board, owned by its entity.
class TEntityLabel : public board::TEntityEdit {
 public:
  explicit TEntityLabel(TvnvxEntity& owner) : m_owner(owner) {}
  TvnvxEntity& OwnerEntity() const { return m_owner; }
  void* Owner() const override;
  board::TClassRef OwnerClass() const override;

  virtual std::string Caption() const = 0;
  virtual void SetCaption(const std::string& text) = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetBounds(int left, int top, int width, int height) = 0;
  virtual bool IsVisible() const = 0;
  virtual void SetVisible(bool on) = 0;
  virtual TColor FontColor() const = 0;
  virtual void SetFontColor(TColor c) = 0;
  virtual int Cursor() const = 0;
  virtual void SetCursor(int cursor) = 0;
  /// The width of a text in the label's font.
  virtual int MeasureText(const std::string& text) const = 0;
  /// Removes the label from the screen at once (it is freed with its entity).
  virtual void Release() {}

  TLabelMouseEvent OnMouseDown, OnMouseUp;
  TLabelMoveEvent OnMouseMove;
  TLabelNotify OnDblClick, OnMouseEnter, OnMouseLeave;
  /// A key typed into the label (UTF-8, changed in place; "\0" drops it).
  std::function<void(TEntityLabel&, std::string& key)> OnKeyPress;
  TPopupMenu* PopupMenu = nullptr;
  int SavedCursor = 0;

 private:
  TvnvxEntity& m_owner;
};

/// A label without a window: keeps its geometry; texts are measured on the
/// board canvas when there is one, else at 8 pixels a character.
class TPlainEntityLabel : public TEntityLabel {
 public:
  static constexpr int DEFAULT_HEIGHT = 21;
  static constexpr int DEFAULT_FONT_HEIGHT = 13;
  static constexpr int LABEL_CHAR_WIDTH = 8;
  using TEntityLabel::TEntityLabel;
  int Left() const override { return m_left; }
  int Top() const override { return m_top; }
  void SetLeftTop(int left, int top) override { m_left = left, m_top = top; }
  TColor Color() const override { return m_color; }
  void SetColor(TColor c) override { m_color = c; }
  std::string Caption() const override { return m_caption; }
  void SetCaption(const std::string& text) override { m_caption = text; }
  int Width() const override { return m_width; }
  int Height() const override { return m_height; }
  void SetBounds(int left, int top, int width, int height) override;
  bool IsVisible() const override { return m_visible; }
  void SetVisible(bool on) override { m_visible = on; }
  TColor FontColor() const override { return m_fontColor; }
  void SetFontColor(TColor c) override { m_fontColor = c; }
  int Cursor() const override { return m_cursor; }
  void SetCursor(int cursor) override { m_cursor = cursor; }
  int MeasureText(const std::string& text) const override;

 private:
  int m_left = 0, m_top = 0, m_width = 64, m_height = DEFAULT_HEIGHT;
  std::string m_caption;
  TColor m_color = clWhite, m_fontColor = clBlack;
  bool m_visible = false;
  int m_cursor = board::crDefault;
};

/// The picture that stands in for a frame while it is panned.
class TSnapshotImage {
 public:
  virtual ~TSnapshotImage() = default;
  virtual void SetBounds(int left, int top, int width, int height) = 0;
  virtual void SetVisible(bool on) = 0;
  virtual bool IsVisible() const = 0;
  virtual void SetCursor(int cursor) = 0;
  virtual TBoardBitmap& Bitmap() = 0;
};

/// The outline of the current frame's screen bounds.
class TSelectionShape {
 public:
  virtual ~TSelectionShape() = default;
  virtual void SetBounds(int left, int top, int width, int height) = 0;
  virtual TRect BoundsRect() const = 0;
  virtual void SetEnabled(bool on) = 0;
  virtual void SetStyle(TColor brushColor, TPenStyle pen, TBrushStyle brush) = 0;
};

/// The scroll box all frames of the board draw on.
class TKtmScrollBox : public board::TBoardScrollBox {
 public:
  /// The current frame of the board (the toolkit keeps it in the box's tag).
  TvnvxEntityOperFrame* FrameTag = nullptr;
  int Tag() const override { return FrameTag ? 1 : 0; }

  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  /// The bounds the box keeps from its last sizing.
  virtual TRect StoredBounds() const = 0;
  virtual TRect DesktopRect() const = 0;
  virtual TColor Color() const = 0;
  virtual int Cursor() const = 0;
  /// The absolute font height of a plain label placed on the box, in pixels.
  virtual int LabelFontHeight() const = 0;
  /// Asks for a repaint; the paint handler then draws the current frame.
  virtual void Invalidate() = 0;
  /// The canvas drawn on outside a paint (none: nothing is drawn then).
  virtual TBoardCanvas* Canvas() = 0;
  virtual std::unique_ptr<board::TEntityLabel> CreateLabel(board::TvnvxEntity& owner) = 0;
  virtual std::unique_ptr<TSnapshotImage> CreateSnapshotImage() = 0;
  virtual std::unique_ptr<TSelectionShape> CreateSelectionShape() = 0;
  virtual board::TBlinkTimer& BlinkTimer() = 0;

  std::function<void(board::TShiftState shift, int delta, int x, int y)> OnMouseWheel;
  std::function<void()> OnPaint;
  /// While set, the mouse events of the box go to the board's pick state.
  bool PickStateHooked = false;
};

}  // namespace vz::board
