#pragma once
// Group dimensioning: the engineer picks a start and a machined surface of
// one direction, adds the pair, and repeats; every ticked pair becomes a new
// dimension of the sketch when the dialog closes with "Перенести на эскиз".
// The window only shows the GUI-free dialog state and writes the user's
// clicks and typed values into it.

#include "workbench/board/entity_dialogs.h"

#include <QDialog>

#include <vector>

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vz::board::ui {

class Tfrm_MakeDims : public QDialog {
 public:
  explicit Tfrm_MakeDims(QWidget* parent = nullptr);

  /// Shows the state modally; the typed allowance, grade and the ask switch
  /// go back into it however the dialog closes. True for "Перенести на эскиз".
  bool Edit(TMakeDimsDialog& state);
  /// Works on the state from now on and shows it (Edit does it before showing).
  void Load(TMakeDimsDialog& state);

  QButtonGroup* rgSurfNR() const { return m_nr; }
  QButtonGroup* rgSurfKR() const { return m_kr; }
  QLabel* lbSurfNR() const { return m_lbNR; }
  QLabel* lbSurfKR() const { return m_lbKR; }
  QCheckBox* cbAskDimParams() const { return m_ask; }
  QPushButton* bbMakeDim() const { return m_make; }
  QPushButton* bbSaveToKTM() const { return m_save; }
  /// The check boxes of the chosen pairs, in their order.
  const std::vector<QCheckBox*>& cgSelectedDims() const { return m_checks; }
  QLineEdit* edOperZmin() const { return m_zmin; }
  QLineEdit* edOperIT() const { return m_it; }

 private:
  /// The controls follow the state.
  void Refresh();
  void fillRadios(QGroupBox* box, QButtonGroup* group);
  void fillChecks();
  void storeTypedValues();

  TMakeDimsDialog* m_state = nullptr;
  QGroupBox *m_nrBox = nullptr, *m_krBox = nullptr, *m_checkBox = nullptr;
  QButtonGroup *m_nr = nullptr, *m_kr = nullptr;
  QLabel *m_lbNR = nullptr, *m_lbKR = nullptr;
  QCheckBox* m_ask = nullptr;
  QPushButton *m_make = nullptr, *m_save = nullptr;
  std::vector<QCheckBox*> m_checks;
  QLineEdit *m_zmin = nullptr, *m_it = nullptr;
  bool m_refreshing = false;
};

}  // namespace vz::board::ui
