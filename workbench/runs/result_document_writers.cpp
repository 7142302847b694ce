// The save formats of the results document: DOCX, RTF, text and HTML.
#include "workbench/model/int_index.h"
#include "workbench/office/document_files.h"
#include "workbench/office/docx_package.h"
#include "workbench/office/utf8_text.h"
#include "workbench/os/codepage.h"
#include "workbench/os/ini_file.h"
#include "workbench/runs/result_document.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace vz::runs {

namespace {

constexpr int kTwipsPerPixel = 15;   // 1440 / 96
constexpr long kEmuPerPixel = 9525;  // 914400 / 96

// A path without a slash comes back whole.
std::string fileNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string hexColor(vz::model::TColor c) { return office::docxColor(c); }

// The property elements follow the sequence that the WordprocessingML schema fixes (fonts, bold,
// italic, colour, size, shading), so a new one has to go in at its schema place and not simply at
// the end.
std::string docxRun(const DocRun& r) {
  std::string s = "<w:r><w:rPr><w:rFonts w:ascii=\"" + office::xmlEscape(r.font) + "\" w:hAnsi=\"" +
                  office::xmlEscape(r.font) + "\" w:cs=\"" + office::xmlEscape(r.font) + "\"/>";
  if (r.bold) s += "<w:b/>";
  if (r.italic) s += "<w:i/>";
  if (r.color != office::RICH_DEFAULT_COLOR) s += "<w:color w:val=\"" + hexColor(r.color) + "\"/>";
  // The size is in half-points: 10 pt is written as 20.
  s += "<w:sz w:val=\"" + std::to_string(r.sizePt * 2) + "\"/>";
  if (r.background != office::RICH_NO_BACKGROUND)
    s += "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"" + hexColor(r.background) + "\"/>";
  // Without xml:space="preserve" a reader may drop leading and trailing blanks, and the report's
  // columns are aligned with blanks.
  return s + "</w:rPr><w:t xml:space=\"preserve\">" + office::xmlEscape(r.text) + "</w:t></w:r>";
}

// `k` is the picture's index in the media list. It gives the relationship id that finds the image
// data, while the drawing's own id is k + 1 and so starts at 1. A width of 231 px becomes 231 ×
// 9525 = 2200275 EMU.
std::string docxPicture(const DocPicture& p, std::size_t k) {
  const std::string cx = std::to_string(p.widthPx * kEmuPerPixel);
  const std::string cy = std::to_string(p.heightPx * kEmuPerPixel);
  const std::string id = std::to_string(k + 1);
  // The size stands twice, in wp:extent for the room taken in the text and in a:ext for the shape,
  // and both must agree. The stretch fill makes the image cover that rectangle, so a picture whose
  // proportions differ from the cell's is distorted.
  return "<w:r><w:drawing><wp:inline "
         "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" distT=\"0\" distB=\"0\" "
         "distL=\"0\" distR=\"0\"><wp:extent cx=\"" +
         cx + "\" cy=\"" + cy + "\"/><wp:docPr id=\"" + id + "\" name=\"Picture " + id +
         "\"/><a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:graphicData "
         "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic "
         "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:nvPicPr><pic:cNvPr id=\"" +
         id + "\" name=\"" + office::xmlEscape(fileNameOf(p.file)) +
         "\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"" + office::docxMediaRelId(k) +
         "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext "
         "cx=\"" +
         cx + "\" cy=\"" + cy +
         "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData>"
         "</a:graphic></wp:inline></w:drawing></w:r>";
}

// Adds the file of each filled cell to `mediaFiles` in row order; the relationship ids written
// into the XML are positions in that list.
std::string docxTable(const DocPictureTable& t, std::vector<std::string>& mediaFiles) {
  // 231 px × 15 = 3465 twips.
  const std::string cellW = std::to_string(t.cellWidthPx * kTwipsPerPixel);
  std::string s = "<w:tbl><w:tblPr><w:tblW w:w=\"" + std::to_string(t.widthPx * kTwipsPerPixel) +
                  "\" w:type=\"dxa\"/><w:tblBorders>";
  for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
    s += std::string("<w:") + side + " w:val=\"single\" w:sz=\"12\" w:space=\"0\" w:color=\"000000\"/>";
  s += "</w:tblBorders><w:tblCellSpacing w:w=\"15\" w:type=\"dxa\"/><w:tblLayout w:type=\"fixed\"/>"
       "<w:tblCellMar><w:top w:w=\"30\" w:type=\"dxa\"/><w:left w:w=\"30\" w:type=\"dxa\"/><w:bottom w:w=\"30\" "
       "w:type=\"dxa\"/><w:right w:w=\"30\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr><w:tblGrid>";
  // With the fixed layout the column widths are taken from this grid and not from the contents, so
  // it needs one entry per column.
  for (int c = 0; c < t.columns; ++c) s += "<w:gridCol w:w=\"" + cellW + "\"/>";
  s += "</w:tblGrid>";
  for (int r = 0; r < t.rows; ++r) {
    s += "<w:tr><w:trPr><w:trHeight w:val=\"" + std::to_string(t.cellHeightPx * kTwipsPerPixel) + "\"/></w:trPr>";
    for (int c = 0; c < t.columns; ++c) {
      // Relies on `cells` holding rows × columns entries, row by row, as Insert_PNG_Table fills
      // them.
      const DocPicture& p = vz::model::at(t.cells, r * t.columns + c);
      s += "<w:tc><w:tcPr><w:tcW w:w=\"" + cellW + "\" w:type=\"dxa\"/><w:vAlign w:val=\"center\"/></w:tcPr><w:p>";
      if (!p.file.empty()) {
        // The list's size before the push is the index this picture is about to get; pushing first
        // would shift the reference to the next image.
        s += docxPicture(p, mediaFiles.size());
        mediaFiles.push_back(p.file);
      }
      // The paragraph is written for an empty cell too, since a table cell must contain at least
      // one.
      s += "</w:p></w:tc>";
    }
    s += "</w:tr>";
  }
  // The closing empty paragraph keeps the table from being the last block of the body.
  return s + "</w:tbl><w:p/>";
}

std::string rtfEscape(std::string_view text) {
  std::string out;
  office::forEachCodePoint(text, [&out](char32_t cp) {
    if (cp == '\\' || cp == '{' || cp == '}') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else {
      out += "\\u" + std::to_string(static_cast<std::int16_t>(cp > 0xFFFF ? '?' : cp)) + "?";
    }
  });
  return out;
}

std::string hexBytes(const std::string& data) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  // Two digits per byte plus one line break for every 64 bytes.
  out.reserve(data.size() * 2 + data.size() / 64);
  for (std::size_t i = 0; i < data.size(); ++i) {
    // The unsigned value keeps both digit indexes within 0..15 for bytes of 0x80 and above.
    const auto b = static_cast<unsigned char>(data[i]);
    out += digits[b >> 4];
    out += digits[b & 15];
    // Breaks the dump into lines of 128 digits; RTF readers ignore line breaks inside picture
    // data.
    if (i % 64 == 63) out += '\n';
  }
  return out;
}

// Turns each three bytes into four letters of six bits, then pads the rest. The single byte "M"
// gives "TQ==", the two bytes "Ma" give "TWE=".
std::string base64(const std::string& in) {
  static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(in[i]) << 16) | (static_cast<unsigned char>(in[i + 1]) << 8) |
                       static_cast<unsigned char>(in[i + 2]);
    // `v` has 24 bits at most, so the top index needs no mask.
    out += {t[v >> 18], t[(v >> 12) & 63], t[(v >> 6) & 63], t[v & 63]};
  }
  // One or two bytes are left here; an input whose length is a multiple of three, or an empty one,
  // skips this block. The missing bytes count as zero bits.
  if (i < in.size()) {
    unsigned v = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
    out += {t[v >> 18], t[(v >> 12) & 63], i + 1 < in.size() ? t[(v >> 6) & 63] : '=', '='};
  }
  return out;
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string cssColor(vz::model::TColor c) { return "#" + hexColor(c); }
#pragma GCC diagnostic pop

std::string htmlEscape(std::string_view s) { return office::xmlEscape(s); }

/// The lines of every paragraph, then one line per picture of the table.
std::vector<std::string> textLines(const ResultDocument& doc) {
  // Exactly one entry per paragraph comes first, even for an empty one; resultDocumentText finds
  // the start of the pictures by that count.
  std::vector<std::string> lines;
  for (const DocParagraph& p : doc.paragraphs) lines.push_back(p.text());
  if (doc.pictures)
    for (const DocPicture& c : doc.pictures->cells)
      if (!c.file.empty()) lines.push_back("[" + fileNameOf(c.file) + "]");
  return lines;
}

}  // namespace

// Returns the body's XML and reports through `mediaFiles` which images it refers to. Pass an empty
// list and pack the files in the order returned, because the references are positions in it.
std::string resultDocumentDocxBody(const ResultDocument& doc, std::vector<std::string>& mediaFiles) {
  std::string body;
  for (const DocParagraph& p : doc.paragraphs) {
    // Zero spacing keeps the report's lines as close as in a plain listing; a style's paragraph
    // spacing would pull the table apart.
    body += "<w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\"/></w:pPr>";
    // A paragraph without runs still yields an empty line.
    for (const DocRun& r : p.runs) body += docxRun(r);
    body += "</w:p>";
  }
  if (doc.pictures) body += docxTable(*doc.pictures, mediaFiles);
  return body;
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string resultDocumentRtf(const ResultDocument& doc) {
  // Fonts and colours gathered from the runs.
  std::vector<std::string> fonts = {"Courier New"};
  // Positions handed out are one higher than in this vector, because the colour table in the
  // header opens with an empty entry, number 0, for the automatic colour. The first colour found
  // is therefore 1.
  std::vector<vz::model::TColor> colors;
  // Returns the font's number, adding the font when it is new. Courier New is there from the start
  // as number 0, the one \deff0 names.
  auto fontIndex = [&](const std::string& f) {
    for (std::size_t i = 0; i < fonts.size(); ++i)
      if (fonts[i] == f) return i;
    fonts.push_back(f);
    return fonts.size() - 1;
  };
  auto colorIndex = [&](vz::model::TColor c) {
    for (std::size_t i = 0; i < colors.size(); ++i)
      if (colors[i] == c) return i + 1;
    colors.push_back(c);
    return colors.size();
  };
  // The body is composed before the header, since the font and colour tables are complete only
  // once each run has been visited.
  std::string body;
  for (const DocParagraph& p : doc.paragraphs) {
    body += "\\pard\\plain ";
    for (const DocRun& r : p.runs) {
      // Each run is a group of its own, so its font, size and colours end with the closing brace
      // and do not leak into the next run.
      body += "{\\f" + std::to_string(fontIndex(r.font)) + "\\fs" + std::to_string(r.sizePt * 2);
      if (r.bold) body += "\\b";
      if (r.italic) body += "\\i";
      if (r.color != office::RICH_DEFAULT_COLOR) body += "\\cf" + std::to_string(colorIndex(r.color));
      if (r.background != office::RICH_NO_BACKGROUND) body += "\\highlight" + std::to_string(colorIndex(r.background));
      // The blank ends the last control word and is swallowed by the reader; the text's own
      // leading blanks survive after it.
      body += " " + rtfEscape(r.text) + "}";
    }
    body += "\\par\n";
  }
  if (doc.pictures) {
    const DocPictureTable& t = *doc.pictures;
    for (int r = 0; r < t.rows; ++r) {
      body += "\\trowd\\trgaph30";
      // \cellx gives the right edge of a cell counted from the row's start, not its width: cells
      // of 231 px end at 3465, 6930 and 10395 twips.
      for (int c = 1; c <= t.columns; ++c)
        body += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" +
                std::to_string(c * t.cellWidthPx * kTwipsPerPixel);
      body += "\n";
      for (int c = 0; c < t.columns; ++c) {
        const DocPicture& p = vz::model::at(t.cells, r * t.columns + c);
        std::string data;
        body += "\\pard\\intbl ";
        // A picture that has become unreadable since the table was made leaves its cell empty
        // here, whereas the DOCX save fails on it.
        if (!p.file.empty() && office::readWholeFile(p.file, data))
          body += "{\\pict\\pngblip\\picwgoal" + std::to_string(p.widthPx * kTwipsPerPixel) + "\\pichgoal" +
                  std::to_string(p.heightPx * kTwipsPerPixel) + "\n" + hexBytes(data) + "}";
        // Written for empty cells too, because a row needs as many \cell marks as it has \cellx
        // edges.
        body += "\\cell\n";
      }
      body += "\\row\n";
    }
    body += "\\pard\\par\n";
  }
  std::string head = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1{\\fonttbl";
  for (std::size_t i = 0; i < fonts.size(); ++i)
    head += "{\\f" + std::to_string(i) + "\\fmodern " + rtfEscape(fonts[i]) + ";}";
  head += "}{\\colortbl;";
  // A colour keeps red in its lowest byte, then green, then blue: 0x0000FF comes out as red 255.
  for (vz::model::TColor c : colors)
    head += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
            std::to_string((c >> 16) & 0xFF) + ";";
  // Six numbers of at most 11 characters and about 40 fixed ones stay well below 160.
  char paper[160];
  // The leading brace closes the colour table opened above. Inches become twips at 1440 each, cut
  // to whole numbers: a width of 8.2677 in gives 11905.
  std::snprintf(paper, sizeof paper, "}\\paperw%d\\paperh%d\\margl%d\\margr%d\\margt%d\\margb%d\n",
                static_cast<int>(doc.pageWidthIn * 1440), static_cast<int>(doc.pageHeightIn * 1440),
                static_cast<int>(doc.marginIn * 1440), static_cast<int>(doc.marginIn * 1440),
                static_cast<int>(doc.marginIn * 1440), static_cast<int>(doc.marginIn * 1440));
  return head + paper + body + "}";
}
#pragma GCC diagnostic pop

// `lineWidth` sets just the length of the dashed rule; longer lines are not wrapped. It must not
// be negative, as it is converted to an unsigned length.
std::string resultDocumentText(const ResultDocument& doc, int lineWidth) {
  std::string out;
  const std::vector<std::string> lines = textLines(doc);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // This index is that of the first picture line, so the rule appears once, and not at all when
    // no cell has a picture.
    if (doc.pictures && i == doc.paragraphs.size()) out += std::string(static_cast<std::size_t>(lineWidth), '-') + "\n";
    out += lines[i] + "\n";
  }
  return out;
}

// With CSS each run becomes a styled span in a paragraph that preserves blanks. Without it the
// lines are <pre> elements, and of the formatting only a non-default text colour is carried over.
std::string resultDocumentHtml(const ResultDocument& doc, bool withCss) {
  std::string h = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>VORTENA</title>";
  if (withCss)
    h += "<style>p{margin:0;white-space:pre;font-family:'Courier New',monospace}"
         "table{border-collapse:separate;border:2px solid #000}td{border:2px solid #000;padding:2px}</style>";
  h += "</head><body>\n";
  for (const DocParagraph& p : doc.paragraphs) {
    h += withCss ? "<p>" : "<pre style=\"margin:0\">";
    for (const DocRun& r : p.runs) {
      std::string style = "font-family:'" + htmlEscape(r.font) + "';font-size:" + std::to_string(r.sizePt) + "pt";
      if (r.color != office::RICH_DEFAULT_COLOR) style += ";color:" + cssColor(r.color);
      if (r.background != office::RICH_NO_BACKGROUND) style += ";background:" + cssColor(r.background);
      if (r.bold) style += ";font-weight:bold";
      if (withCss) h += "<span style=\"" + style + "\">" + htmlEscape(r.text) + "</span>";
      else if (r.color != office::RICH_DEFAULT_COLOR)
        h += "<font color=\"" + cssColor(r.color) + "\">" + htmlEscape(r.text) + "</font>";
      else h += htmlEscape(r.text);
    }
    h += withCss ? "</p>\n" : "</pre>\n";
  }
  if (doc.pictures) {
    const DocPictureTable& t = *doc.pictures;
    h += withCss ? "<table>" : "<table border=\"2\" cellpadding=\"2\">";
    for (int r = 0; r < t.rows; ++r) {
      h += "<tr>";
      for (int c = 0; c < t.columns; ++c) {
        const DocPicture& p = vz::model::at(t.cells, r * t.columns + c);
        std::string data;
        h += "<td width=\"" + std::to_string(t.cellWidthPx) + "\">";
        // The image goes into the page itself as base64 data, so the HTML file needs no picture
        // files beside it.
        if (!p.file.empty() && office::readWholeFile(p.file, data))
          h += "<img width=\"" + std::to_string(p.widthPx) + "\" height=\"" + std::to_string(p.heightPx) + "\" alt=\"" +
               htmlEscape(fileNameOf(p.file)) + "\" src=\"data:image/png;base64," + base64(data) + "\">";
        h += "</td>";
      }
      h += "</tr>\n";
    }
    h += "</table>\n";
  }
  return h + "</body></html>\n";
}

// Renders the whole document in memory before anything is written. `error` may be null; the
// branches here test it before use.
bool Save_Result_Document(const ResultDocument& doc, const std::string& file, DocSaveKind kind, std::string* error) {
  switch (kind) {
    case DocSaveKind::Docx: {
      std::vector<std::string> mediaFiles;
      // Has to run before the loop below, which reads the files this call lists.
      const std::string body = resultDocumentDocxBody(doc, mediaFiles);
      std::vector<office::DocxMedia> media;
      for (std::size_t k = 0; k < mediaFiles.size(); ++k) {
        office::DocxMedia m{"image" + std::to_string(k + 1) + ".png", {}};
        // One unreadable picture fails the whole save before the package is begun, since the body
        // already refers to that image.
        if (!office::readWholeFile(mediaFiles[k], m.data)) {
          if (error) *error = "не удалось прочитать рисунок " + mediaFiles[k];
          return false;
        }
        media.push_back(std::move(m));
      }
      // Inches to millimetres: 8.2677 in is 210 mm.
      office::DocxPage page{doc.pageWidthIn * 25.4, doc.pageHeightIn * 25.4, doc.marginIn * 25.4};
      return office::writeDocxPackage(file, body, "", page, error, media);
    }
    case DocSaveKind::Rtf:
      return vz::os::writeFileAtomically(file, resultDocumentRtf(doc), error);
    case DocSaveKind::Text:
      // Converted to the Windows-1251 code page, unlike the UTF-16 variant below, which can hold
      // all Unicode characters.
      return vz::os::writeFileAtomically(file, vz::os::utf8ToCp1251(resultDocumentText(doc, 80)), error);
    case DocSaveKind::UnicodeText: {
      const std::string text = resultDocumentText(doc, 80);
      // The byte order mark of little-endian UTF-16; `put` matches it by writing the low byte
      // first.
      std::string out = "\xFF\xFE";
      auto put = [&out](char32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>((u >> 8) & 0xFF);
      };
      office::forEachCodePoint(text, [&put](char32_t cp) {
        // Lines get the Windows ending: the carriage return goes out here and the line feed itself
        // follows below.
        if (cp == '\n') put('\r');
        if (cp > 0xFFFF) {
          // Code points above 0xFFFF need a surrogate pair: U+1F600 less 0x10000 is 0xF600, which
          // splits into D83D and DE00.
          put(0xD800 + ((cp - 0x10000) >> 10));
          put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
          put(cp);
        }
      });
      return vz::os::writeFileAtomically(file, out, error);
    }
    case DocSaveKind::HtmlCss:
    case DocSaveKind::HtmlSimple:
      return vz::os::writeFileAtomically(file, resultDocumentHtml(doc, kind == DocSaveKind::HtmlCss), error);
  }
  // Reached only by a number cast to the enum that is not one of its values.
  if (error) *error = "неизвестный формат сохранения";
  return false;
}

}  // namespace vz::runs
