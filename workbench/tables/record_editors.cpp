#include "workbench/tables/record_editors.h"

#include "workbench/model/cell_checks_nominal.h"
#include "workbench/model/cell_texts.h"
#include "workbench/model/dim_names.h"
#include "workbench/model/int_index.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/options_table.h"
#include "workbench/model/quoted_text.h"
#include "workbench/os/dialog_service.h"

#include <algorithm>
#include <cctype>
#include <utility>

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

// ---- the field tables: one row per record field and its control, used both ways ----

/// An integer field shown as its decimal text; a text that is no number reads back as `unread`.
template <class Record, class Form>
struct TIntField {
  std::int32_t Record::*field;
  std::string Form::*control;
  std::int32_t unread;
};

/// A text field of a dimension record; it reads back cut to its 50 characters.
struct TDimTextField {
  TModelstring50 TDimensionAndBienItemSet::*field;
  std::string TDimEditState::*control;
};

constexpr TIntField<TCTRline, TSurfEditState> kSurfIntFields[] = {
    {&TCTRline::sID, &TSurfEditState::edSurfID, 0},
    {&TCTRline::sNear1, &TSurfEditState::edNearSURF1, 0},
    {&TCTRline::sNear2, &TSurfEditState::edNearSURF2, 0},
    {&TCTRline::sIT, &TSurfEditState::edIT, 0},
};

constexpr TIntField<TDimensionAndBienItemSet, TDimEditState> kDimIntFields[] = {
    {&TDimensionAndBienItemSet::NR, &TDimEditState::edSurfNR, -1},
    {&TDimensionAndBienItemSet::KR, &TDimEditState::edSurfKR, -1},
    {&TDimensionAndBienItemSet::SEQNO, &TDimEditState::edSeqNo, 0},
    {&TDimensionAndBienItemSet::TMAR, &TDimEditState::edTmar, 0},
};

constexpr TDimTextField kDimTextFields[] = {
    {&TDimensionAndBienItemSet::NOM, &TDimEditState::edDimNom},
    {&TDimensionAndBienItemSet::BO, &TDimEditState::edDimBO},
    {&TDimensionAndBienItemSet::HO, &TDimEditState::edDimHO},
    {&TDimensionAndBienItemSet::ZMIN, &TDimEditState::edZmin},
    {&TDimensionAndBienItemSet::IT, &TDimEditState::edIT},
    {&TDimensionAndBienItemSet::RARZ, &TDimEditState::edRARZ},
};

/// The texts the board hands the dimension editor and takes back, trimmed both ways.
constexpr std::pair<std::string TDimEditStrings::*, std::string TDimEditState::*> kDimStringFields[] = {
    {&TDimEditStrings::sID, &TDimEditState::edDimID},    {&TDimEditStrings::sNR, &TDimEditState::edSurfNR},
    {&TDimEditStrings::sKR, &TDimEditState::edSurfKR},   {&TDimEditStrings::sNom, &TDimEditState::edDimNom},
    {&TDimEditStrings::sBO, &TDimEditState::edDimBO},    {&TDimEditStrings::sHO, &TDimEditState::edDimHO},
    {&TDimEditStrings::sZmin, &TDimEditState::edZmin},   {&TDimEditStrings::sIT, &TDimEditState::edIT},
    {&TDimEditStrings::sSeqNo, &TDimEditState::edSeqNo},
};

template <class Record, class Form, std::size_t N>
void showInts(Form& form, const Record& rec, const TIntField<Record, Form> (&fields)[N]) {
  for (const auto& f : fields) form.*f.control = std::to_string(rec.*f.field);
}

template <class Record, class Form, std::size_t N>
void readInts(const Form& form, Record& rec, const TIntField<Record, Form> (&fields)[N]) {
  for (const auto& f : fields) rec.*f.field = GetIntFromStr(form.*f.control, f.unread);
}

/// The table cell a nominal of the editor goes to: the drawing's nominal, or
/// the technology's.
std::pair<int, int> nominalCell(const TDimEditState& form) {
  constexpr int drawingNominalCol = 3, technologyNominalCol = 6;
  return form.drawingMode ? std::pair{GRID_TKR, drawingNominalCol} : std::pair{GRID_TTR, technologyNominalCol};
}

/// A nominal split at its kind letter: the sign before it, the letter (the
/// diameter mark "Ø" too) and the rest; no letter leaves `letter` empty.
struct TNominalKind {
  std::string sign, letter, rest;
};

TNominalKind nominalKind(const std::string& nominal) {
  TNominalKind k;
  std::string t = trimmed(nominal);
  if (!t.empty() && t.front() == '-') {
    k.sign.push_back('-');
    t = trimmed(t.substr(1));
  }
  constexpr std::string_view diam = "Ø";
  if (t.rfind(diam, 0) == 0) {
    k.letter.push_back('D');
    t.erase(0, diam.size());
  } else if (!t.empty() && std::string_view("LDRT=CPldrtcp").find(t.front()) != std::string_view::npos) {
    k.letter.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(t.front()))));
    t.erase(0, 1);
  }
  k.rest = t;
  return k;
}

std::string withoutKindLetter(const std::string& nominal) {
  const TNominalKind k = nominalKind(nominal);
  return k.letter.empty() ? nominal : k.sign + k.rest;
}

/// The nominal edit takes any text (kind letters, fits, limits), so no key
/// filter: it takes the rule of the table's nominal cell it goes to, the
/// decimal comma of a number read as the point ("12,5"), every other comma
/// left as typed for the cell to refuse ("12,,15" is no limits form). A kind
/// letter of the type chosen is the type choice's (which the save puts in
/// front), so it leaves the nominal: kept, the table would get it twice.
std::string nominalAsTheCellTakesIt(const TDimEditState& form, const std::string& text) {
  const auto [table, col] = nominalCell(form);
  const TCellEntry entry = Entry_Cell_Text(table, col, text, text);
  const std::string taken = entry.Refusal.empty() ? entry.Text : text;
  const int kind = DimEdit_Nominal_Kind(taken);
  return kind >= 0 && kind == typeCodeOfIndex(DIM_EDIT_TYPES, form.rgDimTypeIndex) ? withoutKindLetter(taken) : taken;
}

/// The type item's caption, for the messages.
std::string typeCaption(int code) {
  static constexpr const char* captions[] = {"Линейный",     "Диаметральный", "Радиальный",
                                             "Симметричный", "Цементация",    "Покрытие"};
  const int i = typeIndexOfCode(DIM_EDIT_TYPES, code);
  return i >= 0 ? captions[i] : std::string("?");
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
  return vz::model::inRange(types, index) ? vz::model::at(types, index) : -1;
}

void Set_SurfEdit_Controls_From_CTRline(TSurfEditState& form, const TCTRline& line) {
  showInts(form, line, kSurfIntFields);
  setSurfType(form, line.sType);
  setSurfDir(form, line.coordDir);
  form.edZmin = FloatToStrVOR(line.sZmin, "0.00");
}

void Get_CTRline_From_SurfEdit_Controls(const TSurfEditState& form, TCTRline& line) {
  Init_CTRline(line);
  readInts(form, line, kSurfIntFields);
  line.sType = getSurfType(form);
  line.coordDir = form.rgSurfDirEnabled ? form.rgSurfDirIndex : -1;
  line.sZmin = static_cast<float>(GetFloatFromStr(form.edZmin, 0.0));
}

void Set_DimEdit_Controls_From_DimRecord(TDimEditState& form, const TDimensionAndBienItemSet& rec) {
  form.drawingMode = rec.NOP == DRAWING_OPER;
  form.rgDimTypeIndex = typeIndexOfCode(DIM_EDIT_TYPES, rec.DTYPE);
  form.edDimID = rec.DNAME.str();
  showInts(form, rec, kDimIntFields);
  form.colorNR = rec.NR > 0 ? DIM_EDIT_VALID_COLOR : DIM_EDIT_INVALID_COLOR;
  form.colorKR = rec.KR > 0 ? DIM_EDIT_VALID_COLOR : DIM_EDIT_INVALID_COLOR;
  for (const auto& f : kDimTextFields) form.*f.control = (rec.*f.field).str();
  form.filledBO = form.edDimBO;
  form.filledHO = form.edDimHO;
}

void Get_DimRecord_From_DimEdit_Controls(const TDimEditState& form, TDimensionAndBienItemSet& rec) {
  Init_DimensionAndBienItemSet(rec);
  rec.DTYPE = typeCodeOfIndex(DIM_EDIT_TYPES, form.rgDimTypeIndex);
  readInts(form, rec, kDimIntFields);
  for (const auto& f : kDimTextFields) rec.*f.field = first50(form.*f.control);
  rec.NOM = first50(nominalAsTheCellTakesIt(form, form.edDimNom));
  // The drawing's dimensions are named by their type and nominal.
  if (form.drawingMode) rec.DNAME = Replace_D_to_DIAM_char(Get_DimPrefix_Via_DimType(rec.DTYPE, true)) + rec.NOM.str();
  else rec.DNAME = form.edDimID;
}

void Set_DimEdit_Controls_From_Strings(TDimEditState& form, int type, const std::string& sID, const std::string& sNR,
                                       const std::string& sKR, const std::string& sNom, const std::string& sBO,
                                       const std::string& sHO, const std::string& sZmin, const std::string& sIT,
                                       const std::string& sSeqNo, bool clearType) {
  const TDimEditStrings texts{type, sID, sNR, sKR, sNom, sBO, sHO, sZmin, sIT, sSeqNo};
  form.rgDimTypeIndex = clearType ? -1 : typeIndexOfCode(DIM_EDIT_TYPES, type);
  for (const auto& [text, control] : kDimStringFields) form.*control = trimmed(texts.*text);
  form.colorNR = surfColor(sNR);
  form.colorKR = surfColor(sKR);
}

TDimEditStrings Get_DimEdit_Controls_To_Strings(const TDimEditState& form) {
  TDimEditStrings s;
  s.type = typeCodeOfIndex(DIM_EDIT_TYPES, form.rgDimTypeIndex);
  for (const auto& [text, control] : kDimStringFields) s.*text = trimmed(form.*control);
  s.sNom = nominalAsTheCellTakesIt(form, s.sNom);
  return s;
}

void rgDimTypeClick(TDimEditState& form) {
  const int code = typeCodeOfIndex(DIM_EDIT_TYPES, form.rgDimTypeIndex);
  const std::string prefix = form.drawingMode ? Replace_D_to_DIAM_char(Get_DimPrefix_Via_DimType(code, true))
                                              : Get_DimPrefix_Via_DimType(code);
  form.edDimID = prefix + Clear_L_DIAM_D_RAD_SIMM_SIMM_T_XTO_COAT_Char(form.edDimID);
}

std::string DimEdit_Shown_Nominal(const std::string& tableNominal) { return withoutKindLetter(trimmed(tableNominal)); }

int DimEdit_Nominal_Kind(const std::string& nominal) {
  const TNominalKind k = nominalKind(nominal);
  return k.letter.empty() ? -1 : Get_DimType_Via_Nom(k.letter);
}

std::string DimEdit_Nominal_Refusal(const TDimEditState& form) {
  const auto [table, col] = nominalCell(form);
  const TCellEntry entry = Entry_Cell_Text(table, col, form.edDimNom, form.edDimNom);
  if (!entry.Refusal.empty()) return "«Номинальное значение»: " + entry.Refusal;
  // The kind is the type choice's: a letter of another kind in the nominal
  // would say two kinds of one dimension. A linear choice takes the letter's
  // kind («=120» symmetric, «D30h7» a diameter), as the table's cell does.
  const int typed = DimEdit_Nominal_Kind(entry.Text);
  const int chosen = typeCodeOfIndex(DIM_EDIT_TYPES, form.rgDimTypeIndex);
  if (typed >= 0 && typed != chosen && chosen != vz::model::DIM_LINEAR)
    return "«Номинальное значение»: Текст " + vz::model::quotedCellText(trimmed(entry.Text)) + " не принят: буква «" +
           nominalKind(entry.Text).letter + "» задает вид размера «" + typeCaption(typed) +
           "», а в «Тип размера» выбран «" + typeCaption(chosen) +
           "». Выберите тип размера или уберите букву из номинала.";
  // What the cell takes but the calculation would read as another number
  // («4=0») is refused here in the preparation's words, before the board
  // writes it into the table.
  const std::string nominal = vz::model::trimBlanks(entry.Text);
  const auto kind = form.drawingMode ? vz::model::NominalTable::Drawing : vz::model::NominalTable::Technology;
  const int system = vz::model::KernelGradeSystem(
      vz::model::Get_Option_Record(vz::model::OPT_SECTION_OPTIONS, "ISO_OCT", vz::model::modelState().vnvxOPTIONS)
          .Value);
  if (nominal.empty() || vz::model::isNominalTakenByPreparation(nominal, kind, system)) return {};
  return "«Номинальное значение»: Текст " + vz::model::quotedCellText(nominal) +
         " не принят: " + vz::model::nominalRefusalReason(nominal, kind);
}

bool bbSetParamsClick(const TDimEditState& form) {
  if (form.rgDimTypeIndex < 0) {
    vz::os::ShowMessage_and_LOG("Графическое плато этапов: Не выбран тип размера. Установка на плато невозможна.");
    return false;
  }
  // The nominal goes into a table cell: what the cell refuses, the editor refuses, in the cell's words.
  if (const std::string refusal = DimEdit_Nominal_Refusal(form); !refusal.empty()) {
    vz::os::ShowWarningMsg(refusal);
    return false;
  }
  // A drawing dimension with a fit takes its deviations from the fit: the
  // calculation puts the deviations typed aside. The user is told, and what
  // he typed is kept for the table.
  std::string value, fit;
  const bool deviationsChanged =
      trimmed(form.edDimBO) != trimmed(form.filledBO) || trimmed(form.edDimHO) != trimmed(form.filledHO);
  if (form.drawingMode && deviationsChanged && Split_TKR_Nom_And_Fit(trimmed(form.edDimNom), value, fit) &&
      !trimmed(fit).empty() && !Is_BIEN_Nom(form.edDimNom))
    vz::os::ShowWarningMsg("«Верхнее отклонение», «Нижнее отклонение»: у номинала с посадкой " +
                           vz::model::quotedCellText(trimmed(fit)) +
                           " отклонения задает посадка. Введенные отклонения будут записаны в таблицу «Чертеж», но "
                           "расчет возьмет отклонения посадки; чтобы задать свои, уберите посадку из номинала.");
  return true;
}

char32_t Filter_Float_UTF8KeyPress(char32_t key) {
  if (key == U',' || key == U'б' || key == U'ю') return U'.';
  if (key == U'\b' || std::u32string_view(U"-+.0123456789").find(key) != std::u32string_view::npos) return key;
  return 0;
}

}  // namespace vz::tables
