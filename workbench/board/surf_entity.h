#pragma once
// One surface of the part on an operation's sketch: a segment labelled with
// the surface number, carrying the values of its contour line so that an
// edited surface turns back into one. Its drawing style comes from its
// attribute bits and its type. Every other domain entity hangs on surfaces.

#include "workbench/board/line_entities.h"
#include "workbench/model/part_records.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace vz::board {

// Attribute bits the board acts on.
inline constexpr std::int32_t SURF_ATTR_EMPHASIS = 16;
inline constexpr std::int32_t SURF_ATTR_CONE_SIDE = 256;
inline constexpr std::int32_t SURF_ATTR_CONE_DIAGONAL = 512;
inline constexpr std::int32_t SURF_ATTR_RED = 1024;
inline constexpr std::int32_t SURF_ATTR_GREEN_RED = 2048;
inline constexpr std::int32_t SURF_ATTR_REFERENCE_COPY = 4096;

inline constexpr std::int32_t SURF_TYPE_AXIS = 4;
inline constexpr std::int32_t SURF_TYPE_CONSTRUCTION = 199;
inline constexpr std::int32_t SURF_DIR_REJECTED = -1;
inline constexpr std::int32_t SURF_GROUP_NONE = -777;
/// The model width of every surface line.
inline constexpr float SURF_LINE_WIDTH = 4.0f;
inline constexpr TColor SURF_LABEL_COLOR = clAqua;

inline constexpr const char* MSG_SURF_TYPE_ERROR = "Неверный тип поверхности: %d ";
inline constexpr const char* MSG_SURF_DIR_ERROR = "Неверное направление поверхности: %d";
/// Two sides of a cone that do not make a pair: the two numbers, then the
/// pair the first one's number would make (1000 and 2000 added to it).
inline constexpr const char* MSG_BAD_CONEDIAGS =
    "Диагональ конуса не построена: стороны конуса %d и %d не составляют пары. Две стороны одного конуса "
    "нумеруются одним номером с добавкой 1000 и 2000 (например, %d и %d) и сходятся в общей точке.";
/// Two sides of one cone without a common end: the two numbers.
inline constexpr const char* MSG_BAD_CONEDIAGS_POINTS =
    "Диагональ конуса не построена: стороны конуса %d и %d не сходятся в общей точке. Две стороны одного конуса "
    "должны иметь общий конец.";
inline constexpr const char* MSG_AXE_NOT_BASE = "{ERR} AXE IS NOT A BASE!!!:";
inline constexpr const char* MSG_SURF_BASE_BAD_TYPE = "{ERR} SURF BASE HAS BAD TYPE!!!:";
inline constexpr const char* MSG_SURF_DIR_DIFFERS = "{ERR} Differen Dir in Surf.dir and Surf.coords.dir: ";
inline constexpr const char* MSG_MAIN_COORD_BELOW = "mainCOORD < coordMIN";
inline constexpr const char* MSG_MAIN_COORD_ABOVE = "mainCOORD > coordMAX";

class TvnvxEntSurf : public TvnvxEntLineID {
 public:
  static const TEntityClass ClassInfo;
  TvnvxEntSurf(std::int32_t id, std::int32_t surfType, std::int32_t surfDir, std::int32_t surfAttr, TPointF p1,
               TPointF p2, float width, float labelDX, float labelDY);
  /// The diagonal of the cone bounded by a and b; none (and a message) when
  /// their base numbers differ or they share no end.
  static std::unique_ptr<TvnvxEntSurf> CreateConeDiagonal(const TvnvxEntSurf& a, const TvnvxEntSurf& b, float width);
  static std::unique_ptr<TvnvxEntSurf> CreateFromCTRline(const model::TCTRline& line);

  std::int32_t SurfID = 0;
  std::int32_t SurfType = 0;
  std::int32_t SurfAttr = 0;
  std::int32_t SurfDir = 0;
  std::int32_t SurfGroup = SURF_GROUP_NONE;
  std::int32_t ContourNo = UNSET_I;
  std::int32_t OwnerNo = 0;
  std::int32_t ExtAxis = 0;
  float Zmin = 0;
  std::string ITText;
  std::int32_t Neighbours[2] = {0, 0};
  /// A roughness typed in the surface editor that the surfaces table does
  /// not hold yet: the frame's save writes it into the surface's row.
  std::optional<std::string> RoughnessEdit;

  void Draw() override;
  void SetCanvasStyle() override;

  bool HasKind(std::int32_t bit) const { return (SurfAttr & bit) == bit; }
  /// The direction in which symbols standing on this surface point.
  float GetBaseAngle() const;
  void ToCTRline(model::TCTRline& line) const;
  /// Takes every value of the line that is set.
  void FromCTRline(const model::TCTRline& line);
  bool SetNeighbour(int index, std::int32_t neighbourID, bool check);
  void GetEndPoints(TPointF& p1, TPointF& p2) const;
  T2FloatPoints GetEndPoints() const;
  /// After the label was dragged with Shift: the surface moves across itself.
  void MoveSurfByMouse(TEntityLabel& edit);
  /// The same move from the label's screen position at the start to the one at the end.
  void MoveSurfByScreenDrag(TPoint start, TPoint current);

 private:
  void setMainCoord(TPointF& p1, TPointF& p2, float value) const;
};

/// The surface's type, direction and end points as one text: two states of
/// a surface compare equal when the user changed none of them.
std::string SurfaceStateText(const TvnvxEntSurf& s);
/// The states of the frame's surfaces by number (a number several surfaces
/// share, the axis of each body, gives all of theirs in frame order).
std::map<std::int32_t, std::string> SurfaceStatesOf(const TvnvxEntityOperFrame& frame);

/// The first surface of the frame (exactly of the surface class) with the number.
TvnvxEntSurf* FindSurfInFrame(const TvnvxEntityOperFrame* frame, std::int32_t id);

}  // namespace vz::board
