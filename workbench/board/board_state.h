#pragma once
// The board's run-wide state: there is one board at a time, and its frames,
// its entities and its window share these without locks (GUI thread only).
// clearBoardState() puts all of it back to the program's start state.

#include "workbench/board/board_target.h"
#include "workbench/board/geom.h"

#include <memory>
#include <vector>

namespace vz::board {

class TvnvxEntityOperFrame;

/// The model area of the board: min x, min y, max x, max y.
struct TModelExtent {
  float MinX = 0, MinY = 0, MaxX = 1000, MaxY = 1000;
};

/// The frames of the board in board order; deleting one frees the frame.
extern std::vector<std::unique_ptr<TvnvxEntityOperFrame>> OperFrames;
/// FRAMES_NONE until a frame is added, then FRAMES_ADDED.
extern std::int32_t BoardFramesState;
extern TKtmScrollBox* BoardScrollBox;
extern std::unique_ptr<TSnapshotImage> SnapshotImage;
extern std::unique_ptr<TSelectionShape> SelectionShape;
/// The board's pick state (board::CURRENT_EventProc points to it while attached).
extern std::unique_ptr<board::TEventProc> BoardEventProc;
extern TPopupMenu* EntityPopupMenu;
extern TPopupMenu* BoardPopupMenu;
extern float GlobalZoom;
extern TModelExtent GlobalModelExtent;
extern float ScreenSizeFactor;
extern std::int32_t ArrowHeadSize;
extern bool FrameDragActive;
extern bool NoScreenUpdate;
extern std::int32_t DragDX, DragDY;
extern TRect DragRect;
/// The canvas every entity draws on; none outside a paint without a window.
extern TBoardCanvas* BoardCanvas;
/// The screen height the size factors are taken from (the window sets it).
extern int ScreenHeightPixels;

/// A scroll box that goes away unbinds itself first: when it is the board's,
/// the board forgets it and its pick state (which uses the box's timer) is freed.
void DetachBoardScrollBox(TKtmScrollBox* box);

/// Screen height / n * 0.2.
float GetScreenFactor(int n);

/// Back to the start state: no frames, no scroll box, the registry of the
/// four generic classes, the default zoom and extent.
void clearBoardState();

}  // namespace vz::board
