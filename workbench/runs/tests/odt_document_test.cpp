#include "workbench/office/odt_document.h"

#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/office/odt_content.h"
#include "workbench/office/office_state.h"
#include "workbench/office/rtf_text.h"
#include "workbench/office/tests/office_test_support.h"
#include "workbench/office/zip_archive.h"
#include "workbench/runs/result_documents.h"
#include "workbench/runs/rezults_page_layout.h"
#include "workbench/runs/tests/png_test_support.h"

#include <gtest/gtest.h>

#include <regex>

namespace vz::runs {
namespace {

using testing::writeTestPng;
using vz::office::testing::RecordingPresenter;
using vz::office::testing::runPython;
using vz::office::testing::ScratchDir;

std::string pageStyles(const std::string& top = "2cm", const std::string& w = "21cm", const std::string& h = "29.7cm") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles "
         "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
         "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\">"
         "<office:automatic-styles><style:page-layout style:name=\"pm1\"><style:page-layout-properties "
         "fo:page-width=\"" +
         w + "\" fo:page-height=\"" + h + "\" fo:margin-top=\"" + top +
         "\" fo:margin-bottom=\"2cm\" fo:margin-left=\"2cm\" fo:margin-right=\"1cm\"/></style:page-layout>"
         "</office:automatic-styles></office:document-styles>\n";
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

class OdtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& f = vz::model::modelState().CURRENT_VORz_Files;
    saved = f;
    f.ProgramDir = VZ_BIN_DIR;
    f.EXTDir = std::string(VZ_SOURCE_DIR) + "/EXT/";
    f.WorkDir = dir.path("VORz.tmp/");
    office::resetOfficeState();
    office::officeState().ODT_MinImageSize = 5;
    Reset_PageAndPicturesLayout();
    for (const char* d : {"VORz.tmp", "w", "work"}) std::filesystem::create_directories(dir.path(d));
    rtf = dir.path("p.rtf");
    std::ofstream(rtf, std::ios::binary) << office::writeRtf(
        office::plainRichLines({"Протокол расчета", "a  b   c", "x & y <z>"}));
  }
  void TearDown() override {
    vz::model::modelState().CURRENT_VORz_Files = saved;
    Reset_PageAndPicturesLayout();
  }
  /// A template with no other page than `styles`; without styles none.
  std::string makeTemplate(const std::string& styles, bool withStyles = true) {
    std::vector<office::ZipEntry> e = {{"mimetype", "application/vnd.oasis.opendocument.text", true}};
    e.push_back(
        {"content.xml",
         office::readZipEntry(vz::model::modelState().CURRENT_VORz_Files.EXTDir + "VORTENA_portrait.odt", "content.xml")
             .value_or(""),
         false});
    if (withStyles) e.push_back({"styles.xml", styles, false});
    std::string t = dir.path("t.odt");
    EXPECT_TRUE(office::writeZipArchive(t, e));
    return t;
  }
  std::vector<std::string> pictures(int n, int w = 40, int h = 30) {
    std::vector<std::string> list;
    for (int i = 1; i <= n; ++i) {
      const std::string p = dir.path("op" + std::to_string(i) + ".png");
      writeTestPng(p, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
      list.push_back("Операция " + std::to_string(i) + "=" + p);
    }
    return list;
  }
  std::string content(const std::string& odt) { return office::readZipEntry(odt, "content.xml").value_or(""); }

  ScratchDir dir;
  vz::model::TVORz_Files saved;
  std::string rtf;
};

TEST_F(OdtTest, SixPicturesInTwoColumnsFillTheA4Page) {
  auto list = pictures(6);
  const std::string out = dir.path("p.odt");
  const std::int32_t r = office::Convert_RTF_and_PNGs_To_ODT(rtf, list, makeTemplate(pageStyles()),
                                                             vz::model::modelState().CURRENT_VORz_Files.EXTDir, 3, 2,
                                                             0.75, dir.path("work"), out);
  EXPECT_LT(r, office::ODT_CODE_STOP) << office::officeState().ODT_Messages;
  const std::string c = content(out);
  EXPECT_NE(c.find("style:column-width=\"8.9cm\""), std::string::npos);
  EXPECT_NE(c.find("style:row-height=\"7.4cm\""), std::string::npos);
  // The box is 5.55 × 7.4 cm; the pictures, 40 × 30 px, fill its width and
  // keep their proportions: 5.55 × 30 / 40 = 4.1625.
  EXPECT_EQ(count(c, "svg:width=\"5.55cm\""), 6);
  EXPECT_EQ(count(c, "svg:height=\"4.16cm\""), 6);
  EXPECT_EQ(count(c, "<table:table "), 3);
  EXPECT_EQ(count(c, "<draw:frame "), 6);
  // The report's text: blanks as text:s, the markup characters replaced.
  EXPECT_NE(c.find(">a<text:s text:c=\"2\"/>b<text:s text:c=\"3\"/>c</text:p>"), std::string::npos);
  EXPECT_NE(c.find(">x<text:s text:c=\"2\"/>and<text:s text:c=\"2\"/>y \"z\"</text:p>"), std::string::npos);

  const std::vector<std::string> names = office::zipEntryNames(out);
  const std::vector<std::string> expected = {"mimetype",         "content.xml",      "styles.xml",
                                             "settings.xml",     "meta.xml",         "META-INF/manifest.xml",
                                             "Pictures/op1.png", "Pictures/op2.png", "Pictures/op3.png",
                                             "Pictures/op4.png", "Pictures/op5.png", "Pictures/op6.png"};
  EXPECT_EQ(names, expected);
  // An outside reader: the package opens as a text document, "mimetype" is
  // its first entry and stored, and every picture is embedded.
  const std::string py =
      "import zipfile, odf.opendocument as o\n"
      "z = zipfile.ZipFile('" +
      out +
      "')\n"
      "i = z.infolist()[0]\n"
      "d = o.load('" +
      out +
      "')\n"
      "from odf import draw\n"
      "print(i.filename, i.compress_type, z.read('mimetype').decode(), len(d.getElementsByType(draw.Frame)))\n";
  EXPECT_EQ(vz::office::testing::runPython(dir, py), "mimetype 0 application/vnd.oasis.opendocument.text 6");
  // The template's parts do not stay behind in the temporary folder.
  EXPECT_FALSE(std::filesystem::exists(dir.path("work/content.xml")));
  EXPECT_FALSE(std::filesystem::exists(dir.path("work/styles.xml")));
}

// An image fills its frame: every frame has its picture's proportions and
// is as large as the box of the page allows (A4 portrait, one picture a
// page: 17.4 × 23.2 cm). An outside reader takes the frames from the
// document and the pixels from each embedded picture's header.
TEST_F(OdtTest, EveryFrameHasItsPicturesProportionsInsideThePagesBox) {
  struct Pixels {
    std::uint32_t w, h;
  };
  // The board's sketch, a tall and a square one, one of the box's own shape,
  // and a picture that is no PNG (its box stays).
  const Pixels sizes[] = {{1017, 870}, {300, 900}, {500, 500}, {750, 1000}};
  std::vector<std::string> list;
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    const std::string p = dir.path("sketch" + std::to_string(i) + ".png");
    writeTestPng(p, sizes[i].w, sizes[i].h);
    list.push_back("Операция " + std::to_string(i) + "=" + p);
  }
  const std::string notPng = dir.path("broken.png");
  std::ofstream(notPng) << "not a picture";
  list.push_back("Без размеров=" + notPng);
  const std::string out = dir.path("p.odt");
  ASSERT_LT(office::Convert_RTF_and_PNGs_To_ODT(rtf, list, makeTemplate(pageStyles()),
                                                vz::model::modelState().CURRENT_VORz_Files.EXTDir, 1, 1, 0.75,
                                                dir.path("work"), out),
            office::ODT_CODE_STOP)
      << office::officeState().ODT_Messages;
  const std::string py =
      "import zipfile, struct, odf.opendocument as o\n"
      "from odf import draw\n"
      "z = zipfile.ZipFile('" +
      out +
      "')\n"
      "d = o.load('" +
      out +
      "')\n"
      "cm = lambda v: float(v[:-2]) if v.endswith('cm') else None\n"
      "for f in d.getElementsByType(draw.Frame):\n"
      "  w, h = cm(f.getAttribute('width')), cm(f.getAttribute('height'))\n"
      "  head = z.read(f.getElementsByType(draw.Image)[0].getAttribute('href'))[:24]\n"
      "  if head[:8] != b'\\x89PNG\\r\\n\\x1a\\n':\n"
      "    print('no png', w, h); continue\n"
      "  pw, ph = struct.unpack('>II', head[16:24])\n"
      "  same = abs((w / h) / (pw / ph) - 1) < 0.002\n"
      "  inside = w <= 17.4 + 1e-9 and h <= 23.2 + 1e-9\n"
      "  touches = abs(w - 17.4) < 0.006 or abs(h - 23.2) < 0.006\n"
      "  print(pw, ph, same, inside, touches)\n";
  EXPECT_EQ(runPython(dir, py),
            "1017 870 True True True\n300 900 True True True\n500 500 True True True\n750 1000 True True True\n"
            "no png 17.4 23.2");
}

TEST_F(OdtTest, GridEdgeCases) {
  office::detail::OdtPageGeometry page;
  ASSERT_TRUE(office::detail::readOdtPageGeometry(pageStyles(), page));
  std::int32_t code = 0;
  // Five pictures in two columns: three table rows.
  office::detail::OdtPictureGrid g = office::detail::layoutOdtPictures(page, 5, 3, 2, 0.75, code);
  EXPECT_EQ(g.tableRows, 3);
  EXPECT_EQ(code, 0);
  // Columns too narrow for the smallest width: fewer columns and a warning.
  office::officeState().ODT_Messages.clear();
  g = office::detail::layoutOdtPictures(page, 9, 1, 9, 0.75, code);
  EXPECT_EQ(g.columns, 4);  // round(17.8 / 5)
  EXPECT_DOUBLE_EQ(g.columnWidth, 4.45);
  EXPECT_EQ(code, office::ODT_CODE_REPLACED);
  EXPECT_NE(office::officeState().ODT_Messages.find("new Columns count :4"), std::string::npos);
  // No pictures: one row per sheet.
  code = 0;
  g = office::detail::layoutOdtPictures(page, 0, 3, 2, 0.75, code);
  EXPECT_EQ(g.rowsOnPage, 1);
  EXPECT_EQ(g.tableRows, 0);
  // Units come from the top margin.
  ASSERT_TRUE(office::detail::readOdtPageGeometry(pageStyles("1.5cm"), page));
  EXPECT_EQ(page.unit, "cm");
  EXPECT_DOUBLE_EQ(page.marginTop, 1.5);
  ASSERT_TRUE(office::detail::readOdtPageGeometry(pageStyles("0.7874in"), page));
  EXPECT_EQ(page.unit, "in");
  EXPECT_DOUBLE_EQ(page.marginTop, 0.7874);
  EXPECT_FALSE(office::detail::readOdtPageGeometry(pageStyles("12345.678cm"), page));
  EXPECT_FALSE(office::detail::readOdtPageGeometry(pageStyles("abcm"), page));
}

TEST_F(OdtTest, CaptionsEscapedAndPictureNamesKeptApart) {
  const std::string a = dir.path("Op.png");
  const std::string b = dir.path("op.PNG");
  writeTestPng(a, 10, 10);
  writeTestPng(b, 10, 10);
  std::vector<std::string> list = {"A<1> & \"B\"=" + a, "второй=" + b};
  const std::string out = dir.path("p.odt");
  const std::int32_t r = office::Convert_RTF_and_PNGs_To_ODT(rtf, list, makeTemplate(pageStyles()),
                                                             vz::model::modelState().CURRENT_VORz_Files.EXTDir, 1, 2,
                                                             0.75, dir.path("w"), out);
  EXPECT_LT(r, office::ODT_CODE_STOP) << office::officeState().ODT_Messages;
  const std::string c = content(out);
  EXPECT_NE(c.find(">A&lt;1&gt; &amp; &quot;B&quot;</text:p>"), std::string::npos);
  EXPECT_NE(c.find("xlink:href=\"Pictures/op.png\""), std::string::npos);
  EXPECT_NE(c.find("xlink:href=\"Pictures/op_2.png\""), std::string::npos);
  const std::string manifest = office::readZipEntry(out, "META-INF/manifest.xml").value_or("");
  EXPECT_NE(manifest.find("\"Pictures/op_2.png\" manifest:media-type=\"image/png\""), std::string::npos);
  EXPECT_EQ(office::readZipEntry(out, "Pictures/op_2.png").value_or("").size(), std::filesystem::file_size(b));
  EXPECT_EQ(vz::office::testing::runPython(dir, "import odf.opendocument as o\no.load('" + out + "')\nprint('ok')"),
            "ok");
}

TEST_F(OdtTest, FailuresAndFallbacks) {
  const std::string ext = vz::model::modelState().CURRENT_VORz_Files.EXTDir;
  const std::string out = dir.path("p.odt");
  std::vector<std::string> none;
  // No RTF: nothing written.
  EXPECT_EQ(office::Convert_RTF_and_PNGs_To_ODT(dir.path("no.rtf"), none, makeTemplate(pageStyles()), ext, 1, 1, 0.75,
                                                dir.path("w"), out),
            office::ODT_CODE_STOP);
  EXPECT_FALSE(std::filesystem::exists(out));
  // Not an RTF file.
  std::ofstream(dir.path("bad.rtf")) << "plain text";
  EXPECT_EQ(office::Convert_RTF_and_PNGs_To_ODT(dir.path("bad.rtf"), none, makeTemplate(pageStyles()), ext, 1, 1, 0.75,
                                                dir.path("w"), out),
            office::ODT_CODE_UNREADABLE);
  // Missing pictures: a document without a picture table, 1 + 1.
  std::vector<std::string> gone = {"a=" + dir.path("gone1.png"), "b=" + dir.path("gone2.png")};
  EXPECT_EQ(
      office::Convert_RTF_and_PNGs_To_ODT(rtf, gone, makeTemplate(pageStyles()), ext, 1, 1, 0.75, dir.path("w"), out),
      2);
  EXPECT_TRUE(gone.empty());
  EXPECT_EQ(count(office::officeState().ODT_Messages, "Image file is not exists, link will be deleted: "), 2);
  EXPECT_EQ(count(content(out), "<table:table "), 0);
  // A missing template: the program's default.odt, one warning.
  auto list = pictures(1);
  EXPECT_EQ(office::Convert_RTF_and_PNGs_To_ODT(rtf, list, dir.path("none.odt"), ext, 1, 1, 0.75, dir.path("w"), out),
            1);
  EXPECT_EQ(count(office::officeState().ODT_Messages, "\n"), 1);
  EXPECT_NE(office::officeState().ODT_Messages.find("try to use integrated template"), std::string::npos);
  // A template without styles.xml: no document, the old one stays whole.
  const auto before = office::readZipEntry(out, "content.xml");
  const std::int32_t r =
      office::Convert_RTF_and_PNGs_To_ODT(rtf, list, makeTemplate("", false), ext, 1, 1, 0.75, dir.path("w"), out);
  EXPECT_GE(r, office::ODT_CODE_NOT_WRITTEN);
  EXPECT_EQ(office::readZipEntry(out, "content.xml"), before);
  // An output folder that cannot be made: the temporary folder takes the file.
  std::ofstream(dir.path("file")) << "x";
  const std::int32_t moved = office::Convert_RTF_and_PNGs_To_ODT(rtf, list, makeTemplate(pageStyles()), ext, 1, 1, 0.75,
                                                                 dir.path("w"), dir.path("file/sub/p.odt"));
  EXPECT_EQ(moved, office::ODT_CODE_FALLBACK);
  EXPECT_TRUE(std::filesystem::exists(dir.path("w/p.odt")));
  // The same with a temporary folder not made yet: it is made and takes the file.
  const std::int32_t made = office::Convert_RTF_and_PNGs_To_ODT(rtf, list, makeTemplate(pageStyles()), ext, 1, 1, 0.75,
                                                                dir.path("w2/deeper"), dir.path("file/sub/p.odt"));
  EXPECT_EQ(made, office::ODT_CODE_FALLBACK) << office::officeState().ODT_Messages;
  EXPECT_TRUE(std::filesystem::exists(dir.path("w2/deeper/p.odt")));
}

// The result document keeps its pictures at least 5 cm wide: five columns
// asked of an A4 portrait page (about 18 cm inside its margins) would be
// some 3.6 cm, so the page takes round(18 / 5) = 4 columns.
TEST_F(OdtTest, ResultPicturesAreAtLeastFiveCentimetresWide) {
  vz::office::testing::RecordingPresenter shown;
  vz::os::ScopedDialogPresenter scope(shown);
  vz::model::Init_Options_At_Program_Start();
  office::resetOfficeState();
  vz::model::Set_Option_Value(vz::model::modelState().OPT_IND_PAGEANDPICTURESLAYOUT, "A4P52");
  auto list = pictures(4);
  const std::string out = dir.path("p.odt");
  Make_ODT_Rezult_File_From_RTF_and_PNGs(rtf, out, &list);
  vz::model::Set_Option_Value(vz::model::modelState().OPT_IND_PAGEANDPICTURESLAYOUT, "A4P11");
  const std::string c = content(out);
  EXPECT_EQ(count(c, "<table:table-column "), 4);
  EXPECT_NE(office::officeState().ODT_Messages.find("Columns width can not be lower than 5 cm"), std::string::npos)
      << office::officeState().ODT_Messages;
}

TEST_F(OdtTest, BatchDocumentTakesTheProjectLayout) {
  vz::office::testing::RecordingPresenter shown;
  vz::os::ScopedDialogPresenter scope(shown);
  vz::model::Init_Options_At_Program_Start();
  vz::model::Set_Option_Value(vz::model::modelState().OPT_IND_PAGEANDPICTURESLAYOUT, "A3A32");
  auto list = pictures(7);
  const std::string out = dir.path("p.odt");
  EXPECT_EQ(Make_ODT_Rezult_File_From_RTF_and_PNGs(rtf, out, &list), 0) << office::officeState().ODT_Messages;
  vz::model::Set_Option_Value(vz::model::modelState().OPT_IND_PAGEANDPICTURESLAYOUT, "A4P11");
  EXPECT_TRUE(shown.texts.empty());
  // The landscape template: 29.7 × 21 cm, left 2, right 1 → 26.5 cm in 3 columns.
  const std::string c = content(out);
  EXPECT_NE(c.find("style:column-width=\"8.83cm\""), std::string::npos);
  EXPECT_EQ(count(c, "<table:table "), 3);
  EXPECT_EQ(count(c, "<table:table-column "), 9);
  // A frame of aspect 4/3.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(c, m, std::regex("svg:width=\"([0-9.]+)cm\" svg:height=\"([0-9.]+)cm\"")));
  EXPECT_NEAR(std::stod(m[1]) / std::stod(m[2]), 4.0 / 3.0, 0.01);

  // Without a picture list: the default template, the message shown.
  shown.texts.clear();
  EXPECT_EQ(Make_ODT_Rezult_File_From_RTF_and_PNGs(rtf, out, nullptr), 2);
  ASSERT_EQ(shown.texts.size(), 1u);
  EXPECT_NE(shown.texts[0].find("try to use integrated template"), std::string::npos);
  EXPECT_EQ(count(content(out), "<table:table "), 0);

  // A layout option not given or not loaded: the default layout, A4
  // portrait, one picture a page.
  for (const char* unset : {"", "*"}) {
    vz::model::Set_Option_Value(vz::model::modelState().OPT_IND_PAGEANDPICTURESLAYOUT, unset);
    Reset_PageAndPicturesLayout();
    SetPageAndPicturesLayOutStr("A3A32");
    auto one = pictures(1);
    Make_ODT_Rezult_File_From_RTF_and_PNGs(rtf, out, &one);
    EXPECT_EQ(GetPageAndPicturesLayOutStr(), "A4P11") << "option \"" << unset << "\"";
  }
  vz::model::Set_Option_Value(vz::model::modelState().OPT_IND_PAGEANDPICTURESLAYOUT, "A4P11");

  // No RTF file: nothing is written, and both the reason and "not saved" are shown.
  shown.texts.clear();
  EXPECT_EQ(Make_ODT_Rezult_File_From_RTF_and_PNGs(dir.path("none.rtf"), dir.path("n.odt"), nullptr),
            office::ODT_CODE_STOP);
  EXPECT_FALSE(std::filesystem::exists(dir.path("n.odt")));
  ASSERT_EQ(shown.texts.size(), 2u);
  EXPECT_NE(shown.texts[0].find("RTF file  :" + dir.path("none.rtf") + "  is not exists"), std::string::npos);
  EXPECT_EQ(shown.texts[1], "not saved");
}

TEST_F(OdtTest, OfficeProgramConvertsTheDocumentWhereInstalled) {
  std::string office;
  for (const char* c : {"/usr/bin/soffice", "/usr/bin/libreoffice", "/usr/local/bin/soffice"})
    if (std::filesystem::exists(c)) office = c;
  if (office.empty()) GTEST_SKIP() << "LibreOffice is not installed: the ODT is not converted to PDF";
  auto list = pictures(4);
  const std::string out = dir.path("p.odt");
  ASSERT_LT(office::Convert_RTF_and_PNGs_To_ODT(
                rtf, list, vz::model::modelState().CURRENT_VORz_Files.EXTDir + "VORTENA_portrait.odt",
                vz::model::modelState().CURRENT_VORz_Files.EXTDir, 2, 2, 0.75, dir.path("w"), out),
            office::ODT_CODE_STOP);
  // A profile of its own: office programs started at once by other tests
  // would otherwise share the user's profile and refuse to start.
  const std::string cmd = office + " -env:UserInstallation=file://" + dir.path("lo-profile") +
                          " --headless --convert-to pdf --outdir '" + dir.path("pdf") + "' '" + out +
                          "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_TRUE(std::filesystem::exists(dir.path("pdf/p.pdf")));
}

}  // namespace
}  // namespace vz::runs
