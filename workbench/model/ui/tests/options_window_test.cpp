// The options window bound to the options table: values through the real
// widgets and the window's hooks, the key filter, the enabling rules and
// the optimisation flags window.

#include "workbench/model/ui/options_window.h"

#include "workbench/model/model_state.h"
#include "workbench/model/options_dialog.h"
#include "workbench/model/ui/tests/qt_test_app.h"
#include "workbench/model/vorz_ini_file.h"
#include "workbench/os/codepage.h"
#include "workbench/os/dialog_service.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <filesystem>

namespace vz::model::ui {
namespace {

using testing::app;

// Pictures go into a folder beside the binaries: with VZ_BIN_DIR as /build/bin the result is
// /build/artefacts/name. The folder is made on demand, and one that already exists is no error.
QString artefact(const char* name) {
  const auto dir = std::filesystem::path(VZ_BIN_DIR).parent_path() / "artefacts";
  std::filesystem::create_directories(dir);
  return QString::fromStdString((dir / name).string());
}

// Gives each test a fresh options table filled with the defaults and a window bound to it. Tests
// change the table through value(), push it into the controls with load(), act on the real
// widgets, and read the table again after unloadToTable() or after the window is closed.
class OptionsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    Reset_Options_State();
    Init_Options_At_Program_Start();
    Reset_Options_To_Defaults(modelState().vnvxOPTIONS);
    window = std::make_unique<Tfrm_all_Options>();
    // Takes the address of a form that lives inside the window, so the window has to be made
    // first.
    Set_Options_GUI_Form(&window->optionsForm());
  }
  void TearDown() override {
    // The window goes before the options state it is bound to.
    window.reset();
    Reset_Options_State();
  }
  // A reference into the live table, so an assignment changes the stored option directly. The
  // index is used as it comes, so the key must exist in the given section.
  std::string& value(std::string_view section, const char* key) {
    return modelState()
        .vnvxOPTIONS[static_cast<std::size_t>(Get_Option_Index(section, key, modelState().vnvxOPTIONS))]
        .Value;
  }
  // Keys are looked up per section, so both sections have to be loaded to fill all three pages;
  // unloadToTable() is the way back for both.
  void load() {
    Load_Project_Options_To_GUI_Form(OPT_SECTION_OPTIONS, window->optionsForm(), modelState().vnvxOPTIONS);
    Load_Project_Options_To_GUI_Form(OPT_SECTION_NOVARIL, window->optionsForm(), modelState().vnvxOPTIONS);
  }
  template <typename W>
  W* w(const char* name) {
    W* x = qobject_cast<W*>(window->control(name));
    // Records a failure for a wrong name or a wrong widget class but does not stop the test; the
    // null pointer still goes back to the caller.
    EXPECT_NE(x, nullptr) << name;
    return x;
  }
  // Unlike w(), this records no failure: a missing name or another class just gives null.
  // dynamic_cast needs no Qt meta-object in the target class.
  TRadioGroupBox* radio(const char* name) { return dynamic_cast<TRadioGroupBox*>(window->control(name)); }
  /// Every stored option has the value it had before the window was shown.
  static void expectStoredValuesAsBefore(const TvnvxOPTIONS& before) {
    const TvnvxOPTIONS& after = modelState().vnvxOPTIONS;
    // A fatal check, because the loop below indexes both tables with the same position.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
      EXPECT_EQ(after[i].Value, before[i].Value) << before[i].Section.str() << "/" << before[i].Key.str();
  }
  std::unique_ptr<Tfrm_all_Options> window;
};

TEST_F(OptionsWindow, EverySpinEditHasTheLimitsTheLoadHoldsValuesTo) {
  // The limits of the window's spin edits, written here by hand.
  struct Limits {
    const char* key;
    double min, max, step;
    // Also picks the widget class expected below: 0 means a QSpinBox, anything else a
    // QDoubleSpinBox.
    int decimals;
  };
  const Limits limits[] = {
      {"BIEN_DET_VALUE", 0, 10, 0.1, 1}, {"BIEN_ZAG_VALUE", 0, 10, 0.1, 1}, {"BIEN_DET_BASE", 0, 199, 1, 0},
      {"BIEN_ZAG_BASE", 0, 199, 1, 0},   {"GRCHEMEDECVALUE", 1, 3, 1, 0},   {"LGAUSS", 2, 7, 1, 0},
      {"ZKPR", 1, 1.3, 0.1, 1},          {"POGR", 0.5, 5, 0.1, 1},          {"NOMFORMATSIZE", 1, 3, 1, 0},
      {"DIM_TXT", 1, 10, 0.5, 1},        {"DIM_LAY", 5, 25, 1, 0},
  };
  // Together with the look-up of each key below, equal counts show that the table holds no range
  // that is missing from this list.
  ASSERT_EQ(std::size(OPTIONS_RANGES), std::size(limits));
  for (const Limits& l : limits) {
    SCOPED_TRACE(l.key);
    // The list does not say which section a key belongs to, so both are tried and the first hit is
    // kept.
    const TOptionRange* r = nullptr;
    for (std::string_view section : {OPT_SECTION_OPTIONS, OPT_SECTION_NOVARIL})
      if (!r) r = Option_Range(section, l.key);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Min, l.min);
    EXPECT_EQ(r->Max, l.max);
    // Whole-number edits are compared by their limits alone; step and decimals are checked only
    // for the real ones.
    if (l.decimals == 0) {
      auto* s = w<QSpinBox>(l.key);
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->minimum(), static_cast<int>(l.min));
      EXPECT_EQ(s->maximum(), static_cast<int>(l.max));
    } else {
      auto* s = w<QDoubleSpinBox>(l.key);
      ASSERT_NE(s, nullptr);
      EXPECT_DOUBLE_EQ(s->minimum(), l.min);
      EXPECT_DOUBLE_EQ(s->maximum(), l.max);
      EXPECT_DOUBLE_EQ(s->singleStep(), l.step);
      EXPECT_EQ(s->decimals(), l.decimals);
    }
  }
  // No spin edit of the window is left without its limits in the table.
  int spins = 0;
  // Counts only named edits of these two classes, since QAbstractSpinBox is also the base of Qt's
  // date and time edits. A new spin edit without a row in the list above makes the count differ.
  for (QAbstractSpinBox* s : window->findChildren<QAbstractSpinBox*>())
    if (!s->objectName().isEmpty() && (qobject_cast<QSpinBox*>(s) || qobject_cast<QDoubleSpinBox*>(s))) ++spins;
  EXPECT_EQ(spins, static_cast<int>(std::size(limits)));
}

TEST_F(OptionsWindow, EveryOptionWithAControlClassHasItsControl) {
  // The table names the options that a control shows; the window must carry
  // each of them under the key's name, or the binding silently skips it.
  for (const TvnvxOPTION& o : modelState().vnvxOPTIONS) {
    // An empty control class marks an option that no control shows. BIEN_ZAG is the one exception
    // by name: it has a class but is not required to have a control.
    if (o.ControlClass.empty() || o.Key.str() == "BIEN_ZAG") continue;
    EXPECT_NE(window->control(o.Key.str().c_str()), nullptr) << o.Key.str();
  }
  // Asked for by name, so it is required whatever class the table gives it.
  EXPECT_NE(window->control("GRCHEMEDECVALUE"), nullptr);
}

TEST_F(OptionsWindow, ValuesGoThroughTheWidgetsAndBack) {
  // The leading ** means switched off, then come the surfaces, and after the @ the copies and the
  // angle. This one must show as an unticked box, "3,4,5", "2" and "90".
  value(OPT_SECTION_NOVARIL, "CONTOUR_SEQ2") = "**3,4,5@2 90";
  value(OPT_SECTION_NOVARIL, "CONTOUR_SEQ0") = "";
  // An @ with neither copies nor angle after it; the @ and the space must survive the way through
  // the widgets.
  value(OPT_SECTION_NOVARIL, "CONTOUR_SEQ3") = "7,8@ ";
  value(OPT_SECTION_OPTIONS, "NOMDIR") = "-1";
  value(OPT_SECTION_OPTIONS, "ISO_OCT") = "0";
  value(OPT_SECTION_OPTIONS, "WORKSHOP") = vz::os::utf8ToCp866("Цех 5");
  value(OPT_SECTION_OPTIONS, "OPTFL") = "3,6";
  value(OPT_SECTION_OPTIONS, "ZKPR") = "1.2";
  load();

  EXPECT_FALSE(w<QCheckBox>("cb_CONTOUR_SEQ2")->isChecked());
  EXPECT_EQ(w<QLineEdit>("CONTOUR_SEQ2")->text(), "3,4,5");
  EXPECT_EQ(w<QLineEdit>("ed_SEQ2_NUMCOPY")->text(), "2");
  EXPECT_EQ(w<QLineEdit>("ed_SEQ2_ANG")->text(), "90");
  // An empty sequence shows as unticked too, although it has no ** mark, and it must be stored as
  // empty again and not as "**".
  EXPECT_FALSE(w<QCheckBox>("cb_CONTOUR_SEQ0")->isChecked());
  ASSERT_NE(radio("NOMDIR"), nullptr);
  EXPECT_EQ(radio("NOMDIR")->group()->checkedButton()->text(), "Все");
  EXPECT_EQ(radio("ISO_OCT")->group()->checkedButton()->text(), "ISO") << "the kernel reads 0 as ISO";
  EXPECT_EQ(w<QLineEdit>("WORKSHOP")->text(), "Цех 5");
  auto* optfl = dynamic_cast<TCheckGroupBox*>(window->control("OPTFL"));
  ASSERT_NE(optfl, nullptr);
  // Switches 3 and 6 tick the items captioned "3." and "6.", as the kernel reads them.
  QStringList ticked;
  // Compares the captions' own numbers and not the positions, so an offset of one between item and
  // switch would show up here.
  for (int i = 0; i < optfl->count(); ++i)
    if (optfl->checked(i)) ticked << optfl->items().at(i).left(2);
  EXPECT_EQ(ticked, QStringList({"3.", "6."}));
  // The only control changed before the first unload. The table keeps a value on one line, so the
  // line break comes back as the +_EOL_+ mark.
  w<QTextEdit>("NOTES")->setPlainText("первая\nвторая");

  // Unchanged controls store what they were given (the switched-off marks,
  // the empty sequence, the tolerance system as stored, the texts in 866).
  window->unloadToTable();
  EXPECT_EQ(value(OPT_SECTION_NOVARIL, "CONTOUR_SEQ2"), "**3,4,5@2 90");
  EXPECT_EQ(value(OPT_SECTION_NOVARIL, "CONTOUR_SEQ0"), "");
  EXPECT_EQ(value(OPT_SECTION_NOVARIL, "CONTOUR_SEQ3"), "7,8@ ");
  EXPECT_EQ(value(OPT_SECTION_OPTIONS, "NOMDIR"), "-1");
  EXPECT_EQ(value(OPT_SECTION_OPTIONS, "ISO_OCT"), "0");
  EXPECT_EQ(value(OPT_SECTION_OPTIONS, "WORKSHOP"), vz::os::utf8ToCp866("Цех 5"));
  EXPECT_EQ(value(OPT_SECTION_OPTIONS, "OPTFL"), "3,6");
  EXPECT_EQ(value(OPT_SECTION_OPTIONS, "ZKPR"), "1.2");
  EXPECT_EQ(vz::os::cp866ToUtf8(value(OPT_SECTION_NOVARIL, "NOTES")), "первая+_EOL_+вторая");

  // The user's choices.
  radio("NOMDIR")->group()->button(4)->click();  // the item captioned "3"
  w<QCheckBox>("cb_CONTOUR_SEQ2")->setChecked(true);
  // Button id 1 stores "2". The "0" from before is kept only as long as the user leaves the choice
  // alone.
  radio("ISO_OCT")->group()->button(1)->click();
  // Ticking the box of an empty sequence still stores an empty value; there is nothing to switch
  // on.
  w<QCheckBox>("cb_CONTOUR_SEQ0")->setChecked(true);
  window->unloadToTable();
  EXPECT_EQ(value(OPT_SECTION_OPTIONS, "NOMDIR"), "3");
  EXPECT_EQ(value(OPT_SECTION_NOVARIL, "CONTOUR_SEQ2"), "3,4,5@2 90");
  EXPECT_EQ(value(OPT_SECTION_OPTIONS, "ISO_OCT"), "2");
  EXPECT_EQ(value(OPT_SECTION_NOVARIL, "CONTOUR_SEQ0"), "");
  // Unticked but with surfaces typed in, the sequence gets its ** mark. No copies or angle were
  // given, so no @ is added: "**1,2".
  w<QCheckBox>("cb_CONTOUR_SEQ0")->setChecked(false);
  w<QLineEdit>("CONTOUR_SEQ0")->setText("1,2");
  window->unloadToTable();
  EXPECT_EQ(value(OPT_SECTION_NOVARIL, "CONTOUR_SEQ0"), "**1,2");
}

TEST_F(OptionsWindow, ShownAndClosedWithEscapeTheWindowChangesNoStoredValue) {
  // Values as the template and the examples store them, several of which no
  // control can show exactly: the tolerance system 0, a runout base the spin
  // edit cannot reach, reals with trailing zeros, switches other than 0 and
  // 1, contour sequences without copies and angle.
  const std::pair<const char*, const char*> options[] = {
      {"ISO_OCT", "0"},       {"BIEN_DET_BASE", "-777"}, {"BIEN_ZAG_BASE", "-777"},
      {"POGR", "0.50"},       {"ZKPR", "1.00"},          {"PRINCONTR", "2"},
      {"NOMFORMATSIZE", "0"}, {"LGAUSS", "9"},           {"FREEDOP", "12"},
      {"OPTFL", ""},          {"NOTPRINWARNLEVEL", ""},  {"BIEN_DET_VALUE", "0.25"},
      {"WORKSHOP", ""}};
  // DIM_LAY 3 is below its minimum of 5 and GRCHEMEDECVALUE 0 below 1, just as LGAUSS 9 above is
  // over its maximum of 7 and BIEN_DET_VALUE 0.25 has more decimals than its edit shows. Storing
  // what the control displays would change all of these.
  const std::pair<const char*, const char*> novaril[] = {
      {"CONTOUR_SEQ0", ""},    {"CONTOUR_SEQ1", "1,2,3,4"}, {"CONTOUR_SEQ2", "**5,6"},
      {"CONTOUR_SEQ3", "**"},  {"DIM_TXT", "1.00"},         {"DIM_LAY", "3"},
      {"PLAN_USETTRZAG", "1"}, {"NOTES", "Notes"},          {"GRCHEMEDECVALUE", "0"}};
  for (const auto& [k, v] : options) value(OPT_SECTION_OPTIONS, k) = v;
  for (const auto& [k, v] : novaril) value(OPT_SECTION_NOVARIL, k) = v;
  // A full copy, taken after the values are set and before the window touches them; a reference
  // would follow every change and the comparison would prove nothing.
  const TvnvxOPTIONS before = modelState().vnvxOPTIONS;
  load();
  window->show();
  QTest::keyClick(window.get(), Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
  expectStoredValuesAsBefore(before);
}

TEST_F(OptionsWindow, SurfaceListMemosTakeOnlyDigitsAndSeparators) {
  load();
  window->show();
  // Both memos are disabled unless their switches allow them, and a disabled widget takes no keys.
  // PRINBIEN opens the base list and button 1 of PLAN_USETTRZAG the blank's surfaces.
  static_cast<QCheckBox*>(window->control("PRINBIEN"))->setChecked(true);
  radio("PLAN_USETTRZAG")->group()->button(1)->click();
  for (QPlainTextEdit* memo : {window->zagSURFACES, window->BIENBASELIST}) {
    ASSERT_TRUE(memo->isEnabled());
    // The semicolon and the point each become a comma and the letters are dropped, which leaves
    // "1,2,3". The Return that follows adds nothing, while the space, the brackets and the digit
    // pass.
    QTest::keyClicks(memo, "1;2.3ab");
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, " (4)");
    EXPECT_EQ(memo->toPlainText(), "1,2,3 (4)");
    // Editing keys must get through the filter as well; here the closing bracket goes.
    QTest::keyClick(memo, Qt::Key_Backspace);
    EXPECT_EQ(memo->toPlainText(), "1,2,3 (4");
  }
}

TEST_F(OptionsWindow, EnablingRulesFollowTheirSwitches) {
  load();
  auto* prinbien = w<QCheckBox>("PRINBIEN");
  prinbien->setChecked(false);
  w<QCheckBox>("BIEN_DET_MODE")->setChecked(true);
  // Called by hand because a check box signals only a change: if PRINBIEN was already off,
  // setChecked(false) would run no rule.
  window->FormShowRules();
  for (const char* n : {"BIEN_DET_VALUE", "BIEN_DET_CLASS_HKL", "BIEN_ZAG_VALUE", "BIEN_ZAG_CLASS_HKL", "BIEN_DET_BASE",
                        "BIEN_ZAG_BASE", "BIENBASELIST", "AUTOGENERBIENBASE", "BIEN_PATRON_CLASS"})
    EXPECT_FALSE(window->control(n)->isEnabled()) << n;
  // With the runout on, BIEN_DET_MODE chooses between the value and the class for the part.
  // BIEN_ZAG_MODE is not set in this test, so the blank's class being enabled rests on its
  // default.
  prinbien->setChecked(true);
  EXPECT_TRUE(window->control("BIEN_DET_VALUE")->isEnabled());
  EXPECT_FALSE(window->control("BIEN_DET_CLASS_HKL")->isEnabled());
  EXPECT_TRUE(window->control("BIEN_ZAG_CLASS_HKL")->isEnabled());

  w<QCheckBox>("DIM_MAKE")->setChecked(false);
  for (const char* n : {"DIM_MODE", "DIM_EXT", "DIM_OVR", "DIM_TXT", "DIM_LAY"})
    EXPECT_FALSE(window->control(n)->isEnabled()) << n;

  // The list of surfaces and the button that makes the blank from the drawing exclude each other.
  // The button ids run opposite to the stored values: id 0 is the technology table, stored as "1",
  // and id 1 is the list, stored as "0".
  radio("PLAN_USETTRZAG")->group()->button(0)->click();
  EXPECT_FALSE(window->zagSURFACES->isEnabled());
  EXPECT_TRUE(window->btn_MAKE_ZAG_FROM_TKR->isEnabled());
  radio("PLAN_USETTRZAG")->group()->button(1)->click();
  EXPECT_TRUE(window->zagSURFACES->isEnabled());
  EXPECT_FALSE(window->btn_MAKE_ZAG_FROM_TKR->isEnabled());
}

TEST_F(OptionsWindow, OptimisationFlagsWindowCopiesBackOnlyOnYes) {
  load();
  auto* optfl = dynamic_cast<TCheckGroupBox*>(window->control("OPTFL"));
  // The callback stands in for the modal loop. It gets the window already filled from OPTFL, and
  // the result it returns decides whether its ticks are copied back.
  window->btn_OptimizationFlagsClick([](Tfrm_optimization_flags& f) {
    EXPECT_TRUE(f.cg_OptimizationFlagsAlienFrm->isEnabled());
    EXPECT_TRUE(f.cg_OptimizationFlagsAlienFrm->checked(2));  // switch 3 of the default
    f.cg_OptimizationFlagsAlienFrm->setChecked(0, true);
    f.adjustSize();
    EXPECT_TRUE(f.grab().save(artefact("optimisation_flags.png")));
    // The tick just set on item 0 must be lost with this answer.
    return vz::os::mrCancel;
  });
  EXPECT_FALSE(optfl->checked(0));
  window->btn_OptimizationFlagsClick([](Tfrm_optimization_flags& f) {
    f.cg_OptimizationFlagsAlienFrm->setChecked(0, true);
    f.cg_OptimizationFlagsAlienFrm->setChecked(2, false);
    f.cg_OptimizationFlagsAlienFrm->setChecked(6, true);
    return vz::os::mrYes;
  });
  EXPECT_TRUE(optfl->checked(0));
  EXPECT_FALSE(optfl->checked(2));
  // The callback did not touch this item, so its tick comes from the default and must survive the
  // copy. Item n is switch n + 1: items 0, 5 and 6 give "1,6,7".
  EXPECT_TRUE(optfl->checked(5));
  // The items "1.", "6." and "7." ticked: the kernel gets switches 1, 6 and 7.
  window->unloadToTable();
  EXPECT_EQ(value(OPT_SECTION_OPTIONS, "OPTFL"), "1,6,7");
}

TEST_F(OptionsWindow, AShippedExampleLookedAtKeepsItsOptions) {
  auto ini = Open_VORz_IniFile_For_Read(std::string(VZ_SOURCE_DIR) + "/EXT/VORTENA.ETA");
  ASSERT_TRUE(ini);
  // Without this check an example that yields no options would leave the defaults in place, and
  // the comparison at the end would pass without testing the file.
  ASSERT_GT(Load_Options_From_Ini(*ini, modelState().vnvxOPTIONS), 0);
  Close_VORz_IniFile(ini);
  const TvnvxOPTIONS before = modelState().vnvxOPTIONS;
  load();
  window->show();
  const char* files[] = {"options_example_vortena.png", "options_example_novaril.png",
                         "options_example_optimisation.png"};
  // Turning the pages and resizing the window are part of the test: neither may count as an edit.
  for (int i = 0; i < 3; ++i) {
    window->pcOPTONS_and_NOVARIL_TM->setCurrentIndex(i);
    window->adjustSize();
    EXPECT_TRUE(window->grab().save(artefact(files[i])));
  }
  QTest::keyClick(window.get(), Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
  expectStoredValuesAsBefore(before);
}

TEST_F(OptionsWindow, TheBlankChoiceShowsAndStoresWhatTheKernelDoes) {
  // The shaft stores 0: the kernel makes the blank from the part drawing
  // (the surface list); the plate stores 1: the blank of the technology table.
  const QString fromTechnology = "Использовать ЗАГОТОВКУ из таблицы \"Технология\"";
  const QString surfaceList = "Задать состав ЗАГОТОВКИ списком поверхностей";
  struct Case {
    const char* file;
    const char* stored;
    QString shown;
    bool list;  // the list typed, the button to make the blank from the drawing not
  };
  const Case cases[] = {{"VORTENA.ETA", "0", surfaceList, true}, {"VORTENA.ETP", "1", fromTechnology, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file);
    auto ini = Open_VORz_IniFile_For_Read(std::string(VZ_SOURCE_DIR) + "/EXT/" + k.file);
    ASSERT_TRUE(ini);
    ASSERT_GT(Load_Options_From_Ini(*ini, modelState().vnvxOPTIONS), 0);
    Close_VORz_IniFile(ini);
    // Pins down what the example file holds, so a changed example is reported here and not as a
    // fault of the window.
    ASSERT_EQ(value(OPT_SECTION_NOVARIL, "PLAN_USETTRZAG"), k.stored);
    load();
    window->show();
    TRadioGroupBox* zag = radio("PLAN_USETTRZAG");
    ASSERT_NE(zag, nullptr);
    ASSERT_NE(zag->group()->checkedButton(), nullptr);
    EXPECT_EQ(zag->group()->checkedButton()->text(), k.shown);
    EXPECT_EQ(window->zagSURFACES->isEnabled(), k.list);
    EXPECT_EQ(window->btn_MAKE_ZAG_FROM_TKR->isEnabled(), !k.list);
    // The choice is on the second page, which has to be in front for the picture and for the mouse
    // clicks below.
    window->pcOPTONS_and_NOVARIL_TM->setCurrentIndex(1);
    // The column that holds the choice, its list and its button, whole.
    EXPECT_TRUE(zag->parentWidget()->grab().save(artefact((std::string("options_blank_") + k.file + ".png").c_str())));
    // Each item chosen, as the user clicks it, stores what the kernel reads as that item.
    const std::pair<QString, const char*> choices[] = {{fromTechnology, "1"}, {surfaceList, "0"}};
    // The surface list comes second, so in both cases the last click moves the choice from "1" to
    // "0".
    for (const auto& [caption, stored] : choices) {
      QAbstractButton* item = nullptr;
      // Found by caption, as a user would find it, so the test does not depend on the order of the
      // button ids.
      for (QAbstractButton* b : zag->group()->buttons())
        if (b->text() == caption) item = b;
      ASSERT_NE(item, nullptr) << caption.toStdString();
      QTest::mouseClick(item, Qt::LeftButton);
      EXPECT_EQ(window->zagSURFACES->isEnabled(), caption == surfaceList);
      EXPECT_EQ(window->btn_MAKE_ZAG_FROM_TKR->isEnabled(), caption == fromTechnology);
      window->unloadToTable();
      EXPECT_EQ(value(OPT_SECTION_NOVARIL, "PLAN_USETTRZAG"), stored) << caption.toStdString();
    }
    // Closes the window so that the next example is loaded into a hidden window and shown afresh.
    QTest::keyClick(window.get(), Qt::Key_Escape);
  }
}

TEST_F(OptionsWindow, CalcModeButtonRunsTheInstalledHandlerAndPagesGrab) {
  int calls = 0;
  // No handler is installed yet, and calling an empty std::function throws, so this click must
  // pass quietly. Only the second click counts, which gives 1.
  window->btn_CalcModeSelectBitBtn->click();
  window->OnCalcModeClick = [&] { ++calls; };
  window->btn_CalcModeSelectBitBtn->click();
  EXPECT_EQ(calls, 1);
  load();
  window->show();
  const char* captions[] = {" VORTENA ", " Новарил ТМ ", " Оптимизация "};
  ASSERT_EQ(window->pcOPTONS_and_NOVARIL_TM->count(), 3);
  // The spaces around the captions are part of the text compared.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(window->pcOPTONS_and_NOVARIL_TM->tabText(i), captions[i]);
  const char* files[] = {"options_vortena.png", "options_novaril.png", "options_system.png"};
  for (int i = 0; i < 3; ++i) {
    window->pcOPTONS_and_NOVARIL_TM->setCurrentIndex(i);
    window->adjustSize();
    EXPECT_TRUE(window->grab().save(artefact(files[i])));
  }
  // This window is never shown; grab() draws a hidden widget too, but it needs its size set first.
  window->frm_image_optimization->adjustSize();
  EXPECT_TRUE(window->frm_image_optimization->grab().save(artefact("options_optimisation_example.png")));
}

}  // namespace
}  // namespace vz::model::ui
