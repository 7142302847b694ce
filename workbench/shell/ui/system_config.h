#pragma once
// The system configuration window: the icon size and the viewer of DOCX
// results, kept in the settings file.

#include <QDialog>

#include <array>
#include <string>
#include <string_view>

class QButtonGroup;
class QPushButton;

namespace vz::shell::ui {

/// Index 0: the operating system's program opens DOCX results; 1: the built-in viewer.
inline constexpr std::array<std::string_view, 2> OFFICE_SettingValues = {"SYSTEMOFFICE", "VORTENAINTERNAL"};
inline constexpr std::string_view ICONSSIZE_Key = "ICONSSIZE";
inline constexpr std::string_view OFFICESETTINGS_Key = "OFFICESETTINGS";

/// The index of SYSTEM_OfficeSettings in OFFICE_SettingValues, 0 when none.
int Get_OfficeKind_Index();

class Tfrm_SystemConfig : public QDialog {
 public:
  Tfrm_SystemConfig();  ///< FormCreate: reads the two settings
  QPushButton* bbChangeIconsSize = nullptr;
  QButtonGroup* rgOfficeKind = nullptr;
  QPushButton* bbSaveSystemConfig = nullptr;

  void bbChangeIconsSizeClick();
  void rgOfficeKindClick(int item);
  void bbSaveSystemConfigClick();
  void refreshIconsSizeCaption();

 private:
  QString m_iconsCaption;
};

}  // namespace vz::shell::ui
