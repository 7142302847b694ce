/*
 * Checks how the settings file is opened, read, written and rebuilt, mostly by comparing the exact
 * bytes on disk. A typical test puts a file in the scratch folder, opens it under a presenter that
 * answers No, then looks at the questions asked, the values in memory and the file. The opened
 * settings hang off the shared model state, so they are closed before each reopening and before
 * the base fixture resets that state. The last test goes through the program's own choice of
 * folders instead, with the home on a full disk.
 */
#include "workbench/model/settings_file.h"

#include "workbench/model/model_state.h"
#include "workbench/model/project_files.h"
#include "workbench/model/tests/project_test_dir.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/mount.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vz::model {
namespace {

// Records the questions asked and answers No.
class QuestionRecorder : public vz::os::BatchDialogPresenter {
 public:
  // Every question is added to the list, but only the last one's buttons are kept. The parameter
  // hides the field, hence the this->.
  int askQuestion(std::string_view caption, std::string_view text, vz::os::TMsgDlgButtons buttons) override {
    asked.push_back(std::string(caption) + "|" + std::string(text));
    this->buttons = buttons;
    return vz::os::mrNo;
  }
  std::vector<std::string> asked;
  vz::os::TMsgDlgButtons buttons = 0;
};

class SettingsFileTest : public testing::ProjectDirTest {
 protected:
  SettingsFileTest() : ProjectDirTest("vz_set_test_") {}
  void SetUp() override {
    ProjectDirTest::SetUp();
    // Must come after the base SetUp, which resets the model's and the project files' state and
    // fills in m_dir.
    modelState().CURRENT_VORz_Files.ConfigDir = m_dir;
    m_file = m_root.string() + "/VORTENA-Z-util.cfg";
  }
  void TearDown() override {
    // Closed while the scratch folder and the model state are still in place; the base TearDown
    // resets the one and removes the other.
    Close_Settings_IniFile();
    ProjectDirTest::TearDown();
  }
  // Hides the two-argument put of the base class: here the one argument is the content, and the
  // target is always the settings file, replaced whole.
  void put(const std::string& content) { std::ofstream(m_file, std::ios::binary) << content; }
  /// Opens the settings file as the start-up does; returns the questions asked.
  std::vector<std::string> open() {
    // The recorder is new at each call, so the result holds the questions of this opening only.
    // Closing first makes the opening read the disk again, which the tests rely on to tell values
    // in memory from values as stored.
    QuestionRecorder rec;
    vz::os::ScopedDialogPresenter scope(rec);
    Close_Settings_IniFile();
    Open_Settings_IniFile();
    return rec.asked;
  }
  std::string m_file;
};

// What a first start leaves on disk: the mark that stops the question from being asked again, and
// the default code page. Sections are parted by one blank line.
const std::string kFirstStartFile = "[TEST]\nVARNAME=START-СТАРТ\n\n[COMMONDATA]\nCODEPAGE=UTF8\n";

TEST_F(SettingsFileTest, FirstStartAsksOnceAndMarksTheFile) {
  QuestionRecorder rec;
  {
    vz::os::ScopedDialogPresenter scope(rec);
    Open_Settings_IniFile();
  }
  ASSERT_EQ(rec.asked.size(), 1u);
  EXPECT_EQ(rec.asked[0],
            "«VORTENA-Новарил ТМ»|Система VORTENA использует открытые сторонние приложения openSCAD и офисный "
            "пакет.\nНастройку вызова openSCAD можно выполнить в \"Конфигурация->Настройка вызова CAD-системы\"\n"
            "Настройку вызова офисного пакета можно выполнить в \"Конфигурация->Конфигурация системы\"\n"
            "Провести сейчас проверку их установки?");
  EXPECT_EQ(rec.buttons, vz::os::mbYes | vz::os::mbNo | vz::os::mbIgnore);
  EXPECT_EQ(slurp(m_file), kFirstStartFile) << "whatever the answer";
  EXPECT_TRUE(open().empty()) << "the next start asks nothing";
  EXPECT_EQ(slurp(m_file), kFirstStartFile);
}

TEST_F(SettingsFileTest, OnlyAnEmptyCodePageIsReplaced) {
  put("[TEST]\nVARNAME=x\n[COMMONDATA]\nCODEPAGE=1251\n");
  // VARNAME is "x" here, not the text a first start writes, and that is still enough for no
  // question to be asked.
  EXPECT_TRUE(open().empty());
  EXPECT_EQ(modelState().SETTINGS_Ini->readString("COMMONDATA", "CODEPAGE"), "1251");
  put("[TEST]\nVARNAME=x\n[COMMONDATA]\nCODEPAGE=\n");
  open();
  // The blank line between the sections was not in the input; it shows that filling in the code
  // page wrote the whole file anew.
  EXPECT_EQ(slurp(m_file), "[TEST]\nVARNAME=x\n\n[COMMONDATA]\nCODEPAGE=UTF8\n");
}

TEST_F(SettingsFileTest, RegistryValuesLoseTheirRemarks) {
  open();
  // The returned value ends before the ";" and loses the space in front of it, while the file
  // keeps the remark, as the comparison of its bytes below shows.
  EXPECT_EQ(SetVORTENARegistryValueUTF8("CAD-system", "/opt/cad/run.sh ;выбран вручную"), "/opt/cad/run.sh");
  EXPECT_EQ(SetVORTENARegistryValueUTF8("OPENSCAD_FN", "36;по умолчанию 72"), "36");
  EXPECT_EQ(SetVORTENARegistryValueUTF8("OpenSCAD", "openSCAD/openSCAD.sh"), "openSCAD/openSCAD.sh");
  EXPECT_EQ(SetVORTENARegistryValueUTF8("GraphViz", ""), "");
  // A key stored with an empty value reads the same as a key that was never written.
  EXPECT_EQ(GetVORTENARegistryValueUTF8("GraphViz"), GetVORTENARegistryValueUTF8("absent"));
  EXPECT_EQ(slurp(m_file), kFirstStartFile +
                               "\n[Мирсел (MIRSEL)\\VORTENA-Z-u]\nCAD-system=/opt/cad/run.sh ;выбран вручную\n"
                               "OPENSCAD_FN=36;по умолчанию 72\nOpenSCAD=openSCAD/openSCAD.sh\nGraphViz=\n");
  // A later run reads the same values back.
  open();
  // The key was written as "CAD-system", so this lookup also shows that the case of letters in a
  // key does not matter.
  EXPECT_EQ(GetVORTENARegistryValueUTF8("cad-system"), "/opt/cad/run.sh");
}

TEST_F(SettingsFileTest, CommentsAndStrayLinesAreGoneAfterTheNextWrite) {
  put("; remark\n[TEST]\nVARNAME=x\nstray line\n[COMMONDATA]\nCODEPAGE=UTF8\n");
  open();
  // A write puts out the file from the parsed sections and keys, so whatever was not parsed into
  // them, such as the remark and the stray line, is lost.
  WriteSettingsValue("TEST", "OTHER", "\"quoted\"");
  EXPECT_EQ(slurp(m_file), "[TEST]\nVARNAME=x\nOTHER=\"quoted\"\n\n[COMMONDATA]\nCODEPAGE=UTF8\n");
  EXPECT_EQ(modelState().SETTINGS_Ini->readString("TEST", "OTHER"), "\"quoted\"");
  open();
  EXPECT_EQ(modelState().SETTINGS_Ini->readString("TEST", "OTHER"), "quoted") << "quotes go when the file is read";
}

TEST_F(SettingsFileTest, RecentProjectsAtMostEightNewestFirstNoRepeats) {
  open();
  std::vector<std::string> list;
  for (int i = 0; i < 12; ++i) list = addRecentProject(list, "/p/" + std::to_string(i) + ".VORz");
  list = addRecentProject(list, "/p/5.VORz");  // saved again: nothing changes
  // The list in memory is not cut: twelve entries stay, and the limit of eight applies only when
  // it is written. Project 5, already listed, is neither repeated nor moved to the front.
  ASSERT_EQ(list.size(), 12u);
  EXPECT_EQ(list.front(), "/p/11.VORz");
  writeRecentProjects(list);
  const auto lines = ReadSettingsSectionValues("OPENRECENT");
  ASSERT_EQ(lines.size(), 8u);
  // Numbers start at 0 with the newest: "0=/p/11.VORz" down to "7=/p/4.VORz"; projects 3 to 0 are
  // dropped.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(lines[i], std::to_string(i) + "=/p/" + std::to_string(11 - i) + ".VORz");

  // The reader must cope with a list it would not write itself: the second "/a.VORz" and the empty
  // entry 3 are skipped, and the rest keep their order.
  put(kFirstStartFile + "[OPENRECENT]\n0=/a.VORz\n1=/b.VORz\n2=/a.VORz\n3=\n4=/c.VORz\n");
  open();
  EXPECT_EQ(readRecentProjects(), (std::vector<std::string>{"/a.VORz", "/b.VORz", "/c.VORz"}));

  // An empty list removes the section with its heading, which brings the file back to its
  // first-start bytes.
  writeRecentProjects({});
  EXPECT_FALSE(modelState().SETTINGS_Ini->sectionExists("OPENRECENT"));
  EXPECT_EQ(slurp(m_file), kFirstStartFile);
}

TEST_F(SettingsFileTest, DamagedFileIsKeptAsBackupAndRebuilt) {
  // The length is given because the text holds a zero byte: a string made from the bare literal
  // would end after the 17 bytes before it and be an ordinary settings file.
  const std::string damaged = std::string("[TEST]\nVARNAME=x\n\0\xFF\xFE garbage", 27);
  put(damaged);
  vz::os::LogCapture log;
  EXPECT_EQ(open().size(), 1u) << "a rebuilt file is a first start";
  EXPECT_EQ(Settings_BackupFile(), m_file + ".bak");
  EXPECT_EQ(slurp(m_file + ".bak"), damaged);
  EXPECT_EQ(slurp(m_file), kFirstStartFile);
  EXPECT_TRUE(log.contains("повреждён"));

  // A second damaged file does not overwrite the first backup.
  put("\xC6\xC6\xC6=1251 text\n");
  open();
  // With ".bak" taken, the next backup gets a number after the suffix, so the earlier copy stays
  // as it was.
  EXPECT_EQ(Settings_BackupFile(), m_file + ".bak1");
  EXPECT_EQ(slurp(m_file + ".bak"), damaged);
}

TEST_F(SettingsFileTest, FolderInPlaceOfTheFileDoesNotStopTheProgram) {
  // Makes a folder under the settings file's own name; it is expected to be set aside under the
  // backup name just as a damaged file is.
  fs::create_directories(m_file);
  open();
  EXPECT_EQ(Settings_BackupFile(), m_file + ".bak");
  EXPECT_TRUE(fs::is_directory(m_file + ".bak"));
  EXPECT_EQ(slurp(m_file), kFirstStartFile);
}

TEST_F(SettingsFileTest, RoutinesBeforeOpeningAnswerEmptyAndLogTheFault) {
  vz::os::LogCapture log;
  // The fixture does not open the settings, so these calls run with none loaded. The write is
  // dropped, not held back or sent to a new file, as the last check shows.
  EXPECT_EQ(GetVORTENARegistryValueUTF8("ICONSSIZE"), "");
  WriteSettingsValue("A", "B", "C");
  EXPECT_TRUE(ReadSettingsSectionValues("A").empty());
  EXPECT_TRUE(log.contains("{ERR}"));
  EXPECT_FALSE(fs::exists(m_file));
}

// Records the questions asked and the boxes shown.
class BoxRecorder : public QuestionRecorder {
 public:
  int messageBox(std::string_view, std::string_view text, int) override {
    boxes.emplace_back(text);
    return vz::os::mrOK;
  }
  std::vector<std::string> boxes;
};

// The settings folder cannot be made: the home's disk is a tmpfs with no
// room left, in blocks or in entries. The program keeps its log in the
// temporary folder then, but the settings have no place: answering the
// first-start question gives a box that names the folder and the full disk,
// nothing is kept in the temporary folder in their stead, and the question
// comes again at the next start.
TEST_F(SettingsFileTest, NoRoomForTheSettingsFolderIsToldAndTheQuestionComesAgain) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root mounts the small disk";
  // With nr_inodes=1 the root folder of the tmpfs takes the only entry, so no file can be made at
  // all; with size=4k alone there is one small piece of room, which the filler uses up.
  for (const char* options : {"size=4k,nr_inodes=1", "size=4k"}) {
    SCOPED_TRACE(options);
    const fs::path home = m_root / "home", tmp = m_root / "tmp";
    fs::create_directories(home);
    fs::create_directories(tmp);
    ASSERT_EQ(::mount("tmpfs", home.c_str(), "tmpfs", 0, options), 0) << std::strerror(errno);
    // What entries and blocks there are go to a filler.
    for (int i = 0; i < 64; ++i) {
      std::ofstream out(home / ("fill" + std::to_string(i)), std::ios::binary);
      out << std::string(4096, 'f');
      // The flush makes a full disk show up inside the loop; the first failed write ends the
      // filling.
      if (!out.flush()) break;
    }
    const char* oldHome = std::getenv("HOME");
    // Copied into a string because the pointer from getenv may no longer hold the old value once
    // setenv has changed HOME.
    const std::string keptHome = oldHome ? oldHome : "";
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("TMPDIR", tmp.c_str(), 1);
    // Has to follow the changes to the environment, since the folders are worked out from it; the
    // box is later expected to name ".config" under the new HOME.
    Init_VORz_Program_Folders(VZ_BIN_DIR);
    // Results are only gathered inside the loop and checked after the environment is restored and
    // the disk unmounted, because a failing ASSERT leaves the test at once and would skip that.
    std::vector<std::size_t> asked;
    std::vector<std::string> boxes;
    for (int start = 0; start < 2; ++start) {
      BoxRecorder rec;
      vz::os::ScopedDialogPresenter scope(rec);
      Close_Settings_IniFile();
      // Later puts the first-start question off, so that opening and asking are two steps, as the
      // next call shows.
      Open_Settings_IniFile(FirstStart::Later);
      Ask_First_Start_Question();
      asked.push_back(rec.asked.size());
      boxes.insert(boxes.end(), rec.boxes.begin(), rec.boxes.end());
    }
    Close_Settings_IniFile();
    ::setenv("HOME", keptHome.c_str(), 1);
    ::unsetenv("TMPDIR");
    ::umount(home.c_str());
    // One question at each of the two starts: since the mark could not be stored, the second start
    // is again a first one.
    EXPECT_EQ(asked, (std::vector<std::size_t>{1, 1})) << "asked at each start";
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("Настройки программы не сохранены"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("нет места на диске"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find((home / ".config").string()), std::string::npos) << boxes[0];
    EXPECT_FALSE(fs::exists(tmp / std::string(SettingsFileName))) << "no settings in the temporary folder";
    // Both folders are cleared so that the second set of mount options begins from the same state
    // as the first.
    fs::remove_all(home);
    fs::remove_all(tmp);
  }
}

}  // namespace
}  // namespace vz::model
