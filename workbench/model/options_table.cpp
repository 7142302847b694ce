/*
 * Holds the option table and moves its values between three places: memory, the project's INI file
 * and the controls of the options window. The table is built from OPTIONS_DEFS, and a start-up
 * pass then looks up the entry indexes kept in modelState(). Loading puts every entry at its
 * default first, lays the file's settled values over that, and gathers a report of what was
 * changed or missing. Saving takes the board settings back into the table before it writes both
 * sections. The form must be loaded before it is unloaded if untouched controls are to give back
 * their stored text.
 */
#include "workbench/model/options_table.h"

#include "kernel/frame/ini_value.h"
#include "workbench/model/cell_checks_nominal.h"
#include "workbench/model/int_index.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/options_dialog.h"
#include "workbench/model/project_file_faults.h"
#include "workbench/model/project_files.h"
#include "workbench/model/quoted_text.h"
#include "workbench/os/codepage.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/ini_file.h"
#include "workbench/os/log.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>

namespace vz::model {

// Entries follow the order of OPTIONS_DEFS. Saving keeps that order and noteMissingOptions relies
// on it to recognise a cut file. Value starts as the OPT_NOT_LOADED mark, so an entry that has not
// been read yet can be told from one holding a default.
TvnvxOPTIONS Make_Options_Table() {
  TvnvxOPTIONS t;
  t.reserve(OPTIONS_COUNT);
  for (const TvnvxOPTIONDef& d : OPTIONS_DEFS) {
    TvnvxOPTION o;
    o.Section = d.Section;
    o.Key = d.Key;
    o.DefValue = d.DefValue;
    o.Value = std::string(OPT_NOT_LOADED);
    o.Kind = d.Kind;
    o.ControlClass = std::string(d.ControlClass);
    t.push_back(std::move(o));
  }
  // The two values the kernel needs before any project is loaded.
  for (TvnvxOPTION& o : t) {
    // The match is on the key alone, whatever the section.
    if (o.Key == "TABTKR") o.Value = "13";
    if (o.Key == "ERROROFF") o.Value = "0";
  }
  return t;
}

namespace {

/// The index globals and the entries they belong to.
struct IndexBinding {
  std::string_view Section;
  std::string_view Key;
  // A pointer to member, so one loop can set or reset the index fields through
  // modelState().*b.Index.
  std::int32_t ModelState::*Index;
};
// A row added here is enough for its index to be looked up at program start and put back to
// NOT_FOUND on reset. A row whose section is not OPTIONS is looked up in the NOVARIL section.
const IndexBinding kIndexBindings[] = {
    {"OPTIONS", "SYSTEMVERSION", &ModelState::OPT_IND_SYSTEMVERSION},
    {"NOVARIL-TM", "ETPNUM", &ModelState::OPT_IND_ETPNUM},
    {"OPTIONS", "ERROROFF", &ModelState::OPT_IND_ERROROFF},
    {"OPTIONS", "CALCMODEINFO", &ModelState::OPT_IND_CALCMODEINFO},
    {"OPTIONS", "CALCMODEOPERS", &ModelState::OPT_IND_CALCMODEOPERS},
    {"NOVARIL-TM", "NOVARIL-TM_cmd", &ModelState::OPT_IND_NOVARIL_TM_cmd},
    {"OPTIONS", "DETAIL_3D_TYPE", &ModelState::OPT_IND_DETAIL_3D_TYPE},
    {"OPTIONS", "ISO_OCT", &ModelState::OPT_IND_ISO_OCT},
    {"OPTIONS", "FREEDOP", &ModelState::OPT_IND_FREEDOP},
    {"OPTIONS", "FREEDOP_ZAG", &ModelState::OPT_IND_FREEDOP_ZAG},
    {"OPTIONS", "NOMDIR", &ModelState::OPT_IND_NOMDIR},
    {"OPTIONS", "BIEN_ZAG", &ModelState::OPT_IND_BIEN_ZAG},
    {"OPTIONS", "PRINBIEN", &ModelState::OPT_IND_PRINBIEN},
    {"OPTIONS", "BIEN_DET_MODE", &ModelState::OPT_IND_BIEN_DET_MODE},
    {"OPTIONS", "BIEN_DET_VALUE", &ModelState::OPT_IND_BIEN_DET_VALUE},
    {"OPTIONS", "BIEN_DET_CLASS_HKL", &ModelState::OPT_IND_BIEN_DET_CLASS_HKL},
    {"OPTIONS", "BIEN_DET_BASE", &ModelState::OPT_IND_BIEN_DET_BASE},
    {"OPTIONS", "BIEN_ZAG_MODE", &ModelState::OPT_IND_BIEN_ZAG_MODE},
    {"OPTIONS", "BIEN_ZAG_VALUE", &ModelState::OPT_IND_BIEN_ZAG_VALUE},
    {"OPTIONS", "BIEN_ZAG_CLASS_HKL", &ModelState::OPT_IND_BIEN_ZAG_CLASS_HKL},
    {"OPTIONS", "BIEN_ZAG_BASE", &ModelState::OPT_IND_BIEN_ZAG_BASE},
    {"OPTIONS", "BIEN_PATRON_CLASS", &ModelState::OPT_IND_BIEN_PATRON_CLASS},
    {"OPTIONS", "AUTOGENERBIENBASE", &ModelState::OPT_IND_AUTOGENERBIENBASE},
    {"OPTIONS", "BIENBASELIST", &ModelState::OPT_IND_BIENBASELIST},
    {"OPTIONS", "LGAUSS", &ModelState::OPT_IND_LGAUSS},
    {"OPTIONS", "ZKPR", &ModelState::OPT_IND_ZKPR},
    {"OPTIONS", "POGR", &ModelState::OPT_IND_POGR},
    {"OPTIONS", "APROXDOP", &ModelState::OPT_IND_APROXDOP},
    {"OPTIONS", "APROXNOM", &ModelState::OPT_IND_APROXNOM},
    {"OPTIONS", "NOMFORMATSIZE", &ModelState::OPT_IND_NOMFORMATSIZE},
    {"OPTIONS", "USEGRIDZMINVALUE", &ModelState::OPT_IND_USEGRIDZMINVALUE},
    {"OPTIONS", "IMPORTTTR", &ModelState::OPT_IND_IMPORTTTR},
    {"OPTIONS", "NOTPRINWARNLEVEL", &ModelState::OPT_IND_NOTPRINWARNLEVEL},
    {"OPTIONS", "PRINDAN", &ModelState::OPT_IND_PRINDAN},
    {"OPTIONS", "PRINCHEM", &ModelState::OPT_IND_PRINCHEM},
    {"OPTIONS", "PRINEQV", &ModelState::OPT_IND_PRINEQV},
    {"OPTIONS", "PRININFO", &ModelState::OPT_IND_PRININFO},
    {"OPTIONS", "PRINWARN", &ModelState::OPT_IND_PRINWARN},
    {"OPTIONS", "PRINCONTR", &ModelState::OPT_IND_PRINCONTR},
    {"OPTIONS", "PRINPARAMS", &ModelState::OPT_IND_PRINPARAMS},
    {"NOVARIL-TM", "PRINNOTES", &ModelState::OPT_IND_PRINNOTES},
    {"NOVARIL-TM", "NOTES", &ModelState::OPT_IND_NOTES},
    {"OPTIONS", "WORKSHOP", &ModelState::OPT_IND_WORKSHOP},
    {"OPTIONS", "PARTNUMBER", &ModelState::OPT_IND_PARTNUMBER},
    {"OPTIONS", "TPDESIGNER", &ModelState::OPT_IND_TPDESIGNER},
    {"OPTIONS", "OPTFL", &ModelState::OPT_IND_OPTFL},
    {"NOVARIL-TM", "CONTOUR_MAKE", &ModelState::OPT_IND_CONTOUR_MAKE},
    {"NOVARIL-TM", "CONTOURASLIST", &ModelState::OPT_IND_CONTOURASLIST},
    {"NOVARIL-TM", "CONTOUR_SEQ0", &ModelState::OPT_IND_CONTOUR_SEQ0},
    {"NOVARIL-TM", "CONTOUR_SEQ1", &ModelState::OPT_IND_CONTOUR_SEQ1},
    {"NOVARIL-TM", "CONTOUR_SEQ2", &ModelState::OPT_IND_CONTOUR_SEQ2},
    {"NOVARIL-TM", "CONTOUR_SEQ3", &ModelState::OPT_IND_CONTOUR_SEQ3},
    {"NOVARIL-TM", "CONTOUR_SEQ4", &ModelState::OPT_IND_CONTOUR_SEQ4},
    {"NOVARIL-TM", "DIM_MAKE", &ModelState::OPT_IND_DIM_MAKE},
    {"NOVARIL-TM", "DIM_MODE", &ModelState::OPT_IND_DIM_MODE},
    {"NOVARIL-TM", "DIM_EXT", &ModelState::OPT_IND_DIM_EXT},
    {"NOVARIL-TM", "DIM_OVR", &ModelState::OPT_IND_DIM_OVR},
    {"NOVARIL-TM", "DIM_TXT", &ModelState::OPT_IND_DIM_TXT},
    {"NOVARIL-TM", "DIM_LAY", &ModelState::OPT_IND_DIM_LAY},
    {"NOVARIL-TM", "PLAN_USETTRZAG", &ModelState::OPT_IND_PLAN_USETTRZAG},
    {"NOVARIL-TM", "zagSURFACES", &ModelState::OPT_IND_zagSURFACES},
    {"NOVARIL-TM", "PLAN_DRAW", &ModelState::OPT_IND_PLAN_DRAW},
    {"NOVARIL-TM", "KTM_CALC0_DRAW", &ModelState::OPT_IND_KTM_CALC0_DRAW},
    {"NOVARIL-TM", "OPENSCAD_SHOWAFTERCALC", &ModelState::OPT_IND_OPENSCAD_SHOWAFTERCALC},
    {"NOVARIL-TM", "KTM_SHOWAFTERCALC", &ModelState::OPT_IND_KTM_SHOWAFTERCALC},
    {"NOVARIL-TM", "GS_USESURFCOORDS", &ModelState::OPT_IND_GS_USESURFCOORDS},
    {"NOVARIL-TM", "GS_SELTAMODEABLE", &ModelState::OPT_IND_GS_SELTAMODEABLE},
    {"NOVARIL-TM", "GS_USESURFEXTGEOM", &ModelState::OPT_IND_GS_USESURFEXTGEOM},
    {"NOVARIL-TM", "GS_SURFNODUPLICAT", &ModelState::OPT_IND_GS_SURFNODUPLICAT},
    {"NOVARIL-TM", "GS_SURFNOLINKDIMFRAME", &ModelState::OPT_IND_GS_SURFNOLINKDIMFRAME},
    {"NOVARIL-TM", "GS_CHECKOPERUSTANOV", &ModelState::OPT_IND_GS_CHECKOPERUSTANOV},
    {"NOVARIL-TM", "CANVASDECVALUE", &ModelState::OPT_IND_CANVASDECVALUE},
    {"NOVARIL-TM", "GRCHEMEDECVALUE", &ModelState::OPT_IND_GRCHEMEDECVALUE},
    {"NOVARIL-TM", "PAGEANDPICTURESLAYOUT", &ModelState::OPT_IND_PAGEANDPICTURESLAYOUT},
    {"NOVARIL-TM", "MAXDWGBACKUP", &ModelState::OPT_IND_MAXDWGBACKUP},
    {"NOVARIL-TM", "USEPROJECTDWT", &ModelState::OPT_IND_USEPROJECTDWT},
    {"NOVARIL-TM", "PROJECTDWTFILE", &ModelState::OPT_IND_PROJECTDWTFILE},
    {"NOVARIL-TM", "KTMENTITYCOLOR", &ModelState::OPT_IND_KTMENTITYCOLOR},
    {"NOVARIL-TM", "KTMENTITYSIZE", &ModelState::OPT_IND_KTMENTITYSIZE},
    {"NOVARIL-TM", "KTMDRAWDETAILLINES", &ModelState::OPT_IND_KTMDRAWDETAILLINES},
    {"NOVARIL-TM", "KTMDRAWTMARDIAMDIMSMODE", &ModelState::OPT_IND_KTMDRAWTMARDIAMDIMSMODE},
    {"NOVARIL-TM", "TOPOLOGY_CONTROL", &ModelState::OPT_IND_TOPOLOGY_CONTROL},
    {"OPTIONS", "DEBUG_PRN", &ModelState::OPT_IND_DEBUG_PRN},
};

// One report for the whole process, created at first use. Load_Options_From_Ini refills it and
// Reset_Options_State clears it.
TOptionsLoadReport& lastLoadReport() {
  static TOptionsLoadReport report;
  return report;
}

// Kept as text because the second list mixes plain numbers with lettered grades such as "3а".
const std::vector<std::string> kFreedopISO = {"5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17"};
const std::vector<std::string> kFreedopOCT = {"1", "2", "2а", "3", "3а", "4", "5", "7", "8", "9", "10"};

// Searches the live table in modelState(), so that table must be filled first. A miss is both
// shown and logged and gives -1; showName serves only the messages.
std::int32_t sectionKeyIndex(std::string_view section, std::string_view key, std::string_view showName) {
  const std::int32_t i = Get_Option_Index(section, key, modelState().vnvxOPTIONS);
  if (i >= 0) return i;
  vz::os::ShowMessage_and_LOG("ERROR _Get_sec_\"" + std::string(showName) + "\"_Index: " + std::string(key));
  vz::os::logLine("{ERR}_Get_sec_\"" + std::string(showName) + "\"_Index ERROR: " + std::string(key));
  return -1;
}

// Ignores the section: if both sections hold the key, the entry that stands earlier in the table
// wins.
std::int32_t indexOf(const TvnvxOPTIONS& t, std::string_view key) {
  for (std::size_t i = 0; i < t.size(); ++i)
    if (t[i].Key == key) return static_cast<std::int32_t>(i);
  return -1;
}

// A missing key gives empty text. Option_Is_Not_Zero takes empty text as true, so a switch the
// table lacks reads as on.
std::string valueOfKey(const TvnvxOPTIONS& t, std::string_view key) {
  const std::int32_t i = indexOf(t, key);
  return i < 0 ? std::string() : at(t, i).Value;
}

// A key the table lacks is passed over without a message.
void setValueOfKey(TvnvxOPTIONS& t, std::string_view key, std::string value) {
  const std::int32_t i = indexOf(t, key);
  if (i >= 0) at(t, i).Value = std::move(value);
}

/// The value as the control takes it: the value, else the default, else 0.
std::int32_t intOrDefault(const std::string& v, const TvnvxOPTION& o) {
  if (auto x = parseInt32(v)) return *x;
  if (auto x = parseInt32(o.DefValue.str())) return *x;
  return 0;
}

// The same order of fallbacks as intOrDefault, for real values.
double realOrDefault(const std::string& v, const TvnvxOPTION& o) {
  if (auto x = parseReal(v)) return *x;
  if (auto x = parseReal(o.DefValue.str())) return *x;
  return 0.0;
}

/// Shortest general form with up to 15 significant digits, "." as point.
std::string realText(double v) {
  // With 15 digits the rounding noise of a double disappears: 0.1 + 0.2 is written as "0.3". Such
  // text is far shorter than 64 characters, so the error code of to_chars is not looked at.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  return std::string(buf, r.ptr);
}

// An unset hook hands the value through unchanged.
std::string applyHook(const TOptionsHook& hook, const std::string& value, const std::string& name) {
  return hook ? hook(value, name) : value;
}

// The list is filled by Init_Options_At_Program_Start; until then it is empty and no control takes
// part in loading or unloading. The search looks anywhere in the list, so the class name is given
// without the leading "#".
bool classIsBindable(const std::string& cls) {
  return !cls.empty() && modelState().OPTIONS_ControlClassList.find(cls) != std::string::npos;
}

// Collects the entries that one control shows as its separate items. The indexes come in table
// order, and the position in the result is the item number in the control. An empty name returns
// at once, because it would otherwise match every entry that has no group name.
std::vector<std::int32_t> groupEntries(std::string_view section, const std::string& name, const TvnvxOPTIONS& t) {
  std::vector<std::int32_t> r;
  if (name.empty()) return r;
  for (std::size_t i = 0; i < t.size(); ++i)
    if (t[i].Section == section && t[i].GroupName == name) r.push_back(static_cast<std::int32_t>(i));
  return r;
}

// The control's class decides how the text is turned into a state. Only the edit, combo and radio
// group classes pass through the load hook. A class with no branch is reported and gives false,
// and the caller then keeps no record of it.
bool loadControl(TOptionsControl& c, const TvnvxOPTION& o) {
  const std::string cls = c.ClassName();
  const std::string name = c.Name();
  const std::string& v = o.Value;
  if (cls == "TEdit" || cls == "TLabeledEdit" || cls == "TComboBox") {
    c.SetText(applyHook(modelState().Options_Load_Hook, v, name));
  } else if (cls == "TRadioGroup") {
    // The hook runs before the number is read, so it may turn a stored text into the item number.
    // If its result is no integer, the entry's default is used, then 0.
    const std::string hv = applyHook(modelState().Options_Load_Hook, v, name);
    c.SetText(std::to_string(intOrDefault(hv, o)));
  } else if (cls == "TCheckBox" || cls == "TRadioButton") {
    // Any integer but 0 checks the control, so a stored "2" arrives as "1". The untouched record
    // of the form keeps that from rewriting the stored text.
    c.SetText(intOrDefault(v, o) != 0 ? "1" : "0");
  } else if (cls == "TSpinEdit") {
    c.SetText(std::to_string(intOrDefault(v, o)));
  } else if (cls == "TFloatSpinEdit") {
    c.SetText(realText(realOrDefault(v, o)));
  } else if (cls == "TMemo" || cls == "TRichMemo") {
    // Memo values are stored in code page 866 while the control takes UTF-8. A memo that accepts
    // returns gets the text split into lines, any other gets it as one string.
    const std::string text = vz::os::cp866ToUtf8(v);
    if (c.WantReturns()) {
      std::vector<std::string> lines;
      ConversionStringToStringList(text, lines, false);
      c.SetLines(lines);
    } else {
      c.SetText(text);
    }
  } else if (cls == "TCheckGroup") {
    // The value is a list of item numbers. When it yields no numbers, the list of the default is
    // used instead.
    TIntArr items = StrToIntArr(v);
    if (items.empty()) items = StrToIntArr(o.DefValue.str());
    const int n = c.ItemCount();
    const int first = CheckGroup_First_Item_Value(name);
    // Each item is cleared first, because the loop below only sets marks and would leave those of
    // an earlier load standing.
    for (int i = 0; i < n; ++i) c.SetItemChecked(i, false);
    for (std::int32_t value : items) {
      // The difference is taken in 64 bits so that the smallest 32-bit value minus 1 cannot
      // overflow. For OPTFL, numbered from 1, the value 3 checks item 2. Numbers outside the
      // control's items are dropped.
      const std::int64_t i = static_cast<std::int64_t>(value) - first;
      if (i >= 0 && i < n) c.SetItemChecked(static_cast<int>(i), true);
    }
  } else {
    vz::os::ShowMessage_and_LOG("ERROR Load_Project_Options_To_GUI_Form: " + cls);
    return false;
  }
  return true;
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
bool unloadControl(const TOptionsControl& c, TvnvxOPTION& o) {
  // The counterpart of loadControl, class by class. It writes nothing but o.Value, so a caller can
  // pass a copy of an entry to learn what the control would give. On an unknown class the value
  // stays as it was.
  const std::string cls = c.ClassName();
  const std::string name = c.Name();
  if (cls == "TEdit" || cls == "TLabeledEdit" || cls == "TComboBox") {
    o.Value = applyHook(modelState().Options_Unload_Hook, c.GetText(), name);
  } else if (cls == "TRadioGroup") {
    // Text that is no integer becomes 0 here, not the entry's default as on loading. The hook gets
    // the finished number as text, the reverse of the order in loadControl.
    o.Value = applyHook(modelState().Options_Unload_Hook, std::to_string(GetIntFromStr(c.GetText(), 0)), name);
  } else if (cls == "TCheckBox" || cls == "TRadioButton") {
    o.Value = RetOne_or_Zerro(GetIntFromStr(c.GetText(), 0) != 0);
  } else if (cls == "TSpinEdit") {
    o.Value = std::to_string(GetIntFromStr(c.GetText(), 0));
  } else if (cls == "TFloatSpinEdit") {
    // Goes through realText again, so the text may differ from the stored one though the number is
    // the same: "1.50" comes back as "1.5".
    o.Value = realText(GetFloatFromStr(c.GetText(), 0.0));
  } else if (cls == "TMemo" || cls == "TRichMemo") {
    if (c.WantReturns()) o.Value = ConversionStringListToStringWith_char13(c.GetLines(), true);
    else o.Value = vz::os::utf8ToCp866(c.GetText());
  } else if (cls == "TCheckGroup") {
    // Builds the comma list that loadControl reads: items 0 and 2 checked give "1,3" for OPTFL and
    // "0,2" for any other group. Nothing checked gives empty text.
    std::string r;
    const int first = CheckGroup_First_Item_Value(name);
    for (int i = 0; i < c.ItemCount(); ++i)
      if (c.ItemChecked(i)) r += (r.empty() ? "" : ",") + std::to_string(i + first);
    o.Value = r;
  } else {
    vz::os::ShowMessage_and_LOG("ERROR UnLoad_Project_Options_To_GUI_Form: " + cls);
    return false;
  }
  return true;
}
#pragma GCC diagnostic pop

// The section is part of the key, so a control name found in both sections keeps a record for
// each.
std::string loadedKey(std::string_view section, const std::string& name) { return std::string(section) + "/" + name; }

}  // namespace

// ---- program start -----------------------------------------------------------------

void Init_Options_At_Program_Start() {
  // Needs a filled modelState().vnvxOPTIONS, since both the class list and the index look-ups read
  // it. Clearing the list first makes a second call give the same result as the first.
  modelState().OPTIONS_ControlClassList.clear();
  for (const TvnvxOPTION& o : modelState().vnvxOPTIONS) {
    if (o.ControlClass.empty()) continue;
    const std::string item = "#" + o.ControlClass;
    // Each class once: compare whole items, so "TMemo" is not hidden by "TRichMemo".
    if ((modelState().OPTIONS_ControlClassList + "#").find(item + "#") == std::string::npos)
      modelState().OPTIONS_ControlClassList += item;
  }
  // A key the table lacks leaves -1 in its index, and the look-up itself reports it, so a gap
  // between the bindings and the definitions shows at start.
  for (const IndexBinding& b : kIndexBindings)
    modelState().*b.Index =
        b.Section == OPT_SECTION_OPTIONS ? Get_OPTIONS_Key_Index(b.Key) : Get_NOVARIL_Key_Index(b.Key);
  // The running program's own name and version replace whatever the entry held. The check keeps a
  // failed look-up from being used as an index.
  if (modelState().OPT_IND_SYSTEMVERSION >= 0)
    at(modelState().vnvxOPTIONS, modelState().OPT_IND_SYSTEMVERSION).Value =
        detail::GET_VORTENA_NAME_AND_VERSION_FOR_VORTENA_OPT_UTF8();
}

// Returns the option state to how it stands before program start. The indexes and the class list
// are emptied too, so Init_Options_At_Program_Start has to run again before they are of use.
void Reset_Options_State() {
  modelState().vnvxOPTIONS = Make_Options_Table();
  for (const IndexBinding& b : kIndexBindings) modelState().*b.Index = NOT_FOUND;
  modelState().OPTIONS_ControlClassList.clear();
  modelState().KTM_DrawDetailLines = true;
  modelState().KTM_DiamDimsMode = false;
  modelState().BoardOptionHooks = {};
  modelState().Board_ColorSet.clear();
  modelState().Board_SizeSet.clear();
  modelState().Options_Load_Hook = nullptr;
  modelState().Options_Unload_Hook = nullptr;
  // Only the pointer is dropped; the form itself is not touched.
  modelState().OPTIONS_GUI_Form = nullptr;
  lastLoadReport() = {};
}

// ---- look-ups ---------------------------------------------------------------------------

std::string GetOptionDefValue(std::string_view section, std::string_view keyName, const TvnvxOPTIONS& defOPTIONS) {
  // An option missing from the table gives empty text, which cannot be told from an empty default.
  const std::int32_t i = Get_Option_Index(section, keyName, defOPTIONS);
  return i < 0 ? std::string() : at(defOPTIONS, i).DefValue.str();
}

// Both section and key must match, unlike indexOf, and the first match is returned. Returns -1
// without any message, so it suits keys that may well be absent, such as control names and lines
// of a file.
std::int32_t Get_Option_Index(std::string_view Section, std::string_view Key, const TvnvxOPTIONS& Table) {
  for (std::size_t i = 0; i < Table.size(); ++i)
    if (Table[i].Section == Section && Table[i].Key == Key) return static_cast<std::int32_t>(i);
  return -1;
}

// Returns a copy, so changing the result leaves the table alone. A missing option gives
// EMPTY_OPTION.
TvnvxOPTION Get_Option_Record(std::string_view Section, std::string_view Key, const TvnvxOPTIONS& Table) {
  const std::int32_t i = Get_Option_Index(Section, Key, Table);
  return i < 0 ? EMPTY_OPTION : at(Table, i);
}

TvnvxOPTION Get_Option_Record_By_Index(std::int32_t Index, const TvnvxOPTIONS& Table) {
  if (!inRange(Table, Index)) return EMPTY_OPTION;
  return at(Table, Index);
}

std::int32_t Get_OPTIONS_Key_Index(std::string_view Key) {
  return sectionKeyIndex(OPT_SECTION_OPTIONS, Key, "OPTIONS");
}
std::int32_t Get_NOVARIL_Key_Index(std::string_view Key) {
  return sectionKeyIndex(OPT_SECTION_NOVARIL, Key, "NOVARIL");
}

// Any System other than 1, 0 and negative numbers included, gives the ISO list.
std::vector<std::string> Get_FREEDOP_Values(std::int32_t System) { return System == 1 ? kFreedopOCT : kFreedopISO; }

// An index left at -1 by a failed look-up gives empty text, so callers can pass the stored indexes
// without checking them.
std::string Option_Value(std::int32_t Index) {
  if (!inRange(modelState().vnvxOPTIONS, Index)) return {};
  return at(modelState().vnvxOPTIONS, Index).Value;
}

// An index outside the table is ignored, which makes the write to a missing option a silent no-op.
void Set_Option_Value(std::int32_t Index, std::string Value) {
  if (!inRange(modelState().vnvxOPTIONS, Index)) return;
  at(modelState().vnvxOPTIONS, Index).Value = std::move(Value);
}

// ---- switches ----------------------------------------------------------------------------

std::string RetOne_or_Zerro(bool flag) { return flag ? "1" : "0"; }
// A comparison of text, not of numbers: "00", "0.0" and empty text all count as not zero.
bool Option_Is_Not_Zero(std::string_view Value) { return Value != "0"; }

// ---- loading and saving -------------------------------------------------------------------

void Reset_Options_To_Defaults(TvnvxOPTIONS& Table) {
  // Also clears the OPT_NOT_LOADED marks, so after this call each entry holds a usable text even
  // if the file lacks it.
  for (TvnvxOPTION& o : Table) o.Value = o.DefValue.str();
}

namespace {

/// The value a line of the file gives its option, and what the user is to
/// be told about it (nothing when it is taken as written or is empty).
std::string settledValue(const TvnvxOPTION& o, const std::string& written, TOptionLoadNote& note) {
  const std::string def = o.DefValue.str();
  // A value of a hundred thousand digits is named by its start and length.
  const std::string where = "[" + o.Section.str() + "] " + o.Key.str() + "=" + shortenedText(written);
  note = {};
  // An empty value takes the default without a note and without the kind and range checks below.
  if (written.empty()) return def;
  std::string v = written;
  std::string said;
  // Two refusals share this test: text that is no integer, and the number NOT_FOUND itself, which
  // the parser returns for failure. parseInt32 then tells them apart to choose the wording.
  if (o.Kind == OPT_KIND_INT) {
    // The number "not found" stands for no number, as before.
    if (GetIntFromStr(v, NOT_FOUND) == NOT_FOUND) {
      v = def;
      said = where + (parseInt32(written) ? " - служебная метка, а не значение" : " не целое число") +
             ": принято значение по умолчанию " + def;
    }
  } else if (o.Kind == OPT_KIND_REAL) {
    if (GetFloatFromStr(v, NOT_FOUND) == NOT_FOUND) {
      // The decimal comma of Russian habit, by the rule of the table cells:
      // only where it is the one separator of a number with a digit after it.
      const std::string pointed = decimalCommasAsPoints(v);
      // Accepted only if the replacement changed the text and made it a number: "2,5" becomes
      // "2.5" and is noted, while text that stays unreadable takes the default.
      if (pointed != v && GetFloatFromStr(pointed, NOT_FOUND) != NOT_FOUND) {
        v = pointed;
        said = where + ": число записано с десятичной запятой и прочитано как " + v;
      } else {
        v = def;
        said = where + " не число: принято значение по умолчанию " + def;
      }
    }
  }
  // Runs after the kind check, so it also tests a default or a corrected decimal comma. An option
  // without a range, or a value that is no number, passes as it is.
  if (const TOptionRange* r = Option_Range(o.Section.str(), o.Key.str())) {
    const std::optional<double> x = parseReal(v);
    if (x && (*x < r->Min || *x > r->Max)) {
      // The nearer bound is taken, not the default: with a range of 0 to 10, "15" gives 10 and
      // "-3" gives 0.
      const std::string taken = Option_Bound_Text(*x < r->Min ? r->Min : r->Max);
      // If the value was already corrected, the message goes on from that text and names the
      // corrected value, so the user reads both steps in one note.
      said = (said.empty() ? where : said + "; " + shortenedText(v)) + " вне диапазона " + Option_Range_Text(*r) +
             " окна «Параметры»: принято " + taken + " (ближайшая граница)";
      // Must follow the message, which still quotes the value that was out of range.
      v = taken;
    }
  }
  // The note keeps the full written text beside the value taken; only the message is shortened.
  if (!said.empty()) note = {o.Section.str(), o.Key.str(), written, v, said};
  return v;
}

std::int32_t loadSection(const vz::os::IniFile& Ini, std::string_view Section, TvnvxOPTIONS& Table,
                         std::vector<TOptionLoadNote>* notes) {
  // The lines of the file drive the loop, so an option the file lacks keeps the value it had on
  // entry. Should a key come twice, the later pair overwrites the earlier.
  const auto pairs = Ini.readSectionPairs(Section);
  for (const auto& [key, value] : pairs) {
    const std::int32_t i = Get_Option_Index(Section, key, Table);
    // Keys without an entry are skipped in silence; the saved file holds some, such as
    // PROJECT_NAME, that are written outside the table.
    if (i < 0) continue;
    TvnvxOPTION& o = at(Table, i);
    TOptionLoadNote note;
    o.Value = settledValue(o, value, note);
    // A null list means the caller wants the values settled but not reported.
    if (notes && !note.Text.empty()) notes->push_back(std::move(note));
  }
  // A line without "=" matches no key but is a line of the section all the same.
  return static_cast<std::int32_t>(Ini.sectionLineCount(Section));
}

/// The last line of the file that holds anything (from 1); 0 for an empty file.
int lastFilledLine(const std::filesystem::path& file) {
  // A file that cannot be opened also gives 0, since the first read fails.
  std::ifstream in(file, std::ios::binary);
  int n = 0, last = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    // Trailing blank lines do not count: two filled lines followed by a blank one give 2.
    if (!trimBlanks(line).empty()) last = n;
  }
  return last;
}

/// A file whose last section is an option section and that lacks options
/// of the table: the options missing took their defaults, and the user is
/// told which. The file is said to be cut only when it ends inside its
/// options: its last section lacks its own last option (the program writes
/// every section in table order, so a cut loses the tail). A whole file that lacks an option (typed by hand) is told
/// only that the option is missing. A file the program saved holds every
/// option, and other sections follow them in a project (column widths) and
/// in a converted old project (the frame), so neither is told.
void noteMissingOptions(const vz::os::IniFile& Ini, const TvnvxOPTIONS& Table, TOptionsLoadReport& report) {
  const std::vector<std::string> sections = Ini.readSections();
  if (sections.empty()) return;
  // Upper-cased so that a section header typed in small letters is still recognised.
  const std::string last = upperLatin(sections.back());
  if (last != OPT_SECTION_OPTIONS && last != OPT_SECTION_NOVARIL) return;
  std::string named;
  bool lastSectionTailMissing = false;
  // Both sections are searched whichever is last, because a file cut inside the first one lacks
  // the whole of the second.
  for (std::string_view section : {OPT_SECTION_OPTIONS, OPT_SECTION_NOVARIL}) {
    std::string keys;
    bool tailMissing = false;
    for (const TvnvxOPTION& o : Table) {
      if (o.Section != section) continue;
      // Overwritten for each option, so after the loop it tells about the section's last option
      // alone. With options A, B, C in the table, a file lacking C leaves it true, and a file
      // lacking only B leaves it false.
      tailMissing = !Ini.valueExists(section, o.Key.str());
      if (!tailMissing) continue;
      report.Defaulted.push_back(std::string(section) + "/" + o.Key.str());
      keys += (keys.empty() ? "" : ", ") + o.Key.str();
    }
    if (section == last) lastSectionTailMissing = tailMissing;
    if (!keys.empty()) named += (named.empty() ? "[" : "; [") + std::string(section) + "] " + keys;
  }
  if (named.empty()) return;
  if (!lastSectionTailMissing) {
    // CutText carries this message too, but CutSection and CutLine are left as they were, which
    // marks the file as incomplete and not as cut.
    report.CutText = "в файле нет параметров " + named + ": приняты их значения по умолчанию";
    return;
  }
  report.CutSection = sections.back();
  // Counted from the file on disk by its name, not from the sections already held in Ini.
  report.CutLine = lastFilledLine(Ini.fileName());
  report.CutText = "файл кончается строкой " + std::to_string(report.CutLine) + " в разделе [" + report.CutSection +
                   "] - вероятно, он обрезан; значения по умолчанию приняли параметры " + named;
}

}  // namespace

// Does not reset the table first: options absent from the file keep their present values, and
// corrected values are not reported.
std::int32_t Load_Options_Section_From_Ini(const vz::os::IniFile& Ini, std::string_view Section, TvnvxOPTIONS& Table) {
  return loadSection(Ini, Section, Table, nullptr);
}

namespace {

/// The options of the file into the table, and what the reading has to tell.
std::int32_t readOptions(const vz::os::IniFile& Ini, TvnvxOPTIONS& Table, TOptionsLoadReport& report) {
  // Must come before the sections are read, because they set only the options the file holds.
  Reset_Options_To_Defaults(Table);
  report = {};
  report.File = Ini.fileName().string();
  const std::int32_t a = loadSection(Ini, OPT_SECTION_OPTIONS, Table, &report.Values);
  const std::int32_t b = loadSection(Ini, OPT_SECTION_NOVARIL, Table, &report.Values);
  // When neither section has a line, nothing is noted although the whole table is at its defaults.
  // The caller can see this case by the returned 0.
  if (a + b > 0) noteMissingOptions(Ini, Table, report);
  return a + b;
}

}  // namespace

TOptionsLoadReport Options_Read_Report(const vz::os::IniFile& Ini, std::int32_t& lines) {
  // Works on a copy of the live table and a report of its own, so a file can be examined without
  // changing the options in force or the last load report.
  TvnvxOPTIONS table = modelState().vnvxOPTIONS;
  TOptionsLoadReport report;
  lines = readOptions(Ini, table, report);
  return report;
}

std::int32_t Load_Options_From_Ini(const vz::os::IniFile& Ini, TvnvxOPTIONS& Table) {
  // A reference, so the report filled here stays available through Last_Options_Load_Report after
  // the call.
  TOptionsLoadReport& report = lastLoadReport();
  const std::int32_t lines = readOptions(Ini, Table, report);
  for (const TOptionLoadNote& n : report.Values) vz::os::logWarning(" Файл проекта " + report.File + ": " + n.Text);
  if (!report.CutText.empty()) vz::os::logWarning(" Файл проекта " + report.File + ": " + report.CutText);
  const std::string color = valueOfKey(Table, "KTMENTITYCOLOR");
  const std::string size = valueOfKey(Table, "KTMENTITYSIZE");
  // These settings live outside the table. They go to the hook if one is set, else to the field in
  // modelState(); Save_Options_To_Ini reads them back by the same choice, so the two must be
  // changed together.
  if (modelState().BoardOptionHooks.SetColorSet) modelState().BoardOptionHooks.SetColorSet(color);
  else modelState().Board_ColorSet = color;
  if (modelState().BoardOptionHooks.SetSizeSet) modelState().BoardOptionHooks.SetSizeSet(size);
  else modelState().Board_SizeSet = size;
  modelState().KTM_DrawDetailLines = Option_Is_Not_Zero(valueOfKey(Table, "KTMDRAWDETAILLINES"));
  modelState().KTM_DiamDimsMode = Option_Is_Not_Zero(valueOfKey(Table, "KTMDRAWTMARDIAMDIMSMODE"));
  return lines;
}

// Refers to the shared report, whose contents change with the next load; copy it to keep it.
const TOptionsLoadReport& Last_Options_Load_Report() { return lastLoadReport(); }

std::string Options_Load_Warning(const TOptionsLoadReport& Report) {
  if (Report.empty()) return {};
  std::string text = "Параметры расчета проекта «" + Report.File + "» прочитаны не так, как записаны в файле:";
  for (const TOptionLoadNote& n : Report.Values) text += "\n- " + n.Text + ";";
  if (!Report.CutText.empty()) text += "\n- " + Report.CutText + ";";
  // Each item ends in ";", and the last one becomes the full stop of the list. A report that is
  // not empty gets here, so there is text to change.
  text.back() = '.';
  return text + "\nПроверьте их в окне «Параметры расчета» и сохраните проект.";
}

std::int32_t Save_Options_Section_To_Ini(vz::os::IniFile& Ini, std::string_view Section, const TvnvxOPTIONS& Table,
                                         bool Sorted) {
  // Pointers into Table, so sorting reorders only this list and the table keeps its own order.
  std::vector<const TvnvxOPTION*> entries;
  for (const TvnvxOPTION& o : Table)
    if (o.Section == Section) entries.push_back(&o);
  if (Sorted)
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TvnvxOPTION* a, const TvnvxOPTION* b) { return a->Key.str() < b->Key.str(); });
  // Erasing first removes keys the table does not know and lets the new lines follow the order of
  // entries.
  bool ok = Ini.eraseSection(Section);
  // The write stands before "&& ok", so one failure does not stop the remaining entries from being
  // written.
  for (const TvnvxOPTION* o : entries) ok = Ini.writeString(Section, o->Key.str(), o->Value) && ok;
  if (!ok) vz::os::logError("Save_Options_Section_To_Ini: " + Ini.lastError());
  // Counts the whole table, whichever section was written.
  return static_cast<std::int32_t>(Table.size());
}

std::int32_t Save_Options_To_Ini(vz::os::IniFile& Ini, TvnvxOPTIONS& Table) {
  // The four settings kept outside the table are brought into it first; otherwise the file would
  // get the values of the last load. This is why Table is not const here.
  setValueOfKey(Table, "KTMENTITYCOLOR",
                modelState().BoardOptionHooks.GetColorSet ? modelState().BoardOptionHooks.GetColorSet()
                                                          : modelState().Board_ColorSet);
  setValueOfKey(Table, "KTMENTITYSIZE",
                modelState().BoardOptionHooks.GetSizeSet ? modelState().BoardOptionHooks.GetSizeSet()
                                                         : modelState().Board_SizeSet);
  setValueOfKey(Table, "KTMDRAWDETAILLINES", RetOne_or_Zerro(modelState().KTM_DrawDetailLines));
  setValueOfKey(Table, "KTMDRAWTMARDIAMDIMSMODE", RetOne_or_Zerro(modelState().KTM_DiamDimsMode));
  // Unsorted, because noteMissingOptions takes the table's last option of a section as the end of
  // that section in the file.
  const std::int32_t a = Save_Options_Section_To_Ini(Ini, OPT_SECTION_OPTIONS, Table, false);
  const std::int32_t b = Save_Options_Section_To_Ini(Ini, OPT_SECTION_NOVARIL, Table, false);
  const std::string version = detail::GET_VORTENA_NAME_AND_VERSION_FOR_VORTENA_OPT_UTF8();
  // These extra lines must follow the two section saves, which erase their sections. They go
  // straight to the file and have no effect on the table. The version is stored twice, in code
  // page 1251 and in 866.
  bool ok = Ini.writeString(OPT_SECTION_NOVARIL, "SYSTEMVERSION", vz::os::utf8ToCp1251(version));
  ok = Ini.writeString(OPT_SECTION_OPTIONS, "SYSTEMVERSION_866", vz::os::utf8ToCp866(version)) && ok;
  ok = Ini.writeString(OPT_SECTION_OPTIONS, "PROJECT_NAME",
                       vz::os::utf8ToCp866(modelState().CURRENT_VORz_Files.ProjectBase)) &&
       ok;
  if (!ok) vz::os::logError("Save_Options_To_Ini: " + Ini.lastError());
  return a + b;
}

// Finds a text that the kernel's own reader turns into the same number the table means. Text that
// parseReal does not take is returned as written.
std::string kernelRealOptionText(const std::string& written) {
  const std::optional<double> meant = parseReal(written);
  if (!meant) return written;
  // Narrowed to float because the kernel reads a float; comparing with the double would refuse a
  // value such as 0.1 that float cannot hold to the same precision.
  const float number = static_cast<float>(*meant);
  auto readsAsMeant = [number](std::string_view text) {
    const std::optional<float> read = vz::kernel::frame::readIniReal(text);
    return read && *read == number;
  };
  // The written text is kept whenever the kernel already agrees, so most ordinary numbers are not
  // reworded.
  if (readsAsMeant(written)) return written;
  // The float's shortest digits in the forms the kernel may read: the plain
  // one ("1.2", "5"), the fixed one ("0.00001"), and the exponent form with
  // the point the kernel needs before an exponent ("1.0e30", "1.0e-5").
  char buf[64];
  std::vector<std::string> forms;
  auto r = std::to_chars(buf, buf + sizeof buf, number);
  forms.emplace_back(buf, r.ptr);
  // Even the smallest floats take only about fifty characters in fixed form, so the buffer holds
  // every case.
  r = std::to_chars(buf, buf + sizeof buf, number, std::chars_format::fixed);
  forms.emplace_back(buf, r.ptr);
  r = std::to_chars(buf, buf + sizeof buf, number, std::chars_format::scientific);
  std::string exponent(buf, r.ptr);
  const std::size_t e = exponent.find('e');
  // Rebuilds the exponent form: "1e+30" loses its plus and gains a point to become "1.0e30", and
  // "1e-05" becomes "1.0e-5". A text with no exponent adds no third form.
  if (e != std::string::npos) {
    std::string power = exponent.substr(e + 1);
    const bool minus = !power.empty() && power.front() == '-';
    if (!power.empty() && (power.front() == '+' || power.front() == '-')) power.erase(0, 1);
    while (power.size() > 1 && power.front() == '0') power.erase(0, 1);
    std::string mantissa = exponent.substr(0, e);
    if (mantissa.find('.') == std::string::npos) mantissa += ".0";
    forms.push_back(mantissa + "e" + (minus ? "-" : "") + power);
  }
  // The shortest form is tried first; among equal lengths the stable sort keeps the plain one
  // ahead.
  std::stable_sort(forms.begin(), forms.end(),
                   [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
  for (const std::string& f : forms)
    if (readsAsMeant(f)) return f;
  // No form reads as the number meant, so the written text goes out unchanged.
  return written;
}

// Writes the table for the kernel and tells whether the file was really written. With errorOut the
// reason is handed to the caller; without it a failed write is shown here. Table may change, since
// saving first takes in the board settings.
bool Write_Options_To_Ini_File(const std::string& FileName, TvnvxOPTIONS& Table, std::string* errorOut) {
  // A caller that takes the reason says it in its own words, once: the
  // write shows no box of its own then.
  const bool refused = errorOut && !isProjectFileWriteAble(FileName);
  // The early test matters only to a caller that takes the reason: skipping the open keeps its
  // message box from appearing.
  auto ini = refused ? nullptr : Open_VORz_IniFile_For_Write(FileName);
  if (!ini) {
    // A full disk is told from other refusals by the start of the message, and is worded as a
    // write that failed for lack of space.
    if (errorOut)
      *errorOut = Not_Writable_Message(FileName).starts_with(DiskFullMsg)
                      ? vz::os::fileNotWrittenText(FileName, ENOSPC)
                      : "файл " + FileName + " не открывается для записи";
    return false;
  }
  // Must precede the loop below, which overwrites single real values in the section just saved.
  Save_Options_To_Ini(*ini, Table);
  // The kernel's reading of a real, not the table's, decides what it
  // calculates with: a real it would read as another number goes in the form
  // it reads as the table's. The table, and so the project, keeps the text.
  for (const TvnvxOPTION& o : Table) {
    if (o.Kind != OPT_KIND_REAL) continue;
    const std::string kernelText = kernelRealOptionText(o.Value);
    if (kernelText != o.Value) ini->writeString(o.Section.str(), o.Key.str(), kernelText);
  }
  bool written = false;
  std::string error;
  // The outcome is known only after closing, so written stays false until this call has set it.
  Close_VORz_IniFile(ini, &written, &error);
  // The file stays as it was; the user learns why the new options are not in it.
  if (!written && !errorOut) vz::os::ShowMessage_and_LOG("Файл параметров не записан: " + error);
  if (!written && errorOut) *errorOut = error;
  return written;
}

// ---- binding --------------------------------------------------------------------------------

int CheckGroup_First_Item_Value(std::string_view ComponentName) {
  // The optimisation switches are numbered from 1 by the kernel and by the
  // window's captions ("1." .. "7."); every other group stores item indexes.
  return ComponentName == "OPTFL" ? 1 : 0;
}

// Two passes: the first fills the controls, the second records what each gives back before the
// user has touched it. Controls that are null, of an unlisted class or without an option in this
// section are left alone.
void Load_Project_Options_To_GUI_Form(std::string_view Section, TOptionsForm& Form, const TvnvxOPTIONS& Table) {
  std::vector<std::pair<TOptionsControl*, std::int32_t>> loaded;
  for (TOptionsControl* c : Form.Components) {
    if (!c || !classIsBindable(c->ClassName())) continue;
    const std::string name = c->Name();
    const auto group = groupEntries(Section, name, Table);
    if (!group.empty()) {
      for (std::size_t j = 0; j < group.size(); ++j) {
        const std::string& v = at(Table, group[j]).Value;
        // Entry j of the group drives item j; entries beyond the control's items are only logged.
        // Any text other than "0" checks the item.
        if (static_cast<int>(j) < c->ItemCount()) c->SetItemChecked(static_cast<int>(j), v != "0");
        vz::os::ShowMessage_and_LOG("Load GROUP " + std::to_string(j) + " = " + v);
      }
      continue;
    }
    const std::int32_t i = Get_Option_Index(Section, name, Table);
    if (i < 0) continue;
    // The old record goes before loading, so a control that fails to load cannot be compared with
    // an earlier state.
    Form.Loaded.erase(loadedKey(Section, name));
    if (loadControl(*c, at(Table, i))) loaded.emplace_back(c, i);
  }
  // What each control gives back untouched, taken once every control of the
  // section holds its value: a contour sequence gives back its edit together
  // with its check box, copies and angle.
  for (const auto& [c, i] : loaded) {
    // Unloads into a copy, so the table stays unchanged. A check box loaded from "2" gives back
    // "1", and the record then holds "2" as stored and "1" as untouched.
    TvnvxOPTION untouched = at(Table, i);
    if (unloadControl(*c, untouched))
      Form.Loaded[loadedKey(Section, c->Name())] = {at(Table, i).Value, untouched.Value};
  }
}

void UnLoad_Project_Options_To_GUI_Form(std::string_view Section, TOptionsForm& Form, TvnvxOPTIONS& Table) {
  for (TOptionsControl* c : Form.Components) {
    if (!c || !classIsBindable(c->ClassName())) continue;
    const std::string name = c->Name();
    const auto group = groupEntries(Section, name, Table);
    if (!group.empty()) {
      for (std::size_t j = 0; j < group.size(); ++j) {
        std::string& v = at(Table, group[j]).Value;
        // A group entry with no matching item in the control is set to "0". Groups write straight
        // to the table, without the untouched record.
        v = RetOne_or_Zerro(static_cast<int>(j) < c->ItemCount() && c->ItemChecked(static_cast<int>(j)));
        vz::os::ShowMessage_and_LOG("UnLoad GROUP " + std::to_string(j) + " = " + v);
      }
      continue;
    }
    const std::int32_t i = Get_Option_Index(Section, name, Table);
    if (i < 0) continue;
    TvnvxOPTION& o = at(Table, i);
    // Unloading into a copy leaves the table's entry as it was if the control's class is not
    // supported.
    TvnvxOPTION given = o;
    if (!unloadControl(*c, given)) continue;
    const auto it = Form.Loaded.find(loadedKey(Section, name));
    // If the control gives what it gave right after loading, the stored text returns word for
    // word: "2" stays "2", though the check box itself says "1". A changed state, or a control
    // with no record, gives its own value.
    o.Value = it != Form.Loaded.end() && it->second.Untouched == given.Value ? it->second.Stored : given.Value;
  }
}

// Keeps just the pointer, so the caller must pass null, or call Reset_Options_State, before the
// form is destroyed.
void Set_Options_GUI_Form(TOptionsForm* Form) { modelState().OPTIONS_GUI_Form = Form; }
TOptionsForm* Get_Options_GUI_Form() { return modelState().OPTIONS_GUI_Form; }

}  // namespace vz::model
