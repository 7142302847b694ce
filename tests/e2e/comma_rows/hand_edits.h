#pragma once
// Projects edited by hand, each with one number of a shipped example
// written with a decimal comma, and damaged projects: the table the batch
// line and the window's open are both fed. The rows, columns and lines
// expected are counted by hand in the examples (and the lines found again
// in the edited text by the tests).

#include "tests/e2e/batch_line.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace vz::testing {

struct HandEdit {
  const char* what;
  const char* example;            ///< the shipped example it starts from
  const char* from;               ///< a piece of its text, found once
  const char* to;                 ///< what the piece becomes
  const char* section;            ///< the section named
  const char* table;              ///< the table named
  int row;                        ///< the table row named
  const char* number;             ///< the number named, as written; nullptr for a fault of no number
  const char* said = "десятичн";  ///< a piece of the reason
  const char* column = nullptr;  ///< the column named («столбец 3 «номинал»»), where the test pins it
};

inline const HandEdit kHandEdits[] = {
    {"a drawing nominal", "VORTENA.ETA", "00000000100010005= 1    , 5    , 120  ,",
     "00000000100010005= 1    , 5    , 119,8,", "dimsPARAM", "Чертеж", 1, "119,8"},
    {"a surface coordinate", "VORTENA.ET3", "2=7 , 1 , 0 , Ra1.6 , 0 , 12 , 40 , 12 ,",
     "2=7 , 1 , 0 , Ra1.6 , 0 , 12 , 40 , 12,5 ,", "surfsPARAM", "Поверхности", 2, "12,5"},
    {"a drawing lower deviation", "VORTENA.ETPR1", "00000000100010003= 1 , 3 , 80 , 0 , -0.3 ,",
     "00000000100010003= 1 , 3 , 80 , 0 , -0,3 ,", "dimsPARAM", "Чертеж", 1, "-0,3"},
    {"a technology Zmin", "VORTENA.ETC", "00005000300070001=005, 1, 7, , 7, 1, 153, 0, -0.5, 12, 0.5,",
     "00005000300070001=005, 1, 7, , 7, 1, 153, 0, -0.5, 12, 0,5,", "dimsPARAM.T", "Технология", 3, "0,5"},
    {"a technology nominal", "VORTENA.ETA", "00005000400050001=005, 1, 5    ,      , 5    , 1    , 122.5,",
     "00005000400050001=005, 1, 5    ,      , 5    , 1    , 122,5,", "dimsPARAM.T", "Технология", 5, "122,5"},
    {"a blank's upper deviation", "VORTENA.ETF", "00000000100010002=000, , , , 1, 2, 104, 1.0,",
     "00000000100010002=000, , , , 1, 2, 104, 1,0,", "dimsPARAM.T", "Технология", 1, "1,0"},
    {"a stage-plan allowance", "VORTENA.ETA",
     "0001=:          1          1         14 0.00          1         12       0.50",
     "0001=:          1          1         14 0.00          1         12       0,50", "TABLPLN", "Этапы", 1, "0,50"},
    // Rows of ", " no longer than the save writes them: the edit took a
    // trailing field away, or the comma stands inside a text.
    {"a drawing nominal, a field dropped", "VORTENA.ETA",
     "00000000100010005= 1    , 5    , 120  , 0    , -0.2 ,      ,      ,      ,      ,      ,      ",
     "00000000100010005= 1    , 5    , 119,8, 0    , -0.2 ,      ,      ,      ,      ,      ", "dimsPARAM", "Чертеж",
     1, "119,8"},
    {"a surface coordinate, a field dropped", "VORTENA.ET3", "2=7 , 1 , 0 , Ra1.6 , 0 , 12 , 40 , 12 ,  ,  ,  ,  , ",
     "2=7 , 1 , 0 , Ra1.6 , 0 , 12 , 40 , 12,5 ,  ,  ,  , ", "surfsPARAM", "Поверхности", 2, "12,5"},
    {"a tag with a comma", "VORTENA.ETA", "00000000100010005= 1    , 5    , 120  , 0    , -0.2 ,      ,      ,",
     "00000000100010005= 1    , 5    , 120  , 0    , -0.2 ,      , a,b  ,", "dimsPARAM", "Чертеж", 1, "a,b",
     "содержит запятую"},
    // A row one field longer than its table, the surplus blank: a doubled
    // comma, a number ended by a comma, a number of a bare-comma row split
    // at its decimal comma, a comma too many at the row's end. The column
    // named is the one the fault is in, counted by hand: the drawing's
    // nominal is column 3, its upper deviation 4; the technology's Zmin 10
    // (015.4 is its row 13).
    {"a doubled comma in a saved drawing row", "VORTENA.ETA", "00000000100010005= 1    , 5    , 120  , 0    ,",
     "00000000100010005= 1    , 5    , 120  ,, 0    ,", "dimsPARAM", "Чертеж", 1, "120", "две запятые подряд",
     "столбец 4 «верхнее отклонение»"},
    {"an upper deviation ended by a comma", "VORTENA.ETA", "00000000200010003= 1    , 3    , 40   , 0.1  ,",
     "00000000200010003= 1    , 3    , 40   , 5,   ,", "dimsPARAM", "Чертеж", 2, "5,", "десятичн",
     "столбец 4 «верхнее отклонение»"},
    {"a bare row's nominal «,5»", "VORTENA.ETA",
     "00000000100010005= 1    , 5    , 120  , 0    , -0.2 ,      ,      ,      ,      ,      ,      ",
     "00000000100010005=1,5,,5,0,-0.2,,,,,,", "dimsPARAM", "Чертеж", 1, ",5", "десятичн", "столбец 3 «номинал»"},
    {"a bare row's upper deviation «1,5»", "VORTENA.ETA",
     "00000000200010003= 1    , 3    , 40   , 0.1  , -0.1 ,      ,      ,      ,      ,      ,      ",
     "00000000200010003=1,3,40,1,5,-0.1,,,,,,", "dimsPARAM", "Чертеж", 2, "1,5", "десятичн",
     "столбец 4 «верхнее отклонение»"},
    {"a bare row's technology Zmin «0,3»", "VORTENA.ETA",
     "00015001200010005=015, 4, 1    ,      , 1    , 5    , 120  , 0    , -0.2 , 11   , 0.3  ,      ,      ,      ,    "
     "  "
     ",      ,      ,      ,      ",
     "00015001200010005=015,4,1,,1,5,120,0,-0.2,11,0,3,,,,,,,,", "dimsPARAM.T", "Технология", 13, "0,3", "десятичн",
     "столбец 10 «припуск Zmin»"},
    {"one trailing comma too many", "VORTENA.ETA",
     "00000000100010005= 1    , 5    , 120  , 0    , -0.2 ,      ,      ,      ,      ,      ,      ",
     "00000000100010005=1,5,120,0,-0.2,,,,,,,", "dimsPARAM", "Чертеж", 1, nullptr, "лишняя запятая, лишнее поле пусто",
     "столбец 11 «идентификатор CAD»"},
};

/// The old project of the workbench's tests, as the conversion gets it.
inline std::filesystem::path oldProject() {
  return std::filesystem::path(VZ_SOURCE_DIR) / "tests/e2e/workbench/fixtures/old.VORk";
}

/// The line (from 1) of the first line of `text` that holds `piece`; 0 when none.
inline int lineHolding(const std::string& text, const std::string& piece) {
  std::istringstream in(text);
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    if (line.find(piece) != std::string::npos) return n;
  }
  return 0;
}

/// The example's text with the edit made; empty when its piece is not found once.
inline std::string editedExample(const HandEdit& e) {
  std::string text = slurpFile(std::filesystem::path(VZ_BIN_DIR) / "EXT" / e.example);
  const std::size_t at = text.find(e.from);
  if (at == std::string::npos || text.find(e.from, at + 1) != std::string::npos) return {};
  return text.replace(at, std::string(e.from).size(), e.to);
}

/// "раздел [dimsPARAM], строка 17 (строка 1 таблицы «Чертеж»": where every refusal names the row.
inline std::string whereNamed(const HandEdit& e, const std::string& text) {
  return "раздел [" + std::string(e.section) + "], строка " + std::to_string(lineHolding(text, e.to)) + " (строка " +
         std::to_string(e.row) + " таблицы «" + e.table + "»";
}

}  // namespace vz::testing
