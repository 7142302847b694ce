#pragma once
// The calculation-mode window over its GUI-free state (calc_mode_select.h):
// the four mode boxes, the operations of the technology in a check group,
// the replacement minimal allowance and grade per operation, and the switch
// that lets a calculation run on through errors. "Установить " confirms;
// Esc or closing the window leaves every option and row mark as it was.

#include "workbench/runs/calc_mode_select.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QTableWidget;

namespace vz::model::ui {
class TCheckGroupBox;
}

namespace vz::runs::ui {

class CalcModeSelectWindow : public QDialog {
 public:
  explicit CalcModeSelectWindow(Tfrm_calcmodeselect& state, QWidget* parent = nullptr);

  /// Runs the window modally over the state; the options and row marks
  /// change only when it is confirmed.
  void Execute_calcmodeselect();
  /// The state into the controls, and the controls into the state.
  void showState();
  void readState();

  Tfrm_calcmodeselect& state;
  QCheckBox *cbNomFree = nullptr, *cbTolFree = nullptr, *cbZminFree = nullptr, *cbITfree = nullptr,
            *cbErrorOff = nullptr;
  vz::model::ui::TCheckGroupBox* cgSelectOpers = nullptr;
  QTableWidget* sgSelectOpers = nullptr;
  QPushButton *bbSetCalcMode = nullptr, *bbClearCalcModeSet = nullptr, *bbSelectAllOpers = nullptr;

 private:
  /// Read-only columns, title colours, enabled grid and row colours from the state.
  void paintGrid();
  void rebuildOpers();
  void gridToState();
  bool m_syncing = false;
};

/// Makes the window and lets the technology file's writer ask it for the
/// per-operation values; `uninstall` frees it again.
void installCalcModeSelectWindow(QWidget* parent);
void uninstallCalcModeSelectWindow();

}  // namespace vz::runs::ui
