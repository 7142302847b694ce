#pragma once
// What the options window adds to the binding of the options table: the two
// conversion hooks the binding applies on its way into and out of the
// window's controls (contour sequences split over their check box, copies and
// angle edits; the direction, tolerance-system and blank radio groups, each
// showing what the kernel does with the stored value; texts kept in code
// page 866), the enabling rules of the window's controls and the key
// filter of the surface-list memos. All of it works on the binding's
// control wrappers, so it is tested without a display.

#include "workbench/model/options_table.h"

#include <string>
#include <string_view>

namespace vz::model {

/// Component names of the options window that the hooks and rules reach.
inline constexpr std::string_view OPT_CONTOUR_SEQ_PREFIX = "CONTOUR_SEQ";
inline constexpr std::string_view OPT_SEQ_CHECK_PREFIX = "cb_CONTOUR_SEQ";
/// The mark of a switched-off contour sequence.
inline constexpr std::string_view OPT_SEQ_OFF_MARK = "**";

/// The window's control of that name among the bound form's components; null
/// when there is no form or no such control.
TOptionsControl* Find_Options_Component(std::string_view name);

/// Applied by the binding to a table value before it goes into a control.
std::string frm_PREPROC_LOAD_to_frmOPTION(const std::string& val, const std::string& CmpName);
/// Applied to a control's text or item index before it goes into the table.
std::string frm_PREPROC_UNLOAD_form_frmOPTION(const std::string& val, const std::string& CmpName);
/// Installs the two routines above as the binding's hooks.
void INIT_PREPROC_LOAD_and_UNLOAD_frm_all_Options();

namespace detail {
/// A stored contour sequence into its controls; returns the edit's text.
std::string SEQ_LOAD(const std::string& val, char n);
/// The edit's text with its check box, copies and angle into the stored form.
std::string SEQ_UNLOAD(const std::string& val, char n);
}  // namespace detail

// ---- enabling rules -----------------------------------------------------------

/// The runout controls: the panels follow PRINBIEN; within them the value
/// and the class of the part and of the blank follow their mode boxes.
struct TRunoutEnabling {
  bool Panels = false;
  bool DetValue = false;
  bool DetClass = false;
  bool ZagValue = false;
  bool ZagClass = false;
};
TRunoutEnabling Runout_Enabling(bool prinbien, bool detMode, bool zagMode);

// ---- the blank of the stage plan (PLAN_USETTRZAG) ----------------------------------

/// The items of the window's "Заготовка" radio group, in its order.
inline constexpr int ZAG_ITEM_FROM_TECHNOLOGY = 0;  ///< "Использовать ЗАГОТОВКУ из таблицы "Технология""
inline constexpr int ZAG_ITEM_SURFACE_LIST = 1;  ///< "Задать состав ЗАГОТОВКИ списком поверхностей"
/// What the stored values mean to the kernel's stage synthesis and its
/// calculation on the stages: 0 makes the blank from the part drawing (the
/// surfaces of zagSURFACES, or every surface of the part when the list is
/// empty); every other value takes the blank from the technology table.
inline constexpr std::string_view ZAG_STORED_FROM_TECHNOLOGY = "1";
inline constexpr std::string_view ZAG_STORED_SURFACE_LIST = "0";

/// Whether the kernel takes the blank from the technology table for the
/// stored value: every value but 0 (a text that is no integer too, which the
/// kernel reads as its default, 1). The one reading of the option on the
/// workbench's side: the window shows and stores by it.
bool Plan_Blank_From_Technology(std::string_view stored);
/// The item of the "Заготовка" radio group that says what the kernel does with the stored value.
int Zag_Item_Of_Stored(std::string_view stored);
/// The value the kernel reads as the chosen item.
std::string Zag_Stored_Of_Item(int item);

/// The blank's surface list is typed only with the surface-list item; the
/// button that makes the blank from the drawing only with the technology item.
struct TZagEnabling {
  bool Memo = false;
  bool MakeButton = false;
};
TZagEnabling Zag_Enabling(int planUseTtrZagIndex);

// ---- the limits of the spin edits ------------------------------------------------

/// The limits of one spin edit of the options window. The window builds its
/// spin edits from this table, and the load of a project holds every value
/// of these options to it, so that what the window shows is what the
/// kernel calculates with.
struct TOptionRange {
  std::string_view Section;
  std::string_view Key;
  double Min;
  double Max;
  double Step;   ///< 1 for the integer spin edits
  int Decimals;  ///< 0: an integer spin edit
};

inline constexpr TOptionRange OPTIONS_RANGES[] = {
    {"OPTIONS", "BIEN_DET_VALUE", 0, 10, 0.1, 1},  {"OPTIONS", "BIEN_ZAG_VALUE", 0, 10, 0.1, 1},
    {"OPTIONS", "BIEN_DET_BASE", 0, 199, 1, 0},    {"OPTIONS", "BIEN_ZAG_BASE", 0, 199, 1, 0},
    {"NOVARIL-TM", "GRCHEMEDECVALUE", 1, 3, 1, 0}, {"OPTIONS", "LGAUSS", 2, 7, 1, 0},
    {"OPTIONS", "ZKPR", 1, 1.3, 0.1, 1},           {"OPTIONS", "POGR", 0.5, 5, 0.1, 1},
    {"OPTIONS", "NOMFORMATSIZE", 1, 3, 1, 0},      {"NOVARIL-TM", "DIM_TXT", 1, 10, 0.5, 1},
    {"NOVARIL-TM", "DIM_LAY", 5, 25, 1, 0},
};

/// The limits of the option's spin edit; null for an option without one.
const TOptionRange* Option_Range(std::string_view Section, std::string_view Key);
/// A bound as the table stores it: the shortest text, "." as the point ("1.3", "0.5", "199").
std::string Option_Bound_Text(double bound);
/// "2..7", "1..1.3": the range as the user reads it.
std::string Option_Range_Text(const TOptionRange& range);

/// The key filter of the surface-list memos: backspace, blank, parentheses
/// and digits pass, "," "." ";" become ",", everything else gives 0 (swallowed).
char32_t MemoSurfList_KeyPress(char32_t key);

}  // namespace vz::model
