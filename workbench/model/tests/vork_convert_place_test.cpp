// The place the conversion of an old project writes to: a project replaced
// there keeps its mode, owner and group; one that may not be written is
// named and kept; and every fault of the old file itself is told before
// anything of that place, whatever lies there.

#include "workbench/model/model_state.h"
#include "workbench/model/project_file_faults.h"
#include "workbench/model/tests/project_test_dir.h"
#include "workbench/model/vork_convert.h"
#include "workbench/os/codepage.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vz::model {
namespace {

std::string sourceFile(const std::string& relative) {
  std::ifstream in(fs::path(VZ_SOURCE_DIR) / relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct FileStat {
  mode_t mode = 0;
  uid_t uid = 0;
  gid_t gid = 0;
};

FileStat statOf(const std::string& name) {
  struct stat st {};
  EXPECT_EQ(::stat(name.c_str(), &st), 0) << name;
  return {static_cast<mode_t>(st.st_mode & 07777), st.st_uid, st.st_gid};
}

/// The process's umask for the scope.
class UmaskFor {
 public:
  explicit UmaskFor(mode_t mask) : m_was(::umask(mask)) {}
  ~UmaskFor() { ::umask(m_was); }

 private:
  mode_t m_was;
};

class VorkConvertPlaceTest : public testing::ProjectDirTest {
 protected:
  VorkConvertPlaceTest() : ProjectDirTest("vz_vork_place_test_") {}
  void SetUp() override {
    ProjectDirTest::SetUp();
    eta = sourceFile("EXT/VORTENA.ETA");
    oldText = slurp(dataFile("project_old.VORk"));
  }
  std::string eta;
  std::string oldText;
};

// With umask 022 a new file is 0644; the project replaced keeps the mode it
// had, and (where the process may set them: root) its owner and group.
TEST_F(VorkConvertPlaceTest, AReplacedProjectKeepsItsModeOwnerAndGroup) {
  const UmaskFor mask(022);
  const std::string old = path("p.VORk"), out = path("p.VORz");
  put(old, oldText);
  ASSERT_TRUE(Convert_VORk_To_VORz_File(old, out));
  EXPECT_EQ(statOf(out).mode, 0644u) << "a new project, beside nothing";
  const std::string converted = slurp(out);
  const bool root = ::geteuid() == 0;
  for (const mode_t mode : {0600u, 0640u, 0604u, 0664u}) {
    SCOPED_TRACE(mode);
    put(out, eta);
    ASSERT_EQ(::chmod(out.c_str(), mode), 0);
    if (root) {
      ASSERT_EQ(::chown(out.c_str(), 4321, 8765), 0);
    }
    ASSERT_TRUE(Convert_VORk_To_VORz_File(old, out, true)) << Last_Section_Fault().Message;
    EXPECT_EQ(slurp(out), converted);
    const FileStat st = statOf(out);
    EXPECT_EQ(st.mode, mode);
    if (root) {
      EXPECT_EQ(st.uid, 4321u);
      EXPECT_EQ(st.gid, 8765u);
    }
    EXPECT_EQ(namesIn(m_root.string()), (std::set<std::string>{"p.VORk", "p.VORz"})) << "no copy left beside";
  }
}

// A conversion killed half way leaves its part ".p.VORz.<pid>.new", or the
// copy its write makes of it (and a killed save its ".p.VORz.<pid>.<n>.tmp"):
// the next conversion, made on the
// batch line where no open sweeps them, removes those of ended processes.
// The part of a process still running (process 1) stays, as does any other file.
TEST_F(VorkConvertPlaceTest, ThePartsLeftByAKilledConversionGoWithTheNext) {
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ASSERT_GT(ended, 0);
  int st = 0;
  ASSERT_EQ(::waitpid(ended, &st, 0), ended);  // reaped: no process has this id now
  const std::string dead = std::to_string(ended);
  const std::string old = path("p.VORk"), out = path("p.VORz");
  put(old, oldText);
  const std::set<std::string> left = {".p.VORz." + dead + ".new", ".p.VORz." + dead + ".0.tmp",
                                      "..p.VORz." + dead + ".new." + dead + ".0.tmp"};
  const std::set<std::string> kept = {".p.VORz.1.new", ".p.VORk." + dead + ".new", "p.VORz." + dead + ".new"};
  for (const std::set<std::string>* names : {&left, &kept})
    for (const std::string& n : *names) {
      put(path(n), "half");
      // Older than the moment between a write and its rename.
      fs::last_write_time(path(n), fs::file_time_type::clock::now() - std::chrono::minutes(10));
    }
  ASSERT_TRUE(Convert_VORk_To_VORz_File(old, out)) << Last_Section_Fault().Message;
  std::set<std::string> expected = kept;
  expected.insert("p.VORk");
  expected.insert("p.VORz");
  EXPECT_EQ(namesIn(m_root.string()), expected);
}

// A project there that the save's rule would not write is named by its own
// name first, then refused with the reason, and stays byte for byte. A file
// without a write bit is read-only for root too; a writable one is no fault.
TEST_F(VorkConvertPlaceTest, AProjectThereThatMayNotBeWrittenIsNamedAndKept) {
  const std::string old = path("p.VORk"), out = path("p.VORz");
  put(old, oldText);
  const std::string head =
      "Старый проект «" + old + "» не преобразован (он не изменен): проект «" + out + "» не заменен - файл ";
  const std::string readOnly = head +
                               "доступен только для чтения (права на запись в него нет): проект в нем не записать. "
                               "Дайте право на запись в этот файл или перенесите его и повторите.";
  const std::string held = head +
                           "занят другой программой (она держит его открытым): проект в нем не записать. Закройте "
                           "эту программу и повторите.";
  struct Case {
    const char* what;
    mode_t mode;
    bool locked;
    std::string message;
  };
  const Case cases[] = {
      {"0444", 0444, false, readOnly},
      {"0400", 0400, false, readOnly},
      {"0555", 0555, false, readOnly},
      {"0644, held under a lock", 0644, true, held},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put(out, eta);
    ASSERT_EQ(::chmod(out.c_str(), c.mode), 0);
    const int fd = c.locked ? ::open(out.c_str(), O_RDONLY) : -1;
    if (c.locked) {
      ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    }
    {
      vz::os::LogCapture log;
      EXPECT_EQ(VORk_Convert_Target_Refusal(old, out).Message, c.message);
      EXPECT_TRUE(log.contains("RewriteIni - ReadOnly: " + out));
    }
    EXPECT_FALSE(Convert_VORk_To_VORz_File(old, out, true));
    EXPECT_EQ(Last_Section_Fault().Message, c.message);
    if (fd >= 0) ::close(fd);
    EXPECT_EQ(slurp(out), eta);
    EXPECT_EQ(statOf(out).mode, c.mode);
    EXPECT_EQ(namesIn(m_root.string()), (std::set<std::string>{"p.VORk", "p.VORz"}));
    ASSERT_EQ(::chmod(out.c_str(), 0644), 0);
  }
  EXPECT_TRUE(VORk_Convert_Target_Refusal(old, out).empty()) << VORk_Convert_Target_Refusal(old, out).Message;
  fs::remove(out);
  EXPECT_TRUE(VORk_Convert_Target_Refusal(old, out).empty()) << "nothing there";
}

// Each fault of the old file is told for what it is whatever lies at the new
// file's place: a project there (never replaced unasked), a read-only one
// the user said to replace, a folder that cannot be written. The reasons
// are those the conversion gives of each file beside nothing; the lines are
// counted by hand in the texts made here.
TEST_F(VorkConvertPlaceTest, TheOldFilesOwnFaultsComeBeforeWhatLiesBeside) {
  const std::string shaft = sourceFile("tests/e2e/number_roads/fixtures/shaft_old.VORk");
  std::string commaRow = oldText;
  commaRow.replace(commaRow.find(", 0, 40, 80, 40"), 15, ", 0, 40,5, 80, 40");
  std::string noOptionLines = oldText.substr(0, oldText.find("[OPTIONS]")) + "[OPTIONS]\n\n[NOVARIL-TM]\n";
  struct Old {
    const char* what;
    std::string text;
    std::string reason;  ///< after "Файл проекта «old»"
  };
  const Old olds[] = {
      {"cut", shaft.substr(0, 500),
       ": в файле нет разделов параметров расчета [OPTIONS] и [NOVARIL-TM]: файл кончается строкой 21 раздела "
       "[dimsPARAM.T] - вероятно, он обрезан."},
      {"1251 named UTF8", "[COMMONDATA]\nCODEPAGE=UTF8\n" + oldText,
       ", строка 7: файл называет кодировку UTF-8 ([COMMONDATA] CODEPAGE=UTF8), а его текст записан в кодировке 1251"},
      {"a decimal comma", commaRow, ", раздел [surfsPARAM], строка 6"},
      {"option sections without a line", noOptionLines,
       ": разделы параметров расчета [OPTIONS] и [NOVARIL-TM] не содержат ни одного параметра"},
      {"the shipped example", eta, ": это уже проект нового формата"},
      {"random bytes", std::string(2000, '\x9C'), ": в файле нет ни одного раздела старого проекта"},
  };
  const std::string old = path("d/p.VORk"), out = path("d/p.VORz");
  enum class Beside { Project, ReadOnlyProject, ReadOnlyFolder };
  for (const Beside beside : {Beside::Project, Beside::ReadOnlyProject, Beside::ReadOnlyFolder}) {
    for (const Old& o : olds) {
      SCOPED_TRACE(std::string(o.what) + ", beside: " + std::to_string(static_cast<int>(beside)));
      put(old, o.text);
      if (beside != Beside::ReadOnlyFolder) put(out, eta);
      if (beside == Beside::ReadOnlyProject) fs::permissions(out, fs::perms::owner_read | fs::perms::group_read);
      if (beside == Beside::ReadOnlyFolder) fs::permissions(path("d"), fs::perms::owner_read | fs::perms::owner_exec);
      modelState().CURRENT_Project_CodePage = TProjectCodePage::_1251_;
      const TSectionFault before = VORk_Convert_File_Refusal(old, out);
      vz::os::LogCapture log;
      EXPECT_FALSE(Convert_VORk_To_VORz_File(old, out, beside == Beside::ReadOnlyProject));
      fs::permissions(path("d"), fs::perms::owner_all);
      EXPECT_EQ(Last_Section_Fault().Message.rfind("Файл проекта «" + old + "»" + o.reason, 0), 0u)
          << Last_Section_Fault().Message;
      EXPECT_EQ(before.Message, Last_Section_Fault().Message);
      EXPECT_FALSE(log.contains("RewriteIni")) << "nothing said of the place";
      if (beside == Beside::ReadOnlyFolder) {
        EXPECT_FALSE(fs::exists(out));
      } else {
        EXPECT_EQ(slurp(out), eta);
      }
      EXPECT_EQ(slurp(old), o.text);
      fs::remove_all(path("d"));
    }
  }
}

// A conversion refused, for the old file or for its place, leaves the code
// page of the project open as it was, so that project is saved in its own;
// a conversion made leaves the old file's, the new project's own.
TEST_F(VorkConvertPlaceTest, ARefusedConversionLeavesTheOpenProjectsCodePage) {
  const std::string head = "[COMMONDATA]\nCODEPAGE=1251\n";
  const std::string shaft = sourceFile("tests/e2e/number_roads/fixtures/shaft_old.VORk");
  const std::string old = path("p.VORk"), out = path("p.VORz");
  enum class Place { Project, ReadOnly, Link, Nothing };
  struct Case {
    const char* what;
    std::string text;
    Place place;
  };
  const Case cases[] = {
      {"a project there, not to be replaced", head + oldText, Place::Project},
      {"a read-only project there", head + oldText, Place::ReadOnly},
      {"a link there", head + oldText, Place::Link},
      {"the old file cut", head + shaft.substr(0, 500), Place::Nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put(old, c.text);
    fs::remove(out);
    if (c.place == Place::Project || c.place == Place::ReadOnly) put(out, eta);
    if (c.place == Place::ReadOnly) fs::permissions(out, fs::perms::owner_read);
    if (c.place == Place::Link) fs::create_symlink("elsewhere.VORz", out);
    modelState().CURRENT_Project_CodePage = TProjectCodePage::UTF8_;
    EXPECT_FALSE(Convert_VORk_To_VORz_File(old, out, c.place == Place::ReadOnly));
    EXPECT_EQ(modelState().CURRENT_Project_CodePage, TProjectCodePage::UTF8_);
    VORk_Convert_File_Refusal(old, out);
    EXPECT_EQ(modelState().CURRENT_Project_CodePage, TProjectCodePage::UTF8_);
    std::error_code ec;  // a link names nothing there
    fs::permissions(out, fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove(out);
  put(old, head + oldText);
  ASSERT_TRUE(Convert_VORk_To_VORz_File(old, out)) << Last_Section_Fault().Message;
  EXPECT_EQ(modelState().CURRENT_Project_CodePage, TProjectCodePage::_1251_);
}

}  // namespace
}  // namespace vz::model
