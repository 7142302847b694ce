#include "workbench/model/options_dialog.h"

#include "workbench/model/model_state.h"
#include "workbench/os/codepage.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vz::model;

namespace {

/// A control of the options window reduced to its name, class and text.
class FakeControl : public TOptionsControl {
 public:
  FakeControl(std::string name, std::string cls) : m_name(std::move(name)), m_cls(std::move(cls)) {}
  std::string Name() const override { return m_name; }
  std::string ClassName() const override { return m_cls; }
  std::string GetText() const override { return text; }
  void SetText(const std::string& t) override { text = t; }
  std::string text;

 private:
  std::string m_name, m_cls;
};

struct OptionsWindow : ::testing::Test {
  std::vector<std::unique_ptr<FakeControl>> owned;
  TOptionsForm form;
  void SetUp() override {
    Reset_Options_State();
    Init_Options_At_Program_Start();
    for (int n = 0; n <= 4; ++n) {
      add("CONTOUR_SEQ" + std::to_string(n), "TEdit");
      add("cb_CONTOUR_SEQ" + std::to_string(n), "TCheckBox");
      if (n > 0) {
        add("ed_SEQ" + std::to_string(n) + "_NUMCOPY", "TEdit");
        add("ed_SEQ" + std::to_string(n) + "_ANG", "TEdit");
      }
    }
    add("NOMDIR", "TRadioGroup");
    add("ISO_OCT", "TRadioGroup");
    add("PLAN_USETTRZAG", "TRadioGroup");
    add("WORKSHOP", "TLabeledEdit");
    Set_Options_GUI_Form(&form);
    INIT_PREPROC_LOAD_and_UNLOAD_frm_all_Options();
  }
  void TearDown() override { Reset_Options_State(); }
  void add(const std::string& name, const std::string& cls) {
    owned.push_back(std::make_unique<FakeControl>(name, cls));
    form.Components.push_back(owned.back().get());
  }
  FakeControl& c(const std::string& name) { return *static_cast<FakeControl*>(Find_Options_Component(name)); }
  /// The option of that key, in whichever section holds it.
  std::string& value(const char* key) {
    std::int32_t i = Get_Option_Index(OPT_SECTION_OPTIONS, key, modelState().vnvxOPTIONS);
    if (i < 0) i = Get_Option_Index(OPT_SECTION_NOVARIL, key, modelState().vnvxOPTIONS);
    return modelState().vnvxOPTIONS[static_cast<std::size_t>(i)].Value;
  }
  void set(const char* key, const std::string& v) { value(key) = v; }
  std::string get(const char* key) { return value(key); }
  void roundTrip() {
    Load_Project_Options_To_GUI_Form(OPT_SECTION_OPTIONS, form, modelState().vnvxOPTIONS);
    Load_Project_Options_To_GUI_Form(OPT_SECTION_NOVARIL, form, modelState().vnvxOPTIONS);
  }
  void unload() {
    UnLoad_Project_Options_To_GUI_Form(OPT_SECTION_OPTIONS, form, modelState().vnvxOPTIONS);
    UnLoad_Project_Options_To_GUI_Form(OPT_SECTION_NOVARIL, form, modelState().vnvxOPTIONS);
  }
};

}  // namespace

TEST_F(OptionsWindow, ContourSequencesSplitIntoTheirControlsAndBack) {
  Reset_Options_To_Defaults(modelState().vnvxOPTIONS);
  set("CONTOUR_SEQ2", "**3,4,5@2 90");
  set("CONTOUR_SEQ0", "1,2,3");
  set("CONTOUR_SEQ1", "");
  set("CONTOUR_SEQ3", "7,8@45");  // no blank: the whole tail is the angle
  set("CONTOUR_SEQ4", "**");
  roundTrip();
  EXPECT_EQ(c("cb_CONTOUR_SEQ2").text, "0");
  EXPECT_EQ(c("CONTOUR_SEQ2").text, "3,4,5");
  EXPECT_EQ(c("ed_SEQ2_NUMCOPY").text, "2");
  EXPECT_EQ(c("ed_SEQ2_ANG").text, "90");
  EXPECT_EQ(c("cb_CONTOUR_SEQ0").text, "1");
  EXPECT_EQ(c("CONTOUR_SEQ0").text, "1,2,3");
  EXPECT_EQ(c("cb_CONTOUR_SEQ1").text, "0") << "an empty sequence leaves its box cleared";
  EXPECT_EQ(c("ed_SEQ3_NUMCOPY").text, "");
  EXPECT_EQ(c("ed_SEQ3_ANG").text, "45");
  EXPECT_EQ(c("CONTOUR_SEQ4").text, "");

  // Untouched, every sequence keeps its stored text: the unload rule would
  // give "7,8@ 45", "@ " and "** @ " for the sequences 3, 1 and 4.
  unload();
  EXPECT_EQ(get("CONTOUR_SEQ2"), "**3,4,5@2 90");
  EXPECT_EQ(get("CONTOUR_SEQ0"), "1,2,3");
  EXPECT_EQ(get("CONTOUR_SEQ3"), "7,8@45");
  EXPECT_EQ(get("CONTOUR_SEQ1"), "");
  EXPECT_EQ(get("CONTOUR_SEQ4"), "**");

  // An emptied, cleared sequence 0 stores the off mark; a ticked sequence 3
  // with empty copies and angle stores "@ ".
  c("CONTOUR_SEQ0").text = "";
  c("cb_CONTOUR_SEQ0").text = "0";
  c("CONTOUR_SEQ3").text = "5,6";
  c("cb_CONTOUR_SEQ3").text = "1";
  c("ed_SEQ3_ANG").text = "";
  unload();
  EXPECT_EQ(get("CONTOUR_SEQ0"), "**");
  EXPECT_EQ(get("CONTOUR_SEQ3"), "5,6@ ");
  // A change in the copies alone is a change of the sequence.
  c("ed_SEQ2_NUMCOPY").text = "3";
  unload();
  EXPECT_EQ(get("CONTOUR_SEQ2"), "**3,4,5@3 90");
}

TEST_F(OptionsWindow, UnloadRuleOfTheSequencesAsItStands) {
  // The rule itself, applied to what the user typed.
  c("cb_CONTOUR_SEQ0").text = "0";
  EXPECT_EQ(detail::SEQ_UNLOAD("", '0'), "**");
  c("cb_CONTOUR_SEQ3").text = "1";
  c("ed_SEQ3_NUMCOPY").text = "";
  c("ed_SEQ3_ANG").text = "";
  EXPECT_EQ(detail::SEQ_UNLOAD("5,6", '3'), "5,6@ ");
  c("cb_CONTOUR_SEQ2").text = "0";
  c("ed_SEQ2_NUMCOPY").text = "2";
  c("ed_SEQ2_ANG").text = "90";
  EXPECT_EQ(detail::SEQ_UNLOAD("3,4,5", '2'), "**3,4,5@2 90");
}

TEST_F(OptionsWindow, DirectionToleranceSystemAndTextsConvertOnTheirWay) {
  Reset_Options_To_Defaults(modelState().vnvxOPTIONS);
  set("NOMDIR", "-1");
  set("ISO_OCT", "0");
  set("WORKSHOP", vz::os::utf8ToCp866("Цех 5"));
  roundTrip();
  EXPECT_EQ(c("NOMDIR").text, "0") << "item 0 is \"Все\"";
  EXPECT_EQ(c("ISO_OCT").text, "0") << "the table default is ISO, as the kernel reads it";
  EXPECT_EQ(c("WORKSHOP").text, "Цех 5");
  unload();
  EXPECT_EQ(get("ISO_OCT"), "0") << "untouched, the stored value stays";
  c("NOMDIR").text = "4";  // the item captioned "3"
  unload();
  EXPECT_EQ(get("NOMDIR"), "3");
  EXPECT_EQ(get("ISO_OCT"), "0");
  EXPECT_EQ(get("WORKSHOP"), vz::os::utf8ToCp866("Цех 5"));
  c("ISO_OCT").text = "1";  // OCT chosen
  unload();
  EXPECT_EQ(get("ISO_OCT"), "2");
  c("ISO_OCT").text = "0";  // and ISO again: what was loaded
  unload();
  EXPECT_EQ(get("ISO_OCT"), "0");
}

TEST_F(OptionsWindow, ToleranceSystemShowsWhatTheKernelReads) {
  // The kernel takes every value other than 1 and 2 as 1 (ISO).
  struct Case {
    const char* stored;
    const char* shown;  // item index: 0 ISO, 1 OCT
  };
  const Case cases[] = {{"1", "0"}, {"2", "1"}, {"0", "0"}, {"3", "0"}, {"", "0"}, {"x", "0"}, {"-2", "0"}};
  for (const Case& k : cases) {
    EXPECT_EQ(frm_PREPROC_LOAD_to_frmOPTION(k.stored, "ISO_OCT"), k.shown) << k.stored;
    set("ISO_OCT", k.stored);
    roundTrip();
    EXPECT_EQ(c("ISO_OCT").text, k.shown) << k.stored;
    unload();
    EXPECT_EQ(get("ISO_OCT"), k.stored) << "untouched: " << k.stored;
  }
  EXPECT_EQ(frm_PREPROC_UNLOAD_form_frmOPTION("0", "ISO_OCT"), "1");
  EXPECT_EQ(frm_PREPROC_UNLOAD_form_frmOPTION("1", "ISO_OCT"), "2");
}

TEST_F(OptionsWindow, BlankChoiceShowsWhatTheKernelDoesWithTheStoredValue) {
  // The kernel's stage synthesis makes the blank from the part drawing only
  // for 0 (an empty value reads as 0 in its integer field); every other
  // value, and a text that is no integer (its default, 1), takes the blank
  // from the technology table. Items: 0 the technology, 1 the surface list.
  struct Case {
    const char* stored;
    const char* shown;
  };
  const Case cases[] = {{"1", "0"}, {"0", "1"}, {"2", "0"}, {"-1", "0"}, {"", "1"}, {"x", "0"}, {" 0", "1"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.stored);
    EXPECT_EQ(frm_PREPROC_LOAD_to_frmOPTION(k.stored, "PLAN_USETTRZAG"), k.shown);
    set("PLAN_USETTRZAG", k.stored);
    roundTrip();
    EXPECT_EQ(c("PLAN_USETTRZAG").text, k.shown);
    unload();
    EXPECT_EQ(get("PLAN_USETTRZAG"), k.stored) << "untouched, the stored value stays";
    // Each item chosen stores the value the kernel reads as that item; the
    // item shown at the load, chosen again, gives back the stored value.
    c("PLAN_USETTRZAG").text = "0";
    unload();
    EXPECT_EQ(get("PLAN_USETTRZAG"), std::string(k.shown) == "0" ? k.stored : "1");
    c("PLAN_USETTRZAG").text = "1";
    unload();
    EXPECT_EQ(get("PLAN_USETTRZAG"), std::string(k.shown) == "1" ? k.stored : "0");
  }
  EXPECT_EQ(frm_PREPROC_UNLOAD_form_frmOPTION("0", "PLAN_USETTRZAG"), "1");
  EXPECT_EQ(frm_PREPROC_UNLOAD_form_frmOPTION("1", "PLAN_USETTRZAG"), "0");
}

TEST(OptionsWindowRules, SurfaceListKeyFilterAndEnabling) {
  std::u32string typed;
  for (char32_t k : std::u32string(U"1;2.3ab(4)Ж"))
    if (char32_t r = MemoSurfList_KeyPress(k)) typed += r;
  EXPECT_EQ(typed, U"1,2,3(4)");
  EXPECT_EQ(MemoSurfList_KeyPress(U'\b'), U'\b');

  for (bool det : {false, true})
    for (bool zag : {false, true}) {
      const TRunoutEnabling off = Runout_Enabling(false, det, zag);
      EXPECT_FALSE(off.Panels || off.DetValue || off.DetClass || off.ZagValue || off.ZagClass);
      const TRunoutEnabling on = Runout_Enabling(true, det, zag);
      EXPECT_EQ(on.DetValue, det);
      EXPECT_EQ(on.DetClass, !det);
      EXPECT_EQ(on.ZagValue, zag);
      EXPECT_EQ(on.ZagClass, !zag);
    }
  EXPECT_FALSE(Zag_Enabling(0).Memo);
  EXPECT_TRUE(Zag_Enabling(0).MakeButton);
  EXPECT_TRUE(Zag_Enabling(1).Memo);
  EXPECT_FALSE(Zag_Enabling(1).MakeButton);
}
