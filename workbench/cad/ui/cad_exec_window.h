#pragma once
// The CAD exchange window "Передача модели в CAD-систему": a view over the
// exchange state of workbench/cad (TCADexecForm). Every click runs the
// state's handler and the window then shows the state again.

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <vector>

namespace vz::cad::ui {

/// A titled group of radio buttons whose items can be replaced.
class TItemsRadioGroup : public QGroupBox {
 public:
  TItemsRadioGroup(const QString& caption, int columns, QWidget* parent);
  void setItems(const std::vector<std::string>& items);
  int count() const { return static_cast<int>(m_buttons.buttons().size()); }
  int itemIndex() const { return m_buttons.checkedId(); }
  void setItemIndex(int index);
  QAbstractButton* item(int index) const { return m_buttons.button(index); }
  QButtonGroup& buttons() { return m_buttons; }

 private:
  int m_columns;
  QButtonGroup m_buttons;
};

class Tfrm_CADexec : public QDialog {
 public:
  explicit Tfrm_CADexec(QWidget* parent = nullptr);

  TItemsRadioGroup* RGOperations = nullptr;
  TItemsRadioGroup* RGExportMode = nullptr;
  QCheckBox* CbUseProjectDWT = nullptr;
  QToolButton* sbDWTselect = nullptr;
  QToolButton* spDWTcopyToOper = nullptr;
  QLabel* lbDWGname = nullptr;
  QLabel* lbDWGfileInfo = nullptr;
  QLabel* lbDWTfile = nullptr;
  QSpinBox* SE_maxDWGbak = nullptr;
  QLabel* Lb_maxDWGbak = nullptr;
  QPushButton* BExportToCAD = nullptr;
  QPushButton* BCancel = nullptr;
  QPushButton* BClearModel = nullptr;
  QPushButton* bb3DopenSCADload = nullptr;
  QLabel* ImExportToCAD = nullptr;

  /// Shows the exchange state.
  void showState();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void run(void (*handler)());
  bool m_showing = false;  // the state is being shown: the widgets' signals are not the user's
};

}  // namespace vz::cad::ui
