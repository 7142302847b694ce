/*
 * Runs the environment, temporary-name, file-lock, library look-up and .desktop routines of vz::os
 * against real folders, files and locks. Scratch files live in a TempDir that is removed with the
 * test, and EnvVar changes a variable for one scope and then puts the old state back. Paths under
 * /proc stand for places where nothing can be created. The default dialog answer outlives a test,
 * so the test that changes it also restores it.
 */
#include "workbench/os/os_helpers.h"

#include "workbench/os/desktop_link.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace vz::os;

namespace {

// A fresh empty folder for one test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    // mkdtemp overwrites the six X's in place, so it needs a writable string of our own rather
    // than a literal.
    std::string tmpl = (fs::temp_directory_path() / "vz_os_XXXXXX").string();
    m_path = ::mkdtemp(tmpl.data());
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::error_code ec;
    fs::remove_all(m_path, ec);
  }
  const fs::path& path() const { return m_path; }
  // Without a name this gives the folder with no closing slash; tests add "/" themselves to try
  // both spellings.
  std::string str(const std::string& name = "") const {
    return name.empty() ? m_path.string() : (m_path / name).string();
  }
  // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
  // before the next call looks at it. Empty bytes still create the file.
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(m_path / name, std::ios::binary) << bytes;
  }

 private:
  fs::path m_path;
};

// Sets or clears an environment variable for a scope.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : m_name(name) {
    // The old value is copied because setenv and unsetenv may invalidate the pointer getenv
    // returned.
    if (const char* old = std::getenv(name)) m_old = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~EnvVar() { m_old ? ::setenv(m_name, m_old->c_str(), 1) : ::unsetenv(m_name); }

 private:
  const char* m_name;
  // Empty optional means the variable was not set at all, which is restored by unsetting it, not
  // by setting it to "".
  std::optional<std::string> m_old;
};

}  // namespace

TEST(OsHelpers, TempDirFromTheEnvironment) {
  {
    // With TEMP unset, TMP is the fallback, and the result gains a closing slash: "/tmp" gives
    // "/tmp/".
    EnvVar a("TEMP", nullptr), b("TMP", "/tmp");
    EXPECT_EQ(GetTempOrTmpDir(), "/tmp/");
  }
  {
    EnvVar a("TEMP", nullptr), b("TMP", nullptr);
    EXPECT_EQ(GetTempOrTmpDir(), "");
  }
  TempDir t;
  // Two levels are missing here, so the routine has to create the parent as well.
  const std::string fresh = t.str("made/here");
  {
    EnvVar a("TEMP", fresh.c_str());
    EXPECT_EQ(GetTempOrTmpDir(), fresh + "/");
    EXPECT_TRUE(fs::is_directory(fresh));
  }
  {
    EnvVar a("TEMP", "/proc/vz_cannot_be_made");
    EXPECT_EQ(GetTempOrTmpDir(), "");
  }
  EXPECT_EQ(GetTargetOSname_and_bits(), "Linux 64-bit");
  EnvVar h("HOME", "/home/engineer");
  EXPECT_EQ(GetEnvProgramFilesDir(), "/home/engineer");
  EXPECT_EQ(GetEnvVarValue("VZ_SURELY_UNSET_VARIABLE"), "");
}

TEST(OsHelpers, TempFileNamesCountUp) {
  TempDir t;
  EXPECT_EQ(GetPrefixAndExtTempFileNameUTF8(t.str(), "", ".dot"), t.str("TMP00000.dot"));
  // The test occupies number 0 itself, so the next call must move on to 00001. The closing slash
  // passed there must not be doubled in the result.
  t.write("TMP00000.dot", "");
  EXPECT_EQ(GetPrefixAndExtTempFileNameUTF8(t.str() + "/", "", ".dot"), t.str("TMP00001.dot"));
  EXPECT_EQ(GetPrefixAndExtTempFileNameUTF8(t.str(), "KRN", ".txt"), t.str("KRN00000.txt"));
  const std::string inPrivate = GetPrefixAndExtTempFileNameUTF8("", "", ".x");
  // rfind with position 0 matches only at the start, which makes it a prefix test; the counter
  // after it is not fixed.
  EXPECT_EQ(inPrivate.rfind(privateTempDir() + "TMP", 0), 0u) << inPrivate;
}

TEST(OsHelpers, ScratchFilesLieInAPrivateFolderOfTheProcess) {
  const std::string dir = privateTempDir();
  EXPECT_EQ(dir, privateTempDir());
  EXPECT_EQ(dir.rfind(systemTempDir() + "vortena-" + std::to_string(::getpid()) + "-", 0), 0u) << dir;
  struct stat st {};
  ASSERT_EQ(::stat(dir.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  // The mask drops the file type bits, leaving the permissions: the owner has full access, group
  // and others none.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, ::getuid());
}

TEST(OsHelpers, BusyAndWritable) {
  TempDir t;
  const std::string f = t.str("busy.txt");
  EXPECT_FALSE(IsFileBusy(f)) << "a missing file is not busy";
  t.write("busy.txt", "x");
  EXPECT_FALSE(IsFileBusy(f));
  EXPECT_TRUE(IsFileWriteAble(f));
  {
    // A flock lock belongs to the open file description, so a lock taken through this descriptor
    // conflicts with one tried through another open, even within the same process. Closing the
    // descriptor releases it.
    int fd = ::open(f.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_TRUE(IsFileBusy(f));
    EXPECT_FALSE(IsFileWriteAble(f));
    ::close(fd);
  }
  EXPECT_FALSE(IsFileBusy(f));
  EXPECT_TRUE(IsFileWriteAble(t.str("new.txt")));
  EXPECT_FALSE(fs::exists(t.str("new.txt"))) << "the test file is removed again";
  EXPECT_TRUE(IsFileWriteAble(t.str("a/b/c.txt")));
  EXPECT_TRUE(fs::is_directory(t.str("a/b"))) << "a missing folder is created";
  EXPECT_FALSE(IsFileWriteAble("/proc/vz_no_folder/x.txt"));
  EXPECT_FALSE(IsFileWriteAble(t.str()));
}

TEST(OsHelpers, BusyFileAsksAndRenames) {
  TempDir t;
  t.write("out.dot", "x");
  const std::string f = t.str("out.dot");
  EXPECT_EQ(CheckFileIsWriteAble_and_ifNot_GiveNewTmpFileName(f), f);

  int fd = ::open(f.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  LogCapture log;
  // The batch presenter answers Yes: a new temporary name with the extension.
  std::string renamed = CheckFileIsWriteAble_and_ifNot_GiveNewTmpFileName(f);
  EXPECT_EQ(renamed.rfind(privateTempDir() + "TMP", 0), 0u) << renamed;
  EXPECT_EQ(fs::path(renamed).extension(), ".dot");
  Set_DefaultDialogResult(mrNo);
  EXPECT_EQ(CheckFileIsWriteAble_and_ifNot_GiveNewTmpFileName(f, "Файл открыт"), "");
  // The answer is shared by the whole process; left at mrNo it would change the dialogs of later
  // tests.
  Set_DefaultDialogResult(mrYes);
  ::close(fd);
}

TEST(OsHelpers, LibraryLookUp) {
  TempDir a, b;
  for (const char* n : {"libgvc.so.6.0.0", "libgvc.so.6", "libother.so.1"}) a.write(n, "");
  fs::create_directory(a.path() / "libgvc.so.dir");
  b.write("libgvc.so.5", "");
  // The single-number name is chosen over libgvc.so.6.0.0, and the folder libgvc.so.dir is not
  // taken for a library.
  EXPECT_EQ(GetLibraryName_with_SO_number(a.str(), "libgvc.so"), a.str("libgvc.so.6"));
  EXPECT_EQ(GetLibraryName_with_SO_number(a.str(), "libnone.so"), "");
  EXPECT_EQ(GetLibraryName_with_SO_number("/nonexistent/dir", "libgvc.so"), "");
  EXPECT_EQ(GetLinuxLibraryName_with_SO_number("libgvc.so", {a.str(), b.str()}), a.str("libgvc.so.6"))
      << "the first folder wins";
  // A name that already carries its number is looked up too: the first folder has no libgvc.so.5,
  // so the second one supplies it.
  EXPECT_EQ(GetLinuxLibraryName_with_SO_number("libgvc.so.5", {a.str(), b.str()}), b.str("libgvc.so.5"));
  EXPECT_EQ(LIBRARY_SearchDirs[0], "/usr/lib/");
  EXPECT_EQ(LIBRARY_SearchDirs[1], "/usr/lib64/");
}

TEST(DesktopLink, ExecKeyOfTheLink) {
  EXPECT_EQ(GetFileNameFromLink(VZ_TEST_DATA_DIR "/vortena.desktop"), "/opt/vortena/vortena-z --batch");
  TempDir t;
  // The only Exec key stands in another group, so the link has no command.
  t.write("other.desktop", "[Other]\nExec=/bin/no\n[Desktop Entry]\nName=x\n");
  EXPECT_EQ(GetFileNameFromLink(t.str("other.desktop")), "");
  EXPECT_EQ(GetFileNameFromLink(t.str("missing.desktop")), "");
}

TEST(DesktopLink, FileKindsByTheirFirstBytes) {
  using K = TwinEXE_linEXP_winLNK_linLNK;
  TempDir t;
  // Brings each 8-byte header to 40 bytes, so that the header decides the kind and not a short
  // file.
  const std::string pad(32, 'x');
  // The literal is split because E is a hex digit and would be read as part of the \x7F escape.
  // The explicit length 8 keeps the final zero byte. The fifth byte, 2, marks a 64-bit ELF file.
  t.write("elf64", std::string("\x7F"
                               "ELF\x02\x01\x01\0",
                               8) +
                       pad);
  // Differs from elf64 only in the fifth byte, 1 for 32-bit, and that alone makes it a bad file.
  t.write("elf32", std::string("\x7F"
                               "ELF\x01\x01\x01\0",
                               8) +
                       pad);
  t.write("script", "#!/bin/sh\necho hello world\n");
  t.write("empty", "");
  t.write("exe", std::string("MZ\x90\0\x03\0\0\0", 8) + pad);
  t.write("lnk", std::string("\x4C\0\0\0\x01\x14\x02\0", 8) + pad);
  t.write("desk", "[Desktop Entry]\nExec=/bin/true\n");
  // The group header comes after the first 21 bytes, so the file is not recognised as a desktop
  // link.
  t.write("desk_comment", "# a comment line longer than 21 bytes\n[Desktop Entry]\n");
  struct Case {
    const char* name;
    K kind;
  };
  // "missing" is never written: an absent file has its own kind, while an empty one is bad.
  const Case cases[] = {
      {"elf64", K::linELF_},    {"elf32", K::badfile_},        {"script", K::badfile_},
      {"empty", K::badfile_},   {"exe", K::winEXE_},           {"lnk", K::winLNK_},
      {"desk", K::linDESKTOP_}, {"desk_comment", K::badfile_}, {"missing", K::absent_},
  };
  for (const auto& c : cases) EXPECT_EQ(Get_winEXE_linELF_winLNK_linDESKTOP_Kind(t.str(c.name)), c.kind) << c.name;
  EXPECT_EQ(Get_APP_LNK_Kind(t.str("elf64")), TAPP_LNK::APP_);
  EXPECT_EQ(Get_APP_LNK_Kind(t.str("desk")), TAPP_LNK::LNK_);
  EXPECT_EQ(Get_APP_LNK_Kind(t.str("missing")), TAPP_LNK::unknown_);
  EXPECT_EQ(Get_APP_LNK_Kind("/bin/sh"), TAPP_LNK::APP_) << "a real 64-bit program";
}
