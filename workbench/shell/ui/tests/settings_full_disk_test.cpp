// The settings folder on a full disk: the program falls back to another
// folder (the platform's default one, or the temporary folder when that will
// not do either) and says so where the user looks, naming the folder and the
// full disk: the window in a box before the first-start question it brings
// back, the batch in a line on standard error. The disk is a small tmpfs,
// filled before the start (only root mounts it).

#include "workbench/dialogs/message_dialogs.h"
#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/model/project_files.h"
#include "workbench/model/settings_file.h"
#include "workbench/shell/shell_state.h"
#include "workbench/shell/startup.h"
#include "workbench/shell/ui/dialog_mode.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/shell_ui_state.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct Case {
  const char* what;
  bool xdgOnFullDisk;  ///< XDG_CONFIG_HOME names the full disk; else HOME is on it
  const char* fallback;  ///< where the run keeps its log: "config" (~/.config) or "temp"
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

const Case kCases[] = {
    {"the named settings folder on a full disk", true, "config"},
    {"the home's settings folder on a full disk", false, "temp"},
};

class SettingsOnAFullDisk : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "only root mounts the small disk";
    vz::dialogs::testing::testApp();
    m_root = fs::temp_directory_path() / ("vz_settings_full_" + std::to_string(::getpid()));
    fs::remove_all(m_root);
    m_disk = m_root / "disk";
    m_home = GetParam().xdgOnFullDisk ? m_root / "home" : m_disk;
    fs::create_directories(m_disk);
    fs::create_directories(m_root / "tmp");
    ASSERT_EQ(::mount("tmpfs", m_disk.c_str(), "tmpfs", 0, "size=64k"), 0) << std::strerror(errno);
    fs::create_directories(m_home);
    // The user's own settings, kept there before the disk filled up.
    m_own = GetParam().xdgOnFullDisk ? m_disk / "vortena-z" : m_home / ".config" / "vortena-z";
    fs::create_directories(m_own);
    std::ofstream(m_own / std::string(vz::model::SettingsFileName)) << "[COMMONDATA]\nVARNAME=START-СТАРТ\n";
    for (int i = 0; i < 64; ++i) {
      std::ofstream out(m_disk / ("fill" + std::to_string(i)), std::ios::binary);
      out << std::string(4096, 'f');
      if (!out.flush()) break;
    }
    for (const char* v : {"HOME", "XDG_CONFIG_HOME", "TMPDIR"}) {
      const char* value = std::getenv(v);
      m_saved.emplace_back(v, value ? std::optional<std::string>(value) : std::nullopt);
    }
    ::setenv("HOME", m_home.c_str(), 1);
    if (GetParam().xdgOnFullDisk) ::setenv("XDG_CONFIG_HOME", m_disk.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("TMPDIR", (m_root / "tmp").c_str(), 1);
    vz::model::Reset_VORz_Files_State();
  }
  void TearDown() override {
    if (m_root.empty()) return;
    vz::model::Reset_VORz_Files_State();
    for (const auto& [name, value] : m_saved)
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    ::umount(m_disk.c_str());
    fs::remove_all(m_root);
  }
  /// The folder the run keeps its log in.
  fs::path fallbackFolder() const {
    return std::string(GetParam().fallback) == "temp" ? m_root / "tmp" : m_home / ".config" / "vortena-z";
  }
  /// What the user is told names the folder passed over, the full disk and
  /// the folder taken instead.
  void expectTold(const std::string& text) const {
    EXPECT_NE(text.find("Папка настроек «" + m_own.string() + "/» недоступна для записи: нет места на диске"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("«" + fallbackFolder().string() + "/»"), std::string::npos) << text;
  }

  fs::path m_root, m_disk, m_home, m_own;
  std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

}  // namespace

// The window: the box comes before anything else asks, and the user's
// settings file on the full disk is left as it was.
#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_P(SettingsOnAFullDisk, TheWindowSaysWhichFolderItTookAndWhy) {
  const std::string before = readFile(m_own / std::string(vz::model::SettingsFileName));
  std::string told;
  bool toldBeforeTheQuestion = false;
  bool closed = false;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = dynamic_cast<vz::dialogs::TLazMessageDialog*>(modal); box && box->isVisible()) {
      // The box breaks its lines where it likes.
      std::string text = box->MsgLabel->text().replace('\n', ' ').toStdString();
      if (text.find("Папка настроек") != std::string::npos && told.empty()) {
        told = text;
        box->grab().save(QString::fromStdString(
            (fs::path(VZ_BIN_DIR).parent_path() / "artefacts" / "settings_full_disk_box.png").string()));
      }
      if (box->MsgButtonCount > 0) QTest::mouseClick(box->MsgButtons[0], Qt::LeftButton);
      return;
    }
    if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->isVisible()) {
      // The first-start question is answered «Нет»; a notice is closed.
      QAbstractButton* answer = box->buttons().isEmpty() ? nullptr : box->buttons().front();
      for (QAbstractButton* b : box->buttons())
        if (b->text().startsWith(QStringLiteral("Нет"))) {
          answer = b;
          toldBeforeTheQuestion = !told.empty();
        }
      if (answer) answer->click();
      return;
    }
    auto* main = vz::shell::ui::shellUiState().frm_vorMain;
    if (main && main->isVisible() && !closed) {
      closed = true;
      main->close();
    }
  });
  poll.start();
  char name[] = "vortena-z";
  char* argv[] = {name, nullptr};
  vz::shell::ui::installDialogMode(1, argv);
  EXPECT_EQ(vz::shell::runWorkbench({}, "vortena-z", VZ_BIN_DIR), 0);
  vz::shell::resetShellState();
  poll.stop();
  ASSERT_FALSE(told.empty()) << "no box named the settings folder";
  expectTold(told);
  if (std::string(GetParam().fallback) == "config") {
    EXPECT_TRUE(toldBeforeTheQuestion);
  }
  EXPECT_TRUE(fs::exists(fallbackFolder() / "VORTENA-Z-util.LOG"));
  EXPECT_EQ(readFile(m_own / std::string(vz::model::SettingsFileName)), before);
}
#pragma GCC diagnostic pop

// The batch, run as the README runs it: a line on standard error.
#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_P(SettingsOnAFullDisk, TheBatchSaysItOnStandardError) {
  const fs::path err = m_root / "stderr.txt";
  const std::string command = "\"" + (fs::path(VZ_BIN_DIR) / "vortena-z").string() + "\" --covert-vork= 2>\"" +
                              err.string() + "\" >/dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 30) << "the batch step itself ends as on a roomy disk";
  const std::string text = readFile(err);
  expectTold(text);
  EXPECT_NE(text.find("vortena-z: Папка настроек"), std::string::npos) << text;
  EXPECT_TRUE(fs::exists(fallbackFolder() / "VORTENA-Z-util.LOG"));
}
#pragma GCC diagnostic pop

INSTANTIATE_TEST_SUITE_P(Fallbacks, SettingsOnAFullDisk, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return info.param.xdgOnFullDisk ? std::string("NamedFolder") : std::string("HomeFolder");
                         });
