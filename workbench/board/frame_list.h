#pragma once
// The technology board as a whole: the ordered list of operation frames
// attached to the board window's one scroll box, with what all frames share
// (the snapshot picture used while panning, the outline of the current
// frame, the pick state that gets the box's mouse events, the board-wide
// zoom and model extent). One board exists at a time; its list and
// resources are the run-wide state of board_state.h.

#include "workbench/board/board_target.h"
#include "workbench/board/geom.h"

#include <memory>

namespace vz::board {

class TvnvxEntityOperFrame;

class TvnvxEntityOperFramesKTM {
 public:
  TvnvxEntityOperFramesKTM();
  virtual ~TvnvxEntityOperFramesKTM();
  TvnvxEntityOperFramesKTM(const TvnvxEntityOperFramesKTM&) = delete;
  TvnvxEntityOperFramesKTM& operator=(const TvnvxEntityOperFramesKTM&) = delete;

  virtual void AttachToScrollBox(TKtmScrollBox* scrollBox, TPopupMenu* menu, TPointF extMin, TPointF extMax);

  /// Takes the frame into the board; returns it.
  TvnvxEntityOperFrame* AddOperFrame(std::unique_ptr<TvnvxEntityOperFrame> f);
  /// Frees the frame; a frame not on the board is left alone.
  void DeleteOperFrame(TvnvxEntityOperFrame* f);
  TvnvxEntityOperFrame* FindFrameByOperNum(std::int32_t n) const;
  /// Moves the frame at curIndex to newIndex; false (nothing moved) for an index outside the list.
  bool MoveOperFrame(int curIndex, int newIndex);
  int FrameCount() const;
  TvnvxEntityOperFrame* Frame(int i) const;
};

void SetShapeStyle(TSelectionShape& shape, TColor colour, TPenStyle pen, TBrushStyle brush);
/// The three model points of an arrow head at b for the line a-b; len -1 the default size.
TPointFarr ArrowHeadPoints(TPointF a, TPointF b, float len);
/// The same head at (0, 0) in screen pixels (rounded, y turned downwards).
std::vector<TPoint> ArrowHeadOffsets(TPointF a, TPointF b, float len);

}  // namespace vz::board
