/*
 * Runs the board window's logic without widgets: the operation list, the commands on it, the
 * visibility switches, zoom and key moves, the status line and the dimension strip. A row of the
 * list and the board frame of the same index stand for one operation, so commands change both.
 * Selecting a row ends in rgOpersClick, which makes that frame current; most other methods then
 * work on the current frame and do nothing without one. Widgets follow through the
 * changed-notifications and a repaint of the scroll box.
 */
#include "workbench/board/board_window.h"

#include "workbench/board/board_state.h"
#include "workbench/model/project_files.h"
#include "workbench/model/ttr_operations.h"
#include "workbench/os/dialog_service.h"

#include <algorithm>

namespace vz::board {

// The window is made once at start-up: the board's swap files go to the
// workbench's temporary folder unless a folder was named for them before.
TKtmWindow::TKtmWindow() {
  if (boardState().SwapFileStem == SWAP_FILE_NAME) SetSwapFileStem(model::GetVORz_TempDir());
}
TKtmWindow::~TKtmWindow() = default;

void TKtmWindow::repaintBoard() {
  if (TKtmScrollBox* box = ScrollBox()) box->Invalidate();
}

// ---- the operation list -----------------------------------------------------------------------

void TKtmWindow::SetOperItems(std::vector<std::string> items) {
  m_operItems = std::move(items);
  // The selection is kept by position, not by text: with index 3 a new list of three items drops
  // it to -1, a list of four keeps it. No frame is switched here.
  if (m_operIndex >= static_cast<int>(m_operItems.size())) m_operIndex = -1;
  operListChanged();
}

void TKtmWindow::SetOperIndex(int i) {
  // Choosing the selected row again does nothing, so a caller that needs the frame switched anew
  // must drop the selection first. -1 is accepted, but the click then returns early and the shown
  // frame stays.
  if (i < -1 || i >= static_cast<int>(m_operItems.size()) || i == m_operIndex) return;
  m_operIndex = i;
  operListChanged();
  rgOpersClick();
}

void TKtmWindow::InsertOperItem(int at, const std::string& text) {
  at = std::clamp(at, 0, static_cast<int>(m_operItems.size()));
  m_operItems.insert(m_operItems.begin() + at, text);
  // Keeps the selection on the same operation: with row 2 selected, an insert at 1 or 2 moves it
  // to 3, an insert at 3 leaves it.
  if (m_operIndex >= at) ++m_operIndex;
  operListChanged();
}

void TKtmWindow::DeleteOperItem(int at) {
  if (at < 0 || at >= static_cast<int>(m_operItems.size())) return;
  m_operItems.erase(m_operItems.begin() + at);
  // Deleting the selected row leaves nothing selected; with row 2 selected, deleting row 0 moves
  // the selection to 1. The frame is not switched here, that is left to the caller.
  if (m_operIndex == at) m_operIndex = -1;
  else if (m_operIndex > at) --m_operIndex;
  operListChanged();
}

void TKtmWindow::SetOperItem(int at, const std::string& text) {
  if (at < 0 || at >= static_cast<int>(m_operItems.size())) return;
  m_operItems[at] = text;
  operListChanged();
}

void TKtmWindow::rgOpersClick() {
  const int i = m_operIndex;
  if (!KTM_Model || i < 0 || i >= KTM_Model->FrameCount()) return;
  // A pick started on the frame that goes cannot end on its labels: it is
  // given up, and the line that asked for it or said why it was refused
  // goes with it.
  if (KTM_Model->ModelFrame(i) != KTM_CurrentFrame) {
    const board::TEventProcData& pick = boardState().EventProc_Data;
    if (board::TEventProc* ep = boardState().CURRENT_EventProc;
        ep && (pick.Mode != board::_em_NONE_select || pick.PrevMode != board::_em_NONE_select || ep->LineDrawing()))
      ep->Stop_Select(true);
    if (m_statusTag != STATUS_IDLE) Clear_KTM_Status(true);
  }
  if (KTM_CurrentFrame) SetFrameVisible(KTM_CurrentFrame, false);
  repaintBoard();
  // The old frame is hidden before this line and the new one shown after it. The strip is
  // refreshed in between because it reads its texts from the current frame, and the switches are
  // applied again because they belong to the window, not to a frame.
  KTM_CurrentFrame = KTM_Model->ModelFrame(i);
  Refresh_DimParams_Strip();
  SetFrameVisible(KTM_CurrentFrame, true);
  applySwitches();
  Strip.MouseWheel(true, 0);
  repaintBoard();
}

// ---- operation commands ---------------------------------------------------------------------

namespace {

constexpr int kPopUpSeconds = 5;

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

}  // namespace

bool TKtmWindow::actAddEmptyOperExecute(bool copy) {
  const int i = m_operIndex;
  if (!KTM_Model || i < 0 || i >= KTM_Model->FrameCount()) return false;
  KTM_CurrentFrame = KTM_Model->ModelFrame(i);
  const std::int32_t n = KTM_CurrentFrame->OperNum;
  const std::string name = KTM_Model->GetNewOper_sID(i);
  const std::int32_t number = KTM_Model->GetNewOperNumAfter(i);
  // The name serves just as a test here; the clone gets the number. If either is missing there is
  // no room after this operation and nothing is changed.
  if (name.empty() || number == NO_FREE_OPER_NUM) {
    os::ShowWarningMsg_PopUp(MSG_OPERS_TOO_BIG_DENSITY, kPopUpSeconds);
    return false;
  }
  TvnvxSurfs_and_DimsOperFrame* f = KTM_Model->CloneOperFrame(n, number, copy);
  if (!f) return false;
  f->Origin = KTM_CurrentFrame->Origin;
  f->RecalcFrameBounds();
  // The new row goes below the selected one, so the selection stays on the source operation and
  // the new frame is not shown yet.
  InsertOperItem(i + 1, f->GetOperAlias());
  return true;
}

bool TKtmWindow::actRemoveOperExecute() {
  const int i = m_operIndex;
  if (!KTM_Model || i < 0 || i >= KTM_Model->FrameCount()) return false;
  // Row 0 is the drawing itself; it can be neither deleted nor renamed, and it is what the window
  // falls back to after a deletion.
  if (i == 0) {
    os::ShowWarningMsg_PopUp(MSG_OPERS_PREVENT_ERASE_DETAIL, kPopUpSeconds);
    return false;
  }
  TvnvxSurfs_and_DimsOperFrame* f = KTM_Model->ModelFrame(i);
  const std::string question = std::string(MSG_DELETE_OPER_QUESTION) + f->GetOperAlias();
  if (os::AskQuestionDlg_and_LOG(KTM_CAPTION, question) != os::mrYes) return false;
  // The number is read while the frame still exists, as the table rows are deleted by it at the
  // end. The current-frame pointer is cleared for the same reason: the later click would otherwise
  // hide a freed frame.
  const std::int32_t nop = f->OperNum;
  if (KTM_CurrentFrame == f) KTM_CurrentFrame = nullptr;
  KTM_Model->DeleteOperFrame(f);
  KTM_CurrentFrame = KTM_Model->ModelFrame(0);
  DeleteOperItem(i);
  // Deleting the selected row has set the index to -1, so this counts as a change and runs the
  // click that shows the drawing.
  SetOperIndex(0);
  model::Build_GTTR_Oper_Index_and_Check_NOP(true, true);
  model::Delete_Oper_Rows_in_GTTR(nop);
  return true;
}

bool TKtmWindow::actRenameOperExecute() {
  if (m_operIndex == 0) {
    os::ShowWarningMsg_PopUp(MSG_OPERS_PREVENT_ERASE_DETAIL, kPopUpSeconds);
    return false;
  }
  RenamePanelVisible = true;
  return true;
}

bool TKtmWindow::actRenameOperEditButtonExecute(const std::string& textIn) {
  const std::string text = trim(textIn);
  // The panel closes whatever the outcome; after a refused text the rename command has to be given
  // again.
  RenamePanelVisible = false;
  if (text.empty() || !KTM_CurrentFrame || !KTM_Model) return false;
  const std::int32_t oldNop = KTM_CurrentFrame->OperNum;
  const std::int32_t newNop = model::Get_Signed_NOP_From_OperStr(text);
  // A text that names no operation would otherwise become the frame's
  // identifier and the operation of its table rows.
  if (newNop == model::NOT_SET_INT || newNop == -model::NOT_SET_INT) {
    os::ShowMessage_and_LOG(MSG_RENAME_NOT_A_NUMBER + text);
    return false;
  }
  if (newNop == oldNop) {
    os::ShowMessage_and_LOG(MSG_RENAME_SAME);
    return false;
  }
  model::Build_GTTR_Oper_Index_and_Check_NOP(true, true);
  if (model::Is_Oper_In_GTTR_OperList(text)) {
    os::ShowWarningMsg_PopUp(std::string(MSG_RENAME_DOUBLE_NAME) + text, kPopUpSeconds);
    return false;
  }
  KTM_CurrentFrame->SetOperID(std::to_string(newNop));
  const int i = KTM_CurrentFrame->BoardIndex();
  if (i >= 0) SetOperItem(i, KTM_CurrentFrame->GetOperAlias());
  const TvnvxSurfs_and_DimsOperFrame* next = i >= 0 ? KTM_Model->ModelFrame(i + 1) : nullptr;
  const std::int32_t nextNop = next ? next->OperNum : RENAME_NEXT_AFTER_LAST;
  // This warns but does not refuse, since frame and list already carry the new number. Renaming 10
  // with 20 as the next operation: 15 passes silently, 5 or 25 brings the warning. The last frame
  // has no next one and takes the constant as its upper bound.
  if (oldNop >= newNop || newNop >= nextNop)
    os::ShowWarningMsg_PopUp(std::string(MSG_RENAME_NOT_OF_SEQUENCE) + text, kPopUpSeconds);
  // The frame may be one made on the board and not saved yet; a table
  // without the operation's rows is worth a word, not silence.
  if (model::Rename_Oper_in_GTTR(oldNop, text) == 0) {
    std::string msg = MSG_RENAME_NO_TABLE_ROWS;
    // The message text must contain "%1": without it find returns npos and replace throws
    // std::out_of_range.
    msg.replace(msg.find("%1"), 2, std::to_string(oldNop));
    os::ShowMessage_and_LOG(msg);
  }
  return true;
}

// ---- visibility switches ----------------------------------------------------------------------

void TKtmWindow::applySwitches() {
  if (!KTM_CurrentFrame) return;
  KTM_CurrentFrame->SetSurfLabelsVisible(m_surfIDs);
  KTM_CurrentFrame->SetDimsVisible(m_dims);
  KTM_CurrentFrame->SetBiensVisible(m_biens);
}

void TKtmWindow::Set_SurfIDs_Visible(bool v) {
  // The setting is stored even without a frame, so that the next frame shown takes it over. The
  // setters do not repaint; the toggles do, and they ignore the call when there is no frame.
  m_surfIDs = v;
  if (KTM_CurrentFrame) KTM_CurrentFrame->SetSurfLabelsVisible(v);
  switchesChanged();
}

void TKtmWindow::Set_Dims_Visible(bool v) {
  m_dims = v;
  if (KTM_CurrentFrame) KTM_CurrentFrame->SetDimsVisible(v);
  switchesChanged();
}

void TKtmWindow::Set_Biens_Visible(bool v) {
  m_biens = v;
  if (KTM_CurrentFrame) KTM_CurrentFrame->SetBiensVisible(v);
  switchesChanged();
}

void TKtmWindow::ToggleSurfIDs() {
  if (!KTM_CurrentFrame) return;
  Set_SurfIDs_Visible(!m_surfIDs);
  repaintBoard();
}

void TKtmWindow::ToggleDims() {
  if (!KTM_CurrentFrame) return;
  Set_Dims_Visible(!m_dims);
  repaintBoard();
}

void TKtmWindow::ToggleBiens() {
  if (!KTM_CurrentFrame) return;
  Set_Biens_Visible(!m_biens);
  repaintBoard();
}

void TKtmWindow::Set_DimParams_Strip_Visible(bool v) {
  Strip.Visible = v;
  switchesChanged();
  stripChanged();
}

// ---- zoom, calibration, keys ------------------------------------------------------------------

void TKtmWindow::Change_KTM_Frame_Scale(float delta) {
  if (!KTM_CurrentFrame) return;
  // A frame drawn at a scale of zero or below would vanish or turn inside out.
  const float s = KTM_CurrentFrame->Scale + delta;
  if (s <= 0.0f) return;
  KTM_CurrentFrame->SetScale(s);
  KTM_CurrentFrame->RecalcFrameBounds();
  repaintBoard();
}

// Gives the other frames the origin and scale of the current one, so that switching operations
// keeps the view. The shown frame is not touched, hence no repaint.
void TKtmWindow::CalibrateScaleAllOpers() {
  if (!KTM_CurrentFrame || !KTM_Model) return;
  for (int i = 0; i < KTM_Model->FrameCount(); ++i) {
    TvnvxEntityOperFrame* f = KTM_Model->Frame(i);
    if (f == KTM_CurrentFrame) continue;
    f->Origin = KTM_CurrentFrame->Origin;
    f->SetScale(KTM_CurrentFrame->Scale);
    f->RecalcFrameBounds();
  }
}

void TKtmWindow::FormKeyDown(TKtmKey key, bool ctrl) {
  if (!KTM_CurrentFrame) return;
  if (ctrl) {
    switch (key) {
      case TKtmKey::Left:
        KTM_CurrentFrame->MoveOrigin(-KTM_KEY_MOVE_STEP, 0);
        break;
      case TKtmKey::Up:
        KTM_CurrentFrame->MoveOrigin(0, -KTM_KEY_MOVE_STEP);
        break;
      case TKtmKey::Right:
        KTM_CurrentFrame->MoveOrigin(KTM_KEY_MOVE_STEP, 0);
        break;
      case TKtmKey::Down:
        KTM_CurrentFrame->MoveOrigin(0, KTM_KEY_MOVE_STEP);
        break;
      case TKtmKey::Other:
        return;
    }
  }
  // Reached without Ctrl too: the frame is then not moved, but its bounds are recalculated and it
  // is repainted. Ctrl with another key has already returned.
  KTM_CurrentFrame->RecalcFrameBounds();
  repaintBoard();
}

// ---- status line ------------------------------------------------------------------------------

void TKtmWindow::setTimer(bool on) {
  m_timerOn = on;
  statusTimerChanged(on);
  if (on) StatusTimerStart();
}

void TKtmWindow::Clear_KTM_Status(bool stop) {
  m_statusTag = STATUS_IDLE;
  m_statusText.clear();
  statusChanged();
  // With `stop` false and a follow-up text set, clearing starts the timer, which at once shows
  // that text as a warning until the tick. The text itself is kept, so a later clearing of this
  // kind shows it again.
  setTimer(!(stop || KTM_FollowUpMessage.empty()));
}

void TKtmWindow::Show_KTM_Status_Error(const std::string& text) {
  Clear_KTM_Status(true);
  m_statusTag = STATUS_ERROR;
  m_statusText = text;
  statusChanged();
}

// Unlike the error and the prompt this does not clear first: it is called as the timer starts, and
// clearing would stop that timer and leave the follow-up on the line for good.
void TKtmWindow::Show_KTM_Status_Warn(const std::string& text) {
  m_statusTag = STATUS_WARN;
  m_statusText = text;
  statusChanged();
}

void TKtmWindow::Show_KTM_Status_Prompt(const std::string& text, const std::string& followUp) {
  // Stopping the timer first keeps the tick of an earlier follow-up from wiping the new prompt.
  // The follow-up text is replaced even by an empty one, which cancels it.
  Clear_KTM_Status(true);
  m_statusTag = STATUS_PROMPT;
  m_statusText = text;
  KTM_FollowUpMessage = followUp;
  statusChanged();
}

void TKtmWindow::StatusTimerStart() {
  if (!KTM_FollowUpMessage.empty()) Show_KTM_Status_Warn(KTM_FollowUpMessage);
}

// The one tick stops the timer, and its stop clears the line.
void TKtmWindow::StatusTimerTick() { Clear_KTM_Status(true); }

// ---- the dimension strip ----------------------------------------------------------------------

void TKtmWindow::Refresh_DimParams_Strip() {
  if (!KTM_CurrentFrame) {
    Clear_DimParams_Strip();
    return;
  }
  std::int32_t nop = 0;
  const std::vector<std::string> texts = DimParamsTexts(*KTM_CurrentFrame, nop);
  if (texts.empty()) Clear_DimParams_Strip();
  else Strip.Build(nop, texts);
  stripChanged();
}

void TKtmWindow::Clear_DimParams_Strip() {
  Strip.Clear();
  stripChanged();
}

void TKtmWindow::Draw_DimParams_Strip_To_Canvas(TBoardBitmap& bmp, TPoint offset) {
  if (!Strip.Built || !Strip.Visible || Strip.Cells.empty()) return;
  TBoardCanvas& c = bmp.Canvas();
  // A negative offset puts the strip at the bottom: in a picture 800 high a strip of 60 starts at
  // 740. Its height is asked for the picture's own canvas and width, and the x offset is not used.
  const int y = offset.Y < 0 ? bmp.Height() - Strip.Height(c, bmp.Width()) : offset.Y;
  Strip.Draw(c, bmp.Width(), y, true);
}

}  // namespace vz::board
