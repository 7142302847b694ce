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
#include <set>

namespace fs = std::filesystem;

namespace vz::model {
namespace {

// Sets or clears an environment variable for the life of the object.
class EnvVar {
 public:
  EnvVar(const char* name, std::optional<std::string> value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  ~EnvVar() {
    if (m_old) ::setenv(m_name, m_old->c_str(), 1);
    else ::unsetenv(m_name);
  }

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

class ProjectFilesTest : public testing::ProjectDirTest {
 protected:
  ProjectFilesTest() : ProjectDirTest("vz_pf_test_") {}
};

TEST_F(ProjectFilesTest, KernelNamesReadNotInitBeforeAnyProject) {
  for (const std::string& name : modelState().KERNEL_WORK_FILES)
    EXPECT_EQ(name, "???ERROR???. kernod file name Not Init");
  for (auto field : VORz_FilesFields) EXPECT_EQ(modelState().CURRENT_VORz_Files.*field, "");
}

TEST_F(ProjectFilesTest, EveryNameOfAProjectAndOfItsKernelFiles) {
  const std::string p = m_dir + "p/";
  put(p + "part.VORz", "[S]\n");
  Set_VORz_ProjectFileNames(p + "part.VORz");
  const std::string w = p + "VORz.tmp/";
  EXPECT_TRUE(fs::is_directory(w)) << "the work directory is created";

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

  const std::string kernel[KERNEL_WORK_FILES_COUNT] = {
      w + "VORTENA_GRID",     w + "VORTENA.OPT", w + "VORTENA.TKR", w + "VORTENA.TTR",
      w + "VORTENA.TTP",      w + "VORTENA.CTR", w + "VORTENA.LTR", w + "VORTENA.ETR",
      w + "VORTENA.DIM",      w + "VORTENA.KDM", w + "VORTENA.PLN", p + "$VORTENA.REZ",
      p + "$VORTENA.REZ.err", w + "VORTENA.ERR", w + "VORTENA.RTR", w + "VORTENA.GV",
      w + "VORTENA.FRWLIST",  w + "$3D_"};
  for (int i = 0; i < KERNEL_WORK_FILES_COUNT; ++i)
    EXPECT_EQ(modelState().KERNEL_WORK_FILES[i], kernel[i]) << "entry " << i;

  EXPECT_FALSE(fs::exists(w + "part.VORz.load")) << "a new work directory gets no copy";
  put(p + "part.VORz", "[S]\nK=2\n");
  Set_VORz_ProjectFileNames(p + "part.VORz");
  EXPECT_EQ(slurp(w + "part.VORz.load"), "[S]\nK=2\n") << "an existing one gets the project as opened";
  put(p + "part.VORz", "[S]\nK=3\n");
  fs::permissions(p + "part.VORz", fs::perms::owner_read);
  Set_VORz_ProjectFileNames(p + "part.VORz");
  Set_VORz_ProjectFileNames(p + "part.VORz");
  EXPECT_EQ(slurp(w + "part.VORz.load"), "[S]\nK=3\n") << "a read-only project is copied again and again";
  EXPECT_EQ(std::distance(fs::directory_iterator(w), {}), 1) << "no partial copy is left";
}

TEST_F(ProjectFilesTest, RelativeProjectNamesBecomeWholePathsOfTheCurrentFolder) {
  // The expected folder is the test's own, written out by hand, not asked of
  // the code; every relative form names the same files.
  const fs::path old = fs::current_path();
  fs::create_directories(m_root / "sub");
  fs::current_path(m_root / "sub");
  put(m_dir + "part.VORz");
  const std::string d = m_dir;  // ends with "/"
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
  fs::current_path(m_root);
  Set_VORz_ProjectFileNames("part.VORz");
  fs::current_path(old);
  EXPECT_EQ(modelState().CURRENT_VORz_Files.ProjectFile, d + "part.VORz") << "a bare name";
  EXPECT_EQ(modelState().CURRENT_VORz_Files.ProjectDir, d);
  EXPECT_TRUE(fs::is_directory(m_root / "VORz.tmp"));
  EXPECT_FALSE(fs::exists(m_root / "sub" / "VORz.tmp")) << "no work folder in the folder the name was given from";
  EXPECT_EQ(absoluteProjectName(""), "") << "no name stays no name";
  EXPECT_EQ(absoluteProjectName("/a/../b.VORz"), "/a/../b.VORz") << "a whole name stays as given";
}

TEST_F(ProjectFilesTest, WorkDirectoryThatCannotBeMadeIsReportedAndNamesAreSetAllTheSame) {
  put(m_dir + "VORz.tmp", "a file in the way");
  put(m_dir + "x.VORz");
  vz::os::LogCapture log;
  Set_VORz_ProjectFileNames(m_dir + "x.VORz");
  EXPECT_TRUE(log.contains("Dir CREATION ERROR: " + m_dir + "VORz.tmp/"));
  EXPECT_EQ(modelState().KERNEL_WORK_FILES[kwfOPT], m_dir + "VORz.tmp/VORTENA.OPT");
}

TEST_F(ProjectFilesTest, ReadOnlyWorkDirectoryIsReportedAndGetsNoCopy) {
  put(m_dir + "x.VORz");
  fs::create_directories(m_dir + "VORz.tmp");
  fs::permissions(m_dir + "VORz.tmp", fs::perms::owner_read | fs::perms::owner_exec);
  vz::os::LogCapture log;
  Set_VORz_ProjectFileNames(m_dir + "x.VORz");
  fs::permissions(m_dir + "VORz.tmp", fs::perms::owner_all);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Dir IS NOT WRITEABLE ERROR: " + m_dir + "VORz.tmp/"});
  EXPECT_TRUE(fs::is_empty(m_dir + "VORz.tmp"));
  EXPECT_EQ(modelState().KERNEL_WORK_FILES[kwfTKR], m_dir + "VORz.tmp/VORTENA.TKR");
}

TEST_F(ProjectFilesTest, UnwritableConfigurationFolderFallsBackToTheTemporaryOne) {
  const EnvVar tmpdir("TMPDIR", m_dir + "tmp");
  const EnvVar xdg("XDG_CONFIG_HOME", m_dir + "xdg");
  const EnvVar home("HOME", m_dir + "home");
  fs::create_directories(m_dir + "xdg/vortena-z");
  fs::permissions(m_dir + "xdg/vortena-z", fs::perms::owner_read | fs::perms::owner_exec);
  Init_VORz_Program_Folders("/opt/vz");
  EXPECT_EQ(modelState().CURRENT_VORz_Files.ConfigDir, m_dir + "home/.config/vortena-z/") << "the second choice";
  fs::create_directories(m_dir + "home/.config/vortena-z");
  fs::permissions(m_dir + "home/.config/vortena-z", fs::perms::owner_read | fs::perms::owner_exec);
  Init_VORz_Program_Folders("/opt/vz");
  EXPECT_EQ(modelState().CURRENT_VORz_Files.ConfigDir, m_dir + "tmp/");
  EXPECT_EQ(modelState().CURRENT_VORz_Files.ProjectsDir, m_dir + "tmp/Проекты");
  fs::permissions(m_dir + "xdg/vortena-z", fs::perms::owner_all);
  fs::permissions(m_dir + "home/.config/vortena-z", fs::perms::owner_all);
}

TEST_F(ProjectFilesTest, ProgramFoldersFollowTheXdgConvention) {
  const std::string tmp = m_dir + "tmp";
  const EnvVar tmpdir("TMPDIR", tmp);
  const EnvVar xdg("XDG_CONFIG_HOME", m_dir + "xdg");
  Set_Project_CodePage("UTF8");
  Init_VORz_Program_Folders("/opt/vz");
  const std::string cfg = m_dir + "xdg/vortena-z/";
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

  const EnvVar noXdg("XDG_CONFIG_HOME", std::nullopt);
  const EnvVar home("HOME", m_dir + "home");
  Init_VORz_Program_Folders("/opt/vz/");
  EXPECT_EQ(modelState().CURRENT_VORz_Files.ConfigDir, m_dir + "home/.config/vortena-z/");
  EXPECT_EQ(modelState().CURRENT_VORz_Files.ProgramDir, "/opt/vz/");
  EXPECT_EQ(Etalon_FileName(TEtalons::_et_classic), "/opt/vz/EXT/VORTENA.ETA");
  EXPECT_EQ(Etalon_FileName(TEtalons::_et_3dkompass), "/opt/vz/EXT/VORTENA.ET3D");

  Init_VORz_Program_Folders();
  EXPECT_EQ(modelState().CURRENT_VORz_Files.ProgramDir, fs::read_symlink("/proc/self/exe").parent_path().string() + "/")
      << "the folder of the running program";
}

TEST_F(ProjectFilesTest, TempDirIsTmpdirThenTheSystemFolder) {
  {
    const EnvVar t("TMPDIR", m_dir + "t");
    EXPECT_EQ(GetVORz_TempDir(), m_dir + "t/");
  }
  {
    const EnvVar t("TMPDIR", std::nullopt);
    const EnvVar star("*", "/should/not/be/used");
    EXPECT_EQ(GetVORz_TempDir(), "/tmp/");
  }
}

TEST_F(ProjectFilesTest, TemporaryNamesTakeTheFirstFreeNumber) {
  modelState().CURRENT_VORz_Files.TempDir = m_dir;
  EXPECT_EQ(GetVORz_TempFileName(), m_dir + "wZ00000.VORz");
  put(m_dir + "wZ00000.VORz");
  put(m_dir + "wZ00001.VORz");
  EXPECT_EQ(GetVORz_TempFileName(), m_dir + "wZ00002.VORz");
  EXPECT_EQ(GetVORzTempFileNameUTF8(m_root.string(), "", ".dot"), m_dir + "TMP00000.dot");
  EXPECT_EQ(tempFileCandidate("/t/wZ", 123456, ".VORz"), "/t/wZ123456.VORz");
  EXPECT_EQ(tempFileCandidate("/t/wZ", 42, ""), "/t/wZ00042");
}

TEST_F(ProjectFilesTest, UntouchedTemporaryProjectIsDeletedASavedOneStays) {
  const std::string a = m_dir + "wZ00000.VORz";
  Remember_Temp_VORz_File(a);
  EXPECT_EQ(Remembered_Temp_VORz_File(), "") << "a missing file is not remembered";
  put(a, "new");
  Remember_Temp_VORz_File(a);
  Delete_Temp_VORz_File_If_Unchanged();
  EXPECT_FALSE(fs::exists(a));
  EXPECT_EQ(Remembered_Temp_VORz_File(), "");

  put(a, "new");
  Remember_Temp_VORz_File(a);
  put(m_dir + "saved.tmp", "saved by the user");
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
  for (const std::string& f : modelState().KERNEL_WORK_FILES)
    if (f.back() != '_') put(f);
  const std::string gv = modelState().KERNEL_WORK_FILES[kwfGV];
  for (const char* s : {"U", "0", "0U", "9", "9U"}) put(gv + s);
  for (const char* s : {"$3D_op1.scad", "a.BAK", "b.TMP", "VORTENA.err_CAD", "keep.txt", "c.bak", "$3D_x.stl"})
    put(w + s);
  fs::create_directories(w + "d.TMP");
  Clear_VORz_TMP_WorkFiles();
  EXPECT_EQ(namesIn(w),
            (std::set<std::string>{"VORTENA.PLN", "part.VORz.load", "keep.txt", "c.bak", "$3D_x.stl", "d.TMP"}));
  EXPECT_FALSE(fs::exists(modelState().CURRENT_VORz_Files.ReportFile));
  EXPECT_TRUE(fs::exists(p));
}

TEST_F(ProjectFilesTest, DeleteByMaskTellsWhetherAnythingMatched) {
  EXPECT_FALSE(Delete_Files_By_Mask(m_dir + "missing", "*"));
  put(m_dir + "a.TMP");
  EXPECT_FALSE(Delete_Files_By_Mask(m_dir, "*.BAK"));
  EXPECT_FALSE(Delete_Files_By_Mask(m_dir, "../*")) << "a mask never leaves the folder";
  EXPECT_TRUE(Delete_Files_By_Mask(m_dir, "*.TMP"));
  EXPECT_FALSE(fs::exists(m_dir + "a.TMP"));
  fs::create_directories(m_dir + "only.TMP");
  EXPECT_TRUE(Delete_Files_By_Mask(m_dir, "*.TMP")) << "a folder counts as a match";
  EXPECT_TRUE(fs::is_directory(m_dir + "only.TMP")) << "but is not deleted";
}

}  // namespace
}  // namespace vz::model
