#pragma once
// The table repository window over the project's repository
// (table_variants.h): three slots for each of the drawing, technology and
// stage-plan tables, the saved calculation result and the repository notes.

#include "workbench/tables/table_variants.h"

#include <QDialog>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QWidget;

namespace vz::model::ui {
class TRadioGroupBox;
}
namespace vz::runs::ui {
class ReportView;
}

namespace vz::shell::ui {

class GridView;

/// Shows a window that is hidden or minimised, closes one that is shown.
void Form_ToggleShow(QWidget* form);

/// The saved result as RTF, and back to its lines.
std::string savedRezultRtf(const std::vector<std::string>& lines);
std::vector<std::string> savedRezultLines(const std::string& rtf, bool* ok = nullptr);

class Tfrm_TableVariants : public QDialog {
 public:
  explicit Tfrm_TableVariants(tables::TTableVariants& repository, QWidget* parent = nullptr);
  /// The repository outlives the window: its grids forget the window's views.
  ~Tfrm_TableVariants() override;

  /// The main window's three grids and its result pane.
  void Link_TableVariants_To_Main(vz::model::GridModel* tkr, vz::model::GridModel* ttr, vz::model::GridModel* pln,
                                  vz::runs::ui::ReportView* rezult);
  /// Everything shown again from the repository.
  void refreshAll();

  void bbLoadRezultClick();
  void bbClearRezultClick();
  void bbLoadFromRTFFile(const QString& file);
  void bbRepositNotesClick();

  /// The results-comparison window toggled; empty while it is not in the build.
  std::function<void()> OnToggleCompare;
  /// Called after a slot button changed a main table.
  std::function<void()> OnMainTableChanged;

  tables::TTableVariants& repo;
  QTabWidget* pcTables = nullptr;
  std::array<GridView*, 9> slotViews{};
  vz::model::ui::TRadioGroupBox* rgSelectTables = nullptr;
  QWidget *pnlLeft = nullptr, *pnlBottom = nullptr;
  QPushButton *bbSwap = nullptr, *bbLoadFromTable = nullptr, *bbUnloadToTable = nullptr, *bbClearTempTable = nullptr;
  QTextEdit* rmSavedRezult = nullptr;
  QPlainTextEdit* mRepositNotes = nullptr;
  vz::runs::ui::ReportView* rmVortenaCalcRezult = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void panels();
  void slotChosen();
  void slotAction(bool (tables::TTableVariants::*action)());
};

}  // namespace vz::shell::ui
