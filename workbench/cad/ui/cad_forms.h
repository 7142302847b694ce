#pragma once
// The windows of the CAD exchange, created once at start-up before any
// other window and freed at the end of the run.

namespace vz::cad::ui {

class Tfrm_CADselect;
class Tfrm_CADexec;
class Tfrm_load_expCAD_file;

/// The program's format settings, the selection window, the restore of the
/// CAD program and the OpenSCAD launcher, then the exchange and import windows.
void Create_CAD_Forms();
void Free_CAD_Forms();

/// The main window's CAD commands.
void mcfg_CADClick();     ///< "Настройка вызова CAD-системы"
void mcad_importClick();  ///< "Загрузка CAD-системы для формирования модели"
void mcad_exportClick();  ///< "Передача сформированной модели в CAD-систему"

}  // namespace vz::cad::ui
