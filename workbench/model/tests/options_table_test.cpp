/*
 * Follows the options of a project along their whole way: read from a project file into a table of
 * rows, shown in and taken back from window controls, then saved to the project file or written to
 * the options file the kernel reads. Rows are found by section and key, by fixed row number, or by
 * the OPT_IND_ indexes in modelState(), which hold -65535 until Init_Options_At_Program_Start has
 * run. The shared table and these indexes outlive a test, so the fixture resets the options before
 * and after each one. Log captures and the load report check what the user is told.
 */
#include "workbench/model/options_table.h"

#include "workbench/model/model_state.h"
#include "workbench/model/project_files.h"
#include "workbench/model/tests/project_test_dir.h"
#include "workbench/os/codepage.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/mount.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vz::model {
namespace {

// Gives each test a directory for its files and the options as they are before the program starts.
// A test that uses the indexes in modelState() has to call Init_Options_At_Program_Start itself.
class OptionsTableTest : public testing::ProjectDirTest {
 protected:
  OptionsTableTest() : ProjectDirTest("vz_opt_test_") {}
  void SetUp() override {
    ProjectDirTest::SetUp();
    Reset_Options_State();
  }
  void TearDown() override {
    Reset_Options_State();
    ProjectDirTest::TearDown();
  }
  // An unknown key does not fail here: the lookup gives a record of kind OPT_KIND_NONE, so a
  // mistyped key shows up as a wrong value in the comparison.
  static std::string value(const TvnvxOPTIONS& t, std::string_view section, std::string_view key) {
    return Get_Option_Record(section, key, t).Value;
  }
};

TEST(OptionsTable, RowsAndStartValues) {
  const TvnvxOPTIONS t = Make_Options_Table();
  // 44 rows of [OPTIONS], 40 of [NOVARIL-TM] and the closing NUL row. Other tests address rows by
  // number, so a row put in the middle of the table shifts those numbers too.
  ASSERT_EQ(t.size(), 85u);
  EXPECT_EQ(t[0].Key, "SYSTEMVERSION");
  EXPECT_EQ(t[25].Key, "LGAUSS");
  EXPECT_EQ(t[25].DefValue, "5");
  EXPECT_EQ(t[84].Section, "NUL");
  EXPECT_EQ(t[84].Key, "NUL");
  // A star marks a row that has not been loaded yet; in a fresh table just rows 2 and 3 start with
  // real values.
  int loaded = 0;
  for (const TvnvxOPTION& o : t)
    if (o.Value != "*") ++loaded;
  EXPECT_EQ(loaded, 2);
  EXPECT_EQ(t[2].Value, "13");
  EXPECT_EQ(t[3].Value, "0");
  EXPECT_EQ(Get_Option_Record("OPTIONS", "nokey", t).Kind, OPT_KIND_NONE);
  EXPECT_EQ(Get_Option_Index("OPTIONS", "lgauss", t), -1);  // exact comparison
  EXPECT_EQ(Get_Option_Index("NOVARIL-TM", "LGAUSS", t), -1);
  EXPECT_EQ(GetOptionDefValue("OPTIONS", "OPTFL", t), "3,6");
  EXPECT_EQ(Get_FREEDOP_Values(-1).front(), "5");
  EXPECT_EQ(Get_FREEDOP_Values(1)[2], "2а");
  EXPECT_TRUE(Option_Is_Not_Zero(""));
  EXPECT_FALSE(Option_Is_Not_Zero("0"));
}

TEST_F(OptionsTableTest, ProgramStartSetsIndexesClassListAndVersion) {
  EXPECT_EQ(modelState().OPT_IND_LGAUSS, -65535);
  vz::os::LogCapture log;
  Init_Options_At_Program_Start();
  EXPECT_EQ(modelState().OPT_IND_SYSTEMVERSION, 0);
  EXPECT_EQ(modelState().OPT_IND_LGAUSS, 25);
  EXPECT_EQ(modelState().OPT_IND_NOVARIL_TM_cmd, 6);
  EXPECT_EQ(modelState().OPT_IND_zagSURFACES, 61);
  EXPECT_EQ(modelState().OPT_IND_DEBUG_PRN, 83);
  EXPECT_EQ(modelState().OPTIONS_ControlClassList,
            "#TCheckBox#TRadioGroup#TComboBox#TSpinEdit#TFloatSpinEdit#TMemo#TCheckGroup#TRadioButton#TRichMemo"
            "#TLabeledEdit#TEdit");
  EXPECT_EQ(Option_Value(modelState().OPT_IND_SYSTEMVERSION),
            detail::GET_VORTENA_NAME_AND_VERSION_FOR_VORTENA_OPT_UTF8());
  // The lookups of unknown keys below each log an error, so the start, which sets the indexes, has
  // to stay silent.
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(Get_OPTIONS_Key_Index("NOTTHERE"), -1);
  EXPECT_TRUE(log.contains("{ERR}_Get_sec_\"OPTIONS\"_Index ERROR: NOTTHERE"));
  EXPECT_EQ(Get_NOVARIL_Key_Index("LGAUSS"), -1);
  EXPECT_TRUE(log.contains("ERROR _Get_sec_\"NOVARIL\"_Index: LGAUSS"));
}

TEST_F(OptionsTableTest, LoadTakesDefaultsForBadNumbersAndCountsEveryLine) {
  const std::string f = path("p.VORz");
  // The file mixes what a load has to sort out: a text and an empty value where numbers belong, a
  // decimal comma, a number above its limit, an unknown key, blanks around a text, a line without
  // an equals sign, and LGAUSS again in the wrong section.
  put(f,
      "[OPTIONS]\nLGAUSS=abc\nZKPR=\nPOGR=1,5\nFOO=1\nNOMFORMATSIZE=4\nPRINDAN=-2\nWORKSHOP=  Цех 5  \n"
      "no equals sign\n; a comment is no line\n"
      "[NOVARIL-TM]\nDIM_TXT=2.5\nLGAUSS=9\nKTMDRAWDETAILLINES=0\n");
  auto ini = TVORz_IniFile::CreateForRead(f);
  TvnvxOPTIONS t = Make_Options_Table();
  // Seven lines with an equals sign and one without in [OPTIONS] plus three in [NOVARIL-TM] make
  // 11. Unknown and misplaced keys count too: the number tells how many lines were there, not how
  // many were accepted.
  EXPECT_EQ(Load_Options_From_Ini(*ini, t), 11);
  // The 9 under [NOVARIL-TM] must not reach this row; abc is no number, so the default 5 is taken.
  EXPECT_EQ(value(t, "OPTIONS", "LGAUSS"), "5");
  EXPECT_EQ(value(t, "OPTIONS", "ZKPR"), "1.0");
  // The decimal comma is read as the point; a number beyond its spin edit
  // takes the nearest limit (both are told; the table of lines below).
  EXPECT_EQ(value(t, "OPTIONS", "POGR"), "1.5");
  EXPECT_EQ(value(t, "OPTIONS", "NOMFORMATSIZE"), "3");
  EXPECT_EQ(value(t, "OPTIONS", "PRINDAN"), "-2");
  EXPECT_EQ(value(t, "OPTIONS", "WORKSHOP"), "Цех 5");
  EXPECT_EQ(value(t, "NOVARIL-TM", "DIM_TXT"), "2.5");
  EXPECT_EQ(value(t, "OPTIONS", "APROXDOP"), "0");  // missing key: default, not "*"
  // Loading also sets this flag from KTMDRAWDETAILLINES, so a load has an effect outside the table
  // passed to it.
  EXPECT_FALSE(modelState().KTM_DrawDetailLines);

  // Sections holding only lines without "=" still count as read.
  put(f, "[OPTIONS]\nLGAUSS\n[NOVARIL-TM]\nKTM\n");
  TvnvxOPTIONS t2 = Make_Options_Table();
  EXPECT_EQ(Load_Options_From_Ini(*TVORz_IniFile::CreateForRead(f), t2), 2);
  for (const TvnvxOPTION& o : t2) EXPECT_EQ(o.Value, o.DefValue.str()) << o.Key.str();
}

TEST_F(OptionsTableTest, FileWithoutOptionSectionsGivesZeroAndDefaults) {
  const std::string f = path("p.VORz");
  put(f, "[surfsPARAM]\n1=7, 0\n");
  auto ini = TVORz_IniFile::CreateForRead(f);
  TvnvxOPTIONS t = Make_Options_Table();
  // Stands for a value left from an earlier load. It has to go even though the file offers nothing
  // in its place, or the options of one project would leak into the next.
  t[25].Value = "8";
  EXPECT_EQ(Load_Options_From_Ini(*ini, t), 0);
  for (const TvnvxOPTION& o : t) EXPECT_EQ(o.Value, o.DefValue.str()) << o.Key.str();
}

/// The keys of one section of a written file, in file order.
std::vector<std::string> sectionKeys(const std::string& text, const std::string& section) {
  std::vector<std::string> keys;
  std::istringstream in(text);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') {
      // Each header decides anew, so the section ends at the next header with another name. The
      // comparison is exact, including the case of the letters.
      inside = line == "[" + section + "]";
      continue;
    }
    if (inside && !line.empty()) keys.push_back(line.substr(0, line.find('=')));
  }
  return keys;
}

TEST_F(OptionsTableTest, KernelOptionsFileLayout) {
  Init_Options_At_Program_Start();
  Set_Project_CodePage("866");
  modelState().CURRENT_VORz_Files.ProjectBase = "/home/u/Вал";
  TvnvxOPTIONS t = Make_Options_Table();
  Reset_Options_To_Defaults(t);
  // These bytes are already in 866; the check of PARTNUMBER below would fail if the writer
  // converted them a second time.
  t[44].Value = vz::os::utf8ToCp866("ДТ-12");  // PARTNUMBER, kept in 866 by the window
  const std::string f = path("VORTENA.OPT");
  ASSERT_TRUE(Write_Options_To_Ini_File(f, t));
  const std::string text = slurp(f);
  // rfind with start 0 can match only at the very beginning, so it works as a starts-with test:
  // the common section has to come first, then the options.
  EXPECT_EQ(text.rfind("[COMMONDATA]\nCODEPAGE=866\nCOLUMNSSTYLE=VORTENA-Z-u\n\n[OPTIONS]\nSYSTEMVERSION=", 0), 0u)
      << text.substr(0, 120);
  const auto opt = sectionKeys(text, "OPTIONS");
  const auto nov = sectionKeys(text, "NOVARIL-TM");
  // The expected order is the table's own, with the extra keys at the end of each section. The NUL
  // row belongs to neither section and is therefore expected nowhere.
  std::vector<std::string> wantOpt, wantNov;
  for (const TvnvxOPTION& o : t) {
    if (o.Section == "OPTIONS") wantOpt.push_back(o.Key.str());
    if (o.Section == "NOVARIL-TM") wantNov.push_back(o.Key.str());
  }
  wantOpt.push_back("SYSTEMVERSION_866");
  wantOpt.push_back("PROJECT_NAME");
  wantNov.push_back("SYSTEMVERSION");
  EXPECT_EQ(opt, wantOpt);
  EXPECT_EQ(nov, wantNov);
  EXPECT_LT(text.find("[OPTIONS]"), text.find("[NOVARIL-TM]"));
  const std::string version = detail::GET_VORTENA_NAME_AND_VERSION_FOR_VORTENA_OPT_UTF8();
  // The line breaks on both sides tie the key to the start of its line and the value to the end,
  // so a longer key or value cannot match by chance. The same version text is expected in two
  // encodings: 866 here and 1251 under SYSTEMVERSION.
  EXPECT_NE(text.find("\nSYSTEMVERSION_866=" + vz::os::utf8ToCp866(version) + "\n"), std::string::npos);
  EXPECT_NE(text.find("\nPROJECT_NAME=" + vz::os::utf8ToCp866("/home/u/Вал") + "\n"), std::string::npos);
  EXPECT_NE(text.find("\nSYSTEMVERSION=" + vz::os::utf8ToCp1251(version) + "\n"), std::string::npos);
  EXPECT_NE(text.find("\nPARTNUMBER=" + vz::os::utf8ToCp866("ДТ-12") + "\n"), std::string::npos);
  EXPECT_NE(text.find("\nLGAUSS=5\n"), std::string::npos);

  // Written again over an old file: other sections stay, the options section
  // is rewritten in its place and the new one goes after the others.
  put(f, "[COMMONDATA]\nCODEPAGE=1251\n[OPTIONS]\nOLD=1\n[KEEP]\nA=1\n");
  ASSERT_TRUE(Write_Options_To_Ini_File(f, t));
  const std::string again = slurp(f);
  // The common section is rewritten too: the code page 1251 of the old file turns into 866 and the
  // missing column style is added.
  EXPECT_EQ(again.rfind("[COMMONDATA]\nCODEPAGE=866\nCOLUMNSSTYLE=VORTENA-Z-u\n\n[OPTIONS]\n", 0), 0u)
      << again.substr(0, 120);
  EXPECT_LT(again.find("[OPTIONS]"), again.find("[KEEP]\nA=1\n"));
  EXPECT_LT(again.find("[KEEP]\nA=1\n"), again.find("[NOVARIL-TM]"));
  EXPECT_EQ(again.find("OLD=1"), std::string::npos);
}

TEST_F(OptionsTableTest, ProjectSaveKeepsLoadedVersionAndFileNames) {
  const std::string f = path("p.VORz");
  // PROJECTDWTFILE belongs to [NOVARIL-TM]; here it stands under [OPTIONS], where the load counts
  // the line but takes no value from it.
  put(f, "[OPTIONS]\nSYSTEMVERSION=VORTENA old 1.0\nPROJECTDWTFILE=/cad/шаблон.dwt\n");
  TvnvxOPTIONS t = Make_Options_Table();
  {
    auto ini = TVORz_IniFile::CreateForRead(f);
    ASSERT_EQ(Load_Options_From_Ini(*ini, t), 2);
  }
  auto out = TVORz_IniFile::CreateForWrite(f);
  ASSERT_TRUE(out);
  EXPECT_EQ(Save_Options_To_Ini(*out, t), 170);
  Close_VORz_IniFile(out);
  auto back = TVORz_IniFile::CreateForRead(f);
  EXPECT_EQ(back->readString("OPTIONS", "SYSTEMVERSION"), "VORTENA old 1.0");
  // The question mark is the reader's fallback, so getting it back shows that the key is gone from
  // this section.
  EXPECT_EQ(back->readString("OPTIONS", "PROJECTDWTFILE", "?"), "?");  // a NOVARIL-TM key: dropped here
  EXPECT_EQ(back->readString("NOVARIL-TM", "PROJECTDWTFILE"), "0");
  const std::string version = detail::GET_VORTENA_NAME_AND_VERSION_FOR_VORTENA_OPT_UTF8();
  // The version under [OPTIONS] stays the one that was loaded, while this one is the running
  // program's, stored in 1251 and decoded here for the comparison.
  EXPECT_EQ(vz::os::cp1251ToUtf8(back->readString("NOVARIL-TM", "SYSTEMVERSION")), version);

  // A path with Cyrillic letters set in the table has to survive a save and a load unchanged.
  t[77].Value = "/cad/шаблон.dwt";
  auto out2 = TVORz_IniFile::CreateForWrite(f);
  Save_Options_To_Ini(*out2, t);
  Close_VORz_IniFile(out2);
  TvnvxOPTIONS t2 = Make_Options_Table();
  auto back2 = TVORz_IniFile::CreateForRead(f);
  Load_Options_From_Ini(*back2, t2);
  EXPECT_EQ(t2[77].Value, "/cad/шаблон.dwt");
}

TEST_F(OptionsTableTest, OptionsFileThatCannotBeWritten) {
  const std::string f = path("VORTENA.OPT");
  put(f, "old");
  // Root can open such a file for writing in spite of its mode, so when the tests run as root the
  // refusal below has to come from a look at the mode itself.
  fs::permissions(f, fs::perms::owner_read | fs::perms::group_read);
  vz::os::LogCapture log;
  TvnvxOPTIONS t = Make_Options_Table();
  EXPECT_FALSE(Write_Options_To_Ini_File(f, t));
  EXPECT_TRUE(log.contains("RewriteIni - ReadOnly: " + f));
  EXPECT_EQ(slurp(f), "old");
}

std::string joined(const vz::os::LogCapture& log) {
  std::string r;
  for (const std::string& l : log.lines()) r += l + "\n";
  return r;
}

TEST_F(OptionsTableTest, OptionsFileOnAFullDiskSaysTheDiskIsFull) {
  // A small tmpfs filled to the last byte (mounting needs root, as the CI runs).
  ASSERT_EQ(::geteuid(), 0u) << "mounting the small disk needs root";
  const std::string disk = path("disk");
  fs::create_directories(disk);
  ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k"), 0) << std::strerror(errno);
  // An ASSERT can leave the test early, and the destructor then still unmounts. It also runs
  // before the fixture's TearDown, which would otherwise meet a mounted file system inside its
  // directory. The guard is made only after the mount has succeeded, so it never unmounts what was
  // not mounted.
  struct Unmount {
    std::string at;
    ~Unmount() { ::umount(at.c_str()); }
  } unmount{disk};
  const std::string old = disk + "/VORTENA.OPT";
  // The old file has to be written while there is still room; once the filler has taken the space,
  // this text would not fit.
  put(old, "[OPTIONS]\nLGAUSS=3\n");
  {
    std::ofstream filler(disk + "/filler", std::ios::binary);
    const std::string block(4096, 'x');
    // The flush pushes each block out of the stream's buffer, so the loop ends at the first block
    // the disk refuses. Without it a failed write could stay hidden in the buffer for a while.
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {}
  }
  std::ofstream(disk + "/filler", std::ios::binary | std::ios::app) << 'x';  // the last partial page
  const auto before = namesIn(disk);
  TvnvxOPTIONS t = Make_Options_Table();
  struct Case {
    std::string file;
    bool exists;
  };
  for (const Case& c : {Case{old, true}, Case{disk + "/NEW.OPT", false}}) {
    SCOPED_TRACE(c.file);
    vz::os::LogCapture log;
    EXPECT_FALSE(Write_Options_To_Ini_File(c.file, t));
    EXPECT_TRUE(log.contains("нет места на диске") || log.contains("Нет места на диске")) << joined(log);
    EXPECT_TRUE(log.contains(c.file)) << joined(log);
    EXPECT_FALSE(log.contains("ReadOnly")) << joined(log);
    EXPECT_EQ(namesIn(disk), before);  // no temporary file, no new file left
    if (c.exists) {
      EXPECT_EQ(slurp(c.file), "[OPTIONS]\nLGAUSS=3\n");
    }
  }
}

// ---- binding ---------------------------------------------------------------------------

class FakeControl : public TOptionsControl {
 public:
  // The items argument is the number of boxes in a check group, all unticked at first; for the
  // other classes it stays 0.
  FakeControl(std::string name, std::string cls, int items = 0, bool wantReturns = false)
      : m_name(std::move(name)),
        m_class(std::move(cls)),
        m_items(static_cast<std::size_t>(items)),
        m_wantReturns(wantReturns) {}
  std::string Name() const override { return m_name; }
  std::string ClassName() const override { return m_class; }
  std::string GetText() const override { return text; }
  void SetText(const std::string& t) override { text = t; }
  // A memo that wants returns is checked through its lines, as BIENBASELIST below; one that does
  // not is checked through its text, as NOTES.
  bool WantReturns() const override { return m_wantReturns; }
  std::vector<std::string> GetLines() const override { return lines; }
  void SetLines(const std::vector<std::string>& l) override { lines = l; }
  int ItemCount() const override { return static_cast<int>(m_items.size()); }
  // at() throws for an index outside the group, so a binding that reads or ticks item 9 of 6 fails
  // the test instead of touching foreign memory.
  bool ItemChecked(int i) const override { return m_items.at(static_cast<std::size_t>(i)); }
  void SetItemChecked(int i, bool on) override { m_items.at(static_cast<std::size_t>(i)) = on; }

  std::string text;
  std::vector<std::string> lines;

 private:
  std::string m_name, m_class;
  std::vector<bool> m_items;
  bool m_wantReturns;
};

TEST_F(OptionsTableTest, ControlsTakeAndGiveValuesByTheirClass) {
  Init_Options_At_Program_Start();
  TvnvxOPTIONS& t = modelState().vnvxOPTIONS;
  Reset_Options_To_Defaults(t);
  FakeControl group("PRINDAN", "TCheckGroup", 6);
  FakeControl optfl("OPTFL", "TCheckGroup", 8);
  FakeControl memo("BIENBASELIST", "TMemo", 0, true);
  FakeControl real("BIEN_DET_VALUE", "TFloatSpinEdit");
  FakeControl spin("LGAUSS", "TSpinEdit");
  FakeControl radio("ISO_OCT", "TRadioGroup");
  FakeControl check("PRINWARN", "TCheckBox");
  FakeControl edit("WORKSHOP", "TLabeledEdit");
  FakeControl other("ZKPR", "TSomething");     // not a bindable class: skipped
  FakeControl stranger("NOSUCHKEY", "TEdit");  // no entry: skipped
  stranger.text = "keep";
  TOptionsForm form{{&group, &optfl, &memo, &real, &spin, &radio, &check, &edit, &other, &stranger}};

  // The group has items 0 to 5: 2 and 4 get ticked, while 9 has no item and is passed over.
  t[modelState().OPT_IND_PRINDAN].Value = "2,9,4";
  t[modelState().OPT_IND_OPTFL].Value = "";
  t[modelState().OPT_IND_BIENBASELIST].Value = "a+_EOL_+b";
  t[modelState().OPT_IND_LGAUSS].Value = "x";
  t[modelState().OPT_IND_WORKSHOP].Value = "W1";
  // The hook gets the value on its way to a control together with the name, and what it returns is
  // shown instead. W1 thus arrives as W1! and the other values pass unchanged.
  modelState().Options_Load_Hook = [](const std::string& v, const std::string& n) {
    return n == "WORKSHOP" ? v + "!" : v;
  };
  Load_Project_Options_To_GUI_Form("OPTIONS", form, t);
  EXPECT_EQ(std::vector<bool>({false, false, true, false, true, false}),
            std::vector<bool>({group.ItemChecked(0), group.ItemChecked(1), group.ItemChecked(2), group.ItemChecked(3),
                               group.ItemChecked(4), group.ItemChecked(5)}));
  // The default switches 3 and 6: the items captioned "3." and "6.".
  EXPECT_TRUE(optfl.ItemChecked(2));
  EXPECT_TRUE(optfl.ItemChecked(5));
  EXPECT_FALSE(optfl.ItemChecked(3));
  EXPECT_EQ(memo.lines, std::vector<std::string>({"a+_EOL_+b"}));
  EXPECT_EQ(real.text, "0.5");
  EXPECT_EQ(spin.text, "5");  // the default when the value is no integer
  EXPECT_EQ(radio.text, "0");
  EXPECT_EQ(check.text, "1");
  EXPECT_EQ(edit.text, "W1!");
  EXPECT_EQ(stranger.text, "keep");

  // Clearing all six boxes is a change, so the unload stores an empty text and not the loaded
  // 2,9,4.
  for (int i = 0; i < 6; ++i) group.SetItemChecked(i, false);
  memo.lines = {"a", "b"};
  real.text = "2";
  check.text = "0";
  spin.text = "7";
  // This load must also leave alone the edits made above and what the earlier load remembered for
  // comparison.
  Load_Project_Options_To_GUI_Form("NOVARIL-TM", form, t);  // other section: nothing bound
  UnLoad_Project_Options_To_GUI_Form("OPTIONS", form, t);
  EXPECT_EQ(t[modelState().OPT_IND_PRINDAN].Value, "");
  // Untouched, the check group writes back what it was loaded from, though
  // it shows the default ticks for an empty value.
  EXPECT_EQ(t[modelState().OPT_IND_OPTFL].Value, "");
  EXPECT_EQ(t[modelState().OPT_IND_BIENBASELIST].Value, "a+_EOL_+b");
  EXPECT_EQ(t[modelState().OPT_IND_BIEN_DET_VALUE].Value, "2");
  EXPECT_EQ(t[modelState().OPT_IND_PRINWARN].Value, "0");
  EXPECT_EQ(t[modelState().OPT_IND_LGAUSS].Value, "7");
  EXPECT_EQ(t[modelState().OPT_IND_ZKPR].Value, "1.0");
  // Now the group differs from its loaded state and is written from its ticks: items 0, 2 and 5
  // become switches 1, 3 and 6, where 3 and 6 were ticked by the default.
  optfl.SetItemChecked(0, true);
  UnLoad_Project_Options_To_GUI_Form("OPTIONS", form, t);
  EXPECT_EQ(t[modelState().OPT_IND_OPTFL].Value, "1,3,6");
}

TEST_F(OptionsTableTest, OptimisationSwitchesAreNumberedFromOneOtherGroupsFromZero) {
  // The kernel reads the optimisation switches 1..7 and the window captions
  // them "1." .. "7.": item k-1 is switch k. The other groups store the
  // item's index. Each case: the stored value, the items ticked after the
  // load, then the items the user ticks and the value they store.
  struct Case {
    const char* key;
    int items;
    const char* stored;
    std::vector<int> shown;
    std::vector<int> ticked;
    const char* written;
  };
  // The third row shows both directions: stored 3,5,7 ticks items 2, 4 and 6, and ticking all
  // seven items stores 1 to 7. For PRINDAN the numbers are plain indexes: 0,5 ticks items 0 and 5.
  const Case cases[] = {
      {"OPTFL", 7, "3,6", {2, 5}, {2, 5}, "3,6"},
      {"OPTFL", 7, "1,7", {0, 6}, {0, 6}, "1,7"},
      {"OPTFL", 7, "3,5,7", {2, 4, 6}, {0, 1, 2, 3, 4, 5, 6}, "1,2,3,4,5,6,7"},
      {"OPTFL", 7, "0,8", {}, {0}, "1"},  // no switch 0 or 8: nothing shown
      {"OPTFL", 7, "", {2, 5}, {}, ""},   // empty: the default's ticks
      {"PRINDAN", 6, "0,5", {0, 5}, {1, 4}, "1,4"},
      {"PRINCHEM", 6, "2", {2}, {0}, "0"},
      {"NOTPRINWARNLEVEL", 4, "1,3", {1, 3}, {0, 3}, "0,3"},
  };
  Init_Options_At_Program_Start();
  TvnvxOPTIONS& t = modelState().vnvxOPTIONS;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
    Reset_Options_To_Defaults(t);
    FakeControl group(c.key, "TCheckGroup", c.items);
    TOptionsForm form{{&group}};
    const std::int32_t i = Get_OPTIONS_Key_Index(c.key);
    // A failed lookup gives -1, which as size_t would be a huge index, so the test has to stop
    // here first.
    ASSERT_GE(i, 0);
    t[static_cast<std::size_t>(i)].Value = c.stored;
    Load_Project_Options_To_GUI_Form("OPTIONS", form, t);
    std::vector<int> shown;
    for (int k = 0; k < c.items; ++k)
      if (group.ItemChecked(k)) shown.push_back(k);
    EXPECT_EQ(shown, c.shown);
    // The boxes are set to exactly the ticked list, whatever the load left on. Where that equals
    // the shown state, as in the first two rows, nothing has changed and the stored text has to
    // come back.
    for (int k = 0; k < c.items; ++k) group.SetItemChecked(k, false);
    for (int k : c.ticked) group.SetItemChecked(k, true);
    UnLoad_Project_Options_To_GUI_Form("OPTIONS", form, t);
    EXPECT_EQ(t[static_cast<std::size_t>(i)].Value, c.written);
  }
  // A stored value the window cannot show (the 0 an older window stored for
  // the item "1.") is kept while the group is left alone.
  Reset_Options_To_Defaults(t);
  FakeControl optfl("OPTFL", "TCheckGroup", 7);
  TOptionsForm form{{&optfl}};
  // Item 2 shows the 3, but no item shows the 0; writing from the ticks would store just 3.
  t[static_cast<std::size_t>(modelState().OPT_IND_OPTFL)].Value = "0,3";
  Load_Project_Options_To_GUI_Form("OPTIONS", form, t);
  UnLoad_Project_Options_To_GUI_Form("OPTIONS", form, t);
  EXPECT_EQ(t[static_cast<std::size_t>(modelState().OPT_IND_OPTFL)].Value, "0,3");
}

TEST_F(OptionsTableTest, UntouchedControlsKeepTheStoredValues) {
  // Values no control shows exactly: each comes back byte for byte while its
  // control is left alone, and a changed control writes what it shows.
  Init_Options_At_Program_Start();
  TvnvxOPTIONS& t = modelState().vnvxOPTIONS;
  Reset_Options_To_Defaults(t);
  struct Case {
    const char* key;
    const char* cls;
    const char* stored;
    const char* changedTo;  // the control's text after the user's change
    const char* written;    // what the changed control writes
  };
  // 0.50 has a zero more than the number needs, an empty text is no integer, and a check box knows
  // only two states, so writing back what the control shows would alter the row.
  const Case cases[] = {
      {"POGR", "TFloatSpinEdit", "0.50", "0.6", "0.6"}, {"BIEN_DET_BASE", "TSpinEdit", "-777", "3", "3"},
      {"PRINDAN", "TCheckBox", "2", "0", "0"},          {"LGAUSS", "TSpinEdit", "", "4", "4"},
      {"PRINPARAMS", "TRadioButton", "5", "0", "0"},
  };
  // The form holds bare pointers. The vector may move its unique_ptrs as it grows, but the
  // controls themselves stay where they are, so the pointers remain valid.
  std::vector<std::unique_ptr<FakeControl>> controls;
  TOptionsForm form;
  for (const Case& k : cases) {
    controls.push_back(std::make_unique<FakeControl>(k.key, k.cls));
    form.Components.push_back(controls.back().get());
    t[static_cast<std::size_t>(Get_Option_Index("OPTIONS", k.key, t))].Value = k.stored;
  }
  Load_Project_Options_To_GUI_Form("OPTIONS", form, t);
  UnLoad_Project_Options_To_GUI_Form("OPTIONS", form, t);
  for (const Case& k : cases) EXPECT_EQ(value(t, "OPTIONS", k.key), k.stored) << k.key;
  for (std::size_t i = 0; i < std::size(cases); ++i) controls[i]->SetText(cases[i].changedTo);
  UnLoad_Project_Options_To_GUI_Form("OPTIONS", form, t);
  for (const Case& k : cases) EXPECT_EQ(value(t, "OPTIONS", k.key), k.written) << k.key;
  // A new load takes the new values as the untouched ones.
  Load_Project_Options_To_GUI_Form("OPTIONS", form, t);
  // The row changes while the control is not touched by the user. The unload has to compare with
  // the latest load and not with the first one, or 0.70 would not come back as it was stored.
  t[static_cast<std::size_t>(Get_Option_Index("OPTIONS", "POGR", t))].Value = "0.70";
  Load_Project_Options_To_GUI_Form("OPTIONS", form, t);
  UnLoad_Project_Options_To_GUI_Form("OPTIONS", form, t);
  EXPECT_EQ(value(t, "OPTIONS", "POGR"), "0.70");
}

TEST_F(OptionsTableTest, MemoTextsPassThroughCodePage866) {
  Init_Options_At_Program_Start();
  Reset_Options_To_Defaults(modelState().vnvxOPTIONS);
  FakeControl notes("NOTES", "TRichMemo");  // no line breaks: the text itself
  TOptionsForm form{{&notes}};
  // Set without a load before it, so the text counts as a change and is written, encoded in 866.
  notes.text = "Примечание";
  UnLoad_Project_Options_To_GUI_Form("NOVARIL-TM", form, modelState().vnvxOPTIONS);
  EXPECT_EQ(modelState().vnvxOPTIONS[modelState().OPT_IND_NOTES].Value, vz::os::utf8ToCp866("Примечание"));
  notes.text.clear();
  Load_Project_Options_To_GUI_Form("NOVARIL-TM", form, modelState().vnvxOPTIONS);
  EXPECT_EQ(notes.text, "Примечание");
}

// One option line at a time, in a file whose option sections are followed by
// another section (as the program saves them). Every value and sentence is
// written here by hand: the limits are those of the options window's spin
// edits (LGAUSS 2 to 7, ZKPR 1 to 1.3, POGR 0.5 to 5, the runout values 0 to
// 10, the bases 0 to 199, NOMFORMATSIZE 1 to 3, DIM_TXT 1 to 10, DIM_LAY 5 to
// 25, GRCHEMEDECVALUE 1 to 3), the defaults those of the options table.
struct OptionLine {
  const char* section;
  const char* line;   ///< key=value as the file holds it
  const char* taken;  ///< the value in the table and in the kernel's options file
  const char* said;   ///< the sentence the user is told; "" for none
};
// The comma is dealt with first and the limits second: ZKPR=0,5 becomes 0.5, lies below 1 and ends
// as 1, with both steps told in one sentence. Digits are kept as written, so 0,50 gives 0.50. An
// integer option accepts no comma, hence LGAUSS=2,5 takes the default 5. The marker -65535 is
// caught before the limits; as a plain number it would have become 2. An empty number takes its
// default silently, and lists keep their commas.
const OptionLine kOptionLines[] = {
    // A single number written with a decimal comma.
    {"OPTIONS", "ZKPR=1,3", "1.3", "[OPTIONS] ZKPR=1,3: число записано с десятичной запятой и прочитано как 1.3"},
    {"OPTIONS", "ZKPR=0,5", "1",
     "[OPTIONS] ZKPR=0,5: число записано с десятичной запятой и прочитано как 0.5; 0.5 вне диапазона 1..1.3 окна "
     "«Параметры»: принято 1 (ближайшая граница)"},
    {"OPTIONS", "ZKPR=1,5", "1.3",
     "[OPTIONS] ZKPR=1,5: число записано с десятичной запятой и прочитано как 1.5; 1.5 вне диапазона 1..1.3 окна "
     "«Параметры»: принято 1.3 (ближайшая граница)"},
    {"OPTIONS", "POGR=1,5", "1.5", "[OPTIONS] POGR=1,5: число записано с десятичной запятой и прочитано как 1.5"},
    {"OPTIONS", "POGR=0,50", "0.50", "[OPTIONS] POGR=0,50: число записано с десятичной запятой и прочитано как 0.50"},
    {"OPTIONS", "BIEN_DET_VALUE=,5", "0.5",
     "[OPTIONS] BIEN_DET_VALUE=,5: число записано с десятичной запятой и прочитано как 0.5"},
    {"OPTIONS", "BIEN_DET_VALUE=-,5", "0",
     "[OPTIONS] BIEN_DET_VALUE=-,5: число записано с десятичной запятой и прочитано как -0.5; -0.5 вне диапазона "
     "0..10 окна «Параметры»: принято 0 (ближайшая граница)"},
    {"NOVARIL-TM", "DIM_TXT=2,5", "2.5",
     "[NOVARIL-TM] DIM_TXT=2,5: число записано с десятичной запятой и прочитано как 2.5"},
    // Outside the limits of the spin edit: the nearest limit.
    {"OPTIONS", "LGAUSS=-5", "2",
     "[OPTIONS] LGAUSS=-5 вне диапазона 2..7 окна «Параметры»: принято 2 (ближайшая граница)"},
    {"OPTIONS", "LGAUSS=9", "7",
     "[OPTIONS] LGAUSS=9 вне диапазона 2..7 окна «Параметры»: принято 7 (ближайшая граница)"},
    {"OPTIONS", "LGAUSS=1", "2",
     "[OPTIONS] LGAUSS=1 вне диапазона 2..7 окна «Параметры»: принято 2 (ближайшая граница)"},
    {"OPTIONS", "LGAUSS=8", "7",
     "[OPTIONS] LGAUSS=8 вне диапазона 2..7 окна «Параметры»: принято 7 (ближайшая граница)"},
    {"OPTIONS", "POGR=0.4", "0.5",
     "[OPTIONS] POGR=0.4 вне диапазона 0.5..5 окна «Параметры»: принято 0.5 (ближайшая граница)"},
    {"OPTIONS", "ZKPR=1.31", "1.3",
     "[OPTIONS] ZKPR=1.31 вне диапазона 1..1.3 окна «Параметры»: принято 1.3 (ближайшая граница)"},
    {"OPTIONS", "BIEN_ZAG_VALUE=10,5", "10",
     "[OPTIONS] BIEN_ZAG_VALUE=10,5: число записано с десятичной запятой и прочитано как 10.5; 10.5 вне диапазона "
     "0..10 окна «Параметры»: принято 10 (ближайшая граница)"},
    {"OPTIONS", "BIEN_DET_BASE=200", "199",
     "[OPTIONS] BIEN_DET_BASE=200 вне диапазона 0..199 окна «Параметры»: принято 199 (ближайшая граница)"},
    {"OPTIONS", "BIEN_ZAG_BASE=-777", "0",
     "[OPTIONS] BIEN_ZAG_BASE=-777 вне диапазона 0..199 окна «Параметры»: принято 0 (ближайшая граница)"},
    {"OPTIONS", "NOMFORMATSIZE=0", "1",
     "[OPTIONS] NOMFORMATSIZE=0 вне диапазона 1..3 окна «Параметры»: принято 1 (ближайшая граница)"},
    {"NOVARIL-TM", "DIM_TXT=0.5", "1",
     "[NOVARIL-TM] DIM_TXT=0.5 вне диапазона 1..10 окна «Параметры»: принято 1 (ближайшая граница)"},
    {"NOVARIL-TM", "DIM_LAY=30", "25",
     "[NOVARIL-TM] DIM_LAY=30 вне диапазона 5..25 окна «Параметры»: принято 25 (ближайшая граница)"},
    {"NOVARIL-TM", "GRCHEMEDECVALUE=0", "1",
     "[NOVARIL-TM] GRCHEMEDECVALUE=0 вне диапазона 1..3 окна «Параметры»: принято 1 (ближайшая граница)"},
    // No number at all: the default, as before, and now said.
    {"OPTIONS", "LGAUSS=abc", "5", "[OPTIONS] LGAUSS=abc не целое число: принято значение по умолчанию 5"},
    {"OPTIONS", "LGAUSS=2,5", "5", "[OPTIONS] LGAUSS=2,5 не целое число: принято значение по умолчанию 5"},
    {"OPTIONS", "ZKPR=abc", "1.0", "[OPTIONS] ZKPR=abc не число: принято значение по умолчанию 1.0"},
    {"OPTIONS", "ZKPR=1,2,3", "1.0", "[OPTIONS] ZKPR=1,2,3 не число: принято значение по умолчанию 1.0"},
    {"OPTIONS", "ZKPR=12,", "1.0", "[OPTIONS] ZKPR=12, не число: принято значение по умолчанию 1.0"},
    {"OPTIONS", "NOMDIR=1,3", "-1", "[OPTIONS] NOMDIR=1,3 не целое число: принято значение по умолчанию -1"},
    {"OPTIONS", "LGAUSS=-65535", "5",
     "[OPTIONS] LGAUSS=-65535 - служебная метка, а не значение: принято значение по умолчанию 5"},
    // As written, and nothing said.
    {"OPTIONS", "LGAUSS=2", "2", ""},
    {"OPTIONS", "LGAUSS=7", "7", ""},
    {"OPTIONS", "ZKPR=1.3", "1.3", ""},
    {"OPTIONS", "ZKPR=1", "1", ""},
    {"OPTIONS", "ZKPR=1.25", "1.25", ""},
    {"OPTIONS", "POGR=0.50", "0.50", ""},
    {"OPTIONS", "ZKPR=", "1.0", ""},
    {"OPTIONS", "BIEN_ZAG=500", "500", ""},  // no spin edit shows it
    {"OPTIONS", "PRINDAN=-2", "-2", ""},
    // Lists read as before.
    {"OPTIONS", "OPTFL=3,6", "3,6", ""},
    {"OPTIONS", "NOTPRINWARNLEVEL=0,2", "0,2", ""},
    {"OPTIONS", "BIENBASELIST=1,5", "1,5", ""},
    {"NOVARIL-TM", "CONTOUR_SEQ0=-6,1,2,3,4,5", "-6,1,2,3,4,5", ""},
    {"NOVARIL-TM", "zagSURFACES=1,2", "1,2", ""},
};

TEST_F(OptionsTableTest, EachOptionLineIsReadAsWrittenOrToldWhatWasTaken) {
  Init_Options_At_Program_Start();
  const std::string f = path("p.VORz");
  const std::string opt = path("VORTENA.OPT");
  for (const OptionLine& c : kOptionLines) {
    SCOPED_TRACE(c.line);
    const std::string line = c.line;
    const std::string key = line.substr(0, line.find('='));
    const bool options = std::string(c.section) == "OPTIONS";
    // The line goes into its own section and the other one stays empty. The closing [GRID_GSURF]
    // section shows that the file goes on after the options; without it the load could take the
    // file for one that was cut off, and CutText would not be empty.
    put(f, std::string("[OPTIONS]\n") + (options ? line + "\n" : "") + "[NOVARIL-TM]\n" + (options ? "" : line + "\n") +
               "[GRID_GSURF]\ncw0=40\n");
    vz::os::LogCapture log;
    TvnvxOPTIONS& t = modelState().vnvxOPTIONS;
    EXPECT_EQ(Load_Options_From_Ini(*TVORz_IniFile::CreateForRead(f), t), 1);
    EXPECT_EQ(value(t, c.section, key), c.taken);
    const TOptionsLoadReport& r = Last_Options_Load_Report();
    EXPECT_EQ(r.File, f);
    EXPECT_TRUE(r.CutText.empty()) << r.CutText;
    const std::string said = c.said;
    if (said.empty()) {
      EXPECT_TRUE(r.empty()) << ::testing::PrintToString(r.Values.empty() ? "" : r.Values[0].Text);
      EXPECT_EQ(Options_Load_Warning(r), "");
      for (const std::string& l : log.lines()) EXPECT_EQ(l.find("{WARN}"), std::string::npos) << l;
    } else {
      // One line gives one entry even when both the comma and a limit apply, and the same sentence
      // is expected in the report, the log and the warning.
      ASSERT_EQ(r.Values.size(), 1u);
      EXPECT_EQ(r.Values[0].Text, said);
      EXPECT_EQ(r.Values[0].Key, key);
      EXPECT_EQ(r.Values[0].Written, line.substr(line.find('=') + 1));
      EXPECT_EQ(r.Values[0].Taken, c.taken);
      EXPECT_TRUE(log.contains("{WARN} Файл проекта " + f + ": " + said)) << ::testing::PrintToString(log.lines());
      EXPECT_EQ(Options_Load_Warning(r), "Параметры расчета проекта «" + f +
                                             "» прочитаны не так, как записаны в файле:\n- " + said +
                                             ".\nПроверьте их в окне «Параметры расчета» и сохраните проект.");
    }
    // The kernel gets what the table took.
    ASSERT_TRUE(Write_Options_To_Ini_File(opt, t));
    EXPECT_NE(slurp(opt).find("\n" + key + "=" + c.taken + "\n"), std::string::npos);
    // Removed so that the next round starts without a file and cannot find a line left by this
    // one.
    std::filesystem::remove(opt);
  }
}

// A number of 100,001 digits is named by its start and its length, in the
// warning and the log alike; the option takes its default.
TEST_F(OptionsTableTest, AHugeNumberIsNamedByItsStartAndLength) {
  Init_Options_At_Program_Start();
  const std::string f = path("p.VORz");
  put(f, "[OPTIONS]\nLGAUSS=1" + std::string(100000, '0') + "\n[NOVARIL-TM]\n[GRID_GSURF]\ncw0=40\n");
  vz::os::LogCapture log;
  TvnvxOPTIONS& t = modelState().vnvxOPTIONS;
  EXPECT_EQ(Load_Options_From_Ini(*TVORz_IniFile::CreateForRead(f), t), 1);
  EXPECT_EQ(value(t, "OPTIONS", "LGAUSS"), "5");
  // The first 40 characters are kept, the 1 and 39 zeros, followed by an ellipsis and the full
  // length: 1 + 100000 = 100001.
  const std::string said = "[OPTIONS] LGAUSS=1" + std::string(39, '0') +
                           "… (всего знаков: 100001) не целое число: принято значение по умолчанию 5";
  const TOptionsLoadReport& r = Last_Options_Load_Report();
  ASSERT_EQ(r.Values.size(), 1u);
  EXPECT_EQ(r.Values[0].Text, said);
  // A run of 1000 zeros can come from nothing but the uncut number, so finding it would mean that
  // the long text slipped through.
  const std::string many(1000, '0');
  EXPECT_NE(Options_Load_Warning(r).find(said), std::string::npos);
  EXPECT_EQ(Options_Load_Warning(r).find(many), std::string::npos);
  EXPECT_TRUE(log.contains(said));
  for (const std::string& l : log.lines()) EXPECT_EQ(l.find(many), std::string::npos) << l.substr(0, 200);
}

/// The keys of the options table in one section, in table order (the end entry is in neither).
std::vector<std::string> tableKeys(std::string_view section) {
  // Read from the definitions and not from a loaded table, so the test files built from these keys
  // have them in table order.
  std::vector<std::string> keys;
  for (const TvnvxOPTIONDef& d : OPTIONS_DEFS)
    if (d.Section == section) keys.emplace_back(d.Key);
  return keys;
}

TEST_F(OptionsTableTest, AFileThatEndsInsideItsOptionsNamesTheOptionsThatTookTheirDefaults) {
  Init_Options_At_Program_Start();
  // Counted by hand in the options table: 44 options of [OPTIONS], 40 of [NOVARIL-TM].
  ASSERT_EQ(tableKeys("OPTIONS").size(), 44u);
  ASSERT_EQ(tableKeys("NOVARIL-TM").size(), 40u);
  const std::string f = path("p.VORz");
  TvnvxOPTIONS& t = modelState().vnvxOPTIONS;

  // Cut right after the first line of [OPTIONS] (line 3 of the file; a blank line after it).
  put(f, "[COMMONDATA]\nCODEPAGE=UTF8\n[OPTIONS]\nSYSTEMVERSION=v\nLGAUSS\n\n");
  {
    vz::os::LogCapture log;
    EXPECT_EQ(Load_Options_From_Ini(*TVORz_IniFile::CreateForRead(f), t), 2);
    const TOptionsLoadReport& r = Last_Options_Load_Report();
    EXPECT_EQ(r.CutSection, "OPTIONS");
    EXPECT_EQ(r.CutLine, 5);
    // Every option but SYSTEMVERSION; "LGAUSS" without "=" is no value.
    ASSERT_EQ(r.Defaulted.size(), 83u);
    // 84 options less SYSTEMVERSION leave 83, named as section and key, in table order across both
    // sections.
    EXPECT_EQ(r.Defaulted.front(), "OPTIONS/TABTKR");
    EXPECT_EQ(r.Defaulted.back(), "NOVARIL-TM/TOPOLOGY_CONTROL");
    EXPECT_EQ(r.CutText.rfind("файл кончается строкой 5 в разделе [OPTIONS] - вероятно, он обрезан; значения по "
                              "умолчанию приняли параметры [OPTIONS] TABTKR, ERROROFF, CALCMODEINFO, ",
                              0),
              0u)
        << r.CutText;
    EXPECT_NE(r.CutText.find(", LGAUSS, ZKPR, POGR, "), std::string::npos);
    // The list names a section once, before its first key, and a semicolon leads over to the next
    // section.
    EXPECT_NE(r.CutText.find(", DEBUG_PRN; [NOVARIL-TM] ETPNUM, NOVARIL-TM_cmd, "), std::string::npos);
    EXPECT_TRUE(r.CutText.ends_with(", KTMDRAWTMARDIAMDIMSMODE, TOPOLOGY_CONTROL")) << r.CutText;
    EXPECT_TRUE(log.contains("{WARN} Файл проекта " + f + ": " + r.CutText));
    EXPECT_EQ(value(t, "OPTIONS", "LGAUSS"), "5");
  }

  // Cut inside [NOVARIL-TM]: only what is missing of it.
  std::string whole = "[OPTIONS]\n";
  // Each option is written with its default, so neither limits nor wrong numbers add a message and
  // what is reported concerns missing lines alone.
  for (const std::string& k : tableKeys("OPTIONS")) whole += k + "=" + GetOptionDefValue("OPTIONS", k, t) + "\n";
  whole += "[NOVARIL-TM]\n";
  const std::vector<std::string> novaril = tableKeys("NOVARIL-TM");
  std::string cut = whole;
  // The bound leaves out the last two options, which the message below then has to name. Written
  // as i + 2 it does not wrap for a short list, as size() - 2 would.
  for (std::size_t i = 0; i + 2 < novaril.size(); ++i)
    cut += novaril[i] + "=" + GetOptionDefValue("NOVARIL-TM", novaril[i], t) + "\n";
  put(f, cut);
  Load_Options_From_Ini(*TVORz_IniFile::CreateForRead(f), t);
  EXPECT_EQ(Last_Options_Load_Report().CutText,
            "файл кончается строкой 84 в разделе [NOVARIL-TM] - вероятно, он обрезан; значения по умолчанию приняли "
            "параметры [NOVARIL-TM] KTMDRAWTMARDIAMDIMSMODE, TOPOLOGY_CONTROL");
  // Whole files that lack options typed by hand: told that they are missing,
  // not that the file is cut. The last option of the last section is there.
  {
    std::string lgauss = whole;
    // Takes out the whole line with its line break, hence the plus one. A break left behind would
    // keep the cut file at 84 lines, while the last message below expects 83.
    lgauss.erase(lgauss.find("LGAUSS="), lgauss.find('\n', lgauss.find("LGAUSS=")) - lgauss.find("LGAUSS=") + 1);
    std::string noDraw = whole;
    std::string noDrawTail;
    for (const std::string& k : novaril)
      if (k != "PLAN_DRAW" && k != "ETPNUM") noDrawTail += k + "=" + GetOptionDefValue("NOVARIL-TM", k, t) + "\n";
    // cut begins with whole, so cut.substr(whole.size()) is just the 38 lines of [NOVARIL-TM],
    // which can then follow a first part without LGAUSS. What separates the two messages is
    // TOPOLOGY_CONTROL, the last option of the table: with it the file merely lacks options,
    // without it the file counts as cut.
    const struct {
      std::string text;
      const char* said;
    } missing[] = {
        {lgauss + cut.substr(whole.size()) + "KTMDRAWTMARDIAMDIMSMODE=0\nTOPOLOGY_CONTROL=0\n",
         "в файле нет параметров [OPTIONS] LGAUSS: приняты их значения по умолчанию"},
        {noDraw + noDrawTail,
         "в файле нет параметров [NOVARIL-TM] ETPNUM, PLAN_DRAW: приняты их значения по умолчанию"},
        // The last section without its last option is cut, and every missing one is named.
        {lgauss + cut.substr(whole.size()),
         "файл кончается строкой 83 в разделе [NOVARIL-TM] - вероятно, он обрезан; значения по умолчанию приняли "
         "параметры [OPTIONS] LGAUSS; [NOVARIL-TM] KTMDRAWTMARDIAMDIMSMODE, TOPOLOGY_CONTROL"},
    };
    for (const auto& m : missing) {
      SCOPED_TRACE(m.said);
      put(f, m.text);
      vz::os::LogCapture log;
      Load_Options_From_Ini(*TVORz_IniFile::CreateForRead(f), t);
      const TOptionsLoadReport& r = Last_Options_Load_Report();
      EXPECT_EQ(r.CutText, m.said);
      EXPECT_EQ(r.CutText.find("обрезан") == std::string::npos, r.CutSection.empty());
      EXPECT_TRUE(log.contains("{WARN} Файл проекта " + f + ": " + m.said));
      EXPECT_EQ(value(t, "OPTIONS", "LGAUSS"), "5");
    }
  }

  // The whole file, with and without a section after it, and a converted old
  // project's few options followed by its frame: nothing to tell.
  for (const std::string& text :
       {cut + "KTMDRAWTMARDIAMDIMSMODE=0\nTOPOLOGY_CONTROL=0\n",
        cut + "KTMDRAWTMARDIAMDIMSMODE=0\nTOPOLOGY_CONTROL=0\n[GRID_GSURF]\ncw0=40\n",
        std::string("[OPTIONS]\nISO_OCT=0\nFREEDOP=12\n[NOVARIL-TM]\nCONTOUR_MAKE=1\n[dimFRAME]\nsurfsROOT=1\n")}) {
    // The third text holds just three of the 84 options and goes on with another section. It has
    // to pass in silence, unlike the file above that lacks LGAUSS alone but has the last option.
    put(f, text);
    vz::os::LogCapture log;
    Load_Options_From_Ini(*TVORz_IniFile::CreateForRead(f), t);
    EXPECT_TRUE(Last_Options_Load_Report().empty()) << text;
    EXPECT_FALSE(log.contains("{WARN}")) << text;
  }
}

}  // namespace
}  // namespace vz::model
