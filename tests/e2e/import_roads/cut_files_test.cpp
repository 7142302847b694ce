// Files that a killed or failing program left half written, met by the main
// window with the real kernel behind it: the kernel's technology by stages
// cut inside a line (the kernel wrapped by a script that cuts its file after
// it), and the temporary copy a save killed half way left beside a project.

#include "import_texts.h"
#include "workbench/cad/cad_exchange.h"
#include "workbench/model/model_state.h"
#include "workbench/runs/calculation_run.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/tests/main_window_fixtures.h"
#include "workbench/shell/ui/tests/program_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
namespace {

using vz::import_roads_e2e::readBytes;

/// Answers "Да" to every question and keeps every text shown.
struct Recording : vz::import_roads_e2e::YesToAll {
  bool saw(std::string_view fragment) const {
    for (const auto& t : texts)
      if (t.find(fragment) != std::string::npos) return true;
    return false;
  }
};

/// The lines of a project file's section (its header and comments left out).
std::vector<std::string> section(const std::string& text, const std::string& name) {
  std::vector<std::string> out;
  std::stringstream s(text);
  bool in = false;
  for (std::string l; std::getline(s, l);) {
    if (!l.empty() && l[0] == '[') {
      in = l == "[" + name + "]";
      continue;
    }
    if (in && !l.empty() && l[0] != ';') out.push_back(l);
  }
  return out;
}

/// A process id no process has now: a child that ended and was waited for.
pid_t endedPid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

class CutFiles : public ::testing::Test {
 protected:
  CutFiles() : m_program("vz_cut_files_") {}
  void SetUp() override { vz::cad::Install_CAD_Exchange_Routines(); }
  void TearDown() override {
    m_window.reset();
    vz::dialogs::Free_Dialogs_Container();
  }
  /// The example, with the import of results switched on, open in a fresh window.
  void open(const std::string& ext) {
    m_project = m_program.dir() / ("p" + ext + ".VORz");
    std::string text = readBytes(fs::path(VZ_BIN_DIR) / "EXT" / ("VORTENA" + ext));
    const auto at = text.find("IMPORTTTR=0");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 11, "IMPORTTTR=1");
    std::ofstream(m_project, std::ios::binary) << text;
    m_window = std::make_unique<vz::shell::ui::Tfrm_vorMain>();
    ASSERT_GE(m_window->Open_VORz_Project(m_project.string()), 0);
  }
  vz::shell::testing::ProgramFolder m_program;
  fs::path m_project;
  std::unique_ptr<vz::shell::ui::Tfrm_vorMain> m_window;
  Recording m_dialogs;
};

}  // namespace

// The kernel's file cut inside a line (the kernel stopped or the disk filled
// while it wrote): the first lines read as whole ones, but the technology is
// not the kernel's. The table stays the user's, the message names the file
// and the line, and a save keeps the technology the project had.
TEST_F(CutFiles, ATechnologyByStagesCutInsideALineLeavesTheTableAndSaysWhere) {
  ASSERT_NO_FATAL_FAILURE(open(".ETA"));
  vz::os::ScopedDialogPresenter scoped(m_dialogs);
  // The stage plan first, as the user makes it: the technology by stages is built from it.
  ASSERT_EQ(m_window->acKernod_Execute(4), 0);
  ASSERT_TRUE(m_window->acFileSaveExecute());
  const std::string before = readBytes(m_project);
  const auto technology = section(before, "dimsPARAM.T");
  ASSERT_FALSE(technology.empty());

  // The kernel behind a script that cuts its file in the middle of a line
  // half way down, as a kernel killed there leaves it.
  const fs::path wrapped = m_program.dir() / "wrapped";
  fs::create_directories(wrapped);
  const fs::path cut = wrapped / "cut.txt";
  {
    std::ofstream s(wrapped / std::string(vz::runs::KERNEL_EXE_NAME));
    s << "#!/bin/sh\n"
         "\""
      << VZ_BIN_DIR
      << "/kernodLIN.exe\" \"$@\"\n"
         "rc=$?\n"
         "if [ -f \""
      << (wrapped / "empty").string()
      << "\" ]; then : > \"$1/VORTENA.TTP\"; exit $rc; fi\n"
         "python3 - \"$1/VORTENA.TTP\" \""
      << cut.string()
      << "\" <<'EOF'\n"
         "import sys\n"
         "data = open(sys.argv[1], 'rb').read()\n"
         "lines = data.split(b'\\n')\n"
         "keep = max(1, (len(lines) - 1) // 2)\n"
         "part = lines[keep][:50]\n"
         "text = b'\\n'.join(lines[:keep]) + b'\\n' + part\n"
         "open(sys.argv[1], 'wb').write(text)\n"
         "chars = len(part) - (1 if part.startswith(b'*') else 0)\n"
         "open(sys.argv[2], 'w').write('%d %d %d\\n' % (len(lines) - 1, keep + 1, chars))\n"
         "EOF\n"
         "exit $rc\n";
  }
  fs::permissions(wrapped / std::string(vz::runs::KERNEL_EXE_NAME), fs::perms::owner_all);
  auto& program = vz::model::modelState().CURRENT_VORz_Files.ProgramDir;
  const std::string real = program;
  program = wrapped.string() + "/";
  m_dialogs.texts.clear();
  const int status = m_window->acKernod_Execute(5);
  program = real;
  ASSERT_TRUE(fs::exists(cut)) << "the wrapped kernel ran";
  std::istringstream counts(readBytes(cut));
  int lines = 0, cutLine = 0, chars = 0;
  counts >> lines >> cutLine >> chars;
  ASSERT_GE(lines, 4) << "a technology of several lines, cut";
  EXPECT_EQ(status, 0) << "the kernel itself calculated";
  const std::string ttp = vz::model::modelState().KERNEL_WORK_FILES[vz::model::kwfTTP];
  EXPECT_TRUE(m_dialogs.saw("Файл описания технологии на основе этапов обработки имеет неверную структуру:\n" + ttp +
                            "\nстрока " + std::to_string(cutLine) + ": строка обрезана: " + std::to_string(chars) +
                            " знаков из 144, нет конца строки.\nТаблица «Технология» оставлена без изменений."))
      << (m_dialogs.texts.empty() ? std::string("no message") : m_dialogs.texts.back());

  ASSERT_TRUE(m_window->acFileSaveExecute());
  EXPECT_EQ(section(readBytes(m_project), "dimsPARAM.T"), technology) << "the technology the project had";

  // The same kernel leaving its file empty, as a disk full before its first
  // line leaves it: no technology either.
  std::ofstream(wrapped / "empty") << "";
  program = wrapped.string() + "/";
  m_dialogs.texts.clear();
  EXPECT_EQ(m_window->acKernod_Execute(5), 0);
  program = real;
  EXPECT_TRUE(m_dialogs.saw("Файл описания технологии на основе этапов обработки имеет неверную структуру:\n" + ttp +
                            "\nв файле нет ни одной строки.\nТаблица «Технология» оставлена без изменений."))
      << (m_dialogs.texts.empty() ? std::string("no message") : m_dialogs.texts.back());
  ASSERT_TRUE(m_window->acFileSaveExecute());
  EXPECT_EQ(section(readBytes(m_project), "dimsPARAM.T"), technology) << "the technology the project had";
}

// A save killed half way left ".<project>.<pid>.<n>.tmp" beside the project.
// Opening the project removes the copies of ended processes, and so does a
// save; a copy of a process still running is its save in progress and stays.
TEST_F(CutFiles, TheCopyAKilledSaveLeftGoesOnTheNextOpenAndSave) {
  const fs::path project = m_program.dir() / "p.VORz";
  fs::copy_file(fs::path(VZ_BIN_DIR) / "EXT" / "VORTENA.ETA", project);
  const std::string whole = readBytes(project);
  const pid_t running = ::fork();
  if (running == 0) {
    ::pause();
    ::_exit(0);
  }
  const fs::path live = m_program.dir() / (".p.VORz." + std::to_string(running) + ".0.tmp");
  auto leaveCopy = [&] {
    const fs::path copy = m_program.dir() / (".p.VORz." + std::to_string(endedPid()) + ".0.tmp");
    std::ofstream(copy, std::ios::binary) << whole.substr(0, whole.size() / 2);
    fs::last_write_time(copy, fs::file_time_type::clock::now() - std::chrono::minutes(5));  // left a while ago
    return copy;
  };
  std::ofstream(live, std::ios::binary) << whole.substr(0, 100);
  fs::last_write_time(live, fs::file_time_type::clock::now() - std::chrono::minutes(5));
  const fs::path opened = leaveCopy();
  vz::os::ScopedDialogPresenter scoped(m_dialogs);
  m_window = std::make_unique<vz::shell::ui::Tfrm_vorMain>();
  ASSERT_GE(m_window->Open_VORz_Project(project.string()), 0);
  EXPECT_FALSE(fs::exists(opened)) << "removed on the open";
  EXPECT_TRUE(fs::exists(live)) << "a running save's copy stays";
  const fs::path saved = leaveCopy();
  ASSERT_TRUE(m_window->acFileSaveExecute());
  EXPECT_FALSE(fs::exists(saved)) << "removed on the save";
  EXPECT_TRUE(fs::exists(live));
  ::kill(running, SIGKILL);
  int status = 0;
  ::waitpid(running, &status, 0);
  EXPECT_EQ(section(readBytes(project), "dimsPARAM.T").size(), section(whole, "dimsPARAM.T").size())
      << "the project itself whole";
}
