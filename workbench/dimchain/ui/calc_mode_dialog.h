#pragma once
// The method choice dialog of the dimension-chain run: the five methods and,
// for the deviation method, the probabilistic variant with its risk level
// and distribution law. One instance lives for the program's run, so its
// selections carry over from one chain run to the next.

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>

#include <cstdint>

namespace vz::dimchain::ui {

/// A titled group of radio buttons with one item selected.
class TRadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  TRadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent);
  int itemIndex() const { return m_buttons.checkedId(); }
  void setItemIndex(int index);
  QAbstractButton* item(int index) const { return m_buttons.button(index); }

 signals:
  void clicked(int index);

 private:
  QButtonGroup m_buttons;
};

class Tfrm_dimschain_askuser_calcmodeselect : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_dimschain_askuser_calcmodeselect(QWidget* parent = nullptr);

  /// The method kind of the selected item (3 for the deviation method with
  /// the probabilistic box checked); for 3 the risk and law go to the methods.
  std::int32_t selectedCalcKind();

  TRadioGroup* rgCalcMode = nullptr;
  QCheckBox* cbGAUSS = nullptr;
  TRadioGroup* rgLaplasRisk = nullptr;
  TRadioGroup* rgLambdaType = nullptr;
  QPushButton* BitBtn1 = nullptr;

  void rgCalcModeClick();
  void cbGAUSSClick();

 private:
  bool m_deviationMethod = false;  // the third method item is the selected one
};

/// The one dialog of the program's run.
Tfrm_dimschain_askuser_calcmodeselect& frm_dimschain_askuser_calcmodeselect();
/// Frees the one dialog (program end); the next use makes a new one.
void freeDimChainAskDialog();
/// Shows the dialog modally and returns the kind selected when it closes (Esc included).
std::int32_t Ask_DimChainCalcKind();
/// Makes the chain run ask through this dialog.
void installDimChainAskDialog();

}  // namespace vz::dimchain::ui
