/*
 * Keeps the ordered frames of the board and ties them to one scroll box. The class has no fields
 * of its own: its methods read and change the shared boardState(), so constructing a second object
 * would empty the first one's list. Attaching creates the helper pictures, hooks the mouse and
 * paint handlers and fits the model extent; the destructor takes those handlers off again. The
 * free functions at the end compute arrow heads in model units or as pixel offsets.
 */
#include "workbench/board/frame_list.h"

#include "workbench/board/board_state.h"
#include "workbench/board/entity.h"
#include "workbench/board/oper_frame.h"
#include "workbench/model/int_index.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vz::board {

namespace {

constexpr TColor kShapeColour = clLime;

// The tag is ignored: a mouse callback acts on the frame that is current when the event arrives,
// not the one current at attaching.
TvnvxEntityOperFrame* currentFrameOrNull(int /*tag*/) { return GetCurrentFrame(); }

}  // namespace

TvnvxEntityOperFramesKTM::TvnvxEntityOperFramesKTM() {
  boardState().BoardFramesState = FRAMES_NONE;
  boardState().OperFrames.clear();
}

TvnvxEntityOperFramesKTM::~TvnvxEntityOperFramesKTM() {
  auto& st = boardState();
  // The current frame is let go before the list is cleared, so that it does not point at a freed
  // frame.
  SetCurrentFrame(nullptr, true);
  st.OperFrames.clear();
  st.BoardFramesState = FRAMES_NONE;
  if (st.BoardScrollBox) {
    st.BoardScrollBox->OnMouseWheel = nullptr;
    st.BoardScrollBox->OnPaint = nullptr;
    st.BoardScrollBox->PickStateHooked = false;
  }
  st.SnapshotImage.reset();
  st.SelectionShape.reset();
}

void TvnvxEntityOperFramesKTM::AttachToScrollBox(TKtmScrollBox* scrollBox, TPopupMenu* menu, TPointF extMin,
                                                 TPointF extMax) {
  if (!scrollBox) return;
  boardState().SnapshotImage = scrollBox->CreateSnapshotImage();
  boardState().SelectionShape = scrollBox->CreateSelectionShape();
  if (boardState().SelectionShape) SetShapeStyle(*boardState().SelectionShape, kShapeColour, psDot, bsClear);
  scrollBox->OnMouseWheel = [](board::TShiftState shift, int delta, int x, int y) {
    ScrollBox_MouseWheel(shift, delta, {x, y});
  };
  scrollBox->OnPaint = [] { ScrollBox_Paint(); };
  // Assigning the new event object destroys the old one, so a CURRENT_EventProc that points at it
  // is cleared first.
  if (board::boardState().CURRENT_EventProc == boardState().BoardEventProc.get())
    board::boardState().CURRENT_EventProc = nullptr;
  boardState().BoardEventProc = std::make_unique<board::TEventProc>(*scrollBox, scrollBox->BlinkTimer());
  board::boardState().CURRENT_EventProc = boardState().BoardEventProc.get();
  scrollBox->PickStateHooked = true;
  boardState().BoardEventProc->Set_Callbacks(
      [](int tag) { Drag_Start(currentFrameOrNull(tag)); },
      [](int tag) { ScrollBox_MouseLeftButtonUp_CallBack(currentFrameOrNull(tag)); },
      [](int tag, int dx, int dy) { Drag_Move(currentFrameOrNull(tag), dx, dy); });
  SetBoardDrawingTarget(scrollBox, boardState().SelectionShape.get());
  FitBoardExtent(extMin, extMax);
  boardState().BoardPopupMenu = menu;
}

TvnvxEntityOperFrame* TvnvxEntityOperFramesKTM::AddOperFrame(std::unique_ptr<TvnvxEntityOperFrame> f) {
  auto& st = boardState();
  if (!f) return nullptr;
  // The list owns the frame from here on. The returned pointer stays good through reordering, as
  // only the owning pointers move.
  st.OperFrames.push_back(std::move(f));
  st.BoardFramesState = FRAMES_ADDED;
  return st.OperFrames.back().get();
}

void TvnvxEntityOperFramesKTM::DeleteOperFrame(TvnvxEntityOperFrame* f) {
  const auto it = std::find_if(boardState().OperFrames.begin(), boardState().OperFrames.end(),
                               [f](const auto& p) { return p.get() == f; });
  if (it != boardState().OperFrames.end()) boardState().OperFrames.erase(it);
}

TvnvxEntityOperFrame* TvnvxEntityOperFramesKTM::FindFrameByOperNum(std::int32_t n) const {
  for (const auto& f : boardState().OperFrames)
    if (f->OperNum == n) return f.get();
  return nullptr;
}

bool TvnvxEntityOperFramesKTM::MoveOperFrame(int curIndex, int newIndex) {
  auto& st = boardState();
  const int n = FrameCount();
  if (curIndex < 0 || curIndex >= n || newIndex < 0 || newIndex >= n) return false;
  // newIndex is the position in the finished list: moving 0 to 2 in A, B, C, D first leaves B, C,
  // D and then gives B, C, A, D.
  auto item = std::move(model::at(st.OperFrames, curIndex));
  st.OperFrames.erase(st.OperFrames.begin() + curIndex);
  st.OperFrames.insert(st.OperFrames.begin() + newIndex, std::move(item));
  return true;
}

int TvnvxEntityOperFramesKTM::FrameCount() const { return static_cast<int>(boardState().OperFrames.size()); }

TvnvxEntityOperFrame* TvnvxEntityOperFramesKTM::Frame(int i) const {
  return i >= 0 && i < FrameCount() ? model::at(boardState().OperFrames, i).get() : nullptr;
}

void SetShapeStyle(TSelectionShape& shape, TColor colour, TPenStyle pen, TBrushStyle brush) {
  shape.SetStyle(colour, pen, brush);
}

namespace {

TPointFarr arrowHeadAt(TPointF a, TPointF b, float len, TPointF at) {
  if (len == -1.0f) len = static_cast<float>(boardState().ArrowHeadSize);
  constexpr double pi = std::numbers::pi;
  // Adding pi turns the line's direction back from b towards a, and the wings open 18 degrees to
  // each side of it. For a (0, 0), b (10, 0), len 10 and the tip at b they end near (0.49, -3.09)
  // and (0.49, 3.09).
  const double theta = static_cast<double>(GetLineAngle(a, b)) + pi;
  auto wing = [&](double turn) {
    return TPointF{static_cast<float>(at.x + len * std::cos(theta + turn)),
                   static_cast<float>(at.y + len * std::sin(theta + turn))};
  };
  return {at, wing(pi / 10), wing(-pi / 10)};
}

}  // namespace

TPointFarr ArrowHeadPoints(TPointF a, TPointF b, float len) { return arrowHeadAt(a, b, len, b); }

std::vector<TPoint> ArrowHeadOffsets(TPointF a, TPointF b, float len) {
  std::vector<TPoint> out;
  // With the tip at the origin the same line gives the offsets (0, 0), (-10, 3) and (-10, -3),
  // ready to be added to a screen point.
  for (const TPointF& p : arrowHeadAt(a, b, len, {0, 0})) out.push_back({RoundHalfEven(p.x), -RoundHalfEven(p.y)});
  return out;
}

}  // namespace vz::board
