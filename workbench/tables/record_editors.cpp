#include "workbench/tables/record_editors.h"

#include "workbench/model/dim_names.h"
#include "workbench/model/number_text.h"
#include "workbench/os/dialog_service.h"

#include <algorithm>

namespace vz::tables {

using namespace vz::model;

namespace {

std::string trimmed(const std::string& s) { return trimBlanks(s); }

std::string first50(const std::string& s) { return s.substr(0, 50); }

/// Valid when the text reads as a number above 0; a text that is no number counts as -65535.
TColor surfColor(const std::string& text) {
  return GetIntFromStr(trimmed(text), NOT_FOUND) > 0 ? DIM_EDIT_VALID_COLOR : DIM_EDIT_INVALID_COLOR;
}

void setSurfType(TSurfEditState& form, int code) {
  form.rgSurfTypeEnabled = false;
  form.keptType = -1;
  const int index = typeIndexOfCode(SURF_EDIT_TYPES, code);
  if (index >= 0) {
    form.rgSurfTypeIndex = index;
    form.rgSurfTypeEnabled = true;
  } else {
    form.keptType = code;
    vz::os::ShowMessage_and_LOG("rgSetTypeIndexError");
  }
}

int getSurfType(const TSurfEditState& form) {
  if (!form.rgSurfTypeEnabled && form.keptType != -1) return form.keptType;
  const int code = typeCodeOfIndex(SURF_EDIT_TYPES, form.rgSurfTypeIndex);
  if (code != -1) return code;
  vz::os::ShowMessage_and_LOG("rgGetTypeIndexError");
  return 0;
}

void setSurfDir(TSurfEditState& form, int dir) {
  if (dir >= 0 && dir <= 9) {
    form.rgSurfDirIndex = dir;
    form.rgSurfDirEnabled = true;
    return;
  }
  form.rgSurfDirEnabled = false;
  form.rgSurfDirIndex = -1;
  if (dir != -1) vz::os::ShowMessage_and_LOG("rgSetDirIndexError");
}

}  // namespace

int typeIndexOfCode(const std::array<int, 6>& types, int code) {
  const auto it = std::find(types.begin(), types.end(), code);
  return it == types.end() ? -1 : static_cast<int>(it - types.begin());
}

int typeCodeOfIndex(const std::array<int, 6>& types, int index) {
  return index >= 0 && index < static_cast<int>(types.size()) ? types[static_cast<std::size_t>(index)] : -1;
}

void Set_SurfEdit_Controls_From_CTRline(TSurfEditState& form, const TCTRline& line) {
  form.edSurfID = std::to_string(line.sID);
  setSurfType(form, line.sType);
  setSurfDir(form, line.coordDir);
  form.edZmin = FloatToStrVOR(line.sZmin, "0.00");
  form.edIT = std::to_string(line.sIT);
  form.edNearSURF1 = std::to_string(line.sNear1);
  form.edNearSURF2 = std::to_string(line.sNear2);
}

void Get_CTRline_From_SurfEdit_Controls(const TSurfEditState& form, TCTRline& line) {
  Init_CTRline(line);
  line.sID = GetIntFromStr(form.edSurfID, 0);
  line.sType = getSurfType(form);
  line.coordDir = form.rgSurfDirEnabled ? form.rgSurfDirIndex : -1;
  line.sNear1 = GetIntFromStr(form.edNearSURF1, 0);
  line.sNear2 = GetIntFromStr(form.edNearSURF2, 0);
  line.sIT = GetIntFromStr(form.edIT, 0);
  line.sZmin = static_cast<float>(GetFloatFromStr(form.edZmin, 0.0));
}

void Set_DimEdit_Controls_From_DimRecord(TDimEditState& form, const TDimensionAndBienItemSet& rec) {
  form.drawingMode = rec.NOP == DRAWING_OPER;
  form.rgDimTypeIndex = typeIndexOfCode(DIM_EDIT_TYPES, rec.DTYPE);
  form.edDimID = rec.DNAME.str();
  form.edSurfNR = std::to_string(rec.NR);
  form.edSurfKR = std::to_string(rec.KR);
  form.colorNR = rec.NR > 0 ? DIM_EDIT_VALID_COLOR : DIM_EDIT_INVALID_COLOR;
  form.colorKR = rec.KR > 0 ? DIM_EDIT_VALID_COLOR : DIM_EDIT_INVALID_COLOR;
  form.edDimNom = rec.NOM.str();
  form.edDimBO = rec.BO.str();
  form.edDimHO = rec.HO.str();
  form.edZmin = rec.ZMIN.str();
  form.edIT = rec.IT.str();
  form.edRARZ = rec.RARZ.str();
  form.edSeqNo = std::to_string(rec.SEQNO);
  form.edTmar = std::to_string(rec.TMAR);
}

void Get_DimRecord_From_DimEdit_Controls(const TDimEditState& form, TDimensionAndBienItemSet& rec) {
  Init_DimensionAndBienItemSet(rec);
  rec.DTYPE = typeCodeOfIndex(DIM_EDIT_TYPES, form.rgDimTypeIndex);
  rec.NR = GetIntFromStr(form.edSurfNR, -1);
  rec.KR = GetIntFromStr(form.edSurfKR, -1);
  rec.NOM = first50(form.edDimNom);
  if (form.drawingMode) rec.DNAME = Replace_D_to_DIAM_char(Get_DimPrefix_Via_DimType(rec.DTYPE, true)) + rec.NOM.str();
  else rec.DNAME = form.edDimID;
  rec.BO = first50(form.edDimBO);
  rec.HO = first50(form.edDimHO);
  rec.IT = first50(form.edIT);
  rec.ZMIN = first50(form.edZmin);
  rec.RARZ = first50(form.edRARZ);
  rec.SEQNO = GetIntFromStr(form.edSeqNo, 0);
  rec.TMAR = GetIntFromStr(form.edTmar, 0);
}

void Set_DimEdit_Controls_From_Strings(TDimEditState& form, int type, const std::string& sID, const std::string& sNR,
                                       const std::string& sKR, const std::string& sNom, const std::string& sBO,
                                       const std::string& sHO, const std::string& sZmin, const std::string& sIT,
                                       const std::string& sSeqNo, bool clearType) {
  form.rgDimTypeIndex = clearType ? -1 : typeIndexOfCode(DIM_EDIT_TYPES, type);
  form.edDimID = trimmed(sID);
  form.edSurfNR = trimmed(sNR);
  form.edSurfKR = trimmed(sKR);
  form.colorNR = surfColor(sNR);
  form.colorKR = surfColor(sKR);
  form.edDimNom = trimmed(sNom);
  form.edDimBO = trimmed(sBO);
  form.edDimHO = trimmed(sHO);
  form.edZmin = trimmed(sZmin);
  form.edIT = trimmed(sIT);
  form.edSeqNo = trimmed(sSeqNo);
}

TDimEditStrings Get_DimEdit_Controls_To_Strings(const TDimEditState& form) {
  TDimEditStrings s;
  s.type = typeCodeOfIndex(DIM_EDIT_TYPES, form.rgDimTypeIndex);
  s.sID = trimmed(form.edDimID);
  s.sNR = trimmed(form.edSurfNR);
  s.sKR = trimmed(form.edSurfKR);
  s.sNom = trimmed(form.edDimNom);
  s.sBO = trimmed(form.edDimBO);
  s.sHO = trimmed(form.edDimHO);
  s.sZmin = trimmed(form.edZmin);
  s.sIT = trimmed(form.edIT);
  s.sSeqNo = trimmed(form.edSeqNo);
  return s;
}

void rgDimTypeClick(TDimEditState& form) {
  const int code = typeCodeOfIndex(DIM_EDIT_TYPES, form.rgDimTypeIndex);
  const std::string prefix = form.drawingMode ? Replace_D_to_DIAM_char(Get_DimPrefix_Via_DimType(code, true))
                                              : Get_DimPrefix_Via_DimType(code);
  form.edDimID = prefix + Clear_L_DIAM_D_RAD_SIMM_SIMM_T_XTO_COAT_Char(form.edDimID);
}

bool bbSetParamsClick(const TDimEditState& form) {
  if (form.rgDimTypeIndex >= 0) return true;
  vz::os::ShowMessage_and_LOG("Графическое плато этапов: Не выбран тип размера. Установка на плато невозможна.");
  return false;
}

char32_t Filter_Float_UTF8KeyPress(char32_t key) {
  if (key == U',' || key == U'б' || key == U'ю') return U'.';
  if (key == U'\b' || std::u32string_view(U"-+.0123456789").find(key) != std::u32string_view::npos) return key;
  return 0;
}

}  // namespace vz::tables
