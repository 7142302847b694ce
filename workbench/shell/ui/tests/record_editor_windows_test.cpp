#include "workbench/shell/ui/record_editor_windows.h"

#include "workbench/dialogs/tests/dialogs_test_support.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace vz::shell::ui {
namespace {

QString artefact(const char* name) {
  const auto dir = std::filesystem::path(VZ_BIN_DIR).parent_path() / "artefacts";
  std::filesystem::create_directories(dir);
  return QString::fromStdString((dir / name).string());
}

QApplication& app() { return vz::dialogs::testing::testApp(); }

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
  surf.rgSurfType->button(3)->click();
  surf.readState(ss);
  model::TCTRline back;
  tables::Get_CTRline_From_SurfEdit_Controls(ss, back);
  EXPECT_EQ(back.sType, 2);
  EXPECT_EQ(back.coordDir, 2);
  surf.adjustSize();
  EXPECT_TRUE(surf.grab().save(artefact("surf_editor.png")));
}

}  // namespace
}  // namespace vz::shell::ui
