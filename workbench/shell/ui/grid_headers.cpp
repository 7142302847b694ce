/*
 * Keeps the column captions of the tables and copies one table's list into row 0 of its grid.
 */
#include "workbench/shell/ui/grid_headers.h"

#include "workbench/tables/int_index.h"

#include <array>
#include <string_view>
#include <vector>

namespace vz::shell::ui {

namespace {

// The outer index is the table, the inner one the grid column: table 1, column 3 gives "Номинал".
// "CAD-файл" stands at 8 and 13 in the second and third lists, matching cadFileColumnOfGrid's
// columns.
const std::array<std::vector<std::string_view>, vz::model::GRID_COUNT> kCaptions = {{
    {"№", "Пов.", "Тип", "Напр.", "Группа", "Шероховатость", "X1", "Y1", "X2", "Y2", "Вид", "Модиф.", "Парам.1",
     "Парам.2", "CAD-id"},
    {"№", "Начало", "Конец", "Номинал", "Верх. откл.", "Нижн. откл.", "Метрика", "Тэг", "CAD-файл", "dTx", "dTy",
     "CAD-id"},
    {"Имя", "Опер.", "База", "Погр. баз.", "Начало", "Конец", "Номинал", "ВО", "НО", "Квалитет", "Zmin", "Метрика",
     "Тэг", "CAD-файл", "dTx", "dTy", "CAD-id", "TMx", "TMy"},
    {"№",        "Пов.",       "IT заг.", "-3-",      "IT 1",   "Zmin 1", "ТО1",  "-7-",    "IT 2",     "Zmin 2",
     "ХТО",      "-11-",       "IT ХТО",  "Zmin ХТО", "ТО2",    "-15-",   "IT 3", "Zmin 3", "Покрытие", "-19-",
     "IT покр.", "Zmin покр.", "IT 4",    "Zmin 4",   "Гальв.", "-25-",   "-26-", "-27-",   "IT дет.",  "Пов."},
}};

}  // namespace

void fillGridHeaderRow(vz::model::GridModel& grid, int table) {
  // An unknown table or a grid without rows is left untouched.
  if (table < 0 || table >= vz::model::GRID_COUNT || grid.rowCount() < 1) return;
  const auto& captions = tables::itemAt(kCaptions, table);
  // Columns beyond the list keep their text: with 15 captions, a 17-column grid keeps columns 15
  // and 16.
  for (int c = 0; c < grid.colCount() && c < static_cast<int>(captions.size()); ++c)
    grid.setCell(c, 0, std::string(tables::itemAt(captions, c)));
}

}  // namespace vz::shell::ui
