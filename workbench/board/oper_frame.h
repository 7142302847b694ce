#pragma once
// The sketch of one operation on the technology board: its entities, the
// scale and origin they are drawn with, its operation identifier and the
// per-class tables of label handlers and menus. A frame is not a control:
// all frames draw into the board's one scroll box and only the current one
// is shown. The frame also pans (through a snapshot picture) and zooms with
// Ctrl and the wheel.

#include "workbench/board/board_target.h"
#include "workbench/board/entity.h"

#include <memory>
#include <string>
#include <vector>

namespace vz::board {

/// The message of a label that cannot be placed on the screen.
inline constexpr const char* MSG_BAD_BOUNDS = "{ERR} BAD BOUNDS!!!";
/// A procedure run on a label after the pick state has handled it.
using TLabelProc = std::function<void(board::TEntityEdit&)>;

class TvnvxEntityOperFrame {
 public:
  explicit TvnvxEntityOperFrame(const std::string& operID);
  virtual ~TvnvxEntityOperFrame();
  TvnvxEntityOperFrame(const TvnvxEntityOperFrame&) = delete;
  TvnvxEntityOperFrame& operator=(const TvnvxEntityOperFrame&) = delete;

  TPointF Origin;
  TModelRect ModelBounds;
  TRect ScreenBounds;
  std::vector<std::unique_ptr<TvnvxEntity>> Entities;
  std::vector<TEntityClassRef> EntityClasses;
  std::vector<TPopupMenu*> ClassPopupMenu;
  std::vector<TLabelNotify> ClassDblClick;
  std::vector<TLabelMouseEvent> ClassMouseDown;
  std::vector<TLabelMouseEvent> ClassMouseUp;
  std::vector<TLabelMoveEvent> ClassMouseMove;
  std::string OperID;
  std::int32_t OperNum = OPERNUM_NOT_INT;
  float LabelScale = 1.0f;
  std::int32_t MirrorAxisX = NO_MIRROR;
  bool FrameVisible = false;
  float Scale = 1.0f;
  float IDFontHeight = TPlainEntityLabel::DEFAULT_FONT_HEIGHT;

  void SetOperID(const std::string& operID);

  /// Centres the label on (x, y); none (and a message) outside the 16-bit range.
  virtual TEntityLabel* PlaceEntityIDEdit(TEntityLabel* edit, int x, int y);
  TEntityLabel* PlaceEntityIDEdit(TEntityLabel* edit, TPoint p) { return PlaceEntityIDEdit(edit, p.X, p.Y); }
  /// Takes the entity (and its companion) into the frame; returns it.
  virtual TvnvxEntity* AddEntity(std::unique_ptr<TvnvxEntity> e);
  /// Frees the entity and its companion; an entity not in the frame is left alone.
  virtual void RemoveEntity(TvnvxEntity* e);
  virtual bool DrawAllEntities();
  /// Sets the label handlers of the given classes and the pick state's two label procedures.
  virtual void LinkEntityClassEvents(const std::vector<TEntityClassRef>& classes, const TLabelProc& handler,
                                     TPopupMenu* menu);
  void LinkEntityEvents(TvnvxEntity& e);

  /// Entities whose class is exactly c, in list order (empty when none).
  std::vector<TvnvxEntity*> GetEntitiesOfClass(TEntityClassRef c) const;
  bool Contains(const TvnvxEntity* e) const;

  TRect RecalcFrameBounds();
  void ComputeModelBounds();
  void SetScale(float s) { Scale = s; }
  void MoveOrigin(float dx, float dy);
  bool IsMirrored() const { return MirrorAxisX != NO_MIRROR; }
  std::int32_t GetMirrorAxis() const { return MirrorAxisX; }
  std::int32_t SetMirrorAxis(std::int32_t a);

  void HideAllEntities(bool value);
  void RestoreEntitiesVisibility();

 private:
  void sizeClassTables(std::size_t n);
};

void SetFrameVisible(TvnvxEntityOperFrame* f, bool value);
void SetCurrentFrame(TvnvxEntityOperFrame* f, bool clear);
TvnvxEntityOperFrame* GetCurrentFrame();

/// The board's paint handler: draws the current frame.
void ScrollBox_Paint();
/// Ctrl and the wheel zoom the current frame about the mouse point; true when handled.
bool ScrollBox_MouseWheel(board::TShiftState shift, int wheelDelta, TPoint mouse);
/// The scale after one wheel step, or the present one when the step is refused.
float WheelStepScale(float scale, int wheelDelta);

void Drag_Start(TvnvxEntityOperFrame* f);
void Drag_Move(TvnvxEntityOperFrame* f, int dx, int dy);
/// The drag end: the origin takes the accumulated move, the entities come back.
void ScrollBox_MouseLeftButtonUp_CallBack(TvnvxEntityOperFrame* f);

/// Draws the frame into the picture as the screen rectangle r shows it.
bool DrawFrameToBitmap(TvnvxEntityOperFrame& f, TBoardBitmap& bmp, const TRect& r);

/// The label procedure the frames give the pick state: the owner of a moved
/// label takes the label's place.
void EntityLabelMovedProc(board::TEntityEdit& edit);

}  // namespace vz::board
