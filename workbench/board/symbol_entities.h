#pragma once
// The board's small symbols: a circle of fixed pixel size with a label in
// its middle, a symbol given as pixel points around one anchor with pen-up
// breaks (a point of -11111 lifts the pen), the same with a label beside it,
// and a declared polyline class.

#include "workbench/board/entity.h"

namespace vz::board {

class TvnvxEntCircle : public TvnvxEntity {
 public:
  static const TEntityClass ClassInfo;
  void Draw() override;
  /// Circles set their pen in Draw; nothing to do here.
  void SetCanvasStyle() override {}
  void SetGeomParams(const TGeomParamsList& list) override;

 protected:
  using TvnvxEntity::TvnvxEntity;
  void drawCircle();
};

class TvnvxEntCircleID : public TvnvxEntCircle {
 public:
  static const TEntityClass ClassInfo;
  /// A negative radius takes the radius from the label.
  TvnvxEntCircleID(TPointF c, float radius, float width, const std::string& caption);
  void Draw() override;
  void SetGeomParams(const TGeomParamsList& list) override;
  /// sqrt(H*H + H*H) / 1.5 of the label height H.
  float LabelCircleRadius() const;

 protected:
  TvnvxEntCircleID(TEntityClassRef cls, TPointF c, float radius, float width, const std::string& caption);
};

/// Declared for completeness; the board creates none.
class TvnvxEntPolyline : public TvnvxEntity {
 public:
  static const TEntityClass ClassInfo;
  TvnvxEntPolyline(const TPointFarr& points, float width);
  void Draw() override;
  void SetCanvasStyle() override;
  void SetGeomParams(const TGeomParamsList& list) override;
};

class TvnvxEntCanvasFreeLineSet : public TvnvxEntity {
 public:
  static const TEntityClass ClassInfo;
  /// The shape is in pixels, y up; its pen-up coordinates become 0 in the caller's list.
  TvnvxEntCanvasFreeLineSet(TPointF origin, float width, TPointFarr& shape);

  bool MirrorFollow = true;  ///< mirrored with a mirrored frame
  TArrIntParams RawCodes;    ///< the points as given, rounded; -11111 lifts the pen

  void Draw() override;
  void SetCanvasStyle() override;
  void ScaleParams() override;
  void SetGeomParams(const TGeomParamsList& list) override;
  void StoreRawPointCodes(TPointFarr& shape);

 protected:
  TvnvxEntCanvasFreeLineSet(TEntityClassRef cls, TPointF origin, float width, TPointFarr& shape, TArrIntParams raw);
  void drawFreeLines();
};

class TvnvxEntCanvasFreeLineSetID : public TvnvxEntCanvasFreeLineSet {
 public:
  static const TEntityClass ClassInfo;
  TvnvxEntCanvasFreeLineSetID(const std::string& caption, TPoint labelPos, TPointFarr& shape, TPointF origin,
                              float width);

  TPoint LabelOffset;         ///< label offset from the anchor in pixels, y up
  TPoint AppliedLabelOffset;  ///< the offset used on the screen

  void Draw() override;
  void SetCanvasStyle() override;
  void SetGeomParams(const TGeomParamsList& list) override;
  TPoint LabelAnchorOffset() const override { return AppliedLabelOffset; }
  /// The key filter of the symbols' numeric labels (UTF-8 key, changed in place).
  static void IDEditKeyPress(std::string& key);

 protected:
  TvnvxEntCanvasFreeLineSetID(TEntityClassRef cls, const std::string& caption, TPoint labelPos, TPointFarr& shape,
                              TPointF origin, float width);
};

}  // namespace vz::board
