#pragma once
// What the CAD selection window "Конфигурация CAD-системы" does beyond
// showing the selection: the KOMPAS choice, the reset, the OpenSCAD
// launcher and the labels that follow the selected row.

#include <string>

namespace vz::cad {

inline constexpr std::string_view CADselect_Caption = "Конфигурация CAD-системы";

/// The labels and buttons the window shows for the selection.
struct TCADselectView {
  std::string FileName;  ///< CADLNK of the selected row when set, else CADFULLEXEFILE
  std::string BrandName;
  bool ImageCleared = true;
  bool TestEnabled = false;   ///< BTestExecCADsystem
  bool ResetEnabled = false;  ///< BBtnResetselectCAD
};
TCADselectView Update_CADselect_Form();

/// "Выбор CAD-системы Компас": the KOMPAS row (built in or from VORTENA.CAD) selected.
void Select_KOMPAS_CAD();
/// "Сбросить CAD": asks, then drops the link; true when it was dropped.
bool Ask_And_Reset_CAD_System();
/// "Настройка вызова OpenSCAD" with a chosen file: kept and stored.
void Set_OpenSCAD_Launcher(const std::string& path);
/// The spin edit of the smoothing value.
void Set_OpenSCAD_FN_Setting(int value);

}  // namespace vz::cad
