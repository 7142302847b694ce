#pragma once
// The board's editing commands, without widgets: the make commands that
// start a pick of surface labels and prompt in the status line (the
// part-model frame finishes the pick and makes the entity), drawing a new
// surface on the drawing, the popup of an entity's label with its edit and
// erase items, group dimensioning, and stepping to the next or previous
// operation. The windows (the board window, the tool palette, the editors)
// bind their buttons here and show the dialogs through the hooks below.

#include "workbench/board/entity_dialogs.h"
#include "workbench/board/entity_popup.h"

#include <functional>
#include <string>

namespace vz::board {

class TKtmWindow;
class TvnvxSurfs_and_DimsOperFrame;
class TvnvxEntDim;

inline constexpr const char* MSG_IF_BAD_OPER_FRAME = "IfBadOperFrame";
inline constexpr const char* MSG_SURF_ONLY_ON_DRAWING = "Только на чертеже детали можно создать поверхность!";
inline constexpr const char* MSG_MAKE_DIMS_NOT_ENOUGH =
    "Групповая простановка размеров невозможна: на эскизе меньше двух поверхностей.";
inline constexpr const char* MSG_BAD_UNLOAD_DIM = "BAD UNLOAD DIM INDEX";
inline constexpr const char* MSG_PRINTER_STATUS = "if PageSetting_checkPrinterStatus()";
inline constexpr const char* KTM_MADE_FOLLOW_UP = "Графический объект создан на плато КТМ";
inline constexpr const char* PROMPT_FIRST_BASE_SURFACE = "Выберите идентификатор первой (базовой) поверхности";
inline constexpr const char* PROMPT_SYMBOL_SURFACE = "Выберите идентификатор поверхности для установки значка";
inline constexpr const char* PROMPT_XTO_SURFACE = "Выберите идентификатор поверхности ХТО/ПОКРЫТИЯ";
/// A runout made while the runout calculation is off: the calculation leaves it aside.
inline constexpr const char* MSG_RUNOUT_NOT_CALCULATED =
    "Расчет не учтет биение: учет отклонений расположения выключен (Параметры расчета)";
/// A treatment layer whose thickness was not given is not made.
inline constexpr const char* MSG_LAYER_NO_THICKNESS =
    "Слой ХТО не создан: не задана его толщина (положительное число в поле номинала). Строка слоя без толщины "
    "остановила бы расчет.";
inline constexpr const char* PROMPT_DRAW_SURFACE = "Нажмите Shit-Ctrl и левую кнопку мыши. Тяните линию...";
/// The dimension line's distance from its surfaces for a dimension made by group dimensioning.
inline constexpr float MAKE_DIMS_METRIX = 20.0f;

/// What the commands show modally; each returns false when the user cancels.
struct TKtmDialogs {
  std::function<bool(tables::TSurfEditState&)> SurfEdit;
  std::function<bool(tables::TDimEditState&)> DimEdit;
  std::function<bool(TBaseBienRzRaDialog&)> SymbolEdit;
  /// Group dimensioning: true when it closes with "Перенести на эскиз".
  std::function<bool(TMakeDimsDialog&)> MakeDims;
};

/// The popup menu of the entity labels as the commands see it.
struct TKtmPopupView {
  /// The menu shows these items.
  std::function<void(const TPopupItems&)> SetItems;
  /// The menu opens beside the label (after a pick).
  std::function<void(TEntityLabel&)> OpenAtLabel;
};

class TKtmActions {
 public:
  TKtmWindow* KTM_LinkedWindow = nullptr;
  bool PopupFilterOn = true;
  TvnvxSurfs_and_DimsOperFrame* KTM_ActionFrame = nullptr;
  /// The entity the popup was opened for.
  TvnvxEntity* KTM_PopupEntity = nullptr;
  TPopupItems PopupItems{};
  TKtmDialogs Dialogs;
  TKtmPopupView Popup;
  std::function<void()> ToggleToolPalette;
  std::function<void()> ShowConfig;
  /// The state of group dimensioning, kept between showings (typed values stay).
  TMakeDimsDialog MakeDims;

  void LinkTo_KTM_Form(TKtmWindow* window);
  /// True (with the message when a board exists) without a current frame;
  /// otherwise the action frame becomes the window's current frame.
  bool IfBadOperFrame();

  // ---- make commands ----
  void ac_MakeBienExecute();
  void ac_MakeTechBaseExecute();
  void ac_MakeDimExecute();
  void ac_MakeDim_XTO_COATExecute();
  /// A treatment layer just made asks its thickness in the dimension editor;
  /// false when the user gave none (a layer without one stops every
  /// calculation). Without an editor the layer keeps what it has.
  bool AskLayerThickness(TvnvxEntDim& layer);
  void ac_MakeRzRaExecute();
  void ac_MakeSurfExecute();
  void ac_MakeDimsExecute();

  // ---- popup of an entity label ----
  void ac_AnyEntitySelectExecute();
  /// The popup opening for a label: adapts the items (the popup-menu path);
  /// the label of an unregistered class gives no entity and keeps the items.
  void SetMenuItems_PopupMenu_KTM_via_EntityType(TEntityLabel* label);
  /// After a completed pick: the popup opens at the picked entity's label.
  void ac_PopupEntity_IDExecute_AfterPick();
  void ac_EntityEditExecute();
  void ac_EntityEraseExecute();
  /// The popup entity is going away: the commands forget it.
  void ForgetEntity(const TvnvxEntity* e);

  // ---- operations, palette, configuration, printer ----
  void ac_KTM_Next_Prev_Operation_Execute_Via_ActionTag(int tag);
  void ac_ToolBarExecute();
  void ac_KTM_configExecute();
  void acPageSetupDialogExecute() {}
  void acPrinterSetupDialogExecute();

 private:
  void startSurfacePick(board::TClassRef resultClass, std::int32_t argument, const char* prompt);
  void setItems(std::int32_t kind);
};

/// The one set of board commands of the run.
TKtmActions& KtmActions();
/// Back to the start state (tests).
void clearKtmActions();

}  // namespace vz::board
