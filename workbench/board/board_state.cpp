#include "workbench/board/board_state.h"

#include "workbench/board/color_sets.h"
#include "workbench/board/entity.h"
#include "workbench/board/line_entities.h"
#include "workbench/board/model_board.h"
#include "workbench/board/oper_frame.h"
#include "workbench/board/surf_coords.h"
#include "workbench/board/symbol_entities.h"

namespace vz::board {

namespace {
constexpr int kDefaultScreenHeight = 1080;
constexpr float kDefaultZoom = 1.0f;
constexpr std::int32_t kDefaultArrowHead = 12;
}  // namespace

std::vector<std::unique_ptr<TvnvxEntityOperFrame>> OperFrames;
std::int32_t BoardFramesState = FRAMES_NONE;
TKtmScrollBox* BoardScrollBox = nullptr;
std::unique_ptr<TSnapshotImage> SnapshotImage;
std::unique_ptr<TSelectionShape> SelectionShape;
std::unique_ptr<board::TEventProc> BoardEventProc;
TPopupMenu* EntityPopupMenu = nullptr;
TPopupMenu* BoardPopupMenu = nullptr;
float GlobalZoom = kDefaultZoom;
TModelExtent GlobalModelExtent;
int ScreenHeightPixels = kDefaultScreenHeight;
float ScreenSizeFactor = GetScreenFactor(100);
std::int32_t ArrowHeadSize = kDefaultArrowHead;
bool FrameDragActive = false;
bool NoScreenUpdate = false;
std::int32_t DragDX = 0, DragDY = 0;
TRect DragRect;
TBoardCanvas* BoardCanvas = nullptr;
std::vector<TEntityClassRef> EntityClassRegistry = {&TvnvxEntLineID::ClassInfo, &TvnvxEntTraceID::ClassInfo,
                                                    &TvnvxEntCircleID::ClassInfo,
                                                    &TvnvxEntCanvasFreeLineSetID::ClassInfo};

float GetScreenFactor(int n) { return static_cast<float>(ScreenHeightPixels) / static_cast<float>(n) * 0.2f; }

void resetEntityClassRegistry() {
  EntityClassRegistry = {&TvnvxEntLineID::ClassInfo, &TvnvxEntTraceID::ClassInfo, &TvnvxEntCircleID::ClassInfo,
                         &TvnvxEntCanvasFreeLineSetID::ClassInfo};
}

void DetachBoardScrollBox(TKtmScrollBox* box) {
  if (!box || BoardScrollBox != box) return;
  if (board::CURRENT_EventProc == BoardEventProc.get()) board::CURRENT_EventProc = nullptr;
  BoardEventProc.reset();
  SetCurrentFrame(nullptr, true);
  BoardScrollBox = nullptr;
  BoardCanvas = nullptr;
}

void clearBoardState() {
  // The box may be gone already: the frames must not reach it while they go.
  BoardScrollBox = nullptr;
  BoardCanvas = nullptr;
  OperFrames.clear();
  SetCurrentFrame(nullptr, true);
  BoardFramesState = FRAMES_NONE;
  SnapshotImage.reset();
  SelectionShape.reset();
  if (board::CURRENT_EventProc == BoardEventProc.get()) board::CURRENT_EventProc = nullptr;
  BoardEventProc.reset();
  BoardScrollBox = nullptr;
  EntityPopupMenu = BoardPopupMenu = nullptr;
  GlobalZoom = kDefaultZoom;
  GlobalModelExtent = {};
  ScreenHeightPixels = kDefaultScreenHeight;
  ScreenSizeFactor = GetScreenFactor(100);
  ArrowHeadSize = kDefaultArrowHead;
  FrameDragActive = NoScreenUpdate = false;
  DragDX = DragDY = 0;
  DragRect = {};
  BoardCanvas = nullptr;
  resetEntityClassRegistry();
  clearSurfCoords();
  clearColorSets();
  clearModelBoardState();
}

}  // namespace vz::board
