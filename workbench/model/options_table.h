#pragma once
// The options of a project: one static table of every option the workbench
// and the kernel know, with its section ("OPTIONS" or "NOVARIL-TM"), key,
// default and current value as text. The table is loaded from the project
// file's two option sections, saved back into them, written as the kernel's
// options file "VORTENA.OPT", and bound to the controls of the options window
// by component name = key. Other code reads or sets an option through its
// entry, usually through the index globals OPT_IND_<KEY>.
//
// Values are stored as they stand in the table: the project code page does
// not apply to them. The texts that may hold letters (FREEDOP, FREEDOP_ZAG,
// WORKSHOP, PARTNUMBER, TPDESIGNER and the memo options BIENBASELIST,
// zagSURFACES, NOTES) are kept in code page 866 by the options window.

#include "workbench/model/part_records.h"
#include "workbench/model/vorz_ini_file.h"
#include "workbench/os/state_slot.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vz::model {

// ---- the table ------------------------------------------------------------------

inline constexpr std::uint8_t OPT_KIND_INT = 0;     ///< integer (also 0/1 switches)
inline constexpr std::uint8_t OPT_KIND_REAL = 1;    ///< real
inline constexpr std::uint8_t OPT_KIND_TEXT = 2;    ///< text
inline constexpr std::uint8_t OPT_KIND_NONE = 255;  ///< only in the empty entry

inline constexpr std::string_view OPT_SECTION_OPTIONS = "OPTIONS";
inline constexpr std::string_view OPT_SECTION_NOVARIL = "NOVARIL-TM";
/// Section, key and default of the end entry.
inline constexpr std::string_view OPT_END_MARK = "NUL";
/// The value of an entry that has not been loaded yet.
inline constexpr std::string_view OPT_NOT_LOADED = "*";

/// One option.
struct TvnvxOPTION {
  TMmodelstring30 Section;            ///< "OPTIONS", "NOVARIL-TM", or "NUL" in the end entry
  TMmodelstring30 Key;                ///< key in the section; also the name of the bound control
  TMmodelstring DefValue;             ///< default as text
  std::string Value;                  ///< current value; "*" = not loaded yet
  std::uint8_t Kind = OPT_KIND_NONE;  ///< 0 integer, 1 real, 2 text
  std::string ControlClass;           ///< class of the control meant to show it (empty: none)
  TMmodelstring30 GroupName;          ///< check-group control showing a run of options (empty throughout)
  bool operator==(const TvnvxOPTION&) const = default;
};
using TvnvxOPTIONS = std::vector<TvnvxOPTION>;

/// The rows of the table as the program ships them.
struct TvnvxOPTIONDef {
  std::string_view Section;
  std::string_view Key;
  std::string_view DefValue;
  std::uint8_t Kind;
  std::string_view ControlClass;
};

inline constexpr int OPTIONS_COUNT = 85;  ///< entries, the end entry included
inline constexpr TvnvxOPTIONDef OPTIONS_DEFS[OPTIONS_COUNT] = {
    {"OPTIONS", "SYSTEMVERSION", "VORTENA-Z-u Мирсел (MIRSEL)", 2, ""},  // 0
    {"NOVARIL-TM", "ETPNUM", "3", 0, ""},                                // 1
    {"OPTIONS", "TABTKR", "13", 2, ""},                                  // 2
    {"OPTIONS", "ERROROFF", "0", 0, ""},                                 // 3
    {"OPTIONS", "CALCMODEINFO", "", 2, ""},                              // 4
    {"OPTIONS", "CALCMODEOPERS", "", 2, ""},                             // 5
    {"NOVARIL-TM", "NOVARIL-TM_cmd", "-1", 0, ""},                       // 6
    {"OPTIONS", "DETAIL_3D_TYPE", "1", 0, "TCheckBox"},                  // 7
    {"OPTIONS", "ISO_OCT", "0", 0, "TRadioGroup"},                       // 8
    {"OPTIONS", "FREEDOP", "10", 2, "TComboBox"},                        // 9
    {"OPTIONS", "FREEDOP_ZAG", "14", 2, "TComboBox"},                    // 10
    {"OPTIONS", "NOMDIR", "-1", 0, "TRadioGroup"},                       // 11
    {"OPTIONS", "BIEN_ZAG", "12", 0, "TSpinEdit"},                       // 12
    {"OPTIONS", "PRINBIEN", "0", 0, "TCheckBox"},                        // 13
    {"OPTIONS", "BIEN_DET_MODE", "0", 0, "TCheckBox"},                   // 14
    {"OPTIONS", "BIEN_DET_VALUE", "0.5", 1, "TFloatSpinEdit"},           // 15
    {"OPTIONS", "BIEN_DET_CLASS_HKL", "2", 0, "TRadioGroup"},            // 16
    {"OPTIONS", "BIEN_DET_BASE", "0", 0, "TSpinEdit"},                   // 17
    {"OPTIONS", "BIEN_ZAG_MODE", "0", 0, "TCheckBox"},                   // 18
    {"OPTIONS", "BIEN_ZAG_VALUE", "1.0", 1, "TFloatSpinEdit"},           // 19
    {"OPTIONS", "BIEN_ZAG_CLASS_HKL", "1", 0, "TRadioGroup"},            // 20
    {"OPTIONS", "BIEN_ZAG_BASE", "0", 0, "TSpinEdit"},                   // 21
    {"OPTIONS", "BIEN_PATRON_CLASS", "3", 0, "TRadioGroup"},             // 22
    {"OPTIONS", "AUTOGENERBIENBASE", "0", 0, "TCheckBox"},               // 23
    {"OPTIONS", "BIENBASELIST", "", 2, "TMemo"},                         // 24
    {"OPTIONS", "LGAUSS", "5", 0, "TSpinEdit"},                          // 25
    {"OPTIONS", "ZKPR", "1.0", 1, "TFloatSpinEdit"},                     // 26
    {"OPTIONS", "POGR", "0.50", 1, "TFloatSpinEdit"},                    // 27
    {"OPTIONS", "APROXDOP", "0", 0, "TCheckBox"},                        // 28
    {"OPTIONS", "APROXNOM", "0", 0, "TCheckBox"},                        // 29
    {"OPTIONS", "NOMFORMATSIZE", "3", 0, "TSpinEdit"},                   // 30
    {"OPTIONS", "USEGRIDZMINVALUE", "1", 0, "TCheckBox"},                // 31
    {"OPTIONS", "IMPORTTTR", "0", 0, "TCheckBox"},                       // 32
    {"OPTIONS", "NOTPRINWARNLEVEL", "", 2, "TCheckGroup"},               // 33
    {"OPTIONS", "PRINDAN", "1", 0, "TCheckGroup"},                       // 34
    {"OPTIONS", "PRINCHEM", "0", 0, "TCheckGroup"},                      // 35
    {"OPTIONS", "PRINEQV", "0", 0, "TCheckBox"},                         // 36
    {"OPTIONS", "PRININFO", "0", 0, "TCheckBox"},                        // 37
    {"OPTIONS", "PRINWARN", "1", 0, "TCheckBox"},                        // 38
    {"OPTIONS", "PRINCONTR", "0", 0, "TRadioButton"},                    // 39
    {"OPTIONS", "PRINPARAMS", "0", 0, "TRadioButton"},                   // 40
    {"NOVARIL-TM", "PRINNOTES", "0", 0, "TRadioButton"},                 // 41
    {"NOVARIL-TM", "NOTES", "Notes", 2, "TRichMemo"},                    // 42
    {"OPTIONS", "WORKSHOP", "", 2, "TLabeledEdit"},                      // 43
    {"OPTIONS", "PARTNUMBER", "", 2, "TLabeledEdit"},                    // 44
    {"OPTIONS", "TPDESIGNER", "", 2, "TLabeledEdit"},                    // 45
    {"OPTIONS", "OPTFL", "3,6", 2, "TCheckGroup"},                       // 46
    {"NOVARIL-TM", "CONTOUR_MAKE", "0", 0, "TCheckBox"},                 // 47
    {"NOVARIL-TM", "CONTOURASLIST", "0", 0, "TCheckBox"},                // 48
    {"NOVARIL-TM", "CONTOUR_SEQ0", "", 2, "TEdit"},                      // 49
    {"NOVARIL-TM", "CONTOUR_SEQ1", "", 2, "TEdit"},                      // 50
    {"NOVARIL-TM", "CONTOUR_SEQ2", "", 2, "TEdit"},                      // 51
    {"NOVARIL-TM", "CONTOUR_SEQ3", "", 2, "TEdit"},                      // 52
    {"NOVARIL-TM", "CONTOUR_SEQ4", "", 2, "TEdit"},                      // 53
    {"NOVARIL-TM", "DIM_MAKE", "1", 0, "TCheckBox"},                     // 54
    {"NOVARIL-TM", "DIM_MODE", "1", 0, "TCheckBox"},                     // 55
    {"NOVARIL-TM", "DIM_EXT", "1", 0, "TCheckBox"},                      // 56
    {"NOVARIL-TM", "DIM_OVR", "1", 0, "TCheckBox"},                      // 57
    {"NOVARIL-TM", "DIM_TXT", "1", 1, "TFloatSpinEdit"},                 // 58
    {"NOVARIL-TM", "DIM_LAY", "7", 0, "TSpinEdit"},                      // 59
    {"NOVARIL-TM", "PLAN_USETTRZAG", "0", 0, "TCheckBox"},               // 60
    {"NOVARIL-TM", "zagSURFACES", "", 2, "TMemo"},                       // 61
    {"NOVARIL-TM", "PLAN_DRAW", "0", 0, "TCheckBox"},                    // 62
    {"NOVARIL-TM", "KTM_CALC0_DRAW", "0", 0, "TCheckBox"},               // 63
    {"NOVARIL-TM", "OPENSCAD_SHOWAFTERCALC", "0", 0, "TCheckBox"},       // 64
    {"NOVARIL-TM", "KTM_SHOWAFTERCALC", "1", 0, "TCheckBox"},            // 65
    {"NOVARIL-TM", "GS_USESURFCOORDS", "1", 0, "TCheckBox"},             // 66
    {"NOVARIL-TM", "GS_SELTAMODEABLE", "1", 0, "TCheckBox"},             // 67
    {"NOVARIL-TM", "GS_USESURFEXTGEOM", "1", 0, "TCheckBox"},            // 68
    {"NOVARIL-TM", "GS_SURFNODUPLICAT", "0", 0, "TCheckBox"},            // 69
    {"NOVARIL-TM", "GS_SURFNOLINKDIMFRAME", "0", 0, "TCheckBox"},        // 70
    {"NOVARIL-TM", "GS_CHECKOPERUSTANOV", "0", 0, "TCheckBox"},          // 71
    {"NOVARIL-TM", "CANVASDECVALUE", "0", 0, ""},                        // 72
    {"NOVARIL-TM", "GRCHEMEDECVALUE", "1", 0, ""},                       // 73
    {"NOVARIL-TM", "PAGEANDPICTURESLAYOUT", "A4P11", 2, ""},             // 74
    {"NOVARIL-TM", "MAXDWGBACKUP", "0", 0, ""},                          // 75
    {"NOVARIL-TM", "USEPROJECTDWT", "0", 0, ""},                         // 76
    {"NOVARIL-TM", "PROJECTDWTFILE", "0", 2, ""},                        // 77
    {"NOVARIL-TM", "KTMENTITYCOLOR", "", 2, ""},                         // 78
    {"NOVARIL-TM", "KTMENTITYSIZE", "", 2, ""},                          // 79
    {"NOVARIL-TM", "KTMDRAWDETAILLINES", "1", 2, ""},                    // 80
    {"NOVARIL-TM", "KTMDRAWTMARDIAMDIMSMODE", "0", 2, ""},               // 81
    {"NOVARIL-TM", "TOPOLOGY_CONTROL", "0", 0, "TCheckBox"},             // 82
    {"OPTIONS", "DEBUG_PRN", "0", 0, ""},                                // 83
    {"NUL", "NUL", "NUL", 0, ""},                                        // 84
};

/// The result of a look-up that finds nothing.
inline const TvnvxOPTION EMPTY_OPTION{};

/// A fresh table: every value "*", except TABTKR "13" and ERROROFF "0".
TvnvxOPTIONS Make_Options_Table();

/// At program start: builds OPTIONS_ControlClassList, sets every OPT_IND_<KEY>
/// and puts the product version text into SYSTEMVERSION.
void Init_Options_At_Program_Start();
/// Back to the state before program start (tests).
void Reset_Options_State();

// ---- look-ups ---------------------------------------------------------------------

std::string GetOptionDefValue(std::string_view section, std::string_view keyName, const TvnvxOPTIONS& defOPTIONS);
/// Index of the first entry with that section and key (exact comparison); -1 when none.
std::int32_t Get_Option_Index(std::string_view Section, std::string_view Key, const TvnvxOPTIONS& Table);
TvnvxOPTION Get_Option_Record(std::string_view Section, std::string_view Key, const TvnvxOPTIONS& Table);
/// A copy of entry Index (the empty entry outside the table).
TvnvxOPTION Get_Option_Record_By_Index(std::int32_t Index, const TvnvxOPTIONS& Table);
/// Index of Key in "OPTIONS" (resp. "NOVARIL-TM") of vnvxOPTIONS; -1 after a
/// message when it is missing.
std::int32_t Get_OPTIONS_Key_Index(std::string_view Key);
std::int32_t Get_NOVARIL_Key_Index(std::string_view Key);
/// The grades of free dimensions: list 0 (ISO; also for a negative System) or 1 (OCT).
std::vector<std::string> Get_FREEDOP_Values(std::int32_t System);

/// The value of entry Index of vnvxOPTIONS (empty outside the table).
std::string Option_Value(std::int32_t Index);
/// Sets the value of entry Index of vnvxOPTIONS (nothing outside the table).
void Set_Option_Value(std::int32_t Index, std::string Value);

// ---- switches ------------------------------------------------------------------------

std::string RetOne_or_Zerro(bool flag);
/// The value differs from "0" (so an empty value counts as true).
bool Option_Is_Not_Zero(std::string_view Value);

// ---- the board's options ---------------------------------------------------------------

/// The board's colour and size sets as option texts. The board installs
/// them; while none is installed the texts pass through unchanged.
struct TBoardOptionHooks {
  os::Hook<void(const std::string& text)> SetColorSet;  ///< after a load
  os::Hook<void(const std::string& text)> SetSizeSet;
  os::Hook<std::string()> GetColorSet;  ///< before a save
  os::Hook<std::string()> GetSizeSet;
  bool operator==(const TBoardOptionHooks&) const = default;
};

// ---- loading and saving -------------------------------------------------------------------

void Reset_Options_To_Defaults(TvnvxOPTIONS& Table);
/// Loads one section; returns the number of its key=value lines (unknown keys included).
std::int32_t Load_Options_Section_From_Ini(const vz::os::IniFile& Ini, std::string_view Section, TvnvxOPTIONS& Table);
/// Resets, loads "OPTIONS" then "NOVARIL-TM", applies the board options;
/// returns the sum of the two line counts (below 1: a file without options).
/// What it took otherwise than the file writes it, and the options that took
/// their defaults because a file that ends in its option sections lacks
/// them, are logged as warnings and kept in Last_Options_Load_Report.
std::int32_t Load_Options_From_Ini(const vz::os::IniFile& Ini, TvnvxOPTIONS& Table);

// ---- what a load tells ------------------------------------------------------------------

/// A value of the file that the load took otherwise than it is written: a
/// number written with a decimal comma ("ZKPR=1,3" is 1.3), a number outside
/// the limits of its spin edit in the options window (the nearest limit is
/// taken: the window could show nothing else, and the user then sees the
/// value the kernel calculates with), a value that is no number (its default
/// is taken).
struct TOptionLoadNote {
  std::string Section;
  std::string Key;
  std::string Written;  ///< as the file holds it
  std::string Taken;    ///< what the table took
  std::string Text;     ///< the sentence for the user: the option, what is written, what is taken
  bool operator==(const TOptionLoadNote&) const = default;
};

/// What the last Load_Options_From_Ini had to tell.
struct TOptionsLoadReport {
  std::string File;
  std::vector<TOptionLoadNote> Values;
  /// The file's last section is an option section and options of the table
  /// are missing from it: the options that took their defaults
  /// ("section/key") and the sentence. When the file ends inside that section
  /// (its own last option missing), also the section
  /// as the file names it and the last line that holds anything; a whole
  /// file's sentence says only that the options are missing.
  std::string CutSection;
  int CutLine = 0;
  std::vector<std::string> Defaulted;
  std::string CutText;
  bool empty() const { return Values.empty() && CutText.empty(); }
  bool operator==(const TOptionsLoadReport&) const = default;
};

const TOptionsLoadReport& Last_Options_Load_Report();
/// The warning of a project's open: the file, every sentence of the report
/// on a line of its own, and what to do; empty for an empty report.
std::string Options_Load_Warning(const TOptionsLoadReport& Report);
/// Rewrites one section in table order; returns the number of entries of the
/// table. Sorted (keys alphabetically) is never asked for.
std::int32_t Save_Options_Section_To_Ini(vz::os::IniFile& Ini, std::string_view Section, const TvnvxOPTIONS& Table,
                                         bool Sorted = false);
/// Collects the board options, saves both sections, then the version and
/// project-name keys; returns the sum of the two section results.
std::int32_t Save_Options_To_Ini(vz::os::IniFile& Ini, TvnvxOPTIONS& Table);
/// The text of a real option as the kernel's options file gets it. The
/// kernel reads a real by its own rule (a text without "." gets ".0" after
/// it, and only its first 20 characters count), so a number that the table
/// reads one way could reach it as another: "12e-1" is no number to it at
/// all (its default is taken), a number behind 20 leading zeros is cut. Such
/// a text is given in the shortest form the kernel reads as the float the
/// table reads: of its shortest digits in the plain, the fixed and the
/// exponent form with a point, the shortest the kernel reads so ("1.2" for
/// "12e-1", "5" for "50e-1", "1.0e-5" for "1e-5", "1.0e30" where the fixed
/// digits are too long for it). Every other text goes as written, the texts
/// that are no number included (the load settles those).
std::string kernelRealOptionText(const std::string& written);

/// Writes a complete options file (the kernel's "VORTENA.OPT" or another);
/// false when it cannot be opened for writing or a write failed (`error`
/// then gets the reason, naming the file, and the caller says it: no box
/// is shown then). Its reals are in the form the kernel reads as the
/// table's numbers (kernelRealOptionText); the table keeps the user's texts.
bool Write_Options_To_Ini_File(const std::string& FileName, TvnvxOPTIONS& Table, std::string* error = nullptr);

// ---- binding to the controls of a form -------------------------------------------------------

/// What the binding needs of one control of the options window. The window
/// wraps its widgets in these; the binding itself knows no widget set.
/// The text of a control by class: the text (TEdit, TLabeledEdit, TComboBox,
/// TMemo/TRichMemo without line breaks), the item index (TRadioGroup), "1" or
/// "0" (TCheckBox, TRadioButton), the integer (TSpinEdit), the real
/// (TFloatSpinEdit).
class TOptionsControl {
 public:
  virtual ~TOptionsControl() = default;
  virtual std::string Name() const = 0;
  virtual std::string ClassName() const = 0;
  virtual std::string GetText() const = 0;
  virtual void SetText(const std::string& text) = 0;
  /// Memos: whether the memo accepts line breaks, and its lines.
  virtual bool WantReturns() const { return false; }
  virtual std::vector<std::string> GetLines() const { return {}; }
  virtual void SetLines(const std::vector<std::string>&) {}
  /// Check groups: the items and their ticks.
  virtual int ItemCount() const { return 0; }
  virtual bool ItemChecked(int) const { return false; }
  virtual void SetItemChecked(int, bool) {}
};

/// What a bound control was given by the last load: the stored value and
/// the value the control gives back while nobody has touched it. A value
/// that no control can show exactly (a tolerance system the kernel reads as
/// ISO, a base the spin edit cannot reach, "0.50" shown as 0.5, a contour
/// sequence without its copies and angle) would otherwise be rewritten by
/// merely opening and closing the window.
struct TOptionsLoadedValue {
  std::string Stored;
  std::string Untouched;
  bool operator==(const TOptionsLoadedValue&) const = default;
};

/// A form: the controls it owns, in component order, and what the binding
/// loaded into them (by section and component name).
struct TOptionsForm {
  std::vector<TOptionsControl*> Components;
  std::map<std::string, TOptionsLoadedValue> Loaded = {};
};

/// Replaceable routines (value, component name) -> value; none at start.
using TOptionsHook = os::Hook<std::string(const std::string& value, const std::string& componentName)>;

/// The value a check group stores for its first item: 1 for the optimisation
/// switches (item "k." is switch k, as the kernel reads it), 0 for every
/// other group (the item's index).
int CheckGroup_First_Item_Value(std::string_view ComponentName);

/// The section's values into the form's controls; remembers, per control,
/// the value it was loaded from and what it gives back untouched.
void Load_Project_Options_To_GUI_Form(std::string_view Section, TOptionsForm& Form, const TvnvxOPTIONS& Table);
/// The controls' values into the section. A control that still gives back
/// what it gave right after the last load writes the value it was loaded
/// from, so that a look at the window changes no stored value.
void UnLoad_Project_Options_To_GUI_Form(std::string_view Section, TOptionsForm& Form, TvnvxOPTIONS& Table);
void Set_Options_GUI_Form(TOptionsForm* Form);
TOptionsForm* Get_Options_GUI_Form();

}  // namespace vz::model
