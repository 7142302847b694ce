#pragma once
// The board's run-wide state in one object (see os/state_slot.h): there is
// one board at a time, and its frames, its entities, its pick state and its
// window share these without locks (GUI thread only). resetBoardState()
// releases the frames and the pick state in an order in which none reaches
// another that is gone, then puts everything back to a fresh object.

#include "workbench/board/board_pick_state.h"
#include "workbench/board/board_target.h"
#include "workbench/board/color_sets.h"
#include "workbench/board/entity.h"
#include "workbench/board/geom.h"
#include "workbench/board/surf_coords.h"
#include "workbench/model/dim_records.h"
#include "workbench/model/markers.h"
#include "workbench/model/part_records.h"
#include "workbench/os/state_slot.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vz::board {

class TKtmActions;
class TKtmWindow;
class TvnvxEntityOperFrame;
class TvnvxSurfs_and_DimsOperFramesKTM;
class TvnvxEntSurf;

/// The cone pair collected while surfaces are added (shared by all frames):
/// the two sides found so far and the shift of the first one's direction.
struct TConeCollector {
  int count = 0;
  TvnvxEntSurf* first = nullptr;
  TvnvxEntSurf* second = nullptr;
  TPointF shift{0, 0};
  // By hand: the model's point has no comparison of its own.
  friend bool operator==(const TConeCollector& a, const TConeCollector& b) {
    return a.count == b.count && a.first == b.first && a.second == b.second && a.shift.x == b.shift.x &&
           a.shift.y == b.shift.y;
  }
};

/// The model area of the board: min x, min y, max x, max y.
struct TModelExtent {
  float MinX = 0, MinY = 0, MaxX = 1000, MaxY = 1000;
  bool operator==(const TModelExtent&) const = default;
};

inline constexpr int DEFAULT_ScreenHeightPixels = 1080;

/// Screen height / n * 0.2 for a given screen height.
constexpr float ScreenFactorOf(int screenHeight, int n) {
  return static_cast<float>(screenHeight) / static_cast<float>(n) * 0.2f;
}

/// The four generic label classes, in registry order.
std::vector<TEntityClassRef> GenericEntityClasses();

struct BoardState {
  // Out of line: the frames, the pick state and the commands are complete there.
  BoardState();
  ~BoardState();
  BoardState(BoardState&&) noexcept;
  BoardState& operator=(BoardState&&) noexcept;

  /// The frames, the entities and the pick state go while every other member
  /// is still there (they reach the state as they go); the box may be gone
  /// already, so they must not reach it.
  void releaseBoard();

  // ---- the board and its window ----
  /// The one board window of the run (none before its creation).
  TKtmWindow* frm_KTM = nullptr;
  /// The contour file the current board was built from, after any preprocessing.
  std::string KTM_ContourFileName;
  /// The board a frame was added to last.
  TvnvxSurfs_and_DimsOperFramesKTM* KTM_CurrentBoard = nullptr;
  /// The first operation other than the drawing in the dimension file last loaded.
  std::int32_t FirstTechOperNum = model::NOT_SET_INT;
  /// The workbench's temporary folder and "SwapOperFrame"; ".CTR", ".DIM", ".OPR" follow.
  std::string SwapFileStem = SWAP_FILE_NAME;
  /// The frames of the board in board order; deleting one frees the frame.
  std::vector<std::unique_ptr<TvnvxEntityOperFrame>> OperFrames;
  /// FRAMES_NONE until a frame is added, then FRAMES_ADDED.
  std::int32_t BoardFramesState = FRAMES_NONE;
  /// The current frame while no scroll box is attached (the box keeps it otherwise).
  TvnvxEntityOperFrame* FrameWithoutBox = nullptr;
  TKtmScrollBox* BoardScrollBox = nullptr;
  std::unique_ptr<TSnapshotImage> SnapshotImage;
  std::unique_ptr<TSelectionShape> SelectionShape;
  TPopupMenu* EntityPopupMenu = nullptr;
  TPopupMenu* BoardPopupMenu = nullptr;
  /// The canvas every entity draws on; none outside a paint without a window.
  TBoardCanvas* BoardCanvas = nullptr;
  /// The board's commands, made on first use (KtmActions()).
  std::unique_ptr<TKtmActions> KtmActionsObject;
  /// The board's copies of the models, taken at the start of each build.
  model::TSurfAndCTRdef BoardCTRModel;
  model::Tarr_ALL_DimensionAndBienSet BoardDIMModel;
  /// The cone pair being collected; a frame that goes or a side removed clears it.
  TConeCollector Cone;

  // ---- scale, drag and drawing ----
  float GlobalZoom = 1.0f;
  TModelExtent GlobalModelExtent;
  /// Min y + max y of the extent as the board was fitted: the model's y is
  /// flipped about its middle. Kept apart from the extent, which the frames
  /// widen as they grow, so that a later frame never moves the earlier ones.
  float FitFlipSumY = 1000.0f;
  /// The size of the area the board was last fitted into: a window that
  /// takes another size before it is first seen fits the board again.
  TRect FittedArea;
  /// The screen height the size factors are taken from (the window sets it).
  int ScreenHeightPixels = DEFAULT_ScreenHeightPixels;
  float ScreenSizeFactor = ScreenFactorOf(DEFAULT_ScreenHeightPixels, 100);
  std::int32_t ArrowHeadSize = 12;
  bool FrameDragActive = false;
  bool NoScreenUpdate = false;
  std::int32_t DragDX = 0, DragDY = 0;
  TRect DragRect;
  /// The matrix of the last point-array transform, row by row.
  std::array<float, 9> GEOM_Matrix{1, 0, 0, 0, 1, 0, 0, 0, 1};
  TColorGamma CURRENT_ColorGamma = STARTUP_ColorGamma;
  TEntitySize CURRENT_EntitySize = STARTUP_EntitySize;
  /// Per direction 0 (x of vertical lines) and 1 (y of horizontal lines), sorted.
  std::array<TSurfsIDs, 2> KTM_SurfIDs;
  std::array<TSurfsCoord, 2> KTM_SurfCoords;

  // ---- entities ----
  /// The classes the frames give label handlers to; the index is the entity kind.
  std::vector<TEntityClassRef> EntityClassRegistry = GenericEntityClasses();
  /// Run as each entity is freed, so that the board's commands keep no pointer to it.
  void (*EntityGoneHook)(const TvnvxEntity* e) = nullptr;

  // ---- the pick state ----
  TEventProcData EventProc_Data;
  /// The one object, made by the board when it attaches to its scroll box.
  TEventProc* CURRENT_EventProc = nullptr;
  /// The board's pick state (CURRENT_EventProc points to it while attached).
  std::unique_ptr<TEventProc> BoardEventProc;
  std::int32_t SkipNextMouseUp = -1;
  /// Kept between blinks, as the field's colours alternate from where they stopped.
  bool BlinkPhase = false;

  // ---- the window's hooks (the window installs them; without a window nothing shows) ----
  /// The board window's status line: a prompt with the follow-up text, and its clearing.
  os::Hook<void(const std::string& prompt)> KTM_ShowStatusPrompt;
  os::Hook<void()> KTM_ClearStatus;
  /// The status line says why a pick made nothing (the error lamp); the
  /// follow-up text stays for the pick that makes the entity after all.
  os::Hook<void(const std::string& text)> KTM_ShowStatusError;
  /// The window's follow-up text of the status line gets a tail.
  os::Hook<void(const std::string& tail)> KTM_AppendFollowUp;
  /// Called after the dimension strip of the board window must follow a new dimension.
  os::Hook<void()> Refresh_DimParams_Strip;
  /// Run after a frame was drawn into a picture: the strip at its bottom (offset y < 0).
  os::Hook<void(TBoardBitmap& bmp, TPoint offset)> KTM_PictureHook;

  bool operator==(const BoardState&) const = default;
};

BoardState& boardState();
/// The frames and the pick state released, then back to a freshly constructed object.
void resetBoardState();
/// The program hands its own object; nullptr goes back to the library's own.
void installBoardState(BoardState* s);

/// A scroll box that goes away unbinds itself first: when it is the board's,
/// the board forgets it and its pick state (which uses the box's timer) is freed.
void DetachBoardScrollBox(TKtmScrollBox* box);

/// Screen height / n * 0.2.
float GetScreenFactor(int n);

/// Back to the program's start state: the state reset and the option hooks
/// of the colour and size sets installed.
void clearBoardState();

}  // namespace vz::board
