/*
 * Translates option values between their stored text and what the options window's controls hold,
 * and works out which controls are enabled and which limits apply. A load and an unload routine,
 * installed as a pair of hooks, choose a conversion by component name and pass other values
 * through unchanged. Contour sequences also read or write neighbouring controls through the bound
 * form, so those conversions depend on the form as well as on their arguments. The remaining rules
 * are pure functions of their arguments.
 */
#include "workbench/model/options_dialog.h"

#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/os/codepage.h"

#include <charconv>
#include <string>

namespace vz::model {

namespace {

/// The options whose texts may hold letters and are kept in code page 866.
bool isCp866Text(std::string_view name) {
  return name == "FREEDOP" || name == "FREEDOP_ZAG" || name == "WORKSHOP" || name == "PARTNUMBER" ||
         name == "TPDESIGNER";
}

/// "CONTOUR_SEQ0" .. "CONTOUR_SEQ4", compared as texts, as the window names them.
bool isContourSeq(std::string_view name) { return name >= "CONTOUR_SEQ0" && name <= "CONTOUR_SEQ4"; }

// A missing form or control makes this a silent no-op, so a sequence can be loaded without its
// side controls.
void setComponentText(const std::string& name, const std::string& text) {
  if (TOptionsControl* c = Find_Options_Component(name)) c->SetText(text);
}

std::string componentText(const std::string& name) {
  const TOptionsControl* c = Find_Options_Component(name);
  return c ? c->GetText() : std::string();
}

}  // namespace

// The lookup runs afresh on each call and returns a pointer the caller does not own. Null entries
// are skipped and the first matching name wins.
TOptionsControl* Find_Options_Component(std::string_view name) {
  TOptionsForm* form = Get_Options_GUI_Form();
  if (!form) return nullptr;
  for (TOptionsControl* c : form->Components)
    if (c && c->Name() == name) return c;
  return nullptr;
}

namespace detail {

// For n = '1', "**1,2@3 45" unchecks the box, puts "3" into copies and "45" into angle, and
// returns "1,2".
std::string SEQ_LOAD(const std::string& val, char n) {
  const std::string num(1, n);
  const std::size_t p = val.find(OPT_SEQ_OFF_MARK);
  // An empty sequence is shown unchecked even though it carries no off mark.
  setComponentText(std::string(OPT_SEQ_CHECK_PREFIX) + num, (!val.empty() && p == std::string::npos) ? "1" : "0");
  std::string text = p != std::string::npos ? val.substr(p + OPT_SEQ_OFF_MARK.size()) : val;
  if (n != '0') {
    std::string copies, angle;
    const std::size_t at = text.find('@');
    if (at != std::string::npos) {
      const std::string tail = text.substr(at + 1);
      const std::size_t blank = tail.find(' ');
      if (blank != std::string::npos) {
        copies = tail.substr(0, blank);
        angle = tail.substr(blank + 1);
      } else {
        // Without a blank after "@" the whole tail is the angle, and copies is cleared.
        angle = tail;
      }
      text = text.substr(0, at);
    }
    // Written even when there is no "@", so that values from an earlier load do not linger.
    setComponentText("ed_SEQ" + num + "_NUMCOPY", copies);
    setComponentText("ed_SEQ" + num + "_ANG", angle);
  }
  // One mark is already cut off above, so this catches a doubled one: "****" ends up as an empty
  // edit.
  if (text == OPT_SEQ_OFF_MARK) text.clear();
  return text;
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string SEQ_UNLOAD(const std::string& val, char n) {
  const std::string num(1, n);
  // A missing check box reads as empty text, hence 0, and the sequence is stored as switched off.
  const bool on = GetIntFromStr(componentText(std::string(OPT_SEQ_CHECK_PREFIX) + num), 0) != 0;
  std::string result = on ? val : std::string(OPT_SEQ_OFF_MARK) + val;
  // Sequences 1 to 4 get "@" and the blank even when both edits are empty, because loading splits
  // on them.
  if (n != '0')
    result += "@" + componentText("ed_SEQ" + num + "_NUMCOPY") + " " + componentText("ed_SEQ" + num + "_ANG");
  return result;
}
#pragma GCC diagnostic pop

}  // namespace detail

std::string frm_PREPROC_LOAD_to_frmOPTION(const std::string& val, const std::string& CmpName) {
  if (isContourSeq(CmpName)) return detail::SEQ_LOAD(val, CmpName.back());
  // Stored values start one below the item index: "-1" shows item 0, and unloading subtracts the 1
  // again.
  if (CmpName == "NOMDIR") return std::to_string(GetIntFromStr(val, 0) + 1);
  // The kernel takes every tolerance system other than 2 as ISO (the table's
  // default "0" included), so the window shows ISO for them as well.
  if (CmpName == "ISO_OCT") return GetIntFromStr(val, 1) == 2 ? "1" : "0";
  if (CmpName == "PLAN_USETTRZAG") return std::to_string(Zag_Item_Of_Stored(val));
  if (isCp866Text(CmpName)) return vz::os::cp866ToUtf8(val);
  return val;
}

std::string frm_PREPROC_UNLOAD_form_frmOPTION(const std::string& val, const std::string& CmpName) {
  if (isContourSeq(CmpName)) return detail::SEQ_UNLOAD(val, CmpName.back());
  if (CmpName == "NOMDIR") return std::to_string(GetIntFromStr(val, 0) - 1);
  // Not an exact inverse of loading: a stored "0" shows as item 0 and is written back as "1".
  if (CmpName == "ISO_OCT") return val == "0" ? "1" : "2";
  if (CmpName == "PLAN_USETTRZAG") return Zag_Stored_Of_Item(GetIntFromStr(val, ZAG_ITEM_FROM_TECHNOLOGY));
  if (isCp866Text(CmpName)) return vz::os::utf8ToCp866(val);
  return val;
}

void INIT_PREPROC_LOAD_and_UNLOAD_frm_all_Options() {
  modelState().Options_Load_Hook = frm_PREPROC_LOAD_to_frmOPTION;
  modelState().Options_Unload_Hook = frm_PREPROC_UNLOAD_form_frmOPTION;
}

// With prinbien off all flags are false; with it on, exactly one of value and class is enabled for
// each pair.
TRunoutEnabling Runout_Enabling(bool prinbien, bool detMode, bool zagMode) {
  TRunoutEnabling e;
  e.Panels = prinbien;
  e.DetValue = prinbien && detMode;
  e.DetClass = prinbien && !detMode;
  e.ZagValue = prinbien && zagMode;
  e.ZagClass = prinbien && !zagMode;
  return e;
}

bool Plan_Blank_From_Technology(std::string_view stored) { return GetIntFromStr(stored, 1) != 0; }

int Zag_Item_Of_Stored(std::string_view stored) {
  return Plan_Blank_From_Technology(stored) ? ZAG_ITEM_FROM_TECHNOLOGY : ZAG_ITEM_SURFACE_LIST;
}

// Any other stored number, such as "5", loads as the technology item and is therefore saved as
// "1".
std::string Zag_Stored_Of_Item(int item) {
  return std::string(item == ZAG_ITEM_FROM_TECHNOLOGY ? ZAG_STORED_FROM_TECHNOLOGY : ZAG_STORED_SURFACE_LIST);
}

// An index of -1 also enables the memo, since just the technology item turns it off.
TZagEnabling Zag_Enabling(int planUseTtrZagIndex) {
  TZagEnabling e;
  e.Memo = planUseTtrZagIndex != ZAG_ITEM_FROM_TECHNOLOGY;
  e.MakeButton = !e.Memo;
  return e;
}

// Section and key must both match exactly. The result points into the constant table, so it stays
// valid and must not be freed.
const TOptionRange* Option_Range(std::string_view Section, std::string_view Key) {
  for (const TOptionRange& r : OPTIONS_RANGES)
    if (r.Section == Section && r.Key == Key) return &r;
  return nullptr;
}

std::string Option_Bound_Text(double bound) {
  char buf[64];
  // Fifteen significant digits hide binary rounding, so 1.3 gives "1.3", and the general format
  // drops trailing zeros. Such a text fits easily in 64 characters, so the error code is not
  // checked.
  const auto r = std::to_chars(buf, buf + sizeof buf, bound, std::chars_format::general, 15);
  return std::string(buf, r.ptr);
}

std::string Option_Range_Text(const TOptionRange& range) {
  return Option_Bound_Text(range.Min) + ".." + Option_Bound_Text(range.Max);
}

// Backspace is the one control character let through; Enter, for example, gives 0.
char32_t MemoSurfList_KeyPress(char32_t key) {
  if (key == U'\b' || key == U' ' || key == U'(' || key == U')' || (key >= U'0' && key <= U'9')) return key;
  if (key == U',' || key == U'.' || key == U';') return U',';
  return 0;
}

}  // namespace vz::model
