// What a number cell may hold: one rule (Number_Cell_Fault), and each road
// that takes a number from the user or from a file calling it: the typed
// cell, the cell check (which the open's section loaders and the
// preparation's readers run on every field) and the warning after an open.
// The verdicts are worked by hand: the kernel reads a number with its blanks
// dropped ("30 5" is 305), holds a real of 32 bits (at most 3.4E38), and
// takes the dimension metric from a field of 10 places, a deviation and an
// allowance from 7, a nominal from its first 10: a number stands when some
// form of it fits ("10000000." in 10 places, "-12.5" in 7, "119.8" for
// "0000000119.8", "-123456789" in a metric's free read, "1.234568E9" for the
// real 1234567936), and only one whose every form is wider is refused
// (12345678901 is the real 12345678848, which needs 8 digits: "12345679.E3"
// is 11 places, and a metric's "12345679E3" reads as it, 10; 1.2345678e-30
// needs "12345678E-37").

#include "workbench/model/cell_checks.h"
#include "workbench/model/cell_checks_nominal.h"
#include "workbench/model/cell_texts.h"
#include "workbench/model/model_state.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/tests/project_test_dir.h"
#include "workbench/model/tests/shown_texts.h"
#include "workbench/os/dialog_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vz::model {
namespace {

enum class Fault { None, Blank, NotFinite, TooLarge, TooWide, NotWritten };

struct RuleCase {
  int table, col;
  const char* text;
  Fault fault;
};

// clang-format off
const RuleCase kRule[] = {
    // a blank between two digits or between a digit and a decimal separator
    {GRID_TKR, 3, "30 5",          Fault::Blank},
    {GRID_TKR, 3, "4 0",           Fault::Blank},
    {GRID_TKR, 3, "4 .5",          Fault::Blank},
    {GRID_TKR, 3, "4. 5",          Fault::Blank},
    {GRID_TKR, 3, "4 ,5",          Fault::Blank},  // a decimal comma counts as the separator too
    {GRID_SURF, 8, "4, 5",         Fault::Blank},
    {GRID_TKR, 3, "4\t0",          Fault::Blank},
    {GRID_TKR, 3, "D30 5h7",       Fault::Blank},
    {GRID_TKR, 3, "1 2..3",        Fault::Blank},
    {GRID_TTR, 6, "12 0",          Fault::Blank},
    {GRID_TTR, 1, "10 .2",         Fault::Blank},
    {GRID_TTR, 10, "0. 3",         Fault::Blank},
    {GRID_SURF, 8, "4 0",          Fault::Blank},
    {GRID_TKR, 4, "-0 .1",         Fault::Blank},
    {GRID_PLN, 2, "1 2",           Fault::Blank},
    // the limits form's blanks stand beside its two points, not inside a number
    {GRID_TKR, 3, "119.8 .. 120",  Fault::None},
    {GRID_TKR, 3, "119.8 ..120",   Fault::None},
    {GRID_TKR, 3, "119.8.. 120",   Fault::None},
    {GRID_TKR, 3, "119.8..120",    Fault::None},
    // documented forms with a blank beside a letter, a sign or the ends
    {GRID_TKR, 3, "  120  ",       Fault::None},
    {GRID_TKR, 3, "30 h7",         Fault::None},
    {GRID_TKR, 3, "D30 h7",        Fault::None},
    {GRID_TKR, 3, "20 В3а",        Fault::None},
    {GRID_TKR, 3, "b 0.05",        Fault::None},
    {GRID_TKR, 3, "- 5",           Fault::None},
    {GRID_TKR, 3, "D30h7",         Fault::None},
    {GRID_TKR, 3, "-40js12",       Fault::None},
    {GRID_TKR, 3, "L",             Fault::None},
    {GRID_TKR, 3, "",              Fault::None},
    // "*" leaves the number to the calculation
    {GRID_TKR, 3, "*4 0",          Fault::None},
    {GRID_TTR, 6, "4 0*",          Fault::None},
    {GRID_SURF, 6, "nan*",         Fault::None},
    // not finite, in any case and sign
    {GRID_SURF, 6, "nan",          Fault::NotFinite},
    {GRID_SURF, 8, "inf",          Fault::NotFinite},
    {GRID_SURF, 7, "-inf",         Fault::NotFinite},
    {GRID_SURF, 9, "Infinity",     Fault::NotFinite},
    {GRID_TKR, 6, "+NaN",          Fault::NotFinite},
    {GRID_TKR, 3, "INF",           Fault::NotFinite},
    {GRID_TKR, 3, "nana",          Fault::None},  // no number word: the nominal check's
    // beyond a real of the kernel
    {GRID_SURF, 6, "9e99",         Fault::TooLarge},
    {GRID_SURF, 6, "1e400",        Fault::TooLarge},
    {GRID_TKR, 3, "1e308",         Fault::TooLarge},
    {GRID_TKR, 4, "-1E39",         Fault::TooLarge},
    {GRID_SURF, 6, "3.4e38",       Fault::None},  // the range check's (-2), not this rule's
    {GRID_SURF, 6, "12.5",         Fault::None},
    // the metric's field of the kernel: 10 places
    {GRID_TKR, 6, "9999999.99",    Fault::None},
    {GRID_TKR, 6, "10000000",      Fault::None},
    {GRID_TKR, 6, "-999999.99",    Fault::None},
    {GRID_TKR, 6, "-12345678",     Fault::None},
    {GRID_TKR, 6, "-12345678901",  Fault::TooWide},
    {GRID_TKR, 6, "-123456789",    Fault::None},
    {GRID_TTR, 11, "12345678",     Fault::None},
    {GRID_TTR, 11, "1.2345678e-30", Fault::TooWide},
    {GRID_TTR, 11, "12345678901",  Fault::None},
    {GRID_TKR, 6, "9e99",          Fault::TooLarge},
    // a deviation's field: 7 places; an allowance's first value: 7
    {GRID_TKR, 4, "-12.5",         Fault::None},
    {GRID_TTR, 8, "-61",           Fault::None},
    {GRID_TKR, 5, "-12.34567",     Fault::TooWide},
    {GRID_TTR, 10, "000000.5",     Fault::None},
    {GRID_TTR, 10, "1234567",      Fault::TooWide},
    // an allowance's values and a location tolerance not written as numbers
    // are written, which the kernel's fixed-field read takes with a sign
    // after the digits, or a Q, for an exponent's (0.3-1 as 0.03, 1.2+1 as
    // 12); the "+" between an allowance's two values is no such sign; what
    // the kernel reads as no number is its own check (T004 for "abc")
    {GRID_TTR, 10, "0.3-1",        Fault::NotWritten},
    {GRID_TTR, 10, "0.3Q1",        Fault::NotWritten},
    {GRID_TTR, 10, "0.3 - 1",      Fault::NotWritten},
    {GRID_TTR, 10, "0.3+1",        Fault::None},
    {GRID_TTR, 10, "0.3 + 0.2",    Fault::None},
    {GRID_TTR, 10, "3e-1",         Fault::None},
    {GRID_TTR, 10, "3e+1",         Fault::None},
    {GRID_TTR, 10, "abc",          Fault::None},
    {GRID_TTR, 3, "0.5-1",         Fault::NotWritten},
    {GRID_TTR, 3, "1.2+1",         Fault::NotWritten},
    {GRID_TTR, 3, "5e-2",          Fault::None},
    {GRID_TTR, 3, "x",             Fault::None},
    {GRID_TKR, 3, "40.5-1",        Fault::None},  // a nominal's numbers are the preparation's check
    // a nominal: its number from the first 10 places, written shortest
    {GRID_TKR, 3, "0000000119.8",  Fault::None},
    {GRID_TKR, 3, "D0000000030h7", Fault::None},
    {GRID_TKR, 3, "1.200000E+02",  Fault::None},
    {GRID_TTR, 6, "00000000120",   Fault::None},
    {GRID_TKR, 3, "12345678901",   Fault::TooWide},
    {GRID_TTR, 6, "12345678901",   Fault::TooWide},
    {GRID_TTR, 6, "1234567890",    Fault::None},
    {GRID_TKR, 3, "D12345678901h7", Fault::TooWide},
    // no number cell: a text may hold what it likes
    {GRID_TKR, 7, "4 0",           Fault::None},
    {GRID_TKR, 7, "nan",           Fault::None},
    {GRID_SURF, 5, "Ra 6.3",       Fault::None},
};
// clang-format on

const char* faultWords(Fault f) {
  switch (f) {
    case Fault::Blank:
      return "пробел внутри числа";
    case Fault::NotFinite:
      return " - не число: бесконечность и «нечисло»";
    case Fault::TooLarge:
      return "больше, чем вмещает вещественное поле ядра";
    case Fault::TooWide:
      return "не помещается в поле ядра: расчет читает его из ";
    case Fault::NotWritten:
      return "записано не так, как пишут числа, и расчет прочел бы его как другое число";
    case Fault::None:
      break;
  }
  return "";
}

TEST(NumberCellRule, ATableOfTextsIsJudgedAsWorkedByHand) {
  for (const RuleCase& c : kRule) {
    SCOPED_TRACE(std::string("table ") + std::to_string(c.table) + ", column " + std::to_string(c.col) + ": \"" +
                 c.text + "\"");
    const std::string why = Number_Cell_Fault(c.table, c.col, c.text);
    if (c.fault == Fault::None) {
      EXPECT_EQ(why, "");
      continue;
    }
    EXPECT_NE(why.find(faultWords(c.fault)), std::string::npos) << why;
    EXPECT_NE(why.find(std::string("«") + trimBlanks(c.text) + "»"), std::string::npos) << "names the text: " << why;
  }
}

using testing::Shown;

// The typed road: the cell refuses the text with a box naming the cell, and
// keeps its old text; a decimal comma is still the point.
TEST(NumberCellRule, TheTypedCellRefusesWhatTheRuleRefuses) {
  resetModelState();
  Shown shown;
  os::ScopedDialogPresenter scope{shown};
  GridModel grid;
  setupTableGrid(grid, GRID_SURF);
  grid.setRowCount(2);
  SetGridCheckEvents(grid);
  grid.setCell(8, 1, "40");
  std::string typed = "4 0";
  grid.setCell(8, 1, typed);
  grid.OnValidateEntry(grid, 8, 1, "40", typed);
  EXPECT_EQ(grid.cell(8, 1), "40");
  EXPECT_NE(shown.all().find("Таблица «Поверхности», строка 1, столбец 8"), std::string::npos) << shown.all();
  EXPECT_NE(shown.all().find("Текст «4 0» не принят: пробел внутри числа «4 0»"), std::string::npos) << shown.all();

  shown.texts.clear();
  typed = "4,5";
  grid.setCell(8, 1, typed);
  grid.OnValidateEntry(grid, 8, 1, "40", typed);
  EXPECT_EQ(grid.cell(8, 1), "4.5");
  EXPECT_EQ(shown.all(), "");
  EXPECT_EQ(checkCode(GRID_SURF, 8, 1), CHECK_OK);
  resetModelState();
}

// The cell check, which the open's loaders and the preparation's readers run
// on every field: the code, and the rule's sentence as the cell's reason.
TEST(NumberCellRule, TheCellCheckMarksWhatTheRuleRefusesWithItsSentence) {
  resetModelState();
  struct Checked {
    int table, col;
    const char* text;
    int code;
  } cases[] = {
      {GRID_TKR, 3, "30 5", CHECK_NUMBER_TEXT}, {GRID_SURF, 8, "4 0", CHECK_NUMBER_TEXT},
      {GRID_SURF, 6, "nan", CHECK_NUMBER_TEXT}, {GRID_SURF, 6, "9e99", CHECK_NUMBER_TEXT},
      {GRID_TKR, 6, "9e99", CHECK_NUMBER_TEXT}, {GRID_TKR, 3, "119.8 .. 120", CHECK_OK},
      {GRID_SURF, 6, "20000", CHECK_BAD_RANGE}, {GRID_SURF, 6, "abc", CHECK_BAD_VALUE},
      {GRID_TKR, 3, "D30h7", CHECK_OK},
  };
  int row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ++row;
    std::string text = c.text;
    EXPECT_EQ(CheckGRIDsCell(text, c.table, c.col, row), c.code);
    EXPECT_EQ(checkCode(c.table, c.col, row), c.code);
    if (c.code == CHECK_NUMBER_TEXT) {
      EXPECT_EQ(CheckGRIDsCellReason(c.table, c.col, row), Number_Cell_Fault(c.table, c.col, c.text));
      EXPECT_NE(CheckGRIDsCellReason(c.table, c.col, row).find(std::string("«") + c.text + "»"), std::string::npos);
    }
  }
  // A nominal longer than the 20 characters a failed text keeps is named whole.
  std::string longNominal = "1234567890.12345 5678";
  EXPECT_EQ(CheckGRIDsCell(longNominal, GRID_TKR, 3, 40), CHECK_NUMBER_TEXT);
  EXPECT_NE(CheckGRIDsCellReason(GRID_TKR, 3, 40).find("«1234567890.12345 5678»"), std::string::npos);
  resetModelState();
}

class NumberCellOpen : public testing::ProjectGridsTest {
 protected:
  NumberCellOpen() : ProjectGridsTest("vz_number_cells_") {}
};

// The open of a file that holds such numbers: the file opens (the cells can
// be mended in the window), each cell is marked, and one warning names them.
TEST_F(NumberCellOpen, TheOpenMarksTheCellsAndNamesThemInOneWarning) {
  const std::string f = path("p.VORz");
  put(f,
      "[COMMONDATA]\nCODEPAGE=UTF8\n\n[surfsPARAM]\n"
      "1=1 , 0 , 0 , Ra6.3, 0    , 0    , 0    , 15   ,      ,      ,      ,      , \n"
      "5=6 , 0 , 0 , Ra6.3, nan  , 10   , 4 0  , 0    ,      ,      ,      ,      , \n"
      "\n[dimsPARAM]\n"
      "00000000100010005= 1    , 5    , 30 5 , 0    , -0.2 ,      ,      ,      ,      ,      ,      \n"
      "00000000200010005= 1    , 5    , 119.8 .. 120 , 0    , 0 ,      ,      ,      ,      ,      ,      \n"
      "*00000000300010005= 1    , 5    , 7 7  , 0    , 0 ,      ,      ,      ,      ,      ,      \n"
      "\n[OPTIONS]\nISO_OCT=0\n");
  Shown shown;
  os::ScopedDialogPresenter scope{shown};
  ASSERT_EQ(Open_VORz_File_and_Set_MainCaption(f), VORZ_OK);
  EXPECT_EQ(checkCode(GRID_SURF, 6, 2), CHECK_NUMBER_TEXT);
  EXPECT_EQ(checkCode(GRID_SURF, 8, 2), CHECK_NUMBER_TEXT);
  EXPECT_EQ(checkCode(GRID_TKR, 3, 1), CHECK_NUMBER_TEXT);
  EXPECT_EQ(checkCode(GRID_TKR, 3, 2), CHECK_OK) << "the limits form with blanks stands";
  EXPECT_EQ(trimBlanks(m_grids[GRID_TKR].cell(3, 1)), "30 5") << "nothing of the file is lost";
  // The one warning, not another box of the open, names the cells.
  std::string all;
  for (const std::string& t : shown.texts)
    if (t.find("В файле проекта числа, которые расчет не примет") != std::string::npos) all += t;
  ASSERT_FALSE(all.empty()) << shown.all();
  EXPECT_NE(all.find("Таблица «Поверхности», строка 2, столбец 6"), std::string::npos) << all;
  EXPECT_NE(all.find("«nan» - не число"), std::string::npos) << all;
  EXPECT_NE(all.find("Таблица «Поверхности», строка 2, столбец 8"), std::string::npos) << all;
  EXPECT_NE(all.find("Таблица «Чертеж», строка 1, столбец 3"), std::string::npos) << all;
  EXPECT_NE(all.find("пробел внутри числа «30 5»"), std::string::npos) << all;
  EXPECT_EQ(all.find("строка 2, столбец 3"), std::string::npos) << all;
  EXPECT_EQ(checkCode(GRID_TKR, 3, 3), CHECK_NUMBER_TEXT) << "a row commented out is marked";
  EXPECT_EQ(all.find("строка 3, столбец 3"), std::string::npos) << "but goes to no calculation: " << all;

  // A file without such numbers opens without the warning.
  const std::string g = path("q.VORz");
  put(g,
      "[COMMONDATA]\nCODEPAGE=UTF8\n\n[surfsPARAM]\n"
      "1=1 , 0 , 0 , Ra6.3, 0    , 0    , 0    , 15   ,      ,      ,      ,      , \n"
      "\n[OPTIONS]\nISO_OCT=0\n");
  shown.texts.clear();
  ASSERT_EQ(Open_VORz_File_and_Set_MainCaption(g), VORZ_OK);
  EXPECT_EQ(shown.all().find("расчет не примет"), std::string::npos) << shown.all();
}

}  // namespace
}  // namespace vz::model
