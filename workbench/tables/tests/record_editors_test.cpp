#include "workbench/tables/record_editors.h"

#include "workbench/os/dialog_service.h"

#include <gtest/gtest.h>

using namespace vz::tables;
using namespace vz::model;

namespace {

/// Records the notices shown, answers nothing.
struct NoticeRecorder : vz::os::BatchDialogPresenter {
  std::vector<std::string> notices;
  void showNotice(std::string_view, std::string_view text) override { notices.emplace_back(text); }
  int showDialog(std::string_view, std::string_view text, vz::os::TMsgDlgType, vz::os::TMsgDlgButtons, int) override {
    notices.emplace_back(text);
    return vz::os::mrOK;
  }
};

}  // namespace

TEST(SurfaceEditor, JointKeepsItsTypeAndDirectionMinusOneIsSilent) {
  NoticeRecorder rec;
  vz::os::ScopedDialogPresenter scope(rec);
  TSurfEditState form;
  form.rgSurfTypeIndex = 2;  // "Вал" chosen by an earlier surface
  TCTRline line;
  Init_CTRline(line);
  line.sID = 12;
  line.sType = 40;
  line.coordDir = -1;
  line.sZmin = 0.2f;
  line.sIT = 11;
  line.sNear1 = 3;
  Set_SurfEdit_Controls_From_CTRline(form, line);
  EXPECT_FALSE(form.rgSurfTypeEnabled);
  EXPECT_FALSE(form.rgSurfDirEnabled);
  ASSERT_EQ(rec.notices.size(), 1u);
  EXPECT_NE(rec.notices[0].find("rgSetTypeIndexError"), std::string::npos);
  EXPECT_EQ(form.edZmin, "0.20");

  TCTRline back;
  Get_CTRline_From_SurfEdit_Controls(form, back);
  EXPECT_EQ(back.sType, 40) << "the joint is not replaced by the shaft chosen before";
  EXPECT_EQ(back.coordDir, -1);
  EXPECT_EQ(back.sID, 12);
  EXPECT_EQ(back.sIT, 11);
  EXPECT_EQ(back.sNear1, 3);
  EXPECT_FLOAT_EQ(back.sZmin, 0.2f);

  // Every listed code round-trips; direction 12 is refused with its message.
  for (int code : SURF_EDIT_TYPES) {
    line.sType = code;
    line.coordDir = 12;
    Set_SurfEdit_Controls_From_CTRline(form, line);
    Get_CTRline_From_SurfEdit_Controls(form, back);
    EXPECT_EQ(back.sType, code);
  }
  EXPECT_NE(rec.notices.back().find("rgSetDirIndexError"), std::string::npos);
}

TEST(DimensionEditor, DrawingNameFromTypeAndNominal) {
  NoticeRecorder rec;
  vz::os::ScopedDialogPresenter scope(rec);
  TDimEditState form;
  TDimensionAndBienItemSet d;
  Init_DimensionAndBienItemSet(d);
  d.NOP = DRAWING_OPER;
  d.DTYPE = 4;
  d.DNAME = "D25";
  d.NR = 0;
  d.KR = 5;
  Set_DimEdit_Controls_From_DimRecord(form, d);
  EXPECT_EQ(form.colorNR, DIM_EDIT_INVALID_COLOR);
  EXPECT_EQ(form.colorKR, DIM_EDIT_VALID_COLOR);
  form.edDimNom = "25";
  TDimensionAndBienItemSet back;
  Get_DimRecord_From_DimEdit_Controls(form, back);
  EXPECT_EQ(back.DNAME.str(), "Ø25");
  EXPECT_EQ(back.DTYPE, 4);

  d.NOP = 10;  // the same dimension in an operation keeps the shown name
  Set_DimEdit_Controls_From_DimRecord(form, d);
  form.edDimNom = "25";
  Get_DimRecord_From_DimEdit_Controls(form, back);
  EXPECT_EQ(back.DNAME.str(), "D25");
  // The nominal's decimal comma is the point it means; the letter of the
  // diameter chosen is the type choice's (the save writes it in front).
  form.edDimNom = "D30,5h7";
  Get_DimRecord_From_DimEdit_Controls(form, back);
  EXPECT_EQ(back.NOM.str(), "30.5h7");
  EXPECT_EQ(Get_DimEdit_Controls_To_Strings(form).sNom, "30.5h7");

  d.DTYPE = 77;  // a runout has no item: accepting keeps the dialog open
  Set_DimEdit_Controls_From_DimRecord(form, d);
  EXPECT_EQ(form.rgDimTypeIndex, -1);
  EXPECT_FALSE(bbSetParamsClick(form));
  EXPECT_NE(rec.notices.back().find("Не выбран тип размера"), std::string::npos);

  Set_DimEdit_Controls_From_Strings(form, 3, " L12 ", "-11111", "x", "12", "", "", "", "", "", false);
  EXPECT_EQ(form.colorNR, DIM_EDIT_INVALID_COLOR);
  EXPECT_EQ(form.colorKR, DIM_EDIT_INVALID_COLOR);
  EXPECT_EQ(form.edDimID, "L12");
  form.rgDimTypeIndex = 1;
  rgDimTypeClick(form);
  EXPECT_EQ(form.edDimID, "D12");
  EXPECT_EQ(Get_DimEdit_Controls_To_Strings(form).type, 4);
}

TEST(DimensionEditor, RealNumberKeyFilter) {
  std::u32string typed;
  for (char32_t k : std::u32string(U"1,5бю-+a x9"))
    if (char32_t r = Filter_Float_UTF8KeyPress(k)) typed += r;
  EXPECT_EQ(typed, U"1.5..-+9");
}

// The nominal edit takes the rule of the table cell its nominal goes to: a
// decimal comma of a number is the point, every other comma is left for the
// cell to refuse, and "Установить" refuses, in the cell's own sentence, what
// the cell refuses; the dialog stays open. Worked by hand: "12,,15" is no
// limits form (a double comma), "1,2,3" no number, "30 5" a blank inside one.
TEST(DimensionEditor, TheNominalTakesTheCellsRuleAndRefusesWithTheCellsSentence) {
  NoticeRecorder rec;
  vz::os::ScopedDialogPresenter scope(rec);
  struct Case {
    const char* typed;
    const char* taken;    ///< the record's nominal
    const char* refusal;  ///< part of the box's text; empty: accepted
    int type = 0;         ///< the item chosen in «Тип размера»: 0 linear, 1 diameter, 2 radius
  };
  const Case cases[] = {
      {"12,5", "12.5", ""},
      // The kind letter of the type chosen is the type choice's: it leaves
      // the nominal, which the save writes with the type's letter in front.
      {"D30,5h7", "30.5h7", "", 1},
      {"119,8..120,2", "119.8..120.2", ""},
      {"119.8 .. 120", "119.8 .. 120", ""},
      {"D30h7", "30h7", "", 1},
      {"30h6", "30h6", "", 1},
      {"R15", "15", "", 2},
      // A linear choice takes the letter's kind, as the table's cell does;
      // a letter of another kind than a kind chosen says two kinds.
      {"D30h7", "D30h7", ""},
      {"=120", "=120", ""},
      {"R15", "R15",
       "Текст «R15» не принят: буква «R» задает вид размера «Радиальный», а в «Тип размера» выбран «Диаметральный»", 1},
      {"12,,15", "12,,15", "Текст «12,,15» не принят: в файле проекта запятая разделяет ячейки строки"},
      {"12,,5", "12,,5", "Текст «12,,5» не принят"},
      {"1,2,3", "1,2,3", "Текст «1,2,3» не принят"},
      {"30 5", "30 5", "Текст «30 5» не принят: пробел внутри числа «30 5»"},
      {"inf", "inf", "«inf» - не число"},
      {"4=0", "4=0", "Текст «4=0» не принят: Знак «=» после цифры в номинале «4=0» читается ядром как буква вида"},
  };
  for (const bool drawing : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.typed) + (drawing ? " (drawing)" : " (technology)"));
      TDimEditState form;
      form.drawingMode = drawing;
      form.rgDimTypeIndex = c.type;
      form.edDimNom = c.typed;
      TDimensionAndBienItemSet back;
      Get_DimRecord_From_DimEdit_Controls(form, back);
      EXPECT_EQ(back.NOM.str(), c.taken);
      EXPECT_EQ(Get_DimEdit_Controls_To_Strings(form).sNom, c.taken);
      rec.notices.clear();
      const bool accepted = bbSetParamsClick(form);
      // The technology's nominal has no limits form: the calculation would
      // refuse them, and so does the editor, in the preparation's words.
      const bool limits = std::string_view(c.taken).find("..") != std::string_view::npos;
      if (!drawing && limits) {
        EXPECT_FALSE(accepted);
        ASSERT_EQ(rec.notices.size(), 1u);
        EXPECT_NE(rec.notices[0].find("«Номинальное значение»: Текст «" + std::string(c.taken) +
                                      "» не принят: Номинал размера не является числом"),
                  std::string::npos)
            << rec.notices[0];
        continue;
      }
      EXPECT_EQ(accepted, *c.refusal == '\0');
      if (accepted) {
        EXPECT_TRUE(rec.notices.empty());
        continue;
      }
      ASSERT_EQ(rec.notices.size(), 1u);
      EXPECT_EQ(rec.notices[0].find("«Номинальное значение»: "), 0u) << rec.notices[0];
      EXPECT_NE(rec.notices[0].find(c.refusal), std::string::npos) << rec.notices[0];
    }
  }
}

// The drawing's nominal as the table holds it is shown without its kind
// letter, the type choice's; a deviation typed on a drawing nominal with a
// fit is taken and told (the calculation takes the fit's), on one without
// a fit, or in the technology, it is taken silently.
TEST(DimensionEditor, TheShownNominalKeepsItsFitAndAFitsDeviationsAreTold) {
  const struct {
    const char* table;
    const char* shown;
  } shown[] = {{"D30h7", "30h7"}, {"-D12", "-12"}, {"40", "40"}, {"R5", "5"}, {"T2", "2"}, {"  D20h9 ", "20h9"}};
  for (const auto& c : shown) EXPECT_EQ(DimEdit_Shown_Nominal(c.table), c.shown) << c.table;

  NoticeRecorder rec;
  vz::os::ScopedDialogPresenter scope(rec);
  const struct {
    bool drawing;
    const char* nominal;
    const char* ho;  ///< the lower deviation as typed (filled with -0.021)
    bool told;
  } cases[] = {
      {true, "30h7", "-0.03", true},   {true, "30h7", "-0.021", false}, {true, "30", "-0.03", false},
      {false, "30h7", "-0.03", false}, {true, "30js7", "-0.03", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.nominal) + " " + c.ho + (c.drawing ? " drawing" : " technology"));
    TDimensionAndBienItemSet d;
    Init_DimensionAndBienItemSet(d);
    d.NOP = c.drawing ? DRAWING_OPER : 20;
    d.DTYPE = DIM_DIAMETER;
    d.NR = 6;
    d.KR = 2;
    d.NOM = "30";
    d.BO = "0";
    d.HO = "-0.021";
    TDimEditState form;
    Set_DimEdit_Controls_From_DimRecord(form, d);
    form.edDimNom = c.nominal;
    form.edDimHO = c.ho;
    rec.notices.clear();
    EXPECT_TRUE(bbSetParamsClick(form)) << "taken either way";
    if (!c.told) {
      EXPECT_TRUE(rec.notices.empty()) << rec.notices.front();
      continue;
    }
    ASSERT_EQ(rec.notices.size(), 1u);
    EXPECT_NE(rec.notices[0].find("отклонения задает посадка"), std::string::npos) << rec.notices[0];
    TDimensionAndBienItemSet back;
    Get_DimRecord_From_DimEdit_Controls(form, back);
    EXPECT_EQ(back.HO.str(), c.ho) << "what was typed goes to the table";
  }
}
