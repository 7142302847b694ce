#pragma once
// The column dialog of a table: a check box per column (ticked while the
// column is visible); OK applies, Escape cancels.

#include "workbench/model/grid_model.h"
#include "workbench/tables/grid_routines.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QPushButton;

namespace vz::shell::ui {

class Tfrm_grid_columns : public QDialog {
 public:
  explicit Tfrm_grid_columns(vz::tables::TGridColumnsChoice& choice, QWidget* parent = nullptr);
  std::vector<QCheckBox*> boxes;
  QPushButton* bbOK = nullptr;
  QPushButton* sbHeader = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void takeTicks();
  vz::tables::TGridColumnsChoice& m_choice;
};

/// Opens the dialog for the grid (the table command "Видимость колонок").
int showGridColumnsDialog(vz::model::GridModel& grid, QWidget* parent = nullptr);

}  // namespace vz::shell::ui
