#include "workbench/board/frame_list.h"

#include "workbench/board/board_state.h"
#include "workbench/board/entity.h"
#include "workbench/board/oper_frame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vz::board {

namespace {

constexpr TColor kShapeColour = clLime;

TvnvxEntityOperFrame* currentFrameOrNull(int /*tag*/) { return GetCurrentFrame(); }

}  // namespace

TvnvxEntityOperFramesKTM::TvnvxEntityOperFramesKTM() {
  BoardFramesState = FRAMES_NONE;
  OperFrames.clear();
}

TvnvxEntityOperFramesKTM::~TvnvxEntityOperFramesKTM() {
  SetCurrentFrame(nullptr, true);
  OperFrames.clear();
  BoardFramesState = FRAMES_NONE;
  if (BoardScrollBox) {
    BoardScrollBox->OnMouseWheel = nullptr;
    BoardScrollBox->OnPaint = nullptr;
    BoardScrollBox->PickStateHooked = false;
  }
  SnapshotImage.reset();
  SelectionShape.reset();
}

void TvnvxEntityOperFramesKTM::AttachToScrollBox(TKtmScrollBox* scrollBox, TPopupMenu* menu, TPointF extMin,
                                                 TPointF extMax) {
  if (!scrollBox) return;
  SnapshotImage = scrollBox->CreateSnapshotImage();
  SelectionShape = scrollBox->CreateSelectionShape();
  if (SelectionShape) SetShapeStyle(*SelectionShape, kShapeColour, psDot, bsClear);
  scrollBox->OnMouseWheel = [](board::TShiftState shift, int delta, int x, int y) {
    ScrollBox_MouseWheel(shift, delta, {x, y});
  };
  scrollBox->OnPaint = [] { ScrollBox_Paint(); };
  if (board::CURRENT_EventProc == BoardEventProc.get()) board::CURRENT_EventProc = nullptr;
  BoardEventProc = std::make_unique<board::TEventProc>(*scrollBox, scrollBox->BlinkTimer());
  board::CURRENT_EventProc = BoardEventProc.get();
  scrollBox->PickStateHooked = true;
  BoardEventProc->Set_Callbacks([](int tag) { Drag_Start(currentFrameOrNull(tag)); },
                                [](int tag) { ScrollBox_MouseLeftButtonUp_CallBack(currentFrameOrNull(tag)); },
                                [](int tag, int dx, int dy) { Drag_Move(currentFrameOrNull(tag), dx, dy); });
  SetBoardDrawingTarget(scrollBox, SelectionShape.get());
  FitBoardExtent(extMin, extMax);
  BoardPopupMenu = menu;
}

TvnvxEntityOperFrame* TvnvxEntityOperFramesKTM::AddOperFrame(std::unique_ptr<TvnvxEntityOperFrame> f) {
  if (!f) return nullptr;
  OperFrames.push_back(std::move(f));
  BoardFramesState = FRAMES_ADDED;
  return OperFrames.back().get();
}

void TvnvxEntityOperFramesKTM::DeleteOperFrame(TvnvxEntityOperFrame* f) {
  const auto it = std::find_if(OperFrames.begin(), OperFrames.end(), [f](const auto& p) { return p.get() == f; });
  if (it != OperFrames.end()) OperFrames.erase(it);
}

TvnvxEntityOperFrame* TvnvxEntityOperFramesKTM::FindFrameByOperNum(std::int32_t n) const {
  for (const auto& f : OperFrames)
    if (f->OperNum == n) return f.get();
  return nullptr;
}

bool TvnvxEntityOperFramesKTM::MoveOperFrame(int curIndex, int newIndex) {
  const int n = FrameCount();
  if (curIndex < 0 || curIndex >= n || newIndex < 0 || newIndex >= n) return false;
  auto item = std::move(OperFrames[static_cast<std::size_t>(curIndex)]);
  OperFrames.erase(OperFrames.begin() + curIndex);
  OperFrames.insert(OperFrames.begin() + newIndex, std::move(item));
  return true;
}

int TvnvxEntityOperFramesKTM::FrameCount() const { return static_cast<int>(OperFrames.size()); }

TvnvxEntityOperFrame* TvnvxEntityOperFramesKTM::Frame(int i) const {
  return i >= 0 && i < FrameCount() ? OperFrames[static_cast<std::size_t>(i)].get() : nullptr;
}

void SetShapeStyle(TSelectionShape& shape, TColor colour, TPenStyle pen, TBrushStyle brush) {
  shape.SetStyle(colour, pen, brush);
}

namespace {

TPointFarr arrowHeadAt(TPointF a, TPointF b, float len, TPointF at) {
  if (len == -1.0f) len = static_cast<float>(ArrowHeadSize);
  constexpr double pi = std::numbers::pi;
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
  for (const TPointF& p : arrowHeadAt(a, b, len, {0, 0})) out.push_back({RoundHalfEven(p.x), -RoundHalfEven(p.y)});
  return out;
}

}  // namespace vz::board
