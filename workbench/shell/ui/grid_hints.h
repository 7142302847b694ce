#pragma once
// The hints of the four table grids: the table's description, a hint per
// column header and the row-number hints.

#include <QObject>

#include <array>
#include <string>
#include <string_view>

class QTableView;

namespace vz::shell::ui {

inline constexpr int GRID_HINT_COUNT = 80;
/// The hint texts in four blocks: surfaces 0-15, drawing 16-29, technology
/// 30-49, stage plan 50-79.
const std::array<std::string_view, GRID_HINT_COUNT>& gridHintTexts();

inline constexpr std::string_view ROW_HINT_SHORT =
    "Ctrl+C на ячейке - выключить/включить значение (будет передано в расчет как пустое значение)\n"
    "Ctrl+Двойной щелчок мышью на номере строки - выключить/включить строку (будет исключено из расчета).";
inline constexpr std::string_view ROW_HINT_LONG_EXTRA =
    "\nAlt+щелчок мышью - показать идентификатор размера на плато \"Новарил ТМ\" или в Протоколе расчета.";
inline constexpr std::string_view ROW_HINT_CAD_LINE =
    "Строка сформирована при импорте информационной модели из файла CAD-системы:\n";

/// The hint of a cell of a table (`table` is the grid's table index; the
/// CAD file name column's text is given for row-number hints). Empty: no hint.
std::string gridCellHint(int table, int col, int row, std::string_view cadFileText);
/// The column of the CAD file name by grid name: "GTKR" 8, "GTTR" 13, else -1.
int cadFileColumnOfGrid(std::string_view gridName);

/// Shows the hints on the four grids (cell (row, col) of each view's model).
class TGridsHint : public QObject {
 public:
  void Attach(QTableView* surfaces, QTableView* drawing, QTableView* technology, QTableView* stagePlan);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

TGridsHint& gridsHint();

}  // namespace vz::shell::ui
