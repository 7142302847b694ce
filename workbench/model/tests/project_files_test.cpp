/*
 * Exercises the naming of project, work and program files against a real scratch folder. A typical
 * test puts files under m_dir, calls one of the model's free functions, then compares the global
 * modelState() and the folder's contents with paths written out by hand. Besides that model state,
 * the tests change things the whole process shares: environment variables, the current folder and
 * the remembered temporary project. Order therefore matters: the first naming call creates the
 * work folder, a later one finds it there and copies the project into it, and permissions taken
 * away are given back before a test ends.
 */
#include "workbench/model/project_files.h"

#include "workbench/model/model_state.h"
#include "workbench/model/tests/project_test_dir.h"
#include "workbench/model/vorz_ini_file.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vz::model {
namespace {

// Sets or clears an environment variable for the life of the object.
class EnvVar {
 public:
  // The old value is copied into m_old before setenv runs, because the pointer from getenv may
  // stop being valid once the environment changes. An empty optional as value means the variable
  // is removed, which is different from setting it to "".
  EnvVar(const char* name, std::optional<std::string> value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  // Objects for the same variable may be nested: they are destroyed in reverse order, so the inner
  // one puts back the outer one's value and the outer one then puts back the original.
  ~EnvVar() {
    if (m_old) ::setenv(m_name, m_old->c_str(), 1);
    else ::unsetenv(m_name);
  }

 private:
  // Just the pointer is kept, so the name must outlive the object; the callers here pass string
  // literals.
  const char* m_name;
  // Empty when the variable was not set at all, so that the destructor unsets it again instead of
  // leaving an empty string behind.
  std::optional<std::string> m_old;
};

class ProjectFilesTest : public testing::ProjectDirTest {
 protected:
  ProjectFilesTest() : ProjectDirTest("vz_pf_test_") {}
};

// Needs a model state in which no project has been named yet: the kernel names then hold a marker
// text, while the fields of CURRENT_VORz_Files are plain empty strings.
TEST_F(ProjectFilesTest, KernelNamesReadNotInitBeforeAnyProject) {
  for (const std::string& name : modelState().KERNEL_WORK_FILES)
    EXPECT_EQ(name, "???ERROR???. kernod file name Not Init");
  // VORz_FilesFields is a table of pointers to members, so the same loop reaches the strings of
  // the structure by index.
  for (auto field : VORz_FilesFields) EXPECT_EQ(modelState().CURRENT_VORz_Files.*field, "");
}

TEST_F(ProjectFilesTest, EveryNameOfAProjectAndOfItsKernelFiles) {
  const std::string p = m_dir + "p/";
  put(p + "part.VORz", "[S]\n");
  Set_VORz_ProjectFileNames(p + "part.VORz");
  const std::string w = p + "VORz.tmp/";
  EXPECT_TRUE(fs::is_directory(w)) << "the work directory is created";

  // The order is that of VORz_FilesFields, entries 0 to 10; entries 11 to 22 are the program
  // folders, checked in ProgramFoldersFollowTheXdgConvention. Entry 0 stays empty because naming a
  // project does not set it.
  const std::string project[] = {"",  // the log is set by the start-up
                                 p + "part.VORz",
                                 p + "part",
                                 p,
                                 w,
                                 w + "VORTENA.ERR",
                                 w + "VORTENA.err_CAD",
                                 p + "$VORTENA.REZ",
                                 p + "part.rtf",
                                 p + "part.odt",
                                 w + "part.dot"};
  for (int i = 0; i <= 10; ++i)
    EXPECT_EQ(modelState().CURRENT_VORz_Files.*VORz_FilesFields[i], project[i]) << "field " << i;

  // The position in this list is the index into KERNEL_WORK_FILES, so inserting or moving an entry
  // in the model has to be mirrored here. The two REZ names lie in the project folder, not in the
  // work folder, and the last entry is a prefix for names, not a whole file name.
  const std::string kernel[KERNEL_WORK_FILES_COUNT] = {
      w + "VORTENA_GRID",     w + "VORTENA.OPT", w + "VORTENA.TKR", w + "VORTENA.TTR",
      w + "VORTENA.TTP",      w + "VORTENA.CTR", w + "VORTENA.LTR", w + "VORTENA.ETR",
      w + "VORTENA.DIM",      w + "VORTENA.KDM", w + "VORTENA.PLN", p + "$VORTENA.REZ",
      p + "$VORTENA.REZ.err", w + "VORTENA.ERR", w + "VORTENA.RTR", w + "VORTENA.GV",
      w + "VORTENA.FRWLIST",  w + "$3D_"};
  for (int i = 0; i < KERNEL_WORK_FILES_COUNT; ++i)
    EXPECT_EQ(modelState().KERNEL_WORK_FILES[i], kernel[i]) << "entry " << i;

  // The first call had to create the work folder itself, and in that case no ".load" copy is made.
  // The next call finds the folder in place and copies.
  EXPECT_FALSE(fs::exists(w + "part.VORz.load")) << "a new work directory gets no copy";
  put(p + "part.VORz", "[S]\nK=2\n");
  Set_VORz_ProjectFileNames(p + "part.VORz");
  EXPECT_EQ(slurp(w + "part.VORz.load"), "[S]\nK=2\n") << "an existing one gets the project as opened";
  put(p + "part.VORz", "[S]\nK=3\n");
  // Without the write right on the source, the second of the two calls below must still replace
  // the copy that the first one made from a read-only file.
  fs::permissions(p + "part.VORz", fs::perms::owner_read);
  Set_VORz_ProjectFileNames(p + "part.VORz");
  Set_VORz_ProjectFileNames(p + "part.VORz");
  EXPECT_EQ(slurp(w + "part.VORz.load"), "[S]\nK=3\n") << "a read-only project is copied again and again";
  // Counts the entries from the first to the end iterator. Exactly one means that just
  // part.VORz.load is there, and also that setting the kernel names creates none of those files.
  EXPECT_EQ(std::distance(fs::directory_iterator(w), {}), 1) << "no partial copy is left";
}

TEST_F(ProjectFilesTest, RelativeProjectNamesBecomeWholePathsOfTheCurrentFolder) {
  // The expected folder is the test's own, written out by hand, not asked of
  // the code; every relative form names the same files.
  const fs::path old = fs::current_path();
  // The project lies one level above this folder, so a name resolved against the wrong base would
  // give a path with "sub" in it.
  fs::create_directories(m_root / "sub");
  fs::current_path(m_root / "sub");
  put(m_dir + "part.VORz");
  const std::string d = m_dir;  // ends with "/"
  // Seen from sub, the three forms go up once, stay and go up, or go up, back into sub and up
  // again. They must come out as the same path with no "." or ".." left in it.
  for (const char* given : {"../part.VORz", "./../part.VORz", "../sub/../part.VORz"}) {
    Set_VORz_ProjectFileNames(given);
    EXPECT_EQ(modelState().CURRENT_VORz_Files.ProjectFile, d + "part.VORz") << given;
    EXPECT_EQ(modelState().CURRENT_VORz_Files.ProjectBase, d + "part") << given;
    EXPECT_EQ(modelState().CURRENT_VORz_Files.ProjectDir, d) << given;
    EXPECT_EQ(modelState().CURRENT_VORz_Files.WorkDir, d + "VORz.tmp/") << given;
    EXPECT_EQ(modelState().CURRENT_VORz_Files.ReportFile, d + "$VORTENA.REZ") << given;
    EXPECT_EQ(modelState().CURRENT_VORz_Files.DOTFile, d + "VORz.tmp/part.dot") << given;
    EXPECT_EQ(modelState().KERNEL_WORK_FILES[kwfReportErr], d + "$VORTENA.REZ.err") << given;
    EXPECT_EQ(modelState().KERNEL_WORK_FILES[kwfOPT], d + "VORz.tmp/VORTENA.OPT") << given;
  }
  // A bare name has no folder part at all, so the project folder has to come from the current
  // folder alone.
  fs::current_path(m_root);
  Set_VORz_ProjectFileNames("part.VORz");
  // The current folder belongs to the whole process, so it is put back right after the call,
  // before the checks.
  fs::current_path(old);
  EXPECT_EQ(modelState().CURRENT_VORz_Files.ProjectFile, d + "part.VORz") << "a bare name";
  EXPECT_EQ(modelState().CURRENT_VORz_Files.ProjectDir, d);
  EXPECT_TRUE(fs::is_directory(m_root / "VORz.tmp"));
  EXPECT_FALSE(fs::exists(m_root / "sub" / "VORz.tmp")) << "no work folder in the folder the name was given from";
  // An empty name must not turn into the path of the current folder.
  EXPECT_EQ(absoluteProjectName(""), "") << "no name stays no name";
  // The ".." survives here: a name that already starts at the root is not tidied, unlike the
  // relative ones above.
  EXPECT_EQ(absoluteProjectName("/a/../b.VORz"), "/a/../b.VORz") << "a whole name stays as given";
}

TEST_F(ProjectFilesTest, WorkDirectoryThatCannotBeMadeIsReportedAndNamesAreSetAllTheSame) {
  // A regular file that already bears the work folder's name makes creating the folder fail.
  put(m_dir + "VORz.tmp", "a file in the way");
  put(m_dir + "x.VORz");
  // The capture has to exist before the call whose messages it is to collect.
  vz::os::LogCapture log;
  Set_VORz_ProjectFileNames(m_dir + "x.VORz");
  EXPECT_TRUE(log.contains("Dir CREATION ERROR: " + m_dir + "VORz.tmp/"));
  EXPECT_EQ(modelState().KERNEL_WORK_FILES[kwfOPT], m_dir + "VORz.tmp/VORTENA.OPT");
}

TEST_F(ProjectFilesTest, ReadOnlyWorkDirectoryIsReportedAndGetsNoCopy) {
  put(m_dir + "x.VORz");
  fs::create_directories(m_dir + "VORz.tmp");
  // Read and execute without write: the folder can be listed and entered, but no entry can be
  // created in it.
  fs::permissions(m_dir + "VORz.tmp", fs::perms::owner_read | fs::perms::owner_exec);
  vz::os::LogCapture log;
  Set_VORz_ProjectFileNames(m_dir + "x.VORz");
  // The rights come back before the checks, so that the folder can be read and later removed
  // whatever they find.
  fs::permissions(m_dir + "VORz.tmp", fs::perms::owner_all);
  // The whole list of lines is compared, so a second message about the same folder would fail the
  // test as well.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Рабочая папка проекта «" + m_dir +
                                                  "VORz.tmp/» недоступна для записи: отказано в доступе. "
                                                  "Файл проекта не изменен."});
  EXPECT_TRUE(fs::is_empty(m_dir + "VORz.tmp"));
  EXPECT_EQ(modelState().KERNEL_WORK_FILES[kwfTKR], m_dir + "VORz.tmp/VORTENA.TKR");
}

// Walks down the choices for the configuration folder by locking them one after another:
// XDG_CONFIG_HOME first, then .config under HOME, then TMPDIR.
TEST_F(ProjectFilesTest, UnwritableConfigurationFolderFallsBackToTheTemporaryOne) {
  const EnvVar tmpdir("TMPDIR", m_dir + "tmp");
  const EnvVar xdg("XDG_CONFIG_HOME", m_dir + "xdg");
  const EnvVar home("HOME", m_dir + "home");
  // The folder exists but cannot be written, so finding it is not enough for it to be chosen.
  fs::create_directories(m_dir + "xdg/vortena-z");
  fs::permissions(m_dir + "xdg/vortena-z", fs::perms::owner_read | fs::perms::owner_exec);
  Init_VORz_Program_Folders("/opt/vz");
  EXPECT_EQ(modelState().CURRENT_VORz_Files.ConfigDir, m_dir + "home/.config/vortena-z/") << "the second choice";
  // Does nothing if the folder is already there; it makes sure there is something to lock in the
  // next step.
  fs::create_directories(m_dir + "home/.config/vortena-z");
  fs::permissions(m_dir + "home/.config/vortena-z", fs::perms::owner_read | fs::perms::owner_exec);
  Init_VORz_Program_Folders("/opt/vz");
  EXPECT_EQ(modelState().CURRENT_VORz_Files.ConfigDir, m_dir + "tmp/");
  // The projects folder follows the configuration folder to its fallback place.
  EXPECT_EQ(modelState().CURRENT_VORz_Files.ProjectsDir, m_dir + "tmp/Проекты");
  // Both folders get their write right back so that the scratch folder can be cleared afterwards.
  fs::permissions(m_dir + "xdg/vortena-z", fs::perms::owner_all);
  fs::permissions(m_dir + "home/.config/vortena-z", fs::perms::owner_all);
}

TEST_F(ProjectFilesTest, ProgramFoldersFollowTheXdgConvention) {
  const std::string tmp = m_dir + "tmp";
  const EnvVar tmpdir("TMPDIR", tmp);
  const EnvVar xdg("XDG_CONFIG_HOME", m_dir + "xdg");
  // Called before the initialisation on purpose: the check further down expects code page _1251_
  // after it.
  Set_Project_CodePage("UTF8");
  Init_VORz_Program_Folders("/opt/vz");
  const std::string cfg = m_dir + "xdg/vortena-z/";
  // Twelve entries for the fields 11 to 22, hence the index i - 11 below: field 11 is compared
  // with entry 0, field 22 with entry 11.
  const std::string expected[] = {cfg,
                                  "/opt/vz/",
                                  "/opt/vz/EXT/VORTENA_VORz-u.INI",
                                  "/opt/vz/EXT/",
                                  "/opt/vz/EXT/HELP/",
                                  "/opt/vz/nvx/",
                                  cfg + "Проекты",
                                  "/opt/vz/EXT/VORTENA",
                                  tmp + "/",
                                  "/opt/vz/openSCAD/",
                                  "/opt/vz/GraphViz/",
                                  "/opt/vz/EXT/"};
  for (int i = 11; i <= 22; ++i)
    EXPECT_EQ(modelState().CURRENT_VORz_Files.*VORz_FilesFields[i], expected[i - 11]) << "field " << i;
  EXPECT_TRUE(fs::is_directory(cfg)) << "the configuration folder is created";
  EXPECT_TRUE(fs::is_directory(tmp)) << "a missing TMPDIR is created";
  EXPECT_EQ(modelState().CURRENT_Project_CodePage, TProjectCodePage::_1251_);

  // Hides the value set by xdg above until the end of the test. It is destroyed first, so xdg
  // still restores the value from before the test.
  const EnvVar noXdg("XDG_CONFIG_HOME", std::nullopt);
  const EnvVar home("HOME", m_dir + "home");
  // The folder is now given with its final slash, which must not be doubled; the first call gave
  // it without one.
  Init_VORz_Program_Folders("/opt/vz/");
  EXPECT_EQ(modelState().CURRENT_VORz_Files.ConfigDir, m_dir + "home/.config/vortena-z/");
  EXPECT_EQ(modelState().CURRENT_VORz_Files.ProgramDir, "/opt/vz/");
  EXPECT_EQ(Etalon_FileName(TEtalons::_et_classic), "/opt/vz/EXT/VORTENA.ETA");
  EXPECT_EQ(Etalon_FileName(TEtalons::_et_3dkompass), "/opt/vz/EXT/VORTENA.ET3D");

  // With no argument the folder is taken from the running program; the test works out the same
  // folder from the /proc/self/exe link of Linux.
  Init_VORz_Program_Folders();
  EXPECT_EQ(modelState().CURRENT_VORz_Files.ProgramDir, fs::read_symlink("/proc/self/exe").parent_path().string() + "/")
      << "the folder of the running program";
}

TEST_F(ProjectFilesTest, TempDirIsTmpdirThenTheSystemFolder) {
  {
    // The value has no final slash and the result has one, since callers append file names
    // directly.
    const EnvVar t("TMPDIR", m_dir + "t");
    EXPECT_EQ(GetVORz_TempDir(), m_dir + "t/");
  }
  {
    const EnvVar t("TMPDIR", std::nullopt);
    // A variable may really be named "*". With TMPDIR unset it would show up in the result if the
    // code looked it up.
    const EnvVar star("*", "/should/not/be/used");
    EXPECT_EQ(GetVORz_TempDir(), "/tmp/");
  }
}

TEST_F(ProjectFilesTest, TemporaryNamesTakeTheFirstFreeNumber) {
  // Set directly, so the test depends neither on TMPDIR nor on the program's initialisation.
  modelState().CURRENT_VORz_Files.TempDir = m_dir;
  EXPECT_EQ(GetVORz_TempFileName(), m_dir + "wZ00000.VORz");
  put(m_dir + "wZ00000.VORz");
  put(m_dir + "wZ00001.VORz");
  // Numbers 0 and 1 are taken by the two files just put there, so the search stops at 2.
  EXPECT_EQ(GetVORz_TempFileName(), m_dir + "wZ00002.VORz");
  // The folder is given here without a final slash, and an empty prefix yields names that begin
  // with TMP.
  EXPECT_EQ(GetVORzTempFileNameUTF8(m_root.string(), "", ".dot"), m_dir + "TMP00000.dot");
  // Five digits are a minimum width, not a limit: 42 is padded to 00042, while 123456 keeps its
  // six digits.
  EXPECT_EQ(tempFileCandidate("/t/wZ", 123456, ".VORz"), "/t/wZ123456.VORz");
  EXPECT_EQ(tempFileCandidate("/t/wZ", 42, ""), "/t/wZ00042");
}

TEST_F(ProjectFilesTest, UntouchedTemporaryProjectIsDeletedASavedOneStays) {
  const std::string a = m_dir + "wZ00000.VORz";
  // The file does not exist yet, so there is nothing whose later change could be noticed.
  Remember_Temp_VORz_File(a);
  EXPECT_EQ(Remembered_Temp_VORz_File(), "") << "a missing file is not remembered";
  put(a, "new");
  Remember_Temp_VORz_File(a);
  // Deletes the file and also forgets it, so a later call cannot hit a new file of the same name.
  Delete_Temp_VORz_File_If_Unchanged();
  EXPECT_FALSE(fs::exists(a));
  EXPECT_EQ(Remembered_Temp_VORz_File(), "");

  put(a, "new");
  Remember_Temp_VORz_File(a);
  put(m_dir + "saved.tmp", "saved by the user");
  // The path stays the same but another file with another text takes its place, which must count
  // as a change.
  fs::rename(m_dir + "saved.tmp", a);  // how every save replaces a file
  Delete_Temp_VORz_File_If_Unchanged();
  EXPECT_TRUE(fs::exists(a));
  EXPECT_EQ(Remembered_Temp_VORz_File(), a) << "the memory stays";
}

TEST_F(ProjectFilesTest, CleaningTheWorkDirectoryKeepsTheStagePlanAndForeignFiles) {
  const std::string p = m_dir + "part.VORz";
  put(p);
  Set_VORz_ProjectFileNames(p);  // creates the work directory
  Set_VORz_ProjectFileNames(p);  // and leaves the ".load" copy
  const std::string w = modelState().CURRENT_VORz_Files.WorkDir;
  // Skips the entry that ends with "_", a prefix and not a file. The remaining entries become real
  // files, including the report in the project folder.
  for (const std::string& f : modelState().KERNEL_WORK_FILES)
    if (f.back() != '_') put(f);
  const std::string gv = modelState().KERNEL_WORK_FILES[kwfGV];
  // Variants of the GV name with a number, a U or both appended; none of them is listed in
  // KERNEL_WORK_FILES, yet cleaning must remove them too.
  for (const char* s : {"U", "0", "0U", "9", "9U"}) put(gv + s);
  // Pairs that show how narrow the masks are: a.BAK goes but c.bak stays, as case matters;
  // $3D_op1.scad goes but $3D_x.stl stays.
  for (const char* s : {"$3D_op1.scad", "a.BAK", "b.TMP", "VORTENA.err_CAD", "keep.txt", "c.bak", "$3D_x.stl"})
    put(w + s);
  // A folder whose name fits the *.TMP pattern, to show that cleaning removes files and leaves
  // folders.
  fs::create_directories(w + "d.TMP");
  Clear_VORz_TMP_WorkFiles();
  EXPECT_EQ(namesIn(w),
            (std::set<std::string>{"VORTENA.PLN", "part.VORz.load", "keep.txt", "c.bak", "$3D_x.stl", "d.TMP"}));
  // The report lies beside the project, outside the work folder, but is cleaned together with it.
  EXPECT_FALSE(fs::exists(modelState().CURRENT_VORz_Files.ReportFile));
  EXPECT_TRUE(fs::exists(p));
}

TEST_F(ProjectFilesTest, DeleteByMaskTellsWhetherAnythingMatched) {
  // A missing folder gives false, like a folder without matches, and no exception.
  EXPECT_FALSE(Delete_Files_By_Mask(m_dir + "missing", "*"));
  put(m_dir + "a.TMP");
  EXPECT_FALSE(Delete_Files_By_Mask(m_dir, "*.BAK"));
  EXPECT_FALSE(Delete_Files_By_Mask(m_dir, "../*")) << "a mask never leaves the folder";
  EXPECT_TRUE(Delete_Files_By_Mask(m_dir, "*.TMP"));
  EXPECT_FALSE(fs::exists(m_dir + "a.TMP"));
  // With a.TMP gone this folder is the one possible match, so the result true can come from
  // nothing else.
  fs::create_directories(m_dir + "only.TMP");
  EXPECT_TRUE(Delete_Files_By_Mask(m_dir, "*.TMP")) << "a folder counts as a match";
  EXPECT_TRUE(fs::is_directory(m_dir + "only.TMP")) << "but is not deleted";
}

// Every kind of name a user or a script may give as the project: the reason
// is told by the kind alone, and looking makes nothing and opens nothing (a
// FIFO without a writer would block an open for ever).
TEST_F(ProjectFilesTest, ANameThatIsNoReadableFileIsRefusedWithItsReason) {
  put(m_dir + "p/part.VORz", "[S]\n");
  put(m_dir + "p/locked.VORz", "[S]\n");
  fs::permissions(m_dir + "p/locked.VORz", fs::perms::none);
  fs::create_directories(m_dir + "p/folder.VORz");
  ASSERT_EQ(::mkfifo((m_dir + "p/fifo.VORz").c_str(), 0600), 0);
  // Links are judged by what they lead to: this one must be refused as a FIFO, the dangling one
  // for its missing target, and the one to part.VORz accepted.
  fs::create_symlink(m_dir + "p/fifo.VORz", m_dir + "p/to-fifo.VORz");
  fs::create_symlink(m_dir + "p/gone.VORz", m_dir + "p/dangling.VORz");
  fs::create_symlink(m_dir + "p/part.VORz", m_dir + "p/to-part.VORz");
  const std::string sock = m_dir + "p/sock.VORz";
  const int sfd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sfd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // Strictly less, so that at least one zero byte of the cleared structure remains after the
  // copied path and ends it.
  ASSERT_LT(sock.size(), sizeof addr.sun_path);
  std::copy(sock.begin(), sock.end(), addr.sun_path);
  // Binding is what makes the socket appear as an entry in the folder.
  ASSERT_EQ(::bind(sfd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // Whether this user may read a file without read rights (root may).
  const bool readsAnything = ::geteuid() == 0;

  struct Case {
    std::string name;
    std::string reason;  // a fragment of the reason; empty: accepted
  };
  // The reasons are the texts shown to the user, quoted in part where the rest does not matter.
  // The locked file is accepted for root, whom missing read rights do not stop.
  const Case cases[] = {
      {m_dir + "p/part.VORz", ""},
      {m_dir + "p/to-part.VORz", ""},
      {m_dir + "p/missing.VORz", "файл проекта «" + m_dir + "p/missing.VORz» не существует"},
      {m_dir + "nofolder/part.VORz", "файл проекта «" + m_dir + "nofolder/part.VORz» не существует"},
      {m_dir + "p/part.VORz/inner.VORz", "часть пути к нему не папка"},
      {m_dir + "p/dangling.VORz", "символическая ссылка указывает на отсутствующий файл"},
      {m_dir + "p/folder.VORz", "«" + m_dir + "p/folder.VORz» — это папка, а не файл проекта"},
      {m_dir + "p/fifo.VORz", "— это именованный канал (FIFO), а не файл проекта"},
      {m_dir + "p/to-fifo.VORz", "— это именованный канал (FIFO), а не файл проекта"},
      {"/dev/null", "«/dev/null» — это устройство, а не файл проекта"},
      {sock, "— это сокет, а не файл проекта"},
      {m_dir + "p/locked.VORz", readsAnything ? "" : "не читается: нет прав на чтение"},
      {"", "файл проекта не указан"},
  };
  // Taken after the fixtures are in place, so a difference afterwards can only come from the calls
  // in the loop.
  const std::set<std::string> before = namesIn(m_dir + "p");
  for (const Case& c : cases) {
    const std::string why = projectFileRefusal(c.name);
    if (c.reason.empty()) {
      EXPECT_EQ(why, "") << c.name;
    } else {
      EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
  }
  EXPECT_EQ(namesIn(m_dir + "p"), before) << "looking made nothing";
  EXPECT_FALSE(fs::exists(m_dir + "nofolder"));
  ::close(sfd);
}

// Naming a project that is no file (the start-up names the command line's
// project before the window opens it) makes no work folder beside it and
// never reads it: a FIFO's copy would block.
TEST_F(ProjectFilesTest, NamingAFolderOrAFifoMakesNothingBesideIt) {
  fs::create_directories(m_dir + "d/folder.VORz");
  fs::create_directories(m_dir + "f");
  ASSERT_EQ(::mkfifo((m_dir + "f/fifo.VORz").c_str(), 0600), 0);
  for (const std::string& name : {m_dir + "d/folder.VORz", m_dir + "f/fifo.VORz"}) {
    const fs::path dir = fs::path(name).parent_path();
    const std::set<std::string> before = namesIn(dir.string());
    Set_VORz_ProjectFileNames(name);
    EXPECT_EQ(modelState().CURRENT_VORz_Files.ProjectFile, name) << "the names are set all the same";
    EXPECT_EQ(namesIn(dir.string()), before) << name;
  }
  // A work folder that is there already gets no ".load" copy of a FIFO either.
  fs::create_directories(m_dir + "f/VORz.tmp");
  Set_VORz_ProjectFileNames(m_dir + "f/fifo.VORz");
  EXPECT_TRUE(namesIn(m_dir + "f/VORz.tmp").empty());
}

// Untitled projects and example copies each get a folder of their own, so
// that two of them (in one window or two) never share a work folder or a
// report; an unchanged one goes with what was made beside it.
TEST_F(ProjectFilesTest, EachTemporaryCopyHasAFolderOfItsOwnThatGoesWithIt) {
  modelState().CURRENT_VORz_Files.TempDir = m_dir;
  const std::string a = GetVORz_PrivateTempFileName();
  // Asked for before anything is written at a, and still different: the call makes a folder for
  // each name, so two names cannot meet even while neither file exists.
  const std::string b = GetVORz_PrivateTempFileName();
  // Six letters or digits vary in the folder name, while the file name inside is the same
  // wZ00000.VORz both times.
  const std::regex shape(m_dir + R"(wZ-[A-Za-z0-9]{6}/wZ00000\.VORz)");
  EXPECT_TRUE(std::regex_match(a, shape)) << a;
  EXPECT_TRUE(std::regex_match(b, shape)) << b;
  EXPECT_NE(fs::path(a).parent_path(), fs::path(b).parent_path());
  EXPECT_TRUE(isPrivateTempProject(a));
  EXPECT_FALSE(isPrivateTempProject(m_dir + "wZ00000.VORz")) << "the temporary folder itself is shared";
  EXPECT_FALSE(isPrivateTempProject(m_dir + "other/wZ-abcdef/wZ00000.VORz")) << "only below the temporary folder";
  // Masking with perms::all leaves out the special bits; what remains must be read, write and
  // execute for the owner and nothing for others.
  EXPECT_EQ((fs::status(fs::path(a).parent_path()).permissions() & fs::perms::all), fs::perms::owner_all)
      << "the user's alone";

  // The work folders and reports of the two are apart.
  put(a, "[S]\n");
  Set_VORz_ProjectFileNames(a);
  // Copies, not references: naming b next overwrites these fields in the shared state.
  const std::string workA = modelState().CURRENT_VORz_Files.WorkDir, reportA = modelState().CURRENT_VORz_Files.ReportFile;
  put(b, "[S]\n");
  Set_VORz_ProjectFileNames(b);
  EXPECT_NE(workA, modelState().CURRENT_VORz_Files.WorkDir);
  EXPECT_NE(reportA, modelState().CURRENT_VORz_Files.ReportFile);

  // a: unchanged, calculated once: it goes with its folder.
  put(workA + "VORTENA.TKR");
  put(reportA, "report");
  put(reportA + ".err", "info");
  // The model state names b by now, so this also shows that deletion goes by the remembered path
  // and not by the current project.
  Remember_Temp_VORz_File(a);
  Delete_Temp_VORz_File_If_Unchanged();
  EXPECT_FALSE(fs::exists(fs::path(a).parent_path()));

  // b: unchanged, but a document was written beside it: only the document stays.
  put(modelState().CURRENT_VORz_Files.ReportFile, "report");
  // The state still names b, so this is wZ00000.odt in b's own folder.
  put(modelState().CURRENT_VORz_Files.ODTFile, "document");
  Remember_Temp_VORz_File(b);
  Delete_Temp_VORz_File_If_Unchanged();
  // The project, its work folder and the report are gone, and the folder itself stays because the
  // document is still in it.
  EXPECT_EQ(namesIn(fs::path(b).parent_path().string()), std::set<std::string>{"wZ00000.odt"});

  // c: saved by the user: everything stays where it is.
  const std::string c = GetVORz_PrivateTempFileName();
  put(c, "[S]\n");
  Set_VORz_ProjectFileNames(c);
  Remember_Temp_VORz_File(c);
  put(c + ".new", "[S]\nsaved\n");
  // The same replacement by renaming that a save performs, done after the file was remembered.
  fs::rename(c + ".new", c);
  Delete_Temp_VORz_File_If_Unchanged();
  EXPECT_EQ(slurp(c), "[S]\nsaved\n");
  EXPECT_TRUE(fs::is_directory(fs::path(c).parent_path() / "VORz.tmp"));

  // A copy never made leaves no empty folder.
  const std::string d = GetVORz_PrivateTempFileName();
  // The name was handed out and its folder made, but no project was ever written there, so the
  // caller gives the folder back.
  Drop_Private_Temp_Folder(d);
  EXPECT_FALSE(fs::exists(fs::path(d).parent_path()));
}

}  // namespace
}  // namespace vz::model
