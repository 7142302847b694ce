#include "workbench/model/cell_texts.h"

#include "workbench/model/cell_checks.h"
#include "workbench/model/model_state.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/save_failure.h"
#include "workbench/model/tests/project_test_dir.h"
#include "workbench/model/tests/shown_texts.h"
#include "workbench/os/dialog_service.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace vz::model {
namespace {

using testing::Shown;

struct EntryCase {
  const char* name;
  int table, col;
  const char* typed;
  const char* taken;  ///< the cell's text afterwards (the old text "OLD" when refused)
  bool refused;
};

// Worked by hand from the column layouts: the integer and real columns, the
// nominals and the technology's number texts read a comma as the point; the
// text cells of the comma sections refuse it; a line break inside a text is
// refused everywhere (a tab the comma sections keep).
const EntryCase kEntries[] = {
    {"drawing nominal", GRID_TKR, 3, "12,5", "12.5", false},
    {"drawing nominal with a fit", GRID_TKR, 3, "D30,5h7", "D30.5h7", false},
    {"drawing deviation", GRID_TKR, 4, "-0,1", "-0.1", false},
    {"technology nominal", GRID_TTR, 6, "12,5", "12.5", false},
    {"operation.step", GRID_TTR, 1, "010,1", "010.1", false},
    {"location tolerance", GRID_TTR, 3, "0,05", "0.05", false},
    {"allowance", GRID_TTR, 10, "0,3", "0.3", false},
    {"technology metric", GRID_TTR, 11, "1,5", "1.5", false},
    {"surface X1", GRID_SURF, 6, "12,5", "12.5", false},
    {"stage-plan allowance", GRID_PLN, 5, "0,7", "0.7", false},
    {"drawing tag", GRID_TKR, 7, "a,b", "OLD", true},
    {"drawing CAD file", GRID_TKR, 8, "d,1.cdw", "OLD", true},
    {"drawing CAD id", GRID_TKR, 11, "1,2", "OLD", true},
    {"technology tag", GRID_TTR, 12, "a,b", "OLD", true},
    {"technology CAD id", GRID_TTR, 16, "1,2", "OLD", true},
    {"surface roughness", GRID_SURF, 5, "Ra6,3", "OLD", true},
    {"surface parameter", GRID_SURF, 12, "10, 20", "OLD", true},
    {"surface CAD id", GRID_SURF, 14, "7,8", "OLD", true},
    {"tab inside a tag", GRID_TKR, 7, "a\tb", "a\tb", false},
    {"line break inside a tag", GRID_TKR, 7, "a\nb", "OLD", true},
    {"line break inside a stage-plan cell", GRID_PLN, 2, "1\n2", "OLD", true},
    {"a tag as typed", GRID_TKR, 7, " Тег 1; [x] ", " Тег 1; [x] ", false},
    {"a nominal as typed", GRID_TKR, 3, "D30h7", "D30h7", false},
    // A comma is the point only as the one decimal separator of a number;
    // a number it begins gets its zero, as an option's does.
    {"a leading comma", GRID_TKR, 3, ",5", "0.5", false},
    {"a signed leading comma", GRID_TTR, 6, "-,5", "-0.5", false},
    {"a leading comma of the upper limit", GRID_TKR, 3, "119,8..,5", "119.8..0.5", false},
    {"limits each with a decimal comma", GRID_TKR, 3, "119,8..120,2", "119.8..120.2", false},
    {"a double comma that would be the limits form", GRID_TKR, 3, "12,,15", "OLD", true},
    {"a double comma before one digit", GRID_TKR, 3, "12,,5", "OLD", true},
    {"two commas in a coordinate", GRID_SURF, 6, "1,2,3", "OLD", true},
    {"a comma beside a point", GRID_TKR, 4, "1.2,5", "OLD", true},
    {"a comma with no digit after it", GRID_TTR, 10, "12,", "OLD", true},
};

TEST(CellEntry, ADecimalCommaIsAPointInNumberCellsAndRefusedInTextCells) {
  for (const EntryCase& c : kEntries) {
    SCOPED_TRACE(c.name);
    const TCellEntry e = Entry_Cell_Text(c.table, c.col, "OLD", c.typed);
    EXPECT_EQ(e.Text, c.taken);
    EXPECT_EQ(!e.Refusal.empty(), c.refused) << e.Refusal;
    if (c.refused) {
      EXPECT_NE(e.Refusal.find(c.typed), std::string::npos) << "the refusal quotes the text";
    }
  }
  EXPECT_NE(Entry_Cell_Text(GRID_SURF, 12, "", "1,2").Refusal.find("знаком «;»"), std::string::npos);
  // A comma left in a number cell is refused with the sentence of a comma there.
  EXPECT_NE(Entry_Cell_Text(GRID_TKR, 3, "", "12,,15").Refusal.find("десятичный разделитель - точка (12.5)"),
            std::string::npos);
}

struct UnfitCase {
  const char* name;
  int table, col;
  const char* text;
  const char* reasonPart;  ///< empty: the file holds the text
};

const UnfitCase kUnfit[] = {
    {"comma in a tag", GRID_TKR, 7, "a,b", "запятая разделяет ячейки"},
    {"decimal comma in a nominal", GRID_TKR, 3, "12,5", "десятичный разделитель"},
    {"tab inside", GRID_TTR, 12, "a\tb", ""},
    {"tab inside a stage-plan cell", GRID_PLN, 2, "1\t2", "табуляцией"},
    {"line break inside", GRID_SURF, 14, "a\nb", "перевод строки"},
    {"star in the surface number", GRID_SURF, 1, "*5", "закомментировала"},
    {"equals sign in the surface number", GRID_SURF, 1, "5=6", "«=»"},
    {"surface number as a section head", GRID_SURF, 1, "[5", "заголовок раздела"},
    {"surface number as a comment", GRID_SURF, 1, ";5", "комментарий"},
    {"blank inside a stage-plan cell", GRID_PLN, 2, "1 2", "пробелами"},
    {"empty marker in the stage plan", GRID_PLN, 5, "-10000.00", "пустую ячейку"},
    {"blanks around", GRID_TKR, 7, "  a  ", ""},
    {"quotes, brackets, semicolons and equals inside", GRID_TKR, 7, "\"[a=b;]\"", ""},
    {"star in a dimension cell", GRID_TKR, 3, "*12", ""},
    {"Cyrillic in a UTF-8 stage plan", GRID_PLN, 2, "ж", ""},
    {"trailing tab and line feed", GRID_TKR, 8, "a.cdw\t\n", ""},
};

TEST(CellUnfit, TheFileRefusesWhatItWouldReadBackAsOtherCells) {
  resetModelState();
  Set_Project_CodePage("UTF8");
  for (const UnfitCase& c : kUnfit) {
    SCOPED_TRACE(c.name);
    const std::string why = cellUnfitReason(c.table, c.col, c.text);
    if (*c.reasonPart == '\0') {
      EXPECT_EQ(why, "");
    } else {
      EXPECT_NE(why.find(c.reasonPart), std::string::npos) << why;
    }
  }
  // A 1251 project holds Cyrillic but no Chinese, and its stage plan, read
  // back without conversion, no letter beyond ASCII.
  Set_Project_CodePage("1251");
  EXPECT_EQ(cellUnfitReason(GRID_TKR, 7, "Тег"), "");
  EXPECT_NE(cellUnfitReason(GRID_TKR, 7, "a中").find("«中» нельзя записать в кодировке проекта (1251)"),
            std::string::npos);
  EXPECT_NE(cellUnfitReason(GRID_PLN, 2, "ж").find("без перекодировки"), std::string::npos);
  resetModelState();
}

class CellTextsSave : public testing::ProjectGridsTest {
 protected:
  CellTextsSave() : ProjectGridsTest("vz_cell_texts_") {}
  void SetUp() override {
    ProjectGridsTest::SetUp();
    Set_Project_CodePage("UTF8");
    for (int i = 0; i < GRID_COUNT; ++i) SetGridCheckEvents(m_grids[i]);
    m_grids[GRID_SURF].setRowCount(3);
    m_grids[GRID_SURF].setCell(1, 1, "1");
    m_grids[GRID_SURF].setCell(2, 1, "ЛВ");
    m_grids[GRID_SURF].setCell(1, 2, "3");
    m_grids[GRID_SURF].setCell(2, 2, "ПР");
    m_grids[GRID_TKR].setRowCount(3);
    for (int r = 1; r <= 2; ++r) {
      m_grids[GRID_TKR].setCell(1, r, "1");
      m_grids[GRID_TKR].setCell(2, r, "3");
      m_grids[GRID_TKR].setCell(3, r, "40");
    }
  }
  void TearDown() override {
    Set_Project_CodePage("UTF8");
    ProjectGridsTest::TearDown();
  }
  int save(const std::string& f) {
    return Write_Grids_and_Options_To_VORz_File(f, m_grids[GRID_SURF], m_grids[GRID_TKR], &m_grids[GRID_TTR],
                                                &m_grids[GRID_PLN], {true, true});
  }
  Shown shown;
  os::ScopedDialogPresenter scope{shown};
};

TEST_F(CellTextsSave, ACellTheFileCannotHoldStopsTheSaveNamedAndTheFileStaysAsItWas) {
  const std::string f = path("p.VORz");
  { std::ofstream(f) << "[COMMONDATA]\nCODEPAGE=UTF8\n"; }
  const std::string before = slurp(f);
  m_grids[GRID_TKR].setCell(7, 2, "a,b");  // filled by a road that never typed it
  EXPECT_EQ(save(f), SAVE_ERR_CELL);
  EXPECT_EQ(slurp(f), before);
  EXPECT_NE(shown.all().find("Проект не сохранен, файл проекта не изменен: Таблица «Чертеж», строка 2, столбец 7: "
                             "«a,b» - в файле проекта запятая разделяет ячейки строки"),
            std::string::npos)
      << shown.all();
  EXPECT_EQ(lastSaveFailure().find("Проект не сохранен"), 0u);
  EXPECT_EQ(checkCode(GRID_TKR, 7, 2), CHECK_UNFIT_TEXT);

  // Mended, the same save goes through and reads back cell for cell.
  m_grids[GRID_TKR].setCell(7, 2, "a;b");
  EXPECT_GE(save(f), 0);
  auto ini = TVORz_IniFile::CreateForRead(f);
  ASSERT_TRUE(Load_DimsPARAM_To_Grid(m_grids[GRID_TKR], *ini));
  EXPECT_EQ(m_grids[GRID_TKR].cell(7, 2), "a;b");
  EXPECT_EQ(m_grids[GRID_TKR].cell(3, 2), "40");
}

// A drawing row is written " " + surface 1 ... CAD id: the INI reader takes a
// value wrapped in double quotes without them, so a row may begin with a
// quote or end with one, never both.
TEST_F(CellTextsSave, QuotesAroundAWholeLineAreRefusedEachAloneIsKept) {
  const std::string f = path("q.VORz");
  m_grids[GRID_TKR].setCell(11, 1, "id\"");
  m_grids[GRID_TKR].setCell(1, 2, "\"1");
  ASSERT_GE(save(f), 0);
  auto ini = TVORz_IniFile::CreateForRead(f);
  ASSERT_TRUE(Load_DimsPARAM_To_Grid(m_grids[GRID_TKR], *ini));
  EXPECT_EQ(m_grids[GRID_TKR].cell(11, 1), "id\"");
  EXPECT_EQ(m_grids[GRID_TKR].cell(1, 2), "\"1");
  EXPECT_EQ(m_grids[GRID_TKR].cell(3, 2), "40");

  m_grids[GRID_TKR].setCell(11, 2, "id\"");
  EXPECT_EQ(save(f), SAVE_ERR_CELL);
  EXPECT_NE(shown.all().find("Таблица «Чертеж», строка 2, столбец 1: «\"1» - строка начиналась бы"), std::string::npos)
      << shown.all();
}

TEST_F(CellTextsSave, TypedAndPastedTextsPassTheCellsEntry) {
  GridModel& tkr = m_grids[GRID_TKR];
  tkr.editCell(3, 1, "12,5");
  EXPECT_EQ(tkr.cell(3, 1), "12.5");
  EXPECT_EQ(checkCode(GRID_TKR, 3, 1), 0);
  tkr.editCell(7, 1, "a,b");
  EXPECT_EQ(tkr.cell(7, 1), "");
  EXPECT_NE(shown.all().find("Таблица «Чертеж», строка 1, столбец 7: Текст «a,b» не принят: в файле проекта запятая"),
            std::string::npos)
      << shown.all();
  // A number typed with a comma saves as the point and reads back so.
  const std::string f = path("e.VORz");
  ASSERT_GE(save(f), 0);
  auto ini = TVORz_IniFile::CreateForRead(f);
  ASSERT_TRUE(Load_DimsPARAM_To_Grid(tkr, *ini));
  EXPECT_EQ(tkr.cell(3, 1), "12.5");
  EXPECT_EQ(tkr.cell(4, 1), "");
}

}  // namespace
}  // namespace vz::model
