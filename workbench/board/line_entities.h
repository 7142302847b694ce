#pragma once
// Straight segments on a frame: the plain line (drawing, pen and the moving
// of its ends), the line with an identifier label beside its middle, a pen
// width that follows the zoom between 2 pixels and its nominal width, and an
// optional arrow head at its second end; and the trace class the registry
// keeps as a class of its own.

#include "workbench/board/entity.h"

namespace vz::board {

class TvnvxEntLine : public TvnvxEntity {
 public:
  static const TEntityClass ClassInfo;
  void Draw() override;
  void SetCanvasStyle() override;
  void SetGeomParams(const TGeomParamsList& list) override;

  /// The line drawing without the pan test.
  void DrawLineAlways();
  void SetLineEnds(TPointF p1, TPointF p2);
  void SetLineEnd(TPointF p, int index);
  T2FloatPoints GetLineEnds() const;
  TPointF GetModelPoint(int i) const;
  /// 0 across x, 1 across y (ends equal within 0.9), else -11111.
  std::int32_t GetLineOrientation() const;

 protected:
  using TvnvxEntity::TvnvxEntity;
  void drawSegment();
};

class TvnvxEntLineID : public TvnvxEntLine {
 public:
  static const TEntityClass ClassInfo;
  TvnvxEntLineID(const std::string& caption, TColor labelColor, TLineArrow arrow, TPointF p1, TPointF p2, float width,
                 float labelDX, float labelDY);

  std::int64_t IDNumber = 0;  ///< the caption read as an integer, 0 when it is not one
  std::string IDText;
  std::int32_t ScaledPenWidth = 0;
  TLineArrow ArrowKind = arrow_NONE;
  TArrIP ArrowOffsets;
  TArrIP ArrowScreen;

  void Draw() override;
  void SetCanvasStyle() override;
  void SetGeomParams(const TGeomParamsList& list) override;
  /// The pen width at the frame's scale, at least 2 and at most Round(w).
  std::int32_t UpdateScaledPenWidth(float w);

 protected:
  TvnvxEntLineID(TEntityClassRef cls, const std::string& caption, TColor labelColor, TLineArrow arrow, TPointF p1,
                 TPointF p2, float width, float labelDX, float labelDY);
  void drawLineWithID();
};

/// A line class of its own in the registry; the board creates none.
class TvnvxEntTraceID : public TvnvxEntLine {
 public:
  static const TEntityClass ClassInfo;
};

/// The text read as a whole decimal integer (optional sign, blanks around);
/// false when it is not one.
bool TryTextToInt64(const std::string& text, std::int64_t& value);

}  // namespace vz::board
