#pragma once
// The technology board in the workbench: its window created once for the
// run (in batch mode too, when a board option needs it), the board steps of
// the batch options and of the main window, and the main window's two
// outline commands.

namespace vz::board::ui {
class Tfrm_KTM;
}

namespace vz::shell::ui {

class Tfrm_vorMain;

/// The board window, created on first use (with a Qt application when the
/// batch run has none: without a display, one drawing off-screen).
vz::board::ui::Tfrm_KTM& Board_Window();
void Free_Board_Window();
/// Fills the batch options' and the main window's board steps.
void Install_Board_Services();
/// The outline commands of "Визуализация моделей".
void Add_Board_Commands(Tfrm_vorMain& w);

}  // namespace vz::shell::ui
