#include "workbench/runs/result_document.h"

#include "workbench/office/tests/office_test_support.h"
#include "workbench/office/zip_archive.h"
#include "workbench/os/codepage.h"
#include "workbench/runs/rezults_page_layout.h"
#include "workbench/runs/tests/docx_sizes.h"
#include "workbench/runs/tests/png_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vz::runs {
namespace {

using testing::writeTestPng;
using vz::office::testing::RecordingPresenter;
using vz::office::testing::runPython;
using vz::office::testing::ScratchDir;

std::string readAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class ResultDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset_PageAndPicturesLayout();
    rtf = dir.path("p.rtf");
    std::vector<office::RichLine> lines = office::plainRichLines({"ПРОТОКОЛ РАСЧЕТА", "строка {2} \\ три"});
    lines[0].color = 0x0000FF;
    lines[0].size = 12;
    std::ofstream(rtf, std::ios::binary) << office::writeRtf(lines);
  }
  void TearDown() override { Reset_PageAndPicturesLayout(); }
  std::vector<std::string> pictures(int n, int w = 40, int h = 30) {
    std::vector<std::string> list;
    for (int i = 1; i <= n; ++i) {
      list.push_back(dir.path("op" + std::to_string(i) + ".png"));
      writeTestPng(list.back(), static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
    }
    return list;
  }
  /// Tables, rows, columns and pictures of a DOCX by python-docx.
  std::string docxShape(const std::string& file) {
    return vz::office::testing::runPython(
        dir, "import docx\nd = docx.Document('" + file +
                 "')\nt = d.tables\nprint(len(t), len(t[0].rows) if t else 0, len(t[0].columns) if t else "
                 "0, len(d.inline_shapes), d.paragraphs[0].text)\n");
  }

  ScratchDir dir;
  std::string rtf;
  RecordingPresenter shown;
  vz::os::ScopedDialogPresenter scope{shown};
};

TEST_F(ResultDocumentTest, FivePicturesInTwoColumnsMakeThreeRows) {
  ResultDocument doc;
  const std::vector<std::string> png = pictures(5);
  const std::string docx = RVE_plato_FormCreate(doc, rtf, "", &png, "A4P21");
  ASSERT_EQ(docx, dir.path("p.docx"));
  ASSERT_TRUE(doc.pictures);
  EXPECT_EQ(doc.pictures->rows, 3);
  EXPECT_EQ(doc.pictures->columns, 2);
  EXPECT_EQ(doc.pictures->cellWidthPx, (794 - 100) / 2);  // A4 width at 96 pixels per inch
  EXPECT_EQ(doc.pictures->cellHeightPx, 260);             // 347 × 30 / 40
  EXPECT_TRUE(doc.pictures->cells[5].file.empty());
  EXPECT_EQ(docxShape(docx), "1 3 2 5 ПРОТОКОЛ РАСЧЕТА");
  EXPECT_EQ(GetPageAndPicturesLayOutStr(), "A4P21");
}

TEST_F(ResultDocumentTest, OneLandscapePictureAndNoPictures) {
  ResultDocument doc;
  const std::vector<std::string> png = pictures(1, 400, 300);
  ASSERT_FALSE(RVE_plato_FormCreate(doc, rtf, dir.path("a.docx"), &png, "A3A11").empty());
  ASSERT_TRUE(doc.pictures);
  EXPECT_EQ(doc.pictures->cellWidthPx, 1587 - 100);
  EXPECT_EQ(doc.pictures->cellHeightPx, 1115);
  EXPECT_EQ(docxShape(dir.path("a.docx")), "1 1 1 1 ПРОТОКОЛ РАСЧЕТА");
  EXPECT_EQ(
      vz::office::testing::runPython(dir, "import docx\ns = docx.Document('" + dir.path("a.docx") +
                                              "').sections[0]\nprint(round(s.page_width.mm), round(s.page_height.mm))"),
      "420 297");

  const std::vector<std::string> none;
  ASSERT_FALSE(RVE_plato_FormCreate(doc, rtf, dir.path("b.docx"), &none, "A4P11").empty());
  EXPECT_FALSE(doc.pictures);
  EXPECT_EQ(docxShape(dir.path("b.docx")), "0 0 0 0 ПРОТОКОЛ РАСЧЕТА");
  // A column digit 0 and an unknown page still give a document.
  ASSERT_FALSE(RVE_plato_FormCreate(doc, rtf, dir.path("c.docx"), &png, "A5P01").empty());
  EXPECT_EQ(doc.pictures->columns, 1);
  ASSERT_EQ(shown.texts.size(), 1u);
  EXPECT_EQ(shown.texts[0], "Error LaytOutStr: A5P01");
}

// The page of the document as an outside reader finds it: the layout's
// portrait page is written portrait, its landscape page landscape, each with
// its size in twentieths of a point (1440 an inch, from the inch sizes of
// the layouts: 8.2677 in -> 11905, 11.6929 in -> 16838, 16.535 in -> 23810).
// python-docx gives the orientation; the section's own attributes are read
// from the package by zipfile and ElementTree.
TEST_F(ResultDocumentTest, APortraitPageIsWrittenPortraitAndALandscapePageLandscape) {
  const struct {
    const char* layout;
    const char* page;  ///< python-docx's orientation, then w:w, w:h and w:orient (portrait when absent)
  } cases[] = {
      {"A4P11", "PORTRAIT 11905 16838 portrait"},
      {"A4A11", "LANDSCAPE 16838 11905 landscape"},
      {"A3P11", "PORTRAIT 16838 23810 portrait"},
      {"A3A11", "LANDSCAPE 23810 16838 landscape"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    ResultDocument doc;
    const std::string file = dir.path(std::string(c.layout) + ".docx");
    ASSERT_EQ(RVE_plato_FormCreate(doc, rtf, file, nullptr, c.layout), file);
    EXPECT_EQ(runPython(dir,
                        "import docx, zipfile, xml.etree.ElementTree as ET\n"
                        "from docx.enum.section import WD_ORIENT\n"
                        "W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'\n"
                        "s = docx.Document('" +
                            file +
                            "').sections[0]\n"
                            "x = ET.fromstring(zipfile.ZipFile('" +
                            file +
                            "').read('word/document.xml'))\n"
                            "p = x.find('.//' + W + 'sectPr/' + W + 'pgSz')\n"
                            "o = {WD_ORIENT.PORTRAIT: 'PORTRAIT', WD_ORIENT.LANDSCAPE: 'LANDSCAPE'}[s.orientation]\n"
                            "print(o, p.get(W + 'w'), p.get(W + 'h'), p.get(W + 'orient', 'portrait'))"),
              c.page);
  }
}

TEST_F(ResultDocumentTest, UnreadableReportOrPicturesGiveNoDocumentOrEmptyCells) {
  ResultDocument doc;
  std::ofstream(dir.path("bad.rtf")) << "not rtf";
  const std::vector<std::string> png = pictures(2);
  EXPECT_EQ(RVE_plato_FormCreate(doc, dir.path("bad.rtf"), dir.path("bad.docx"), &png, "A4P21"), "");
  EXPECT_FALSE(std::filesystem::exists(dir.path("bad.docx")));
  // A first picture that cannot be read: ratio 1 and a message; its cell stays empty.
  std::ofstream(dir.path("broken.png")) << "no png";
  const std::vector<std::string> mixed = {dir.path("broken.png"), png[0]};
  shown.texts.clear();
  ASSERT_FALSE(RVE_plato_FormCreate(doc, rtf, dir.path("m.docx"), &mixed, "A4P21").empty());
  EXPECT_EQ(doc.pictures->cellHeightPx, doc.pictures->cellWidthPx);
  EXPECT_TRUE(doc.pictures->cells[0].file.empty());
  EXPECT_EQ(shown.texts, std::vector<std::string>{"ERROR PNGFileName: " + dir.path("broken.png")});
  EXPECT_EQ(docxShape(dir.path("m.docx")), "1 1 2 1 ПРОТОКОЛ РАСЧЕТА");
}

TEST_F(ResultDocumentTest, OtherFormatsKeepTheTextAndThePictures) {
  ResultDocument doc;
  const std::vector<std::string> png = pictures(3);
  ASSERT_FALSE(RVE_plato_FormCreate(doc, rtf, dir.path("x.docx"), &png, "A4P21").empty());

  ASSERT_TRUE(Save_Result_Document(doc, dir.path("x.rtf"), DocSaveKind::Rtf));
  bool ok = false;
  const std::vector<office::RichLine> back = office::readRtf(readAll(dir.path("x.rtf")), &ok);
  ASSERT_TRUE(ok);
  ASSERT_GE(back.size(), 2u);
  EXPECT_EQ(back[0].text, "ПРОТОКОЛ РАСЧЕТА");
  EXPECT_EQ(back[0].color, 0x0000FFu);
  EXPECT_EQ(back[1].text, "строка {2} \\ три");
  const std::string rtfText = readAll(dir.path("x.rtf"));
  int pictures = 0;
  for (std::size_t at = rtfText.find("\\pngblip"); at != std::string::npos; at = rtfText.find("\\pngblip", at + 1))
    ++pictures;
  EXPECT_EQ(pictures, 3);

  ASSERT_TRUE(Save_Result_Document(doc, dir.path("x.txt"), DocSaveKind::Text));
  const std::string text = readAll(dir.path("x.txt"));
  EXPECT_EQ(vz::os::cp1251ToUtf8(text).rfind("ПРОТОКОЛ РАСЧЕТА\n", 0), 0u);
  EXPECT_NE(text.find(std::string(80, '-') + "\n[op1.png]\n"), std::string::npos);
  ASSERT_TRUE(Save_Result_Document(doc, dir.path("u.txt"), DocSaveKind::UnicodeText));
  EXPECT_EQ(vz::office::testing::runPython(
                dir, "print(open('" + dir.path("u.txt") + "', encoding='utf-16').read().splitlines()[0])"),
            "ПРОТОКОЛ РАСЧЕТА");
  for (DocSaveKind kind : {DocSaveKind::HtmlCss, DocSaveKind::HtmlSimple}) {
    ASSERT_TRUE(Save_Result_Document(doc, dir.path("x.html"), kind));
    EXPECT_EQ(vz::office::testing::runPython(
                  dir,
                  "import html.parser\nclass P(html.parser.HTMLParser):\n"
                  "  n = 0\n  def handle_starttag(self, t, a):\n"
                  "    if t == 'img' and dict(a)['src'].startswith('data:image/png;base64,'): P.n += 1\n"
                  "p = P()\np.feed(open('" +
                      dir.path("x.html") + "', encoding='utf-8').read())\nprint(P.n)"),
              "3");
  }
  EXPECT_FALSE(Save_Result_Document(doc, dir.path("p.rtf") + "/x.rtf", DocSaveKind::Rtf));
}

TEST_F(ResultDocumentTest, TheWidestReportLineFitsThePageWidth) {
  struct Case {
    const char* layout;
    std::size_t width;  ///< letters of the widest line
  };
  for (const Case& c : {Case{"A4P11", 132}, Case{"A4P11", 60}, Case{"A3A11", 132}, Case{"A4P11", 400}}) {
    const std::string line = " РЕЗУЛЬТАТЫ " + std::string(c.width - 12, '9');
    std::vector<office::RichLine> lines = office::plainRichLines({"ПРОТОКОЛ", line + "          "});
    lines[0].size = 12;
    std::ofstream(rtf, std::ios::binary | std::ios::trunc) << office::writeRtf(lines);
    ResultDocument doc;
    ASSERT_FALSE(RVE_plato_FormCreate(doc, rtf, dir.path("f.docx"), nullptr, c.layout).empty()) << c.layout;
    // The line's width in a fixed-width font (0.6 em a letter) against the text width between the margins.
    const double textPt = (doc.pageWidthIn - 2 * doc.marginIn) * 72;
    for (const DocParagraph& p : doc.paragraphs)
      for (const DocRun& r : p.runs) {
        if (c.width * 0.6 * REPORT_MIN_SIZE_PT <= textPt) {
          EXPECT_LE(c.width * 0.6 * r.sizePt, textPt) << c.layout << " " << c.width;
        }
        EXPECT_GE(r.sizePt, REPORT_MIN_SIZE_PT);
        // No smaller than needed: one point more would not fit, or the size is the report file's own.
        const int own = std::min(r.sizePt == 12 ? 12 : 10, std::max(office::RtfFittingSize(lines), 1));
        EXPECT_TRUE(c.width * 0.6 * (r.sizePt + 1) > textPt || r.sizePt >= std::min(own, 12))
            << c.layout << " " << r.sizePt;
      }
  }
}

// The sizes the document asks for, as the office program reads them (w:sz in
// half-points): the report's own, 12 points for its head and 10 for its line,
// while the widest line fits the page's text width at them; a wider line
// makes every size at most the largest at which it fits. The A4 portrait
// page has (8.2677 - 2 x 0.4) in x 72 = 537.67 pt of text, a letter of the
// fixed-width font is 0.601 em: 40 letters fit at 22.4 pt, 80 at
// 537.67 / 48.08 = 11.18 -> 11 pt, 132 at 537.67 / 79.33 = 6.78 -> 6 pt. The
// document the window saves as DOCX asks for the same.
TEST_F(ResultDocumentTest, TheDocumentAsksForTheReportsSizesInHalfPoints) {
  struct Case {
    std::size_t width;  ///< letters of the report's line
    const char* sizes;  ///< of the head, then of the line
  };
  for (const Case& c : {Case{40, "12|10"}, Case{80, "11|10"}, Case{132, "6|6"}}) {
    SCOPED_TRACE(c.width);
    // The report spelled by hand.
    std::ofstream(rtf, std::ios::binary | std::ios::trunc)
        << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}\n\\pard\\plain\\f0\\fs24 REPORT\\par\n"
           "\\pard\\plain\\f0\\fs20 "
        << std::string(c.width, '9') << "\\par\n}";
    ResultDocument doc;
    const std::string file = dir.path("s.docx");
    ASSERT_EQ(RVE_plato_FormCreate(doc, rtf, file, nullptr, "A4P11"), file);
    EXPECT_EQ(testing::docxRunSizes(dir, file), c.sizes);
    ASSERT_TRUE(Save_Result_Document(doc, dir.path("saved.docx"), DocSaveKind::Docx));
    EXPECT_EQ(testing::docxRunSizes(dir, dir.path("saved.docx")), c.sizes) << "saved from the window";
  }
}

}  // namespace
}  // namespace vz::runs
