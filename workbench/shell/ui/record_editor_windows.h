#pragma once
// The surface and dimension editors as modal windows over their GUI-free
// state (record_editors.h): the window shows the state, the user's edits go
// back into it when the dialog is accepted.

#include "workbench/tables/record_editors.h"

#include <QDialog>

class QButtonGroup;
class QFormLayout;
class QLineEdit;

namespace vz::shell::ui {

class Tfrm_SurfEdit : public QDialog {
 public:
  explicit Tfrm_SurfEdit(QWidget* parent = nullptr);
  /// Shows the state in the controls.
  void showState(const tables::TSurfEditState& state);
  /// The controls into the state (the kept type stays).
  void readState(tables::TSurfEditState& state) const;

  QLineEdit* edSurfID = nullptr;
  QButtonGroup* rgSurfType = nullptr;
  QButtonGroup* rgSurfDir = nullptr;
  QLineEdit *edNearSURF1 = nullptr, *edNearSURF2 = nullptr, *edIT = nullptr, *edZmin = nullptr, *edRaRz = nullptr;
};

class Tfrm_DimEdit : public QDialog {
 public:
  explicit Tfrm_DimEdit(QWidget* parent = nullptr);
  void showState(const tables::TDimEditState& state);
  void readState(tables::TDimEditState& state) const;
  /// "Установить": accepted only with a type chosen.
  void bbSetParamsClick();

  tables::TDimEditState state;
  QButtonGroup* rgDimType = nullptr;
  QFormLayout* fields = nullptr;
  QLineEdit *edDimID = nullptr, *edSurfNR = nullptr, *edSurfKR = nullptr, *edDimNom = nullptr, *edDimBO = nullptr,
            *edDimHO = nullptr, *edZmin = nullptr, *edIT = nullptr, *edRARZ = nullptr, *edSeqNo = nullptr,
            *edTmar = nullptr;
};

}  // namespace vz::shell::ui
