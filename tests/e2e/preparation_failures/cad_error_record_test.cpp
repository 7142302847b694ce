// The CAD error file the CAD side reads is one record of three lines
// ("CAD-FILE=", "CAD-ID=", "ERR-MSG="), each ended by a line feed, whatever
// the failure's sentence holds: a drawing row whose start or end surface is
// 0, a kernel message of two lines (a stand-in kernel writes it). Through the
// main window's calculation and through the batch line; the message line is
// the sentence the user is shown with its line breaks turned into blanks.

#include "tests/e2e/batch_line.h"
#include "tests/e2e/failure_boxes/box_texts.h"
#include "tests/e2e/preparation_failures/example_text.h"
#include "workbench/dialogs/message_dialogs.h"
#include "workbench/model/model_state.h"
#include "workbench/os/codepage.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/tests/program_folder.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;
using namespace vz::model;

namespace {

using vz::testing::exampleText;
using vz::testing::slurpFile;

std::string oneLine(std::string s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') s.erase(i + 1, 1);
    if (s[i] == '\n' || s[i] == '\r') s[i] = ' ';
  }
  return s;
}

/// The file's lines if it is one record of three lines, each ended by a
/// line feed, with their keys; empty otherwise (the test says why).
std::vector<std::string> record(const fs::path& file) {
  const std::string text = vz::os::cp1251ToUtf8(slurpFile(file));
  EXPECT_FALSE(text.empty()) << file;
  EXPECT_EQ(text.find('\r'), std::string::npos) << text;
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', from)) {
    lines.push_back(text.substr(from, lf - from));
    from = lf + 1;
  }
  EXPECT_EQ(from, text.size()) << "the last line has no line feed: " << text;
  EXPECT_EQ(lines.size(), 3u) << text;
  if (lines.size() != 3) return {};
  EXPECT_EQ(lines[0].rfind("CAD-FILE=", 0), 0u) << text;
  EXPECT_EQ(lines[1].rfind("CAD-ID=", 0), 0u) << text;
  EXPECT_EQ(lines[2].rfind("ERR-MSG=", 0), 0u) << text;
  return lines;
}

std::string exampleWith(const std::string& from, const std::string& to) {
  std::string text = exampleText();
  const auto at = text.find(from);
  if (at == std::string::npos) return {};
  return text.replace(at, from.size(), to);
}

struct Case {
  const char* what;
  std::string project;
  bool standInKernel;  ///< a kernel that stops with a message of two lines
};

std::vector<Case> cases() {
  const std::string row = "00000000200010003= 1    , 3    , 40   ,";
  return {
      {"start surface 0", exampleWith(row, "00000000200010003= 0    , 3    , 40   ,"), false},
      {"end surface 0", exampleWith(row, "00000000200010003= 1    , 0    , 40   ,"), false},
      {"a kernel message of two lines", exampleText(), true},
  };
}

/// The stand-in kernel's message: two lines, then the machine record of the
/// drawing's row 3, column 3.
const char* const kStandIn =
    "#!/bin/sh\n"
    "printf 'K123 Неверный номинал размера:\\n  строка вторая сообщения\\n\\032\\nK123\\n  3\\n  3\\n  0\\n' | "
    "iconv -f utf-8 -t cp866 > \"$1/VORTENA.ERR\"\n"
    "printf 'report\\n' > \"$2\"\n"
    "exit 243\n";

class CadErrorRecord : public ::testing::Test {
 protected:
  CadErrorRecord() : m_program("vz_cad_error_record_") {}
  void SetUp() override {
    m_standIn = m_program.dir() / "standin";
    fs::create_directories(m_standIn);
    fs::create_symlink(fs::path(VZ_BIN_DIR) / "EXT", m_standIn / "EXT");
    fs::copy_file(fs::path(VZ_BIN_DIR) / "vortena-z", m_standIn / "vortena-z");
    std::ofstream(m_standIn / "kernodLIN.exe") << kStandIn;
    fs::permissions(m_standIn / "kernodLIN.exe", fs::perms::owner_all);
  }
  fs::path write(const Case& c, const std::string& name) {
    const fs::path dir = m_program.dir() / name;
    fs::create_directories(dir);
    std::ofstream(dir / "P.VORz", std::ios::binary) << c.project;
    return dir / "P.VORz";
  }
  vz::shell::testing::ProgramFolder m_program;
  fs::path m_standIn;
};

}  // namespace

TEST_F(CadErrorRecord, TheWindowsFileIsOneRecordOfTheSentenceShown) {
  int n = 0;
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.project.empty());
    const fs::path project = write(c, "window" + std::to_string(++n));
    auto window = std::make_unique<vz::shell::ui::Tfrm_vorMain>();
    ASSERT_GE(window->Open_VORz_Project(project.string()), 0);
    const std::string programDir = modelState().CURRENT_VORz_Files.ProgramDir;
    if (c.standInKernel) modelState().CURRENT_VORz_Files.ProgramDir = m_standIn.string() + "/";
    vz::testing::Boxes boxes;
    {
      vz::os::ScopedDialogPresenter scoped(boxes);
      EXPECT_NE(window->acKernod_Execute(1), 0);
    }
    modelState().CURRENT_VORz_Files.ProgramDir = programDir;
    const std::vector<std::string> lines = record(modelState().CURRENT_VORz_Files.CADErrFile);
    ASSERT_EQ(lines.size(), 3u);
    const std::string message = lines[2].substr(8);
    EXPECT_FALSE(message.empty());
    std::string shown;
    for (const std::string& t : boxes.texts) shown += t + "\n";
    EXPECT_NE(oneLine(shown).find(message), std::string::npos) << "record: " << message << "\nboxes: " << shown;
    window.reset();
  }
}

TEST_F(CadErrorRecord, TheBatchLinesFileIsOneRecord) {
  int n = 0;
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    const fs::path project = write(c, "batch" + std::to_string(++n));
    const fs::path dir = project.parent_path();
    const std::string program =
        c.standInKernel ? (m_standIn / "vortena-z").string() : std::string(VZ_BIN_DIR) + "/vortena-z";
    const std::string cmd = "cd '" + dir.string() + "' && XDG_CONFIG_HOME='" + (dir / "cfg").string() + "' '" +
                            program + "' --load-prepare-tkr-ttr=P.VORz --exec-kernod-silence=1 >/dev/null 2>'" +
                            (dir / "stderr.txt").string() + "'";
    const int st = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_NE(WEXITSTATUS(st), 0);
    const std::string err = slurpFile(dir / "stderr.txt");
    const std::vector<std::string> lines = record(dir / "VORz.tmp" / "VORTENA.err_CAD");
    ASSERT_EQ(lines.size(), 3u) << err;
    // The record's reason (between "<" and ">" for a cell of the tables) is
    // what standard error says, on one line.
    std::string message = lines[2].substr(8);
    if (const auto open = message.rfind('<'); open != std::string::npos && message.back() == '>')
      message = message.substr(open + 1, message.size() - open - 2);
    EXPECT_FALSE(message.empty());
    EXPECT_NE(oneLine(err).find(message), std::string::npos) << "record: " << lines[2] << "\nstderr: " << err;
  }
}
