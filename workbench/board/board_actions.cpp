#include "workbench/board/board_actions.h"

#include "workbench/board/board_state.h"
#include "workbench/board/board_window.h"
#include "workbench/board/dim_entity.h"
#include "workbench/board/model_frame.h"
#include "workbench/board/surf_entity.h"
#include "workbench/board/table_rows.h"
#include "workbench/cad/expcad_dims.h"
#include "workbench/cad/record_nominals.h"
#include "workbench/model/cell_checks.h"
#include "workbench/model/dim_names.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/os/dialog_service.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace vz::board {

namespace {

constexpr int kPopUpSeconds = 5;
inline constexpr const char* MSG_SURF_NUMBER_TAKEN = "Поверхность %d уже есть на эскизе: поверхность не изменена.";
inline constexpr const char* SURF_EDIT_CLASS_NOTE = "3: ";

board::TClassRef classIndex(const TEntityClass& c) { return GetEntityClassIndex(&c); }

void forgetGone(const TvnvxEntity* e) {
  if (boardState().KtmActionsObject) boardState().KtmActionsObject->ForgetEntity(e);
}

// The values of a pair read back from group dimensioning become the new
// dimension's own: a nominal that is a number names it, a pair without
// values is the usual "***" dimension. A pair the dialog made without asking
// (the name "*", the nominal "?") has no kind of its own: it takes the one
// its surfaces give (a diameter from the axis), and its size is left to
// the calculation in the form the kernel reads.
std::unique_ptr<TvnvxEntDim> makeAskedDimension(const TvnvxSurfs_and_DimsOperFrame& f, TvnvxEntSurf* s1,
                                                TvnvxEntSurf* s2, const TMakeDimsValues& v) {
  const bool unasked = v.name == "*" && v.nom == "?";
  const std::int32_t type = unasked && v.type == MAKE_DIMS_DIM_TYPE ? MadeDimensionType(s1, s2) : v.type;
  const std::string nominal = model::trimBlanks(model::Clear_L_DIAM_D_RAD_SIMM_SIMM_T_XTO_COAT_Char(v.nom));
  const bool numeric = model::parseReal(nominal).has_value();
  // A typed nominal that is no plain number ("40h7", "*") is the user's and
  // stays; the dialog's "?" is no value.
  const std::string nom = numeric ? model::TrimTailingZerros(nominal, ".") : nominal == "?" ? std::string() : nominal;
  const bool named = !v.name.empty() && v.name != "*" && v.name != "?" && !f.IsDrawingFrame();
  const std::string prefixed =
      model::Replace_D_to_DIAM_char(model::Get_DimPrefix_Via_DimType(type, f.IsDrawingFrame())) + nom;
  const std::string caption = named ? v.name : numeric ? prefixed : std::string(NEW_DIM_CAPTION);
  auto d = TvnvxEntDim::Create(caption, s1, s2, type, MAKE_DIMS_METRIX, 0, 0);
  if (!d) return nullptr;
  d->Nom = nom;
  d->BO = v.bo;
  d->HO = v.ho;
  d->ZMin = v.zmin;
  d->IT = v.it;
  d->SeqNo = model::parseInt32(v.extra).value_or(0);
  return d;
}

// The drawing table row the board's drawing dimension was built from, 0 for
// none: the n-th dimension row of the table (commented rows aside) for the
// record's number n, when its end surface is the record's.
int drawingRowOfDimension(const TvnvxEntDim& d, const model::GridModel& g) {
  constexpr int kDrawingKrCol = 2;
  cad::ExpCADRecord rec;
  if (d.SourceRow <= 0 || d.BuiltRecord.empty() ||
      !cad::readExpCADRecord(model::trimBlanks(d.BuiltRecord), rec).empty())
    return 0;
  if (model::parseInt32(model::trimBlanks(rec.value("NOP"))).value_or(model::NOT_SET_INT) != DRAWING_OPER_NUM) return 0;
  const std::int32_t type = cad::expCADint(rec, "DTYPE", 0);
  const std::int32_t kr = cad::KR_Of_Exchanged_Record(cad::expCADint(rec, "KR", model::NOT_SET_INT), type);
  int n = 0;
  for (int r = g.fixedRows(); r < g.rowCount(); ++r) {
    bool empty = true;
    for (int c = 1; c < g.colCount() && empty; ++c) empty = g.cell(c, r).empty();
    if (empty || model::IsGridRowCommented(g, r) || ++n != d.SourceRow) continue;
    return model::parseInt32(model::trimBlanks(g.cell(kDrawingKrCol, r))) == kr ? r : 0;
  }
  return 0;
}

// A drawing dimension's nominal as the drawing table holds it, with its fit
// ("30h7" of "D30h7": the kind is the type choice): the kernel's record
// carries the number alone, and an editor showing it would take the fit
// away from the row. A nominal changed on the board since is the user's.
void showDrawingNominal(const TvnvxEntDim& d, tables::TDimEditState& form) {
  const model::GridModel* g = model::modelState().TABLE_GRIDS[model::GRID_TKR];
  const int r = g ? drawingRowOfDimension(d, *g) : 0;
  cad::ExpCADRecord built;
  if (r <= 0 || !cad::readExpCADRecord(model::trimBlanks(d.BuiltRecord), built).empty()) return;
  constexpr int kNomCol = 3;
  if (model::TrimTailingZerros(model::trimBlanks(built.value("NOM")), ".") != model::trimBlanks(d.Nom)) return;
  const std::string table = model::trimBlanks(g->cell(kNomCol, r));
  if (!table.empty()) form.edDimNom = tables::DimEdit_Shown_Nominal(table);
}

// The values of an operation's dimension that the user gives in the
// technology table (its grade, its minimal allowance) as the table has them:
// the board was built from the kernel's records, which carry the computed
// ones (the tolerance letters, the allowance used). A value the table leaves
// to the calculation is shown as computed, and the editor says so. A value
// the user has changed on the board since is his and stays.
void showTableValues(const TvnvxEntDim& d, tables::TDimEditState& form) {
  const auto* frame = dynamic_cast<const TvnvxSurfs_and_DimsOperFrame*>(d.OwnerFrame);
  if (!frame) return;
  if (frame->IsDrawingFrame()) {
    showDrawingNominal(d, form);
    return;
  }
  const model::ModelState& st = model::modelState();
  const model::GridModel* g = st.TTR_Grid_TTR ? st.TTR_Grid_TTR : st.TABLE_GRIDS[model::GRID_TTR];
  const int r = g ? TechnologyRowOfDimension(d, *g) : 0;
  if (r <= 0) return;
  cad::ExpCADRecord built;
  if (!cad::readExpCADRecord(model::trimBlanks(d.BuiltRecord), built).empty()) return;
  constexpr int kItCol = 9, kZminCol = 10;
  const auto overlay = [&](const char* key, const std::string& now, int col, std::string& shown, bool& computed) {
    if (model::trimBlanks(built.value(key)) != model::trimBlanks(now)) return;  // edited on the board
    const std::string table = model::trimBlanks(g->cell(col, r));
    if (table.empty()) computed = !model::trimBlanks(shown).empty();
    else shown = table;
  };
  overlay("IT", d.IT, kItCol, form.edIT, form.computedIT);
  overlay("ZMIN", d.ZMin, kZminCol, form.edZmin, form.computedZmin);
}

// The roughness the surfaces table gives a surface number; empty for none.
std::string surfaceTableRoughness(std::int32_t surfId) {
  const model::GridModel* g = model::modelState().TABLE_GRIDS[model::GRID_SURF];
  const int r = g ? SurfaceRowOf(*g, surfId) : 0;
  return r > 0 ? model::trimBlanks(g->cell(SURF_ROUGHNESS_COL, r)) : std::string();
}

}  // namespace

TKtmActions& KtmActions() {
  auto& st = boardState();
  if (!st.KtmActionsObject) {
    st.KtmActionsObject = std::make_unique<TKtmActions>();
    st.EntityGoneHook = forgetGone;
  }
  return *st.KtmActionsObject;
}

void clearKtmActions() {
  boardState().KtmActionsObject.reset();
  boardState().EntityGoneHook = nullptr;
}

void TKtmActions::LinkTo_KTM_Form(TKtmWindow* window) {
  KTM_LinkedWindow = window;
  PopupFilterOn = true;
}

bool TKtmActions::IfBadOperFrame() {
  TKtmWindow* w = KTM_LinkedWindow;
  if (!w || !w->KTM_Model) return true;
  if (!w->KTM_CurrentFrame) {
    os::ShowErrCodeMsg_and_LOG(MSG_IF_BAD_OPER_FRAME, false);
    return true;
  }
  KTM_ActionFrame = w->KTM_CurrentFrame;
  return false;
}

void TKtmActions::ForgetEntity(const TvnvxEntity* e) {
  if (e && KTM_PopupEntity == e) KTM_PopupEntity = nullptr;
}

void TKtmActions::setItems(std::int32_t kind) {
  PopupItems = SetPopupItems_By_EntityKind(kind);
  if (Popup.SetItems) Popup.SetItems(PopupItems);
}

// ---- make commands ---------------------------------------------------------------------

void TKtmActions::startSurfacePick(board::TClassRef resultClass, std::int32_t argument, const char* prompt) {
  if (IfBadOperFrame()) return;
  board::TEventProc* ep = board::boardState().CURRENT_EventProc;
  if (!ep) return;
  ep->Start_ED1_Select({classIndex(TvnvxEntSurf::ClassInfo)}, nullptr, argument);
  // The class to make is the board's own part of the pick; the label handler reads it.
  board::boardState().EventProc_Data.PickClass = resultClass;
  KTM_LinkedWindow->Show_KTM_Status_Prompt(prompt, KTM_MADE_FOLLOW_UP);
}

void TKtmActions::ac_MakeBienExecute() {
  startSurfacePick(classIndex(TvnvxEntBien::ClassInfo), 0, PROMPT_FIRST_BASE_SURFACE);
}
void TKtmActions::ac_MakeTechBaseExecute() {
  startSurfacePick(classIndex(TvnvxEntTechBase::ClassInfo), 0, PROMPT_SYMBOL_SURFACE);
}
void TKtmActions::ac_MakeDimExecute() {
  startSurfacePick(classIndex(TvnvxEntDim::ClassInfo), 0, PROMPT_FIRST_BASE_SURFACE);
}
void TKtmActions::ac_MakeDim_XTO_COATExecute() {
  startSurfacePick(classIndex(TvnvxEntDim::ClassInfo), 1, PROMPT_XTO_SURFACE);
}
bool TKtmActions::AskLayerThickness(TvnvxEntDim& layer) {
  if (!Dialogs.DimEdit) return true;
  model::TDimensionAndBienItemSet rec;
  layer.ToDimRecord(rec);
  tables::TDimEditState form;
  tables::Set_DimEdit_Controls_From_DimRecord(form, rec);
  if (!Dialogs.DimEdit(form)) return false;
  tables::Get_DimRecord_From_DimEdit_Controls(form, rec);
  layer.FromDimRecord(rec);
  // The layer's row is read as its surface, the layer's surface and the
  // thickness: the thickness must be a number above zero.
  const auto t = model::parseReal(model::trimBlanks(model::Clear_L_DIAM_D_RAD_SIMM_SIMM_T_XTO_COAT_Char(layer.Nom)));
  if (!t || *t <= 0.0) return false;
  layer.Znak = 1;
  if (KTM_LinkedWindow) KTM_LinkedWindow->Refresh_DimParams_Strip();
  return true;
}

void TKtmActions::ac_MakeRzRaExecute() {
  startSurfacePick(classIndex(TvnvxEntRzRa::ClassInfo), 0, PROMPT_SYMBOL_SURFACE);
}

void TKtmActions::ac_MakeSurfExecute() {
  if (IfBadOperFrame()) return;
  if (!KTM_ActionFrame->IsDrawingFrame()) {
    KTM_LinkedWindow->Show_KTM_Status_Error(MSG_SURF_ONLY_ON_DRAWING);
    return;
  }
  KTM_LinkedWindow->Show_KTM_Status_Prompt(PROMPT_DRAW_SURFACE, KTM_MADE_FOLLOW_UP);
  KTM_LinkedWindow->KTM_Model->StartSurfaceLineMaking();
}

void TKtmActions::ac_MakeDimsExecute() {
  if (IfBadOperFrame()) return;
  TvnvxSurfs_and_DimsOperFrame& f = *KTM_ActionFrame;
  const auto surfaces = f.GetEntitiesOfClass(&TvnvxEntSurf::ClassInfo);
  if (surfaces.size() < 2) {
    os::ShowWarningMsg_PopUp(MSG_MAKE_DIMS_NOT_ENOUGH, kPopUpSeconds);
    return;
  }
  model::TIntArr numbers;
  for (const TvnvxEntity* e : surfaces) numbers.push_back(static_cast<const TvnvxEntSurf*>(e)->SurfID);
  model::SortIntArr(numbers, static_cast<int>(numbers.size()));
  std::vector<std::string> texts;
  std::vector<std::int32_t> directions;
  for (std::int32_t n : numbers) {
    if (n <= 0) continue;
    texts.push_back(std::to_string(n));
    directions.push_back(f.FindSurfByID(n)->SurfDir);
  }
  Reset_MakeDims(MakeDims, f.GetOperAlias());
  Fill_MakeDims_Surfaces(MakeDims, texts, directions);
  Set_MakeDims_Oper_Defaults(MakeDims, f.get_oper_Common_ZminValue(), f.get_oper_Common_ITValue());
  MakeDims.AskDimParams = [this](tables::TDimEditState& s) {
    if (Dialogs.DimEdit) Dialogs.DimEdit(s);
  };
  if (!Dialogs.MakeDims || !Dialogs.MakeDims(MakeDims)) return;
  for (std::size_t i = 0; i < MakeDims.Checked.size(); ++i) {
    if (!MakeDims.Checked[i]) continue;
    TMakeDimsValues v;
    if (!Get_Dim_From_MakeDims(MakeDims, static_cast<int>(i), v)) {
      os::ShowErrorMsg(MSG_BAD_UNLOAD_DIM);
      break;
    }
    TvnvxEntSurf* s1 = f.FindSurfByID(model::parseInt32(v.nr).value_or(0));
    TvnvxEntSurf* s2 = f.FindSurfByID(model::parseInt32(v.kr).value_or(0));
    auto d = makeAskedDimension(f, s1, s2, v);
    if (!d) continue;
    TvnvxEntDim* made = d.get();
    f.AddEntity(std::move(d))->SetVisible(true);
    // The allowance and grade are the dialog's fields: what the user left
    // empty there stays empty.
    GiveMadeDimensionItsDefaults(*made, false);
  }
  KTM_LinkedWindow->Refresh_DimParams_Strip();
  if (TKtmScrollBox* box = KTM_LinkedWindow->ScrollBox()) box->Invalidate();
}

// ---- popup of an entity label --------------------------------------------------------------

void TKtmActions::ac_AnyEntitySelectExecute() {
  if (IfBadOperFrame()) return;
  board::TEventProc* ep = board::boardState().CURRENT_EventProc;
  if (!ep) return;
  board::TClassArr classes;
  for (const TEntityClass* c : {&TvnvxEntSurf::ClassInfo, &TvnvxEntDim::ClassInfo, &TvnvxEntDimTMAR::ClassInfo,
                                &TvnvxEntbase_bien_rzra::ClassInfo, &TvnvxEntTechBase::ClassInfo,
                                &TvnvxEntBien::ClassInfo, &TvnvxEntRzRa::ClassInfo})
    classes.push_back(classIndex(*c));
  ep->Start_ED1_Select(
      classes, [] { KtmActions().ac_PopupEntity_IDExecute_AfterPick(); }, 0);
}

void TKtmActions::SetMenuItems_PopupMenu_KTM_via_EntityType(TEntityLabel* label) {
  if (!PopupFilterOn) {
    PopupFilterOn = true;
    return;
  }
  if (!label) return;
  TvnvxEntity& e = label->OwnerEntity();
  const std::int32_t kind = Get_Entity_Kind_For_Popup(e);
  if (kind < 0) return;
  KTM_PopupEntity = &e;
  setItems(kind);
}

void TKtmActions::ac_PopupEntity_IDExecute_AfterPick() {
  auto& st = board::boardState();
  auto* e = static_cast<TvnvxEntity*>(st.EventProc_Data.PickedEntity);
  if (!e) return;
  const std::int32_t kind = Get_Entity_Kind_For_Popup(*e);
  if (kind < 0) return;
  setItems(kind);
  PopupFilterOn = false;
  if (st.CURRENT_EventProc) st.CURRENT_EventProc->Stop_Select(false);
  KTM_PopupEntity = e;
  if (Popup.OpenAtLabel && e->IDEdit) Popup.OpenAtLabel(*e->IDEdit);
}

void TKtmActions::ac_EntityEditExecute() {
  TvnvxEntity* e = KTM_PopupEntity;
  if (!e) return;
  const TEntityClassRef c = e->EntityClassRef;
  if (c == &TvnvxEntSurf::ClassInfo) {
    auto* s = static_cast<TvnvxEntSurf*>(e);
    os::ShowInfoMsg(SURF_EDIT_CLASS_NOTE + std::string(c->Name));
    model::TCTRline line;
    s->ToCTRline(line);
    tables::TSurfEditState form;
    tables::Set_SurfEdit_Controls_From_CTRline(form, line);
    // The roughness is the surfaces table's (the contour does not carry
    // it): shown as the table has it, or as typed since and not yet saved.
    const std::string roughness = s->RoughnessEdit ? *s->RoughnessEdit : surfaceTableRoughness(s->SurfID);
    form.edRaRz = roughness;
    if (Dialogs.SurfEdit && Dialogs.SurfEdit(form)) {
      model::TCTRline edited = line;
      tables::Get_CTRline_From_SurfEdit_Controls(form, edited);
      // Two surfaces of one number would make every record naming it ambiguous.
      auto* f = dynamic_cast<TvnvxSurfs_and_DimsOperFrame*>(s->OwnerFrame);
      if (f && edited.sID != s->SurfID && f->FindSurfByID(edited.sID)) {
        char text[200];
        std::snprintf(text, sizeof text, MSG_SURF_NUMBER_TAKEN, edited.sID);
        os::ShowErrCodeMsg_and_LOG(text, false);
      } else {
        s->FromCTRline(edited);
        // An unedited field changes nothing; an edit waits for the frame's save.
        if (model::trimBlanks(form.edRaRz) != model::trimBlanks(roughness))
          s->RoughnessEdit = model::trimBlanks(form.edRaRz);
      }
    }
  } else if (c == &TvnvxEntDim::ClassInfo || c == &TvnvxEntDimTMAR::ClassInfo) {
    TvnvxEntDim* d =
        c == &TvnvxEntDim::ClassInfo ? static_cast<TvnvxEntDim*>(e) : FindDimOfTMAR(static_cast<TvnvxEntDimTMAR*>(e));
    if (d) {
      model::TDimensionAndBienItemSet rec;
      d->ToDimRecord(rec);
      tables::TDimEditState form;
      tables::Set_DimEdit_Controls_From_DimRecord(form, rec);
      showTableValues(*d, form);
      if (Dialogs.DimEdit && Dialogs.DimEdit(form)) {
        tables::Get_DimRecord_From_DimEdit_Controls(form, rec);
        d->FromDimRecord(rec);
        if (KTM_LinkedWindow) KTM_LinkedWindow->Refresh_DimParams_Strip();
      }
    }
  } else if (c == &TvnvxEntTechBase::ClassInfo || c == &TvnvxEntBien::ClassInfo || c == &TvnvxEntRzRa::ClassInfo) {
    auto* symbol = static_cast<TvnvxEntbase_bien_rzra*>(e);
    TBaseBienRzRaDialog dlg;
    Load_Base_Bien_RzRa_Dialog(dlg, *symbol);
    if (Dialogs.SymbolEdit && Dialogs.SymbolEdit(dlg)) Store_Base_Bien_RzRa_Dialog(dlg, *symbol);
  }
  setItems(POPUP_HIDE_ALL);
  if (KTM_LinkedWindow)
    if (TKtmScrollBox* box = KTM_LinkedWindow->ScrollBox()) box->Invalidate();
}

void TKtmActions::ac_EntityEraseExecute() {
  TvnvxEntity* e = KTM_PopupEntity;
  if (!e || !e->OwnerFrame) return;
  KTM_ActionFrame = dynamic_cast<TvnvxSurfs_and_DimsOperFrame*>(e->OwnerFrame);
  KTM_PopupEntity = nullptr;
  if (KTM_LinkedWindow) {
    EraseEntityFromBoard(*KTM_LinkedWindow, *e);
  } else {
    e->OwnerFrame->RemoveEntity(e);
  }
  setItems(POPUP_HIDE_ALL);
}

// ---- operations, palette, configuration, printer ------------------------------------------------

void TKtmActions::ac_KTM_Next_Prev_Operation_Execute_Via_ActionTag(int tag) {
  if (IfBadOperFrame()) return;
  const int i = KTM_LinkedWindow->KTM_Model->IndexOfFrame(KTM_ActionFrame) + tag;
  if (i < 0 || i >= KTM_LinkedWindow->KTM_Model->FrameCount()) return;
  // The list follows the frame shown, so that the list's commands (rename,
  // remove) work on the operation the engineer sees.
  KTM_LinkedWindow->SetOperIndex(i);
  KTM_ActionFrame = KTM_LinkedWindow->KTM_CurrentFrame;
}

void TKtmActions::ac_ToolBarExecute() {
  if (ToggleToolPalette) ToggleToolPalette();
}

void TKtmActions::ac_KTM_configExecute() {
  if (ShowConfig) ShowConfig();
}

void TKtmActions::acPrinterSetupDialogExecute() { os::ShowErrorMsg(MSG_PRINTER_STATUS); }

}  // namespace vz::board
