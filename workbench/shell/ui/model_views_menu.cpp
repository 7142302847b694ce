#include "workbench/shell/ui/model_views_menu.h"

#include "workbench/cad/openscad_export.h"
#include "workbench/cad/outline_contour.h"
#include "workbench/cad/visualisation.h"
#include "workbench/model/number_text.h"
#include "workbench/shell/ui/main_window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace vz::shell::ui {

namespace {

QMenu* modelsMenu(QMenuBar* bar) {
  for (QAction* a : bar->actions())
    if (a->menu() && a->text().trimmed() == QStringLiteral("Визуализация моделей")) return a->menu();
  return nullptr;
}

// The board builds itself through the main window's seam once it is in
// the build; until then the visualisation reads the kernel's contour itself.
void visualiseAfterCalculation(int mode) {
  auto& board = vz::cad::visualisationBoard();
  if (!board.Make_KTM_From_Kernel_WorkFiles)
    if (auto& make = mainWindowSeams().Make_KTM_From_Kernel_WorkFiles)
      board.Make_KTM_From_Kernel_WorkFiles = [make](bool pre, bool with3D) { return make(pre, with3D) != 0; };
  vz::cad::After_Kernod_Calc_Visualization(mode);
}

}  // namespace

void Add_Model_View_Commands(Tfrm_vorMain& w) {
  vz::cad::Install_OpenSCAD_Routines();
  mainWindowSeams().After_Kernod_Calc_Visualization = visualiseAfterCalculation;
  QMenu* models = modelsMenu(w.menuBar());
  if (!models) models = w.menuBar()->addMenu(QStringLiteral("Визуализация моделей"));

  auto* proportion = new QAction(QStringLiteral("Улучшение пропорций контура детали"), &w);
  proportion->setObjectName(QStringLiteral("mmodel_Proportion"));
  QObject::connect(proportion, &QAction::triggered, &w, [] {
    vz::model::Restore_Program_FormatSettings();
    vz::cad::Improve_Contour_Proportions();
  });
  // It stands before the topology check, the 3-D part after a separator.
  models->insertAction(w.acCheckTopology, proportion);
  models->addSeparator();
  QAction* openSCAD = models->addAction(QStringLiteral("3D-деталь в OpenSCAD"));
  openSCAD->setObjectName(QStringLiteral("acLoadOpenSCAD_no_Calc"));
  QObject::connect(openSCAD, &QAction::triggered, &w, [] {
    vz::model::Restore_Program_FormatSettings();
    vz::cad::Make_OpenSCAD_Model_From_SURF_Grid();
  });
}

}  // namespace vz::shell::ui
