#pragma once
// The import window "Загрузка технологии из CAD-системы": the operations of
// the exchange file and the parameter groups as check boxes over the import
// state of workbench/cad (TexpCADImportForm).

#include "workbench/model/ttr_operations.h"

#include <QDialog>
#include <QGroupBox>
#include <QPushButton>

#include <vector>

class QCheckBox;

namespace vz::cad::ui {

/// A titled group of check boxes over a GUI-free check group.
class TCheckGroupBox : public QGroupBox {
 public:
  TCheckGroupBox(const QString& caption, QWidget* parent);
  /// Shows the group's items and ticks; a click runs the group rule and shows them again.
  void bind(vz::model::TCheckGroupItems* group);
  QCheckBox* item(int index) const;
  void showGroup();

 private:
  vz::model::TCheckGroupItems* m_group = nullptr;
  std::vector<QCheckBox*> m_boxes;
};

class Tfrm_load_expCAD_file : public QDialog {
 public:
  explicit Tfrm_load_expCAD_file(QWidget* parent = nullptr);
  TCheckGroupBox* cgLoad_expCAD_opers = nullptr;
  TCheckGroupBox* cgLoad_expCAD_DIMparams = nullptr;
  QPushButton* btLoad = nullptr;
  QPushButton* btCancel = nullptr;
  /// Binds the groups to the import state and shows them (the window's FormShow).
  void showState();
};

}  // namespace vz::cad::ui
