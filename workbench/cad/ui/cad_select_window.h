#pragma once
// The CAD selection window "Конфигурация CAD-системы": which CAD program
// the sketches go to, its test start and reset, and the OpenSCAD launcher.

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

namespace vz::cad::ui {

class Tfrm_CADselect : public QDialog {
 public:
  explicit Tfrm_CADselect(QWidget* parent = nullptr);

  QLabel* CADinfo = nullptr;
  QLabel* CADfileName = nullptr;
  QLabel* CADname = nullptr;
  QLabel* ImCAD = nullptr;
  QLabel* CADsysemBrandName = nullptr;
  QPushButton* BtnSelectCAD = nullptr;
  QPushButton* BBtnOKselectCOMPAS = nullptr;
  QPushButton* BTestExecCADsystem = nullptr;
  QCheckBox* cb_CAD_systev_SQ_MUST_DEFINED = nullptr;
  QPushButton* BBtnOK_OpenSCAD = nullptr;
  QSpinBox* OPENSCAD_FN = nullptr;
  QPushButton* BBtnResetselectCAD = nullptr;
  QPushButton* BBtnOKselectCAD = nullptr;
  QPlainTextEdit* mAutoLISP = nullptr;

  /// The file dialogs (replaced by tests): the chosen file, empty when cancelled.
  std::function<QString()> DlgSelectCAD;
  std::function<QString()> DlgOpenSCAD;

  /// Shows the selected row in the labels and buttons.
  void Update_CADselect_Form();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BtnSelectCADClick();
  void BBtnOK_OpenSCADClick();
  QString m_openSCADHint;
};

}  // namespace vz::cad::ui
