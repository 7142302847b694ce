// The board's three small windows driven as the user would: the group
// dimensioning dialog offers only surfaces of the start surface's direction
// as the end and keeps typed values between showings, the sign parameters
// dialog shows the sign and filters the typed value, and the tool palette
// opens at its given place once and afterwards where the user left it.

#include "workbench/board/model_board.h"
#include "workbench/board/tests/board_test_util.h"
#include "workbench/board/ui/make_dims_dialog.h"
#include "workbench/board/ui/symbol_params_dialog.h"
#include "workbench/board/ui/tool_palette.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vz::board::ui {
namespace {

std::vector<bool> enabledOf(const QButtonGroup* g) {
  std::vector<bool> v(g->buttons().size());
  for (QAbstractButton* b : g->buttons()) v[g->id(b)] = b->isEnabled();
  return v;
}

/// Runs `inside` once the dialog is shown modally; it must close the dialog
/// (a dialog left open is closed here, so a failing test does not hang).
void whileShown(QDialog& dlg, std::function<void()> inside) {
  QTimer::singleShot(0, &dlg, [&dlg, inside = std::move(inside)] {
    EXPECT_TRUE(dlg.isVisible());
    inside();
    if (dlg.isVisible()) {
      ADD_FAILURE() << "the dialog stayed open";
      dlg.reject();
    }
  });
}

class MakeDims : public testing::BoardTest {
 protected:
  MakeDims() {
    Reset_MakeDims(state, "Чертеж");
    Fill_MakeDims_Surfaces(state, {"1", "2", "3"}, {1, 1, 2});
    dlg.Load(state);
  }
  TMakeDimsDialog state;
  Tfrm_MakeDims dlg;
};

TEST_F(MakeDims, OnlySurfacesOfTheStartDirectionCanBeTheEnd) {
  struct Case {
    int start;
    std::vector<bool> ends;
  };
  for (const Case& c : {Case{0, {false, true, false}}, {1, {true, false, false}}, {2, {false, false, false}}}) {
    dlg.rgSurfNR()->button(c.start)->click();
    EXPECT_EQ(state.rgSurfNRIndex, c.start);
    EXPECT_EQ(enabledOf(dlg.rgSurfKR()), c.ends) << "start " << c.start;
    EXPECT_EQ(dlg.lbSurfNR()->text().toStdString(), state.Items[c.start]);
  }
}

TEST_F(MakeDims, AddedPairsAreTickedBoxesMadeFromTheTypedValues) {
  dlg.rgSurfNR()->button(0)->click();
  dlg.rgSurfKR()->button(1)->click();
  EXPECT_EQ(dlg.lbSurfKR()->text(), "2");
  dlg.edOperZmin()->setText("0.3");
  dlg.edOperIT()->setText("12");
  dlg.bbMakeDim()->click();
  ASSERT_EQ(dlg.cgSelectedDims().size(), 1u);
  QCheckBox* box = dlg.cgSelectedDims()[0];
  EXPECT_EQ(box->text(), "1-2");
  EXPECT_TRUE(box->isChecked());
  TMakeDimsValues v;
  ASSERT_TRUE(Get_Dim_From_MakeDims(state, 0, v));
  EXPECT_EQ(v.zmin, "0.3") << "the pair takes the allowance typed just before";
  EXPECT_EQ(v.it, "12");

  box->click();
  EXPECT_EQ(state.Checked, std::vector<bool>{false});
  // The same pair again is a second box of its own, ticked; the first stays unticked.
  dlg.bbMakeDim()->click();
  ASSERT_EQ(dlg.cgSelectedDims().size(), 2u);
  EXPECT_EQ(state.Checked, (std::vector<bool>{false, true}));
  EXPECT_FALSE(dlg.cgSelectedDims()[0]->isChecked());
  EXPECT_TRUE(dlg.cgSelectedDims()[1]->isChecked());

  // With the ask box ticked the dimension editor is asked, with the typed allowance.
  std::string asked;
  state.AskDimParams = [&asked](tables::TDimEditState& editor) { asked = editor.edZmin; };
  dlg.cbAskDimParams()->setChecked(true);
  dlg.edOperZmin()->setText("0.4");
  dlg.bbMakeDim()->click();
  EXPECT_EQ(asked, "0.4");
  EXPECT_EQ(dlg.cgSelectedDims().size(), 3u);

  // A start of another direction than the chosen end only says so.
  dlg.rgSurfNR()->button(2)->click();
  dlg.bbMakeDim()->click();
  EXPECT_TRUE(presenter.saw(MSG_MAKE_DIM_DIFF_DIRS));
  EXPECT_EQ(dlg.cgSelectedDims().size(), 3u);
}

TEST_F(MakeDims, TypedAllowanceAndGradeStayForTheNextShowing) {
  Set_MakeDims_Oper_Defaults(state, "0.2", "14");
  whileShown(dlg, [this] {
    EXPECT_EQ(dlg.edOperZmin()->text(), "0.2");
    dlg.edOperZmin()->setText("0.5");
    dlg.edOperIT()->setText("11");
    QTest::keyClick(dlg.edOperIT(), Qt::Key_Escape);
  });
  EXPECT_FALSE(dlg.Edit(state)) << "Esc closes without transfer";
  EXPECT_EQ(state.edOperZmin, "0.5");
  EXPECT_EQ(state.edOperIT, "11");

  Set_MakeDims_Oper_Defaults(state, "0.2", "14");
  whileShown(dlg, [this] {
    EXPECT_EQ(dlg.edOperZmin()->text(), "0.5");
    EXPECT_EQ(dlg.edOperIT()->text(), "11");
    QTest::keyClick(dlg.edOperIT(), Qt::Key_Return);
  });
  EXPECT_TRUE(dlg.Edit(state)) << "Enter is the transfer button";
}

class SymbolParams : public testing::BoardTest {
 protected:
  SymbolParams() { board.AttachToScrollBox(&box, nullptr, {0, 0}, {100, 100}); }
  testing::FakeScrollBox box;
  TvnvxSurfs_and_DimsOperFramesKTM board;
  Tfrm_base_bien_rzra_edit dlg;
};

TEST_F(SymbolParams, ShowsTheSignAndTakesTheFilteredValue) {
  TvnvxEntRzRa sign(nullptr, "");
  TBaseBienRzRaDialog state;
  Load_Base_Bien_RzRa_Dialog(state, sign);
  whileShown(dlg, [this] {
    EXPECT_EQ(dlg.edObjectID()->text(), "Шероховатость");
    EXPECT_EQ(dlg.edSurfNR()->text(), "*");
    EXPECT_TRUE(dlg.edSurfNR()->isReadOnly());
    dlg.edObjectNom()->clear();
    QTest::keyClicks(dlg.edObjectNom(), "1,x6");
    dlg.bbSetParams()->click();
  });
  ASSERT_TRUE(dlg.Edit(state));
  EXPECT_EQ(state.edObjectNom, "1.6") << "\",\" becomes \".\" and a letter is dropped";

  whileShown(dlg, [this] {
    QTest::keyClicks(dlg.edObjectNom(), "9");
    QTest::keyClick(&dlg, Qt::Key_Escape);
  });
  EXPECT_FALSE(dlg.Edit(state));
  EXPECT_EQ(state.edObjectNom, "1.6") << "Esc keeps the state as it was";
}

TEST(ToolPalette, FirstShowingTakesTheGivenPlaceLaterOnesKeepTheUsers) {
  Tfrm_objects_manage_tools palette;
  EXPECT_TRUE(palette.windowFlags() & Qt::Tool);
  EXPECT_TRUE(palette.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(palette.FirstShow());
  palette.Place_Tools_Palette(120, 80);
  palette.Toggle();
  ASSERT_TRUE(palette.isVisible());
  EXPECT_FALSE(palette.FirstShow());
  EXPECT_EQ(palette.pos(), QPoint(120, 80));
  const QSize bar = palette.tbMake()->sizeHint();
  EXPECT_EQ(palette.size(), QSize(bar.width() * 2 + 10, bar.height() * 2 + 10));

  const QSize users = palette.size() + QSize(40, 60);
  palette.move(300, 200);
  palette.resize(users);
  palette.Toggle();
  EXPECT_FALSE(palette.isVisible());
  palette.Place_Tools_Palette(10, 10);
  palette.Toggle();
  EXPECT_EQ(palette.pos(), QPoint(300, 200));
  EXPECT_EQ(palette.size(), users);
}

TEST(ToolPalette, EachMakeButtonRunsItsCommand) {
  Tfrm_objects_manage_tools palette;
  std::string ran;
  using C = Tfrm_objects_manage_tools::TCommands;
  const std::pair<const char*, std::function<void()> C::*> buttons[] = {
      {"tb_ToolBar", &C::ToolBar},   {"tb_MakeSurf", &C::MakeSurf},
      {"tb_MakeDim", &C::MakeDim},   {"tb_MakeDim_XTO_COAT", &C::MakeDim_XTO_COAT},
      {"tb_MakeBien", &C::MakeBien}, {"tb_MakeTechBien", &C::MakeTechBase},
      {"tb_MakeRaRz", &C::MakeRzRa}, {"tb_MakeDims", &C::MakeDims}};
  for (const auto& [name, command] : buttons) palette.Commands.*command = [&ran, name = name] { ran = name; };
  for (const auto& [name, command] : buttons) {
    QToolButton* b = palette.Button(name);
    ASSERT_TRUE(b) << name;
    EXPECT_FALSE(b->toolTip().isEmpty()) << name;
    b->click();
    EXPECT_EQ(ran, name);
  }
  EXPECT_EQ(palette.Button("tb_MakeSurf")->toolTip().toStdString(),
            "Нарисовать на плато КТМ поверхность, задать ее атрибуты.\r\n"
            "С возможность ее переноса в таблицу \"Поверхности\"");

  // The first spare button names itself in a notice.
  testing::RecordingPresenter notices;
  os::ScopedDialogPresenter scope(notices);
  palette.Button("ToolButton6")->click();
  EXPECT_EQ(notices.shown, std::vector<std::string>{"Action4"});

  // Bound to the board's commands, the first button hides the palette it stands on.
  palette.Commands = Tfrm_objects_manage_tools::BoardCommands();
  KtmActions().ToggleToolPalette = [&palette] { palette.Toggle(); };
  palette.show();
  palette.Button("tb_ToolBar")->click();
  EXPECT_FALSE(palette.isVisible());
  clearKtmActions();
}

/// Pictures of the three windows as they show (saved when VZ_SHOT_DIR is set):
/// each is at least as large as its content needs, so nothing is cut off.
TEST_F(MakeDims, WindowPictures) {
  Fill_MakeDims_Surfaces(state, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"},
                         {1, 1, 2, 1, 2, 1, 1, 2, 1, 1, 2, 1, 1, 1});
  Set_MakeDims_Oper_Defaults(state, "0.2", "14");
  dlg.Load(state);
  for (auto [start, end] : {std::pair{0, 1}, {0, 3}, {2, 4}, {5, 6}}) {
    dlg.rgSurfNR()->button(start)->click();
    dlg.rgSurfKR()->button(end)->click();
    dlg.bbMakeDim()->click();
  }
  dlg.cgSelectedDims()[1]->click();
  dlg.show();

  Tfrm_base_bien_rzra_edit params;
  params.Load({{}, "Шероховатость", "*", "4", "Rz40"});
  params.show();
  Tfrm_objects_manage_tools palette;
  palette.show();

  const char* out = std::getenv("VZ_SHOT_DIR");
  for (auto [w, name] :
       {std::pair<QWidget*, const char*>{&dlg, "makedims.png"}, {&params, "params.png"}, {&palette, "palette.png"}}) {
    const QImage shot = w->grab().toImage();
    EXPECT_GE(shot.width(), w->minimumSizeHint().width()) << name;
    EXPECT_GE(shot.height(), w->minimumSizeHint().height()) << name;
    if (out) shot.save(QString::fromUtf8((std::filesystem::path(out) / name).string()));
  }
  dlg.reject();
}

}  // namespace
}  // namespace vz::board::ui
