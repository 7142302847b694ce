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
#include <sys/mount.h>
#include <unistd.h>
#include <fstream>
#include <iterator>
#include <memory>

namespace fs = std::filesystem;

namespace vz::model {
namespace {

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
  static std::string value(const TvnvxOPTIONS& t, std::string_view section, std::string_view key) {
    return Get_Option_Record(section, key, t).Value;
  }
};

TEST(OptionsTable, RowsAndStartValues) {
  const TvnvxOPTIONS t = Make_Options_Table();
  ASSERT_EQ(t.size(), 85u);
  EXPECT_EQ(t[0].Key, "SYSTEMVERSION");
  EXPECT_EQ(t[25].Key, "LGAUSS");
  EXPECT_EQ(t[25].DefValue, "5");
  EXPECT_EQ(t[84].Section, "NUL");
  EXPECT_EQ(t[84].Key, "NUL");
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
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(Get_OPTIONS_Key_Index("NOTTHERE"), -1);
  EXPECT_TRUE(log.contains("{ERR}_Get_sec_\"OPTIONS\"_Index ERROR: NOTTHERE"));
  EXPECT_EQ(Get_NOVARIL_Key_Index("LGAUSS"), -1);
  EXPECT_TRUE(log.contains("ERROR _Get_sec_\"NOVARIL\"_Index: LGAUSS"));
}

TEST_F(OptionsTableTest, LoadTakesDefaultsForBadNumbersAndCountsEveryLine) {
  const std::string f = path("p.VORz");
  put(f,
      "[OPTIONS]\nLGAUSS=abc\nZKPR=\nPOGR=1,5\nFOO=1\nNOMFORMATSIZE=4\nPRINDAN=-2\nWORKSHOP=  Цех 5  \n"
      "no equals sign\n; a comment is no line\n"
      "[NOVARIL-TM]\nDIM_TXT=2.5\nLGAUSS=9\nKTMDRAWDETAILLINES=0\n");
  auto ini = TVORz_IniFile::CreateForRead(f);
  TvnvxOPTIONS t = Make_Options_Table();
  EXPECT_EQ(Load_Options_From_Ini(*ini, t), 11);
  EXPECT_EQ(value(t, "OPTIONS", "LGAUSS"), "5");
  EXPECT_EQ(value(t, "OPTIONS", "ZKPR"), "1.0");
  EXPECT_EQ(value(t, "OPTIONS", "POGR"), "0.50");
  EXPECT_EQ(value(t, "OPTIONS", "NOMFORMATSIZE"), "4");
  EXPECT_EQ(value(t, "OPTIONS", "PRINDAN"), "-2");
  EXPECT_EQ(value(t, "OPTIONS", "WORKSHOP"), "Цех 5");
  EXPECT_EQ(value(t, "NOVARIL-TM", "DIM_TXT"), "2.5");
  EXPECT_EQ(value(t, "OPTIONS", "APROXDOP"), "0");  // missing key: default, not "*"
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
  t[44].Value = vz::os::utf8ToCp866("ДТ-12");  // PARTNUMBER, kept in 866 by the window
  const std::string f = path("VORTENA.OPT");
  ASSERT_TRUE(Write_Options_To_Ini_File(f, t));
  const std::string text = slurp(f);
  EXPECT_EQ(text.rfind("[COMMONDATA]\nCODEPAGE=866\nCOLUMNSSTYLE=VORTENA-Z-u\n\n[OPTIONS]\nSYSTEMVERSION=", 0), 0u)
      << text.substr(0, 120);
  const auto opt = sectionKeys(text, "OPTIONS");
  const auto nov = sectionKeys(text, "NOVARIL-TM");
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
  EXPECT_EQ(again.rfind("[COMMONDATA]\nCODEPAGE=866\nCOLUMNSSTYLE=VORTENA-Z-u\n\n[OPTIONS]\n", 0), 0u)
      << again.substr(0, 120);
  EXPECT_LT(again.find("[OPTIONS]"), again.find("[KEEP]\nA=1\n"));
  EXPECT_LT(again.find("[KEEP]\nA=1\n"), again.find("[NOVARIL-TM]"));
  EXPECT_EQ(again.find("OLD=1"), std::string::npos);
}

TEST_F(OptionsTableTest, ProjectSaveKeepsLoadedVersionAndFileNames) {
  const std::string f = path("p.VORz");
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
  EXPECT_EQ(back->readString("OPTIONS", "PROJECTDWTFILE", "?"), "?");  // a NOVARIL-TM key: dropped here
  EXPECT_EQ(back->readString("NOVARIL-TM", "PROJECTDWTFILE"), "0");
  const std::string version = detail::GET_VORTENA_NAME_AND_VERSION_FOR_VORTENA_OPT_UTF8();
  EXPECT_EQ(vz::os::cp1251ToUtf8(back->readString("NOVARIL-TM", "SYSTEMVERSION")), version);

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
  struct Unmount {
    std::string at;
    ~Unmount() { ::umount(at.c_str()); }
  } unmount{disk};
  const std::string old = disk + "/VORTENA.OPT";
  put(old, "[OPTIONS]\nLGAUSS=3\n");
  {
    std::ofstream filler(disk + "/filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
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
  FakeControl(std::string name, std::string cls, int items = 0, bool wantReturns = false)
      : m_name(std::move(name)),
        m_class(std::move(cls)),
        m_items(static_cast<std::size_t>(items)),
        m_wantReturns(wantReturns) {}
  std::string Name() const override { return m_name; }
  std::string ClassName() const override { return m_class; }
  std::string GetText() const override { return text; }
  void SetText(const std::string& t) override { text = t; }
  bool WantReturns() const override { return m_wantReturns; }
  std::vector<std::string> GetLines() const override { return lines; }
  void SetLines(const std::vector<std::string>& l) override { lines = l; }
  int ItemCount() const override { return static_cast<int>(m_items.size()); }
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

  t[modelState().OPT_IND_PRINDAN].Value = "2,9,4";
  t[modelState().OPT_IND_OPTFL].Value = "";
  t[modelState().OPT_IND_BIENBASELIST].Value = "a+_EOL_+b";
  t[modelState().OPT_IND_LGAUSS].Value = "x";
  t[modelState().OPT_IND_WORKSHOP].Value = "W1";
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

  for (int i = 0; i < 6; ++i) group.SetItemChecked(i, false);
  memo.lines = {"a", "b"};
  real.text = "2";
  check.text = "0";
  spin.text = "7";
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
    ASSERT_GE(i, 0);
    t[static_cast<std::size_t>(i)].Value = c.stored;
    Load_Project_Options_To_GUI_Form("OPTIONS", form, t);
    std::vector<int> shown;
    for (int k = 0; k < c.items; ++k)
      if (group.ItemChecked(k)) shown.push_back(k);
    EXPECT_EQ(shown, c.shown);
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
  const Case cases[] = {
      {"POGR", "TFloatSpinEdit", "0.50", "0.6", "0.6"}, {"BIEN_DET_BASE", "TSpinEdit", "-777", "3", "3"},
      {"PRINDAN", "TCheckBox", "2", "0", "0"},          {"LGAUSS", "TSpinEdit", "", "4", "4"},
      {"PRINPARAMS", "TRadioButton", "5", "0", "0"},
  };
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
  notes.text = "Примечание";
  UnLoad_Project_Options_To_GUI_Form("NOVARIL-TM", form, modelState().vnvxOPTIONS);
  EXPECT_EQ(modelState().vnvxOPTIONS[modelState().OPT_IND_NOTES].Value, vz::os::utf8ToCp866("Примечание"));
  notes.text.clear();
  Load_Project_Options_To_GUI_Form("NOVARIL-TM", form, modelState().vnvxOPTIONS);
  EXPECT_EQ(notes.text, "Примечание");
}

}  // namespace
}  // namespace vz::model
