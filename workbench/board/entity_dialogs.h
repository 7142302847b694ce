#pragma once
// Two small dialogs of the board without their widgets: the parameters of a
// base, runout or roughness sign (its kind, the surfaces it refers to and its
// value), and group dimensioning, where the engineer picks pairs of surfaces
// of one direction and each ticked pair becomes a new dimension of the
// sketch. The windows in ui/ show this state and write the user's choices
// into it; the board's actions fill it and read it back.

#include "workbench/board/mark_entities.h"
#include "workbench/tables/record_editors.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vz::board {

// ---- parameters of a base, runout or roughness sign ------------------------------

/// Shown for a sign that refers to no surface on that side.
inline constexpr const char* SYMBOL_NO_SURFACE_TEXT = "*";

struct TBaseBienRzRaDialog {
  Tbase_bien_rzra_data Record;  ///< a copy of the sign's data
  std::string edObjectID, edSurfNR, edSurfKR, edObjectNom;
};

void Load_Base_Bien_RzRa_Dialog(TBaseBienRzRaDialog& dlg, const TvnvxEntbase_bien_rzra& symbol);
/// The dialog's record back into the sign and the typed value into its label.
void Store_Base_Bien_RzRa_Dialog(TBaseBienRzRaDialog& dlg, TvnvxEntbase_bien_rzra& symbol);

// ---- group dimensioning ------------------------------------------------------------

inline constexpr const char* MAKE_DIMS_CAPTION = "Модуль простановки размеров";
/// The refusals of a pair, each followed by the surfaces it names.
inline constexpr const char* MSG_MAKE_DIM_DIFF_DIRS =
    "Размер не создан: его поверхности лежат в разных направлениях расчета";
inline constexpr const char* MSG_MAKE_DIM_DIFF_DIRS_HINT =
    "Размер связывает только поверхности одного направления: выберите обрабатываемую поверхность среди доступных.";
inline constexpr const char* MSG_MAKE_DIM_DOUBLE = "Размер не создан: начало и конец размера — одна и та же поверхность";
inline constexpr const char* MSG_MAKE_DIM_DOUBLE_HINT = "Выберите другую обрабатываемую поверхность.";
inline constexpr const char* MSG_MAKE_DIM_BAD_INDEX = "ERROR DIM ind in SetOneDim";
/// The number of columns of the chosen-pairs check group.
inline constexpr int MAKE_DIMS_CHECK_COLUMNS = 13;
/// The type every dimension of the dialog starts with (linear).
inline constexpr int MAKE_DIMS_DIM_TYPE = 3;
/// The column index of the pair that carries the dimension type (no table column).
inline constexpr int MAKE_DIMS_TYPE_COLUMN = -11111;

/// One chosen pair: its check box, its index and nine (table column, text) pairs:
/// alias, first surface, second surface, name and nominal, upper and lower
/// deviation, allowance, grade and type; the sequence number apart.
struct MakeDims_Dim {
  std::int32_t CheckIndex = -1;
  std::int32_t DimNumber = -1;
  std::array<std::pair<std::int32_t, std::string>, 9> Pairs{};
  std::string Extra;
};

/// A chosen pair read back.
struct TMakeDimsValues {
  std::int32_t type = MAKE_DIMS_DIM_TYPE;
  std::string name, nr, kr, nom, bo, ho, zmin, it, extra;
};

struct TMakeDimsDialog {
  // ---- dialog state ----
  std::string OperAlias;
  std::vector<std::int32_t> Directions;
  std::int32_t LastIndex = -1;
  std::vector<MakeDims_Dim> Dims;

  // ---- controls ----
  /// The surface numbers, the items of both radio groups.
  std::vector<std::string> Items;
  int rgSurfNRIndex = -1, rgSurfKRIndex = -1;
  /// Which second surfaces may be chosen (same direction, not the first one).
  std::vector<bool> rgSurfKREnabled;
  std::string lbSurfNR = "0", lbSurfKR = "0";
  bool cbAskDimParams = false;
  /// One check box per chosen pair: its caption and its tick.
  std::vector<std::string> CheckCaptions;
  std::vector<bool> Checked;
  std::string edOperZmin, edOperIT;

  /// Shows the dimension editor modally (ui); without it the pair is made
  /// from the dialog's own values as if the box were not ticked.
  std::function<void(tables::TDimEditState&)> AskDimParams;
};

void Reset_MakeDims(TMakeDimsDialog& dlg, const std::string& alias);
/// Both radio groups get the numbers; the first number is chosen as the
/// start and the second as the end surface.
void Fill_MakeDims_Surfaces(TMakeDimsDialog& dlg, const std::vector<std::string>& numbers,
                            const std::vector<std::int32_t>& directions);
/// The allowance and grade fields, only where they are empty.
void Set_MakeDims_Oper_Defaults(TMakeDimsDialog& dlg, const std::string& zmin, const std::string& it);
/// The start surface chosen: only surfaces of its direction stay selectable as the end.
void rgSurfNRClick(TMakeDimsDialog& dlg);
void rgSurfKRClick(TMakeDimsDialog& dlg);
/// "Проставить размер": adds the chosen pair (ticked); false, after an error
/// message, for surfaces of different directions or the same surface twice.
bool bbMakeDimClick(TMakeDimsDialog& dlg);
/// The values of the pair at that index; false beyond the chosen pairs.
bool Get_Dim_From_MakeDims(const TMakeDimsDialog& dlg, int index, TMakeDimsValues& out);

}  // namespace vz::board
