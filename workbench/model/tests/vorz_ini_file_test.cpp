/*
 * Runs the project ini functions on real files in a scratch folder and compares handles, model
 * state, log lines and exact bytes on disk. The current code page is state shared by the whole
 * process: a writer stamps it into COMMONDATA, and a reader replaces it with the one its file
 * states. Text therefore passes through CP_write_to_Ini before writeString and through
 * CP_read_From_Ini after readString, while the file's own page is current. A writer's changes
 * reach the disk at Close_VORz_IniFile, so written content is compared after that call.
 */
#include "workbench/model/vorz_ini_file.h"

#include "workbench/model/model_state.h"
#include "workbench/model/project_files.h"
#include "workbench/model/tests/project_test_dir.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace fs = std::filesystem;

namespace vz::model {
namespace {

// Paths in these tests are m_dir + name with no separator added, so m_dir has to end in one.
class VORzIniFileTest : public testing::ProjectDirTest {
 protected:
  VORzIniFileTest() : ProjectDirTest("vz_vini_test_") {}
  std::set<std::string> names() const { return namesIn(m_dir); }
};

TEST(ProjectCodePage, TextsAndTheirCodePages) {
  struct Case {
    const char* text;
    TProjectCodePage cp;
  };
  // Only exact texts select 1251 or 866: the prefix in "cp1251" and the leading blank in " 866"
  // both lead to UTF8_, as the empty text does.
  const Case cases[] = {{"utf8", TProjectCodePage::UTF8_},  {"UTF8", TProjectCodePage::UTF8_},
                        {"1251", TProjectCodePage::_1251_}, {"866", TProjectCodePage::_866_},
                        {"", TProjectCodePage::UTF8_},      {"cp1251", TProjectCodePage::UTF8_},
                        {" 866", TProjectCodePage::UTF8_}};
  for (const Case& c : cases) EXPECT_EQ(Get_Project_CodePage_From_Text(c.text), c.cp) << '"' << c.text << '"';
  EXPECT_EQ(Get_Project_Ini_CodePage(TProjectCodePage::_866_), "866");
  EXPECT_EQ(Get_Project_Ini_CodePage(TProjectCodePage::_1251_), "1251");
  EXPECT_EQ(Get_Project_Ini_CodePage(TProjectCodePage::UTF8_), "UTF8");
  // The call also makes 866 current, which the next conversion depends on: Ж is byte 0x86 in 866
  // but 0xC6 in 1251.
  EXPECT_EQ(Set_Project_CodePage("866"), TProjectCodePage::_866_);
  EXPECT_EQ(CP_write_to_Ini("Ж"), "\x86");
  EXPECT_EQ(CP_read_From_Kernod_ERROUT("\x86"), "Ж");
  Set_Project_CodePage("1251");
  EXPECT_EQ(CP_read_From_Kernod_ERROUT("\x86"), "Ж") << "kernel texts are 866 whatever the project";
}

TEST_F(VORzIniFileTest, Cp1251ProjectStoresOneByteAndReadsItBack) {
  const std::string p = m_dir + "part.VORz";
  Set_Project_CodePage("1251");
  auto ini = Open_VORz_IniFile_For_Write(p);
  ASSERT_TRUE(ini);
  EXPECT_EQ(ini->WriteMode, 1);
  ini->writeString("GRID_GDETAIL", "1", CP_write_to_Ini("Ж"));
  EXPECT_TRUE(Close_VORz_IniFile(ini));
  // Close takes the handle by reference and empties it, so a closed file cannot be used through it
  // again.
  EXPECT_FALSE(ini);
  // Ж is the single byte 0xC6 in 1251; unconverted UTF-8 would have left the two bytes D0 96 here.
  EXPECT_EQ(slurp(p),
            "[COMMONDATA]\nCODEPAGE=1251\nCOLUMNSSTYLE=VORTENA-Z-u\n\n"
            "[GRID_GDETAIL]\n1=\xC6\n");

  // Moves the current page away from the file's, so that finding 1251 after the open proves it
  // came from CODEPAGE and not from the earlier setting.
  Set_Project_CodePage("UTF8");
  auto back = Open_VORz_IniFile_For_Read(p);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->WriteMode, 0);
  EXPECT_EQ(modelState().CURRENT_Project_CodePage, TProjectCodePage::_1251_) << "the file states its own code page";
  EXPECT_EQ(CP_read_From_Ini(back->readString("GRID_GDETAIL", "1")), "Ж");
}

TEST_F(VORzIniFileTest, Utf8ProjectKeepsUtf8) {
  const std::string p = m_dir + "part.VORz";
  Set_Project_CodePage("UTF8");
  auto ini = Open_VORz_IniFile_For_Write(p);
  ASSERT_TRUE(ini);
  ini->writeString("S", "K", CP_write_to_Ini("Жёлоб"));
  Close_VORz_IniFile(ini);
  EXPECT_EQ(slurp(p), "[COMMONDATA]\nCODEPAGE=UTF8\nCOLUMNSSTYLE=VORTENA-Z-u\n\n[S]\nK=Жёлоб\n");
  Set_Project_CodePage("1251");
  auto back = Open_VORz_IniFile_For_Read(p);
  ASSERT_TRUE(back);
  EXPECT_EQ(modelState().CURRENT_Project_CodePage, TProjectCodePage::UTF8_);
  EXPECT_EQ(CP_read_From_Ini(back->readString("S", "K")), "Жёлоб");
}

TEST_F(VORzIniFileTest, ReadOnlyProjectIsRefusedAndNothingChangesOnDisk) {
  const std::string p = m_dir + "ro.VORz";
  const std::string content = "; comment\n[COMMONDATA]\nCODEPAGE=UTF8\n";
  put(p, content);
  fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The time is compared as well as the content, because a rewrite with the same bytes would pass
  // a content check alone.
  const auto before = fs::last_write_time(p);
  const auto listing = names();

  vz::os::LogCapture log;
  auto ini = Open_VORz_IniFile_For_Write(p);
  EXPECT_FALSE(ini);
  // Comparing the whole list also requires that the refusal is logged exactly once.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"RewriteIni - ReadOnly: " + p});
  EXPECT_EQ(slurp(p), content);
  EXPECT_EQ(fs::last_write_time(p), before);
  EXPECT_EQ(names(), listing) << "no temporary or probe file is left";
  EXPECT_FALSE(Close_VORz_IniFile(ini)) << "closing nothing answers false";
}

TEST_F(VORzIniFileTest, WriterKeepsOtherSectionsAndCommentsReaderWritesNothing) {
  const std::string p = m_dir + "part.VORz";
  const std::string content = "[COMMONDATA]\nCODEPAGE=UTF8\nCOLUMNSSTYLE=VORTENA-Z-u\n\n[NOTES]\n; a remark\nPIC=1\n";
  put(p, content);
  Set_Project_CodePage("1251");
  {
    auto reader = Open_VORz_IniFile_For_Read(p);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->readSection("NOTES"), std::vector<std::string>{"PIC"});
    Close_VORz_IniFile(reader);
    EXPECT_EQ(slurp(p), content) << "a current-style project is not rewritten on opening";
  }
  // Opening the reader made the file's UTF8 current, so 1251 has to be set again before the writer
  // opens.
  Set_Project_CodePage("1251");
  auto writer = Open_VORz_IniFile_For_Write(p);
  ASSERT_TRUE(writer);
  writer->writeString("OPTIONS", "A", "1");
  Close_VORz_IniFile(writer);
  // The writer stamps the current page, not the one the file had: CODEPAGE changes from UTF8 to
  // 1251 in place, while the new section goes to the end after a blank line.
  EXPECT_EQ(slurp(p),
            "[COMMONDATA]\nCODEPAGE=1251\nCOLUMNSSTYLE=VORTENA-Z-u\n\n[NOTES]\n; a remark\nPIC=1\n\n[OPTIONS]\nA=1\n");
}

TEST_F(VORzIniFileTest, FileWithoutCodePageKeepsTheCurrentOne) {
  const std::string p = m_dir + "old.VORz";
  put(p, "[OPTIONS]\nA=1\n");
  Set_Project_CodePage("866");
  // There is no CODEPAGE to take over here, so the 866 set before the open stays current.
  auto ini = TVORz_IniFile::CreateForRead(p);
  EXPECT_EQ(modelState().CURRENT_Project_CodePage, TProjectCodePage::_866_);
  EXPECT_FALSE(Open_VORz_IniFile_For_Read(m_dir + "missing.VORz"));
}

TEST_F(VORzIniFileTest, OlderProjectGetsTheTemplateColumnLayoutsInMemoryOnly) {
  // The template path must be in the model state before the project is opened, since the open
  // itself brings in the layouts.
  modelState().CURRENT_VORz_Files.TemplateFile = m_dir + "VORTENA_VORz-u.INI";
  put(modelState().CURRENT_VORz_Files.TemplateFile,
      "[COMMONDATA]\nCODEPAGE=UTF8\n[GRID_GTKR]\n; widths\n0=40\n1=55\n[GRID_GTTR]\n0=30\n[OPTIONS]\nX=1\n");
  const std::string p = m_dir + "old.VORz";
  // The missing COLUMNSSTYLE key is what makes this project an older one.
  const std::string content = "[COMMONDATA]\nCODEPAGE=UTF8\n; kept on opening\n[GRID_GTKR]\n0=1\n9=9\n[OPTIONS]\nA=1\n";
  put(p, content);
  auto ini = Open_VORz_IniFile_For_Read(p);
  ASSERT_TRUE(ini);
  using Pairs = std::vector<vz::os::IniFile::Pair>;
  // The template's section replaces the project's and is not merged with it: key 0 goes from 1 to
  // 40, and key 9, which only the project had, is gone.
  EXPECT_EQ(ini->readSectionPairs("GRID_GTKR"), (Pairs{{"0", "40"}, {"1", "55"}}));
  // A layout section the project lacks is added from the template.
  EXPECT_EQ(ini->readSectionPairs("GRID_GTTR"), (Pairs{{"0", "30"}}));
  Close_VORz_IniFile(ini);
  EXPECT_EQ(slurp(p), content) << "opening never writes the project";

  // Without a template the old layouts are only erased, in memory too.
  Reset_VORz_IniFile_State();
  modelState().CURRENT_VORz_Files.TemplateFile = m_dir + "missing.INI";
  put(p, "[GRID_GTTR]\n0=1\n[OPTIONS]\nA=1\n");
  ini = Open_VORz_IniFile_For_Read(p);
  ASSERT_TRUE(ini);
  EXPECT_FALSE(ini->sectionExists("GRID_GTTR"));
  EXPECT_EQ(slurp(p), "[GRID_GTTR]\n0=1\n[OPTIONS]\nA=1\n");
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_F(VORzIniFileTest, WriterSavesOnceAtTheClose) {
  const std::string p = m_dir + "w.VORz";
  put(p, "[OPTIONS]\nA=0\n");
  Set_Project_CodePage("UTF8");
  auto ini = Open_VORz_IniFile_For_Write(p);
  ASSERT_TRUE(ini);
  for (int k = 0; k < 50; ++k) ini->writeInteger("DATA", "k" + std::to_string(k), k);
  EXPECT_EQ(slurp(p), "[OPTIONS]\nA=0\n") << "nothing is written before the close";
  bool saved = false;
  // The optional second argument reports whether the file was saved, apart from the return value.
  EXPECT_TRUE(Close_VORz_IniFile(ini, &saved));
  EXPECT_TRUE(saved);
  const std::string text = slurp(p);
  EXPECT_NE(text.find("k49=49\n"), std::string::npos);
  EXPECT_NE(text.find("COLUMNSSTYLE=VORTENA-Z-u"), std::string::npos);
}
#pragma GCC diagnostic pop

TEST_F(VORzIniFileTest, WriterOfANewFileInAMissingFolderMakesTheFolder) {
  const std::string p = m_dir + "a/b/new.VORz";
  Set_Project_CodePage("UTF8");
  auto ini = Open_VORz_IniFile_For_Write(p);
  ASSERT_TRUE(ini);
  // Nothing was written through the handle, yet the close creates the file with the COMMONDATA
  // stamp alone.
  Close_VORz_IniFile(ini);
  EXPECT_EQ(slurp(p), "[COMMONDATA]\nCODEPAGE=UTF8\nCOLUMNSSTYLE=VORTENA-Z-u\n");
  EXPECT_FALSE(isProjectFileWriteAble(m_dir)) << "a folder is no project file";

  fs::create_directories(m_dir + "ro");
  // Without write permission the folder can be listed and entered, but no entry can be created in
  // it, so the open has to be refused before a file exists.
  fs::permissions(m_dir + "ro", fs::perms::owner_read | fs::perms::owner_exec);
  vz::os::LogCapture log;
  EXPECT_FALSE(Open_VORz_IniFile_For_Write(m_dir + "ro/new.VORz"));
  EXPECT_TRUE(log.contains("RewriteIni - ReadOnly: " + m_dir + "ro/new.VORz"));
  EXPECT_TRUE(fs::is_empty(m_dir + "ro"));
  // Deleting an entry needs write permission on its folder, so a file left in ro could not be
  // removed without this.
  fs::permissions(m_dir + "ro", fs::perms::owner_all);
}

}  // namespace
}  // namespace vz::model
