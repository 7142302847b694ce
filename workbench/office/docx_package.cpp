/*
 * Builds a Word document as strings and stores its parts in one ZIP archive. The caller makes the
 * body with the paragraph, colour and escaping helpers; writeDocxPackage wraps it in the document
 * element, adds the page setup and packs it with the styles, relationships and content types. The
 * parts refer to each other by path and relationship id, so a name changed in one string must
 * change in the others too.
 */
#include "workbench/office/docx_package.h"

#include "workbench/office/zip_archive.h"

#include <cmath>
#include <cstdio>

namespace vz::office {

namespace {

constexpr const char* kWordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// A part takes its type from its extension unless an Override names it. Png is the only picture
// type declared, so media names should end in .png.
const char* const kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Default Extension=\"png\" ContentType=\"image/png\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "</Types>";

const char* const kPackageRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

// rId1 belongs to the styles part; pictures use the separate rIdImg series, so the ids cannot
// collide however many pictures there are.
std::string documentRels(const std::vector<DocxMedia>& media) {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
      "Target=\"styles.xml\"/>";
  for (std::size_t k = 0; k < media.size(); ++k)
    s += "<Relationship Id=\"" + docxMediaRelId(k) +
         "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" Target=\"media/" +
         xmlEscape(media[k].name) + "\"/>";
  return s + "</Relationships>";
}

// `extra` goes in unescaped and must be whole w:style elements. Font sizes are half-points, so 24
// means 12 pt; spacing is in twentieths of a point, so 140 means 7 pt.
std::string stylesPart(const std::string& extra) {
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:styles xmlns:w=\"";
  s += kWordNs;
  s += "\"><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Liberation Serif\" w:hAnsi=\"Liberation Serif\" "
       "w:cs=\"Liberation Serif\"/><w:sz w:val=\"24\"/><w:lang w:val=\"ru-RU\"/></w:rPr></w:rPrDefault>"
       "<w:pPrDefault/></w:docDefaults>"
       "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
       "<w:style w:type=\"paragraph\" w:styleId=\"TextBody\"><w:name w:val=\"Text Body\"/>"
       "<w:basedOn w:val=\"Normal\"/><w:pPr><w:spacing w:before=\"0\" w:after=\"140\" w:line=\"276\" "
       "w:lineRule=\"auto\"/></w:pPr></w:style>"
       "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\"><w:name w:val=\"Normal Table\"/>"
       "<w:tblPr><w:tblInd w:w=\"0\" w:type=\"dxa\"/><w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/>"
       "<w:left w:w=\"108\" w:type=\"dxa\"/><w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"108\" "
       "w:type=\"dxa\"/></w:tblCellMar></w:tblPr></w:style>";
  s += extra;
  s += "</w:styles>";
  return s;
}

}  // namespace

// One inch is 25.4 mm or 1440 twips. Rounding to nearest turns 210 mm (11905.5) into 11906 and 10
// mm (566.9) into 567.
int mmToTwips(double mm) { return static_cast<int>(std::lround(mm * 1440.0 / 25.4)); }

// UTF-8 bytes from 0x80 up pass through; without the cast to unsigned, a signed char would make
// them negative and blank them. The apostrophe stays as it is, so use the result in element text
// or double-quoted attributes.
std::string xmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // Control characters other than the tab are not allowed in XML.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') out += ' ';
        else out += c;
    }
  }
  return out;
}

// The lowest byte is red and comes out first: 0x0000FF gives "FF0000". Each part is masked to two
// digits, so the text and its terminator fit the buffer.
std::string docxColor(vz::model::TColor c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", c & 0xFFu, (c >> 8) & 0xFFu, (c >> 16) & 0xFFu);
  return buf;
}

std::string docxParagraph(std::string_view styleId, std::string_view text) {
  std::string p = "<w:p><w:pPr><w:pStyle w:val=\"";
  p += xmlEscape(styleId);
  p += "\"/></w:pPr><w:r><w:t xml:space=\"preserve\">";
  p += xmlEscape(text);
  p += "</w:t></w:r></w:p>";
  return p;
}

// Ids count from 1 while k counts from 0: k = 0 gives rIdImg1.
std::string docxMediaRelId(std::size_t k) { return "rIdImg" + std::to_string(k + 1); }

// `bodyXml` is inserted unescaped. The document element declares only the prefixes w and r, so any
// other prefix must be declared inside the body itself.
bool writeDocxPackage(const std::string& file, const std::string& bodyXml, const std::string& stylesXml,
                      const DocxPage& page, std::string* error, const std::vector<DocxMedia>& media) {
  const int m = mmToTwips(page.marginMM);
  std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document xmlns:w=\"";
  doc += kWordNs;
  doc += "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><w:body>";
  doc += bodyXml;
  // The section properties must be the last child of the body. The default 210 x 297 mm page gives
  // 11906 x 16838 with margins of 567.
  doc += "<w:sectPr><w:pgSz w:w=\"" + std::to_string(mmToTwips(page.widthMM)) + "\" w:h=\"" +
         std::to_string(mmToTwips(page.heightMM)) + "\"" +
         (page.widthMM > page.heightMM ? " w:orient=\"landscape\"" : "") + "/><w:pgMar w:top=\"" + std::to_string(m) +
         "\" w:right=\"" + std::to_string(m) + "\" w:bottom=\"" + std::to_string(m) + "\" w:left=\"" +
         std::to_string(m) + "\" w:header=\"0\" w:footer=\"0\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";
  std::vector<ZipEntry> entries = {{"[Content_Types].xml", kContentTypes},
                                   {"_rels/.rels", kPackageRels},
                                   {"word/_rels/document.xml.rels", documentRels(media)},
                                   {"word/document.xml", doc},
                                   {"word/styles.xml", stylesPart(stylesXml)}};
  // Here m is a picture and hides the margin m. The archive takes the raw name, while documentRels
  // escapes it for XML; both mean the same part.
  for (const DocxMedia& m : media) entries.push_back({"word/media/" + m.name, m.data});
  return writeZipArchive(file, entries, error);
}

}  // namespace vz::office
