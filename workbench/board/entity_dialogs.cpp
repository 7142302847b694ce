/*
 * Moves values between board objects and two dialog states made of plain strings and indices. A
 * sign's record is copied in with its surfaces turned into text, and on the way back the typed
 * value also goes to the sign as a geometry parameter. Group dimensioning works on one
 * TMakeDimsDialog: it is reset, filled with surface numbers and directions, and kept current by
 * the radio clicks. Each accepted pair is then appended to Dims, CheckCaptions and Checked, and
 * read back by its position in Dims.
 */
#include "workbench/board/entity_dialogs.h"

#include "workbench/board/geom_params.h"
#include "workbench/board/model_frame.h"
#include "workbench/board/surf_entity.h"
#include "workbench/model/dim_names.h"
#include "workbench/model/int_index.h"
#include "workbench/model/number_text.h"
#include "workbench/os/dialog_service.h"
#include "workbench/tables/int_index.h"

#include <algorithm>

namespace vz::board {

// ---- parameters of a base, runout or roughness sign ------------------------------

namespace {

std::string surfaceNumberText(const TvnvxEntSurf* s) {
  return s ? std::to_string(s->SurfID) : std::string(SYMBOL_NO_SURFACE_TEXT);
}

}  // namespace

void Load_Base_Bien_RzRa_Dialog(TBaseBienRzRaDialog& dlg, const TvnvxEntbase_bien_rzra& symbol) {
  dlg.Record = symbol.Data;
  dlg.edObjectID = dlg.Record.SymbolName;
  dlg.edSurfNR = surfaceNumberText(dlg.Record.Surf1);
  dlg.edSurfKR = surfaceNumberText(dlg.Record.Surf2);
  // The label is what the sign's records are written from: a value typed
  // earlier stands there, while the data's own text is the one it was made with.
  dlg.edObjectNom = symbol.IDEdit ? symbol.IDEdit->Caption() : dlg.Record.ValueText;
}

// Of the text fields only edObjectNom is taken. The identifier and surface texts are not read
// back, so a change of those has to be made in Record itself.
void Store_Base_Bien_RzRa_Dialog(TBaseBienRzRaDialog& dlg, TvnvxEntbase_bien_rzra& symbol) {
  dlg.Record.ValueText = dlg.edObjectNom;
  symbol.Data = dlg.Record;
  TGeomParamsList params;
  params.push_back(GeomParam_Str(pk_ID, dlg.edObjectNom));
  symbol.SetGeomParams(params);
}

// ---- group dimensioning ------------------------------------------------------------

namespace {

// The technology table's columns each value of a chosen pair belongs to.
constexpr std::int32_t kColOper = 1, kColNR = 4, kColKR = 5, kColNom = 6, kColBO = 7, kColHO = 8, kColIT = 9,
                       kColZmin = 10;
// Positions inside MakeDims_Dim::Pairs, not table columns: pZmin is slot 6 but carries column 10,
// and pIT is slot 7 with column 9. Writing and reading back both rely on this order.
enum PairIndex { pAlias, pNR, pKR, pNom, pBO, pHO, pZmin, pIT, pType };

// The name picks the prefix in both cases, but under DRAWING_ALIAS it is not stored itself.
// Otherwise name "*" and nominal "?" become "*=", the prefix, then "?".
std::string Make_Dim_Name_And_Nom(const TMakeDimsDialog& dlg, const std::string& name, const std::string& nom) {
  const int code = model::Get_DimType_Via_Nom(name);
  const std::string prefix = model::Get_DIAM_RAD_SIMM_T_XTO_COAT_Char_Via_DimType(code);
  if (dlg.OperAlias == DRAWING_ALIAS) return prefix + nom;
  return name + "=" + prefix + nom;
}

bool SetOneDim(TMakeDimsDialog& dlg, std::size_t index, int type, const std::string& name, const std::string& nr,
               const std::string& kr, const std::string& nom, const std::string& bo, const std::string& ho,
               const std::string& zmin, const std::string& it, const std::string& seqNo) {
  if (index >= dlg.Dims.size()) {
    os::ShowErrorMsg(MSG_MAKE_DIM_BAD_INDEX);
    return false;
  }
  MakeDims_Dim& d = dlg.Dims[index];
  d.Pairs[pAlias] = {kColOper, dlg.OperAlias};
  d.Pairs[pNR] = {kColNR, nr};
  d.Pairs[pKR] = {kColKR, kr};
  d.Pairs[pNom] = {kColNom, Make_Dim_Name_And_Nom(dlg, name, nom)};
  d.Pairs[pBO] = {kColBO, bo};
  d.Pairs[pHO] = {kColHO, ho};
  d.Pairs[pZmin] = {kColZmin, zmin};
  d.Pairs[pIT] = {kColIT, it};
  d.Pairs[pType] = {MAKE_DIMS_TYPE_COLUMN, std::to_string(type)};
  d.Extra = seqNo;
  return true;
}

bool validIndex(const std::vector<std::string>& items, int i) { return model::inRange(items, i); }

// An index without a direction counts as direction 0, so two surfaces that both lack one pass as
// lying in the same direction.
std::int32_t directionOf(const TMakeDimsDialog& dlg, int i) {
  return model::inRange(dlg.Directions, i) ? tables::itemAt(dlg.Directions, i) : 0;
}

}  // namespace

// edOperZmin and edOperIT are kept, so Set_MakeDims_Oper_Defaults will not replace values left
// from before. LastIndex goes back to -1 together with the emptied Dims, because the next pair's
// number is also its position there.
void Reset_MakeDims(TMakeDimsDialog& dlg, const std::string& alias) {
  dlg.LastIndex = -1;
  dlg.Dims.clear();
  dlg.Directions.clear();
  dlg.CheckCaptions.clear();
  dlg.Checked.clear();
  dlg.OperAlias = alias;
}

void Fill_MakeDims_Surfaces(TMakeDimsDialog& dlg, const std::vector<std::string>& numbers,
                            const std::vector<std::int32_t>& directions) {
  dlg.Directions = directions;
  dlg.Items = numbers;
  dlg.CheckCaptions.clear();
  dlg.Checked.clear();
  dlg.rgSurfKREnabled.assign(numbers.size(), true);
  dlg.rgSurfNRIndex = numbers.empty() ? -1 : 0;
  // The end is preset by position alone, so it may lie in another direction than the start;
  // bbMakeDimClick checks the pair again.
  dlg.rgSurfKRIndex = numbers.size() > 1 ? 1 : -1;
  // Choosing an item runs its click, as choosing it by mouse would.
  rgSurfNRClick(dlg);
  rgSurfKRClick(dlg);
}

void Set_MakeDims_Oper_Defaults(TMakeDimsDialog& dlg, const std::string& zmin, const std::string& it) {
  if (dlg.edOperZmin.empty()) dlg.edOperZmin = zmin;
  if (dlg.edOperIT.empty()) dlg.edOperIT = it;
}

void rgSurfNRClick(TMakeDimsDialog& dlg) {
  const int nr = dlg.rgSurfNRIndex;
  if (!validIndex(dlg.Items, nr)) return;
  dlg.lbSurfNR = tables::itemAt(dlg.Items, nr);
  const std::int32_t dir = directionOf(dlg, nr);
  dlg.rgSurfKREnabled.assign(dlg.Items.size(), false);
  // With directions {1, 1, 2} and nr 0 the flags become false, true, false: the start itself and
  // the surface of direction 2 are barred.
  for (int i = 0; i < static_cast<int>(dlg.Items.size()); ++i)
    tables::itemAt(dlg.rgSurfKREnabled, i) = i != nr && directionOf(dlg, i) == dir;
}

void rgSurfKRClick(TMakeDimsDialog& dlg) {
  if (validIndex(dlg.Items, dlg.rgSurfKRIndex)) dlg.lbSurfKR = tables::itemAt(dlg.Items, dlg.rgSurfKRIndex);
}

bool bbMakeDimClick(TMakeDimsDialog& dlg) {
  const int nr = dlg.rgSurfNRIndex, kr = dlg.rgSurfKRIndex;
  if (!validIndex(dlg.Items, nr) || !validIndex(dlg.Items, kr)) return false;
  const std::string sNR = tables::itemAt(dlg.Items, nr), sKR = tables::itemAt(dlg.Items, kr);
  if (directionOf(dlg, nr) != directionOf(dlg, kr)) {
    os::ShowErrorMsg(std::string(MSG_MAKE_DIM_DIFF_DIRS) + ": поверхность " + sNR + " — направление " +
                     std::to_string(directionOf(dlg, nr)) + ", поверхность " + sKR + " — направление " +
                     std::to_string(directionOf(dlg, kr)) + ".\n" + MSG_MAKE_DIM_DIFF_DIRS_HINT);
    return false;
  }
  if (nr == kr) {
    os::ShowErrorMsg(std::string(MSG_MAKE_DIM_DOUBLE) + " (" + sNR + ").\n" + MSG_MAKE_DIM_DOUBLE_HINT);
    return false;
  }
  tables::TDimEditStrings v;
  v.type = MAKE_DIMS_DIM_TYPE;
  v.sNR = sNR;
  v.sKR = sKR;
  if (dlg.cbAskDimParams && dlg.AskDimParams) {
    tables::TDimEditState editor;
    tables::Set_DimEdit_Controls_From_Strings(editor, MAKE_DIMS_DIM_TYPE, "*", sNR, sKR, "*", "", "", dlg.edOperZmin,
                                              dlg.edOperIT, "?", true);
    dlg.AskDimParams(editor);
    // Whatever the editor closed with, its values are what the pair gets.
    v = tables::Get_DimEdit_Controls_To_Strings(editor);
    // An editor closed without a type chosen leaves the pair linear, not of no type.
    if (v.type < 0) v.type = MAKE_DIMS_DIM_TYPE;
    // LastIndex has not been advanced yet, so the default is the number this pair is about to get:
    // "0" for the first one after a reset.
    if (v.sSeqNo.empty()) v.sSeqNo = std::to_string(dlg.LastIndex + 1);
  } else {
    v.sID = "*";
    v.sNom = "?";
    v.sZmin = dlg.edOperZmin;
    v.sIT = dlg.edOperIT;
    v.sSeqNo = "?";
  }
  dlg.CheckCaptions.push_back(sNR + "-" + sKR);
  dlg.Checked.push_back(true);
  dlg.LastIndex += 1;
  // After a reset the third pair finds LastIndex raised from 1 to 2, so DimNumber is 2 and Dims
  // grows to three entries. SetOneDim refuses an index beyond Dims, so the empty entry has to be
  // pushed before it is filled.
  MakeDims_Dim d;
  d.CheckIndex = static_cast<std::int32_t>(dlg.CheckCaptions.size()) - 1;
  d.DimNumber = dlg.LastIndex;
  dlg.Dims.push_back(d);
  return SetOneDim(dlg, static_cast<std::size_t>(dlg.LastIndex), v.type, v.sID, v.sNR, v.sKR, v.sNom, v.sBO, v.sHO,
                   v.sZmin, v.sIT, v.sSeqNo);
}

// Splits the combined name and nominal text again. Checked is not consulted, so an unticked pair
// is returned too, and out is left untouched when the index is refused.
bool Get_Dim_From_MakeDims(const TMakeDimsDialog& dlg, int index, TMakeDimsValues& out) {
  if (!model::inRange(dlg.Dims, index)) return false;
  const MakeDims_Dim& d = tables::itemAt(dlg.Dims, index);
  out.nr = d.Pairs[pNR].second;
  out.kr = d.Pairs[pKR].second;
  out.name = model::Delete_DimVal_From_Nom(d.Pairs[pNom].second);
  out.nom = model::Delete_DimID_From_Nom(d.Pairs[pNom].second);
  out.bo = d.Pairs[pBO].second;
  out.ho = d.Pairs[pHO].second;
  out.zmin = d.Pairs[pZmin].second;
  out.it = d.Pairs[pIT].second;
  out.type = model::parseInt32(d.Pairs[pType].second).value_or(MAKE_DIMS_DIM_TYPE);
  out.extra = d.Extra;
  return true;
}

}  // namespace vz::board
