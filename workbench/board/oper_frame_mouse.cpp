// The mouse behaviour of a whole frame: painting the current frame, zooming
// with Ctrl and the wheel, and panning through a snapshot picture that is
// moved instead of the entities.

#include "workbench/board/board_state.h"
#include "workbench/board/oper_frame.h"

#include <algorithm>
#include <cmath>

namespace vz::board {

namespace {

// The scale the wheel works from: a frame whose scale has fallen to zero
// or below (a degenerate fit) starts again from the wheel's minimum.
float wheelBaseScale(float scale) { return scale > 0 && std::isfinite(scale) ? scale : WHEEL_MIN_SCALE; }

TRect desktopRect() {
  return boardState().BoardScrollBox ? boardState().BoardScrollBox->DesktopRect() : TRect{0, 0, 1920, 1080};
}

void setBounds(TRect r, TSelectionShape* shape, TSnapshotImage* image) {
  if (shape) shape->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  if (image) image->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

}  // namespace

void ScrollBox_Paint() {
  if (boardState().BoardFramesState == FRAMES_NONE) return;
  if (TvnvxEntityOperFrame* f = GetCurrentFrame()) f->DrawAllEntities();
}

float WheelStepScale(float scale, int wheelDelta) {
  const float step = wheelDelta < 0 ? -WHEEL_STEP : WHEEL_STEP;
  scale = wheelBaseScale(scale);
  if (scale - step < WHEEL_MIN_SCALE) return scale;
  return (1 - step) * scale;
}

bool ScrollBox_MouseWheel(board::TShiftState shift, int wheelDelta, TPoint mouse) {
  if (!(shift & board::ssCtrl)) return false;
  TvnvxEntityOperFrame* f = GetCurrentFrame();
  if (!f) return true;
  const float oldScale = wheelBaseScale(f->Scale);
  const float newScale = WheelStepScale(f->Scale, wheelDelta);
  f->Scale = oldScale;
  if (newScale == oldScale) return true;
  const TPointF p0 = ScreenToModelPoint(mouse, oldScale, f->Origin);
  f->Scale = newScale;
  const TPointF p1 = ScreenToModelPoint(mouse, newScale, f->Origin);
  f->Origin = {f->Origin.x + (p1.x - p0.x), f->Origin.y + (p1.y - p0.y)};
  f->RecalcFrameBounds();
  if (boardState().BoardScrollBox) boardState().BoardScrollBox->Invalidate();
  return true;
}

void Drag_Start(TvnvxEntityOperFrame* f) {
  auto& st = boardState();
  if (!f) return;
  st.DragDX = st.DragDY = 0;
  const TRect d = desktopRect();
  const int wd = d.Right - d.Left, hd = d.Bottom - d.Top;
  const TRect& sb = f->ScreenBounds;
  TRect r{std::max(sb.Left, -wd) - 4, std::max(sb.Top, -hd) - 4, std::min(sb.Right, d.Right + wd) + 4,
          std::min(sb.Bottom, d.Bottom + hd) + 4};
  if (r.Right - r.Left < 8) r.Left -= 4, r.Right += 4;
  if (r.Bottom - r.Top < 8) r.Top -= 4, r.Bottom += 4;
  st.DragRect = r;
  if (st.SnapshotImage) st.SnapshotImage->SetBounds(0, 0, r.Right - r.Left, r.Bottom - r.Top);
  // The picture is taken while the entities still show, then they are hidden:
  // hidden entities draw nothing, and the picture stands in for them. The
  // outline takes the rectangle after the picture, whose drawing moves it.
  if (st.SnapshotImage) DrawFrameToBitmap(*f, st.SnapshotImage->Bitmap(), r);
  f->HideAllEntities(false);
  if (st.SelectionShape) setBounds(r, st.SelectionShape.get(), nullptr);
  st.FrameDragActive = true;
  if (st.SnapshotImage) {
    if (st.SelectionShape) st.SnapshotImage->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    st.SnapshotImage->SetCursor(board::crHandPoint);
    st.SnapshotImage->SetVisible(true);
  }
}

void Drag_Move(TvnvxEntityOperFrame* /*f*/, int dx, int dy) {
  auto& st = boardState();
  st.DragDX += dx;
  st.DragDY += dy;
  if (!st.SelectionShape) return;
  const TRect b = st.SelectionShape->BoundsRect();
  const TRect moved{b.Left + dx, b.Top - dy, b.Right + dx, b.Bottom - dy};
  setBounds(moved, st.SelectionShape.get(), st.SnapshotImage.get());
}

// A release with Ctrl held finishes the drag like any other: the entities
// come back and the snapshot goes, so the frame is never left hidden. A
// release that ends no drag (a stroke given up with Esc, or with the keys
// let go before the mouse) finds the entities as the user sees them: what
// a drag would give back is only what its start saved, and without one the
// saved state is an older frame's (or none), so nothing is touched.
void ScrollBox_MouseLeftButtonUp_CallBack(TvnvxEntityOperFrame* f) {
  auto& st = boardState();
  if (!st.FrameDragActive) return;
  if (f) {
    const float x = static_cast<float>(f->IsMirrored() ? -st.DragDX : st.DragDX);
    f->MoveOrigin(x, static_cast<float>(st.DragDY));
    f->RestoreEntitiesVisibility();
  }
  if (st.SelectionShape && st.SnapshotImage) st.SnapshotImage->SetVisible(false);
  st.FrameDragActive = false;
  st.DragDX = st.DragDY = 0;
  if (st.BoardScrollBox) st.BoardScrollBox->Invalidate();
}

bool DrawFrameToBitmap(TvnvxEntityOperFrame& f, TBoardBitmap& bmp, const TRect& r) {
  bmp.SetSize(r.Right - r.Left, r.Bottom - r.Top);
  TBoardCanvas& c = bmp.Canvas();
  c.Brush = {clSnapshotBack, bsSolid};
  c.FillRect({0, 0, bmp.Width(), bmp.Height()});
  TBoardCanvas* previous = ExchangeBoardCanvas(&c);
  const TPointF saved = f.Origin;
  TPoint p{r.Left, r.Top};
  if (f.IsMirrored()) p.X = -p.X;
  f.Origin = {f.Origin.x - static_cast<float>(p.X), f.Origin.y + static_cast<float>(p.Y)};
  f.RecalcFrameBounds();
  f.DrawAllEntities();
  f.Origin = saved;
  ExchangeBoardCanvas(previous);
  return true;
}

}  // namespace vz::board
