/*
 * Lets the user choose the icon size and the way DOCX results are opened, and stores both choices
 * as settings. The constructor loads the stored values into the shared dialog and shell state and
 * sets the controls from them. Clicks change that shared state at once, while the settings are
 * written only by the save button, which then closes the window with mrYes. Closing it otherwise
 * leaves the changed state in memory without storing it.
 */
#include "workbench/shell/ui/system_config.h"

#include "workbench/dialogs/dialogs_state.h"
#include "workbench/dialogs/icon_sizes.h"
#include "workbench/model/settings_file.h"
#include "workbench/os/dialog_service.h"
#include "workbench/shell/ui/icon_size_window.h"
#include "workbench/shell/ui/shell_ui_state.h"
#include "workbench/tables/int_index.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <charconv>

namespace vz::shell::ui {

namespace {
// Accepts only a text that is a decimal number from end to end: "32" gives 32, while "32px", "
// 32", "+32", an empty text or a number too large for int gives 0.
int integerOrZero(const std::string& s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
  return ec == std::errc() && p == s.data() + s.size() ? v : 0;
}
}  // namespace

// Searches by the settings text, not by SYSTEM_OfficeKind, so the saved value follows
// SYSTEM_OfficeSettings. An unknown text counts as index 0.
int Get_OfficeKind_Index() {
  for (std::size_t i = 0; i < OFFICE_SettingValues.size(); ++i)
    if (OFFICE_SettingValues[i] == shellUiState().SYSTEM_OfficeSettings) return static_cast<int>(i);
  return 0;
}

Tfrm_SystemConfig::Tfrm_SystemConfig() {
  setObjectName(QStringLiteral("frm_SystemConfig"));
  setWindowTitle(QStringLiteral("Системная конфигурация"));
  auto* layout = new QVBoxLayout(this);
  m_iconsCaption = QStringLiteral("Размер иконок");
  bbChangeIconsSize = new QPushButton(m_iconsCaption, this);
  bbChangeIconsSize->setObjectName(QStringLiteral("bbChangeIconsSize"));
  layout->addWidget(bbChangeIconsSize);
  auto* group =
      new QGroupBox(QStringLiteral("Настройка интерфейса с модулем загрузки результатов в формате DOCx"), this);
  auto* gl = new QVBoxLayout(group);
  rgOfficeKind = new QButtonGroup(this);
  const char* items[] = {"Настройки операционной системы", "Встроенная система просмотра"};
  for (int i = 0; i < 2; ++i) {
    auto* r = new QRadioButton(QString::fromUtf8(items[i]), group);
    // The button id equals the index in OFFICE_SettingValues. rgOfficeKindClick and the initial
    // selection rely on this, so the captions and the values must stay in the same order.
    rgOfficeKind->addButton(r, i);
    gl->addWidget(r);
  }
  layout->addWidget(group);
  bbSaveSystemConfig = new QPushButton(QStringLiteral("Сохранить"), this);
  bbSaveSystemConfig->setObjectName(QStringLiteral("bbSaveSystemConfig"));
  layout->addWidget(bbSaveSystemConfig);

  // FormCreate: the icon size and the office choice from the settings.
  vz::dialogs::Set_EXTRNAL_IconsSize_to_VORTENA_System(
      integerOrZero(vz::model::GetVORTENARegistryValueUTF8(ICONSSIZE_Key)));
  refreshIconsSizeCaption();
  const std::string office = vz::model::GetVORTENARegistryValueUTF8(OFFICESETTINGS_Key);
  // Index 0 is the default when the stored text matches neither value; in that case
  // SYSTEM_OfficeSettings is left as it was.
  shellUiState().SYSTEM_OfficeKind = 0;
  for (std::size_t i = 0; i < OFFICE_SettingValues.size(); ++i)
    if (OFFICE_SettingValues[i] == office) {
      shellUiState().SYSTEM_OfficeSettings = office;
      shellUiState().SYSTEM_OfficeKind = static_cast<int>(i);
      break;
    }
  rgOfficeKind->button(shellUiState().SYSTEM_OfficeKind)->setChecked(true);

  QObject::connect(bbChangeIconsSize, &QPushButton::clicked, this, [this] { bbChangeIconsSizeClick(); });
  QObject::connect(rgOfficeKind, &QButtonGroup::idClicked, this, [this](int id) { rgOfficeKindClick(id); });
  QObject::connect(bbSaveSystemConfig, &QPushButton::clicked, this, [this] {
    bbSaveSystemConfigClick();
    done(vz::os::mrYes);
  });
}

// Builds the caption from the stored base text each time. Appending to the button's current text
// would add another size on every refresh.
void Tfrm_SystemConfig::refreshIconsSizeCaption() {
  bbChangeIconsSize->setText(m_iconsCaption + QStringLiteral(": ") +
                             QString::number(vz::dialogs::dialogsState().CURRENT_IconsSize));
}

void Tfrm_SystemConfig::bbChangeIconsSizeClick() {
  auto& st = shellUiState();
  // The icon window is created on first use and kept in the shared state for later clicks.
  if (!st.frm_ImageListManage) st.frm_ImageListManage = new Tfrm_ImageListManage();
  st.frm_ImageListManage->exec();
  // Refreshed whether or not the choice was accepted, so the caption shows whatever size is
  // current after the window closes. The advice to restart appears only for an accepted choice.
  refreshIconsSizeCaption();
  if (st.ICONS_Accepted)
    vz::os::ShowMessage_and_LOG(
        "Для корректного отображения изменений интерфейса\nрекомендуется выйти и повторно зайти в систему");
}

void Tfrm_SystemConfig::rgOfficeKindClick(int item) {
  // Both fields are set together to keep index and text in step: item 1 stores 1 and
  // "VORTENAINTERNAL".
  shellUiState().SYSTEM_OfficeKind = item;
  shellUiState().SYSTEM_OfficeSettings = std::string(tables::itemAt(OFFICE_SettingValues, item));
}

// Writes the current shared state and not the controls, so a size changed through the icon window
// is included. Get_OfficeKind_Index ensures that the stored office value is one of the two known
// texts.
void Tfrm_SystemConfig::bbSaveSystemConfigClick() {
  vz::model::SetVORTENARegistryValueUTF8(ICONSSIZE_Key, std::to_string(vz::dialogs::dialogsState().CURRENT_IconsSize));
  vz::model::SetVORTENARegistryValueUTF8(OFFICESETTINGS_Key,
                                         tables::itemAt(OFFICE_SettingValues, Get_OfficeKind_Index()));
}

}  // namespace vz::shell::ui
