#pragma once
// The base of every object drawn on an operation frame, the registry of
// entity classes, and the conversion between model units (y up) and the
// screen pixels of a frame (y down, scaled, shifted, optionally mirrored).
// An entity keeps its geometry on both sides and recomputes the screen side
// whenever its frame's scale, origin or mirror or its own parameters change.

#include "workbench/board/board_target.h"
#include "workbench/board/geom.h"
#include "workbench/board/geom_params.h"

#include <memory>
#include <string>
#include <vector>

namespace vz::board {

class TvnvxEntityOperFrame;

/// One entity class: its name and the class it derives from.
struct TEntityClass {
  const char* Name;
  const TEntityClass* Parent;
};
using TEntityClassRef = const TEntityClass*;
/// True when c is base or derives from it.
bool InheritsFrom(TEntityClassRef c, TEntityClassRef base);

using TArrFloatParams = std::vector<float>;
using TArrIntParams = std::vector<std::int32_t>;
using TArrIP = std::vector<TPoint>;

enum TLineArrow { arrow_NONE = 0, arrow_p2p1 = 1, arrow_p1p2 = 2 };
/// How a dragged label gives back its anchor point (the names drop the
/// leading underscore the language reserves before a capital).
enum T_ID_callback_correction_type { ID_central_pos_ = 0, ID_top_pos_ = 1 };

/// A model rectangle: left min x, top max y, right max x, bottom min y.
struct TModelRect {
  float Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// ---- class registry ----------------------------------------------------------

/// Index of the entry that is exactly c; NOT_FOUND when none.
std::int32_t GetEntityClassIndex(TEntityClassRef c);
/// Adds c when it is not there yet; returns its index.
std::int32_t RegisterEntityClass(TEntityClassRef c);
/// The four generic label classes, in registry order.
void resetEntityClassRegistry();

// ---- board binding and coordinate conversion ------------------------------------

void SetBoardDrawingTarget(TKtmScrollBox* scrollBox, TSelectionShape* shape);
/// Fits the model rectangle into the board area: sets the zoom, the board's
/// extent (the model in the middle of the area) and the y flip.
void FitBoardExtent(TPointF extMin, TPointF extMax);
float FitScaleToRect(const TRect& r, TPointF p1, TPointF p2);
/// The pixels kept free on each side of the area for labels and symbols.
int BoardFitMargin(const TRect& area);
inline constexpr int BOARD_FIT_MIN_MARGIN = 40;
inline constexpr int BOARD_FIT_MARGIN_FONTS = 3;
TBoardCanvas* ExchangeBoardCanvas(TBoardCanvas* c);
TBoardCanvas* RedirectBoardCanvas(TBoardCanvas* c);
TBoardCanvas* RestoreBoardCanvas(TBoardCanvas* c);
TPoint ModelToScreenPoint(TPointF p, float scale, TPointF origin);
TPointF ScreenToModelPoint(TPoint pt, float scale, TPointF origin);
TRect ModelRectToScreenRect(const TModelRect& r, float scale, TPointF origin);
TRect FixedModelRectToScreenRect(const TModelRect& r, float scale, TPointF origin);

// ---- the entity base -------------------------------------------------------------

class TvnvxEntity {
 public:
  static const TEntityClass ClassInfo;
  virtual ~TvnvxEntity();
  TvnvxEntity(const TvnvxEntity&) = delete;
  TvnvxEntity& operator=(const TvnvxEntity&) = delete;

  TvnvxEntityOperFrame* OwnerFrame = nullptr;
  TEntityClassRef EntityClassRef = nullptr;
  TModelRect ModelBounds;
  TRect ScreenBounds;
  std::int32_t IDPointIndex = 0;
  TArrFloatParams FloatParams;
  TArrIntParams IntParams;
  TPointFarr ModelPoints;
  TArrIP ScreenPoints;
  TPointFarr SourcePoints;  ///< the defining points as the constructor received them
  bool FixedSize = false;   ///< parameters keep their pixel size at every zoom
  float PenWidth = 0;
  TColor PenColor = 0;
  std::unique_ptr<TEntityLabel> IDEdit;
  T_ID_callback_correction_type IDPosKind = ID_central_pos_;
  TColor IDFontColor = 0;
  TColor IDColor = 0;
  TColor SavedIDColor = 0;
  bool LabelOnly = false;  ///< shown by its label alone while a frame hides its entities
  TvnvxEntity* Companion = nullptr;
  TvnvxEntity* MasterEntity = nullptr;
  bool VisibleBlocked = false;
  bool Visible = false;
  bool SavedVisible = false;
  std::int32_t IDBoundPoints = 0;  ///< model points that follow a dragged label

  virtual void SetVisible(bool value);
  virtual void Draw() = 0;
  virtual void SetCanvasStyle() = 0;
  virtual void DrawBoundsRect();
  virtual void ScaleParams();
  /// An empty list recomputes everything from the present parameters.
  virtual void SetGeomParams(const TGeomParamsList& list) = 0;

  void SetModelGeometry(const TPointFarr& points, const TArrFloatParams& params);
  void CalcEntityModelBounds();
  void UpdateScreenGeometry();
  void CalcScreenBounds();
  bool IsFrameMirrored() const;
  std::int32_t GetFrameMirrorAxis() const;
  void ShowIDEdit(bool value);
  /// The pixel offset of the label from the anchor for a label placed above
  /// its symbol (none for a centred label).
  virtual TPoint LabelAnchorOffset() const;
  /// After the user has dragged the label: the anchor follows it.
  void EntityLabelMoved(TEntityLabel& edit);
  void IDEditMouseEnter(TEntityLabel& edit);
  void IDEditMouseLeave(TEntityLabel& edit);

 protected:
  TvnvxEntity(TEntityClassRef cls, const TPointFarr& points, const TArrFloatParams& params);
  /// Paints the label into the canvas when a picture is being made.
  void DrawLabelIntoPicture();
};

/// A label for e with the caption, sized to it, hidden, in e's colours.
std::unique_ptr<TEntityLabel> CreateEntityIDEdit(const std::string& caption, TvnvxEntity& e);

}  // namespace vz::board
