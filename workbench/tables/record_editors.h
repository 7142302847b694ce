#pragma once
// The surface and dimension editors without their widgets: the state of
// their controls (texts, radio choices, enabled groups, edit colours) and the
// routines that move a surface line or a dimension record into the controls
// and back. The windows in ui/ show this state and write the user's edits
// into it; the board fills an editor, shows it and reads it back.

#include "workbench/model/grid_model.h"
#include "workbench/model/part_records.h"

#include <array>
#include <string>

namespace vz::tables {

/// Type codes of the surface editor's items "Левая" .. "Поверхность".
inline constexpr std::array<int, 6> SURF_EDIT_TYPES = {1, 6, 7, 2, 4, 199};
/// Type codes of the dimension editor's items "Линейный" .. "Покрытие".
inline constexpr std::array<int, 6> DIM_EDIT_TYPES = {3, 4, 5, 6, 200, 400};
/// Background of a start or end surface that is not a valid number.
inline constexpr model::TColor DIM_EDIT_INVALID_COLOR = model::clYellow;
/// The designed background of a valid start or end surface.
inline constexpr model::TColor DIM_EDIT_VALID_COLOR = model::clAqua;

/// The item of a code in a type list; -1 when the code is not there.
int typeIndexOfCode(const std::array<int, 6>& types, int code);
/// The code of an item; -1 for an index outside the list.
int typeCodeOfIndex(const std::array<int, 6>& types, int index);

/// The controls of `Tfrm_SurfEdit`.
struct TSurfEditState {
  std::string edSurfID;
  int rgSurfTypeIndex = -1;
  bool rgSurfTypeEnabled = true;
  /// A code the type group cannot show (a joint, 40), kept so that reading
  /// the dialog back does not replace it by another item's type.
  int keptType = -1;
  int rgSurfDirIndex = -1;
  bool rgSurfDirEnabled = true;
  std::string edNearSURF1 = "0", edNearSURF2 = "0";
  std::string edIT, edZmin, edRaRz;
};

void Set_SurfEdit_Controls_From_CTRline(TSurfEditState& form, const model::TCTRline& line);
void Get_CTRline_From_SurfEdit_Controls(const TSurfEditState& form, model::TCTRline& line);

/// The controls of `Tfrm_DimEdit`.
struct TDimEditState {
  int rgDimTypeIndex = -1;
  std::string edDimID, edSurfNR, edSurfKR, edDimNom, edDimBO, edDimHO, edZmin, edIT, edRARZ, edSeqNo, edTmar;
  model::TColor colorNR = DIM_EDIT_VALID_COLOR, colorKR = DIM_EDIT_VALID_COLOR;
  bool drawingMode = false;
  /// The grade and the minimal allowance shown are the kernel's computed
  /// ones (the table gives none): the editor says so in their captions.
  bool computedIT = false, computedZmin = false;
  /// The deviations the editor was filled with: a change of them on a
  /// nominal whose fit decides its deviations is told at "Установить".
  std::string filledBO, filledHO;
};

void Set_DimEdit_Controls_From_DimRecord(TDimEditState& form, const model::TDimensionAndBienItemSet& rec);
void Get_DimRecord_From_DimEdit_Controls(const TDimEditState& form, model::TDimensionAndBienItemSet& rec);
void Set_DimEdit_Controls_From_Strings(TDimEditState& form, int type, const std::string& sID, const std::string& sNR,
                                       const std::string& sKR, const std::string& sNom, const std::string& sBO,
                                       const std::string& sHO, const std::string& sZmin, const std::string& sIT,
                                       const std::string& sSeqNo, bool clearType);
struct TDimEditStrings {
  int type = -1;
  std::string sID, sNR, sKR, sNom, sBO, sHO, sZmin, sIT, sSeqNo;
};
TDimEditStrings Get_DimEdit_Controls_To_Strings(const TDimEditState& form);
/// A new type chosen: the name takes that type's prefix.
void rgDimTypeClick(TDimEditState& form);
/// Why the nominal edit's text may not go into the table cell it goes to
/// (the drawing's or the technology's nominal), in the cell's own sentence
/// after the edit's caption; empty when it may.
std::string DimEdit_Nominal_Refusal(const TDimEditState& form);
/// The nominal the table holds shown in the editor: without its kind letter,
/// which the type choice shows ("D30h7" is shown as "30h7").
std::string DimEdit_Shown_Nominal(const std::string& tableNominal);
/// The type code of the kind letter a nominal begins with (after a sign):
/// "D30h7" gives 4, "R5" 5; -1 for a nominal without one.
int DimEdit_Nominal_Kind(const std::string& nominal);
/// "Установить": false (the dialog stays open, after the message) while no
/// type is chosen or the nominal is one its table cell refuses (a kind
/// letter of another type than the one chosen among it). A deviation
/// changed on a drawing nominal with a fit is told, and taken.
bool bbSetParamsClick(const TDimEditState& form);

/// The real-number key filter of the editors: "," "б" "ю" become ".", keys
/// other than "-+.0123456789" and backspace give 0 (dropped).
char32_t Filter_Float_UTF8KeyPress(char32_t key);

}  // namespace vz::tables
