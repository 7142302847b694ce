/*
 * Turns mouse events on identifier fields and on the board's background into picks, drags, drawn
 * lines and pans. The progress of a pick or line lives in the shared EventProc_Data, while the
 * stroke, pan, drag and blink in hand are members of TEventProc. A Start_ call resets that data
 * and sets the mode; the mouse handlers then advance it, and Stop_Select clears it. The pick's
 * action is only stored here: after the second field the mode becomes _em_ED_PostSelectAction, and
 * the owner learns of the release through its callback.
 */
#include "workbench/board/board_pick_state.h"

#include "workbench/board/board_state.h"
#include "workbench/model/int_index.h"
#include "workbench/os/dialog_service.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vz::board {

namespace {

// The tolerance holds for each axis apart, so the catch area is a square: with 5 around (100,
// 100), (105, 95) matches and (106, 100) does not.
bool samePoint(int x, int y, const TIntPoint& p, int tolerance) {
  return std::abs(x - p.x) <= tolerance && std::abs(y - p.y) <= tolerance;
}
}  // namespace

// An empty class list allows nothing, which is the state after a reset.
bool IsClassAllowed(const TEventProcData& data, TClassRef cls) {
  return std::find(data.Classes.begin(), data.Classes.end(), cls) != data.Classes.end();
}

void SetClasses(TEventProcData& data, const TClassArr& classes) { data.Classes = classes; }

void EventProc_ResetData() { boardState().EventProc_Data = TEventProcData{}; }

TEventProc::TEventProc(TBoardScrollBox& scrollBox, TBlinkTimer& timer) : m_box(scrollBox), m_timer(timer) {
  boardState().SkipNextMouseUp = -1;
}

TEventProc::~TEventProc() {
  // A board rebuilt (an open, a calculation) in the middle of a line must not
  // keep its rubber band painted over the next board.
  Cancel_Stroke();
  m_timer.SetEnabled(false);
  // Only its own registration is withdrawn; another object that has become current stays.
  if (boardState().CURRENT_EventProc == this) boardState().CURRENT_EventProc = nullptr;
}

void TEventProc::Set_Callbacks(std::function<void(int)> press, std::function<void(int)> release,
                               std::function<void(int, int, int)> drag) {
  OnBoardPress = std::move(press);
  OnBoardRelease = std::move(release);
  OnBoardDrag = std::move(drag);
}

void TEventProc::Set_Skip_Next_MouseUp(std::int32_t value) { boardState().SkipNextMouseUp = value; }

void TEventProc::SetClasses(const TClassArr& classes) { vz::board::SetClasses(boardState().EventProc_Data, classes); }

// ---- picking and drawing ---------------------------------------------------------

void TEventProc::Start_ED1_Select(const TClassArr& classes, TPickAction action, std::int32_t argument) {
  EventProc_ResetData();
  boardState().EventProc_Data.Classes = classes;
  boardState().EventProc_Data.Mode = _em_ED1_select;
  boardState().EventProc_Data.Action = std::move(action);
  boardState().EventProc_Data.ActionArg = argument;
  m_box.SetCursor(crHandPoint);
}

void TEventProc::Stop_Select(bool stopBlink) {
  Cancel_Stroke();
  m_box.SetCursor(crDefault);
  // Without stopBlink the field goes on blinking after the pick data is cleared, until its tick
  // count runs out.
  if (stopBlink) Blink_Edit(boardState().EventProc_Data.ED1, false, 0);
  EventProc_ResetData();
}

void TEventProc::Start_Make_Line(int penWidth, const TIntPointsArr& points, const TIntArr& ids) {
  // Points and ids are paired by index: the index found among the points later selects the id.
  SnapPoints = points;
  SnapIds = ids;
  EventProc_ResetData();
  boardState().EventProc_Data.Mode = _em_Make_Line;
  m_box.SetPenWidth(penWidth);
}

void TEventProc::Cancel_Stroke() {
  if (!m_lineDrawing) return;
  // Inverting the same segment again erases it, so the ends must be exactly those last drawn.
  m_box.InvertLine(m_lineStartX, m_lineStartY, m_lineLastX, m_lineLastY);
  m_lineDrawing = false;
}

void TEventProc::Reset_Keep_Previous_Mode() {
  // The mode is read before the reset wipes it; PrevMode then lets a later Ctrl press resume line
  // drawing.
  const TEventMode m = boardState().EventProc_Data.Mode;
  EventProc_ResetData();
  boardState().EventProc_Data.PrevMode = m;
}

// The first point within tolerance wins, not the nearest: with (10, 10) before (14, 10), a press
// at (13, 10) gives (10, 10).
TIntPoint TEventProc::Find_Snap_Point(int x, int y) {
  SnapIndex = -1;
  for (std::size_t i = 0; i < SnapPoints.size(); ++i)
    if (samePoint(x, y, SnapPoints[i], KTM_SnapTolerance)) {
      SnapIndex = static_cast<std::int32_t>(i);
      return SnapPoints[i];
    }
  return NO_POINT;
}

std::int32_t TEventProc::Get_Snap_Point_ID() const {
  return model::inRange(SnapIds, SnapIndex) ? model::at(SnapIds, SnapIndex) : 0;
}

// ---- blinking ----------------------------------------------------------------------

void TEventProc::restoreBlinkColor() {
  if (m_blinkEdit) m_blinkEdit->SetColor(m_blinkSavedColor);
  m_blinkEdit = nullptr;
}

void TEventProc::Blink_Edit(TEntityEdit* field, bool on, std::int32_t count) {
  if (!on) {
    m_timer.SetEnabled(false);
    restoreBlinkColor();
    return;
  }
  if (!field) return;
  // The former field gets its colour back before the single saved colour is overwritten with the
  // new field's.
  if (m_blinkEdit && m_blinkEdit != field) restoreBlinkColor();
  m_timer.SetInterval(BLINK_INTERVAL_MS);
  m_blinkEdit = field;
  m_blinkSavedColor = field->Color();
  m_blinkCount = count == 0 ? BLINK_DEFAULT_COUNT : count;
  m_blinkTick = 0;
  m_timer.SetEnabled(true);
}

void TEventProc::BlinkTimerTick() {
  if (!m_blinkEdit) {
    m_timer.SetEnabled(false);
    return;
  }
  boardState().BlinkPhase = !boardState().BlinkPhase;
  m_blinkEdit->SetColor(boardState().BlinkPhase ? BLINK_COLOR_ON : BLINK_COLOR_OFF);
  ++m_blinkTick;
  // With a count of 5 the sixth tick ends the blink, about 3 seconds after the start at 500 ms a
  // tick.
  if (m_blinkTick > m_blinkCount) {
    m_timer.SetEnabled(false);
    restoreBlinkColor();
  }
}

// ---- identifier fields ---------------------------------------------------------------

void TEventProc::EntityEditMouseDown(TEntityEdit& field, TMouseButton button, TShiftState shift, int x, int y) {
  m_dragging = false;
  TEventProcData& d = boardState().EventProc_Data;
  // A pick in progress must survive the press; in other modes old data is dropped, which also
  // empties the class list and so rules out the pick branch below.
  if (d.Mode != _em_ED1_select && d.Mode != _em_ED2_select) EventProc_ResetData();
  if (button != TMouseButton::mbLeft) return;
  // Ctrl does not end the handling: the same press can also count as a pick.
  if (shift & ssCtrl) {
    m_dragEdit = &field;
    d.X = field.Left();
    d.Y = field.Top();
    m_dragDownX = x;
    m_dragDownY = y;
    m_dragging = true;
  }
  if (field.IsPlainEdit() && IsClassAllowed(d, field.OwnerClass())) {
    // Narrowing the list to the first field's class makes the second pick accept that class only.
    d.Classes = {field.OwnerClass()};
    d.PickedEntity = field.Owner();
    m_box.SetCursor(crHandPoint);
    if (d.Mode == _em_ED1_select) {
      d.ED1 = &field;
      Blink_Edit(&field, true, 0);
      d.Mode = _em_ED2_select;
    } else if (d.Mode == _em_ED2_select) {
      d.ED2 = &field;
      d.Mode = _em_ED_PostSelectAction;
      Blink_Edit(d.ED1, false, 0);
    }
    return;
  }
  // A refused field leaves the mode and the first pick as they were, so the user can go on
  // picking.
  if (d.Mode != _em_NONE_select) {
    vz::os::currentDialogPresenter().showNotice("", BAD_TEDIT_SELECT);
    return;
  }
  d.Classes = {field.OwnerClass()};
  d.ED1 = &field;
}

void TEventProc::EntityEditMouseMove(TEntityEdit&, TShiftState shift, int x, int y) {
  if (!(shift & ssCtrl) || !m_dragging || !m_dragEdit) return;
  // The coordinates are relative to the field: gripped at 4 with Left 200, a move to 10 gives 206,
  // which puts the grip under the pointer again.
  m_dragEdit->SetLeftTop(m_dragEdit->Left() + x - m_dragDownX, m_dragEdit->Top() + y - m_dragDownY);
}

void TEventProc::EntityEditMouseUp(TEntityEdit& field, TMouseButton button, TShiftState shift, int, int) {
  if (button != TMouseButton::mbLeft) return;
  if (m_dragging && m_dragEdit) {
    m_dragging = false;
    boardState().EventProc_Data.Button = button;
    boardState().EventProc_Data.Shift = shift;
    boardState().EventProc_Data.UpX = m_dragEdit->Left();
    boardState().EventProc_Data.UpY = m_dragEdit->Top();
  }
  if (OnEntityMouseUp) OnEntityMouseUp(field);
}

void TEventProc::EntityEditDblClick(TEntityEdit& field) {
  if (OnEntityDblClick) OnEntityDblClick(field);
}

// ---- the board ---------------------------------------------------------------------

void TEventProc::ScrollBoxMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // The release the skip is meant for is the one of the click that brought
  // the board up, whose press went elsewhere; after a press on the board the
  // release that follows is that press's own and is handled. Skipping it
  // would leave the user's first pan or line without its end.
  boardState().SkipNextMouseUp = -1;
  TEventProcData& d = boardState().EventProc_Data;
  d.X = x;
  d.Y = y;
  if (m_lineDrawing || m_panning) return;
  if (button != TMouseButton::mbLeft) return;
  m_lineStartX = m_lineLastX = x;
  m_lineStartY = m_lineLastY = y;
  if (shift & ssCtrl) {
    const TIntPoint p = Find_Snap_Point(x, y);
    Snapped = !(p == NO_POINT);
    if (Snapped) {
      d.X = p.x;
      d.Y = p.y;
    }
    // A line starts even away from a snap point; Snapped tells the release handler which case it
    // was.
    m_lineDrawing = d.Mode == _em_Make_Line || d.PrevMode == _em_Make_Line;
    if (d.PrevMode == _em_Make_Line) d.Mode = _em_Make_Line;
    return;
  }
  m_box.SetCursor(crHandPoint);
  m_panning = true;
  if (OnBoardPress) OnBoardPress(m_box.Tag());
}

void TEventProc::ScrollBoxMouseMove(TShiftState shift, int x, int y) {
  if (shift == 0) return;
  if (m_lineDrawing && (x != m_lineLastX || y != m_lineLastY)) {
    if ((shift & ssCtrl) && (shift & ssShift)) {
      const double a = std::atan2(static_cast<double>(y - m_lineStartY), static_cast<double>(x - m_lineStartX));
      // The smaller offset is dropped: from (100, 100) to (130, 110) the line becomes horizontal,
      // ending at (130, 100).
      if (std::fabs(std::cos(a)) < std::fabs(std::sin(a))) x = m_lineStartX;
      else y = m_lineStartY;
    }
    m_box.ConfinePointer();
    m_box.InvertLine(m_lineStartX, m_lineStartY, m_lineLastX, m_lineLastY);
    m_box.InvertLine(m_lineStartX, m_lineStartY, x, y);
    m_lineLastX = x;
    m_lineLastY = y;
    return;
  }
  if (m_panning && (shift & ssLeft)) {
    // The vertical step is positive upwards: a move from y 200 to 190 passes 10. Each call carries
    // only the step since the last move.
    if (OnBoardDrag) OnBoardDrag(m_box.Tag(), x - m_lineLastX, m_lineLastY - y);
    m_lineLastX = x;
    m_lineLastY = y;
  }
}

void TEventProc::ScrollBoxMouseUp(TMouseButton button, TShiftState shift, int, int) {
  if (boardState().SkipNextMouseUp != -1) {
    boardState().SkipNextMouseUp = -1;
    return;
  }
  TEventProcData& d = boardState().EventProc_Data;
  d.Button = button;
  d.Shift = shift;
  // The end comes from the last move, not from this event, so a line straightened with Shift keeps
  // its straightened end.
  d.UpX = m_lineLastX;
  d.UpY = m_lineLastY;
  if (button != TMouseButton::mbLeft) return;
  if (m_lineDrawing) {
    m_box.InvertLine(m_lineStartX, m_lineStartY, m_lineLastX, m_lineLastY);
    m_lineDrawing = false;
    // Letting go of Ctrl before the button discards the line: the band is already erased and no
    // callback runs.
    if ((shift & ssCtrl) && OnBoardRelease) OnBoardRelease(m_box.Tag());
    return;
  }
  // The callback runs before the pan flag is cleared, so Panning() still answers true inside it
  // after a pan.
  if (OnBoardRelease) OnBoardRelease(m_box.Tag());
  m_box.SetCursor(crDefault);
  m_box.SetFocus();
  m_panning = false;
}

}  // namespace vz::board
