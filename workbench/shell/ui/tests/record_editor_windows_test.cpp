/*
 * Drives the dimension and surface editors as a user would and checks what comes back. A record is
 * turned into an editor state, showState puts the state into the controls, and readState and the
 * Get function carry it back into a record. The second test also presses the editor's "Установить"
 * button with bad nominals and compares the refusals with the one a table cell gives. It needs the
 * dialogs container and the Qt presenter installed first, and both are process-wide, so it removes
 * them at the end. Pictures of the windows and boxes are saved along the way.
 */
#include "workbench/shell/ui/record_editor_windows.h"

#include "workbench/dialogs/dialogs_state.h"
#include "workbench/dialogs/message_dialogs.h"
#include "workbench/dialogs/qt_presenter.h"
#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/model/cell_checks.h"
#include "workbench/model/cell_texts.h"
#include "workbench/model/model_state.h"

#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace vz::shell::ui {
namespace {

// Makes the folder on each call, because QPixmap::save() does not create missing folders and would
// just return false.
QString artefact(const char* name) {
  const auto dir = std::filesystem::path(VZ_BIN_DIR).parent_path() / "artefacts";
  std::filesystem::create_directories(dir);
  return QString::fromStdString((dir / name).string());
}

QApplication& app() { return vz::dialogs::testing::testApp(); }

// Takes one record of each kind through its editor, with a button clicked in between, so that both
// the loading and the reaction to a click are covered.
TEST(RecordEditorWindows, ShowAndReadBackAndGrab) {
  app();
  tables::TDimEditState st;
  model::TDimensionAndBienItemSet d;
  model::Init_DimensionAndBienItemSet(d);
  d.NOP = model::DRAWING_OPER;
  d.DTYPE = 3;
  d.DNAME = "12";
  d.NR = 0;
  d.KR = 4;
  d.NOM = "12";
  tables::Set_DimEdit_Controls_From_DimRecord(st, d);
  Tfrm_DimEdit dim;
  dim.showState(st);
  // click() is used rather than setChecked() because it also sends the clicked signal, as a user's
  // press does. With the name "12" loaded, choosing this type makes the identifier "Ø12".
  dim.rgDimType->button(1)->click();
  EXPECT_EQ(dim.edDimID->text(), QString("Ø12"));
  dim.adjustSize();
  EXPECT_TRUE(dim.grab().save(artefact("dim_editor.png")));

  tables::TSurfEditState ss;
  model::TCTRline line;
  model::Init_CTRline(line);
  line.sID = 3;
  line.sType = 7;
  line.coordDir = 2;
  tables::Set_SurfEdit_Controls_From_CTRline(ss, line);
  Tfrm_SurfEdit surf;
  surf.showState(ss);
  // Button numbers are not type numbers: the record comes in with sType 7, and button 3 reads back
  // as sType 2. The coordDir of 2 was not touched and must come through unchanged.
  surf.rgSurfType->button(3)->click();
  surf.readState(ss);
  model::TCTRline back;
  tables::Get_CTRline_From_SurfEdit_Controls(ss, back);
  EXPECT_EQ(back.sType, 2);
  EXPECT_EQ(back.coordDir, 2);
  surf.adjustSize();
  EXPECT_TRUE(surf.grab().save(artefact("surf_editor.png")));
}

// The nominal edit refuses, in the real box, what the nominal's table cell
// refuses, and the editor stays open with the text as typed; the real-number
// edits turn "," "б" "ю" into "." as they are typed. The box and the cell's
// own box are grabbed to pictures.
TEST(RecordEditorWindows, TheNominalIsRefusedInTheCellsSentenceAndTheRealEditsTakeAPoint) {
  app();
  dialogs::Create_Dialogs_Container();
  dialogs::installQtDialogPresenter();
  dialogs::dialogsState().DIALOGS_IconsSize = dialogs::dialogsState().CURRENT_IconsSize;
  tables::TDimEditState st;
  model::TDimensionAndBienItemSet d;
  model::Init_DimensionAndBienItemSet(d);
  d.NOP = model::DRAWING_OPER;
  d.DTYPE = 3;
  d.DNAME = "40";
  d.NR = 1;
  d.KR = 3;
  d.NOM = "40";
  tables::Set_DimEdit_Controls_From_DimRecord(st, d);
  Tfrm_DimEdit dim;
  dim.showState(st);
  dim.show();
  dim.edDimNom->setText("12,,15");
  QString said;
  // The handler is set before the click because the box opens during the click. It keeps the text
  // for the checks below and closes the box with Escape, so that the test can go on.
  dialogs::testing::whenDialogShown([&](dialogs::TLazMessageDialog& box) {
    // Line breaks become spaces, so the searches below do not depend on where the message is
    // wrapped.
    said = box.MsgLabel->text().replace('\n', ' ');
    box.adjustSize();
    EXPECT_TRUE(box.grab().save(artefact("dim_editor_nominal_refused.png")));
    QTest::keyClick(&box, Qt::Key_Escape);
  });
  // The button is found by its caption among all the push buttons of the window.
  for (QPushButton* b : dim.findChildren<QPushButton*>())
    if (b->text() == "Установить") b->click();
  EXPECT_NE(said.indexOf("«Номинальное значение»: Текст «12,,15» не принят"), -1) << said.toStdString();
  EXPECT_NE(said.indexOf("десятичный разделитель - точка (12.5)"), -1) << said.toStdString();
  EXPECT_TRUE(dim.isVisible()) << "the editor stays open";
  EXPECT_EQ(dim.edDimNom->text(), QString("12,,15")) << "the text stays as typed, to be mended";
  dim.adjustSize();
  EXPECT_TRUE(dim.grab().save(artefact("dim_editor_nominal_kept.png")));

  // A text the cell takes but the calculation would read as another number:
  // refused in the preparation's words.
  dim.edDimNom->setText("4=0");
  // Emptied so that the next checks cannot pass on the sentence of the first box.
  said.clear();
  dialogs::testing::whenDialogShown([&](dialogs::TLazMessageDialog& box) {
    said = box.MsgLabel->text().replace('\n', ' ');
    box.adjustSize();
    EXPECT_TRUE(box.grab().save(artefact("dim_editor_nominal_kind_mark.png")));
    QTest::keyClick(&box, Qt::Key_Escape);
  });
  for (QPushButton* b : dim.findChildren<QPushButton*>())
    if (b->text() == "Установить") b->click();
  EXPECT_NE(said.indexOf("«Номинальное значение»: Текст «4=0» не принят: Знак «=» после цифры"), -1)
      << said.toStdString();
  EXPECT_TRUE(dim.isVisible()) << "the editor stays open";

  // The key filter of the real-number edits.
  dim.edDimBO->clear();
  // Traced key by key: "0" and "1" stay, the comma, "б" and "ю" each become a point, and "x" is
  // dropped, which gives "0.1..". The filter looks at single characters only and does not stop a
  // second point.
  for (const QChar ch : QString::fromUtf8("0,1бюx")) {
    // The keys as a Russian keyboard gives them: the text of each, no Latin key code.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    // sendEvent() delivers the key straight to the edit and returns when it is handled, so neither
    // focus nor the event loop is needed.
    QApplication::sendEvent(dim.edDimBO, &press);
  }
  EXPECT_EQ(dim.edDimBO->text(), QString("0.1.."));
  dim.edDimBO->setText("0.1");
  // setText() sends no key presses, so the comma gets past the key filter. It must still come back
  // as "12.5", which shows that reading the editor back turns the comma into a point by itself.
  dim.edDimNom->setText("12,5");
  dim.readState(st);
  model::TDimensionAndBienItemSet back;
  tables::Get_DimRecord_From_DimEdit_Controls(st, back);
  EXPECT_EQ(back.NOM.str(), "12.5");
  dim.close();

  // The same rule at a table cell: its box, grabbed.
  model::resetModelState();
  model::GridModel grid;
  model::setupTableGrid(grid, model::GRID_TKR);
  grid.setRowCount(3);
  model::SetGridCheckEvents(grid);
  // The column comes first and the row second, as the box confirms below with "строка 2, столбец
  // 3".
  grid.setCell(3, 2, "40");
  said.clear();
  dialogs::testing::whenDialogShown([&](dialogs::TLazMessageDialog& box) {
    said = box.MsgLabel->text().replace('\n', ' ');
    box.adjustSize();
    EXPECT_TRUE(box.grab().save(artefact("cell_nominal_blank_refused.png")));
    QTest::keyClick(&box, Qt::Key_Escape);
  });
  std::string typed = "30 5";
  // The new text is put into the cell and the check is then called by hand with the old and the
  // new text, since no grid widget is there to do it.
  grid.setCell(3, 2, typed);
  grid.OnValidateEntry(grid, 3, 2, "40", typed);
  // A refused cell goes back to its old text "40", whereas the editor above keeps the refused text
  // for the user to mend.
  EXPECT_EQ(grid.cell(3, 2), "40");
  EXPECT_NE(said.indexOf("Таблица «Чертеж», строка 2, столбец 3"), -1) << said.toStdString();
  EXPECT_NE(said.indexOf("Текст «30 5» не принят: пробел внутри числа «30 5»"), -1) << said.toStdString();
  model::resetModelState();
  // Taken down in the reverse order of the set-up: the presenter first, then the container.
  dialogs::uninstallQtDialogPresenter();
  dialogs::Free_Dialogs_Container();
}

}  // namespace
}  // namespace vz::shell::ui
