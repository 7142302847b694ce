/*
 * Checks the short text that describes a report page, such as "A4P11": paper, orientation, then
 * the columns and rows of pictures on a sheet. Setting the text fills a shared layout, from which
 * the template name, the picture aspect and a normalised text are derived. As the layout is
 * shared, the fixture resets it on both sides of each test. Page sizes and the noun endings for a
 * count are checked on their own.
 */
#include "workbench/runs/rezults_page_layout.h"

#include <gtest/gtest.h>

namespace vz::runs {
namespace {

class PageLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset_PageAndPicturesLayout(); }
  void TearDown() override { Reset_PageAndPicturesLayout(); }
};

TEST_F(PageLayoutTest, LayoutTextsSetTheStateAndBuildBack) {
  struct Case {
    const char* text;
    const char* paper;
    bool portrait;
    int columns, rows;
    const char* tmpl;
    const char* back;
  };
  // P means portrait and another letter or none means landscape, written back as A. A digit that
  // is missing, zero or no digit counts as 1, so "A4P2x" becomes "A4P21". Text past the fifth
  // character is ignored.
  const Case cases[] = {
      {"A4P11", "A4", true, 1, 1, "VORTENA_portrait.odt", "A4P11"},
      {"A3X23", "A3", false, 2, 3, "VORTENA_album.odt", "A3A23"},
      {"A3A32", "A3", false, 3, 2, "VORTENA_album.odt", "A3A32"},
      {"A4P2x", "A4", true, 2, 1, "VORTENA_portrait.odt", "A4P21"},
      {"A4P", "A4", true, 1, 1, "VORTENA_portrait.odt", "A4P11"},
      {"", "", false, 1, 1, "VORTENA_album.odt", "A4A11"},
      {"A4P23 extra", "A4", true, 2, 3, "VORTENA_portrait.odt", "A4P23"},
      // No columns at all would leave a sheet without room for its sketches.
      {"A4P03", "A4", true, 1, 3, "VORTENA_portrait.odt", "A4P13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetPageAndPicturesLayOutStr(c.text);
    EXPECT_EQ(pageAndPicturesLayout().paperName, c.paper);
    EXPECT_EQ(pageAndPicturesLayout().orientation == TPrinterOrientation::poPortrait, c.portrait);
    EXPECT_EQ(GetPicturesColumnsCount(), c.columns);
    EXPECT_EQ(GetPicturesRowsCount(), c.rows);
    EXPECT_EQ(GetODTtemplateFileName(), c.tmpl);
    EXPECT_FLOAT_EQ(GetPicturesAspectViaPageOrientation(), c.portrait ? 0.75f : 4.0f / 3.0f);
    EXPECT_EQ(GetPageAndPicturesLayOutStr(), c.back);
    // The text is kept as it was given, even where the one built back differs.
    EXPECT_EQ(pageAndPicturesLayout().layoutText, c.text);
  }
}

TEST_F(PageLayoutTest, StartStateAndPaperNames) {
  EXPECT_EQ(GetPageAndPicturesLayOutStr(), "A4P11");
  // No template is chosen until a layout text has been set, although the layout already reads as
  // "A4P11".
  EXPECT_EQ(GetODTtemplateFileName(), "");
  // The name is searched for anywhere in the text and with its case, so "xA3x" gives A3 and "a3"
  // does not. A4 wins when both occur, and it is also the answer when neither does.
  for (auto [in, out] : {std::pair{"a3", "A4"}, {"A5", "A4"}, {"xA3x", "A3"}, {"A3A4", "A4"}, {"A3", "A3"}})
    EXPECT_EQ(GetValidPaperName_A4_A3(in), out) << in;
  pageAndPicturesLayout().paperName = "A3";
  // An empty name falls back to the paper of the current layout.
  EXPECT_EQ(GetValidPaperName_A4_A3(""), "A3");
}

TEST_F(PageLayoutTest, PageSizesInInches) {
  float h = 0, w = 0;
  // Height comes before width in the outputs; A3 on its side is 297 mm high and 420 mm wide.
  EXPECT_TRUE(Get_Page_Size_Inches("A3A11", h, w));
  EXPECT_FLOAT_EQ(h, 11.6929f);
  EXPECT_FLOAT_EQ(w, 16.535f);
  EXPECT_TRUE(Get_Page_Size_Inches("A4P21", h, w));
  EXPECT_FLOAT_EQ(h, 11.6929f);
  EXPECT_FLOAT_EQ(w, 8.2677f);
  // 297 mm by another route.
  EXPECT_NEAR(h, 297.0 / 25.4, 1e-4);
  EXPECT_FALSE(Get_Page_Size_Inches("A5P11", h, w));
  // An unknown paper leaves the outputs as they were, here the A4 width from the call before.
  EXPECT_FLOAT_EQ(w, 8.2677f);
}

TEST_F(PageLayoutTest, EndingsOfTheSketchNoun) {
  // The last digit decides, except that 11 to 14 take "ов": 21 ends like 1, but 112 goes by its
  // last two digits, 12.
  const std::pair<int, const char*> cases[] = {{1, ""},    {2, "а"}, {4, "а"},  {5, "ов"}, {6, "ов"}, {11, "ов"},
                                               {20, "ов"}, {21, ""}, {22, "а"}, {0, "ов"}, {81, ""},  {112, "ов"}};
  for (auto [n, e] : cases) EXPECT_EQ(detail::getNumWordMale(n), e) << n;
}

}  // namespace
}  // namespace vz::runs
