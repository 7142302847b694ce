#pragma once
// The icon-size window: the size of the icons of menus, tool bars and
// picture buttons for every window, tried out on a calibration tool bar.

#include <QDialog>

#include <array>
#include <string>

class QButtonGroup;
class QLabel;
class QMenuBar;
class QPushButton;
class QToolBar;

namespace vz::shell::ui {

/// Every top-level window, in the screen's order.
void Apply_IconsSize_To_AllForms();
/// Menus refetched; tool bars and picture buttons of the window take the size.
void Apply_IconsSize_To_Form(QWidget* window);

class Tfrm_ImageListManage : public QDialog {
 public:
  Tfrm_ImageListManage();
  QButtonGroup* RadioGroup1 = nullptr;
  QLabel* stInfo = nullptr;
  QPushButton* bbSetToVortena = nullptr;
  QToolBar* CalibrateToolBar = nullptr;
  QMenuBar* CalibrateMainMenu = nullptr;

  void RadioGroup1Click(int item);
  void SetNewIconsSizeTo_VORTENA_System();
  /// The calibration list's width for a screen density: the chosen size, or
  /// the platform's own width in "Auto" mode.
  int ImageListGetWidthForPPI(int platformWidth);
  int selectedItem() const;
  void selectItem(int item);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int r) override;
};

}  // namespace vz::shell::ui
