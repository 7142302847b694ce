#pragma once
// The technology board's one mouse state: two-step picking of entities by
// their identifier fields (the first one blinking until the second is
// picked), Ctrl-dragging an identifier field, drawing a line with a rubber
// band from a snap point, panning the board, and the blink of a field. The
// board's widgets are reached through the small interfaces below, so the
// state machine runs in tests on synthetic events and a fake timer.

#include "workbench/model/grid_model.h"
#include "workbench/os/state_slot.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vz::board {

enum TEventMode { _em_NONE_select = 0, _em_ED1_select, _em_ED2_select, _em_ED_PostSelectAction, _em_Make_Line };

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
using TShiftState = std::uint32_t;
inline constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32;

/// An entity class of the board (its class index); identity, no inheritance.
using TClassRef = int;
using TClassArr = std::vector<TClassRef>;
struct TIntPoint {
  int x = 0, y = 0;
  friend bool operator==(const TIntPoint&, const TIntPoint&) = default;
};
using TIntPointsArr = std::vector<TIntPoint>;
using TIntArr = std::vector<std::int32_t>;

inline constexpr TIntPoint NO_POINT = {-11111, -11111};
inline constexpr int KTM_SnapTolerance = 5;
inline constexpr float KTM_SnapToleranceF = 1.0f;
inline constexpr int BLINK_INTERVAL_MS = 500;
inline constexpr int BLINK_DEFAULT_COUNT = 5;
inline constexpr vz::model::TColor BLINK_COLOR_ON = 0xFFFF00;
inline constexpr vz::model::TColor BLINK_COLOR_OFF = 0x00FFFF;
inline constexpr int crHandPoint = -21;
inline constexpr int crDefault = 0;
/// The wrong-class notice while a pick is in progress.
inline constexpr const char* BAD_TEDIT_SELECT = " BAD TEDIT SELECT ###################################3";

/// An identifier field of an entity.
class TEntityEdit {
 public:
  virtual ~TEntityEdit() = default;
  virtual int Left() const = 0;
  virtual int Top() const = 0;
  virtual void SetLeftTop(int left, int top) = 0;
  virtual vz::model::TColor Color() const = 0;
  virtual void SetColor(vz::model::TColor c) = 0;
  /// True for the plain identifier field, false for a descendant kind.
  virtual bool IsPlainEdit() const { return true; }
  /// The entity owning the field, and its class.
  virtual void* Owner() const = 0;
  virtual TClassRef OwnerClass() const = 0;
};

/// The board's scroll box.
class TBoardScrollBox {
 public:
  virtual ~TBoardScrollBox() = default;
  virtual int Tag() const { return 0; }
  virtual void SetCursor(int cursor) = 0;
  virtual void SetFocus() {}
  virtual void SetPenWidth(int) {}
  /// One line drawn in inverting mode (drawing it again erases it).
  virtual void InvertLine(int x1, int y1, int x2, int y2) = 0;
  /// Keeps the mouse pointer inside the client area.
  virtual void ConfinePointer() {}
};

/// The blink timer.
class TBlinkTimer {
 public:
  virtual ~TBlinkTimer() = default;
  virtual void SetInterval(int ms) = 0;
  virtual void SetEnabled(bool on) = 0;
  virtual bool Enabled() const = 0;
};

/// The action the board runs after the second pick.
using TPickAction = std::function<void()>;

struct TEventProcData {
  int X = 0, Y = 0;
  TMouseButton Button = TMouseButton::mbLeft;
  TShiftState Shift = 0;
  int UpX = 0, UpY = 0;
  TEventMode Mode = _em_NONE_select;
  TEventMode PrevMode = _em_NONE_select;
  TClassRef PickClass = 0;  ///< set and read by the board: the class its command makes, 0 none
  TEntityEdit* ED1 = nullptr;
  TEntityEdit* ED2 = nullptr;
  TClassArr Classes;
  void* PickedEntity = nullptr;
  std::int32_t ActionArg = 0;
  os::Hook<void()> Action;
  bool operator==(const TEventProcData&) const = default;
};
bool IsClassAllowed(const TEventProcData& data, TClassRef cls);
void SetClasses(TEventProcData& data, const TClassArr& classes);

void EventProc_ResetData();

class TEventProc {
 public:
  TEventProc(TBoardScrollBox& scrollBox, TBlinkTimer& timer);
  ~TEventProc();

  TIntPointsArr SnapPoints;
  TIntArr SnapIds;
  std::function<void(TEntityEdit&)> OnEntityDblClick;
  std::function<void(TEntityEdit&)> OnEntityMouseUp;
  bool Snapped = false;
  std::int32_t SnapIndex = -1;
  std::function<void(int tag)> OnBoardPress;
  std::function<void(int tag)> OnBoardRelease;
  std::function<void(int tag, int dx, int dy)> OnBoardDrag;

  void Set_Callbacks(std::function<void(int)> press, std::function<void(int)> release,
                     std::function<void(int, int, int)> drag);
  /// Any value but -1 skips the next release on the board unless a press on
  /// the board comes first (that press's release is the board's own).
  static void Set_Skip_Next_MouseUp(std::int32_t value);

  void Start_ED1_Select(const TClassArr& classes, TPickAction action, std::int32_t argument);
  void Stop_Select(bool stopBlink);
  void Start_Make_Line(int penWidth, const TIntPointsArr& points, const TIntArr& ids);
  void Reset_Keep_Previous_Mode();
  /// Ends a line being drawn without making it: its rubber band is erased.
  void Cancel_Stroke();
  TIntPoint Find_Snap_Point(int x, int y);
  std::int32_t Get_Snap_Point_ID() const;
  void SetClasses(const TClassArr& classes);

  void Blink_Edit(TEntityEdit* field, bool on, std::int32_t count);
  /// One tick of the blink timer.
  void BlinkTimerTick();

  void EntityEditMouseDown(TEntityEdit& field, TMouseButton button, TShiftState shift, int x, int y);
  void EntityEditMouseMove(TEntityEdit& field, TShiftState shift, int x, int y);
  void EntityEditMouseUp(TEntityEdit& field, TMouseButton button, TShiftState shift, int x, int y);
  void EntityEditDblClick(TEntityEdit& field);

  void ScrollBoxMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void ScrollBoxMouseMove(TShiftState shift, int x, int y);
  void ScrollBoxMouseUp(TMouseButton button, TShiftState shift, int x, int y);

  bool LineDrawing() const { return m_lineDrawing; }
  bool Panning() const { return m_panning; }
  TEntityEdit* BlinkEdit() const { return m_blinkEdit; }

 private:
  void restoreBlinkColor();

  TBoardScrollBox& m_box;
  TBlinkTimer& m_timer;
  TEntityEdit* m_blinkEdit = nullptr;
  vz::model::TColor m_blinkSavedColor = 0;
  std::int32_t m_blinkCount = 0;
  std::int32_t m_blinkTick = 0;
  TEntityEdit* m_dragEdit = nullptr;
  bool m_dragging = false;
  int m_dragDownX = 0, m_dragDownY = 0;
  int m_lineStartX = 0, m_lineStartY = 0, m_lineLastX = 0, m_lineLastY = 0;
  bool m_lineDrawing = false;
  bool m_panning = false;
};

}  // namespace vz::board
