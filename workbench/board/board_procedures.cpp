#include "workbench/board/board_procedures.h"

#include "workbench/board/board_actions.h"
#include "workbench/board/board_pick_state.h"
#include "workbench/board/board_state.h"
#include "workbench/board/oper_frame.h"
#include "workbench/board/setups.h"
#include "workbench/board/surf_entity.h"
#include "workbench/cad/contour_axis.h"
#include "workbench/cad/contour_sequences.h"
#include "workbench/dimchain/assembly_layout.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/contour_passes.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/part_contour.h"
#include "workbench/model/project_files.h"
#include "workbench/model/service_files.h"
#include "workbench/model/table_models.h"
#include "workbench/os/dialog_service.h"
#include "workbench/runs/calculation_run.h"
#include "workbench/runs/result_documents.h"
#include "workbench/runs/runs_state.h"

#include <algorithm>

namespace vz::board {

namespace {

constexpr std::int32_t DIMCHAIN_CALC = 7;

std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// The contour file of the last calculation, prepared for the board: the
// surfaces table's coordinates after the drawing run, the contours joined
// after the others; the unprocessed file when the preparation fails (said
// in `fault`). False when the surfaces table cannot give the coordinates.
bool preparedContourFile(const std::string& stem, std::string& ctr, std::string& fault) {
  const std::string ext = runs::get_VORTENA_CTR_File_Extenison_Via_Calc_Context_CTR_LTR_ETR(model::NOT_FOUND);
  ctr = stem + ext;
  const std::string xy = ctr + PREPROCESSED_CTR_EXT;
  model::takeContourWriteFailure();  // only this preparation's own
  bool ok = true;
  if (ext == ".LTR") {
    if (model::Load_GSURF_To_DETAIL_SURF_GRID_Model() <= 1) {
      fault = "в таблице поверхностей проекта меньше двух поверхностей: координаты контура " + ctr + " не заданы";
      return false;
    }
    ok = model::Replace_CTR_File_SurfCoords_From_SURF_Model(ctr, xy);
  } else if (ext == ".CTR") {
    // The pass takes the surfaces table's coordinates from its model: load
    // it here, so a batch run (which never showed the table) does not join
    // the contours at unset points.
    ok = model::Load_GSURF_To_DETAIL_SURF_GRID_Model() > 1 &&
         model::Link_CONTOUR_SEQs_SurfLines_in_CTR_File(ctr, xy, true);
  } else {
    return true;
  }
  if (ok) {
    ctr = xy;
  } else if (const std::string disk = model::takeContourWriteFailure(); !disk.empty()) {
    // Not the contour's fault: a work file of the preparation could not be written.
    fault = "контур " + ctr + " не подготовлен: " + disk;
    // One error box that names the file and the reason, no code line.
    os::ShowErrorMsg(fault);
  } else {
    os::ShowErrCodeMsg_and_LOG(MSG_BAD_PREPROC_CTR, true);
    fault = std::string(MSG_BAD_PREPROC_CTR).substr(6) + ": контур " + ctr +
            " не подготовлен по координатам таблицы поверхностей" +
            (model::modelState().DETAIL_SURF_GRID_Model.Count > 1 ? std::string()
                                                                  : " (в таблице меньше двух поверхностей)");
  }
  return true;
}

}  // namespace

std::string KernelWorkFileStem() {
  std::string dir = model::modelState().CURRENT_VORz_Files.WorkDir;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + KERNEL_STEM_NAME;
}

void Free_KTM(TKtmWindow* w) {
  auto& st = boardState();
  if (w && w->KTM_Model) {
    SetCurrentFrame(nullptr, true);
    w->KTM_Model.reset();
    st.BoardFramesState = FRAMES_NONE;
    w->KTM_CurrentFrame = nullptr;
    runs::Note_Board_Built(runs::KTM_BUILT_NONE);
  }
  // The pick state goes with the board; the next board makes its own.
  if (st.BoardEventProc) {
    if (st.CURRENT_EventProc == st.BoardEventProc.get()) st.CURRENT_EventProc = nullptr;
    st.BoardEventProc.reset();
  }
}

bool Create_KTM_via_ProjectFiles(TKtmWindow* w, const std::string& stem, bool usePreprocessed, bool contourSeqs,
                                 std::string* fault) {
  std::string said;
  std::string& why = fault ? *fault : said;
  why.clear();
  if (!w) return false;
  const std::string opt = stem + ".OPT";
  const std::string dim = stem + ".DIM";
  std::string ctr = stem + ".CTR";
  if (usePreprocessed && !preparedContourFile(stem, ctr, why)) return false;
  boardState().KTM_ContourFileName = ctr;
  if (w->KTM_Model) Free_KTM(w);
  auto board = CreateBoardFromFiles(ctr, dim, opt, 0, contourSeqs, w->ScrollBox(), w->EntityMenu());
  // A board without a single frame has nothing to show: as good as none.
  if (!board || board->FrameCount() == 0) {
    os::ShowErrCodeMsg_and_LOG(MSG_BAD_CREATE_KTM, true);
    why = std::string(MSG_BAD_CREATE_KTM).substr(6) + ": по файлам " + ctr + ", " + dim + " и " + opt +
          " не построено ни одного кадра";
    return false;
  }
  w->KTM_Model = std::move(board);
  // Built from files the caller names: a calculation's own only when the
  // caller says so (Make_KTM_From_Kernel_WorkFiles).
  runs::Note_Board_Built(runs::KTM_BUILT_FROM_TABLES);
  KtmActions().LinkTo_KTM_Form(w);
  w->KTM_Model->AlignOriginsToFirst();
  Fill_KTM_OperList(w, -1);
  TvnvxSurfs_and_DimsOperFrame* first = w->KTM_Model->ModelFrame(0);
  w->KTM_CurrentFrame = first;
  if (runs::runsState().LAST_Kernod_Calc_Number == DIMCHAIN_CALC) {
    first->SetSurfAltTexts([](std::int32_t id) { return dimchain::Get_Alias_DOT_SurfID(id); });
    first->ShowSurfAltCaptions(true);
  }
  SetFrameVisible(first, true);
  return true;
}

void Fill_KTM_OperList(TKtmWindow* w, int index) {
  if (!w || !w->KTM_Model) return;
  std::vector<std::string> aliases = w->KTM_Model->GetOperAliasList();
  const int n = static_cast<int>(aliases.size());
  w->SetOperItems(std::move(aliases));
  // A new board starts from its first frame even when the list's index did not change.
  w->SetOperIndex(-1);
  w->SetOperIndex(index < 0 || index >= n ? 0 : index);
}

void Create_Empty_KTM(TKtmWindow* w) {
  if (!w) return;
  w->KTM_Model = std::make_unique<TvnvxSurfs_and_DimsOperFramesKTM>();
  KtmActions().LinkTo_KTM_Form(w);
  w->KTM_Model->AttachToScrollBox(w->ScrollBox(), w->EntityMenu(), EMPTY_BOARD_EXT_MIN, EMPTY_BOARD_EXT_MAX);
  w->KTM_CurrentFrame = nullptr;
  boardState().EntityPopupMenu = w->EntityMenu();
  auto f = std::make_unique<TvnvxSurfs_and_DimsOperFrame>(DRAWING_OPER_ID);
  f->SetSetup(std::make_unique<TUstanov>(DRAWING_OPER_ID));
  f->RecalcFrameBounds();
  w->KTM_CurrentFrame = w->KTM_Model->AddFrameToBoard(std::move(f));
  runs::Note_Board_Built(runs::KTM_BUILT_NONE);
  // The board now belongs to the project just opened (or to none): the list
  // holds its one frame, not the operations of the board before, and
  // nothing of that board's picks, status or renaming is left. An open
  // window closes: the new project has nothing on the board until a
  // calculation or an outline command builds it.
  w->RenamePanelVisible = false;
  w->SetOperItems(w->KTM_Model->GetOperAliasList());
  w->SetOperIndex(-1);
  w->SetOperIndex(0);
  SetFrameVisible(w->KTM_CurrentFrame, true);
  w->Clear_DimParams_Strip();
  w->KTM_FollowUpMessage.clear();
  w->Clear_KTM_Status(true);
  w->HideWindow();
}

bool Make_KTM_From_Kernel_WorkFiles(bool usePreprocessed, bool contourSeqs) {
  const bool ok = Create_KTM_via_ProjectFiles(boardState().frm_KTM, KernelWorkFileStem(), usePreprocessed, contourSeqs);
  if (!ok) os::Show_and_Clear_LASTERROR();
  // The kernel's files are those of the calculation just run: its sketches.
  else runs::Note_Board_Built(runs::KTM_BUILT_BY_CALCULATION);
  return ok;
}

namespace {

// The outline's own work files that could not be written, in one box that
// names the file and the system's reason (a full disk above all) instead of
// the passes' general boxes; those are shown when no reason is known.
class OutlineWriteFailures {
 public:
  OutlineWriteFailures() { model::takeContourWriteFailure(); }
  // False, after the box.
  bool fail(const std::string& reason = {}) {
    const std::string disk = reason.empty() ? model::takeContourWriteFailure() : reason;
    if (!disk.empty()) {
      os::ShowErrorMsg("Контур для технологической доски не построен: " + disk + ".");
      m_told = true;
    } else {
      for (const std::string& text : m_kept.texts()) os::ShowErrorMsg(text);
    }
    return false;
  }
  bool told() const { return m_told; }
  const std::vector<std::string>& kept() const { return m_kept.texts(); }

 private:
  model::ServiceWriteBoxesKept m_kept;
  bool m_told = false;
};

}  // namespace

bool Make_KTM_via_Preprocessed_Project_CTR(const std::string& stem, bool withTechnology) {
  const std::string ctr = stem + ".CTR";
  bool seqUsed = false;
  {
    OutlineWriteFailures failures;
    std::string optError;
    if (!model::Write_Options_To_Ini_File(stem + ".OPT", model::modelState().vnvxOPTIONS, &optError))
      return failures.fail(optError.empty() ? "файл " + stem + ".OPT не записан" : optError);
    if (model::Make_CTR_File_via_GSURF(ctr) <= 0) return failures.fail();
    if (model::Make_DIM_File_via_GTKR_GTTR(stem + ".DIM", withTechnology) < 0) return failures.fail();
    cad::Remake_CONTOUR_SEQs_List();
    seqUsed = cad::Any_CONTOUR_SEQ_Defined();
    if (seqUsed) {
      if (!model::PreProcess_DETAIL_CTR_file_and_CONTOUR_SEQs_to_sorted_CTR_file(ctr, {})) {
        const std::string disk = model::takeContourWriteFailure();
        if (!disk.empty()) return failures.fail(disk);
      }
      cad::Load_MainAxe_From_CTR_File(ctr);
      model::Update_CTR_File_SurfLines_via_SURF_Model_and_CONTOUR_SEQs(ctr, {});
    }
    float maxX = 0, maxY = 0;
    std::int32_t count = 0;
    if (!model::Read_Block_From_CTR_File(ctr, DRAWING_OPER_NUM, maxX, maxY, count)) return failures.fail();
    if (withTechnology) {
      // The passes rewrite the contour file in place when given no target: named
      // as its own target, the file would first be copied onto itself, which
      // fails, and no operation's block would be added.
      const bool added =
          seqUsed
              ? model::PreProcess_DETAIL_CTR_to_OPERATIONS_added_CTR_via_SurfsCTR_ONE_oper_Data_and_DimSetArrTTR(
                    ctr, count, {}, maxX, maxY)
              : model::PreProcess_DETAIL_NONCTR_to_OPERATIONS_added_NONCTR_via_SurfsCTR_ONE_oper_Data_and_DimSetArrTTR(
                    ctr, count, {}, maxX, maxY);
      // A pass that could not write its file is the disk's fault, not the contour's.
      if (!added) {
        if (const std::string disk = model::takeContourWriteFailure(); !disk.empty()) return failures.fail(disk);
      }
      if (seqUsed) {
        const std::string xy = ctr + PREPROCESSED_CTR_EXT;
        if (!model::Link_CONTOUR_SEQs_SurfLines_in_CTR_File(ctr, xy, false)) {
          // The joining checks its target and writes its copies: a file it
          // could not write is said as that, the contour's fault as before.
          if (const std::string disk = model::takeContourWriteFailure(); !disk.empty()) return failures.fail(disk);
          for (const std::string& text : failures.kept()) os::ShowErrorMsg(text);
          os::ShowErrCodeMsg_and_LOG(MSG_BAD_PREPROC_CTR_ADDED, true);
          return false;
        }
        if (!model::copyFileOver(xy, ctr)) return failures.fail();
      }
    }
  }
  // The board's own reading says what it cannot read, in its boxes.
  const bool built = Create_KTM_via_ProjectFiles(boardState().frm_KTM, stem, false, seqUsed);
  if (!built) os::Show_and_Clear_LASTERROR();
  return built;
}

std::unique_ptr<TPictureList> Write_ALL_OperFrames_To_PNG_Files(TKtmWindow* w, const std::string& stem) {
  if (!w || !w->KTM_CurrentFrame || !w->ScrollBox()) return nullptr;
  TKtmScrollBox& box = *w->ScrollBox();
  const int width = box.ClientWidth();
  const int height = box.ClientHeight() + PICTURE_EXTRA_CLIENT_HEIGHT;
  return std::make_unique<TPictureList>(
      WriteAllFramePictures(*w, trimmed(stem), width, height, PICTURE_EXTRA_HEIGHT, 1.0f));
}

void Show_KTM_Form() {
  if (!boardState().frm_KTM) return;
  board::TEventProc::Set_Skip_Next_MouseUp(4);
  boardState().frm_KTM->ShowWindow();
  board::TEventProc::Set_Skip_Next_MouseUp(-1);
}

bool Show_Outline_TKR_On_KTM() {
  const bool ok = Make_KTM_via_Preprocessed_Project_CTR(KernelWorkFileStem() + OUTLINE_TKR_STEM_TAIL, false);
  if (ok) Show_KTM_Form();
  return ok;
}

bool Show_Outline_TTR_On_KTM() {
  const bool ok = Make_KTM_via_Preprocessed_Project_CTR(KernelWorkFileStem() + ".CTR", true);
  if (ok) Show_KTM_Form();
  return ok;
}

}  // namespace vz::board
