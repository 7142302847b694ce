// The board's configuration window: what OK stores, what Cancel puts back,
// how the samples follow the colour and size choices, and that the check
// boxes show the switches of the project open when the window is shown.

#include "workbench/board/ui/ktm_config_window.h"

#include "workbench/board/board_state.h"
#include "workbench/board/tests/board_test_util.h"
#include "workbench/model/model_state.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <filesystem>

namespace vz::board::ui {
namespace {

constexpr TColor kWhite = 0xFFFFFF;

// The two model switches outlive a test, so the fixture sets them to known values before and after
// each one.
class KtmConfig : public testing::BoardTest {
 protected:
  KtmConfig() {
    modelState().KTM_DrawDetailLines = true;
    modelState().KTM_DiamDimsMode = false;
  }
  ~KtmConfig() override {
    modelState().KTM_DrawDetailLines = true;
    modelState().KTM_DiamDimsMode = false;
  }
  // Finds the button by its object name; a wrong name gives a null pointer here.
  void press(const char* button) { dlg.findChild<QPushButton*>(button)->click(); }
  // Gives an item a colour as a user would: the item is picked first, because the colour goes to
  // the item selected at that moment.
  void pickColor(int item, TColor c) {
    dlg.RgEntityList()->button(item)->click();
    dlg.SetSelectedColor(c);
    // A choice of the user's: the list's own signal, not the window's quiet setter.
    const int row = dlg.lboxColor()->currentRow();
    // Setting the row that is already current emits no signal, so the selection is taken away and
    // then set again.
    dlg.lboxColor()->setCurrentRow(-1);
    dlg.lboxColor()->setCurrentRow(row);
  }
  // Members are built before the constructor's body runs, so the window exists before the switches
  // get their values and has to read them when it is shown.
  Tfrm_KTM_config dlg;
};

TEST_F(KtmConfig, CancelPutsEverythingBackEvenAfterAPreset) {
  auto& st = boardState();
  // Copies, not references: the preset below changes the live values at once, and Cancel is
  // measured against these.
  const TColorGamma gamma = st.CURRENT_ColorGamma;
  const TEntitySize sizes = st.CURRENT_EntitySize;
  dlg.show();
  press("btnBlackAndWhite");
  EXPECT_EQ(st.CURRENT_ColorGamma, BLACKWHITE_ColorGamma);  // a preset applies at once
  dlg.RgEntityList()->button(4)->click();
  dlg.speEntitySize()->setValue(17);
  dlg.cbDrawDETAILlines()->setChecked(false);
  dlg.cbTMARdiamDrawEnd()->setChecked(true);
  dlg.reject();
  EXPECT_EQ(st.CURRENT_ColorGamma, gamma);
  EXPECT_EQ(st.CURRENT_EntitySize, sizes);
  EXPECT_TRUE(modelState().KTM_DrawDetailLines);
  EXPECT_FALSE(modelState().KTM_DiamDimsMode);
  // The window's own boxes go back too, not just the model's switches.
  EXPECT_TRUE(dlg.cbDrawDETAILlines()->isChecked());
  EXPECT_FALSE(dlg.cbTMARdiamDrawEnd()->isChecked());
}

TEST_F(KtmConfig, BlackAndWhiteThenOkStoresTheNineItemsOnly) {
  TColorGamma start = STARTUP_ColorGamma;
  // Two kinds the window does not show get odd colours, so that a preset written over the whole
  // table would be noticed.
  start[_plainLine] = 0x123456;
  start[_coneDiag] = 0x654321;
  SetCurrentColorGamma(start);
  dlg.show();
  press("btnBlackAndWhite");
  EXPECT_EQ(dlg.Sample("shpLine1").PenColor, clBlack);
  EXPECT_EQ(dlg.Sample("shpLine2").PenColor, clBlack);
  EXPECT_EQ(dlg.Sample("shpSurfID").PenColor, kWhite);
  SetCurrentColorGamma(start);  // what OK starts from for the kinds not shown
  dlg.accept();
  const TColorGamma g = GetCurrentColorGamma();
  // The nine kinds the window offers take the preset's colours, although the current table was set
  // back to `start` just before OK: OK takes them from the window.
  for (TVorItemKind k : {_surfTrace, _selectedSurftrace, _dimMainLineWithArrow, _dimArrow, _dimAuxLine, _dimTMAR,
                         _axeLine, _surfID, _dimID})
    EXPECT_EQ(g[k], BLACKWHITE_ColorGamma[k]) << k;
  // The remaining kinds keep the colours of `start`.
  for (TVorItemKind k : {_plainLine, XTO_Trace, COAT_Trace, _surfTMAR, _coneDiag, _null})
    EXPECT_EQ(g[k], start[k]) << k;
}

// Item 0 has two samples, and both must follow one choice. Item 5 is the marker, where the colour
// goes to the pen alone.
TEST_F(KtmConfig, AColourGoesToEverySampleOfTheItemAndTheMarkerKeepsItsClearBrush) {
  dlg.show();
  pickColor(0, 0x008080);
  EXPECT_EQ(dlg.Sample("shpLine1").PenColor, 0x008080u);
  EXPECT_EQ(dlg.Sample("shpLine2").PenColor, 0x008080u);
  EXPECT_EQ(dlg.Sample("shpLine2").BrushColor, 0x008080u);
  EXPECT_NE(dlg.Sample("shpLineBold").PenColor, 0x008080u);
  const TColor markerBrush = dlg.Sample("shpTMAR").BrushColor;
  pickColor(5, 0x800080);
  EXPECT_EQ(dlg.Sample("shpTMAR").PenColor, 0x800080u);
  EXPECT_EQ(dlg.Sample("shpTMAR").BrushColor, markerBrush);
  dlg.accept();
  EXPECT_EQ(boardState().CURRENT_ColorGamma[_surfTrace], 0x008080u);
  EXPECT_EQ(boardState().CURRENT_ColorGamma[_dimTMAR], 0x800080u);
}

TEST_F(KtmConfig, ASizeResizesTheItemsSampleAndTheOtherFollowsOnTheNextShowing) {
  auto& st = boardState();
  st.CURRENT_EntitySize[_axeLine] = 1;  // below the edit's floor
  dlg.show();
  // The right edge is taken before the resize. A new width of 9 must then give Left = right - 9,
  // so the sample grows or shrinks on its left side.
  const int right = dlg.Sample("shpDimLine1").Left + dlg.Sample("shpDimLine1").Width;
  dlg.RgEntityList()->button(4)->click();
  dlg.speEntitySize()->setValue(9);
  EXPECT_EQ(dlg.Sample("shpDimLine1").Width, 9);
  EXPECT_EQ(dlg.Sample("shpDimLine1").Left + 9, right);  // the right edge stays
  // The item's second sample keeps its width for now and takes the stored 9 when the window is
  // shown again.
  EXPECT_NE(dlg.Sample("shpDimLine2").Width, 9);
  dlg.RgEntityList()->button(6)->click();  // the axis: shown as it is, the edit clamps
  EXPECT_EQ(dlg.Sample("shpAxe").Height, 1);
  dlg.accept();
  EXPECT_EQ(st.CURRENT_EntitySize[_dimAuxLine], 9);
  // The edit cannot show 1, but selecting the axis is not a change of its size, so OK must not
  // store the clamped value.
  EXPECT_EQ(st.CURRENT_EntitySize[_axeLine], 1);
  dlg.show();
  EXPECT_EQ(dlg.Sample("shpDimLine2").Width, 9);
  EXPECT_EQ(dlg.speEntitySize()->value(), 2);
  dlg.reject();
}

TEST_F(KtmConfig, CheckBoxesShowTheSwitchesOfTheProjectOpenNow) {
  dlg.show();
  dlg.cbTMARdiamDrawEnd()->setChecked(true);
  dlg.accept();
  EXPECT_TRUE(modelState().KTM_DiamDimsMode);
  // Another project loads with other switches: the window must not carry the old states over them.
  modelState().KTM_DrawDetailLines = false;
  modelState().KTM_DiamDimsMode = false;
  dlg.show();
  EXPECT_FALSE(dlg.cbDrawDETAILlines()->isChecked());
  EXPECT_FALSE(dlg.cbTMARdiamDrawEnd()->isChecked());
  // OK writes the boxes into the model, so boxes left over from the last showing would overwrite
  // the switches of the newly loaded project.
  dlg.accept();
  EXPECT_FALSE(modelState().KTM_DrawDetailLines);
  EXPECT_FALSE(modelState().KTM_DiamDimsMode);
}

TEST_F(KtmConfig, PickingBySampleAndABadIndex) {
  dlg.show();
  const TConfigSample& marker = dlg.Sample("shpTMAR");
  // Presses the middle of the marker, which must select its item and its colour just as the radio
  // button would.
  dlg.SamplePressed(marker.Left + marker.Width / 2, marker.Top + marker.Height / 2);
  EXPECT_EQ(dlg.SelectedItem(), 5);
  EXPECT_EQ(dlg.SelectedColor(), marker.PenColor);
  const TConfigSample& pointer = dlg.Sample("shpRedPointer");
  EXPECT_TRUE(pointer.Visible);
  // The pointer stands centred on the picked sample; halving whole-number widths can shift it by
  // one.
  EXPECT_NEAR(pointer.Left + pointer.Width / 2, marker.Left + marker.Width / 2, 1);
  const int left = pointer.Left;
  // With nine items counted from 0, index 9 is the first past the end: it must be reported, and
  // the pointer must stay where it was.
  dlg.SelectItem(9);
  EXPECT_TRUE(presenter.saw("ErrIndex"));
  EXPECT_EQ(dlg.Sample("shpRedPointer").Left, left);
  dlg.reject();
}

// A name without an alias comes back unchanged, as "clNone" does.
TEST(KtmConfigColors, RussianAliases) {
  for (auto [laz, ru] : {std::pair{"clOlive", "Оливковый"},
                         {"clMoneyGreen", "Двести рублей"},
                         {"Custom ...", "Пользовательский ..."},
                         {"clNone", "clNone"}})
    EXPECT_EQ(GetRussianColorAlias(laz), ru);
}

// The picture is saved only when VZ_SHOT_DIR is set; the width check runs either way.
TEST_F(KtmConfig, WindowPicture) {
  dlg.show();
  const QImage shot = dlg.grab().toImage();
  EXPECT_GT(shot.width(), 300);
  const char* out = std::getenv("VZ_SHOT_DIR");
  if (out) shot.save(QString::fromUtf8((std::filesystem::path(out) / "ktm_config.png").string()));
  dlg.reject();
}

}  // namespace
}  // namespace vz::board::ui
