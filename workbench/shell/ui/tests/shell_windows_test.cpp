/*
 * Drives the shell's small windows (system configuration, icon size, splash, version table) and
 * the grid hint lookup through their public members, then checks widget texts, stored settings and
 * state. The tests share two process-wide objects, dialogsState() and shellUiState(), so those
 * that change the icon size set it first and put 20 back at the end. testApp() comes before the
 * first widget in each window test. Several windows are also saved as pictures for a person to
 * look at.
 */
#include "workbench/dialogs/dialogs_state.h"
#include "workbench/dialogs/icon_sizes.h"
#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/model/project_files.h"
#include "workbench/model/settings_file.h"
#include "workbench/os/dialog_service.h"
#include "workbench/shell/ui/grid_hints.h"
#include "workbench/shell/ui/icon_size_window.h"
#include "workbench/shell/ui/shell_ui_state.h"
#include "workbench/shell/ui/splash.h"
#include "workbench/shell/ui/system_config.h"
#include "workbench/shell/ui/version_info.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vz::shell::ui;
using vz::dialogs::dialogsState;

namespace {

fs::path artefactDir() {
  auto dir = fs::path(VZ_BIN_DIR).parent_path() / "artefacts";
  fs::create_directories(dir);
  return dir;
}

void savePicture(QWidget& w, const char* file) {
  const QImage img = w.grab().toImage();
  EXPECT_FALSE(img.isNull()) << file;
  EXPECT_TRUE(img.save(QString::fromStdString((artefactDir() / file).string()))) << file;
}

/// A settings file of its own in a fresh configuration folder.
class SettingsFolder {
 public:
  // The process id in the name keeps test processes running side by side apart, and a folder left
  // under the same name is emptied first. XDG_CONFIG_HOME is set before the model is reset and
  // given its folders, so a lookup made there already finds the new folder.
  SettingsFolder() : m_dir(fs::temp_directory_path() / ("vz_shell_ui_" + std::to_string(::getpid()))) {
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    ::setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
    vz::model::Reset_VORz_Files_State();
    vz::model::Init_VORz_Program_Folders(VZ_BIN_DIR);
    vz::model::Open_Settings_IniFile();
  }
  // The settings file is closed before its folder is deleted, and the model reset so that the next
  // test starts without it.
  ~SettingsFolder() {
    vz::model::Close_Settings_IniFile();
    vz::model::Reset_VORz_Files_State();
    fs::remove_all(m_dir);
  }
  const fs::path& dir() const { return m_dir; }

 private:
  fs::path m_dir;
};

// Collects the notice texts for comparison. Each is copied, since a string_view need not outlive
// the call.
struct Notices : vz::os::BatchDialogPresenter {
  std::vector<std::string> texts;
  void showNotice(std::string_view, std::string_view t) override { texts.emplace_back(t); }
};

}  // namespace

TEST(SystemConfig, IconSizeFromTheSettings) {
  auto& st = dialogsState();
  vz::dialogs::testing::testApp();
  SettingsFolder settings;
  struct Case {
    const char* stored;
    int size;
    bool notice;
  };
  // 30 is refused with a notice and leaves the size at 20, 24 is taken over, and 0 leaves 20
  // without a notice.
  for (const Case& c : {Case{"30", 20, true}, Case{"24", 24, false}, Case{"0", 20, false}, Case{"", 20, false}}) {
    // Set in every round, or the 24 taken over in the second would pass for the result of the
    // third.
    st.CURRENT_IconsSize = 20;
    vz::model::SetVORTENARegistryValueUTF8(ICONSSIZE_Key, c.stored);
    vz::model::SetVORTENARegistryValueUTF8(OFFICESETTINGS_Key, "VORTENAINTERNAL");
    Notices notices;
    // Has to be in place before the window is made, because the notice is expected from the
    // constructor alone. Declared after notices, it is also destroyed before them.
    vz::os::ScopedDialogPresenter scoped(notices);
    Tfrm_SystemConfig window;
    EXPECT_EQ(st.CURRENT_IconsSize, c.size) << c.stored;
    EXPECT_EQ(window.bbChangeIconsSize->text().toStdString(), "Размер иконок: " + std::to_string(c.size));
    if (c.notice) {
      EXPECT_EQ(notices.texts, std::vector<std::string>{"ERROR: Set_EXTRNAL_IconsSize_to_VORTENA_System:30"});
    } else {
      EXPECT_TRUE(notices.texts.empty()) << c.stored;
    }
    EXPECT_EQ(shellUiState().SYSTEM_OfficeKind, 1);
    // Only the accepted size goes on to saving: office kind 0 must be written as SYSTEMOFFICE,
    // replacing the VORTENAINTERNAL stored above, while the size stays 24.
    if (c.size == 24) {
      window.rgOfficeKindClick(0);
      window.bbSaveSystemConfigClick();
      EXPECT_EQ(vz::model::GetVORTENARegistryValueUTF8(ICONSSIZE_Key), "24");
      EXPECT_EQ(vz::model::GetVORTENARegistryValueUTF8(OFFICESETTINGS_Key), "SYSTEMOFFICE");
      window.show();
      savePicture(window, "system_config.png");
    }
  }
  st.CURRENT_IconsSize = 20;
}

TEST(IconSizeWindow, ClosingWithoutApplyingKeepsTheClickedSizeButReturnsTheRadio) {
  auto& st = dialogsState();
  vz::dialogs::testing::testApp();
  st.CURRENT_IconsSize = 20;
  Tfrm_ImageListManage window;
  window.show();
  // Index 1 is the radio item for size 20; index 0 is "Auto". It is remembered on showing, so that
  // closing can return to it.
  EXPECT_EQ(shellUiState().ICONS_SavedItemIndex, 1);
  window.RadioGroup1->button(4)->click();  // 40
  // A click changes the shared size at once, before anything is applied.
  EXPECT_EQ(st.CURRENT_IconsSize, 40);
  EXPECT_EQ(shellUiState().ICONS_InfoText, "Выходной размер:40");
  savePicture(window, "icon_sizes.png");
  window.close();
  EXPECT_EQ(st.CURRENT_IconsSize, 40);
  EXPECT_EQ(window.selectedItem(), 1);
  EXPECT_FALSE(shellUiState().ICONS_Accepted);
  // "Auto" applied stores the default size.
  window.show();
  // The size is still 40 from the first half, so the 20 expected below can only come from applying
  // "Auto".
  window.RadioGroup1->button(0)->click();
  window.bbSetToVortena->click();
  EXPECT_TRUE(shellUiState().ICONS_Accepted);
  EXPECT_EQ(st.CURRENT_IconsSize, 20);
  EXPECT_EQ(window.selectedItem(), 0);
  st.CURRENT_IconsSize = 20;
}

TEST(Splash, MinimumTimeFadeAndRecreation) {
  auto& st = shellUiState();
  vz::dialogs::testing::testApp();
  Show_Logo(0);
  // An argument of 0 selects the default minimum time.
  EXPECT_EQ(st.LOGO_MinShowMs, 1500);
  ASSERT_NE(st.frm_logo, nullptr);
  Tfrm_logo* first = st.frm_logo;
  savePicture(*st.frm_logo, "splash.png");
  Free_Logo();
  EXPECT_EQ(st.frm_logo, nullptr);

  Show_Logo(-500);
  EXPECT_NE(st.frm_logo, nullptr);
  // The sign of the argument gives the fade direction and its magnitude the minimum time: -500
  // means fading out over at least 500 ms on show.
  EXPECT_EQ(st.LOGO_FadeDirection, -1);
  EXPECT_EQ(st.LOGO_MinShowMs, 500);
  // The handler is called directly, so no real time passes. From 254 to 2 is 36 steps of 7, so
  // forty calls run past the end and show that the value holds.
  for (int i = 0; i < 40; ++i) st.frm_logo->Timer1Timer();
  EXPECT_EQ(st.LOGO_Alpha, 2);  // 254, 247, ... 2 and stays there
  // The time is over: Wait_Logo still waits a second.
  st.LOGO_StartTick -= 5000;
  // With the start tick moved back by 5000, the 500 ms minimum has long passed; the second
  // measured here is not a remainder of it.
  const auto start = tickCountMs();
  Wait_Logo();
  EXPECT_GE(tickCountMs() - start, 1000);
  Free_Logo();
  (void)first;

  Show_Logo(500);
  for (int i = 0; i < 40; ++i) st.frm_logo->Timer1Timer();
  EXPECT_EQ(st.LOGO_Alpha, 252);
  Free_Logo();
}

TEST(VersionWindow, ShowsTheEightRowsInOrder) {
  vz::dialogs::testing::testApp();
  Tfrm_registration_form window;
  window.show();
  const char* names[] = {"Комментарий",
                         "Разработчик",
                         "Версия экземпляра",
                         "Наименование",
                         "Зарегистрированные права",
                         "Зарегистрированный торговый знак",
                         "Назначение",
                         "Версия системы"};
  // Fatal on purpose: item() returns null for a missing row, and the loop below dereferences it.
  ASSERT_EQ(window.vleRegistrationInfo->rowCount(), 8);
  for (int r = 0; r < 8; ++r) EXPECT_EQ(window.vleRegistrationInfo->item(r, 0)->text().toStdString(), names[r]);
  EXPECT_EQ(window.vleRegistrationInfo->item(2, 1)->text().toStdString(), "13.9.0.0 (16-02-2026)");
  EXPECT_EQ(window.vleRegistrationInfo->item(7, 1)->text().toStdString(),
            "VORTENA-Z-u ver.13.9 - февраль 2026 (16-02-2026) (c) MIRSEL: VORTENA process planning suite");
  window.hide();
  window.show();  // shown again: still eight rows
  EXPECT_EQ(window.vleRegistrationInfo->rowCount(), 8);
  savePicture(window, "version_window.png");
}

TEST(GridHints, HeadersRowsAndTheCadLine) {
  const auto& texts = gridHintTexts();
  EXPECT_EQ(texts[50].substr(0, 30), std::string_view("Таблица описания ЭТАПОВ").substr(0, 30));
  // Stage plan entries start at 50, so column 29 is entry 79 and column 27 entry 77.
  EXPECT_EQ(texts[79], "Номер поверхности ДЕТАЛИ");
  EXPECT_EQ(texts[77], "-27-");
  // Drawing column 3 is the nominal value: the surface-type entry is skipped.
  EXPECT_EQ(gridCellHint(1, 3, 0, "").rfind("Номинал размера.", 0), 0u);
  // Column 2 maps to entry 18 and column 11 to entry 29: the distance grows from 16 to 18, so one
  // fixed offset per grid would not do.
  EXPECT_EQ(gridCellHint(1, 2, 0, ""), std::string(texts[18]));
  EXPECT_EQ(gridCellHint(1, 11, 0, ""), std::string(texts[29]));
  EXPECT_EQ(gridCellHint(2, 6, 0, "").rfind("Номинал технологического размера.", 0), 0u);
  EXPECT_EQ(gridCellHint(2, 18, 0, ""), std::string(texts[49]));
  EXPECT_EQ(gridCellHint(0, 1, 0, "").rfind("Номер (идентификатор) поверхности.", 0), 0u);
  EXPECT_EQ(gridCellHint(0, 15, 0, ""), "");
  // Surfaces column 5 holds the roughness ("Ra6.3" in the examples): its hint
  // says so, as its header does.
  EXPECT_EQ(gridCellHint(0, 5, 0, "").rfind("Шероховатость поверхности", 0), 0u);
  EXPECT_EQ(gridCellHint(3, 29, 0, ""), "Номер поверхности ДЕТАЛИ");
  // Below the header row only column 0 has a hint. Grids 1 and 2 get the longer text, plus a CAD
  // line when the file name is not blank.
  EXPECT_EQ(gridCellHint(0, 0, 3, ""), std::string(ROW_HINT_SHORT));
  EXPECT_EQ(gridCellHint(0, 2, 3, ""), "");
  const std::string longHint = std::string(ROW_HINT_SHORT) + std::string(ROW_HINT_LONG_EXTRA);
  EXPECT_EQ(gridCellHint(1, 0, 2, "  "), longHint);
  EXPECT_EQ(gridCellHint(2, 0, 2, "shaft.dwg"), longHint + "\n" + std::string(ROW_HINT_CAD_LINE) + "\"shaft.dwg\"");
  EXPECT_EQ(cadFileColumnOfGrid("GTKR"), 8);
  EXPECT_EQ(cadFileColumnOfGrid("GTTR"), 13);
  EXPECT_EQ(cadFileColumnOfGrid("GSURF"), -1);
}
