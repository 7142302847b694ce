/*
 * Checks the roughness values looked up by surface number. LoadSHERRlists parses Opt.dSHERR and
 * Opt.zSHERR into two global lists, and GetDetSHERR and GetZagSHERR search these, so the texts
 * must be set before loading. The last test covers the decoding of a single designation and the
 * conversion between the scales.
 */
#include "kernel/frame/roughness_lists.h"

#include "kernel/frame/options.h"

#include <gtest/gtest.h>

namespace vz::kernel::frame {
namespace {

class RoughnessLists : public ::testing::Test {
 protected:
  // Options and lists are global, so they are cleared on both sides of a test.
  void SetUp() override {
    clearOptions();
    clearSHERRlists();
  }
  void TearDown() override {
    clearOptions();
    clearSHERRlists();
  }
};

TEST_F(RoughnessLists, PairsOfSurfaceAndDesignation) {
  Opt.dSHERR = "3 Ra1.6, 5 Rz20";
  Opt.zSHERR = "0 Ra3.2, 5 Ra0.8";
  LoadSHERRlists();
  EXPECT_EQ(DetSherrList.count, 2);
  EXPECT_FLOAT_EQ(GetDetSHERR(3), 1.6f);
  // The sign carries the scale: Rz20 is returned as -20, Ra values are positive.
  EXPECT_FLOAT_EQ(GetDetSHERR(5), -20.0f);
  // This list has no entry for surface 0, so an unlisted surface has no value to fall back on.
  EXPECT_FLOAT_EQ(GetDetSHERR(7), kNoRoughness);
  EXPECT_FLOAT_EQ(GetZagSHERR(7), 3.2f);  // the entry of surface 0 serves the others
  EXPECT_FLOAT_EQ(GetZagSHERR(5), 0.8f);
  EXPECT_EQ(ZagSherrList.entries(1).designation, "Ra0.8");
}

TEST_F(RoughnessLists, BlankFaultyAndLongTexts) {
  LoadSHERRlists();
  EXPECT_EQ(DetSherrList.count, 0);
  EXPECT_FLOAT_EQ(GetDetSHERR(1), kNoRoughness);

  Opt.dSHERR = "4 Ra6.3 7 Rz40 x Ra1 9 Ra2";  // stops at "x", keeps what came before
  Opt.zSHERR = "2 Ra3.2 2 Ra0.4 8 Ra12345678901234";
  LoadSHERRlists();
  EXPECT_EQ(DetSherrList.count, 2);
  EXPECT_FLOAT_EQ(GetDetSHERR(7), -40.0f);
  EXPECT_FLOAT_EQ(GetDetSHERR(9), kNoRoughness);
  EXPECT_FLOAT_EQ(GetZagSHERR(2), 3.2f);  // a surface listed twice takes its first entry
  // The stored designation is cut to ten characters.
  EXPECT_EQ(ZagSherrList.entries(2).designation, "Ra12345678");

  std::string many;
  // 600 pairs overfill the list. The surplus is dropped: surface 500 is found with 500 % 7 + 1 =
  // 4, surface 501 is not.
  for (int i = 1; i <= 600; ++i) many += std::to_string(i) + " Ra" + std::to_string(i % 7 + 1) + ", ";
  Opt.dSHERR = many;
  LoadSHERRlists();
  EXPECT_EQ(DetSherrList.count, kSherrCapacity);
  EXPECT_FLOAT_EQ(GetDetSHERR(500), 500 % 7 + 1.0f);
  EXPECT_FLOAT_EQ(GetDetSHERR(501), kNoRoughness);
}

TEST_F(RoughnessLists, DesignationsAndConversion) {
  struct Case {
    std::string text;
    float value;
    std::string after;
  };
  // Decoding also rewrites its argument: recognised letters become blanks, a comma becomes a
  // point, and other letters are put in upper case. Without a readable number the value is 0.
  const Case cases[] = {{"Rz20", -20, "  20"}, {"Ra 1,6", 1.6f, "   1.6"}, {"3.2", 3.2f, "3.2"}, {"rz5ra", 5, "  5  "},
                        {"Ra", 0, "  "},       {"Rzx", 0, "  X"}};
  for (const Case& c : cases) {
    std::string t = c.text;
    EXPECT_FLOAT_EQ(DecodRZRA(t), c.value) << c.text;
    EXPECT_EQ(t, c.after) << c.text;
  }
  // 20 and 12.5 are divided by 4 but 6.3 by 5, and a negative sign is kept.
  EXPECT_FLOAT_EQ(RzToRa(20), 5.0f);
  EXPECT_FLOAT_EQ(RzToRa(6.3f), 1.26f);
  EXPECT_FLOAT_EQ(RzToRa(-12.5f), -3.125f);
}

}  // namespace
}  // namespace vz::kernel::frame
