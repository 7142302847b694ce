#pragma once
// The main window's commands of the CAD exchange: the import of a 3-D part
// model in the project menu, the menu "Интерфейс с CAD-системой" and the CAD
// set-up in the configuration menu.

namespace vz::shell::ui {

class Tfrm_vorMain;

/// Adds the CAD commands to the window's menus (after the window's own menus are built).
void Add_CAD_Menus(Tfrm_vorMain& window);

}  // namespace vz::shell::ui
