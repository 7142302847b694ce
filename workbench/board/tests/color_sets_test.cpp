// The colour and size sets of the board and their text forms in the options.

#include "workbench/board/color_sets.h"

#include "workbench/board/board_state.h"
#include "workbench/board/tests/board_test_util.h"
#include "workbench/model/model_state.h"
#include "workbench/model/vorz_ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace vz::board {
namespace {

using ColorSets = testing::BoardTest;

TEST_F(ColorSets, StartUpSetsWriteTheirTextForms) {
  // Colours are written as decimal numbers with a comma after the last one too: 16711680 is
  // 0xFF0000 and 32768 is 0x008000.
  EXPECT_EQ(GetColorSetAsString(GetCurrentColorGamma()),
            "0,16711680,32768,32768,16711680,16711680,255,32768,16580575,16777215,15793151,0,8421504,16711680,0,");
  EXPECT_EQ(GetEntitySizeDefAsString(GetCurrentEntitySize()), "2,2,2,2,10,6,6,6,18,24,18,24,2,2,2,");
  // The presets differ from the start-up set in the arrow and the dimension marker only.
  int differences = 0;
  // The comparison adds 1 for an entry that differs and 0 for one that agrees.
  for (int k = 0; k < VOR_ITEM_KINDS; ++k) differences += STARTUP_ColorGamma[k] != COLORED_ColorGamma[k];
  EXPECT_EQ(differences, 2);
  EXPECT_EQ(COLORED_ColorGamma[_dimArrow], 0x008000u);
  EXPECT_EQ(BLACKWHITE_ColorGamma[_surfID], 0xFFFFFFu);
}

TEST_F(ColorSets, ColourTextsChangeOnlyTheEntriesTheyHold) {
  EXPECT_EQ(GetColorSetFromString(""), STARTUP_ColorGamma) << "an empty value keeps the set in force";
  // Commas and spaces both separate, and a run of them counts as one, so the words are 5, 7, x and
  // 9 for entries 0 to 3. The unreadable x still uses up entry 2.
  const TColorGamma g = GetColorSetFromString(" 5,, 7 x 9");
  EXPECT_EQ(g[0], 5u);
  EXPECT_EQ(g[1], 7u);
  EXPECT_EQ(g[2], STARTUP_ColorGamma[2]) << "a word that is no integer leaves its entry";
  EXPECT_EQ(g[3], 9u);
  EXPECT_EQ(g[4], STARTUP_ColorGamma[4]) << "missing words leave the rest";
  // Entries without a usable word fall back to the set in force, not to the start-up set, so the
  // result depends on what was set before.
  SetCurrentColorGamma(COLORED_ColorGamma);
  EXPECT_EQ(GetColorSetFromString(""), COLORED_ColorGamma) << "the set of the project loaded before";
  for (const TColorGamma& set : {STARTUP_ColorGamma, BLACKWHITE_ColorGamma, COLORED_ColorGamma})
    EXPECT_EQ(GetColorSetFromString(GetColorSetAsString(set)), set);
}

TEST_F(ColorSets, SizeTextsFloorEveryEntryAtTwo) {
  // Unlike colours, sizes do not fall back to the set in force when words are missing: the two
  // words fill entries 0 and 1, and the rest become 2. Only a wholly empty text keeps the current
  // set.
  const TEntitySize s = GetEntitySizeDefFromString("5,,7");
  EXPECT_EQ(s[0], 5);
  EXPECT_EQ(s[1], 7);
  for (int k = 2; k < VOR_ITEM_KINDS; ++k) EXPECT_EQ(s[k], 2) << k;
  EXPECT_EQ(GetEntitySizeDefFromString("0,-3,abc")[0], 2);
  EXPECT_EQ(GetEntitySizeDefFromString("0,-3,abc")[1], 2);
  EXPECT_EQ(GetEntitySizeDefFromString(""), STARTUP_EntitySize);
  TEntitySize back = GetEntitySizeDefFromString(GetEntitySizeDefAsString(STARTUP_EntitySize));
  EXPECT_EQ(back[_axeLine], 2);
  EXPECT_EQ(back[_null], 2);
  // These two entries were checked above and are now put back, so the comparison of the whole set
  // rests on the others.
  back[_axeLine] = STARTUP_EntitySize[_axeLine];
  back[_null] = STARTUP_EntitySize[_null];
  EXPECT_EQ(back, STARTUP_EntitySize) << "the rest reads back unchanged";
}

TEST_F(ColorSets, SwitchesAreOnUnlessTheValueIsZero) {
  // The process number in the name keeps test runs going on at the same time out of each other's
  // files.
  const auto dir = std::filesystem::temp_directory_path() / ("vz_board_switch_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "p.VORz").string();
  struct Case {
    const char* line;
    bool on;
  };
  for (const Case& c : {Case{"KTMDRAWDETAILLINES=", true}, Case{"KTMDRAWDETAILLINES=1", true},
                        Case{"KTMDRAWDETAILLINES=no", true}, Case{"KTMDRAWDETAILLINES=0", false}}) {
    // The temporary stream truncates the file and closes it at the end of this statement, so the
    // text is complete on disk before it is read.
    std::ofstream(file) << "[NOVARIL-TM]\n" << c.line << "\n";
    model::TvnvxOPTIONS table = model::Make_Options_Table();
    // Loading also sets the run-wide state, which is where the result is checked.
    model::Load_Options_From_Ini(*model::TVORz_IniFile::CreateForRead(file), table);
    EXPECT_EQ(modelState().KTM_DrawDetailLines, c.on) << c.line;
  }
  std::filesystem::remove_all(dir);
}

TEST_F(ColorSets, ProjectOptionsCarryTheSetsBothWays) {
  auto& st = boardState();
  const auto dir = std::filesystem::temp_directory_path() / ("vz_board_opts_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "p.VORz").string();
  // The doubled comma in the sizes is one separator, so 1 goes to entry 1 and is raised to 2. The
  // detail-line option is left out to show its default.
  std::ofstream(file) << "[NOVARIL-TM]\nKTMENTITYCOLOR=5,6\nKTMENTITYSIZE=9,,1\nKTMDRAWTMARDIAMDIMSMODE=0\n";
  model::TvnvxOPTIONS table = model::Make_Options_Table();
  model::Load_Options_From_Ini(*model::TVORz_IniFile::CreateForRead(file), table);
  EXPECT_EQ(st.CURRENT_ColorGamma[0], 5u);
  EXPECT_EQ(st.CURRENT_ColorGamma[1], 6u);
  EXPECT_EQ(st.CURRENT_ColorGamma[2], STARTUP_ColorGamma[2]);
  EXPECT_EQ(st.CURRENT_EntitySize[0], 9);
  EXPECT_EQ(st.CURRENT_EntitySize[1], 2);
  EXPECT_FALSE(modelState().KTM_DiamDimsMode);
  EXPECT_TRUE(modelState().KTM_DrawDetailLines) << "an option that is not there reads as on";

  // Changed in the state and not in the options table, so 77 in the saved text shows that saving
  // reads the set in force.
  st.CURRENT_ColorGamma[3] = 77;
  auto out = model::Open_VORz_IniFile_For_Write(file);
  ASSERT_TRUE(out);
  model::Save_Options_To_Ini(*out, table);
  // The file is read back only after a successful close.
  ASSERT_TRUE(model::Close_VORz_IniFile(out));
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("KTMENTITYCOLOR=5,6,32768,77,"), std::string::npos) << text;
  EXPECT_NE(text.find("KTMENTITYSIZE=9,2,2,"), std::string::npos) << text;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vz::board
