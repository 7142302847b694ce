#pragma once
// The main window's 3-D commands of the menu "Визуализация моделей" (the
// part in OpenSCAD from the surfaces table, the contour offered to the
// outside geometry program) and the visualisation after every calculation.

namespace vz::shell::ui {

class Tfrm_vorMain;

/// Adds the commands, installs the OpenSCAD model and fills the main
/// window's visualisation seam (after the window's own menus are built).
void Add_Model_View_Commands(Tfrm_vorMain& window);

}  // namespace vz::shell::ui
