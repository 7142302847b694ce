// content.xml and the manifest of an ODT result document.
#include "workbench/model/number_text.h"
#include "workbench/office/document_files.h"
#include "workbench/office/docx_package.h"
#include "workbench/office/odt_content.h"
#include "workbench/office/office_state.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

namespace vz::office {

namespace {

using detail::OdtPageGeometry;
using detail::OdtPictureGrid;
using vz::model::FloatToStrVOR;

// Stands in for the template's content.xml when that file does not exist. It must keep the opening
// tags of the font and style sections and the closing office:text tag in this plain form, because
// the generated parts are inserted at those tags.
const char* const kSkeleton[] = {
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>",
    "<office:document-content xmlns:anim=\"urn:oasis:names:tc:opendocument:xmlns:animation:1.0\" "
    "xmlns:chart=\"urn:oasis:names:tc:opendocument:xmlns:chart:1.0\" "
    "xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\" "
    "xmlns:db=\"urn:oasis:names:tc:opendocument:xmlns:database:1.0\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
    "xmlns:dr3d=\"urn:oasis:names:tc:opendocument:xmlns:dr3d:1.0\" "
    "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "xmlns:form=\"urn:oasis:names:tc:opendocument:xmlns:form:1.0\" xmlns:grddl=\"http://www.w3.org/2003/g/data-view#\" "
    "xmlns:math=\"http://www.w3.org/1998/Math/MathML\" xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" "
    "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" "
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\" "
    "xmlns:script=\"urn:oasis:names:tc:opendocument:xmlns:script:1.0\" "
    "xmlns:smil=\"urn:oasis:names:tc:opendocument:xmlns:smil-compatible:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" xmlns:xforms=\"http://www.w3.org/2002/xforms\" "
    "xmlns:xhtml=\"http://www.w3.org/1999/xhtml\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
    "office:version=\"1.2\">",
    "<office:font-face-decls>",
    "</office:font-face-decls>",
    "<office:automatic-styles>",
    "</office:automatic-styles>",
    "<office:body>",
    "<office:text text:use-soft-page-breaks=\"true\">",
    "</office:text>",
    "</office:body>",
    "</office:document-content>",
};

std::string num(double v) { return FloatToStrVOR(v, "#.##"); }

// Ends each line with a line feed, the last one included. The cause of a failure goes to
// noteOdtWriteFailure; the caller adds its own message and code.
bool writeLines(const std::string& file, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + '\n';
  std::string error;
  if (writeOdtPartFile(file, text, &error)) return true;
  noteOdtWriteFailure(error);
  return false;
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
void replaceAll(std::string& s, std::string_view from, std::string_view to) {
  // The search goes on behind the inserted text, so a replacement that contains `from` is not
  // replaced again.
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}
#pragma GCC diagnostic pop

/// Replaces every `tag` (letter case ignored) by `with`.
void replaceTagNoCase(std::string& s, std::string_view tag, const std::string& with) {
  auto lower = [](std::string t) {
    for (char& c : t)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return t;
  };
  // The search runs on a lower-case copy, while the text keeps its own case. Only ASCII letters
  // are lowered, so byte positions agree in both strings.
  const std::string needle = lower(std::string(tag));
  std::string low = lower(s);
  // `with` may contain the tag itself, as all three callers' texts do, so the search resumes
  // behind it. Example: putting "<b>12" for "<b>" in "A<B>" gives "A<b>12", and the next search
  // starts at 6.
  for (std::size_t at = low.find(needle); at != std::string::npos; at = low.find(needle, at + with.size())) {
    s.replace(at, needle.size(), with);
    // The copy gets blanks of the same length as the inserted text. That keeps later positions
    // valid in both strings and leaves nothing there to match.
    low.replace(at, needle.size(), std::string(with.size(), ' '));
  }
}

/// The report text holds no character that XML would need escaped.
void cleanLines(std::vector<std::string>& lines) {
  // Changes the caller's lines in place. body() puts them into the XML without escaping, so this
  // has to run first. "A&B" becomes "A and B", and both kinds of brackets become plain double
  // quotes, which are allowed in element text.
  for (std::string& l : lines) {
    replaceAll(l, "<", "\"");
    replaceAll(l, ">", "\"");
    replaceAll(l, "«", "\"");
    replaceAll(l, "»", "\"");
    replaceAll(l, "&", " and ");
  }
}

/// One markup item per line.
std::vector<std::string> splitMarkup(std::vector<std::string> lines) {
  // First pass: cut before each '<' that does not start the line. The rest becomes the next line
  // and is examined in its turn, so afterwards a '<' can stand only at the start of a line.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t lt = lines[i].find('<', 1);
    if (lt == std::string::npos) continue;
    std::string rest = lines[i].substr(lt);
    lines[i].erase(lt);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(rest));
  }
  // Second pass: cut behind the first '>' when text follows, then step over that text. For
  // "<a>hi</a>" the first pass leaves "<a>hi" and "</a>", and this one gives "<a>", "hi" and
  // "</a>".
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t gt = lines[i].find('>');
    if (gt == std::string::npos || gt + 1 >= lines[i].size()) continue;
    std::string rest = lines[i].substr(gt + 1);
    lines[i].erase(gt + 1);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(rest));
    ++i;
  }
  return lines;
}

// Defines the style names that body() and pictureTables() refer to, so rename them in step. Sizes
// taken from the grid carry the template's unit; the fixed ones name their own. The parent style
// "Обычный" is only referred to here and has to come from the template's styles.
std::string automaticStyles(const OdtPictureGrid& g, const std::string& unit) {
  const std::string size = std::to_string(officeState().ODT_FontSize) + "pt";
  std::string s;
  s += "<style:style style:name=\"VORTENATEXT\" style:parent-style-name=\"Обычный\" style:family=\"paragraph\">"
       "<style:paragraph-properties fo:margin-left=\"0in\" style:text-autospace=\"none\"/>"
       "<style:text-properties style:font-name=\"" +
       xmlEscape(officeState().ODT_FontName) + "\" style:font-name-complex=\"" + xmlEscape(officeState().ODT_FontName) +
       "\" fo:color=\"#000000\" fo:font-size=\"" + size + "\" style:font-size-asian=\"" + size +
       "\" style:font-size-complex=\"" + size + "\"/></style:style>";
  // The table is exactly as wide as its columns together. Forbidding breaks between rows keeps a
  // caption on the same page as its picture.
  s += "<style:style style:name=\"Table1\" style:family=\"table\"><style:table-properties "
       "style:may-break-between-rows=\"false\" style:width=\"" +
       num(g.columns * g.columnWidth) + unit + "\" fo:margin-left=\"0in\" table:align=\"center\"/></style:style>";
  s += "<style:style style:name=\"TableColumn1\" style:family=\"table-column\"><style:table-column-properties "
       "style:column-width=\"" +
       num(g.columnWidth) + unit + "\" style:use-optimal-column-width=\"false\"/></style:style>";
  // Style of the picture row, with the height that layoutOdtPictures worked out so that the wanted
  // number of rows fills a page.
  s += "<style:style style:name=\"TableRow2\" style:family=\"table-row\"><style:table-row-properties "
       "style:row-height=\"" +
       num(g.rowHeight) + unit +
       "\" style:use-optimal-row-height=\"false\" fo:keep-together=\"always\"/></style:style>";
  // Style of the caption row. On a page measured in centimetres its 0.5cm is the 0.5 per row that
  // layoutOdtPictures subtracts, so change both together.
  s += "<style:style style:name=\"TableRow1\" style:family=\"table-row\"><style:table-row-properties "
       "style:row-height=\"0.5cm\" style:use-optimal-row-height=\"false\"/></style:style>";
  s += "<style:style style:name=\"TableCell1\" style:family=\"table-cell\"><style:table-cell-properties "
       "fo:border=\"none\" style:writing-mode=\"lr-tb\" fo:padding-top=\"0in\" fo:padding-left=\"0cm\" "
       "fo:padding-bottom=\"0cm\" fo:padding-right=\"0cm\"/></style:style>";
  s += "<style:style style:family=\"graphic\" style:name=\"a1\" style:parent-style-name=\"Graphics\">"
       "<style:graphic-properties fo:border=\"0.01042in none\" fo:background-color=\"transparent\" "
       "fo:clip=\"rect(0in, 0in, 0in, 0in)\"/></style:style>";
  return s;
}

// The declared name must equal the style:font-name in the VORTENATEXT style; both are the escaped
// ODT_FontName.
std::string fontFace() {
  const std::string f = xmlEscape(officeState().ODT_FontName);
  return "<style:font-face style:name=\"" + f + "\" svg:font-family=\"" + f +
         "\" style:font-family-generic=\"modern\" style:font-pitch=\"fixed\" svg:panose-1=\"2 7 3 9 2 2 5 2 4 4\"/>";
}

/// The pixel width and height of a PNG file from its header; nothing when
/// the file is no PNG.
std::optional<std::pair<std::uint32_t, std::uint32_t>> pngPixels(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  // These 24 bytes reach just to the end of the height: 8 of signature, 4 of chunk length, the
  // name IHDR at 12, the width at 16 and the height at 20. A shorter file fails the read and
  // counts as no PNG.
  unsigned char head[24] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
  static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!std::equal(std::begin(kSignature), std::end(kSignature), head) ||
      std::string_view(reinterpret_cast<const char*>(head + 12), 4) != "IHDR")
    return std::nullopt;
  // PNG numbers are stored with the high byte first: 00 00 02 80 is 640. Each byte is widened to
  // unsigned before the shift, because shifting a promoted int by 24 could reach the sign bit.
  const auto be32 = [&](int at) {
    return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) | (std::uint32_t{head[at + 2]} << 8) |
           std::uint32_t{head[at + 3]};
  };
  const std::uint32_t w = be32(16), h = be32(20);
  // A zero height would make frameForPicture divide by zero, so such a header counts as
  // unreadable.
  if (w == 0 || h == 0) return std::nullopt;
  return std::pair{w, h};
}

/// An image fills its frame: a frame of the page's proportions would stretch
/// a sketch of other proportions (a circle drawn as an ellipse). The frame
/// takes the picture's own proportions, as large as fits in the box the page
/// gives; a picture whose size cannot be read keeps the box.
std::pair<double, double> frameForPicture(const std::string& file, double boxWidth, double boxHeight) {
  const auto px = pngPixels(file);
  if (!px || boxWidth <= 0 || boxHeight <= 0) return {boxWidth, boxHeight};
  const double pictureAspect = static_cast<double>(px->first) / static_cast<double>(px->second);
  // A picture wider than the box in proportion takes the full width, any other the full height. In
  // a box of 8 x 6, a picture of 800 x 400 gets 8 x 4 and one of 300 x 600 gets 3 x 6.
  if (pictureAspect >= boxWidth / boxHeight) return {boxWidth, detail::round2(boxWidth / pictureAspect)};
  return {detail::round2(boxHeight * pictureAspect), boxHeight};
}

// Makes one table per grid row, with a row of captions above a row of pictures. `archiveNames`
// runs parallel to `pictures`, so index k must mean the same picture in both. The rows per page
// are not counted here; they follow from the row height in the TableRow2 style.
std::string pictureTables(const std::vector<std::string>& pictures, const std::vector<std::string>& archiveNames,
                          const OdtPictureGrid& g, const std::string& unit) {
  std::string s;
  std::size_t next = 0;
  for (std::int32_t r = 1; r <= g.tableRows; ++r) {
    const std::size_t first = next;
    // The last row may be short: 5 pictures in 2 columns give rows of 2, 2 and 1. All columns are
    // still declared there, so a single picture keeps its normal column width.
    const std::size_t last = std::min(pictures.size(), first + static_cast<std::size_t>(g.columns));
    next = last;
    s += "<table:table table:style-name=\"Table1\"><table:table-columns>";
    for (std::int32_t c = 0; c < g.columns; ++c) s += "<table:table-column table:style-name=\"TableColumn1\"/>";
    s += "</table:table-columns><table:table-row table:style-name=\"TableRow1\">";
    for (std::size_t k = first; k < last; ++k)
      s += "<table:table-cell table:style-name=\"TableCell1\"><text:p text:style-name=\"VORTENATEXT\">" +
           xmlEscape(pictureCaption(pictures[k])) + "</text:p></table:table-cell>";
    s += "</table:table-row><text:soft-page-break/><table:table-row table:style-name=\"TableRow2\">";
    for (std::size_t k = first; k < last; ++k) {
      // The picture file is read through the path in its entry, while the markup below links to
      // the name inside the package.
      const auto [width, height] = frameForPicture(picturePath(pictures[k]), g.frameWidth, g.frameHeight);
      s += "<table:table-cell table:style-name=\"TableCell1\"><text:p text:style-name=\"Обычный\">"
           "<draw:frame draw:style-name=\"a1\" draw:name=\"Image" +
           std::to_string(r) + "\" text:anchor-type=\"as-char\" svg:x=\"0in\" svg:y=\"0in\" svg:width=\"" + num(width) +
           unit + "\" svg:height=\"" + num(height) + unit +
           "\" style:rel-width=\"scale\" style:rel-height=\"scale\"><draw:image xlink:href=\"" +
           xmlEscape(archiveNames[k]) +
           "\" xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\"/><svg:title/><svg:desc/>"
           "</draw:frame></text:p></table:table-cell>";
    }
    s += "</table:table-row><text:soft-page-break/></table:table>\n";
  }
  return s;
}

// Returns the text that replaces the closing office:text tag, so the report and the tables land
// behind whatever the template already holds. The lines must have been through cleanLines.
std::string body(const std::vector<std::string>& lines, const std::vector<std::string>& pictures,
                 const OdtPictureGrid& g, const std::string& unit, std::int32_t& code) {
  std::string s;
  // Works on a copy, because trailing blanks and control characters are cut off. A line of nothing
  // else becomes an empty paragraph and so keeps its place in the report.
  for (std::string l : lines) {
    while (!l.empty() && static_cast<unsigned char>(l.back()) < 33) l.pop_back();
    s += "<text:p text:style-name=\"VORTENATEXT\">" + detail::odtParagraphText(l) + "</text:p>\n";
  }
  // An empty report is no failure: the tables still follow, and the added 10 stays far below
  // ODT_LAST_GOOD_RESULT.
  if (lines.empty()) {
    AddODTMessage(ODT_MSG_WARNING, "Source text is empty");
    code += ODT_CODE_STYLE_NOTE;
  }
  // One blank paragraph separates the report from the first table.
  s += "<text:p text:style-name=\"VORTENATEXT\"> </text:p>\n";
  s += pictureTables(pictures, odtPictureArchiveNames(pictures), g, unit);
  // The closing tag was part of the replaced text, so it has to be put back.
  return s + "</office:text>";
}

// Lists the root, four fixed parts and the pictures. The picture names come from the same function
// as the links in the body, so an entry and its link agree.
std::vector<std::string> manifest(const std::vector<std::string>& pictures) {
  std::vector<std::string> m = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
      "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
      "manifest:version=\"1.2\">",
      "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
      "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>",
  };
  for (const char* part : {"styles.xml", "meta.xml", "settings.xml", "content.xml"})
    m.push_back(std::string("<manifest:file-entry manifest:full-path=\"") + part +
                "\" manifest:media-type=\"text/xml\"/>");
  for (const std::string& name : odtPictureArchiveNames(pictures)) {
    const std::size_t dot = name.rfind('.');
    // The extension serves as the image subtype: Pictures/pic_2.png is listed as image/png. The
    // names are already in lower case.
    const std::string ext =
        dot == std::string::npos || name.find('/', dot) != std::string::npos ? "" : name.substr(dot + 1);
    m.push_back("<manifest:file-entry manifest:full-path=\"" + xmlEscape(name) + "\" manifest:media-type=\"image/" +
                xmlEscape(ext) + "\"/>");
  }
  m.push_back("</manifest:manifest>");
  return m;
}

/// Clamps the arguments into their ranges.
void limitArguments(double& aspect, std::int32_t& columns, std::int32_t& rowsOnPage, std::int32_t& code) {
  if (aspect >= 5) {
    AddODTMessage(ODT_MSG_INFO, "Aspect ratio out of range, set to 2.35");
    aspect = 2.35;
  }
  if (aspect <= 0) {
    AddODTMessage(ODT_MSG_INFO, "Aspect ratio out of range, set to 4/3");
    aspect = 4.0 / 3.0;
  }
  if (officeState().ODT_MinImageSize <= 1) {
    AddODTMessage(ODT_MSG_INFO, "Minimal ImageSize out of range, set to 1");
    // This writes to the shared state, so the corrected size also holds for later calls.
    officeState().ODT_MinImageSize = 1;
  }
  if (officeState().ODT_MinImageSize >= 20) {
    AddODTMessage(ODT_MSG_INFO, "Minimal ImageSize out of range, set to 20");
    officeState().ODT_MinImageSize = 20;
  }
  if (columns < 1) {
    AddODTMessage(ODT_MSG_WARNING, "Columns count can not be lower than 1, set to 1");
    code += ODT_CODE_REPLACED;
    columns = 1;
  }
  if (rowsOnPage < 1) {
    AddODTMessage(ODT_MSG_WARNING, "Rows count can not be lower than 1, set to 1");
    code += ODT_CODE_REPLACED;
    rowsOnPage = 1;
  }
}

// Keeps the slash, so a file name can be appended directly: "a/b/content.xml" gives "a/b/".
// Without a slash the result is empty, and styles.xml is looked up in the current directory.
std::string folderOf(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

}  // namespace

// The order matters: arguments are limited before the layout divides by them, the report is
// cleaned before it becomes markup, and the template is read in full before the same file is
// overwritten. Codes add up: no styles.xml (10), no content.xml (1) and an empty report (10) give
// 21, still a good result.
std::int32_t Make_ODT_Content_Styles_and_Manifest_XML(std::vector<std::string>& Lines,
                                                      const std::vector<std::string>& Pictures, std::int32_t RowsOnPage,
                                                      std::int32_t Columns, const std::string& TempDir,
                                                      const std::string& ContentXmlFile, double Aspect,
                                                      const std::string& ManifestXmlFile) {
  (void)TempDir;  // the template's parts lie beside ContentXmlFile
  std::int32_t code = 0;
  limitArguments(Aspect, Columns, RowsOnPage, code);
  cleanLines(Lines);

  OdtPageGeometry page;
  const std::string stylesFile = folderOf(ContentXmlFile) + "styles.xml";
  std::string styles;
  // With styles.xml unreadable or without a page width, the defaults of OdtPageGeometry apply and
  // the work goes on. A page width with unreadable values beside it stops the call before anything
  // is written.
  if (!readWholeFile(stylesFile, styles)) {
    AddODTMessage(ODT_MSG_WARNING, "Can not read styles form XML file : " + stylesFile);
    code += ODT_CODE_STYLE_NOTE;
  } else if (styles.find("fo:page-width=") == std::string::npos) {
    AddODTMessage(ODT_MSG_WARNING, "Can not find styles in XML file : " + stylesFile);
    code += ODT_CODE_STYLE_NOTE;
  } else if (!detail::readOdtPageGeometry(styles, page)) {
    AddODTMessage(ODT_MSG_ERROR, "Template styles XML file can not be read : " + stylesFile);
    return code + ODT_CODE_UNREADABLE;
  }

  const OdtPictureGrid g =
      detail::layoutOdtPictures(page, static_cast<std::int32_t>(Pictures.size()), RowsOnPage, Columns, Aspect, code);
  AddODTMessage(ODT_MSG_INFO, "Page: width " + num(page.pageWidth) + " height " + num(page.pageHeight) + " unit " +
                                  page.unit + " margins " + num(page.marginLeft) + " " + num(page.marginTop) + " " +
                                  num(page.marginRight) + " " + num(page.marginBottom) + " column " +
                                  num(g.columnWidth) + " row " + num(g.rowHeight) + " frame " + num(g.frameHeight) +
                                  " columns " + std::to_string(g.columns) + " rows " + std::to_string(g.rowsOnPage) +
                                  " table rows " + std::to_string(g.tableRows));

  std::vector<std::string> content;
  std::error_code ec;
  // With `ec` given, a failed check does not throw but returns false, and the built-in skeleton is
  // used. A file that exists but cannot be read ends the call instead.
  if (std::filesystem::exists(ContentXmlFile, ec)) {
    std::string text;
    if (!readWholeFile(ContentXmlFile, text)) {
      AddODTMessage(ODT_MSG_ERROR, "Template content XML file can not be read : " + ContentXmlFile);
      return code + ODT_CODE_UNREADABLE;
    }
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
      // Drops the carriage return of Windows line ends; writeLines later ends every line with a
      // plain line feed.
      if (!l.empty() && l.back() == '\r') l.pop_back();
      content.push_back(l);
    }
  } else {
    AddODTMessage(
        ODT_MSG_WARNING,
        "Template content XML file is not exists, integrated template is used instead of : " + ContentXmlFile);
    code += ODT_CODE_NOTE;
    content.assign(std::begin(kSkeleton), std::end(kSkeleton));
  }
  content = splitMarkup(std::move(content));

  // The inserted text starts with the tag it replaces, so the new styles become the first children
  // of that element and the template's own styles follow them.
  const std::string styleTag = "<office:automatic-styles>" + automaticStyles(g, page.unit);
  const std::string fontTag = "<office:font-face-decls>" + fontFace();
  // Built once, before the loop, because body() may add a warning and its code.
  const std::string bodyText = body(Lines, Pictures, g, page.unit, code);
  // The order of the three replacements does not matter, since no inserted text holds one of the
  // other tags: report lines have lost their '<', and captions and font names are escaped.
  for (std::string& l : content) {
    replaceTagNoCase(l, "<office:automatic-styles>", styleTag);
    replaceTagNoCase(l, "<office:font-face-decls>", fontTag);
    replaceTagNoCase(l, "</office:text>", bodyText);
  }

  // Without content.xml the manifest is not attempted, and the 300000 takes the result above
  // ODT_LAST_GOOD_RESULT.
  if (!writeLines(ContentXmlFile, content)) {
    AddODTMessage(ODT_MSG_ERROR, "Can not save content XML file : " + ContentXmlFile);
    return code + ODT_CODE_NOT_WRITTEN;
  }
  // By now content.xml is already saved. A failure here leaves it in place and only the code tells
  // the caller that the set is incomplete.
  if (!writeLines(ManifestXmlFile, manifest(Pictures))) {
    AddODTMessage(ODT_MSG_ERROR, "Can not save manifest XML file : " + ManifestXmlFile);
    code += ODT_CODE_NOT_WRITTEN;
  }
  return code;
}

}  // namespace vz::office
