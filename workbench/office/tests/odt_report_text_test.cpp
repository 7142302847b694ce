// The report's text in the document's content: every character XML treats
// specially reaches content.xml as well-formed XML, with the text the
// document's replacements leave ("<", ">", "«" and "»" as a double quote,
// "&" as " and ", control characters but the tab as blanks). The judge is
// Python's own XML parser reading the written file.

#include "workbench/office/document_files.h"
#include "workbench/office/odt_content.h"
#include "workbench/office/office_state.h"
#include "workbench/office/tests/office_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace vz::office {
namespace {

using testing::runPython;
using testing::ScratchDir;

const char* const kStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles "
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\">"
    "<office:automatic-styles><style:page-layout style:name=\"pm1\"><style:page-layout-properties "
    "fo:page-width=\"21cm\" fo:page-height=\"29.7cm\" fo:margin-top=\"2cm\" fo:margin-bottom=\"2cm\" "
    "fo:margin-left=\"2cm\" fo:margin-right=\"1cm\"/></style:page-layout>"
    "</office:automatic-styles></office:document-styles>\n";

// Prints, one per line as a Python literal, the text of every report
// paragraph (a run of n blanks written as text:s counts as n blanks), then
// the captions of the picture table.
const char* const kJudge = R"(import xml.dom.minidom as m
TEXT = 'urn:oasis:names:tc:opendocument:xmlns:text:1.0'
doc = m.parse(CONTENT)
def text(node):
    out = ''
    for c in node.childNodes:
        if c.nodeType == c.TEXT_NODE:
            out += c.data
        elif c.namespaceURI == TEXT and c.localName == 's':
            out += ' ' * int(c.getAttributeNS(TEXT, 'c') or '1')
        else:
            out += text(c)
    return out
for p in doc.getElementsByTagNameNS(TEXT, 'p'):
    if p.getAttributeNS(TEXT, 'style-name') == 'VORTENATEXT':
        print(ascii(text(p)))
)";

std::string pyLiteral(const std::string& utf8) {
  // What Python's ascii() prints for the text, worked out here from the
  // UTF-8 bytes: printable ASCII as it is, the rest as escapes.
  std::string out = "'";
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned cp = static_cast<unsigned char>(utf8[i]);
    std::size_t n = 1;
    if (cp >= 0xF0) cp &= 0x07, n = 4;
    else if (cp >= 0xE0) cp &= 0x0F, n = 3;
    else if (cp >= 0xC0) cp &= 0x1F, n = 2;
    for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += n;
    char buf[16];
    if (cp == '\'' || cp == '\\') out += '\\', out += static_cast<char>(cp);
    else if (cp == '\t') out += "\\t";
    else if (cp >= 0x20 && cp < 0x7F) out += static_cast<char>(cp);
    else if (cp < 0x100) std::snprintf(buf, sizeof buf, "\\x%02x", cp), out += buf;
    else if (cp < 0x10000) std::snprintf(buf, sizeof buf, "\\u%04x", cp), out += buf;
    else std::snprintf(buf, sizeof buf, "\\U%08x", cp), out += buf;
  }
  return out + "'";
}

TEST(OdtReportText, EverySpecialCharacterReachesTheContentAsWellFormedXml) {
  struct Case {
    std::string line, expected;
  };
  const std::vector<Case> cases = {
      {"D30 < D31 > D29", "D30 \" D31 \" D29"},
      {"<text:p>", "\"text:p\""},
      {"</office:text>", "\"/office:text\""},
      {"A & B && C", "A  and  B  and  and  C"},
      {"&amp; &lt; &#38;", " and amp;  and lt;  and #38;"},
      {"\"кавычки\" и 'апостроф'", "\"кавычки\" и 'апостроф'"},
      {"«ёлочки»", "\"ёлочки\""},
      {"]]> <![CDATA[x]]>", "]]\" \"![CDATA[x]]\""},
      {"tab\there", "tab\there"},
      {"ctl\x01\x02\x1b\x0b\x0c\x7f.", "ctl     \x7f."},
      {"   три   пробела", "   три   пробела"},
      {"<?xml version=\"1.0\"?>", "\"?xml version=\"1.0\"?\""},
  };
  ScratchDir dir;
  resetOfficeState();
  officeState().ODT_MinImageSize = 5;
  std::ofstream(dir.path("styles.xml"), std::ios::binary) << kStyles;
  std::vector<std::string> lines;
  for (const Case& c : cases) lines.push_back(c.line);
  const std::int32_t r = Make_ODT_Content_Styles_and_Manifest_XML(lines, {}, 1, 1, dir.dir(), dir.path("content.xml"),
                                                                  0.75, dir.path("manifest.xml"));
  ASSERT_LE(r, ODT_LAST_GOOD_RESULT) << officeState().ODT_Messages;

  const std::string printed = runPython(dir, "CONTENT = '" + dir.path("content.xml") + "'\n" + kJudge);
  std::istringstream in(printed);
  std::vector<std::string> got;
  for (std::string l; std::getline(in, l);) got.push_back(l);
  // The report's lines, then the blank paragraph in front of the pictures.
  ASSERT_EQ(got.size(), cases.size() + 1) << printed;
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(got[i], pyLiteral(cases[i].expected)) << cases[i].line;
}

// A picture grid needs a row and a column a page: fewer are set to one, and
// the document says so and counts the replacement in its result.
TEST(OdtPictureGrid, FewerThanOneRowOrColumnIsSetToOne) {
  struct Case {
    std::int32_t rows, columns;
    std::int32_t replaced;
    std::vector<std::string> said;
  };
  const std::string rowsText = "Rows count can not be lower than 1, set to 1";
  const std::string columnsText = "Columns count can not be lower than 1, set to 1";
  const Case cases[] = {
      {1, 1, 0, {}},
      {0, 1, 1, {rowsText}},
      {-3, 2, 1, {rowsText}},
      {2, 0, 1, {columnsText}},
      {0, 0, 2, {rowsText, columnsText}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
    ScratchDir dir;
    resetOfficeState();
    officeState().ODT_MinImageSize = 5;
    std::ofstream(dir.path("styles.xml"), std::ios::binary) << kStyles;
    std::vector<std::string> lines{"Отчет"};
    const std::int32_t r = Make_ODT_Content_Styles_and_Manifest_XML(
        lines, {}, c.rows, c.columns, dir.dir(), dir.path("content.xml"), 0.75, dir.path("manifest.xml"));
    EXPECT_EQ(r / ODT_CODE_REPLACED, c.replaced) << officeState().ODT_Messages;
    for (const std::string& t : {rowsText, columnsText}) {
      const bool expected = std::find(c.said.begin(), c.said.end(), t) != c.said.end();
      EXPECT_EQ(officeState().ODT_Messages.find(t) != std::string::npos, expected) << t;
    }
  }
}

// A part of the package goes whole or not at all. The disk that takes no
// byte is /dev/full, reached through a link in the scratch folder (the
// failed part is removed: the link goes, never the device): a short part
// fails only when its buffer is flushed at the close, a long one already in
// the write. Either is a failure with the disk's reason, and no file stays.
TEST(OdtPartFile, APartTheDiskCannotTakeIsAFailureWithItsReason) {
  ScratchDir dir;
  const std::string good = dir.path("content.xml");
  std::string error;
  ASSERT_TRUE(writeOdtPartFile(good, "<x/>", &error)) << error;
  std::ifstream in(good, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "<x/>");
  for (const std::size_t size : {std::size_t{4}, std::size_t{1} << 20}) {
    const std::string full = dir.path("full.xml");
    std::filesystem::create_symlink("/dev/full", full);
    error.clear();
    EXPECT_FALSE(writeOdtPartFile(full, std::string(size, 'x'), &error)) << size;
    EXPECT_EQ(error, "файл " + full + " не записан: нет места на диске") << size;
    EXPECT_FALSE(std::filesystem::is_symlink(full)) << size;
    ASSERT_TRUE(std::filesystem::exists("/dev/full"));
  }
}

}  // namespace
}  // namespace vz::office
