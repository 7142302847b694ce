/*
 * Sets one icon size on the tool bars and icon buttons of open windows, and runs the dialog where
 * that size is tried out. A click on a size writes it to the shared dialogs state and resizes only
 * the dialog itself; the button at the bottom then carries it to all top-level windows. The shell
 * state holds the saved radio item, the info text and the closing flag, which tells an accepted
 * close from one that puts the radio mark back.
 */
#include "workbench/shell/ui/icon_size_window.h"

#include "workbench/dialogs/dialogs_state.h"
#include "workbench/dialogs/glyphs.h"
#include "workbench/dialogs/icon_sizes.h"
#include "workbench/shell/ui/shell_ui_state.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace vz::shell::ui {

using vz::dialogs::dialogsState;
using vz::dialogs::ICONS_Sizes;

namespace {
constexpr int kCalibrationActions = 7;
}

// The search goes through all nested children. Comparing the meta-object instead of casting limits
// it to plain tool bars and buttons: a subclass with its own meta-object keeps its size. Buttons
// without an icon are passed over, and a null window is ignored.
void Apply_IconsSize_To_Form(QWidget* window) {
  if (!window) return;
  // Menus fetch their icons again at the new size.
  if (auto* mw = qobject_cast<QMainWindow*>(window)) {
    QMenuBar* bar = mw->menuBar();
    bar->setVisible(bar->isVisible());
  }
  const QSize size(dialogsState().CURRENT_IconsSize, dialogsState().CURRENT_IconsSize);
  for (QToolBar* bar : window->findChildren<QToolBar*>())
    if (bar->metaObject() == &QToolBar::staticMetaObject) bar->setIconSize(size);
  for (QPushButton* button : window->findChildren<QPushButton*>())
    if (button->metaObject() == &QPushButton::staticMetaObject && !button->icon().isNull()) {
      button->setIconSize(size);
      button->update();
    }
}

// Top-level widgets include hidden windows and the size dialog itself.
void Apply_IconsSize_To_AllForms() {
  for (QWidget* w : QApplication::topLevelWidgets()) Apply_IconsSize_To_Form(w);
}

Tfrm_ImageListManage::Tfrm_ImageListManage() {
  setObjectName(QStringLiteral("frm_ImageListManage"));
  setWindowTitle(QStringLiteral("Настройка размеров иконок"));
  auto* layout = new QVBoxLayout(this);
  CalibrateMainMenu = new QMenuBar(this);
  CalibrateMainMenu->setObjectName(QStringLiteral("CalibrateMainMenu"));
  layout->setMenuBar(CalibrateMainMenu);
  QMenu* menu = CalibrateMainMenu->addMenu(QStringLiteral("Образец"));
  CalibrateToolBar = new QToolBar(this);
  CalibrateToolBar->setObjectName(QStringLiteral("CalibrateToolBar"));
  // The calibration actions do nothing: they only show the size.
  for (int i = 0; i < kCalibrationActions; ++i) {
    // One action serves both the tool bar and the menu, so both show the same glyph; index 0 is
    // labelled 1.
    auto* a = new QAction(QIcon(vz::dialogs::buttonGlyph(i, true, vz::dialogs::GLYPH_SIZE)),
                          QStringLiteral("Образец %1").arg(i + 1), this);
    CalibrateToolBar->addAction(a);
    menu->addAction(a);
  }
  layout->addWidget(CalibrateToolBar);
  auto* group = new QGroupBox(QStringLiteral("Размер иконок"), this);
  auto* gl = new QHBoxLayout(group);
  RadioGroup1 = new QButtonGroup(this);
  for (int i = 0; i < static_cast<int>(ICONS_Sizes.size()); ++i) {
    auto* r = new QRadioButton(i == 0 ? QStringLiteral("Auto") : QString::number(ICONS_Sizes[i]), group);
    // The button id is the index into ICONS_Sizes, with 0 for "Auto"; the click handler and
    // selectItem() rely on this.
    RadioGroup1->addButton(r, i);
    gl->addWidget(r);
  }
  layout->addWidget(group);
  stInfo = new QLabel(this);
  stInfo->setObjectName(QStringLiteral("stInfo"));
  layout->addWidget(stInfo);
  bbSetToVortena = new QPushButton(QStringLiteral("Установить размер для всей системы"), this);
  bbSetToVortena->setObjectName(QStringLiteral("bbSetToVortena"));
  layout->addWidget(bbSetToVortena);
  // idClicked comes from clicks, not from setChecked(), so selectItem() can move the mark without
  // applying a size.
  QObject::connect(RadioGroup1, &QButtonGroup::idClicked, this, [this](int id) { RadioGroup1Click(id); });
  QObject::connect(bbSetToVortena, &QPushButton::clicked, this, [this] { SetNewIconsSizeTo_VORTENA_System(); });
  // FormCreate: a size other than the default is applied at once.
  if (dialogsState().CURRENT_IconsSize != 20) {
    Apply_IconsSize_To_AllForms();
    selectItem(vz::dialogs::IndexOf_IconsSize(dialogsState().CURRENT_IconsSize));
  } else {
    selectItem(vz::dialogs::IndexOf_IconsSize(dialogsState().CURRENT_IconsSize));
  }
}

int Tfrm_ImageListManage::selectedItem() const { return RadioGroup1->checkedId(); }

// An index without a button leaves the mark where it is.
void Tfrm_ImageListManage::selectItem(int item) {
  if (QAbstractButton* b = RadioGroup1->button(item)) b->setChecked(true);
}

void Tfrm_ImageListManage::showEvent(QShowEvent* event) {
  auto& st = shellUiState();
  st.ICONS_Accepted = false;
  st.ICONS_SavedItemIndex = vz::dialogs::IndexOf_IconsSize(dialogsState().CURRENT_IconsSize);
  stInfo->setText(QString::fromStdString(st.ICONS_InfoText));
  QDialog::showEvent(event);
}

// Also re-arms the restore on closing and rewrites the info text. With a platform width of 24 and
// a chosen size of 32, mode 1 gives 32 and "Auto" gives 24.
int Tfrm_ImageListManage::ImageListGetWidthForPPI(int platformWidth) {
  auto& st = shellUiState();
  st.ICONS_Closing = false;
  const int width = st.ICONS_Mode == 1 ? dialogsState().CURRENT_IconsSize : platformWidth;
  st.ICONS_InfoText = "Выходной размер:" + std::to_string(width);
  return width;
}

void Tfrm_ImageListManage::RadioGroup1Click(int item) {
  auto& st = shellUiState();
  if (item <= 0) {
    dialogsState().CURRENT_IconsSize = vz::dialogs::ICONS_DefaultSize;
    st.ICONS_Mode = -1;
  } else {
    dialogsState().CURRENT_IconsSize = ICONS_Sizes[item];
    st.ICONS_Mode = 1;
  }
  Apply_IconsSize_To_Form(this);
  const int platform = style()->pixelMetric(QStyle::PM_ToolBarIconSize);
  const int width = ImageListGetWidthForPPI(platform);
  // Must follow Apply_IconsSize_To_Form(), which gives this bar the stored size; in "Auto" the
  // platform's width replaces it here.
  CalibrateToolBar->setIconSize(QSize(width, width));
  stInfo->setText(QString::fromStdString(st.ICONS_InfoText));
}

void Tfrm_ImageListManage::SetNewIconsSizeTo_VORTENA_System() {
  auto& st = shellUiState();
  // Set before close(), because closeEvent() and done() read it and would otherwise move the mark
  // back.
  st.ICONS_Closing = true;
  st.ICONS_Accepted = true;
  st.ICONS_SavedItemIndex = selectedItem();
  Apply_IconsSize_To_AllForms();
  close();
  // Comes after close() so that the dialog's result ends as accepted.
  accept();
}

void Tfrm_ImageListManage::closeEvent(QCloseEvent* event) {
  if (!shellUiState().ICONS_Closing) selectItem(shellUiState().ICONS_SavedItemIndex);
  QDialog::closeEvent(event);
}

// Escape gets here through reject() without a closeEvent(), so both places need the check;
// selecting the same item twice changes nothing.
void Tfrm_ImageListManage::done(int r) {
  // Escape and the close box go back to the saved item as a close does.
  if (!shellUiState().ICONS_Closing) selectItem(shellUiState().ICONS_SavedItemIndex);
  QDialog::done(r);
}

}  // namespace vz::shell::ui
